#pragma once
// One "label: value" row.
#include <QString>
#include <QWidget>

class QLabel;

namespace vaastu {

// One "label: value" row; the label column is exactly 120 px. Texts are shown as given.
class KV : public QWidget {
  Q_OBJECT
 public:
  KV(const QString& label, const QString& value, bool bold = false, QWidget* parent = nullptr);
  QLabel* labelLabel() const { return _label; }
  QLabel* valueLabel() const { return _value; }
  // Update in place; unchanged texts cost nothing.
  void setLabel(const QString& label);
  void setValue(const QString& value);
  static constexpr int labelWidth = 120;

 private:
  QLabel* _label;
  QLabel* _value;
};

}  // namespace vaastu
