/*
 * Builds the 30-day plan tab and keeps it in step with the PracticeStore. Construction waits until
 * the practice content is cached, showing a busy ring meanwhile, then adds the two segment buttons
 * and a view layout. _rebuild() refills that layout for the selected plan: a preview with a start
 * button when the store has no run for it, otherwise the running view. Each store change goes
 * through _onStoreChanged(), which rebuilds, or calls _updateRunning() when the run, its start,
 * the plan key and the day are all unchanged, so typed text and opened cards survive. Task boxes,
 * chips and number fields edit the shared PlanRun directly and then call notifyChanged(), which
 * loops back through that same path.
 */
#include "screens/plan_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

#include "engine/i18n_plural.h"
#include "engine/practice_reports.h"
#include "engine/practice_scoring.h"
#include "i18n/i18n.h"
#include "screens/practice_widgets.h"
#include "screens/screen_table.h"
#include "store/practice_store.h"
#include "theme/theme.h"
#include "utils/practice_content.h"
#include "utils/practice_share.h"
#include "utils/when_done.h"
#include "widgets/card_frame.h"
#include "widgets/circular_progress.h"
#include "widgets/clamped_text.h"
#include "widgets/clear_layout.h"
#include "widgets/confirm_dialog.h"
#include "widgets/expandable_card.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/kv_row.h"
#include "widgets/pills.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

// The index is 0-based and shown 1-based: index 0 with a week titled "Setup" gives "Week 1 — "
// followed by the translated title.
QString weekTitle(int index, const PlanWeek& week) {
  return tq("Week") + QStringLiteral(" %1 — ").arg(index + 1) + tq(week.title);
}

// Key of a task in _taskBoxes and in the run's done set, both numbers 0-based: week 2, task 3
// gives "2.3". Changing this format would stop stored ticks from matching their boxes.
QString taskId(int week, int task) {
  return QStringLiteral("%1.%2").arg(week).arg(task);
}

// The first day of the week a day falls in, for the comparison: 8, 15 or 22.
int weekStart(int day) {
  // Day 20 gives 15, so the comparison averages days 15 to 20. Days of 7 or less also give 8, but
  // _updateComparison stops before using the value for them.
  if (day >= 22) return 22;
  if (day >= 15) return 15;
  return 8;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

NumberEntry::NumberEntry(std::optional<double> value, Callback onChanged, QWidget* parent)
    : QLineEdit(parent), _onChanged(std::move(onChanged)) {
  // The callback is wired to textEdited, which Qt emits only for user edits, so the setText below
  // does not report the initial value back.
  setObjectName(QStringLiteral("numberEntry"));
  setFixedWidth(180);
  setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // With no value the field starts empty.
  if (value) setText(format(*value));
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (_onChanged) _onChanged(parse(t));
  });
}

std::optional<double> NumberEntry::parse(const QString& text) {
  const QString s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;
  bool ok = false;
  // The C locale makes '.' the decimal point whatever the system locale is, so "7,5" is not a
  // number here.
  const double v = QLocale::c().toDouble(s, &ok);
  // Values that convert but are not finite are turned away as well.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

QString NumberEntry::format(double value) {
  // Whole values print with no decimal part: 7.0 gives "7". The 1e15 bound keeps the qint64 cast
  // in range; larger or fractional values use 15 significant digits, so 7.5 gives "7.5".
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', 15);
}

QString changeMark(double before, double now) {
  // With before 3.0: now 3.04 gives "=", 3.1 gives "▲", 2.9 gives "▼". _updateComparison compares
  // the result with "▲" to pick the bold weight.
  if (now > before + 0.05) return QStringLiteral("▲");
  if (now >= before - 0.05) return QStringLiteral("=");
  return QStringLiteral("▼");
}

// ---------------------------------------------------------------------------------------------

PlanScreen::PlanScreen(PracticeStore* store, Today today, QWidget* parent)
    : TabBody({}, parent), _store(store), _todayFn(std::move(today)) {
  setObjectName(QStringLiteral("screen_plan"));
  // Runs at once when the content is cached, or later once loading finishes; the busy ring is
  // removed first. The store connection is made only here, so no change can arrive before _data is
  // set.
  auto build = [this] {
    if (_waiting) {
      _waiting->hide();
      _waiting->deleteLater();
      _waiting = nullptr;
    }
    auto* segments = new QWidget;
    segments->setObjectName(QStringLiteral("plan.segments"));
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(SectionCard::glowMargin(), 4, SectionCard::glowMargin(), 8);
    row->setSpacing(8);
    row->addStretch(1);
    // The buttons are checkable but not auto-exclusive: _rebuild() sets both checked states from
    // _key, so clicking the checked segment, which unchecks it, is checked again at once.
    auto makeSegment = [&](const QString& key, std::string_view iconName, std::string_view label) {
      auto* b = new QPushButton(tq(label), segments);
      b->setObjectName(QStringLiteral("plan.segment.") + key);
      b->setProperty("segment", true);
      b->setCheckable(true);
      b->setAutoExclusive(false);
      b->setMinimumWidth(120);
      b->setCursor(Qt::PointingHandCursor);
      b->setIcon(icon(iconName, 18, currentHudTheme().onSurface, currentHudTheme().primary));
      b->setIconSize(QSize(18, 18));
      connect(b, &QPushButton::clicked, this, [this, key] { _select(key); });
      row->addWidget(b);
      return b;
    };
    _segHome = makeSegment(QStringLiteral("home"), "home", "Home");
    _segWork = makeSegment(QStringLiteral("work"), "storefront", "Workspace");
    row->addStretch(1);
    addWidget(segments);

    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("plan.view"));
    _viewLayout = new QVBoxLayout(view);
    _viewLayout->setContentsMargins(0, 0, 0, 0);
    _viewLayout->setSpacing(4);
    addWidget(view);
    if (_store) connect(_store, &PracticeStore::changed, this, &PlanScreen::_onStoreChanged);
    _rebuild();
  };
  // Cached content builds synchronously, with no busy ring.
  if (auto data = PracticeData::cached()) {
    _data = std::move(data);
    build();
    return;
  }
  _waiting = new CircularProgress;
  _waiting->setObjectName(QStringLiteral("busyRing"));
  _waiting->setMinimumHeight(240);
  addWidget(_waiting);
  // If the content is still not cached after loading, the callback returns and the busy ring
  // stays.
  whenDone(loadPracticeContent(), this, [this, build] {
    auto data = PracticeData::cached();
    if (!data) return;
    _data = std::move(data);
    build();
  });
}

std::chrono::year_month_day PlanScreen::_today() const {
  // An empty clock falls back to istToday().
  return _todayFn ? _todayFn() : istToday();
}

QPushButton* PlanScreen::segment(const QString& key) const {
  // Any key other than "home" or "work" gives null.
  return key == QLatin1String("home")   ? _segHome
         : key == QLatin1String("work") ? _segWork
                                        : nullptr;
}

void PlanScreen::_select(const QString& key) {
  // A rebuild happens even when the same segment is clicked again.
  _key = key;
  _rebuild();
}

int PlanScreen::_dayOf(const PlanRun& run) const {
  const auto start = parseDate(run.start);
  // A start date that does not parse gives day 0.
  return start ? planDay(*start, _today(), _data->planDays()) : 0;
}

void PlanScreen::_onStoreChanged() {
  if (!_data) return;
  const std::shared_ptr<PlanRun> run = _store ? _store->plan(_key.toStdString()) : nullptr;
  // The same run on the same day: update in place, keeping the fields and expansions.
  if (_running && run && run == _run && run->start == _builtStart && _builtKey == _key &&
      _dayOf(*run) == _day) {
    _updateRunning();
    return;
  }
  _rebuild();
}

void PlanScreen::_rebuild() {
  // Before the deferred build has run there is no view layout to fill.
  if (!_data || !_viewLayout) return;
  _segHome->setChecked(_key == QLatin1String("home"));
  _segWork->setChecked(_key == QLatin1String("work"));
  // Each pointer into the previous view is reset below, so no later update reaches a widget of the
  // cleared layout.
  clearLayout(_viewLayout);
  _start = nullptr;
  _ringHost = nullptr;
  _ring = nullptr;
  _dayLine = _tasksLine = nullptr;
  _weekCards.clear();
  _taskBoxes.clear();
  _chips.clear();
  _numbers.clear();
  _comparisonLayout = nullptr;
  _comparison = nullptr;
  _comparisonRows = nullptr;
  _compareRows.clear();
  _shareButton = _restartButton = nullptr;
  _running = false;
  _run.reset();
  _day = 0;
  const Plan* plan = _data->plan(_key.toStdString());
  // A key with no plan in the content gives an empty Plan: no weeks, tasks or diary entries.
  _plan = plan ? *plan : Plan{};
  _builtKey = _key;
  const std::shared_ptr<PlanRun> run = _store ? _store->plan(_key.toStdString()) : nullptr;
  if (run)
    _buildRunning(_plan, run);
  else
    _buildNotStarted(_plan);
}

// The preview builds no task boxes or fields; pressing start writes a run to the store, whose
// change signal rebuilds into the running view.
void PlanScreen::_buildNotStarted(const Plan& plan) {
  auto* head = new QWidget;
  head->setObjectName(QStringLiteral("plan.intro"));
  auto* h = new QVBoxLayout(head);
  h->setContentsMargins(SectionCard::glowMargin() + 4, 4, SectionCard::glowMargin() + 4, 8);
  h->setSpacing(6);
  auto* title = hudLabel(tq(plan.title), TextStyle::TitleLarge);
  title->setObjectName(QStringLiteral("plan.title"));
  title->setWordWrap(true);
  h->addWidget(title);
  auto* intro = wrapLabel(tq(plan.intro), TextStyle::BodyMedium);
  h->addWidget(intro);
  _viewLayout->addWidget(head);

  // w numbers the badges from 1 and the object names from 0.
  int w = 0;
  for (const PlanWeek& week : plan.weeks) {
    auto* card = plainCardFrame();
    card->setObjectName(QStringLiteral("plan.weekPreview.%1").arg(w));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    auto* badge = new CodeBadge(QString::number(w + 1), QColor(hud::accent), 36);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QString heading = weekTitle(w, week);
    auto* t = hudLabel(heading, TextStyle::TitleSmall);
    t->setWordWrap(true);
    texts->addWidget(t);
    QStringList tasks;
    for (const std::string& task : week.tasks) tasks << tq(task);
    const QString joined = tasks.join(QStringLiteral(" · "));
    auto* summary = new ClampedText(joined, textFont(TextStyle::BodySmall, joined),
                                    currentHudTheme().onSurfaceVariant, 2);
    summary->setObjectName(QStringLiteral("plan.weekTasks"));
    texts->addWidget(summary);
    row->addLayout(texts, 1);
    card->setAccessibleName(heading);
    _viewLayout->addWidget(alignedCard(card));
    ++w;
  }

  auto* actions = new QWidget;
  auto* a = new QHBoxLayout(actions);
  a->setContentsMargins(SectionCard::glowMargin(), 8, SectionCard::glowMargin(), 8);
  _start = hudButton("play_arrow", tq("Start today"), QStringLiteral("plan.start"), "filled");
  connect(_start, &QPushButton::clicked, this, [this] {
    // The run starts on today's date, as given by the clock.
    if (_store) _store->startPlan(_key.toStdString(), ymd(_today()));
  });
  a->addWidget(_start);
  a->addStretch(1);
  _viewLayout->addWidget(actions);
}

// Builds the running view's widgets once with empty values; the final _updateRunning() call fills
// in scores, texts and checked states.
void PlanScreen::_buildRunning(const Plan& plan, const std::shared_ptr<PlanRun>& run) {
  _running = true;
  _run = run;
  _builtStart = run->start;
  _day = _dayOf(*run);
  // The 0-based week of the current day; its card alone starts expanded.
  const int week = planWeek(_day);

  // Progress.
  auto* progress = plainCardFrame();
  progress->setObjectName(QStringLiteral("plan.progress"));
  auto* row = new QHBoxLayout(progress);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(16);
  _ringHost = new QWidget;
  auto* ringLayout = new QVBoxLayout(_ringHost);
  ringLayout->setContentsMargins(0, 0, 0, 0);
  _ring = new ScoreRing(0, 70);
  _ring->setObjectName(QStringLiteral("plan.ring"));
  ringLayout->addWidget(_ring);
  row->addWidget(_ringHost, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* title = hudLabel(tq(plan.title), TextStyle::TitleMedium);
  title->setObjectName(QStringLiteral("plan.title"));
  title->setWordWrap(true);
  texts->addWidget(title);
  // Both lines start empty; _updateRunning() writes their text.
  _dayLine = hudLabel(QString(), TextStyle::BodyMedium);
  _dayLine->setObjectName(QStringLiteral("plan.dayLine"));
  _dayLine->setWordWrap(true);
  texts->addWidget(_dayLine);
  _tasksLine = hudLabel(QString(), TextStyle::BodySmall, "secondary");
  _tasksLine->setObjectName(QStringLiteral("plan.tasksLine"));
  _tasksLine->setWordWrap(true);
  texts->addWidget(_tasksLine);
  row->addLayout(texts, 1);
  _viewLayout->addWidget(alignedCard(progress));

  // The weeks.
  int w = 0;
  for (const PlanWeek& weekPlan : plan.weeks) {
    auto* card = new ExpandableCard(weekTitle(w, weekPlan));
    card->setObjectName(QStringLiteral("plan.week.%1").arg(w));
    card->header()->setObjectName(QStringLiteral("plan.weekHeader.%1").arg(w));
    int t = 0;
    for (const std::string& task : weekPlan.tasks) {
      auto* box = new QCheckBox;
      const QString id = taskId(w, t);
      box->setObjectName(QStringLiteral("plan.task.") + id);
      box->setCursor(Qt::PointingHandCursor);
      // The click edits the done set of the run shared with the store, then notifies; the same run
      // on the same day is updated in place, not rebuilt.
      connect(box, &QCheckBox::clicked, this, [this, id](bool on) {
        if (!_run || !_store) return;
        if (on)
          _run->done.insert(id.toStdString());
        else
          _run->done.erase(id.toStdString());
        _store->notifyChanged();
      });
      // The text wraps beside the box, so long tasks stay whole in a narrow window.
      card->bodyLayout()->addWidget(checkRow(box, tq(task)));
      _taskBoxes.insert(id, box);
      ++t;
    }
    card->setExpanded(w == week);
    _weekCards.append(card);
    _viewLayout->addWidget(alignedCard(card));
    ++w;
  }

  // Today's diary.
  auto* diary = new QWidget;
  auto* d = new QVBoxLayout(diary);
  d->setContentsMargins(0, 0, 0, 0);
  d->setSpacing(6);
  auto* note = wrapLabel(
      tq("Note how things feel each day. Real observation builds conviction better than any "
         "promise."),
      TextStyle::BodySmall, currentHudTheme().onSurfaceVariant);
  d->addWidget(note);
  // The conditional yields a copy of today's values, or an empty map when today has none, so
  // lookups below never create an entry.
  const auto& todays =
      run->diary.count(_day) ? run->diary.at(_day) : std::map<std::string, double>{};
  for (const DiaryField& entry : plan.diary) {
    const std::string key = entry.key;
    const QString label = tq(entry.label);
    d->addSpacing(6);
    auto* l = hudLabel(label, TextStyle::BodyMedium);
    l->setFont(hudFont(14, 600, 0, label));
    l->setWordWrap(true);
    d->addWidget(l);
    const auto stored = todays.find(key);
    const std::optional<double> value =
        stored == todays.end() ? std::nullopt : std::optional<double>(stored->second);
    // Scale entries get five chips for 1 to 5, whose checked states are set later by
    // _updateRunning(); other entries get a number field filled from the stored value.
    if (entry.isScale()) {
      auto* chips = new QWidget;
      auto* c = new QHBoxLayout(chips);
      c->setContentsMargins(0, 0, 0, 0);
      c->setSpacing(8);
      QList<QPushButton*> buttons;
      for (int v = 1; v <= 5; ++v) {
        auto* chip = new QPushButton(QString::number(v));
        chip->setObjectName(QStringLiteral("plan.chip.") + qs(key) + QStringLiteral(".%1").arg(v));
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        chip->setAutoExclusive(false);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAccessibleName(label + QStringLiteral(": %1").arg(v));
        chip->setMinimumWidth(44);
        // A chip always stores its own value, so clicking a checked chip, which unchecks it,
        // stores the same value and the update checks it again.
        connect(chip, &QPushButton::clicked, this, [this, key, v] { _setDiary(key, v); });
        c->addWidget(chip);
        buttons.append(chip);
      }
      c->addStretch(1);
      _chips.insert(qs(key), buttons);
      d->addWidget(chips);
    } else {
      auto* field =
          new NumberEntry(value, [this, key](std::optional<double> v) { _setDiary(key, v); });
      // Its identity: another plan, day or entry gets a fresh field.
      field->setObjectName(QStringLiteral("plan.number.") + _key +
                           QStringLiteral(".%1.").arg(_day) + qs(key));
      field->setAccessibleName(label);
      l->setBuddy(field);
      d->addWidget(field);
      _numbers.insert(qs(key), field);
    }
  }
  auto* diaryCard = new SectionCard(
      tq("Today's diary") + QStringLiteral(" — ") + tq("Day") + QStringLiteral(" %1").arg(_day),
      "event_note", diary);
  diaryCard->setObjectName(QStringLiteral("plan.diary"));
  _viewLayout->addWidget(diaryCard);

  // Week 1 compared with this week.
  auto* comparison = new QWidget;
  // Only a host here: the comparison card itself is made by _updateComparison() once it has a row.
  comparison->setObjectName(QStringLiteral("plan.comparisonHost"));
  _comparisonLayout = new QVBoxLayout(comparison);
  _comparisonLayout->setContentsMargins(0, 0, 0, 0);
  _viewLayout->addWidget(comparison);

  auto* actions = new QWidget;
  actions->setObjectName(QStringLiteral("plan.actions"));
  auto* flow = new FlowLayout(8, 8, actions);
  flow->setContentsMargins(SectionCard::glowMargin(), 8, SectionCard::glowMargin(), 8);
  _shareButton = hudButton("share", tq("Share progress"), QStringLiteral("plan.share"), "outlined");
  _restartButton =
      hudButton("restart_alt", tq("Start again"), QStringLiteral("plan.restart"), "text");
  connect(_shareButton, &QPushButton::clicked, this, [this] {
    if (!_run || !_data) return;
    // If making the text throws PracticeError, nothing is shared.
    try {
      shareText(qs(planText(*_data, _key.toStdString(), *_run, _today())), tq(_plan.title));
    } catch (const PracticeError&) {
    }
  });
  connect(_restartButton, &QPushButton::clicked, this, &PlanScreen::requestRestart);
  flow->addWidget(_shareButton);
  flow->addWidget(_restartButton);
  _viewLayout->addWidget(actions);

  _updateRunning();
}

void PlanScreen::_updateRunning() {
  if (!_running || !_run) return;
  const PlanRun& run = *_run;
  const int week = planWeek(_day);
  const auto& weeks = _plan.weeks;
  const std::size_t total = _plan.taskCount();
  // 7 of 30 tasks done gives 23.33, rounded to 23; a plan with no tasks shows 0 instead of
  // dividing by zero.
  const int share = total == 0 ? 0 : static_cast<int>(std::lround(run.done.size() * 100.0 / total));

  _ring->setScore(share);
  setLabelText(_dayLine, tq("Day") +
                             QStringLiteral(" %1 / %2 · ").arg(_day).arg(_data->planDays()) +
                             tq("Week") + QStringLiteral(" %1").arg(week + 1));
  setLabelText(_tasksLine,
               QStringLiteral("%1 / ").arg(run.done.size()) +
                   qs(tn(static_cast<long long>(total), "%n task done", "%n tasks done")));
  // The accessible name is written only when it differs from the tasks line.
  if (_ring->accessibleName() != _tasksLine->text()) _ring->setAccessibleName(_tasksLine->text());

  for (int w = 0; w < _weekCards.size(); ++w) {
    ExpandHeader* header = _weekCards[w]->header();
    const HudTheme& th = currentHudTheme();
    // Past weeks get a check, the current week a play mark, later weeks an empty outline.
    if (w < week)
      header->setLeading("check_circle", QColor(hud::accent));
    else if (w == week)
      header->setLeading("play_circle", QColor(hud::accent));
    else
      header->setLeading("radio_button_unchecked", th.outline);
    // An index past the plan's weeks gives an empty task list and a "0 / 0" subtitle.
    const auto tasks =
        w < static_cast<int>(weeks.size()) ? weeks[w].tasks : std::vector<std::string>{};
    int ticked = 0;
    for (int t = 0; t < static_cast<int>(tasks.size()); ++t) {
      const QString id = taskId(w, t);
      const bool on = run.done.contains(id.toStdString());
      if (on) ++ticked;
      // setChecked does not emit clicked, so restoring states writes nothing back to the run.
      if (QCheckBox* box = _taskBoxes.value(id)) box->setChecked(on);
    }
    header->setSubtitle(QStringLiteral("%1 / %2").arg(ticked).arg(tasks.size()));
  }

  // Only the chips are brought in line here; the number fields keep what the user is typing.
  const auto day = run.diary.find(_day);
  for (auto it = _chips.begin(); it != _chips.end(); ++it) {
    std::optional<double> value;
    if (day != run.diary.end()) {
      const auto v = day->second.find(it.key().toStdString());
      if (v != day->second.end()) value = v->second;
    }
    // Chip i stands for value i + 1; with no stored value, or a value such as 3.5, no chip is
    // checked.
    for (int i = 0; i < it.value().size(); ++i) it.value()[i]->setChecked(value && *value == i + 1);
  }
  _updateComparison();
}

// Compares each diary entry's average over days 1 to 7 with its average from this week's start to
// today: on day 18, days 1–7 against days 15–18.
void PlanScreen::_updateComparison() {
  if (!_comparisonLayout || !_run) return;
  const int from = weekStart(_day);
  int index = 0;
  QSet<QString> shown;
  for (const DiaryField& entry : _plan.diary) {
    // Up to day 7 no entry gets a row, so the pruning below removes any left over.
    if (_day <= 7) break;
    const std::string& key = entry.key;
    const auto before = diaryAverage(_run->diary, key, 1, 7);
    const auto now = diaryAverage(_run->diary, key, from, _day);
    // Entries with no values in either window get no row, and an earlier row of theirs is removed
    // below.
    if (!before || !now) continue;
    const QString mark = changeMark(*before, *now);
    const QString value = QString::number(*before, 'f', 1) + QStringLiteral(" → ") +
                          QString::number(*now, 'f', 1) + QStringLiteral("  ") + mark;
    const bool up = mark == QStringLiteral("▲");
    // The card is made on the first row and kept afterwards, hidden while it has no rows.
    if (!_comparison) {
      auto* rows = new QWidget;
      _comparisonRows = new QVBoxLayout(rows);
      _comparisonRows->setContentsMargins(0, 0, 0, 0);
      _comparisonRows->setSpacing(2);
      _comparison = new SectionCard(tq("Week 1 compared with this week"), "compare_arrows", rows);
      _comparison->setObjectName(QStringLiteral("plan.comparison"));
      _comparisonLayout->addWidget(_comparison);
    }
    const QString name = qs(key);
    KV* kv = _compareRows.value(name);
    if (!kv) {
      kv = new KV(tq(entry.label), value, up);
      kv->setObjectName(QStringLiteral("plan.compare.") + name);
      _compareRows.insert(name, kv);
      // Inserting at the running index keeps rows in the plan's diary order even when an earlier
      // entry gains its first values later.
      _comparisonRows->insertWidget(index, kv);
    } else {
      kv->setValue(value);
      // New rows take their weight from the constructor; existing rows get the font set again only
      // when it changes.
      const QFont font = hudFont(14, up ? 700 : 500);
      if (kv->valueLabel()->font() != font) kv->valueLabel()->setFont(font);
    }
    shown.insert(name);
    ++index;
  }
  // Rows of entries not shown in this pass are taken out of the layout and discarded.
  for (auto it = _compareRows.begin(); it != _compareRows.end();) {
    if (shown.contains(it.key())) {
      ++it;
      continue;
    }
    _comparisonRows->removeWidget(it.value());
    discardWidget(it.value());
    it = _compareRows.erase(it);
  }
  if (_comparison) _comparison->setVisible(!shown.isEmpty());
}

void PlanScreen::_setDiary(const std::string& entryKey, std::optional<double> value) {
  if (!_run || !_store) return;
  // operator[] creates today's map when it is missing; erasing its last entry leaves an empty map
  // for the day.
  auto& today = _run->diary[_day];
  if (value)
    today[entryKey] = *value;
  else
    today.erase(entryKey);
  _store->notifyChanged();
}

void PlanScreen::requestRestart() {
  // A plan that is not running has nothing to restart.
  if (!_running) return;
  // The dialog's answer may arrive after the screen is gone, hence the guarded pointer; the key is
  // captured now, so a segment switched in the meantime does not change which plan restarts.
  QPointer<PlanScreen> self(this);
  const std::string key = _key.toStdString();
  askToConfirm(this, tq("Start the plan again?"),
               tq("Ticked tasks and the diary of this plan are cleared."), tq("Start again"),
               [self, key](bool yes) {
                 if (!yes || !self || !self->_store) return;
                 self->_store->startPlan(key, ymd(self->_today()));
               });
}

ScoreRing* PlanScreen::progressRing() const {
  return _ring;
}

QCheckBox* PlanScreen::taskBox(int week, int task) const {
  return _taskBoxes.value(taskId(week, task));
}

QPushButton* PlanScreen::scaleChip(const std::string& entryKey, int value) const {
  const auto chips = _chips.value(qs(entryKey));
  // Values outside 1 to the chip count, or an entry with no chips, give null.
  return value >= 1 && value <= chips.size() ? chips[value - 1] : nullptr;
}

NumberEntry* PlanScreen::numberEntry(const std::string& entryKey) const {
  return _numbers.value(qs(entryKey));
}

QWidget* PlanScreen::comparisonCard() const {
  // A card that exists but is hidden counts as no card.
  return _comparison && !_comparison->isHidden() ? _comparison : nullptr;
}

QList<KV*> PlanScreen::comparisonRows() const {
  QList<KV*> out;
  // Rows are read from the card's children, so a hidden card gives an empty list.
  if (QWidget* card = comparisonCard()) out = card->findChildren<KV*>();
  return out;
}

QWidget* makePlanScreen(ScreenContext& context) {
  // No clock is passed, so dates come from istToday().
  return new PlanScreen(context.practice);
}

void PlanScreen::resetView() {
  // Uses the day the view was built for; entries that are null are skipped.
  const int week = planWeek(_day);
  for (int w = 0; w < _weekCards.size(); ++w)
    if (_weekCards[w]) _weekCards[w]->setExpanded(w == week);
}

}  // namespace vaastu
