#pragma once
#include <QWidget>

namespace vaastu {

// A text cut with an ellipsis when it does not fit.
class ElidedLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return _text; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString _text;
  mutable int _textWidth = -1;  // measured on demand, forgotten when the text or font changes
};

}  // namespace vaastu
