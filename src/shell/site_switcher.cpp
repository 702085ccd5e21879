/*
 * Provides the button that shows and switches the site in use, and the dialog that creates or
 * edits a site. The button paints the current site's kind icon, its elided name and a chevron, and
 * refreshes on SiteStore's changed and switched signals. Clicking it, or pressing Enter or
 * Alt+Down, rebuilds one reused menu: every site with its last-change time, then commands. Store
 * calls return futures, and _whenMade waits for each and shows a "not saved" message when it
 * fails. Menu picks are delivered queued, and texts() gathers every catalogue key the file
 * translates.
 */
#include "shell/site_switcher.h"

#include <QAction>
#include <QButtonGroup>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/vaastu_site.h"
#include "i18n/i18n.h"
#include "screens/audit_widgets.h"
#include "store/site_store.h"
#include "theme/theme.h"
#include "utils/when_done.h"
#include "widgets/accessibility.h"
#include "widgets/check_button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/floating_message.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

// Month abbreviations used as catalogue keys, indexed by month − 1.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr const char* kSitePattern = "Site %1";
constexpr const char* kCopyPattern = "%1 (copy)";
constexpr const char* kTodayPattern = "Today, %1";
constexpr const char* kYesterdayPattern = "Yesterday, %1";
constexpr const char* kSiteText = "Site";
constexpr const char* kNewSiteMenu = "New site…";
constexpr const char* kNewSite = "New site";
constexpr const char* kRenameMenu = "Rename…";
constexpr const char* kRename = "Rename site";
constexpr const char* kDuplicate = "Duplicate";
constexpr const char* kDuplicateName = "Duplicate site";
constexpr const char* kDeleteMenu = "Delete…";
constexpr const char* kDeleteName = "Delete site";
constexpr const char* kCompare = "Compare sites";
constexpr const char* kExport = "Export site…";
constexpr const char* kImport = "Import site…";
constexpr const char* kExportName = "Export site";
constexpr const char* kImportName = "Import site";
constexpr const char* kLastSite = "The last site cannot be deleted.";
constexpr const char* kCompareNeedsTwo = "Add a second site to compare.";
constexpr const char* kDeleteTitle = "Delete “%1”?";
constexpr const char* kDeleteText =
    "Its inputs and floor plan are deleted with it. This cannot be undone.";
constexpr const char* kCopied = "“%1” added to your sites; you are still working on “%2”.";
constexpr const char* kNotSaved = "The change could not be saved.";
constexpr const char* kDetailsTitle = "Site details";
constexpr const char* kCreate = "Create";
constexpr const char* kKind = "Kind";
constexpr const char* kName = "Name";
constexpr const char* kClient = "Client";
constexpr const char* kAddress = "Address";
constexpr const char* kBack = "Back";
constexpr const char* kSave = "Save";
constexpr const char* kDelete = "Delete";

// Falls back to index 0, the first kind, for an unknown or empty kind, so the dialog always has
// one segment checked.
int kindIndex(std::string_view kind) {
  for (size_t i = 0; i < kSiteKinds.size(); ++i)
    if (kSiteKinds[i] == kind) return static_cast<int>(i);
  return 0;
}

// Menu and button texts show "&" as it is.
QString plainText(QString text) {
  // A single & marks a mnemonic in menus and buttons; doubling it shows "R&D" literally.
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString limited(QString text) {
  // simplified collapses runs of whitespace and trims the ends before the cut. Trimming again
  // removes a space left at the cut.
  text = text.simplified();
  if (text.size() > SiteDialog::maxNameLength)
    text = text.left(SiteDialog::maxNameLength).trimmed();
  return text;
}

// A name as a tool tip, shown as typed even when it looks like markup.
QString toolTipOf(const QString& name) {
  // A plain name is used as it is. One that the toolkit would take as rich text, such as
  // "<b>x</b>", is escaped and wrapped in a paragraph so the tool tip shows it literally.
  return Qt::mightBeRichText(name)
             ? QStringLiteral("<p>") + name.toHtmlEscaped() + QStringLiteral("</p>")
             : name;
}

QFont buttonFont(const QString& text) {
  return hudFont(14, 600, 0, text);
}

}  // namespace

// Formats a stored UTC stamp in local time relative to now: the same day gives "Today, 14:05", the
// day before "Yesterday, 14:05", and earlier this year "3 Mar, 14:05". Another year gives "3 Mar"
// and the year, without the time. An empty or unparsable stamp gives an empty string, and the menu
// then leaves out the time column.
QString siteChangedText(const std::string& isoUtc, const QDateTime& now) {
  if (isoUtc.empty()) return {};
  QDateTime when = QDateTime::fromString(qs(isoUtc), Qt::ISODate);
  if (!when.isValid()) return {};
  when = when.toLocalTime();
  const QString time = when.toString(QStringLiteral("HH:mm"));
  const QDate day = when.date();
  if (day == now.date()) return tq(kTodayPattern).arg(time);
  if (day == now.date().addDays(-1)) return tq(kYesterdayPattern).arg(time);
  const QString dayMonth =
      QString::number(day.day()) + QLatin1Char(' ') + tq(kMonths[size_t(day.month() - 1)]);
  if (day.year() == now.date().year()) return dayMonth + QStringLiteral(", ") + time;
  return dayMonth + QLatin1Char(' ') + QString::number(day.year());
}

// Shortens an over-long result by the overflow plus one character for the ellipsis, keeping at
// least one. With the untranslated pattern, which adds 7 characters, a limit of 40 and a
// 36-character name: 43 − 40 = 3 over, so 32 characters plus "…" make 40 exactly.
QString copyName(const QString& name) {
  const QString pattern = tq(kCopyPattern);
  QString out = pattern.arg(name);
  const qsizetype over = out.size() - SiteDialog::maxNameLength;
  if (over > 0)
    out = pattern.arg(name.left(std::max<qsizetype>(1, name.size() - over - 1)).trimmed() +
                      QStringLiteral("…"));
  return out;
}

// ---- SiteDialog -------------------------------------------------------------------------

SiteDialog::SiteDialog(Mode mode, const Values& initial, QWidget* parent) : QDialog(parent) {
  // Create mode shows only name and kind. Edit mode adds client and address, and values() checks
  // _client and _address because they stay null in create mode.
  const bool create = mode == Mode::Create;
  const QString title = create ? tq(kNewSite) : tq(kDetailsTitle);
  setObjectName(create ? QStringLiteral("newSiteDialog") : QStringLiteral("siteDetailsDialog"));
  QVBoxLayout* column = dialogColumn(this, title, QStringLiteral("siteDialog"));

  _name = new QLineEdit(limited(initial.name));
  _name->setObjectName(QStringLiteral("siteDialog.name"));
  // The edit's maximum length equals the cut in limited(), so typing cannot go past what values()
  // keeps.
  _name->setMaxLength(maxNameLength);
  _name->setClearButtonEnabled(true);
  column->addWidget(labelledField(tq(kName), _name));
  // Each edit re-evaluates whether OK is enabled.
  connect(_name, &QLineEdit::textChanged, this, &SiteDialog::_refreshOk);

  // The kinds as a row of segments: arrows move between them, Space picks one.
  auto* kindBox = new QWidget;
  kindBox->setObjectName(QStringLiteral("siteDialog.kinds"));
  auto* kindRow = new QHBoxLayout(kindBox);
  kindRow->setContentsMargins(0, 0, 0, 0);
  kindRow->setSpacing(6);
  // The button ids are the kinds' indexes in kSiteKinds, so checkedId maps straight back to a
  // kind.
  _kinds = new QButtonGroup(this);
  _kinds->setExclusive(true);
  const HudTheme& th = currentHudTheme();
  const int chosen = kindIndex(initial.kind.toStdString());
  for (size_t i = 0; i < kSiteKinds.size(); ++i) {
    const QString label = tq(siteKindLabel(kSiteKinds[i]));
    auto* b = new CheckButton(label, kindBox);
    b->setIcon(icon(siteKindIcon(kSiteKinds[i]), 18, th.onSurface, th.primary));
    b->setObjectName(QStringLiteral("siteDialog.kind.") + qs(kSiteKinds[i]));
    b->setProperty("segment", true);
    b->setCheckable(true);
    // Not auto-default, so a focused segment does not take Enter from the default OK button.
    b->setAutoDefault(false);
    b->setChecked(static_cast<int>(i) == chosen);
    b->setCursor(Qt::PointingHandCursor);
    b->setAccessibleName(tq(kKind) + QStringLiteral(": ") + label);
    b->setIconSize(QSize(18, 18));
    _kinds->addButton(b, static_cast<int>(i));
    _kindButtons[i] = b;
    kindRow->addWidget(b);
  }
  kindRow->addStretch(1);
  auto* kindField = labelledField(tq(kKind), kindBox);
  // The initially chosen segment becomes the label's buddy, so the label's mnemonic focuses that
  // segment.
  if (auto* l = kindField->findChild<QLabel*>(QStringLiteral("fieldLabel")))
    l->setBuddy(_kindButtons[size_t(chosen)]);
  column->addWidget(kindField);

  if (!create) {
    _client = new QLineEdit(initial.client);
    _client->setObjectName(QStringLiteral("siteDialog.client"));
    _client->setMaxLength(200);
    column->addWidget(labelledField(tq(kClient), _client));
    _address = new QLineEdit(initial.address);
    _address->setObjectName(QStringLiteral("siteDialog.address"));
    _address->setMaxLength(300);
    column->addWidget(labelledField(tq(kAddress), _address));
  }
  column->addSpacing(6);

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  _cancel = new QPushButton(tq(kBack), this);
  _cancel->setObjectName(QStringLiteral("siteDialog.back"));
  _cancel->setProperty("variant", QStringLiteral("text"));
  _cancel->setAutoDefault(false);
  _cancel->setCursor(Qt::PointingHandCursor);
  connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(_cancel);
  _ok = new QPushButton(create ? tq(kCreate) : tq(kSave), this);
  _ok->setObjectName(QStringLiteral("siteDialog.ok"));
  _ok->setProperty("variant", QStringLiteral("filled"));
  _ok->setCursor(Qt::PointingHandCursor);
  _ok->setDefault(true);
  // Accepts only when the cleaned name is non-empty, checked again when clicked rather than
  // relying on the enabled state alone.
  connect(_ok, &QPushButton::clicked, this, [this] {
    if (!values().name.isEmpty()) accept();
  });
  row->addWidget(_ok);
  column->addLayout(row);

  setMinimumWidth(380);
  // Sets OK's first state, disabled for a blank initial name. The name is selected so that typing
  // replaces a suggested one.
  _refreshOk();
  _name->selectAll();
  _name->setFocus();
}

SiteDialog::Values SiteDialog::values() const {
  Values v;
  v.name = limited(_name->text());
  const int id = _kinds->checkedId();
  // checkedId is −1 when nothing is checked; clamping turns that, or any stray id, into a valid
  // kind.
  v.kind = qs(kSiteKinds[size_t(std::clamp(id, 0, int(kSiteKinds.size()) - 1))]);
  if (_client) v.client = _client->text().trimmed();
  if (_address) v.address = _address->text().trimmed();
  return v;
}

QPushButton* SiteDialog::kindButton(std::string_view kind) const {
  for (size_t i = 0; i < kSiteKinds.size(); ++i)
    if (kSiteKinds[i] == kind) return _kindButtons[i];
  return nullptr;
}

void SiteDialog::_refreshOk() {
  _ok->setEnabled(!values().name.isEmpty());
}

// ---- SiteSwitcher -----------------------------------------------------------------------

const std::vector<std::string_view>& SiteSwitcher::texts() {
  // Built once, on the first call, from this file's keys, the month names and each kind's label.
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> v = {
        kSitePattern,   kCopyPattern, kTodayPattern, kYesterdayPattern, kSiteText,
        kNewSiteMenu,   kNewSite,     kRenameMenu,   kRename,           kDuplicate,
        kDuplicateName, kDeleteMenu,  kDeleteName,   kCompare,          kExport,
        kImport,        kExportName,  kImportName,   kLastSite,         kCompareNeedsTwo,
        kDeleteTitle,   kDeleteText,  kCopied,       kNotSaved,         kDetailsTitle,
        kCreate,        kKind,        kName,         kClient,           kAddress,
        kBack,          kSave,        kDelete};
    v.insert(v.end(), kMonths.begin(), kMonths.end());
    for (std::string_view kind : kSiteKinds) v.push_back(siteKindLabel(kind));
    return v;
  }();
  return all;
}

SiteSwitcher::SiteSwitcher(SiteStore* sites, QWidget* window, QWidget* parent)
    : QToolButton(parent), _sites(sites), _window(window) {
  installAccessibility();  // the menu's commands are spoken without their "…"
  setObjectName(QStringLiteral("siteSwitcher"));
  setAccessibleName(tq(kSiteText));
  setAutoRaise(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(40);
  connect(this, &QToolButton::clicked, this, &SiteSwitcher::openMenu);
  // Listens to both store signals so the button follows renames, kind changes and switches; the
  // first _refresh fills it before any paint.
  connect(_sites, &SiteStore::changed, this, &SiteSwitcher::_refresh);
  connect(_sites, &SiteStore::switched, this, &SiteSwitcher::_refresh);
  _refresh();
}

void SiteSwitcher::_refresh() {
  QString name;
  QString kind = QStringLiteral("home");
  // With no current site the button shows an empty name and the home icon.
  if (const auto site = _sites->site(_sites->currentId())) {
    name = qs(site->name);
    kind = qs(site->kind);
  }
  const QFont f = buttonFont(name);
  // The elided text is what sizeHint measures, so the button's width is capped at maxNameWidth
  // plus its fixed parts.
  const QString shown = QFontMetrics(f).elidedText(name, Qt::ElideRight, maxNameWidth);
  // Returns early when nothing visible changed, avoiding geometry updates on every store change.
  if (name == _name && kind == _kind && shown == _shown) return;
  _name = name;
  _kind = kind;
  _shown = shown;
  setFont(f);
  setToolTip(toolTipOf(name));
  setAccessibleDescription(name);
  updateGeometry();
  update();
}

QSize SiteSwitcher::sizeHint() const {
  const QFontMetrics fm(font());
  const int text = std::min(fm.horizontalAdvance(_shown), maxNameWidth);
  // Padding, kind icon, gap, name, gap, chevron, padding.
  return {10 + 20 + 8 + text + 2 + 4 + 18 + 8, 40};
}

QSize SiteSwitcher::minimumSizeHint() const {
  // Leaves out the name and its gaps but keeps padding, icon, gap and chevron: 60 px.
  return {10 + 20 + 4 + 18 + 8, 40};
}

void SiteSwitcher::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  // The style draws the hover and pressed look and the focus ring; the content is drawn here.
  opt.text.clear();
  opt.icon = QIcon();
  // Clearing HasMenu stops the style drawing its own menu arrow next to the painted chevron.
  opt.features &= ~QStyleOptionToolButton::HasMenu;
  p.drawComplexControl(QStyle::CC_ToolButton, opt);

  const HudTheme& th = currentHudTheme();
  const QRect r = rect();
  int x = r.left() + 10;
  const int mid = r.center().y();
  paintIcon(p, siteKindIcon(_kind.toStdString()), 20, QColor(hud::accent), QPointF(x, mid - 10));
  // 28 is the 20 px icon plus the 8 px gap, as in sizeHint.
  x += 28;
  const int chevron = 18;
  // The text must end before the right padding (8), the chevron (18) and the gap before it (4).
  const int textRight = r.left() + r.width() - 8 - chevron - 4;
  // Elided again against the real width, which can be less than the size hint when the layout
  // squeezes the button.
  const QString text =
      fontMetrics().elidedText(_name, Qt::ElideRight, std::min(maxNameWidth, textRight - x));
  p.setPen(isEnabled() ? th.onSurface : withOpacity(th.onSurface, 0.38));
  p.setFont(font());
  p.drawText(QRect(x, r.top(), textRight - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
  // The chevron follows the text's actual end, not the right edge, so it sits just after a short
  // name.
  const int textEnd = x + std::min(fontMetrics().horizontalAdvance(text), textRight - x);
  paintIcon(p, "expand_more", chevron, th.onSurfaceVariant,
            QPointF(textEnd + 4, mid - chevron / 2));
}

void SiteSwitcher::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool altDown = key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
  if (key == Qt::Key_Return || key == Qt::Key_Enter || altDown) {
    openMenu();
    event->accept();
    return;
  }
  QToolButton::keyPressEvent(event);  // Space clicks, which opens the menu
}

void SiteSwitcher::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  // Repaints so the name's dimmed colour follows the enabled state.
  if (event->type() == QEvent::EnabledChange) update();
}

void SiteSwitcher::_buildMenu() {
  // The menu is created once and cleared on every opening, so it always lists the store as it is
  // then.
  if (!_menu) {
    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("siteMenu"));
    _menu->setAccessibleName(tq(kSiteText));
    _menu->setToolTipsVisible(true);
  }
  _menu->clear();
  const HudTheme& th = currentHudTheme();
  const QColor accent(hud::accent);
  const QFontMetrics fm(_menu->font());
  const QDateTime now = QDateTime::currentDateTime();
  const std::string current = _sites->currentId();

  for (const SiteEntry& e : _sites->sites()) {
    const QString name = qs(e.site.name);
    const QString when = siteChangedText(e.site.changed, now);
    // Elided to 280 px first, then its & doubled, so the elision measures the real name; a name
    // over 280 px also gets a tool tip with the full text.
    QString text = plainText(fm.elidedText(name, Qt::ElideRight, 280));
    // The time in the menu's second column, after a tab.
    if (!when.isEmpty()) text += QLatin1Char('\t') + when;
    QAction* a =
        _menu->addAction(vaastu::icon(siteKindIcon(e.site.kind), 18, th.onSurfaceVariant), text);
    a->setObjectName(QStringLiteral("site_") + qs(e.id));
    a->setData(qs(e.id));
    a->setCheckable(true);
    a->setChecked(e.id == current);
    // Spoken as the name, then when it changed (not the row's text with its tab).
    a->setProperty("accessibleName", name);
    a->setProperty("accessibleDescription", when);
    if (fm.horizontalAdvance(name) > 280) a->setToolTip(toolTipOf(name));
    const std::string id = e.id;
    // A checkable action unchecks itself when picked again; the store says what is in use.
    connect(a, &QAction::triggered, a, [this, a, id] { a->setChecked(id == _sites->currentId()); });
    // Queued: whoever rebuilds the window after a switch must not delete this menu while it is
    // still delivering the pick.
    connect(
        a, &QAction::triggered, a,
        [this, id] {
          // Picking the site already in use does nothing; a failed switch shows the "not saved"
          // message through _whenMade.
          if (id != _sites->currentId()) _whenMade(_sites->switchTo(id));
        },
        Qt::QueuedConnection);
  }
  _menu->addSeparator();

  // Builds one command row. The shown text can end in an ellipsis; the accessible name and icon
  // text use the name without it.
  auto command = [&](const char* name, const char* text, const char* accessible,
                     std::string_view iconName) {
    QAction* a = _menu->addAction(vaastu::icon(iconName, 18, accent), tq(text));
    a->setObjectName(QLatin1String(name));
    // The spoken name has no ellipsis; the text shows that a dialog follows.
    a->setProperty("accessibleName", tq(accessible));
    a->setIconText(tq(accessible));
    return a;
  };
  // Delete and Compare need at least two sites. When disabled, their tool tips say why.
  const bool several = _sites->count() > 1;
  // Queued, like the site picks, so each command runs after the menu has finished delivering its
  // trigger.
  connect(
      command("newSiteAction", kNewSiteMenu, kNewSite, "add"), &QAction::triggered, this,
      [this] { newSite(); }, Qt::QueuedConnection);
  connect(
      command("renameSiteAction", kRenameMenu, kRename, "edit"), &QAction::triggered, this,
      [this] { editSite(); }, Qt::QueuedConnection);
  connect(
      command("duplicateSiteAction", kDuplicate, kDuplicateName, "content_copy"),
      &QAction::triggered, this, [this] { duplicateSite(); }, Qt::QueuedConnection);
  QAction* del = command("deleteSiteAction", kDeleteMenu, kDeleteName, "delete");
  del->setEnabled(several);
  if (!several) del->setToolTip(tq(kLastSite));
  connect(
      del, &QAction::triggered, this, [this] { deleteSite(); }, Qt::QueuedConnection);
  _menu->addSeparator();

  QAction* compare = command("compareSitesAction", kCompare, kCompare, "compare_arrows");
  compare->setEnabled(several);
  if (!several) compare->setToolTip(tq(kCompareNeedsTwo));
  connect(compare, &QAction::triggered, this, &SiteSwitcher::compareRequested,
          Qt::QueuedConnection);
  connect(command("exportSiteAction", kExport, kExportName, "upload"), &QAction::triggered, this,
          &SiteSwitcher::exportRequested, Qt::QueuedConnection);
  connect(command("importSiteAction", kImport, kImportName, "download"), &QAction::triggered, this,
          &SiteSwitcher::importRequested, Qt::QueuedConnection);
}

// Places the menu under the button's left edge, kept within the window. The window's part on the
// current screen is used when that part is wide enough for the menu.
QPoint SiteSwitcher::_menuPosition() const {
  const QSize size = _menu->sizeHint();
  const QPoint below = mapToGlobal(QPoint(0, height()));
  QWidget* win = _window ? _window->window() : window();
  QRect bounds(win->mapToGlobal(QPoint(0, 0)), win->size());
  if (const QScreen* s = screen()) {
    const QRect onScreen = bounds.intersected(s->availableGeometry());
    if (onScreen.width() >= size.width()) bounds = onScreen;
  }
  // Left-aligned under the button, moved in so that it stays within the window.
  const int x = std::clamp(below.x(), bounds.left(),
                           std::max(bounds.left(), bounds.right() + 1 - size.width()));
  int y = below.y();
  // A menu that would run past the bottom is lifted to end there, but never above the top.
  if (y + size.height() > bounds.bottom() + 1)
    y = std::max(bounds.top(), bounds.bottom() + 1 - size.height());
  return {x, y};
}

void SiteSwitcher::openMenu() {
  // Nothing opens until the store has loaded.
  if (!_sites->loaded()) return;
  _buildMenu();
  setDown(false);
  _menu->popup(_menuPosition());
  // The site in use first under the keyboard, as in any list that shows a choice.
  for (QAction* a : _menu->actions())
    if (a->isChecked()) {
      _menu->setActiveAction(a);
      break;
    }
}

QString SiteSwitcher::_suggestedName() const {
  const std::vector<SiteEntry> list = _sites->sites();
  // Starts at the site count + 1 and counts up until no name matches, ignoring case. With "Site 1"
  // and "Site 3", the first try is 3, which is taken, so "Site 4" is suggested.
  for (int n = int(list.size()) + 1;; ++n) {
    const QString name = tq(kSitePattern).arg(n);
    const bool taken = std::any_of(list.begin(), list.end(), [&](const SiteEntry& e) {
      return qs(e.site.name).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!taken) return name;
  }
}

void SiteSwitcher::_whenMade(const QFuture<bool>& change, std::function<void()> then) {
  whenDone(change, this, [this, change, then = std::move(then)] {
    // A future that is invalid, has no result or holds false counts as a change that was not
    // saved; then is skipped.
    const bool made = change.isValid() && change.resultCount() > 0 && change.result();
    if (!made) {
      // The message is anchored to the window while it exists, otherwise to the button.
      showFloatingMessage(_window ? _window.data() : this, tq(kNotSaved));
      return;
    }
    if (then) then();
  });
}

SiteDialog* SiteSwitcher::newSite() {
  SiteDialog::Values initial;
  initial.name = _suggestedName();
  auto* dialog =
      new SiteDialog(SiteDialog::Mode::Create, initial, _window ? _window->window() : window());
  // The dialog deletes itself on close. open() returns at once, so the result arrives through
  // accepted.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    const SiteDialog::Values v = dialog->values();
    _whenMade(_sites->create(v.name.toStdString(), v.kind.toStdString()));
  });
  dialog->open();
  return dialog;
}

SiteDialog* SiteSwitcher::editSite() {
  const std::string id = _sites->currentId();
  const auto site = _sites->site(id);
  if (!site) return nullptr;
  SiteDialog::Values initial;
  initial.name = qs(site->name);
  initial.kind = qs(site->kind);
  initial.client = qs(site->client);
  initial.address = qs(site->address);
  auto* dialog =
      new SiteDialog(SiteDialog::Mode::Edit, initial, _window ? _window->window() : window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // initial is captured to compare with. Rename and details are separate store calls, each made
  // only when its part changed, and each reports its own failure.
  connect(dialog, &QDialog::accepted, this, [this, dialog, id, initial] {
    const SiteDialog::Values v = dialog->values();
    if (v.name != initial.name) _whenMade(_sites->rename(id, v.name.toStdString()));
    if (v.kind != initial.kind || v.client != initial.client || v.address != initial.address)
      _whenMade(_sites->setDetails(id, v.kind.toStdString(), v.client.toStdString(),
                                   v.address.toStdString()));
  });
  dialog->open();
  return dialog;
}

void SiteSwitcher::duplicateSite() {
  const std::string id = _sites->currentId();
  const auto site = _sites->site(id);
  if (!site) return;
  const QString name = qs(site->name);
  const QString copy = copyName(name);
  // The message names the copy and the original; the site in use stays the same.
  _whenMade(_sites->duplicate(id, copy.toStdString()), [this, name, copy] {
    showFloatingMessage(_window ? _window.data() : this, tq(kCopied).arg(copy, name));
  });
}

QDialog* SiteSwitcher::deleteSite() {
  QWidget* anchor = _window ? _window.data() : this;
  // Refuses the last site up front with a message. The menu's Delete is already disabled then, but
  // this also covers direct calls.
  if (_sites->count() < 2) {
    showFloatingMessage(anchor, tq(kLastSite));
    return nullptr;
  }
  const std::string id = _sites->currentId();
  const auto site = _sites->site(id);
  if (!site) return nullptr;
  ConfirmDialog* dialog = askToConfirm(anchor, tq(kDeleteTitle).arg(qs(site->name)),
                                       tq(kDeleteText), tq(kDelete), [this, id](bool yes) {
                                         // The store removes the site only after the user
                                         // confirms, and a failed removal shows the "not saved"
                                         // message.
                                         if (yes) _whenMade(_sites->remove(id));
                                       });
  // The name as typed, even when it looks like markup.
  if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("confirmDialog.title")))
    title->setTextFormat(Qt::PlainText);
  return dialog;
}

}  // namespace vaastu
