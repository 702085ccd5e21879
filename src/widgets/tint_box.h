#pragma once
// Surfaces tinted with a colour: the rounded TintBox and the TintedCard.
#include <QColor>
#include <QWidget>

namespace vaastu {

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

}  // namespace vaastu
