#pragma once
// Colour emoji: the font, a picture of one, and a label showing one.
#include <QFont>
#include <QLabel>
#include <string_view>

class QPixmap;
class QWidget;

namespace vaastu {

// The colour-emoji font at a pixel size. Named explicitly: with plain font fallback, emoji
// that carry a presentation selector (🛏️, 🛋️) come out as monochrome text symbols.
QFont emojiFont(int pixelSize);

// An emoji drawn once at a pixel size and device pixel ratio, on a transparent square 1.5
// times the size, and kept for the rest of the run. Colour emoji come from bitmap fonts,
// whose glyphs the text engine decodes and scales again at every paint; a picture made once
// is a single copy per paint.
const QPixmap& emojiPixmap(const QString& emoji, int pixelSize, qreal devicePixelRatio = 1.0);

// A label whose text is one emoji (or nothing), painted from `emojiPixmap`. Its text, font and
// accessible text are those of a plain label with the emoji font.
class EmojiLabel : public QLabel {
 public:
  explicit EmojiLabel(const QString& emoji, int pixelSize, QWidget* parent = nullptr);
  // Shows `emoji` (an empty text shows nothing).
  void setEmoji(const QString& emoji, int pixelSize);
  // Shows what a plain label shows (its pixmap) until the next setEmoji.
  void setPlain();

  // Emoji are not measured as text: shaping an emoji decodes its bitmap.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int _pixelSize = 0;
  bool _emoji = true;
};

// A centred label showing an emoji icon.
QLabel* emojiLabel(std::string_view icon, int pixelSize, QWidget* parent = nullptr);

}  // namespace vaastu
