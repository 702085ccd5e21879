#pragma once
// The Elements tab: the five elements (Panchabhuta) with their direction, colour, what each
// governs and how to balance it, and the best directions for everyday activities.
#include <array>
#include <string_view>

#include "widgets/tab_body.h"

namespace vaastu {

struct ScreenContext;

class ElementsScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 2> fixedTexts = {"Five Elements (Panchabhuta)",
                                                                 "Personal best-directions"};

  explicit ElementsScreen(QWidget* parent = nullptr);
};

QWidget* makeElementsScreen(ScreenContext& context);

}  // namespace vaastu
