#pragma once
// The rows of a list, kept by key across updates.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QBoxLayout;
class QWidget;

namespace vaastu {

// The rows of a list shown in a box layout of their own, one per key. A row whose key stays
// keeps its widgets; rows are made or removed only when the set of keys changes, and moved in
// the layout only when the order does. An optional separator goes between two rows.
class KeyedRows {
 public:
  using MakeRow = std::function<QWidget*(const QString& key)>;
  using MakeSeparator = std::function<QWidget*()>;

  explicit KeyedRows(QBoxLayout* layout, MakeSeparator separator = {});

  // Shows one row per key, in this order; `make` builds the rows of new keys. Removed rows
  // leave the widget tree at once and are deleted later.
  void sync(const QStringList& keys, const MakeRow& make);
  // The row of a key, or null.
  QWidget* row(const QString& key) const;
  // The rows, in order.
  QList<QWidget*> rows() const;

 private:
  struct Entry {
    QString key;
    QWidget* row = nullptr;
    QWidget* separator = nullptr;
  };

  QBoxLayout* _layout;
  MakeSeparator _separator;
  std::vector<Entry> _entries;
};

}  // namespace vaastu
