/*
 * Implements the HUD's shared building blocks. These are a label that caches its height-for-width
 * results, a scrolling tab body with a centred column, section and plain cards painted from a
 * cached panel pixmap, key-value rows, quality chips and score rings. It also holds combo boxes
 * and dropdowns for direction codes. Cards share kGlowMargin, the room around each panel. TabBody
 * holds back the scroll area's measuring until it is visible, and ElidingComboBox passes wheel
 * events on to the enclosing scroll area.
 */
#include "widgets/common.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/vaastu.h"
#include "i18n/i18n.h"
#include "widgets/accessibility.h"
#include "widgets/hud.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

// Room kept around a card's panel. The panel rect, the card content margins and
// SectionCard::glowMargin all start from it.
constexpr int kGlowMargin = 10;

// The panel of a card, rendered once per size and theme.
void paintCachedPanel(QWidget* w, QPixmap& cache, QSize& cacheSize, bool& cacheDark) {
  const bool dark = currentHudTheme().isDark();
  const qreal dpr = w->devicePixelRatioF();
  // The pixmap is rebuilt only when the widget size, the theme's darkness or the device pixel
  // ratio changes. It is allocated in device pixels, so a 200×100 widget at ratio 2 gets 400×200.
  if (cache.isNull() || cacheSize != w->size() || cacheDark != dark ||
      cache.devicePixelRatio() != dpr) {
    cache = QPixmap(w->size() * dpr);
    cache.setDevicePixelRatio(dpr);
    cache.fill(Qt::transparent);
    QPainter p(&cache);
    // The panel is the widget shrunk by the glow margin on each side, so it is 20 px narrower and
    // shorter.
    const QRectF panel =
        QRectF(w->rect()).adjusted(kGlowMargin, kGlowMargin, -kGlowMargin, -kGlowMargin);
    paintHudPanel(p, panel, hudPanel(w));
    cacheSize = w->size();
    cacheDark = dark;
  }
  QPainter p(w);
  // Tagged with its ratio, the pixmap drawn at (0, 0) covers the widget exactly.
  p.drawPixmap(0, 0, cache);
}

// The short vertical bar in front of a card title, glowing in the accent.
class AccentBar : public QWidget {
 public:
  explicit AccentBar(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(14, 26); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 4×18 bar centred in the fixed 14×26 widget, at (5, 4).
    const QRectF bar((width() - 4) / 2.0, (height() - 18) / 2.0, 4, 18);
    const QColor accent(hud::accent);
    paintShadows(p, bar, 2, neonGlow(accent, 0.5));
    // The fill runs from the accent at the top to the theme's secondary colour at the bottom.
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    g.setColorAt(0, accent);
    g.setColorAt(1, currentHudTheme().secondary);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(bar, 2, 2);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

int MeasuredLabel::heightForWidth(int width) const {
  // Only word-wrapped labels are cached; the others are answered by QLabel directly.
  if (!wordWrap()) return QLabel::heightForWidth(width);
  // A change to text, font, margins, indent, alignment or format drops every cached height, since
  // each of these changes how QLabel wraps.
  if (!_sameLayoutInputs()) {
    _inputs = _currentInputs();
    _heights.clear();
  }
  for (const auto& [w, h] : _heights)
    if (w == width) return h;
  const int h = QLabel::heightForWidth(width);
  // Up to 8 (width, height) pairs are kept and searched linearly. A ninth width drops the oldest
  // one.
  if (_heights.size() >= 8) _heights.remove(0);
  _heights.append({width, h});
  return h;
}

MeasuredLabel::Inputs MeasuredLabel::_currentInputs() const {
  return {text(), font(), contentsMargins(), margin(), indent(), alignment(), textFormat()};
}

bool MeasuredLabel::_sameLayoutInputs() const {
  // Before the first query no inputs are stored, so the first call always starts a fresh cache.
  return _inputs && *_inputs == _currentInputs();
}

// ---------------------------------------------------------------------------------------------

TabBody::TabBody(const QList<QWidget*>& children, QWidget* parent) : QScrollArea(parent) {
  // The content is a padded row holding a column widget capped at maxContentWidth. The column's
  // vertical layout ends in a stretch, and children are inserted before it.
  installAccessibility();
  setObjectName(QStringLiteral("tabBody"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With no autofill, the viewport and content let the background behind the tab show through.
  viewport()->setAutoFillBackground(false);

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("tabBodyContent"));
  content->setAutoFillBackground(false);
  _row = new QHBoxLayout(content);
  _row->setContentsMargins(padding, padding, padding, padding);
  _row->setSpacing(0);

  _columnWidget = new QWidget;
  _columnWidget->setObjectName(QStringLiteral("tabBodyColumn"));
  _columnWidget->setMaximumWidth(maxContentWidth);
  _columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  _column = new QVBoxLayout(_columnWidget);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(4);
  _column->addStretch(1);
  _row->addWidget(_columnWidget, 1);
  setWidget(content);

  for (QWidget* child : children) addWidget(child);
}

bool TabBody::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::LayoutRequest:
      // The scroll area measures its whole content (every wrapped label at several widths)
      // on each of these. A screen gets many of them while it is built and moved into the
      // window, all before it can be seen: measure once, when it is shown.
      if (!isVisible()) {
        _measurePending = true;
        // While the area is hidden, the event goes to QAbstractScrollArea and skips QScrollArea's
        // handling, which is where the content is measured.
        return QAbstractScrollArea::event(event);
      }
      break;
    case QEvent::Show:
      // Showing resizes the area first when its size changed, which measures; otherwise
      // catch up here.
      if (_measurePending) {
        _measurePending = false;
        // A made-up LayoutRequest, sent straight to QScrollArea, runs the measuring that was
        // skipped while hidden.
        QEvent request(QEvent::LayoutRequest);
        QScrollArea::event(&request);
      }
      break;
    default:
      break;
  }
  return QScrollArea::event(event);
}

void TabBody::resizeEvent(QResizeEvent* event) {
  _measurePending = false;  // the scroll area measures on every resize
  QScrollArea::resizeEvent(event);
}

bool TabBody::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) _centreColumn();
  return QScrollArea::viewportEvent(event);
}

// Side margins grow with the viewport so the column keeps at most 760 px in the middle
// (the scroll bar coming and going changes the viewport, hence the viewport's resizes).
void TabBody::_centreColumn() {
  // Each side gets half the spare width, but never less than padding. With maxContentWidth at 760,
  // a 1000 px viewport gets sides of 120.
  const int side = std::max(padding, (viewport()->width() - maxContentWidth) / 2);
  const QMargins m = _row->contentsMargins();
  // Margins are set only when they differ, so a resize that keeps them causes no new layout
  // request.
  if (m.left() != side) _row->setContentsMargins(side, padding, side, padding);
}

void TabBody::addWidget(QWidget* child) {
  // Children go before the trailing stretch that keeps short content at the top.
  _column->insertWidget(_column->count() - 1, child);
}

void TabBody::insertWidget(int index, QWidget* child) {
  // The index is clamped to the range before the stretch. A too-large index appends, a negative
  // one inserts first, and the stretch stays last.
  _column->insertWidget(std::clamp(index, 0, _column->count() - 1), child);
}

// ---------------------------------------------------------------------------------------------

SectionCard::SectionCard(const QString& title, std::string_view iconName, QWidget* body,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent), _body(body) {
  setObjectName(QStringLiteral("sectionCard"));
  auto* layout = new QVBoxLayout(this);
  // The margins are the glow margin plus 16, so 26 px, and 4 px less at the top.
  const int m = kGlowMargin + 16;
  layout->setContentsMargins(m, m - 4, m, m);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(8);
  header->addWidget(new AccentBar(this), 0, Qt::AlignVCenter);
  header->addWidget(iconLabel(iconName, 18, QColor(hud::accent), this), 0, Qt::AlignVCenter);
  // The title is shown upper-cased, and the same upper-cased string is handed to hudFont.
  const QString upper = title.toUpper();
  _title = new MeasuredLabel(upper, this);
  _title->setObjectName(QStringLiteral("sectionCardTitle"));
  _title->setFont(hudFont(14, 800, 1.1, upper));
  _title->setWordWrap(true);
  _title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  header->addWidget(_title, 1, Qt::AlignVCenter);
  // The trailing widget and the body are optional. A null one is simply left out of the card.
  if (trailing) header->addWidget(trailing, 0, Qt::AlignVCenter);
  layout->addLayout(header);
  if (body) layout->addWidget(body);
}

int SectionCard::glowMargin() {
  return kGlowMargin;
}

void SectionCard::paintEvent(QPaintEvent*) {
  paintCachedPanel(this, _cache, _cacheSize, _cacheDark);
}

// ---------------------------------------------------------------------------------------------

KV::KV(const QString& label, const QString& value, bool bold, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("kv"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(8);
  _label = hudLabel(label, TextStyle::BodySmall, "secondary", this);
  // A fixed-width label column and an expanding value are both top-aligned, so a wrapped value
  // grows downward beside its label.
  _label->setFixedWidth(labelWidth);
  _label->setWordWrap(true);
  _value = new MeasuredLabel(value, this);
  _value->setFont(hudFont(14, bold ? 700 : 500));
  _value->setWordWrap(true);
  _value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  _value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  row->addWidget(_label, 0, Qt::AlignTop);
  row->addWidget(_value, 1, Qt::AlignTop);
}

// ---------------------------------------------------------------------------------------------

QualityChip::QualityChip(const QString& label, QWidget* parent)
    : QWidget(parent), _label(label), _text(tq(label.toStdString())) {
  // The untranslated label stays in _label for the colour lookup; the translated _text is what is
  // shown and spoken.
  setObjectName(QStringLiteral("qualityChip"));
  setFont(hudFont(12, 700));
  // With a fixed size policy, the size hint is the chip's final size.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(_text);
}

QColor QualityChip::colour() const {
  return qualityColor(_label);
}

QSize QualityChip::sizeHint() const {
  const QFontMetrics fm(font());
  // Adds 10 px on either side of the text and 4 px in all above and below the font height.
  return QSize(fm.horizontalAdvance(_text) + 20, fm.height() + 8);
}

void QualityChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = colour();
  const QRectF r = QRectF(rect());
  // The radius is half the height capped at 20, giving a pill shape for any chip under 40 px tall.
  const qreal radius = std::min<qreal>(20, r.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(c, 0.14));
  p.drawRoundedRect(r, radius, radius);
  // On the light theme the bright meaning colours are darkened for the text only, so the
  // label stays readable on white while keeping its hue.
  p.setPen(currentHudTheme().isDark() ? c : c.darker(165));
  p.drawText(r, Qt::AlignCenter, _text);
}

// ---------------------------------------------------------------------------------------------

ScoreRing::ScoreRing(int score, qreal size, QWidget* parent)
    : QWidget(parent), _score(std::clamp(score, 0, 100)), _size(size) {
  setObjectName(QStringLiteral("scoreRing"));
  // The score was clamped to 0–100 in the initializer. The side is rounded up, so a 50.5 px ring
  // takes 51 px.
  const int side = static_cast<int>(std::ceil(size));
  setFixedSize(side, side);
  setAccessibleName(text());
}

QColor ScoreRing::bandColor(int score) {
  // Bands: 80 and above is good, 50 to 79 is caution, and below 50 is bad, so 79 falls in caution.
  if (score >= 80) return QColor(hud::good);
  if (score >= 50) return QColor(hud::caution);
  return QColor(hud::bad);
}

QString ScoreRing::text() const {
  return QString::number(_score) + QLatin1Char('%');
}

void ScoreRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = colour();
  const qreal half = strokeWidth / 2;
  // The ring is inset by half the stroke so the stroke stays within size × size.
  const QRectF ring(half, half, _size - strokeWidth, _size - strokeWidth);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(withOpacity(c, 0.15), strokeWidth, Qt::SolidLine, Qt::FlatCap));
  p.drawEllipse(ring);
  if (_score > 0) {
    // At 100 the arc closes on itself and gets a flat cap; below that, round caps end the arc.
    p.setPen(QPen(c, strokeWidth, Qt::SolidLine, _score < 100 ? Qt::RoundCap : Qt::FlatCap));
    // Qt angles are in 1/16 degree, counter-clockwise from three o'clock: start at twelve
    // and sweep clockwise.
    p.drawArc(ring, 90 * 16, -qRound(360.0 * 16 * _score / 100.0));
  }
  // Like QualityChip: the number is darkened on the light theme to stay readable on white.
  p.setPen(currentHudTheme().isDark() ? c : c.darker(150));
  // The font size is 22% of the ring size and at least 1, so a 64 px ring gets 14.
  p.setFont(hudFont(std::max(1, qRound(0.22 * _size)), 800));
  p.drawText(QRectF(0, 0, _size, _size), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------------------------------------

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
  // The wheel must not give it focus on its way to the page either.
  setFocusPolicy(Qt::StrongFocus);
}

void ElidingComboBox::wheelEvent(QWheelEvent* event) {
  // Closed, the wheel belongs to the scrolling page around it: handed to the nearest scroll
  // area's viewport, or left to the parents when there is none.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      QWidget* viewport = area->viewport();
      const QPointF pos = viewport->mapFromGlobal(event->globalPosition());
      // The forwarded event carries its position in viewport coordinates, so the page scrolls as
      // if the wheel were over it.
      QWheelEvent forwarded(pos, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                            event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                            event->source());
      QCoreApplication::sendEvent(viewport, &forwarded);
      // Accepting the original stops it from also travelling up to the parents.
      event->accept();
      return;
    }
  }
  event->ignore();
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  // The placeholder is drawn only when nothing is chosen and a hint exists.
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    // The style sheet's text colour would win over the palette, so the hint is drawn here in
    // the secondary text colour, dimmer than a chosen value.
    painter.setPen(currentHudTheme().onSurfaceVariant);
    painter.drawText(field, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, field.width()));
    return;
  }
  // The chosen text is elided to the edit field's width before the style draws the label, so a
  // long name ends in an ellipsis.
  opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

// Codes become items with a leading "not set" entry, and the translated "Select…" is the hint.
DirDropdown::DirDropdown(const QString& label, const QString& value, const QStringList& codes,
                         Callback onChanged, QWidget* parent)
    : DirDropdown(label, directionItems(codes), tq("Select…"), value, std::move(onChanged),
                  parent) {}

DirDropdown::DirDropdown(const QString& label, const Items& items, const QString& hint,
                         const QString& value, Callback onChanged, QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)) {
  setObjectName(QStringLiteral("dirDropdown"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  _label = hudLabel(label, TextStyle::LabelSmall, "secondary", this);
  _label->setWordWrap(true);
  layout->addWidget(_label);

  _combo = new ElidingComboBox(this);
  _combo->setObjectName(QStringLiteral("dirDropdownCombo"));
  _combo->setAccessibleName(label);
  _combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  _combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  _combo->setMinimumContentsLength(6);
  _combo->setMaxVisibleItems(18);
  // Each item's value is stored as item data, and its text is what is shown.
  for (const auto& [itemValue, text] : items) _combo->addItem(text, itemValue);
  _combo->setPlaceholderText(hint);
  _label->setBuddy(_combo);
  layout->addWidget(_combo);
  // Adding items selected the first one; a new field starts from nothing chosen.
  _combo->setCurrentIndex(-1);
  setValue(value);

  connect(_combo, &QComboBox::activated, this, [this](int i) {
    // activated is emitted only for choices the user makes, so setValue never calls back. The
    // callback gets the item's data, which is empty for "not set".
    if (_onChanged) _onChanged(_combo->itemData(i).toString());
  });
}

DirDropdown::Items DirDropdown::directionItems(const QStringList& codes) {
  Items items;
  items.reserve(static_cast<size_t>(codes.size()) + 1);
  // For codes "N" and "E" the items are ("", "— not set —"), ("N", "N · " + its name) and ("E", "E
  // · " + its name).
  items.emplace_back(QString(), tq("— not set —"));
  for (const QString& code : codes)
    items.emplace_back(code, code + QStringLiteral(" · ") + codeName(code));
  return items;
}

void DirDropdown::setValue(const QString& value) {
  // An unknown non-empty value finds -1 and clears the choice.
  int index = value.isEmpty() ? -1 : _combo->findData(value);
  // A chosen "not set" item and nothing chosen mean the same. Keeping the chosen item lets
  // the arrow keys move on from it instead of landing on it again after every change.
  const int current = _combo->currentIndex();
  if (index < 0 && value.isEmpty() && current >= 0 &&
      _combo->itemData(current).toString().isEmpty())
    index = current;
  if (current != index) _combo->setCurrentIndex(index);
}

QString DirDropdown::currentValue() const {
  // Nothing chosen and the "not set" item both read as an empty string.
  return _combo->currentIndex() < 0 ? QString() : _combo->currentData().toString();
}

// ---------------------------------------------------------------------------------------------

PlainCard::PlainCard(const QString& text, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("plainCard"));
  auto* layout = new QVBoxLayout(this);
  // Wider than a section card's: the glow margin plus 22 on every side.
  const int m = kGlowMargin + 22;
  layout->setContentsMargins(m, m, m, m);
  _text = hudLabel(text, TextStyle::BodyMedium, "secondary", this);
  _text->setAlignment(Qt::AlignCenter);
  _text->setWordWrap(true);
  layout->addWidget(_text);
}

void PlainCard::paintEvent(QPaintEvent*) {
  paintCachedPanel(this, _cache, _cacheSize, _cacheDark);
}

// ---------------------------------------------------------------------------------------------

QFrame* hudDivider(Qt::Orientation orientation, QWidget* parent) {
  auto* line = new QFrame(parent);
  // The colour comes from the style sheet through the divider property, and WA_StyledBackground
  // makes the sheet paint its background.
  line->setProperty("divider", true);
  line->setFrameShape(QFrame::NoFrame);
  if (orientation == Qt::Horizontal)
    line->setFixedHeight(1);
  else
    line->setFixedWidth(1);
  line->setAttribute(Qt::WA_StyledBackground);
  return line;
}

QLabel* hudLabel(const QString& text, TextStyle style, const char* role, QWidget* parent) {
  // Labels are MeasuredLabels so wrapped ones cache their heights. The role property is set only
  // for a non-empty role.
  auto* label = new MeasuredLabel(text, parent);
  label->setFont(textFont(style, text));
  if (role && *role) label->setProperty("role", QString::fromLatin1(role));
  return label;
}

QString codeName(const QString& code) {
  return tq(dirName(code.toStdString()));
}

CheckButton::CheckButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  installAccessibility();
  setCheckable(true);
}

QPushButton* iconTextButton(std::string_view iconName, const QString& text, const char* objectName,
                            const char* variant, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(objectName));
  b->setAccessibleName(text);
  b->setProperty("variant", QLatin1String(variant));
  const HudTheme& th = currentHudTheme();
  // The icon is tinted for the variant: onPrimary on a filled button, the primary colour on any
  // other.
  b->setIcon(icon(iconName, 18,
                  QLatin1String(variant) == QLatin1String("filled") ? th.onPrimary : th.primary));
  b->setIconSize(QSize(18, 18));
  // With autoDefault off, the button never becomes a dialog's default button when it gets focus.
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace vaastu
