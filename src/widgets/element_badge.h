#pragma once
// A round badge in an element's colour.
#include <QColor>
#include <QString>
#include <QWidget>

namespace vaastu {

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
