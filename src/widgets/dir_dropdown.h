#pragma once
// A labelled drop-down of direction codes or fixed choices, and its eliding combo box.
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QLabel;

namespace vaastu {

// The combo box inside DirDropdown: shows its text cut with an ellipsis when too long, and
// leaves the mouse wheel to the page while its list is closed (a user scrolling a screen must
// never move a placed room or corner by accident).
class ElidingComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ElidingComboBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

// A drop-down under a small label. Two kinds share it:
// - direction or zone codes: "— not set —" (value ""), then "<code> · t(name)" per offered
//   code, with the hint t("Select…");
// - fixed choices: (value, text) items as given, with the caller's hint.
// The empty value and a value no item carries select nothing, and the hint shows. Choosing
// an item calls `onChanged` with its value. A turn of the mouse wheel over the closed field
// scrolls the page instead of changing the value.
class DirDropdown : public QWidget {
  Q_OBJECT
 public:
  using Items = std::vector<std::pair<QString, QString>>;
  using Callback = std::function<void(const QString&)>;

  DirDropdown(const QString& label, const QString& value, const QStringList& codes,
              Callback onChanged, QWidget* parent = nullptr);
  DirDropdown(const QString& label, const Items& items, const QString& hint, const QString& value,
              Callback onChanged, QWidget* parent = nullptr);

  // The items of a direction drop-down: "— not set —", then "<code> · t(name)" per code.
  static Items directionItems(const QStringList& codes);

  QComboBox* comboBox() const { return _combo; }
  QLabel* floatingLabel() const { return _label; }
  // Shows another label (also the combo's accessible name); unchanged labels cost nothing.
  void setLabel(const QString& label);
  // Selects the item of `value` (none for the empty value or an unknown one) without calling
  // back.
  void setValue(const QString& value);
  // The value of the selected item, or nothing selected (empty).
  QString currentValue() const;

 private:
  QLabel* _label;
  ElidingComboBox* _combo;
  Callback _onChanged;
};

}  // namespace vaastu
