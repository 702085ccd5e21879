#pragma once
// A pill naming a quality in its colour.
#include <QColor>
#include <QString>
#include <QWidget>

namespace vaastu {

// A pill showing t(label) in the colour of the untranslated label.
class QualityChip : public QWidget {
  Q_OBJECT
 public:
  explicit QualityChip(const QString& label, QWidget* parent = nullptr);
  const QString& label() const { return _label; }
  QString text() const { return _text; }
  QColor colour() const;
  // Updates in place; the layout is told only when the text's width changes.
  void setLabel(const QString& label);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _label;
  QString _text;
};

}  // namespace vaastu
