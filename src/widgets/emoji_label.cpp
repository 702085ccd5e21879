/*
 * Draws colour emoji from a cached picture instead of through the text engine. emojiFont is the
 * font shared by the label and the picture renderer. emojiPixmap renders one emoji per text, size
 * and ratio into a hash kept for the whole process. In emoji mode EmojiLabel keeps its text in
 * QLabel, but paints that cached picture centred and takes its size from the pixel size.
 */
#include "widgets/emoji_label.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include "i18n/i18n.h"

namespace vaastu {

QFont emojiFont(int pixelSize) {
  QFont f = QApplication::font();
  // The application family comes last, so text without an emoji glyph still falls back to the
  // ordinary font.
  f.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji"),
                 QStringLiteral("Segoe UI Emoji"), f.family()});
  f.setPixelSize(pixelSize);
  return f;
}

const QPixmap& emojiPixmap(const QString& emoji, int pixelSize, qreal devicePixelRatio) {
  static QHash<QString, QPixmap> cache;
  // The ratio is part of the key, so a 24 px emoji at ratio 2 gets its own entry ending "@24@2",
  // separate from the ratio 1 picture.
  const QString key = emoji + QLatin1Char('@') + QString::number(pixelSize) + QLatin1Char('@') +
                      QString::number(devicePixelRatio);
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  // The square is half again the pixel size, leaving room for glyphs that overflow their em box:
  // 24 px gives a 36 px square, 72 device pixels at ratio 2.
  const int side = pixelSize * 3 / 2;
  QPixmap pm(QSize(side, side) * devicePixelRatio);
  pm.setDevicePixelRatio(devicePixelRatio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(emojiFont(pixelSize));
  p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, emoji);
  p.end();
  return *cache.insert(key, pm);
}

EmojiLabel::EmojiLabel(const QString& emoji, int pixelSize, QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setEmoji(emoji, pixelSize);
}

void EmojiLabel::setEmoji(const QString& emoji, int pixelSize) {
  _emoji = true;
  _pixelSize = pixelSize;
  setFont(emojiFont(pixelSize));
  setText(emoji);
}

void EmojiLabel::setPlain() {
  _emoji = false;
}

QSize EmojiLabel::sizeHint() const {
  if (!_emoji) return QLabel::sizeHint();
  const QMargins m = contentsMargins();
  // A 24 px emoji asks for 30 x 30 plus margins, which is smaller than its 36 px picture;
  // paintEvent centres that picture on the contents rect.
  return QSize(_pixelSize * 5 / 4 + m.left() + m.right(),
               _pixelSize * 5 / 4 + m.top() + m.bottom());
}

QSize EmojiLabel::minimumSizeHint() const {
  return _emoji ? sizeHint() : QLabel::minimumSizeHint();
}

void EmojiLabel::paintEvent(QPaintEvent* event) {
  if (!_emoji) {
    QLabel::paintEvent(event);
    return;
  }
  if (text().isEmpty()) return;
  // The widget's own ratio picks the cached picture that matches the screen the label is on.
  const QPixmap& pm = emojiPixmap(text(), _pixelSize, devicePixelRatioF());
  const QSizeF size = pm.deviceIndependentSize();
  const QRect r = contentsRect();
  QPainter p(this);
  p.drawPixmap(
      QPointF(r.x() + (r.width() - size.width()) / 2.0, r.y() + (r.height() - size.height()) / 2.0),
      pm);
}

QLabel* emojiLabel(std::string_view icon, int pixelSize, QWidget* parent) {
  auto* label = new EmojiLabel(qs(icon), pixelSize, parent);
  label->setObjectName(QStringLiteral("emoji"));
  // The width is 14 px wider than the emoji, so a 24 px emoji gets a 38 px wide label.
  label->setFixedWidth(pixelSize + 14);
  return label;
}

}  // namespace vaastu
