#include "widgets/emoji_label.h"

#include <QApplication>
#include <QLabel>

#include "i18n/i18n.h"

namespace vaastu {

QFont emojiFont(int pixelSize) {
  QFont f = QApplication::font();
  f.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji"),
                 QStringLiteral("Segoe UI Emoji"), f.family()});
  f.setPixelSize(pixelSize);
  return f;
}

QLabel* emojiLabel(std::string_view icon, int pixelSize, QWidget* parent) {
  auto* label = new QLabel(qs(icon), parent);
  label->setObjectName(QStringLiteral("emoji"));
  label->setFont(emojiFont(pixelSize));
  label->setFixedWidth(pixelSize + 14);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace vaastu
