/*
 * Lets the user describe a plot with five dropdowns and shows the plot's score and its scored
 * factors. The dropdowns read their values from the store and write each choice back at once
 * through setPlot. The store's changed signal then runs _update. _update resyncs every dropdown
 * and then does one of two things. With no shape chosen it shows a hint. Otherwise it runs
 * analyzePlot and fills a score card and a factors card. Those two cards are built only the first
 * time a result appears. From then on they are hidden or shown instead of rebuilt.
 */
#include "screens/plot_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "screens/zarvel_card.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/dir_dropdown.h"
#include "widgets/direction_names.h"
#include "widgets/hud_divider.h"
#include "widgets/hud_label.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/score_card.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

// The four corner codes offered by the Cut and Ext fields, in this order.
constexpr std::array<std::string_view, 4> kCorners = {"NE", "SE", "SW", "NW"};

}  // namespace

// Shape gives an empty list because its choices come from plotShapes(). Cut and Ext give the four
// corners. Road and Slope give every code in directionTable(), in table order.
QStringList PlotScreen::codesOf(Field field) {
  QStringList codes;
  switch (field) {
    case Field::Shape:
      break;
    case Field::Cut:
    case Field::Ext:
      for (std::string_view c : kCorners) codes << qs(c);
      break;
    case Field::Road:
    case Field::Slope:
      for (const DirectionInfo& d : directionTable()) codes << qs(d.code);
      break;
  }
  return codes;
}

PlotScreen::PlotScreen(VaastuStore* store, QWidget* parent) : TabBody({}, parent), _store(store) {
  setObjectName(QStringLiteral("screen_plot"));

  // The input card lives as long as the screen; its fields follow the store.
  auto* fields = new QWidget;
  auto* col = new QVBoxLayout(fields);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(10);

  // Each shape is offered as a key with its translated label. The key is what gets stored.
  DirDropdown::Items shapes;
  for (const PlotShape& s : plotShapes()) shapes.emplace_back(qs(s.key), tq(s.label));
  auto* shape = new DirDropdown(tq("Plot shape"), shapes, tq("Select…"), _stored(Field::Shape),
                                [this](const QString& v) { _choose(Field::Shape, v); });
  shape->comboBox()->setObjectName(QStringLiteral("plot.shape"));
  _fields.append(shape);
  col->addWidget(shape);

  struct Corner {
    Field field;
    std::string_view label;
    const char* name;
  };
  // Listed in the order of the Field enum after Shape, so each field's index in _fields equals its
  // Field value. _update depends on this when it casts an index to Field.
  const std::array<Corner, 4> corners = {{
      {Field::Cut, "Cut / missing corner", "plot.cut"},
      {Field::Ext, "Extended corner", "plot.ext"},
      {Field::Road, "Road / thrust from", "plot.road"},
      {Field::Slope, "Slope down toward", "plot.slope"},
  }};
  for (const Corner& c : corners) {
    DirDropdown::Items items;
    // The leading "None" entry carries an empty code, so choosing it stores an empty string for
    // that field.
    items.emplace_back(QString(), tq("None"));
    for (const QString& code : codesOf(c.field))
      items.emplace_back(code, code + QStringLiteral(" · ") + codeName(code));
    // The field is copied out, so the lambda captures a plain value rather than a reference into
    // the local array, which is gone once the constructor returns.
    const Field f = c.field;
    auto* field = new DirDropdown(tq(c.label), items, tq("None"), _stored(f),
                                  [this, f](const QString& v) { _choose(f, v); });
    field->comboBox()->setObjectName(QString::fromLatin1(c.name));
    _fields.append(field);
    col->addWidget(field);
  }

  auto* input = new SectionCard(tq("Describe your plot"), "crop_square", fields);
  input->setObjectName(QStringLiteral("plot.inputCard"));
  addWidget(input);

  auto* results = new QWidget;
  results->setObjectName(QStringLiteral("plot.results"));
  _resultLayout = new QVBoxLayout(results);
  _resultLayout->setContentsMargins(0, 0, 0, 0);
  _resultLayout->setSpacing(4);
  addWidget(results);
  // The card linking to the floor-plan app goes after the results.
  addWidget(new ZarvelCard(_store));

  // Without a store nothing is connected, so the screen only shows the single state that the next
  // call produces.
  if (_store) connect(_store, &VaastuStore::changed, this, &PlotScreen::_update);
  _update();
}

// Returns an empty string when there is no store. That leaves every dropdown on its placeholder.
QString PlotScreen::_stored(Field field) const {
  if (!_store) return {};
  switch (field) {
    case Field::Shape:
      return qs(_store->plotShape());
    case Field::Cut:
      return qs(_store->plotCut());
    case Field::Ext:
      return qs(_store->plotExt());
    case Field::Road:
      return qs(_store->plotRoad());
    case Field::Slope:
      return qs(_store->plotSlope());
  }
  // Reached only for a value outside the enum.
  return {};
}

// Fills only the member of PlotUpdate that belongs to the chosen field, then hands the update to
// setPlot.
void PlotScreen::_choose(Field field, const QString& value) {
  if (!_store) return;
  PlotUpdate u;
  const std::string v = value.toStdString();
  switch (field) {
    case Field::Shape:
      u.shape = v;
      break;
    case Field::Cut:
      u.cut = v;
      break;
    case Field::Ext:
      u.ext = v;
      break;
    case Field::Road:
      u.road = v;
      break;
    case Field::Slope:
      u.slope = v;
      break;
  }
  _store->setPlot(u);
}

void PlotScreen::_update() {
  // Index i is taken as Field i. This holds only while _fields was filled in enum order by the
  // constructor.
  for (int i = 0; i < _fields.size(); ++i) _fields[i]->setValue(_stored(static_cast<Field>(i)));

  // The shape is the one required input. The factors card is built together with the score card,
  // so checking _score is enough to know both exist.
  if (!_store || _store->plotShape().empty()) {
    if (_score) {
      _score->hide();
      _factorsCard->hide();
    }
    showHint(_hint, _resultLayout, tq("Pick at least the plot shape to analyze."),
             QStringLiteral("plot.hint"));
    return;
  }
  // The hint exists only if an earlier update showed it, hence the null check.
  if (_hint) _hint->hide();
  _showResult(analyzePlot(_store->plotShape(), _store->plotCut(), _store->plotExt(),
                          _store->plotRoad(), _store->plotSlope()));
}

namespace {

// The space around the divider between two factors.
constexpr int kFactorGap = 6;

// Builds the widget placed between two factor rows. The fixed vertical policy keeps the gap from
// stretching when the card grows.
QWidget* factorSeparator() {
  auto* gap = new QWidget;
  gap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* col = new QVBoxLayout(gap);
  // With the column's spacing on each side, the same 10 px between line and text as a spacer
  // of kFactorGap gave.
  col->setContentsMargins(0, kFactorGap, 0, kFactorGap);
  col->setSpacing(0);
  col->addWidget(hudDivider());
  return gap;
}

// Builds an empty factor row whose title, chip and note are filled in by setFactor. setFactor
// finds them through these object names and the single QualityChip, so renaming any of them breaks
// the lookup.
QWidget* factorBlock(const QString& what) {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("plot.factor.") + what);
  auto* b = new QVBoxLayout(block);
  b->setContentsMargins(0, 0, 0, 0);
  b->setSpacing(4);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  auto* titleLabel = wrapLabel(QString(), TextStyle::BodyMedium);
  titleLabel->setFont(hudFont(14, 700));
  titleLabel->setObjectName(QStringLiteral("factorTitle"));
  head->addWidget(titleLabel, 1, Qt::AlignVCenter);
  head->addWidget(new QualityChip(QString()), 0, Qt::AlignVCenter);
  b->addLayout(head);
  auto* note = wrapLabel(QString(), TextStyle::BodySmall);
  note->setObjectName(QStringLiteral("factorNote"));
  b->addWidget(note);
  return block;
}

// Skips setText when the text is unchanged, so an update in place does not relayout the row.
void setText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

// Copies one factor into its row. The remedy label is created, updated or destroyed so that the
// row matches whether the factor has a remedy.
void setFactor(QWidget* block, const Factor& f) {
  setText(block->findChild<QLabel*>(QStringLiteral("factorTitle")),
          tq(f.what) + QStringLiteral(": ") + tq(f.value));
  block->findChild<QualityChip*>()->setLabel(qs(f.quality));
  setText(block->findChild<QLabel*>(QStringLiteral("factorNote")), tq(f.note));
  // The remedy line exists only while the factor has a remedy.
  auto* remedy = block->findChild<QLabel*>(QStringLiteral("factorRemedy"));
  if (f.remedy.empty()) {
    if (remedy) {
      block->layout()->removeWidget(remedy);
      remedy->hide();
      // Reparenting before deleteLater takes the label out of the block's children at once.
      // Without it, another setFactor before the deferred delete ran would find the stale label
      // again.
      remedy->setParent(nullptr);
      remedy->deleteLater();
    }
    return;
  }
  const QString text = tq("Remedy") + QStringLiteral(": ") + tq(f.remedy);
  if (remedy) {
    setText(remedy, text);
    return;
  }
  remedy = wrapLabel(text, TextStyle::BodySmall, currentHudTheme().primary);
  remedy->setObjectName(QStringLiteral("factorRemedy"));
  // Appended after the note, so the remedy line sits last in the row.
  block->layout()->addWidget(remedy);
}

}  // namespace

// Builds the score card and the factors card into the result layout. It runs once, from the first
// _showResult. The factor rows are managed by KeyedRows, which is given the column and
// factorSeparator.
void PlotScreen::_buildResultCards() {
  _score = new ScoreCard(tq("Plot score"), QStringLiteral("plot"), 0, "", "");
  _resultLayout->addWidget(_score);
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  _factors = std::make_unique<KeyedRows>(col, factorSeparator);
  _factorsCard = new SectionCard(tq("Factors"), "checklist", body);
  _factorsCard->setObjectName(QStringLiteral("plot.factorsCard"));
  _resultLayout->addWidget(_factorsCard);
}

// Each factor's `what` text serves both as its key for sync and as the key for looking up its row
// afterwards. sync is given factorBlock for building rows.
void PlotScreen::_showResult(const PlotResult& result) {
  if (!_score) _buildResultCards();
  _score->setResult(result.score, result.band, result.verdict);
  QStringList keys;
  for (const Factor& f : result.factors) keys << qs(f.what);
  _factors->sync(keys, factorBlock);
  for (const Factor& f : result.factors) setFactor(_factors->row(qs(f.what)), f);
  _score->show();
  _factorsCard->show();
}

// context.vaastu is passed as it is. A null store is handled throughout the screen.
QWidget* makePlotScreen(ScreenContext& context) {
  return new PlotScreen(context.vaastu);
}

}  // namespace vaastu
