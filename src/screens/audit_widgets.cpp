#include "screens/audit_widgets.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/common.h"
#include "widgets/hud.h"
#include "widgets/icons.h"
#include "widgets/vaastu_widgets.h"

namespace vaastu {

// ---------------------------------------------------------------------------------------------

TapRow::TapRow(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  // Children inherit the background role, and with a button's role labels would take the
  // greyed button text colour; the row paints its own background anyway.
  setBackgroundRole(QPalette::Window);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  _row = new QHBoxLayout(this);
  _row->setContentsMargins(14, 10, 12, 10);
  _row->setSpacing(12);
}

QSize TapRow::sizeHint() const {
  return _row->sizeHint();
}

QSize TapRow::minimumSizeHint() const {
  return _row->minimumSize();
}

bool TapRow::hasHeightForWidth() const {
  return _row->hasHeightForWidth();
}

int TapRow::heightForWidth(int width) const {
  return _row->hasHeightForWidth() ? _row->totalHeightForWidth(width) : sizeHint().height();
}

void TapRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const HudTheme& theme = currentHudTheme();
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(hasFocus() ? QPen(theme.primary, 1.6) : QPen(withOpacity(theme.outline, 0.6), 1));
  p.setBrush(withOpacity(theme.surfaceContainerHighest, _fill));
  p.drawRoundedRect(r, 12, 12);
  if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(theme.primary, isDown() ? 0.14 : 0.07));
    p.drawRoundedRect(r, 12, 12);
  }
}

void TapRow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

SevChip::SevChip(const QString& severity, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sevChip"));
  setFont(hudFont(12, 700));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setSeverity(severity);
}

void SevChip::setSeverity(const QString& severity) {
  _severity = severity;
  _text = tq(severity.toStdString());
  setFont(hudFont(12, 700, 0, _text));
  setAccessibleName(_text);
  updateGeometry();
  update();
}

QColor SevChip::colourOf(const QString& severity) {
  if (severity == QLatin1String("High")) return QColor(hud::bad);
  if (severity == QLatin1String("Medium")) return QColor(hud::caution);
  return QColor(hud::good);
}

QSize SevChip::sizeHint() const {
  const QFontMetrics fm(font());
  return QSize(fm.horizontalAdvance(_text) + 16, fm.height() + 8);
}

void SevChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = colourOf(_severity);
  const QRectF r = QRectF(rect());
  const qreal radius = std::min<qreal>(16, r.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(c, 0.15));
  p.drawRoundedRect(r, radius, radius);
  p.setPen(readableTextColour(c));
  p.setFont(font());
  p.drawText(r, Qt::AlignCenter, _text);
}

// ---------------------------------------------------------------------------------------------

namespace {

class SectionHeader : public QAbstractButton {
 public:
  explicit SectionHeader(QWidget* parent) : QAbstractButton(parent) {
    setBackgroundRole(QPalette::Window);  // labels inside keep the main text colour
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
  bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
  int heightForWidth(int w) const override { return layout()->totalHeightForWidth(w); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!hasFocus() && !underMouse()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const HudTheme& theme = currentHudTheme();
    p.setPen(hasFocus() ? QPen(theme.primary, 1.4) : Qt::NoPen);
    p.setBrush(withOpacity(theme.primary, 0.06));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(event);
  }
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

CollapsibleSection::CollapsibleSection(const QString& title, std::string_view icon, QWidget* body,
                                       bool open, QWidget* parent)
    : QWidget(parent), _body(body), _open(open) {
  auto* layout = new QVBoxLayout(this);
  const int m = SectionCard::glowMargin() + 8;
  layout->setContentsMargins(m, m - 2, m, m - 2);
  layout->setSpacing(8);

  _header = new SectionHeader(this);
  _header->setObjectName(QStringLiteral("sectionHeader"));
  _header->setAccessibleName(title);
  auto* row = new QHBoxLayout(_header);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(12);
  row->addWidget(iconLabel(icon, 22, QColor(hud::accent)), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  _title = hudLabel(title, TextStyle::TitleSmall);
  _title->setFont(hudFont(15, 700, 0, title));
  _title->setWordWrap(true);
  _title->setObjectName(QStringLiteral("sectionTitle"));
  texts->addWidget(_title);
  _subtitle = hudLabel(QString(), TextStyle::BodySmall, "secondary");
  _subtitle->setObjectName(QStringLiteral("sectionSubtitle"));
  _subtitle->setVisible(false);
  texts->addWidget(_subtitle);
  row->addLayout(texts, 1);
  _chevron =
      iconLabel(open ? "expand_less" : "expand_more", 22, currentHudTheme().onSurfaceVariant);
  row->addWidget(_chevron, 0, Qt::AlignVCenter);
  layout->addWidget(_header);

  if (_body) {
    _body->setParent(this);
    auto* bodyWrap = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(bodyWrap);
    bodyLayout->setContentsMargins(8, 0, 8, 8);
    bodyLayout->addWidget(_body);
    layout->addWidget(bodyWrap);
    bodyWrap->setVisible(open);
    connect(_header, &QAbstractButton::clicked, this, [this, bodyWrap] {
      setOpen(!_open);
      bodyWrap->setVisible(_open);
    });
  }
  setOpen(open);
}

void CollapsibleSection::setSubtitle(const QString& subtitle) {
  _subtitle->setText(subtitle);
  _subtitle->setVisible(!subtitle.isEmpty());
  _header->setAccessibleDescription(subtitle);
}

QString CollapsibleSection::subtitle() const {
  return _subtitle->text();
}

void CollapsibleSection::setOpen(bool open) {
  _open = open;
  if (_body && _body->parentWidget()) _body->parentWidget()->setVisible(open);
  _chevron->setPixmap(
      iconPixmap(open ? "expand_less" : "expand_more", 22, currentHudTheme().onSurfaceVariant));
  _header->setAccessibleDescription(_subtitle->text());
}

void CollapsibleSection::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int g = SectionCard::glowMargin();
  paintHudPanel(p, QRectF(rect()).adjusted(g, g, -g, -g), hudPanel(this));
}

// ---------------------------------------------------------------------------------------------

GrowingTextEdit::GrowingTextEdit(int lines, QWidget* parent)
    : QPlainTextEdit(parent), _lines(std::max(1, lines)) {
  setTabChangesFocus(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::_fit);
  _fit();
}

int GrowingTextEdit::_heightFor(int lines) const {
  const QFontMetrics fm(font());
  const QMargins m = contentsMargins();
  return lines * fm.lineSpacing() + static_cast<int>(2 * document()->documentMargin()) + m.top() +
         m.bottom() + 14;
}

void GrowingTextEdit::_fit() {
  // Visual lines at the current width, counted from the laid-out blocks.
  int visual = 0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    visual += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
  const int lines = std::clamp(visual, _lines, _lines + 3);
  const int h = _heightFor(lines);
  if (height() != h) setFixedHeight(h);
}

QSize GrowingTextEdit::sizeHint() const {
  return QSize(QPlainTextEdit::sizeHint().width(), height());
}

QSize GrowingTextEdit::minimumSizeHint() const {
  return QSize(80, _heightFor(_lines));
}

void GrowingTextEdit::keyPressEvent(QKeyEvent* event) {
  QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  QTimer::singleShot(0, this, &GrowingTextEdit::_fit);
}

// ---------------------------------------------------------------------------------------------

ElidedTwoLineLabel::ElidedTwoLineLabel(const QString& text, QWidget* parent)
    : QWidget(parent), _text(text) {
  setFont(textFont(TextStyle::BodySmall, text));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setAccessibleName(text);
}

QStringList ElidedTwoLineLabel::_lines(int width) const {
  const QFontMetrics fm(font());
  width = std::max(40, width);
  QTextLayout layout(_text, font());
  layout.beginLayout();
  QTextLine first = layout.createLine();
  QStringList out;
  if (!first.isValid()) {
    layout.endLayout();
    return out;
  }
  first.setLineWidth(width);
  out << _text.mid(first.textStart(), first.textLength()).trimmed();
  QTextLine second = layout.createLine();
  layout.endLayout();
  if (second.isValid()) {
    const QString rest = _text.mid(first.textStart() + first.textLength()).trimmed();
    out << fm.elidedText(rest, Qt::ElideRight, width);
  }
  return out;
}

int ElidedTwoLineLabel::heightForWidth(int width) const {
  const QFontMetrics fm(font());
  return std::max<qsizetype>(1, _lines(width).size()) * fm.lineSpacing();
}

QSize ElidedTwoLineLabel::sizeHint() const {
  const QFontMetrics fm(font());
  return QSize(std::min(fm.horizontalAdvance(_text), 420), heightForWidth(420));
}

QSize ElidedTwoLineLabel::minimumSizeHint() const {
  const QFontMetrics fm(font());
  return QSize(60, fm.lineSpacing());
}

void ElidedTwoLineLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(currentHudTheme().onSurfaceVariant);
  const QFontMetrics fm(font());
  int y = 0;
  for (const QString& line : _lines(width())) {
    p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += fm.lineSpacing();
  }
}

// ---------------------------------------------------------------------------------------------

QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  auto* l = hudLabel(label, TextStyle::LabelSmall, "secondary");
  l->setWordWrap(true);
  l->setObjectName(QStringLiteral("fieldLabel"));
  l->setBuddy(field);
  col->addWidget(l);
  col->addWidget(field);
  if (field->accessibleName().isEmpty()) field->setAccessibleName(label);
  return box;
}

TapRow* dateRow(std::string_view icon, const QString& label, QLabel** valueLabel) {
  auto* row = new TapRow;
  row->setFillOpacity(0.35);
  row->setAccessibleName(label);
  row->row()->addWidget(iconLabel(icon, 20, QColor(hud::accent)), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  auto* l = hudLabel(label, TextStyle::LabelSmall, "secondary");
  texts->addWidget(l);
  auto* value = hudLabel(QString(), TextStyle::BodyMedium);
  value->setObjectName(QStringLiteral("dateValue"));
  texts->addWidget(value);
  row->row()->addLayout(texts, 1);
  row->row()->addWidget(iconLabel("edit_calendar", 18, currentHudTheme().onSurfaceVariant), 0,
                        Qt::AlignVCenter);
  if (valueLabel) *valueLabel = value;
  return row;
}

QDate pickerFirstDate() {
  return QDate(2020, 1, 1);
}

QDate pickerLastDate() {
  return QDate(2100, 1, 1);
}

std::optional<QDate> pickDate(QWidget* parent, const QDate& initial) {
  // On the heap and watched: whoever owns `parent` may go away while the picker is open.
  QPointer<QDialog> dialog = new QDialog(parent);
  dialog->setObjectName(QStringLiteral("datePicker"));
  dialog->setWindowTitle(tq("Pick a date"));
  auto* col = new QVBoxLayout(dialog);
  col->setContentsMargins(16, 16, 16, 12);
  auto* calendar = new QCalendarWidget(dialog);
  calendar->setObjectName(QStringLiteral("datePicker.calendar"));
  calendar->setAccessibleName(tq("Pick a date"));
  calendar->setGridVisible(false);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setDateRange(pickerFirstDate(), pickerLastDate());
  QDate start = initial.isValid() ? initial : QDate::currentDate();
  if (start < pickerFirstDate()) start = pickerFirstDate();
  if (start > pickerLastDate()) start = pickerLastDate();
  calendar->setSelectedDate(start);
  col->addWidget(calendar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* back = new QPushButton(tq("Back"));
  back->setObjectName(QStringLiteral("datePicker.back"));
  back->setProperty("variant", QStringLiteral("text"));
  back->setAutoDefault(false);
  auto* ok = new QPushButton(tq("OK"));
  ok->setObjectName(QStringLiteral("datePicker.ok"));
  ok->setProperty("variant", QStringLiteral("filled"));
  ok->setDefault(true);
  buttons->addWidget(back);
  buttons->addWidget(ok);
  col->addLayout(buttons);
  QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
  calendar->setFocus();
  const int result = dialog->exec();
  if (!dialog) return std::nullopt;
  const QDate picked = calendar->selectedDate();
  delete dialog;
  if (result != QDialog::Accepted) return std::nullopt;
  return picked;
}

// ---------------------------------------------------------------------------------------------

namespace {

class SnackBar : public QLabel {
 public:
  explicit SnackBar(QWidget* host) : QLabel(host) {
    setObjectName(QStringLiteral("snackBar"));
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(textFont(TextStyle::BodyMedium));
    host->installEventFilter(this);
  }
  void showText(const QString& text, int ms) {
    setText(text);
    setFont(textFont(TextStyle::BodyMedium, text));
    setAccessibleName(text);
    place();
    show();
    raise();
    _timer.stop();
    _timer.setSingleShot(true);
    _timer.start(ms);
  }
  void place() {
    QWidget* host = parentWidget();
    const int w = std::min(560, host->width() - 32);
    // Measured here: the label's own answer leaves out the sheet's padding and border.
    const QRect text =
        fontMetrics().boundingRect(QRect(0, 0, w - 30, 10000), Qt::TextWordWrap, this->text());
    const int h = text.height() + 24;
    setGeometry((host->width() - w) / 2, host->height() - h - 20, w, h);
  }
  QTimer _timer;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    return QLabel::eventFilter(watched, event);
  }
};

}  // namespace

QWidget* showSnack(QWidget* anchor, const QString& text, int ms) {
  if (!anchor) return nullptr;
  QWidget* host = anchor->window();
  auto* bar = host->findChild<QLabel*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly);
  auto* snack = dynamic_cast<SnackBar*>(bar);
  if (!snack) {
    snack = new SnackBar(host);
    QObject::connect(&snack->_timer, &QTimer::timeout, snack, &QWidget::hide);
  }
  snack->showText(text, ms);
  return snack;
}

}  // namespace vaastu
