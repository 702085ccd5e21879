#pragma once
// Labels in the HUD text styles: plain and wrapping.
#include <QColor>
#include <QLabel>
#include <QString>

#include "theme/theme.h"

namespace vaastu {

// A label in a text style and colour role ("secondary", "accent" or empty for main text).
QLabel* hudLabel(const QString& text, TextStyle style, const char* role = nullptr,
                 QWidget* parent = nullptr);

// A label that wraps, selectable by mouse, in a text style and an optional colour.
QLabel* wrapLabel(const QString& text, TextStyle style, const QColor& colour = QColor(),
                  QWidget* parent = nullptr);

}  // namespace vaastu
