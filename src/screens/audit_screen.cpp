/*
 * Builds the Site audit tab: a busy spinner until the practice content is available, then a header
 * card with the New audit button and a list with one AuditRow per stored audit. _update brings the
 * list in line with PracticeStore::audits() on every changed signal. It reuses rows by audit id,
 * discards rows whose audit is gone and moves rows so the layout order matches the store's order.
 * Both the button and a row click go through open(), which dismisses any editor still showing
 * before it creates a new AuditEditor over the window.
 */
#include "screens/audit_screen.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "engine/i18n_plural.h"
#include "engine/practice_reports.h"
#include "i18n/i18n.h"
#include "screens/audit_editor.h"
#include "screens/audit_widgets.h"
#include "screens/practice_widgets.h"
#include "screens/screen_table.h"
#include "store/practice_store.h"
#include "theme/theme.h"
#include "utils/practice_content.h"
#include "utils/when_done.h"
#include "widgets/card_button.h"
#include "widgets/clear_layout.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

// The leading circle of an audit row: ticked stages over all stages.
class StageBadge : public QWidget {
 public:
  explicit StageBadge(const QString& text) : _text(text) {
    // A fixed circle, and the text doubles as the accessible name so screen readers hear the same
    // ratio.
    setFixedSize(44, 44);
    setAccessibleName(text);
  }

  void setText(const QString& text) {
    // Unchanged text skips the repaint, since showAudit calls this on every store change.
    if (text == _text) return;
    _text = text;
    setAccessibleName(text);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent(hud::accent);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(accent, 0.15));
    // Inset by one pixel so the antialiased edge is not clipped by the widget rect.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    p.setPen(readableTextColour(accent));
    p.setFont(hudFont(11, 700));
    p.drawText(rect(), Qt::AlignCenter, _text);
  }

 private:
  QString _text;
};

}  // namespace

// One audit of the list: stages ticked, client, type, date and the number of findings.
class AuditRow : public CardButton {
 public:
  explicit AuditRow(const QString& id) {
    // The object name carries the audit id, so each row can be found by the audit it shows.
    setObjectName(QStringLiteral("audit.row.") + id);
    _badge = new StageBadge(QString());
    row()->addWidget(_badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title = hudLabel(QString(), TextStyle::BodyLarge);
    _title->setObjectName(QStringLiteral("auditTitle"));
    texts->addWidget(_title);
    _subtitle = hudLabel(QString(), TextStyle::BodySmall, "secondary");
    _subtitle->setObjectName(QStringLiteral("auditSubtitle"));
    _subtitle->setWordWrap(true);
    texts->addWidget(_subtitle);
    row()->addLayout(texts, 1);
    row()->addWidget(iconLabel("chevron_right", 22, currentHudTheme().onSurfaceVariant), 0,
                     Qt::AlignVCenter);
  }

  void showAudit(const Audit& audit, std::size_t stageCount) {
    // Ticked stage entries over all stages of the practice data, e.g. three of seven gives "3/7".
    _badge->setText(QString::number(audit.stages.size()) + QLatin1Char('/') +
                    QString::number(stageCount));
    const QString name = audit.client.empty() ? tq("Client") : qs(audit.client);
    setLabelText(_title, name, hudFont(16, 700, 0, name));
    QStringList parts{tq(audit.type)};
    // The date appears only when set, so the subtitle reads either type · date · count or type ·
    // count, e.g. "… · 2 findings".
    if (!audit.date.empty()) parts << qs(niceDate(audit.date));
    parts << qs(
        tn(static_cast<long long>(rankedFindings(audit).size()), "%n finding", "%n findings"));
    const QString sub = parts.join(QStringLiteral(" · "));
    setLabelText(_subtitle, sub, textFont(TextStyle::BodySmall, sub));
    const QString accessible = name + QStringLiteral(", ") + sub;
    // Assigned only when it differs, because this runs on every store change.
    if (accessibleName() != accessible) setAccessibleName(accessible);
  }

 private:
  StageBadge* _badge;
  QLabel* _title;
  QLabel* _subtitle;
};

AuditScreen::AuditScreen(ScreenContext& context, QWidget* parent)
    : TabBody({}, parent), _context(context) {
  setObjectName(QStringLiteral("screen_audit"));
  auto* progress = new QProgressBar;
  progress->setObjectName(QStringLiteral("audit.progress"));
  // A 0..0 range makes QProgressBar show an indefinite busy indicator.
  progress->setRange(0, 0);
  progress->setMaximumWidth(160);
  progress->setAccessibleName(tq("Loading…"));
  auto* holder = new QWidget;
  auto* h = new QHBoxLayout(holder);
  h->setContentsMargins(0, 120, 0, 0);
  h->addWidget(progress, 0, Qt::AlignHCenter);
  _progress = holder;
  addWidget(holder);
  _data = PracticeData::cached();
  // Content that is already cached builds the tab at once; otherwise it is built when
  // loadPracticeContent finishes.
  if (_data) {
    _load();
    return;
  }
  whenDone(loadPracticeContent(), this, [this] {
    _data = PracticeData::cached();
    if (_data) _load();  // else keeps waiting, as the content cannot be read
  });
}

void AuditScreen::_load() {
  // Deleting the spinner holder also takes it out of the tab body's layout before the real content
  // is added.
  delete _progress;
  _progress = nullptr;

  auto* head = new QWidget;
  auto* headCol = new QVBoxLayout(head);
  headCol->setContentsMargins(0, 0, 0, 0);
  headCol->setSpacing(14);
  auto* intro = hudLabel(
      tq("Follow the seven stages, record each zone, rank what you find and give the client a "
         "clear report."),
      TextStyle::BodyMedium, "secondary");
  intro->setWordWrap(true);
  intro->setObjectName(QStringLiteral("audit.intro"));
  headCol->addWidget(intro);
  _newButton = new QPushButton(icon("add", 18, currentHudTheme().onPrimary), tq("New audit"));
  _newButton->setObjectName(QStringLiteral("audit.new"));
  _newButton->setProperty("variant", QStringLiteral("filled"));
  _newButton->setCursor(Qt::PointingHandCursor);
  connect(_newButton, &QPushButton::clicked, this, [this] { open(newAudit()); });
  headCol->addWidget(_newButton, 0, Qt::AlignLeft);
  auto* card = new SectionCard(tq("Site audit"), "assignment", head);
  card->setObjectName(QStringLiteral("audit.header"));
  addWidget(card);

  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("audit.list"));
  _list = new QVBoxLayout(list);
  _list->setContentsMargins(SectionCard::glowMargin(), 4, SectionCard::glowMargin(), 0);
  _list->setSpacing(8);
  addWidget(list);
  // Without a store no signal is connected, and the list only ever shows the empty text.
  if (_context.practice)
    connect(_context.practice, &PracticeStore::changed, this, &AuditScreen::_update);
  _update();
}

Audit AuditScreen::newAudit() const {
  using namespace std::chrono;
  const year_month_day today = istToday();
  // Follow-up is today plus the practice's follow-up days, e.g. 21 days after 10 March gives 31
  // March; 21 is used when no content is loaded.
  const year_month_day followup{sys_days(today) + days(_data ? _data->followupDays() : 21)};
  return Audit(newId(), ymd(today), _context.practice ? _context.practice->consultant() : "",
               ymd(followup));
}

AuditEditor* AuditScreen::open(const Audit& audit) {
  // Returns null until the content is loaded, so callers must check before using the editor.
  if (!_data) return nullptr;
  // Only one editor at a time; _editor is a QPointer, so it is already null once the previous page
  // has been destroyed.
  if (_editor) _editor->dismiss();
  // Falls back to this tab's own top-level window when the context names none.
  QWidget* host = _context.window ? _context.window : window();
  auto* editor = new AuditEditor(_context.practice, _context.vaastu, _data, audit, host);
  editor->setOwner(this);
  editor->open();
  _editor = editor;
  return editor;
}

void AuditScreen::_update() {
  // Before _load the list does not exist, so store changes arriving then are ignored; _load calls
  // this itself once built.
  if (!_list) return;
  const auto audits =
      _context.practice ? _context.practice->audits() : std::vector<std::shared_ptr<Audit>>{};
  // The empty text is created once, kept at layout index 0, and afterwards only shown or hidden.
  if (audits.empty() && !_empty) {
    _empty = hudLabel(tq("Your audits appear here. They stay on this device."),
                      TextStyle::BodyMedium, "secondary");
    _empty->setObjectName(QStringLiteral("audit.empty"));
    _empty->setWordWrap(true);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setContentsMargins(0, 24, 0, 24);
    _list->insertWidget(0, _empty);
  }
  if (_empty) _empty->setVisible(audits.empty());

  QSet<QString> ids;
  for (const auto& audit : audits)
    if (audit) ids.insert(qs(audit->id));
  // Rows whose audit id no longer appears in the store are taken out of the layout and discarded.
  for (auto it = _rows.begin(); it != _rows.end();) {
    if (ids.contains(it.key())) {
      ++it;
      continue;
    }
    _list->removeWidget(it.value());
    discardWidget(it.value());
    it = _rows.erase(it);
  }
  const std::size_t stageCount = _data->stages().size();
  // Rows start after the empty label when it exists, so `index` counts layout positions, not
  // audits.
  int index = _empty ? 1 : 0;
  for (const auto& audit : audits) {
    if (!audit) continue;
    const QString id = qs(audit->id);
    AuditRow* row = _rows.value(id);
    if (!row) {
      row = new AuditRow(id);
      // Captures the id rather than the record: a click looks up the store's current copy, and
      // does nothing if that audit was removed meanwhile.
      const std::string key = audit->id;
      connect(row, &CardButton::clicked, this, [this, key] {
        if (!_context.practice) return;
        for (const auto& a : _context.practice->audits())
          if (a && a->id == key) return void(open(*a));
      });
      _rows.insert(id, row);
      _list->insertWidget(index, row);
    } else if (_list->indexOf(row) != index) {
      _list->removeWidget(row);
      _list->insertWidget(index, row);
    }
    row->showAudit(*audit, stageCount);
    ++index;
  }
}

QWidget* makeAuditScreen(ScreenContext& context) {
  return new AuditScreen(context);
}

}  // namespace vaastu
