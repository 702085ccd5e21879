#pragma once
// The 30-day plan tab: the home or the workspace plan, either not started (what each week
// holds and "Start today") or running (progress, the weeks with their tasks to tick, today's
// diary, week 1 compared with the current week, sharing and starting again). Day and week are
// counted on "today" in India Standard Time; the clock can be given for tests.
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/practice.h"
#include "engine/practice_records.h"
#include "widgets/kv_row.h"
#include "widgets/score_ring.h"
#include "widgets/tab_body.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vaastu {

class ExpandableCard;
class KV;
class PracticeData;
class PracticeStore;
class ScoreRing;
struct ScreenContext;

// A small numeric field, 180 px wide. After every edit it reports the trimmed text read as a
// number, or nothing when that text is not one (an empty field included); it never rewrites
// what the user typed.
class NumberEntry : public QLineEdit {
  Q_OBJECT
 public:
  using Callback = std::function<void(std::optional<double>)>;
  NumberEntry(std::optional<double> value, Callback onChanged, QWidget* parent = nullptr);

  // The trimmed text as an integer or decimal number ("7", "7.5", ".5"); nothing for anything
  // else, including infinities and NaN.
  static std::optional<double> parse(const QString& text);
  // A stored value written out: "7" for 7, "7.5" for 7.5.
  static QString format(double value);

 private:
  Callback _onChanged;
};

// The mark of a diary entry's change from week 1 to now: "▲" above before + 0.05, "=" from
// before − 0.05 up to before + 0.05, "▼" below.
QString changeMark(double before, double now);

class PlanScreen : public TabBody {
  Q_OBJECT
 public:
  using Today = std::function<std::chrono::year_month_day()>;

  static constexpr std::array<std::string_view, 15> fixedTexts = {
      "Home",
      "Workspace",
      "Week",
      "Start today",
      "Day",
      "%n task done",
      "%n tasks done",
      "Today's diary",
      "Note how things feel each day. Real observation builds conviction better than any "
      "promise.",
      "Week 1 compared with this week",
      "Share progress",
      "Start again",
      "Start the plan again?",
      "Ticked tasks and the diary of this plan are cleared.",
      "Back"};

  // `today` gives the current date (istToday() when empty).
  explicit PlanScreen(PracticeStore* store, Today today = {}, QWidget* parent = nullptr);

  bool isReady() const { return _data != nullptr; }
  // "home" or "work".
  QString planKey() const { return _key; }
  QPushButton* segment(const QString& key) const;
  bool isRunning() const { return _running; }
  // The plan's day shown in the running view (0 when not running).
  int shownDay() const { return _day; }

  // Not started.
  QPushButton* startButton() const { return _start; }
  // Running.
  ScoreRing* progressRing() const;
  QLabel* dayLine() const { return _dayLine; }
  QLabel* tasksLine() const { return _tasksLine; }
  ExpandableCard* weekCard(int week) const { return _weekCards.value(week); }
  // Back to how a new screen shows: the current week expanded, the others collapsed (called
  // when the tab is left).
  Q_INVOKABLE void resetView();
  QCheckBox* taskBox(int week, int task) const;
  QPushButton* scaleChip(const std::string& entryKey, int value) const;
  NumberEntry* numberEntry(const std::string& entryKey) const;
  // The comparison card, or null while it has no row.
  QWidget* comparisonCard() const;
  QList<KV*> comparisonRows() const;
  QPushButton* shareButton() const { return _shareButton; }
  QPushButton* restartButton() const { return _restartButton; }

  // Asks "Start the plan again?" and starts the plan anew on "Start again".
  void requestRestart();

 private:
  std::chrono::year_month_day _today() const;
  void _onStoreChanged();
  void _rebuild();
  void _buildNotStarted(const Plan& plan);
  void _buildRunning(const Plan& plan, const std::shared_ptr<PlanRun>& run);
  void _updateRunning();
  // The comparison card and its rows (by diary entry) follow the diary in place.
  void _updateComparison();
  void _select(const QString& key);
  void _setDiary(const std::string& entryKey, std::optional<double> value);
  int _dayOf(const PlanRun& run) const;

  PracticeStore* _store;
  Today _todayFn;
  std::shared_ptr<const PracticeData> _data;
  QString _key = QStringLiteral("home");
  QWidget* _waiting = nullptr;
  QPushButton* _segHome = nullptr;
  QPushButton* _segWork = nullptr;
  QVBoxLayout* _viewLayout = nullptr;

  // What the view was built for; an unchanged view is updated in place, so a field being
  // typed in keeps its text and focus.
  bool _running = false;
  std::shared_ptr<PlanRun> _run;
  std::string _builtStart;
  QString _builtKey;
  int _day = 0;
  Plan _plan;

  QPushButton* _start = nullptr;
  QWidget* _ringHost = nullptr;
  ScoreRing* _ring = nullptr;
  QLabel* _dayLine = nullptr;
  QLabel* _tasksLine = nullptr;
  QList<ExpandableCard*> _weekCards;
  QHash<QString, QCheckBox*> _taskBoxes;  // "<week>.<task>"
  QHash<QString, QList<QPushButton*>> _chips;
  QHash<QString, NumberEntry*> _numbers;
  QVBoxLayout* _comparisonLayout = nullptr;
  QWidget* _comparison = nullptr;
  QVBoxLayout* _comparisonRows = nullptr;
  QHash<QString, KV*> _compareRows;  // by diary entry
  QPushButton* _shareButton = nullptr;
  QPushButton* _restartButton = nullptr;
};

// The tab's factory.
QWidget* makePlanScreen(ScreenContext& context);

}  // namespace vaastu
