#pragma once
// Small painted labels: tinted pills, code badges and dots.
#include <QColor>
#include <QString>
#include <QWidget>

namespace vaastu {

// A rounded label on a light tint of its colour (element pills, the verdict chips).
class TintPill : public QWidget {
  Q_OBJECT
 public:
  TintPill(const QString& text, const QColor& colour, int fontPixelSize = 12,
           QWidget* parent = nullptr);
  QString text() const { return _text; }
  QColor colour() const { return _colour; }
  // Updates in place: a repaint, and a new layout only when the size changes.
  void setText(const QString& text);
  void setColour(const QColor& colour);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _text;
  QColor _colour;
};

// A round badge with a short code (zone cards).
class CodeBadge : public QWidget {
  Q_OBJECT
 public:
  CodeBadge(const QString& code, const QColor& colour, int diameter = 44,
            QWidget* parent = nullptr);
  QString code() const { return _code; }
  void setCode(const QString& code, const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _code;
  QColor _colour;
};

// A small filled circle (the centre card's purple dot).
class Dot : public QWidget {
  Q_OBJECT
 public:
  Dot(const QColor& colour, int diameter, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _colour;
};

}  // namespace vaastu
