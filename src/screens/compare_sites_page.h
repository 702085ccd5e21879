#pragma once
// Two to four of the user's sites side by side over the whole window: house score, plot score,
// entrance verdict, Aayadi verdict and the count of doshas, with the best of each row marked.
// The page follows the site list: a site renamed, added or removed while it is open shows so.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vaastu_compare.h"
#include "widgets/full_page.h"

class QLabel;

namespace vaastu {

class CheckButton;
class CompareTable;
class FlowLayout;
class PlainCard;
class SectionCard;
class SiteStore;
class TabBody;

class CompareSitesPage : public FullPage {
  Q_OBJECT
 public:
  static constexpr int minSites = 2;
  static constexpr int maxSites = 4;

  // The page's own texts (the row labels and band words come from the engine's tables).
  static constexpr std::array<std::string_view, 9> fixedTexts = {
      "Compare sites",
      "Sites to compare",
      "Pick two to four sites.",
      "At most four sites can be compared at a time.",
      "Pick at least two sites to compare.",
      "Add another site to compare it with this one.",
      "Side by side",
      "Not set",
      "Best"};

  // `sites` must outlive the page. Shown with open(), like every full page.
  CompareSitesPage(SiteStore* sites, QWidget* window);

  // The ids picked, in the order of the site list (the table's columns).
  const std::vector<std::string>& selectedIds() const { return _selected; }
  // Picks exactly these sites (unknown ids are dropped, at most maxSites are kept).
  void setSelectedIds(const std::vector<std::string>& ids);

  // The chip of a site (null for an unknown id), every chip in list order, and the table.
  CheckButton* chip(const std::string& id) const;
  QList<CheckButton*> chips() const;
  CompareTable* table() const { return _table; }
  // The hint shown instead of the table while fewer than two sites are picked.
  PlainCard* hint() const { return _hint; }
  // The comparison on show (empty lines while the table is hidden).
  const SiteComparison& comparison() const { return _comparison; }

 signals:
  // The chips, the table or the hint changed.
  void refreshed();

 private:
  void _syncChips();
  void _toggle(const std::string& id, bool on);
  void _refresh();

  SiteStore* _sites;
  std::vector<std::string> _selected;
  bool _preselected = false;  // the first picks were made
  SiteComparison _comparison;

  TabBody* _body = nullptr;
  QWidget* _chipsBox = nullptr;
  FlowLayout* _chipsFlow = nullptr;
  QHash<QString, CheckButton*> _chips;  // by site id
  std::vector<std::string> _chipOrder;
  PlainCard* _hint = nullptr;
  SectionCard* _tableCard = nullptr;
  CompareTable* _table = nullptr;
};

// The comparison as a table: one column per site (kind icon and name on top), one row per
// compared value. Where the columns do not fit side by side it stacks: each row becomes a block
// listing the sites one under another, so nothing scrolls sideways.
class CompareTable : public QWidget {
  Q_OBJECT
 public:
  struct Column {
    std::string id;
    QString name;
    std::string kind;
  };

  explicit CompareTable(QWidget* parent = nullptr);

  // Shows `comparison` for `columns` (one column per cell of each line, in order).
  void setComparison(const std::vector<Column>& columns, const SiteComparison& comparison);

  bool isStacked() const { return _stacked; }
  int columnCount() const { return static_cast<int>(_columns.size()); }
  // The cell of a row and column (null when out of range); the column's header.
  QWidget* cell(CompareRow row, int column) const;
  QWidget* header(int column) const;
  // The width below which the columns stack.
  int sideBySideWidth() const;

  // Narrow enough for any window: where the columns do not fit, they stack (in the next turn
  // of the event loop) rather than widen the page.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _arrange();
  void _scheduleArrange();

  std::vector<Column> _columns;
  QList<QWidget*> _headers;
  QList<QLabel*> _rowLabels;
  QList<QList<QWidget*>> _cells;  // [row][column]
  bool _stacked = false;
  bool _arrangePending = false;
};

}  // namespace vaastu
