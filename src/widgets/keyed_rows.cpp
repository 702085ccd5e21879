/*
 * Keeps one row widget per key in a box layout: sync reuses the row and separator of keys that
 * stay, builds new ones through `make`, and discards those whose key left. It empties and refills
 * the layout only when the count or order changed.
 */
#include "widgets/keyed_rows.h"

#include <QBoxLayout>
#include <QWidget>
#include <algorithm>

namespace vaastu {

namespace {

// Taken out of the layout and the parent at once so it disappears now; deletion waits for the
// event loop.
void discard(QLayout* layout, QWidget* widget) {
  if (!widget) return;
  layout->removeWidget(widget);
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

}  // namespace

KeyedRows::KeyedRows(QBoxLayout* layout, MakeSeparator separator)
    : _layout(layout), _separator(std::move(separator)) {}

void KeyedRows::sync(const QStringList& keys, const MakeRow& make) {
  std::vector<Entry> next;
  next.reserve(static_cast<size_t>(keys.size()));
  bool moved = static_cast<qsizetype>(_entries.size()) != keys.size();
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString& key = keys[i];
    auto kept = std::find_if(_entries.begin(), _entries.end(),
                             [&key](const Entry& e) { return e.key == key; });
    if (kept != _entries.end()) {
      next.push_back(*kept);
      // Nulls the old entry so the discard loop below spares widgets that `next` now holds.
      kept->row = nullptr;  // taken over
      if (kept - _entries.begin() != i) moved = true;
    } else {
      next.push_back({key, make(key), _separator ? _separator() : nullptr});
      moved = true;
    }
  }
  for (const Entry& gone : _entries) {
    if (!gone.row) continue;
    discard(_layout, gone.separator);
    discard(_layout, gone.row);
  }
  _entries = std::move(next);
  if (!moved) return;
  for (const Entry& e : _entries) {
    if (e.separator) _layout->removeWidget(e.separator);
    _layout->removeWidget(e.row);
  }
  bool first = true;
  for (const Entry& e : _entries) {
    if (e.separator) {
      _layout->addWidget(e.separator);
      // Every row but the first shows its separator: keys a, b, c give a, separator, b, separator,
      // c, with the first separator hidden.
      e.separator->setVisible(!first);
    }
    _layout->addWidget(e.row);
    first = false;
  }
}

QWidget* KeyedRows::row(const QString& key) const {
  for (const Entry& e : _entries)
    if (e.key == key) return e.row;
  return nullptr;
}

QList<QWidget*> KeyedRows::rows() const {
  QList<QWidget*> out;
  for (const Entry& e : _entries) out << e.row;
  return out;
}

}  // namespace vaastu
