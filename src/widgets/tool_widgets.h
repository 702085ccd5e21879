#pragma once
// Small painted building blocks of the reference and calculator tabs: a text clamped to a
// number of lines, tinted boxes and cards, and the round element badge.
#include <QColor>
#include <QFont>
#include <QString>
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

// A rounded box filled with a colour at a low opacity (advice and remedy boxes).
class TintBox : public QWidget {
  Q_OBJECT
 public:
  TintBox(const QColor& colour, qreal opacity, qreal radius = 10, QWidget* parent = nullptr);
  QColor fill() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _colour;
  qreal _opacity;
  qreal _radius;
};

// A card (the theme's card border and radius) whose surface is tinted with a colour at 8 %.
class TintedCard : public QWidget {
  Q_OBJECT
 public:
  explicit TintedCard(const QColor& tint, QWidget* parent = nullptr);
  QColor tint() const { return _tint; }
  void setTint(const QColor& tint);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _tint;
};

// A filled circle in an element's colour at 16 % holding a short text in that colour.
class ElementBadge : public QWidget {
  Q_OBJECT
 public:
  ElementBadge(const QString& text, const QColor& colour, int diameter = 46,
               QWidget* parent = nullptr);
  QString text() const { return _text; }
  QColor colour() const { return _colour; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _text;
  QColor _colour;
};

}  // namespace vaastu
