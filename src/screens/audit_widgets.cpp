/*
 * Small widgets for the audit screens: a severity chip painted in a colour per severity, a plain
 * text edit whose height follows its wrapped lines, a label-over-field box, a clickable date row
 * and a modal calendar picker. The chip takes its size from the font metrics of its translated
 * text. GrowingTextEdit refits its height on every text change and again after each resize, once
 * the new width has been laid out.
 */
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
#include "widgets/card_button.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"

namespace vaastu {

// ---------------------------------------------------------------------------------------------

SevChip::SevChip(const QString& severity, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sevChip"));
  setFont(hudFont(12, 700));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Sets the text, font and accessible name at once; _text starts empty, so this first call never
  // takes the early return.
  setSeverity(severity);
}

void SevChip::setSeverity(const QString& severity) {
  const QString text = tq(severity.toStdString());
  // The text is translated again on every call, so a language change still refreshes a chip whose
  // severity is unchanged.
  if (severity == _severity && text == _text && !_text.isEmpty()) return;
  const QSize before = sizeHint();
  _severity = severity;
  _text = text;
  setFont(hudFont(12, 700, 0, _text));
  setAccessibleName(_text);
  // updateGeometry only when the size changes, so the surrounding layout reflows only then.
  if (sizeHint() != before) updateGeometry();
  update();
}

QColor SevChip::colourOf(const QString& severity) {
  // Any other value, including an empty one, gets the good colour.
  if (severity == QLatin1String("High")) return QColor(hud::bad);
  if (severity == QLatin1String("Medium")) return QColor(hud::caution);
  return QColor(hud::good);
}

QSize SevChip::sizeHint() const {
  const QFontMetrics fm(font());
  // Eight pixels of padding on each side horizontally and four above and below.
  return QSize(fm.horizontalAdvance(_text) + 16, fm.height() + 8);
}

void SevChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = colourOf(_severity);
  const QRectF r = QRectF(rect());
  // A pill shape: the radius is half the height, capped at 16.
  const qreal radius = std::min<qreal>(16, r.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(c, 0.15));
  p.drawRoundedRect(r, radius, radius);
  p.setPen(readableTextColour(c));
  p.setFont(font());
  p.drawText(r, Qt::AlignCenter, _text);
}

// ---------------------------------------------------------------------------------------------

GrowingTextEdit::GrowingTextEdit(int lines, QWidget* parent)
    : QPlainTextEdit(parent), _lines(std::max(1, lines)) {
  // Tab moves focus to the next field instead of inserting a tab character.
  setTabChangesFocus(true);
  // The height is fixed by _fit, not by the layout.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::_fit);
  _fit();
}

int GrowingTextEdit::_heightFor(int lines) const {
  const QFontMetrics fm(font());
  const QMargins m = contentsMargins();
  // Height is lines times line spacing plus the document margin on both sides, the contents
  // margins and 14 extra pixels.
  return lines * fm.lineSpacing() + static_cast<int>(2 * document()->documentMargin()) + m.top() +
         m.bottom() + 14;
}

void GrowingTextEdit::_fit() {
  // Visual lines at the current width, counted from the laid-out blocks.
  int visual = 0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    visual += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
  // With a base of 3 lines: 1 visual line gives 3, 5 gives 5 and 9 gives 6; text beyond the cap
  // scrolls.
  const int lines = std::clamp(visual, _lines, _lines + 3);
  const int h = _heightFor(lines);
  // Set only on a change, so the resize this causes does not keep refitting the same height.
  if (height() != h) setFixedHeight(h);
}

QSize GrowingTextEdit::sizeHint() const {
  // Reports the fitted height so layouts keep it instead of the base class's guess.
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
  // Deferred to the next event-loop turn so the lines are counted after the document has been laid
  // out for the new width.
  QTimer::singleShot(0, this, &GrowingTextEdit::_fit);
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
  // The buddy lets the label's mnemonic move focus to the field.
  l->setBuddy(field);
  col->addWidget(l);
  col->addWidget(field);
  // The label becomes the accessible name only when the field has none of its own.
  if (field->accessibleName().isEmpty()) field->setAccessibleName(label);
  return box;
}

CardButton* dateRow(std::string_view icon, const QString& label, QLabel** valueLabel) {
  auto* row = new CardButton;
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
  // The out-parameter is optional; the caller fills in the value text later, e.g. after a pick.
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
  // An invalid initial date becomes today, and any start is then clamped into the calendar's
  // range.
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
  // Activating a day, by double-click or Enter, accepts just as OK does.
  QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
  calendar->setFocus();
  const int result = dialog->exec();
  // If the parent was destroyed during exec, the dialog went with it, so this returns without
  // touching the calendar.
  if (!dialog) return std::nullopt;
  // Read before deleting the dialog, because the calendar is its child and is deleted with it.
  const QDate picked = calendar->selectedDate();
  delete dialog;
  // Back or closing the window gives no date.
  if (result != QDialog::Accepted) return std::nullopt;
  return picked;
}

// ---------------------------------------------------------------------------------------------

}  // namespace vaastu
