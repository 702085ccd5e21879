#pragma once
// A "✓ Label: text" line with a coloured icon.
#include <QColor>
#include <QString>
#include <QWidget>
#include <string_view>

namespace vaastu {

// A line "✓ Label: text" with a coloured icon and a bold label in front of wrapping text
// (the Ideal and Avoid lines of the compass cards).
QWidget* markLine(std::string_view iconName, const QColor& colour, const QString& label,
                  const QString& text, QWidget* parent = nullptr);

}  // namespace vaastu
