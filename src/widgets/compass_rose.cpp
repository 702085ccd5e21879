/*
 * Draws a compass rose: a round disc with one circular button per entry of the directions array,
 * each placed by its angle and tinted by its element colour. A mouse click, the keyboard or an
 * assistive tool's press action all end in tap(), which hands the button's code to the caller's
 * action. The rose never changes its own selection; the caller calls setSelected. Painting keeps
 * one backdrop pixmap of the disc and every button at rest, keyed by side, theme darkness and
 * device pixel ratio. That backdrop is filled on a pool thread, possibly started early by
 * paintAhead, and each paint then adds only the selected, hovered and focused buttons. A factory,
 * installed once, gives assistive tools a grouping whose children are the buttons, created lazily
 * and cached by index.
 */
#include "widgets/compass_rose.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/hud_panel.h"
#include "widgets/icons.h"
#include "widgets/pool_render.h"

namespace vaastu {

// Accessibility of the rose: the rose is one widget, so each of its buttons is presented to
// assistive tools as a child with its own name, position and press action.

namespace {

// One rose button presented as a radio button. It holds the rose through a QPointer, so once the
// rose is destroyed isValid turns false and every method that reads the rose returns an empty
// answer instead of touching it.
class RoseButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  RoseButtonAccessible(CompassRose* rose, int index) : _rose(rose), _index(index) {}

  bool isValid() const override { return _rose && _index < _rose->count(); }
  // The button has no QObject of its own. Navigation upward goes through parent(), which returns
  // the rose's own interface.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return _rose && _rose->window() ? _rose->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return _rose ? QAccessible::queryAccessibleInterface(_rose.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return _rose->accessibleNameOf(_index);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  // buttonRect is in rose coordinates; only its top-left corner is mapped to the screen.
  // toAlignedRect rounds outward to whole pixels.
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = _rose->buttonRect(_index).toAlignedRect();
    return QRect(_rose->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::RadioButton; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.checkable = true;
    // The button counts as checked when its code equals the rose's selected code, the same test
    // paintEvent uses.
    s.checked = _rose->codeOf(_index) == _rose->selected();
    s.focused = _rose->hasFocus() && _rose->focusIndex() == _index;
    s.invisible = !_rose->isVisible();
    return s;
  }
  // Only the action interface is offered; any other interface type gets null.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  // The single press action runs tap(), exactly as a completed mouse click does.
  void doAction(const QString& name) override {
    if (isValid() && name == pressAction()) _rose->tap(_index);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<CompassRose> _rose;
  int _index;
};

class RoseAccessible : public QAccessibleWidget {
 public:
  explicit RoseAccessible(CompassRose* rose) : QAccessibleWidget(rose, QAccessible::Grouping) {}
  // Registered interfaces live in the accessibility registry, not in this object, so each child id
  // registered by child() is deleted here together with the rose's interface.
  ~RoseAccessible() override {
    for (QAccessible::Id id : std::as_const(_ids)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return rose()->count(); }
  // Children are made on first request and their registry id is cached per index. If the registry
  // no longer knows a cached id, a fresh interface is registered in its place.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    auto it = _ids.constFind(index);
    if (it != _ids.constEnd())
      if (QAccessibleInterface* existing = QAccessible::accessibleInterface(*it)) return existing;
    auto* iface = new RoseButtonAccessible(rose(), index);
    _ids.insert(index, QAccessible::registerAccessibleInterface(iface));
    return iface;
  }
  // Only children already handed out can be found. Any other interface gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (auto it = _ids.constBegin(); it != _ids.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
  }
  // x and y are screen coordinates. The hit code is turned back into the first index carrying that
  // code; a point outside every button gives null.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QString code = rose()->codeAt(rose()->mapFromGlobal(QPoint(x, y)));
    for (int i = 0; i < childCount(); ++i)
      if (rose()->codeOf(i) == code) return child(i);
    return nullptr;
  }
  // A child has focus only while the rose itself has focus and some button index is set.
  QAccessibleInterface* focusChild() const override {
    const int i = rose()->focusIndex();
    return rose()->hasFocus() && i >= 0 ? child(i) : nullptr;
  }

 private:
  CompassRose* rose() const { return static_cast<CompassRose*>(widget()); }
  mutable QHash<int, QAccessible::Id> _ids;
};

// Matches by the class's qualified name. Every other object gets null, so other factories and the
// default handling still apply to them.
QAccessibleInterface* roseAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("vaastu::CompassRose") && object && object->isWidgetType())
    return new RoseAccessible(static_cast<CompassRose*>(object));
  return nullptr;
}

// Text that fits is returned unchanged; otherwise it is cut on the right with an ellipsis to the
// width.
QString fittedText(const QFontMetricsF& fm, const QString& text, qreal width) {
  return fm.horizontalAdvance(text) <= width ? text : fm.elidedText(text, Qt::ElideRight, width);
}

// `top` laid over `bottom`, both possibly translucent (premultiplied "source over").
QColor composite(const QColor& top, const QColor& bottom) {
  // Worked example: top red at alpha 0.5 over opaque blue gives a = 0.5 + 1 × 0.5 = 1, red (1 ×
  // 0.5) / 1 = 0.5, blue (1 × 1 × 0.5) / 1 = 0.5. When both colours are fully transparent, a is 0
  // and the division is skipped.
  const qreal ta = top.alphaF(), ba = bottom.alphaF();
  const qreal a = ta + ba * (1 - ta);
  if (a <= 0) return QColor(0, 0, 0, 0);
  auto mix = [&](qreal t, qreal b) { return (t * ta + b * ba * (1 - ta)) / a; };
  QColor c;
  c.setRgbF(static_cast<float>(mix(top.redF(), bottom.redF())),
            static_cast<float>(mix(top.greenF(), bottom.greenF())),
            static_cast<float>(mix(top.blueF(), bottom.blueF())), static_cast<float>(a));
  return c;
}

// What paintShadows draws around a circle of `radius`, as one radial fill instead of a stack
// of antialiased outlines (the costliest part of the rose's first frame). Each shadow's
// outlines touch without overlapping, so the glow is a step of opacity per band of distance
// from the centre; the shadows are laid over one another in order, and each step edge gets
// the one-pixel ramp an antialiased outline edge has.
void paintRoundGlow(QPainter& p, const QPointF& centre, qreal radius,
                    const QList<HudShadow>& shadows) {
  // A ring of one colour between radii `from` and `to` (measured from the centre) belonging to one
  // shadow.
  struct Band {
    qreal from, to;
    QColor colour;
  };
  std::vector<std::vector<Band>> layers;
  std::vector<qreal> edges;
  for (const HudShadow& s : shadows) {
    if (s.blurRadius <= 0 || s.colour.alpha() == 0) continue;
    // Roughly one band per 2 px of blur, kept within 3..12. Blur 10 gives 5 bands of 2 px; blur 4
    // gives 3 bands of about 1.33 px; blur 40 gives 12 bands.
    const int steps = std::clamp(static_cast<int>(std::ceil(s.blurRadius / 2.0)), 3, 12);
    const qreal band = s.blurRadius / steps;
    // The shadow begins at the circle's edge widened by its spread, but never at a negative
    // radius.
    const qreal core = std::max<qreal>(0, radius + s.spread);
    std::vector<Band> layer;
    for (int i = 0; i < steps; ++i) {
      // Opacity falls off quadratically outward. With 5 steps the factors passed to withOpacity
      // are 2.2/5 = 0.44, then 0.64/5 × 2.2 ≈ 0.28, and so on down to the outermost band.
      const qreal falloff = 1.0 - static_cast<qreal>(i) / steps;
      layer.push_back({core + band * i, core + band * (i + 1),
                       withOpacity(s.colour, falloff * falloff / steps * 2.2)});
      // Every band start, plus each shadow's outer end below, becomes a radius at which the glow's
      // colour may change.
      edges.push_back(core + band * i);
    }
    edges.push_back(core + s.blurRadius);
    layers.push_back(std::move(layer));
  }
  // No shadow had both blur and opacity, so nothing is drawn.
  if (edges.empty()) return;
  // Sorting and merging edges closer than 1e-6 turns a boundary shared by two shadows into one
  // gradient stop.
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end(),
                          [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; }),
              edges.end());
  // The glow reaches half a pixel past the last edge so the outermost ramp can finish. Every stop
  // is a radius divided by this value.
  const qreal outer = edges.back() + 0.5;
  QRadialGradient glow(centre, outer);
  glow.setColorAt(0, QColor(0, 0, 0, 0));
  // Sums every band covering radius r. Shadows later in the list are laid over earlier ones,
  // matching the order in which they would have been drawn.
  auto colourAt = [&](qreal r) {
    QColor c(0, 0, 0, 0);
    for (const auto& layer : layers)
      for (const Band& b : layer)
        if (r >= b.from && r < b.to) c = composite(b.colour, c);
    return c;
  };
  // Each interval between neighbouring edges takes the colour found at its midpoint. Intervals
  // wider than 1 px hold that colour flat from half a pixel inside each edge, leaving a 1 px ramp
  // across every edge. Example: edges 10 and 12 with outer 20.5 give stops at 10.5/20.5 and
  // 11.5/20.5.
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const qreal from = edges[k], to = edges[k + 1];
    const QColor c = colourAt((from + to) / 2);
    if (to - from > 1) {
      glow.setColorAt((from + 0.5) / outer, c);
      glow.setColorAt((to - 0.5) / outer, c);
    } else {
      glow.setColorAt((from + to) / 2 / outer, c);
    }
  }
  glow.setColorAt(1, QColor(0, 0, 0, 0));
  // Keeps the inside of the core clear up to half a pixel before the first band, then ramps into
  // it. Without this stop the gradient would fade in from the centre.
  if (edges.front() > 0.5) glow.setColorAt((edges.front() - 0.5) / outer, QColor(0, 0, 0, 0));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, outer, outer);
  p.restore();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CompassRose::CompassRose(const Json& directions, const QString& selected, TapAction onTap,
                         QWidget* parent)
    : QWidget(parent), _selected(selected), _onTap(std::move(onTap)) {
  // The function-local static runs the lambda only once, so the factory is installed the first
  // time any rose is built.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(roseAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;

  setObjectName(QStringLiteral("compass.rose"));
  setAccessibleName(tq("Compass rose"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Width follows the layout while height stays fixed. The starting height is maxSize; resizeEvent
  // shrinks it to the actual side once the width is known.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumWidth(minSize);
  setFixedHeight(maxSize);

  // Input that is not an array yields no buttons. Entries that are not objects, or that have an
  // empty or missing code, are skipped. A missing or non-numeric angle counts as 0, the top of the
  // ring.
  if (directions.is_array()) {
    for (const Json& d : directions) {
      if (!d.is_object()) continue;
      Button b;
      b.code = qs(d.value("code", std::string()));
      b.name = qs(d.value("name", std::string()));
      b.element = qs(d.value("element", std::string()));
      const auto angle = d.find("angle");
      b.angle = angle != d.end() && angle->is_number() ? angle->get<double>() : 0.0;
      if (!b.code.isEmpty()) _buttons.push_back(std::move(b));
    }
  }
}

// Widths below minSize give minSize and widths above maxSize give maxSize, so the rose stays a
// square within those bounds.
int CompassRose::sizeFor(int availableWidth) {
  return std::clamp(availableWidth, minSize, maxSize);
}

int CompassRose::roseSize() const {
  return sizeFor(width());
}

// The square rose is centred horizontally in a possibly wider widget, while its height equals the
// side.
QPointF CompassRose::middle() const {
  return QPointF(width() / 2.0, roseSize() / 2.0);
}

// An unknown code gives the centre of the rose rather than no point.
QPointF CompassRose::buttonCentre(const QString& code) const {
  const int i = _indexOf(code);
  return i < 0 ? middle() : buttonRect(i).center();
}

// Angles are degrees clockwise from the top: x uses sin and y uses −cos. At angle 0 the centre
// lies r straight above the middle; at 90 it lies r to the right. r is half the side less
// buttonInset.
QRectF CompassRose::buttonRect(int index) const {
  if (index < 0 || index >= count()) return {};
  const qreal r = roseSize() / 2.0 - buttonInset;
  const qreal a = _buttons[static_cast<size_t>(index)].angle * std::numbers::pi / 180.0;
  const QPointF c = middle() + QPointF(r * std::sin(a), -r * std::cos(a));
  const qreal half = buttonDiameter / 2.0;
  return QRectF(c.x() - half, c.y() - half, buttonDiameter, buttonDiameter);
}

QString CompassRose::codeAt(const QPointF& pos) const {
  const int i = _indexAt(pos);
  return i < 0 ? QString() : codeOf(i);
}

QString CompassRose::codeOf(int index) const {
  return index >= 0 && index < count() ? _buttons[static_cast<size_t>(index)].code : QString();
}

// An out-of-range index falls back to the accent colour.
QColor CompassRose::elementColourOf(int index) const {
  return index >= 0 && index < count() ? elementColor(_buttons[static_cast<size_t>(index)].element)
                                       : QColor(hud::accent);
}

// The stored name is translated on every call, so it follows the current language, and the code is
// appended in brackets as "name (code)".
QString CompassRose::accessibleNameOf(int index) const {
  if (index < 0 || index >= count()) return {};
  const Button& b = _buttons[static_cast<size_t>(index)];
  return tq(b.name.toStdString()) + QStringLiteral(" (") + b.code + QLatin1Char(')');
}

// Setting the same code again neither repaints nor raises an event. A change is announced as a
// checked-state change on the rose itself.
void CompassRose::setSelected(const QString& code) {
  if (code == _selected) return;
  _selected = code;
  update();
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent ev(this, changed);
    QAccessible::updateAccessibility(&ev);
  }
}

// Only calls the action and repaints; the selection changes only if the caller sets it.
void CompassRose::tap(int index) {
  if (index < 0 || index >= count()) return;
  const QString code = codeOf(index);
  // The action may rebuild the screen around the rose; keep a guard in case it goes away.
  QPointer<CompassRose> self(this);
  if (_onTap) _onTap(code);
  if (self) update();
}

QSize CompassRose::sizeHint() const {
  return QSize(maxSize, maxSize);
}
QSize CompassRose::minimumSizeHint() const {
  return QSize(minSize, minSize);
}

// Returns the first button with the code, or -1. The empty code never matches, because the
// constructor drops empty codes.
int CompassRose::_indexOf(const QString& code) const {
  for (int i = 0; i < count(); ++i)
    if (_buttons[static_cast<size_t>(i)].code == code) return i;
  return -1;
}

// Hit testing uses a true circle of the button's diameter around each centre. Where circles
// overlap, the lower index wins.
int CompassRose::_indexAt(const QPointF& pos) const {
  const qreal radius = buttonDiameter / 2.0;
  for (int i = 0; i < count(); ++i) {
    const QPointF d = pos - buttonRect(i).center();
    if (d.x() * d.x() + d.y() * d.y() <= radius * radius) return i;
  }
  return -1;
}

// The focus event naming the child is raised only while the rose has keyboard focus and a real
// button is focused.
void CompassRose::_setFocusIndex(int index) {
  if (index == _focus) return;
  _focus = index;
  update();
  if (hasFocus() && index >= 0 && QAccessible::isActive()) {
    QAccessibleEvent ev(this, QAccessible::Focus);
    ev.setChild(index);
    QAccessible::updateAccessibility(&ev);
  }
}

// Keeps the height equal to the rose's side as the width changes. Changing the fixed height can
// start another layout pass.
void CompassRose::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int side = roseSize();
  if (height() != side) setFixedHeight(side);
}

// A left press away from every button is ignored, so it passes on to the parent widget, such as a
// scrolling page.
void CompassRose::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  _pressed = _indexAt(event->position());
  if (_pressed >= 0) {
    _setFocusIndex(_pressed);
    event->accept();
  } else {
    event->ignore();
  }
}

// A tap happens only when the release lands on the same button as the press, so dragging off a
// button cancels it. _pressed is reset in every case.
void CompassRose::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const int pressed = std::exchange(_pressed, -1);
  if (pressed >= 0 && pressed == _indexAt(event->position())) tap(pressed);
}

// The cursor, tooltip and repaint change only when the pointer moves onto a different button or
// off all of them.
void CompassRose::mouseMoveEvent(QMouseEvent* event) {
  const int hover = _indexAt(event->position());
  if (hover != _hover) {
    _hover = hover;
    setCursor(hover >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hover >= 0)
      setToolTip(accessibleNameOf(hover));
    else
      setToolTip(QString());
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void CompassRose::leaveEvent(QEvent* event) {
  if (_hover >= 0) {
    _hover = -1;
    update();
  }
  QWidget::leaveEvent(event);
}

// When no button is focused yet, the starting button depends on how focus arrived: Shift+Tab gives
// the last, Tab the first, and anything else the selected button or, failing that, the first. An
// existing focus index is kept.
void CompassRose::focusInEvent(QFocusEvent* event) {
  if (_focus < 0) {
    if (event->reason() == Qt::BacktabFocusReason)
      _setFocusIndex(count() - 1);
    else if (event->reason() == Qt::TabFocusReason)
      _setFocusIndex(0);
    else
      _setFocusIndex(std::max(0, _indexOf(_selected)));
  }
  QWidget::focusInEvent(event);
  update();
}

void CompassRose::focusOutEvent(QFocusEvent* event) {
  // The next Tab into the rose starts again at the first (or, backwards, the last) button.
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
    _focus = -1;
  QWidget::focusOutEvent(event);
  update();
}

// Moves between buttons while the target is in range. At either end it falls through to the normal
// chain, so Tab after the last button leaves the rose: with 8 buttons and focus 7, target 8 is out
// of range.
bool CompassRose::focusNextPrevChild(bool next) {
  if (hasFocus() && count() > 0) {
    const int target = _focus + (next ? 1 : -1);
    if (_focus >= 0 && target >= 0 && target < count()) {
      _setFocusIndex(target);
      return true;
    }
  }
  return QWidget::focusNextPrevChild(next);
}

bool CompassRose::event(QEvent* event) {
  // Tab would otherwise be taken by the parent's focus chain before keyPressEvent sees it.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // Backtab, or Tab with Shift held, moves backward. Ctrl and Alt combinations are excluded
      // above so they keep their usual meaning.
      const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
      const int target = _focus + (next ? 1 : -1);
      if (_focus >= 0 && target >= 0 && target < count()) {
        _setFocusIndex(target);
        return true;
      }
    }
  }
  return QWidget::event(event);
}

// Unlike Tab, arrow keys wrap around: with 8 buttons, Left from 0 gives (0 + 7) % 8 = 7. Without a
// focused button, movement counts from the selected button or the first.
void CompassRose::keyPressEvent(QKeyEvent* event) {
  const int n = count();
  if (n == 0) return QWidget::keyPressEvent(event);
  const int current = _focus < 0 ? std::max(0, _indexOf(_selected)) : _focus;
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
      _setFocusIndex((current + 1) % n);
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      _setFocusIndex((current + n - 1) % n);
      break;
    case Qt::Key_Home:
      _setFocusIndex(0);
      break;
    case Qt::Key_End:
      _setFocusIndex(n - 1);
      break;
    // Activation focuses the button it acts on, then taps it.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      _setFocusIndex(current);
      tap(current);
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  event->accept();
}

namespace {

// The disc, its marks and the centre circle.
void paintDisc(QPainter& p, int side, const HudTheme& th) {
  constexpr int buttonInset = CompassRose::buttonInset;
  constexpr int buttonDiameter = CompassRose::buttonDiameter;
  constexpr int centreDiameter = CompassRose::centreDiameter;
  const QColor accent(hud::accent);
  const QPointF c(side / 2.0, side / 2.0);
  const qreal R = side / 2.0 - 1.5;

  p.setRenderHint(QPainter::Antialiasing);
  // The disc: the surface, lit by a faint orange glow from the middle. The glow is laid over
  // the surface in the gradient's stops, so the disc is filled once; gradients blend their
  // stops premultiplied, which keeps the result the same as two fills.
  const QColor surface = withOpacity(th.surface, th.isDark() ? 0.72 : 0.9);
  QRadialGradient disc(c, R);
  disc.setColorAt(0, composite(withOpacity(accent, th.isDark() ? 0.16 : 0.10), surface));
  disc.setColorAt(0.7, composite(withOpacity(accent, th.isDark() ? 0.05 : 0.03), surface));
  disc.setColorAt(1, composite(withOpacity(accent, 0), surface));
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(c, R, R);

  // Faint instrument marks: the ring the buttons sit on and a tick every 22.5 degrees.
  const qreal r = side / 2.0 - buttonInset;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(withOpacity(accent, 0.18), 1, Qt::DashLine));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(withOpacity(accent, 0.35), 1.2));
  // There are 16 ticks; the even ones, every 45 degrees, are 7 px long and the odd ones 4 px.
  for (int i = 0; i < 16; ++i) {
    const qreal a = i * 22.5 * std::numbers::pi / 180.0;
    const qreal inner = R - (i % 2 == 0 ? 7 : 4);
    p.drawLine(c + QPointF(inner * std::sin(a), -inner * std::cos(a)),
               c + QPointF(R * std::sin(a), -R * std::cos(a)));
  }
  // Spokes from the centre disc toward each direction.
  p.setPen(QPen(withOpacity(accent, 0.14), 1));
  for (int i = 0; i < 8; ++i) {
    const qreal a = i * 45 * std::numbers::pi / 180.0;
    const qreal from = centreDiameter / 2.0 + 4;
    // Each spoke stops 4 px short of the button circle on the ring and starts 4 px outside the
    // centre circle.
    const qreal to = r - buttonDiameter / 2.0 - 4;
    p.drawLine(c + QPointF(from * std::sin(a), -from * std::cos(a)),
               c + QPointF(to * std::sin(a), -to * std::cos(a)));
  }

  // The thin orange rim.
  p.setPen(QPen(withOpacity(accent, th.isDark() ? 0.65 : 0.55), 1.2));
  p.drawEllipse(c, R, R);

  // The centre (Brahmasthan).
  const QColor space(hud::space);
  const qreal cr = centreDiameter / 2.0;
  p.setPen(QPen(withOpacity(space, 0.85), 1.5));
  p.setBrush(withOpacity(space, th.isDark() ? 0.16 : 0.12));
  p.drawEllipse(c, cr, cr);
}

}  // namespace

// Draws on the GUI thread into the backdrop. The font shrinks one pixel at a time, not below 8,
// until the word fits 10 px inside the centre circle; anything still too wide is then cut to the
// text rect, which is 8 px narrower than the circle.
void CompassRose::_paintCentreLabel(QPainter& p, int side) {
  const QPointF c(side / 2.0, side / 2.0);
  const QColor space(hud::space);
  const qreal cr = centreDiameter / 2.0;
  const QString centre = tq("Centre");
  QFont f = hudFont(11, 800, 0, centre);
  qreal width = QFontMetricsF(f).horizontalAdvance(centre);
  // Long translations get a smaller size before they are cut.
  while (width > centreDiameter - 10 && f.pixelSize() > 8) {
    f.setPixelSize(f.pixelSize() - 1);
    width = QFontMetricsF(f).horizontalAdvance(centre);
  }
  p.setFont(f);
  p.setPen(readableTextColour(space));
  const QRectF textRect(c.x() - cr + 4, c.y() - cr, 2 * cr - 8, 2 * cr);
  p.drawText(textRect, Qt::AlignCenter, fittedText(QFontMetricsF(f), centre, textRect.width()));
}

// A change in the side, the theme's darkness or the device pixel ratio makes the cached backdrop
// stale.
CompassRose::RestKey CompassRose::_restKey() const {
  return {roseSize(), currentHudTheme().isDark(), devicePixelRatioF()};
}

// Everything the pool thread needs is captured by value: a copy of the theme plus each button's
// rect and colour. The rects are in widget coordinates, so the painter shifts left by the rose's
// offset to reach image coordinates.
PoolPicture CompassRose::_restPicture() const {
  const RestKey key = _restKey();
  const qreal left = (width() - key.side) / 2.0;
  std::vector<std::pair<QRectF, QColor>> buttons;
  buttons.reserve(_buttons.size());
  for (int i = 0; i < count(); ++i) buttons.emplace_back(buttonRect(i), elementColourOf(i));
  return PoolPicture{
      QSize(key.side, key.side) * key.dpr, key.dpr, QImage::Format_ARGB32_Premultiplied,
      Qt::transparent,
      [th = currentHudTheme(), side = key.side, left, buttons = std::move(buttons)](QPainter& bp) {
        paintDisc(bp, side, th);
        bp.translate(-left, 0);
        for (const auto& [rect, colour] : buttons)
          _paintOutline(bp, rect, colour, ButtonLook::Rest, th);
      }};
}

// Does nothing when the backdrop or a pending render already matches the current key. Otherwise
// any stale render is cancelled before a new one starts.
void CompassRose::paintAhead() {
  const RestKey key = _restKey();
  if ((!_backdrop.isNull() && _backdropKey == key) ||
      (!_restAhead.isNull() && _restAheadKey == key))
    return;
  _restAhead.cancel();
  _restAhead = PendingRender::start(_restPicture());
  _restAheadKey = key;
}

void CompassRose::paintEvent(QPaintEvent*) {
  const HudTheme& th = currentHudTheme();
  const int side = roseSize();
  const qreal left = (width() - side) / 2.0;
  const RestKey key = _restKey();
  if (_backdrop.isNull() || _backdropKey != key) {
    // The disc and every button at rest, drawn once: a paint then adds only the selected,
    // hovered and focused buttons. The outlines are filled on a pool thread (started ahead
    // of the paint when the window could); the text is drawn here.
    QImage backdrop;
    // A render started ahead for the same key is used; otherwise the stale one is cancelled and
    // the picture is rendered now.
    if (!_restAhead.isNull() && _restAheadKey == key) {
      backdrop = _restAhead.take();
    } else {
      _restAhead.cancel();
      backdrop = renderOnPoolThread(_restPicture());
    }
    {
      // The painter lives only inside this block, so painting on the image ends before it is
      // turned into a pixmap.
      QPainter bp(&backdrop);
      bp.setRenderHint(QPainter::Antialiasing);
      bp.setRenderHint(QPainter::TextAntialiasing);
      _paintCentreLabel(bp, side);
      bp.translate(-left, 0);
      for (int i = 0; i < count(); ++i) _paintButtonCode(bp, i, ButtonLook::Rest);
    }
    _backdrop = QPixmap::fromImage(std::move(backdrop));
    _backdropKey = key;
  }

  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.drawPixmap(QPointF(left, 0), _backdrop);
  // Selected takes precedence over hover for a button's look. The focus ring is a dashed circle 5
  // px outside the button, drawn only while the rose has focus.
  for (int i = 0; i < count(); ++i) {
    const bool selected = codeOf(i) == _selected;
    if (selected || i == _hover) {
      const ButtonLook look = selected ? ButtonLook::Selected : ButtonLook::Hover;
      _paintButtonOutline(p, i, look);
      _paintButtonCode(p, i, look);
    }
    if (hasFocus() && i == _focus) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(th.primary, 2, Qt::DashLine));
      p.drawEllipse(buttonRect(i).adjusted(-5, -5, 5, 5));
    }
  }
}

void CompassRose::_paintButtonOutline(QPainter& p, int index, ButtonLook look) const {
  _paintOutline(p, buttonRect(index), elementColourOf(index), look, currentHudTheme());
}

// Static so the pool-thread lambda can draw without the widget. Each outline is inset by half its
// stroke width, 1.25 for the 2.5 px selected stroke and 0.6 for 1.2 px, so the stroke stays inside
// the button rect.
void CompassRose::_paintOutline(QPainter& p, const QRectF& r, const QColor& c, ButtonLook look,
                                const HudTheme& th) {
  if (look == ButtonLook::Selected) {
    paintRoundGlow(p, r.center(), buttonDiameter / 2.0, neonGlow(c, 1.2));
    p.setBrush(c);
    p.setPen(QPen(th.isDark() ? c.lighter(135) : c.darker(130), 2.5));
    p.drawEllipse(r.adjusted(1.25, 1.25, -1.25, -1.25));
    return;
  }
  // Rest and hover fills blend the element colour over the surface in the dark theme or over white
  // in the light theme, at 0.14 at rest and 0.26 on hover.
  p.setBrush(over(c, look == ButtonLook::Hover ? 0.26 : 0.14,
                  th.isDark() ? th.surface : QColor(Qt::white)));
  p.setPen(QPen(withOpacity(c, 0.8), 1.2));
  p.drawEllipse(r.adjusted(0.6, 0.6, -0.6, -0.6));
}

// Rest codes are drawn once into the backdrop; selected and hovered codes are drawn again over
// their repainted outlines on every paint.
void CompassRose::_paintButtonCode(QPainter& p, int index, ButtonLook look) const {
  const QRectF r = buttonRect(index);
  p.setFont(hudFont(18, 900));
  if (look == ButtonLook::Selected) {
    // A soft shade under the white code keeps it readable on the pale element colours.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(r.translated(0, 1), Qt::AlignCenter, codeOf(index));
    p.setPen(Qt::white);
  } else {
    p.setPen(readableTextColour(elementColourOf(index)));
  }
  p.drawText(r, Qt::AlignCenter, codeOf(index));
}

}  // namespace vaastu
