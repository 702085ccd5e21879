#pragma once
// A push button with an icon before its text.
#include <QPushButton>
#include <QString>
#include <string_view>

namespace vaastu {

// A push button with an 18-pixel icon before its text, in a button variant ("filled",
// "outlined", "tonal", "text"); the text is also its accessible name.
QPushButton* iconTextButton(std::string_view iconName, const QString& text, const char* objectName,
                            const char* variant, QWidget* parent = nullptr);

}  // namespace vaastu
