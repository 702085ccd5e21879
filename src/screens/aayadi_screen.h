#pragma once
// The Aayadi tab: the length and breadth of a building, stored on every keystroke, with the
// traditional Shadvarga calculation for the stored numbers.
#include <QString>
#include <QWidget>
#include <array>
#include <string_view>

#include "engine/vaastu.h"
#include "widgets/tab_body.h"

class QLineEdit;
class QVBoxLayout;

namespace vaastu {

class PlainCard;
class VaastuStore;
struct ScreenContext;

class AayadiScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 14> fixedTexts = {
      "Building dimensions (feet)",
      "Length (ft)",
      "Breadth (ft)",
      "Enter length and breadth to check the dimensions.",
      "Shadvarga",
      "Area (sq ft)",
      "Aaya (income)",
      "Vyaya (expense)",
      "Aaya exceeds Vyaya — good.",
      "Aaya must exceed Vyaya — adjust the size.",
      "Yoni",
      "Nakshatra",
      "Vara (weekday)",
      "Tithi"};

  // What a field's text counts as: trimmed, parsed as a real number; 0 when empty, not a
  // number or not finite.
  static double parseFeet(const QString& text);
  // A stored size as its field shows it: up to two decimals, without trailing zeros; "0" for
  // anything not above 0.
  static QString feetText(double feet);

  explicit AayadiScreen(VaastuStore* store, QWidget* parent = nullptr);

  QLineEdit* lengthField() const { return _length; }
  QLineEdit* breadthField() const { return _breadth; }

 private:
  void _edited();
  void _update();
  // Shows `stored` in `field` unless the field already means it or is being typed in.
  static void _syncField(QLineEdit* field, double stored);
  // Puts a new result into the result cards, making them the first time.
  void _showResult(const AayadiResult& result);
  QWidget* _buildVerdictCard(const AayadiResult& result);
  QWidget* _buildCalculationCard(const AayadiResult& result);

  VaastuStore* _store;
  QLineEdit* _length = nullptr;
  QLineEdit* _breadth = nullptr;
  QVBoxLayout* _resultLayout = nullptr;
  // The result cards, made the first time they are needed and hidden while they do not apply.
  PlainCard* _hint = nullptr;
  QWidget* _verdictCard = nullptr;
  QWidget* _calcCard = nullptr;
};

QWidget* makeAayadiScreen(ScreenContext& context);

}  // namespace vaastu
