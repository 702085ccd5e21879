/*
 * Builds a push button with its object name, a "variant" property and its text as accessible name,
 * plus an 18-pixel icon coloured from the current HUD theme.
 */
#include "widgets/icon_text_button.h"

#include "theme/theme.h"
#include "widgets/icons.h"

namespace vaastu {

QPushButton* iconTextButton(std::string_view iconName, const QString& text, const char* objectName,
                            const char* variant, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(objectName));
  b->setAccessibleName(text);
  b->setProperty("variant", QLatin1String(variant));
  const HudTheme& th = currentHudTheme();
  // Filled buttons take the on-primary colour for their icon; every other variant takes the
  // primary colour.
  b->setIcon(icon(iconName, 18,
                  QLatin1String(variant) == QLatin1String("filled") ? th.onPrimary : th.primary));
  b->setIconSize(QSize(18, 18));
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace vaastu
