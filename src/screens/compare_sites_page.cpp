/*
 * Builds the Compare sites page. Chips let the user pick sites from the SiteStore, and a
 * CompareTable shows compareSites' result for the picked ones. _refresh runs on the store's
 * changed and switched signals, on every chip toggle and on setSelectedIds. It calls _syncChips to
 * match the chips to the store list and clamp the selection, then builds the columns in store-list
 * order and either fills the table or shows a hint. CompareTable rebuilds all its widgets on each
 * setComparison. It chooses between side by side and stacked by comparing its width with
 * sideBySideWidth, and re-arranges a turn of the event loop after a resize crosses that width.
 * Each CellBox holds one site's value for one row and lays itself out for either mode.
 */
#include "screens/compare_sites_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.h"
#include "store/site_store.h"
#include "theme/theme.h"
#include "widgets/check_button.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/section_card.h"
#include "widgets/site_kind.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

// Used both for a cell's inner margins and, counted twice, in the width a cell needs side by side.
constexpr int kCellPadding = 8;
constexpr int kGap = 8;
constexpr int kRowLabelMaxWidth = 100;
// The widest a site's name is shown on its chip.
constexpr int kChipTextMax = 200;

// Any kind other than "commercial" or "plot" is worded as a home.
QString kindWord(const std::string& kind) {
  if (kind == "commercial") return tq("Commercial");
  if (kind == "plot") return tq("Plot");
  return tq("Home");
}

// Gives the suffix used in the object names of a row's label and cells. The empty return after the
// switch covers values outside the enum.
QString rowKey(CompareRow row) {
  switch (row) {
    case CompareRow::HouseScore:
      return QStringLiteral("house");
    case CompareRow::PlotScore:
      return QStringLiteral("plot");
    case CompareRow::Entrance:
      return QStringLiteral("entrance");
    case CompareRow::Aayadi:
      return QStringLiteral("aayadi");
    case CompareRow::Doshas:
      return QStringLiteral("doshas");
  }
  return {};
}

// The row labels' column: as wide as the longest label up to a cap, wrapping beyond it, but
// never narrower than its longest word.
int rowLabelWidth(const QList<QLabel*>& labels) {
  int width = 0;
  for (const QLabel* l : labels) {
    const QFontMetrics fm(l->font());
    int longestWord = 0;
    for (const QString& word : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
      longestWord = std::max(longestWord, fm.horizontalAdvance(word) + 2);
    width = std::max(
        width, std::max(longestWord, std::min(kRowLabelMaxWidth, fm.horizontalAdvance(l->text()))));
  }
  return width;
}

QColor bestColour() {
  // Used for the best badge, the number of a best cell that has no quality label, and the checked
  // colour of the chips' kind icons.
  return readableTextColour(currentHudTheme().primary);
}

// A site's chip: checkable, and Enter clicks it as Space does.
class SiteChip : public CheckButton {
 public:
  using CheckButton::CheckButton;

 protected:
  // Enter and Return click the chip just as Space does. A disabled chip passes the key on
  // unchanged.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
      click();
      return;
    }
    CheckButton::keyPressEvent(event);
  }
};

// The kind icon and the name of a site, wrapping.
QWidget* siteName(const CompareTable::Column& column, int pixelSize, QWidget* parent) {
  const HudTheme& th = currentHudTheme();
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* icon = iconLabel(siteKindIcon(column.kind), pixelSize + 4, th.primary);
  icon->setToolTip(kindWord(column.kind));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* name = new QLabel(column.name);
  name->setObjectName(QStringLiteral("compareSites.siteName"));
  name->setFont(hudFont(pixelSize, 700, 0, column.name));
  name->setWordWrap(true);
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  name->setMinimumWidth(40);
  row->addWidget(name, 1);
  box->setAccessibleName(column.name);
  box->setAccessibleDescription(kindWord(column.kind));
  return box;
}

// "★ Best" in the accent.
QWidget* bestBadge() {
  auto* badge = new QWidget;
  badge->setObjectName(QStringLiteral("compareSites.best"));
  auto* row = new QHBoxLayout(badge);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  row->addWidget(iconLabel("star", 16, bestColour()), 0, Qt::AlignVCenter);
  auto* text = new QLabel(tq("Best"));
  text->setFont(hudFont(12, 800, 0, text->text()));
  QPalette pal = text->palette();
  pal.setColor(QPalette::WindowText, bestColour());
  text->setPalette(pal);
  row->addWidget(text, 0, Qt::AlignVCenter);
  badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  badge->setAccessibleName(tq("Best"));
  return badge;
}

// One value of one site: a tinted box, outlined in the accent when it is the best of its row.
// Side by side it holds the value with the badge under it; stacked, the site's name comes
// first, with the badge beside it.
class CellBox : public QWidget {
 public:
  // Builds the value widgets once and collects in text what the cell says for its accessible name.
  // A cell whose value is not known gets the "Not set" label and no number.
  CellBox(CompareRow row, const CompareCell& cell, const CompareTable::Column& column)
      : _best(cell.best) {
    setObjectName(QStringLiteral("compareSites.cell.%1").arg(rowKey(row)));
    setProperty("best", cell.best);
    setProperty("known", cell.known);
    const HudTheme& th = currentHudTheme();

    _name = siteName(column, 13, this);
    _value = new QWidget(this);
    // The number and the band wrap onto two lines in a narrow column.
    auto* line = new FlowLayout(8, 4, _value);
    line->setContentsMargins(0, 0, 0, 0);
    QString text;
    int lineHeight = 0;
    if (!cell.known) {
      text = tq("Not set");
      _notSet = hudLabel(text, TextStyle::BodyMedium, "secondary");
      _notSet->setObjectName(QStringLiteral("compareSites.notSet"));
      _notSet->setAccessibleName(text);
      line->addWidget(_notSet);
    } else {
      // A number with no quality label takes the best colour when it is the best and onSurface
      // otherwise. With a label, it takes a readable colour for that label's quality.
      if (compareRowHasNumber(row)) {
        text = QString::number(cell.number);
        auto* number = new QLabel(text);
        number->setObjectName(QStringLiteral("compareSites.number"));
        number->setFont(hudFont(20, 800));
        QPalette pal = number->palette();
        pal.setColor(QPalette::WindowText, cell.label.empty()
                                               ? (cell.best ? bestColour() : th.onSurface)
                                               : readableTextColour(qualityColor(cell.label)));
        number->setPalette(pal);
        // Records the number's height so the quality chip's holder can centre the chip on the
        // number's line. Without a number it stays 0.
        lineHeight = number->sizeHint().height();
        line->addWidget(number);
      }
      if (!cell.label.empty()) {
        auto* chip = new QualityChip(qs(cell.label));
        // Centred on the number's line.
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(chip, 0, Qt::AlignVCenter);
        holder->setMinimumHeight(lineHeight);
        line->addWidget(holder);
        // Adds the chip's text after the number, so text reads "78 <chip text>" or the chip text
        // alone.
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + chip->text();
      }
    }
    if (cell.best) {
      _badge = bestBadge();
      _badge->setParent(this);
    }
    // Example: "<row label>, <site name>: 78 <chip text>, Best".
    QString spoken =
        tq(compareRowLabel(row)) + QStringLiteral(", ") + column.name + QStringLiteral(": ") + text;
    if (cell.best) spoken += QStringLiteral(", ") + tq("Best");
    setAccessibleName(spoken);
    setAccessibleDescription(cell.best ? tq("Best") : QString());
    // Starts side by side. CompareTable's _arrange sets the mode it actually needs.
    setStacked(false);
  }

  // Each call deletes the old layout and builds a new grid. Deleting a layout leaves its widgets
  // as children of the cell, so they can be placed again.
  void setStacked(bool stacked) {
    delete layout();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kCellPadding, kCellPadding - 2, kCellPadding, kCellPadding - 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    _name->setVisible(stacked);
    // A narrow column has room for a dash, not the words (they stay the cell's name).
    if (_notSet) _notSet->setText(stacked ? tq("Not set") : QStringLiteral("—"));
    if (stacked) {
      // Stacked: the site's name and the badge share the top row, and the value spans both columns
      // under them.
      grid->addWidget(_name, 0, 0);
      if (_badge) grid->addWidget(_badge, 0, 1, Qt::AlignRight | Qt::AlignTop);
      grid->addWidget(_value, 1, 0, 1, 2);
      grid->setColumnStretch(0, 1);
    } else {
      // Side by side: the value, then the badge under it, and an empty stretching row that keeps
      // both at the top of a taller cell.
      grid->addWidget(_value, 0, 0);
      if (_badge) grid->addWidget(_badge, 1, 0, Qt::AlignLeft);
      grid->setRowStretch(2, 1);
    }
  }

  // What the cell needs side by side.
  int sideBySideWidth() const {
    // A cell with no known value shows a dash side by side, so only the dash's width is counted.
    // The result adds kCellPadding on each side.
    int w = _notSet ? _notSet->fontMetrics().horizontalAdvance(QStringLiteral("—"))
                    : _value->minimumSizeHint().width();
    if (_badge) w = std::max(w, _badge->sizeHint().width());
    return w + 2 * kCellPadding;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const HudTheme& th = currentHudTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside the widget's rect.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_best) {
      p.setPen(QPen(withOpacity(th.primary, 0.75), 1.5));
      p.setBrush(withOpacity(th.primary, 0.12));
    } else {
      p.setPen(QPen(withOpacity(th.outline, 0.6), 1));
      p.setBrush(withOpacity(th.onSurface, th.isDark() ? 0.04 : 0.025));
    }
    p.drawRoundedRect(box, 10, 10);
  }

 private:
  bool _best;
  QWidget* _name = nullptr;
  QWidget* _value = nullptr;
  QWidget* _badge = nullptr;
  QLabel* _notSet = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

CompareTable::CompareTable(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("compareSites.table"));
  setAccessibleName(tq("Side by side"));
}

// Updates are disabled for the whole rebuild, so the emptied table is never painted.
void CompareTable::setComparison(const std::vector<Column>& columns,
                                 const SiteComparison& comparison) {
  setUpdatesEnabled(false);
  delete layout();
  // The previous widgets are deleted later. Every child widget is hidden now, including any still
  // waiting for deletion from an earlier call, so none of them shows without a layout.
  for (QWidget* w : std::as_const(_headers)) w->deleteLater();
  for (QWidget* w : std::as_const(_rowLabels)) w->deleteLater();
  for (const QList<QWidget*>& row : std::as_const(_cells))
    for (QWidget* w : row) w->deleteLater();
  for (QObject* child : children())
    if (auto* w = qobject_cast<QWidget*>(child)) w->hide();
  _headers.clear();
  _rowLabels.clear();
  _cells.clear();
  _columns = columns;

  for (int c = 0; c < columnCount(); ++c) {
    QWidget* h = siteName(_columns[std::size_t(c)], 15, this);
    h->setObjectName(QStringLiteral("compareSites.header.%1").arg(c));
    _headers.append(h);
  }
  for (const CompareLine& line : comparison.lines) {
    const QString label = tq(compareRowLabel(line.row));
    auto* rowLabel = new QLabel(label, this);
    rowLabel->setObjectName(QStringLiteral("compareSites.row.%1").arg(rowKey(line.row)));
    rowLabel->setFont(textFont(TextStyle::TitleSmall, label));
    rowLabel->setWordWrap(true);
    _rowLabels.append(rowLabel);
    QList<QWidget*> cells;
    // A line adds at most one cell per column, and fewer when it carries fewer cells.
    for (int c = 0; c < columnCount() && c < static_cast<int>(line.cells.size()); ++c) {
      auto* cell = new CellBox(line.row, line.cells[std::size_t(c)], _columns[std::size_t(c)]);
      cell->setParent(this);
      cells.append(cell);
    }
    _cells.append(cells);
  }
  // The mode is chosen from the current width before the first arrangement, so the table does not
  // wait for a resize to pick it.
  _stacked = width() < sideBySideWidth();
  _arrange();
  setUpdatesEnabled(true);
}

// The row's enum value is used as the index into _cells, which follows the order of the
// comparison's lines. An out-of-range row or column gives null.
QWidget* CompareTable::cell(CompareRow row, int column) const {
  const int r = static_cast<int>(row);
  if (r < 0 || r >= _cells.size() || column < 0 || column >= _cells[r].size()) return nullptr;
  return _cells[r][column];
}

QWidget* CompareTable::header(int column) const {
  return column >= 0 && column < _headers.size() ? _headers[column] : nullptr;
}

// Example: labels 100 px wide, three sites and a widest cell of 110 px give 100 + 2 + 3 × (110 +
// 8) = 456. Below 456 px the table stacks. A cell is never counted narrower than 96 px.
int CompareTable::sideBySideWidth() const {
  const int labels = rowLabelWidth(_rowLabels);
  int column = 96;
  for (const QList<QWidget*>& row : _cells)
    for (const QWidget* w : row)
      column = std::max(column, static_cast<const CellBox*>(w)->sideBySideWidth());
  return labels + 2 + columnCount() * (column + kGap);
}

QSize CompareTable::minimumSizeHint() const {
  QSize s = QWidget::minimumSizeHint();
  // The minimum width is capped at 160 px, so the table can be made narrower than its side-by-side
  // width, which is what makes it switch to stacked.
  s.setWidth(std::min(s.width(), 160));
  return s;
}

void CompareTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a resize that crosses the side-by-side width schedules a new arrangement.
  if ((width() < sideBySideWidth()) != _stacked) _scheduleArrange();
}

// Not from inside the resize: the new arrangement changes the layout that is being applied.
void CompareTable::_scheduleArrange() {
  // The pending flag folds several resizes into one timer. The width is checked again when the
  // timer fires, because it may have moved back across the threshold.
  if (_arrangePending) return;
  _arrangePending = true;
  QTimer::singleShot(0, this, [this] {
    _arrangePending = false;
    const bool stacked = width() < sideBySideWidth();
    if (stacked == _stacked) return;
    _stacked = stacked;
    _arrange();
  });
}

void CompareTable::_arrange() {
  delete layout();
  auto* grid = new QGridLayout(this);
  // With no size constraint, the grid does not force this widget's size from its contents.
  grid->setSizeConstraint(QLayout::SetNoConstraint);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(kGap);
  grid->setVerticalSpacing(kGap);
  const int n = columnCount();
  for (QWidget* h : std::as_const(_headers)) h->setVisible(!_stacked);
  for (const QList<QWidget*>& row : std::as_const(_cells))
    for (QWidget* w : row) static_cast<CellBox*>(w)->setStacked(_stacked);

  // Stacked: a single column, with each row label followed by its cells. Every label after the
  // first gets 10 px of space above it.
  if (_stacked) {
    // One block per row: its label, then each site's value under it.
    int at = 0;
    for (int r = 0; r < _rowLabels.size(); ++r) {
      QLabel* label = _rowLabels[r];
      // Clears the fixed width that side-by-side mode puts on the labels.
      label->setMinimumWidth(0);
      label->setMaximumWidth(QWIDGETSIZE_MAX);
      label->setContentsMargins(2, r == 0 ? 0 : 10, 0, 0);
      grid->addWidget(label, at++, 0);
      for (QWidget* cell : std::as_const(_cells[r])) grid->addWidget(cell, at++, 0);
    }
    grid->setColumnStretch(0, 1);
  } else {
    // Side by side: headers sit in row 0, site columns 1 to n stretch evenly, and each label is
    // fixed at the common label width plus the 2 px that sideBySideWidth counts.
    const int labelWidth = rowLabelWidth(_rowLabels);
    for (int c = 0; c < n; ++c) {
      grid->addWidget(_headers[c], 0, c + 1, Qt::AlignBottom);
      grid->setColumnStretch(c + 1, 1);
    }
    for (int r = 0; r < _rowLabels.size(); ++r) {
      QLabel* label = _rowLabels[r];
      label->setContentsMargins(2, 0, 0, 0);
      label->setFixedWidth(labelWidth + 2);
      grid->addWidget(label, r + 1, 0, Qt::AlignVCenter);
      for (int c = 0; c < _cells[r].size(); ++c) grid->addWidget(_cells[r][c], r + 1, c + 1);
    }
    // Columns of one width, whatever their contents ask for.
    int column = 0;
    for (const QList<QWidget*>& row : std::as_const(_cells))
      for (const QWidget* w : row)
        column = std::max(column, static_cast<const CellBox*>(w)->sideBySideWidth());
    // Every site column gets the widest cell's side-by-side width as its minimum, so all columns
    // keep one width.
    for (int c = 0; c < n; ++c) grid->setColumnMinimumWidth(c + 1, column);
  }
  // The labels and cells are shown explicitly, because setComparison hid every child.
  for (QWidget* l : std::as_const(_rowLabels)) l->show();
  for (const QList<QWidget*>& row : std::as_const(_cells))
    for (QWidget* w : row) w->show();
  updateGeometry();
}

// ---------------------------------------------------------------------------------------------

CompareSitesPage::CompareSitesPage(SiteStore* sites, QWidget* window)
    : FullPage(tq("Compare sites"), window), _sites(sites) {
  setObjectName(QStringLiteral("compareSitesPage"));
  _body = new TabBody;
  _body->setObjectName(QStringLiteral("compareSites.body"));

  auto* pick = new QWidget;
  auto* pickColumn = new QVBoxLayout(pick);
  pickColumn->setContentsMargins(0, 0, 0, 0);
  pickColumn->setSpacing(10);
  auto* help = wrapLabel(tq("Pick two to four sites."), TextStyle::BodySmall,
                         currentHudTheme().onSurfaceVariant);
  help->setObjectName(QStringLiteral("compareSites.help"));
  pickColumn->addWidget(help);
  _chipsBox = new QWidget;
  _chipsBox->setObjectName(QStringLiteral("compareSites.chips"));
  _chipsFlow = new FlowLayout(8, 8, _chipsBox);
  _chipsFlow->setContentsMargins(0, 0, 0, 0);
  pickColumn->addWidget(_chipsBox);
  auto* pickCard = new SectionCard(tq("Sites to compare"), "compare", pick);
  pickCard->setObjectName(QStringLiteral("compareSites.sitesCard"));
  _body->addWidget(pickCard);

  _hint = new PlainCard(QString());
  _hint->setObjectName(QStringLiteral("compareSites.hint"));
  _body->addWidget(_hint);

  _table = new CompareTable;
  _tableCard = new SectionCard(tq("Side by side"), "table_chart", _table);
  _tableCard->setObjectName(QStringLiteral("compareSites.tableCard"));
  _body->addWidget(_tableCard);
  setBody(_body);

  // Both signals refresh the page. The default choice of the site in use and the one after it is
  // made only on the first refresh that finds sites.
  if (_sites) {
    connect(_sites, &SiteStore::changed, this, &CompareSitesPage::_refresh);
    connect(_sites, &SiteStore::switched, this, &CompareSitesPage::_refresh);
  }
  _refresh();
}

// Marks the selection as chosen, so _syncChips keeps it instead of making the default pair. It is
// still reduced to sites in the store, in store order, up to maxSites.
void CompareSitesPage::setSelectedIds(const std::vector<std::string>& ids) {
  _selected = ids;
  _preselected = true;
  _refresh();
}

CheckButton* CompareSitesPage::chip(const std::string& id) const {
  return _chips.value(QString::fromStdString(id), nullptr);
}

// The chips in the order of the store's site list.
QList<CheckButton*> CompareSitesPage::chips() const {
  QList<CheckButton*> out;
  for (const std::string& id : _chipOrder) out.append(chip(id));
  return out;
}

// Adding an id that is already selected, or removing one that is not, changes nothing but still
// refreshes.
void CompareSitesPage::_toggle(const std::string& id, bool on) {
  const auto at = std::find(_selected.begin(), _selected.end(), id);
  if (on && at == _selected.end()) {
    // When the selection is full, the chip that just checked itself is unchecked again by
    // _refresh, and nothing is added.
    if (static_cast<int>(_selected.size()) >= maxSites) {
      _refresh();  // puts the chip back as it was
      return;
    }
    _selected.push_back(id);
  } else if (!on && at != _selected.end()) {
    _selected.erase(at);
  }
  _refresh();
}

// Each chip is created once per site id and reused on later calls. Only its text, names and icon
// are updated from the store.
void CompareSitesPage::_syncChips() {
  const std::vector<SiteEntry> list = _sites ? _sites->sites() : std::vector<SiteEntry>{};
  std::vector<std::string> order;
  const HudTheme& th = currentHudTheme();
  for (const SiteEntry& e : list) {
    order.push_back(e.id);
    const QString key = QString::fromStdString(e.id);
    CheckButton* c = _chips.value(key, nullptr);
    if (!c) {
      c = new SiteChip;
      c->setObjectName(QStringLiteral("compareSites.chip.") + key);
      c->setProperty("chip", true);
      c->setCursor(Qt::PointingHandCursor);
      c->setIconSize(QSize(18, 18));
      const std::string id = e.id;
      connect(c, &QPushButton::clicked, this, [this, id](bool on) { _toggle(id, on); });
      _chips.insert(key, c);
    }
    const QString name = QString::fromStdString(e.site.name);
    // A long name is cut short on its chip (whole in the tooltip and the accessible name), so
    // a chip fits the narrowest window.
    QFont drawn = c->font();
    // The name is measured in a DemiBold copy of the chip's font and cut at 200 px with a trailing
    // ellipsis.
    drawn.setWeight(QFont::DemiBold);
    const QString shown = QFontMetrics(drawn).elidedText(name, Qt::ElideRight, kChipTextMax);
    if (c->text() != shown) c->setText(shown);
    c->setProperty("fullName", name);
    c->setAccessibleName(name);
    c->setAccessibleDescription(kindWord(e.site.kind));
    // The icon is rebuilt only when the site's kind differs from the one saved in the chip's
    // "kind" property.
    if (c->property("kind").toString() != QString::fromStdString(e.site.kind)) {
      c->setIcon(icon(siteKindIcon(e.site.kind), 18, th.onSurfaceVariant, bestColour()));
      c->setProperty("kind", QString::fromStdString(e.site.kind));
    }
  }
  // Chips of sites that are gone.
  for (auto it = _chips.begin(); it != _chips.end();) {
    // A chip whose site is gone is hidden at once and deleted later.
    if (std::find(order.begin(), order.end(), it.key().toStdString()) == order.end()) {
      it.value()->hide();
      it.value()->deleteLater();
      it = _chips.erase(it);
    } else {
      ++it;
    }
  }
  // The flow layout is refilled only when the list or order of sites changed. takeAt hands back
  // layout items only, and the chips themselves are kept.
  if (order != _chipOrder) {
    while (QLayoutItem* item = _chipsFlow->takeAt(0)) delete item;
    for (const std::string& id : order) {
      CheckButton* c = chip(id);
      _chipsFlow->addWidget(c);
      c->show();
    }
    _chipOrder = order;
  }

  // The picked sites in list order; the site in use and the one after it to begin with.
  if (!_preselected && !order.empty()) {
    // Example: sites A, B, C with C in use give C and then A, wrapping to the front. When the site
    // in use is not in the list, the first site and the one after it are picked. A single site
    // gives just that site.
    _preselected = true;
    const std::string current = _sites->currentId();
    auto at = std::find(order.begin(), order.end(), current);
    if (at == order.end()) at = order.begin();
    _selected = {*at};
    if (order.size() > 1) {
      auto next = std::next(at);
      _selected.push_back(next == order.end() ? order.front() : *next);
    }
  }
  // The selection is put in store order, and ids of sites that are gone are dropped. Anything
  // beyond maxSites is also dropped.
  std::vector<std::string> kept;
  for (const std::string& id : order)
    if (std::find(_selected.begin(), _selected.end(), id) != _selected.end() &&
        static_cast<int>(kept.size()) < maxSites)
      kept.push_back(id);
  _selected = kept;

  // Once the selection is full, unchecked chips are disabled and their tooltip says so. Otherwise
  // a chip has a tooltip only when its name was cut short, and then it shows the full name.
  const bool full = static_cast<int>(_selected.size()) >= maxSites;
  for (const std::string& id : order) {
    CheckButton* c = chip(id);
    const bool on = std::find(_selected.begin(), _selected.end(), id) != _selected.end();
    c->setChecked(on);
    c->setEnabled(on || !full);
    const QString name = c->property("fullName").toString();
    c->setToolTip(!on && full         ? tq("At most four sites can be compared at a time.")
                  : c->text() != name ? name
                                      : QString());
  }
}

// Columns and sites go into the comparison in the store's list order, not in the order they were
// picked.
void CompareSitesPage::_refresh() {
  _syncChips();
  const std::vector<SiteEntry> list = _sites ? _sites->sites() : std::vector<SiteEntry>{};
  std::vector<CompareTable::Column> columns;
  std::vector<Site> picked;
  for (const SiteEntry& e : list) {
    if (std::find(_selected.begin(), _selected.end(), e.id) == _selected.end()) continue;
    columns.push_back({e.id, QString::fromStdString(e.site.name), e.site.kind});
    picked.push_back(e.site);
  }
  // With fewer than minSites picked, the comparison is built from an empty list and the table card
  // is hidden.
  if (static_cast<int>(picked.size()) >= minSites) {
    _comparison = compareSites(picked);
    _table->setComparison(columns, _comparison);
    _hint->hide();
    _tableCard->show();
  } else {
    _comparison = compareSites({});
    _tableCard->hide();
    // When the store holds fewer sites than minSites, the hint asks for another site. Otherwise it
    // asks for more to be picked.
    const QString text = list.size() < std::size_t(minSites)
                             ? tq("Add another site to compare it with this one.")
                             : tq("Pick at least two sites to compare.");
    _hint->label()->setText(text);
    _hint->setAccessibleName(text);
    _hint->show();
  }
  // Emitted after every refresh, whether the table or the hint is shown.
  emit refreshed();
}

}  // namespace vaastu
