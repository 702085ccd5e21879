#pragma once
// A "✓ Label: text" line with a coloured icon.
#include <QColor>
#include <QString>
#include <QWidget>
#include <string_view>

namespace vaastu {

class MeasuredLabel;

// A line "✓ Label: text" with a coloured icon and a bold label in front of wrapping text
// (the Ideal and Avoid lines of the compass cards).
class MarkLine : public QWidget {
  Q_OBJECT
 public:
  MarkLine(std::string_view iconName, const QColor& colour, const QString& label,
           const QString& text, QWidget* parent = nullptr);
  MeasuredLabel* textLabel() const { return _body; }
  // Updates in place; unchanged texts cost nothing.
  void setText(const QString& label, const QString& text);

 private:
  MeasuredLabel* _body;
  QString _labelText;
  QString _text;
  bool _filled = false;
};

MarkLine* markLine(std::string_view iconName, const QColor& colour, const QString& label,
                   const QString& text, QWidget* parent = nullptr);

}  // namespace vaastu
