#pragma once
// Wrapped text cut to a number of lines.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vaastu {

// Wrapped text cut to at most `maxLines` lines, the last one ending in an ellipsis when the
// text is longer. Painted, not a QLabel, because a label cannot cut wrapped text.
class ClampedText : public QWidget {
  Q_OBJECT
 public:
  ClampedText(const QString& text, const QFont& font, const QColor& colour, int maxLines,
              QWidget* parent = nullptr);

  QString text() const { return _text; }
  int maxLines() const { return _maxLines; }
  // The lines shown at `width`, as painted (the last one with its ellipsis when cut).
  QStringList linesAt(int width) const;
  // Whether the whole text does not fit into maxLines lines at the current width.
  bool isCut() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Layout {
    QStringList lines;
    bool cut = false;
  };
  Layout _layout(int width) const;

  QString _text;
  QColor _colour;
  int _maxLines;
  mutable int _cachedWidth = -1;
  mutable Layout _cached;
};

}  // namespace vaastu
