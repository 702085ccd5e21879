/*
 * Draws the application's widgets in the current HUD theme as a proxy over Fusion, falling back to
 * Fusion for anything it does not handle. polish prepares each widget: hover tracking, a styled
 * background for the widgets PE_Widget paints, no auto-filled backgrounds inside scroll areas, and
 * a theme palette, with themed widgets tagged so refreshThemedWidgets can reapply palettes after a
 * theme switch. The metric, size and sub-rect overrides share the field insets and arrow widths
 * that the draw methods paint into. buttonLook is the single source of colour, padding, radius and
 * weight, used for both sizing and painting push buttons. Busy progress bars register with one
 * shared ticker that repaints them until none is visible.
 */
#include "theme/hud_style.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "theme/theme.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

// Field insets: the border plus the padding around the text.
constexpr int kFieldPadX = 11;
constexpr int kFieldPadY = 7;
constexpr int kFieldRadius = 12;
// Width of the combo box's arrow column at the right of the field; sizeFromContents and
// subControlRect both use it, so the size hint and the edit field agree.
constexpr int kComboArrowWidth = 28;
constexpr int kSpinArrowWidth = 22;
// Scroll bar thickness; kScrollBarMargin insets the groove on every side, so the handle is 10 −
// 2·2 = 6 pixels thick.
constexpr int kScrollBarExtent = 10;
constexpr int kScrollBarMargin = 2;
constexpr int kIndicatorSize = 18;
constexpr int kMenuItemRadius = 8;
constexpr int kMenuPadding = 6;
// Styled tool buttons come out three pixels larger each way than their padding says; kept so
// the title bar's buttons keep their size.
constexpr int kToolButtonExtra = 3;
// Marks the widgets whose palette comes from the theme, for a theme switch to refresh.
constexpr char kThemedProperty[] = "hudThemed";

// False for a null widget, so callers can pass a parent that may be absent.
bool named(const QWidget* w, QLatin1String name) {
  return w && w->objectName() == name;
}

// An unset dynamic property gives an invalid QVariant, which toBool turns into false.
bool flag(const QWidget* w, const char* property) {
  return w && w->property(property).toBool();
}

// True only for a direct child of the widget named snackBar, not for the snack bar itself or
// deeper descendants.
bool inSnackBar(const QWidget* w) {
  return w && named(w->parentWidget(), QLatin1String("snackBar"));
}

bool isTextEdit(const QWidget* w) {
  return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A line edit inside a spin box or a combo box: the outer widget draws the field.
bool isEmbeddedEdit(const QWidget* w) {
  // A widget without a parent counts as not embedded.
  const QWidget* parent = w ? w->parentWidget() : nullptr;
  return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
}

// The list of a drop-down, or the frame that holds it.
bool isDropDownList(const QWidget* w) {
  if (!w) return false;
  // Matched by class name with inherits, as this Qt-internal container has no public type to
  // qobject_cast to.
  if (w->inherits("QComboBoxPrivateContainer")) return true;
  const QWidget* parent = w->parentWidget();
  return qobject_cast<const QAbstractItemView*>(w) && parent &&
         parent->inherits("QComboBoxPrivateContainer");
}

// Fills first, then strokes; either step is skipped when its colour is invalid or fully
// transparent, and the stroke also when the width is zero, so the default border means fill only.
// The stroke is inset by half its width and its radius reduced to match: a 2-pixel border on a
// 12-radius rect is drawn 1 pixel in with radius 11, staying inside r. Saving and restoring keeps
// the antialiasing hint, pen and brush from leaking to the caller.
void roundedRect(QPainter* p, const QRectF& r, qreal radius, const QColor& fill,
                 const QColor& border = QColor(), qreal borderWidth = 0) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const bool stroke = borderWidth > 0 && border.isValid() && border.alpha() > 0;
  if (fill.isValid() && fill.alpha() > 0) {
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawRoundedRect(r, radius, radius);
  }
  if (stroke) {
    const qreal h = borderWidth / 2;
    p->setPen(QPen(border, borderWidth));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(r.adjusted(h, h, -h, -h), radius - h, radius - h);
  }
  p->restore();
}

// Busy progress bars have no timer of their own: one timer repaints the visible ones.
class BusyTicker : public QObject {
 public:
  static BusyTicker& instance() {
    // Created on first use and parented to the application object, so it is deleted with it.
    static BusyTicker* ticker = new BusyTicker(qApp);
    return *ticker;
  }
  void add(QProgressBar* bar) {
    // Destroyed bars leave null QPointers; dropping them first keeps the list from growing with
    // dead entries.
    _bars.removeAll(nullptr);
    if (!_bars.contains(bar)) _bars.append(bar);
    // Restarts the timer when a busy bar paints after a tick has stopped it.
    if (!_timer.isActive()) _timer.start();
  }
  // The position in a 1400 ms cycle as a fraction from 0 up to but not including 1, read from one
  // clock shared by all bars, so every busy bar moves in step; 2100 ms elapsed gives 700 / 1400 =
  // 0.5.
  static qreal phase() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return static_cast<qreal>(clock.elapsed() % 1400) / 1400.0;
  }

 private:
  explicit BusyTicker(QObject* parent) : QObject(parent) {
    // 40 ms, about 25 repaints a second.
    _timer.setInterval(40);
    connect(&_timer, &QTimer::timeout, this, [this] {
      bool any = false;
      for (const QPointer<QProgressBar>& bar : std::as_const(_bars)) {
        // Only bars still in busy mode (range 0 to 0) and visible are repainted; a bar given a
        // real range or hidden no longer keeps the timer alive.
        if (bar && bar->minimum() == 0 && bar->maximum() == 0 && bar->isVisible()) {
          bar->update();
          any = true;
        }
      }
      // Stops once a tick finds nothing to repaint; the next busy paint calls add and starts it
      // again, so hidden bars cost no ticks.
      if (!any) {
        _bars.removeAll(nullptr);
        _timer.stop();
      }
    });
  }
  QList<QPointer<QProgressBar>> _bars;
  QTimer _timer;
};

// The theme colours a widget's palette takes from this style; false when it takes none.
bool applyThemePalette(QWidget* w) {
  const HudTheme& th = currentHudTheme();
  if (auto* label = qobject_cast<QLabel*>(w)) {
    QColor colour;
    // The snack bar check comes first, so a role property on a snack bar label is ignored.
    if (inSnackBar(w) || named(w, QLatin1String("snackBar"))) {
      colour = th.snackText;
    } else {
      const QVariant role = label->property("role");
      if (role.isValid()) {
        const QString r = role.toString();
        if (r == QLatin1String("secondary"))
          colour = th.onSurfaceVariant;
        else if (r == QLatin1String("accent"))
          colour = th.primary;
      }
    }
    if (!colour.isValid()) return false;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    label->setPalette(pal);
    return true;
  }
  if (isDropDownList(w)) {
    // The same selection fill and text that CE_MenuItem uses for a drop-down's items, so items
    // drawn by the list view match items drawn by the style.
    const ListSelectionLook sel = listSelectionLook(th, true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, th.surface);
    pal.setColor(QPalette::Text, th.onSurface);
    pal.setColor(QPalette::Highlight, sel.fill);
    pal.setColor(QPalette::HighlightedText, sel.text);
    w->setPalette(pal);
    return true;
  }
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || isTextEdit(w) ||
      qobject_cast<QComboBox*>(w)) {
    // Selected text keeps the text colour on the accent's tint.
    QPalette pal = w->palette();
    // The accent at 0.45 opacity as the selection background, with the normal text colour on top.
    pal.setColor(QPalette::Highlight, withOpacity(th.primary, 0.45));
    pal.setColor(QPalette::HighlightedText, th.onSurface);
    w->setPalette(pal);
    return true;
  }
  return false;
}

// The width of the check-mark column of a menu with checkable items (not of a drop-down's list).
int menuCheckColumn(const QStyleOptionMenuItem* item, const QWidget* widget) {
  // 26 pixels only for a QMenu with checkable items; a drop-down's items come with their QComboBox
  // as the widget and get 0, as CE_MenuItem marks their chosen item by text colour instead.
  return item->menuHasCheckableItems && qobject_cast<const QMenu*>(widget) ? 26 : 0;
}

}  // namespace

ButtonKind buttonKind(const QWidget* button) {
  if (!button) return ButtonKind::Outlined;
  // The chip and segment flags are checked before variant, so a chip with variant "filled" is
  // still a Chip. No widget, no variant, or an unknown value gives Outlined.
  if (flag(button, "chip")) return ButtonKind::Chip;
  if (flag(button, "segment")) return ButtonKind::Segment;
  const QVariant variant = button->property("variant");
  if (!variant.isValid()) return ButtonKind::Outlined;
  const QString v = variant.toString();
  if (v == QLatin1String("filled")) return ButtonKind::Filled;
  if (v == QLatin1String("tonal")) return ButtonKind::Tonal;
  if (v == QLatin1String("text")) return ButtonKind::Text;
  if (v == QLatin1String("fab")) return ButtonKind::Fab;
  return ButtonKind::Outlined;
}

// Hover and press count only when the button is enabled, but checked counts even when it is
// disabled. The text colour and 16×8 padding set before the switch hold for every kind that does
// not override them; fields the switch leaves alone keep ButtonLook's own defaults.
ButtonLook buttonLook(const HudTheme& th, ButtonKind kind, QStyle::State state) {
  const bool enabled = state & QStyle::State_Enabled;
  const bool hover = enabled && (state & QStyle::State_MouseOver);
  const bool pressed = enabled && (state & QStyle::State_Sunken);
  const bool checked = state & QStyle::State_On;
  auto a = [&th](qreal o) { return withOpacity(th.primary, o); };
  const QColor disabledText = withOpacity(th.onSurface, 0.38);
  // On the light theme the accent on its own 18 % tint falls just short of 4.5:1; a shade
  // darker keeps the hue and reads.
  const QColor selectedText = th.isDark() ? th.primary : th.primary.darker(115);
  const QColor none(Qt::transparent);
  ButtonLook l;
  l.text = enabled ? th.primary : disabledText;
  l.padding = QMargins(16, 8, 16, 8);
  switch (kind) {
    case ButtonKind::Outlined:
      // Pressed wins over hover: 0.16 opacity, then 0.08, otherwise transparent.
      l.fill = pressed ? a(0.16) : hover ? a(0.08) : none;
      l.borderWidth = 1;
      l.border = enabled ? a(0.60) : th.outline;
      break;
    case ButtonKind::Filled:
    case ButtonKind::Fab:
      if (!enabled) {
        l.fill = th.outline;
      } else if (hover && kind == ButtonKind::Filled) {
        l.fill = th.isDark() ? th.primary.lighter(112) : th.primary.darker(112);
      } else {
        l.fill = th.primary;
      }
      l.text = enabled ? th.onPrimary : disabledText;
      if (kind == ButtonKind::Fab) {
        l.radius = 16;
        l.padding = QMargins(18, 14, 18, 14);
      }
      break;
    case ButtonKind::Tonal:
      // Tonal has the same fill in every state and keeps the default text colour, accent or
      // disabled grey.
      l.fill = a(0.18);
      break;
    case ButtonKind::Text:
      l.fill = pressed ? a(0.16) : hover ? a(0.08) : none;
      l.padding = QMargins(10, 8, 10, 8);
      break;
    case ButtonKind::Chip:
      l.fill = checked ? a(0.18) : th.chipFill;
      l.text = !enabled ? disabledText : checked ? selectedText : th.onSurface;
      l.borderWidth = 1;
      l.border = checked ? a(0.50) : th.outline;
      l.radius = 16;
      l.padding = QMargins(12, 6, 12, 6);
      // Keeps a chip's label area at least 20 pixels tall; with 6 + 6 padding and a 1-pixel border
      // on each side, a chip is at least 34 pixels high.
      l.minLabelHeight = 20;
      l.weight = 600;
      break;
    case ButtonKind::Segment:
      l.fill = checked ? a(0.18) : none;
      l.text = !enabled ? disabledText : checked ? selectedText : th.onSurface;
      l.borderWidth = 1;
      l.border = a(0.50);
      l.padding = QMargins(12, 7, 12, 7);
      l.weight = 600;
      break;
  }
  return l;
}

ListSelectionLook listSelectionLook(const HudTheme& th, bool dropDownList) {
  // Both use the accent at 0.14 opacity; a drop-down list shows the selected item's text in the
  // accent, while other lists and menus keep the normal text colour.
  return {withOpacity(th.primary, 0.14), dropDownList ? th.primary : th.onSurface};
}

// An on indicator is filled and outlined in the accent, or in the disabled grey; an off one is
// hollow with a variant or disabled outline. The mark is always onPrimary, drawn over the fill.
IndicatorLook indicatorLook(const HudTheme& th, bool on, bool enabled) {
  IndicatorLook l;
  const QColor accent = enabled ? th.primary : withOpacity(th.onSurface, 0.38);
  l.fill = on ? accent : QColor(Qt::transparent);
  l.outline = on ? accent : enabled ? th.onSurfaceVariant : withOpacity(th.onSurface, 0.38);
  l.mark = th.onPrimary;
  return l;
}

// QProxyStyle takes ownership of the created Fusion style; every case not handled below falls back
// to it.
HudStyle::HudStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  setObjectName(QStringLiteral("hud"));
}

void installHudStyle() {
  // Does nothing when a HudStyle is already installed, so a second call does not replace the style
  // and re-polish every widget.
  if (qobject_cast<HudStyle*>(QApplication::style())) return;
  QApplication::setStyle(new HudStyle);
}

// Visits only widgets that polish tagged with the hudThemed property; applyThemePalette reads
// currentHudTheme again, so this is called after the theme has changed.
void HudStyle::refreshThemedWidgets() {
  const auto widgets = QApplication::allWidgets();
  for (QWidget* w : widgets)
    if (w->property(kThemedProperty).toBool()) applyThemePalette(w);
}

const QPixmap& HudStyle::glyph(std::string_view name, int size, const QColor& colour,
                               qreal dpr) const {
  // The cache key is the name, size, ARGB colour in hex and device pixel ratio, so each
  // combination is drawn with iconPixmap once and reused on later paints.
  const QString key = QString::fromLatin1(name.data(), qsizetype(name.size())) + QLatin1Char('/') +
                      QString::number(size) + QLatin1Char('/') +
                      QString::number(colour.rgba(), 16) + QLatin1Char('/') + QString::number(dpr);
  auto it = _glyphs.find(key);
  if (it == _glyphs.end()) it = _glyphs.insert(key, iconPixmap(name, size, colour));
  return *it;
}

void HudStyle::polish(QWidget* w) {
  // The base polish runs first, so the settings below override Fusion's.
  QProxyStyle::polish(w);
  if (qobject_cast<QPushButton*>(w)) {
    // WA_Hover makes Qt send hover events and repaint on enter and leave, which the
    // State_MouseOver looks in buttonLook depend on.
    w->setAttribute(Qt::WA_Hover);
    // The weight the button is drawn in, so that code measuring its font measures the text.
    const int weight = buttonLook(currentHudTheme(), buttonKind(w), State_Enabled).weight;
    if (w->font().weight() != weight) {
      QFont f = w->font();
      f.setWeight(static_cast<QFont::Weight>(weight));
      w->setFont(f);
    }
  } else if (qobject_cast<QToolButton*>(w)) {
    w->setAttribute(Qt::WA_Hover);
  } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
    // Caps the bar at the 6-pixel height that sizeFromContents gives it.
    bar->setMaximumHeight(6);
  } else if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) {
    // A size policy set after word wrap drops its height-for-width; a wrapped label without
    // it is laid out at the height of its compact size hint, a line or two too tall.
    QSizePolicy policy = label->sizePolicy();
    if (!policy.hasHeightForWidth()) {
      policy.setHeightForWidth(true);
      label->setSizePolicy(policy);
    }
  }
  // Painted through PE_Widget: the shell's chrome, card frames, dividers, messages, dialogs.
  if (flag(w, "card") || flag(w, "centreCard") || flag(w, "divider") ||
      named(w, QLatin1String("snackBar")) || named(w, QLatin1String("titleBar")) ||
      named(w, QLatin1String("sideRail")) || named(w, QLatin1String("sideRailScroll")) ||
      named(w, QLatin1String("drawerPanel")) || named(w, QLatin1String("railDivider")) ||
      (w->isWindow() && qobject_cast<QDialog*>(w)))
    w->setAttribute(Qt::WA_StyledBackground);
  // Scroll areas show what is under them: their viewport and content paint no background.
  if (auto* area = qobject_cast<QScrollArea*>(w)) {
    // Only the viewport and any content widget present at polish time are changed here; a content
    // widget set later is handled by the else branch if it is polished while its parent is the
    // viewport.
    area->viewport()->setAutoFillBackground(false);
    if (QWidget* content = area->widget()) content->setAutoFillBackground(false);
  } else if (QWidget* parent = w->parentWidget()) {
    // Applies only when the parent is the viewport of a QScrollArea, that is, the grandparent is
    // the area and the parent is its viewport.
    auto* area = qobject_cast<QScrollArea*>(parent->parentWidget());
    if (area && area->viewport() == parent) w->setAutoFillBackground(false);
  }
  // Text edits are drawn as fields by CE_ShapedFrame; a filled viewport would cover the rounded
  // field's fill.
  if (isTextEdit(w)) static_cast<QAbstractScrollArea*>(w)->viewport()->setAutoFillBackground(false);
  // Tagged only when a palette was applied, so refreshThemedWidgets revisits just these widgets.
  if (applyThemePalette(w)) w->setProperty(kThemedProperty, true);
}

void HudStyle::unpolish(QWidget* w) {
  QProxyStyle::unpolish(w);
}

int HudStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                          const QWidget* widget) const {
  switch (metric) {
    case PM_ScrollBarExtent:
      return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
      // The minimum handle length, the same 32 that the scroll bar's slider rect is clamped to.
      return 32;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return kIndicatorSize;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return 8;
    case PM_MenuPanelWidth:
      return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      return kMenuPadding;
    case PM_ToolTipLabelFrameWidth:
      return 4;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
      // The label does not shift when pressed; drawPushButton places it itself.
      return 0;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int HudStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_Menu_Mask:
      // Gives menus a rounded window mask that matches the 12-radius border PE_PanelMenu strokes;
      // the mask comes from a polygon, so its edge is not antialiased.
      if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData)) {
        if (option && qobject_cast<const QMenu*>(widget)) {
          QPainterPath path;
          path.addRoundedRect(QRectF(option->rect), 12, 12);
          mask->region = QRegion(path.toFillPolygon().toPolygon());
          // 1 tells the caller the mask was filled in; any other widget or missing option returns
          // 0 and keeps a rectangular window.
          return 1;
        }
      }
      return 0;
    case SH_ComboBox_Popup:  // a plain list under the field, not a menu over it
    // Scroll bars stay shown instead of fading, and the scroll view's frame goes around the scroll
    // bars as well as the contents.
    case SH_ScrollBar_Transient:
    case SH_ScrollView_FrameOnlyAroundContents:
      return 0;
    case SH_ToolTipLabel_Opacity:
      // Tool tips are fully opaque.
      return 255;
    default:
      return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}

QSize HudStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
  switch (type) {
    case CT_PushButton:
      if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        const ButtonLook l = buttonLook(currentHudTheme(), buttonKind(widget), b->state);
        QSize s = size;
        // The text was measured in the widget's font; it is drawn in the button's weight.
        if (!b->text.isEmpty() && widget && widget->font().weight() != l.weight) {
          QFont f = widget->font();
          f.setWeight(static_cast<QFont::Weight>(l.weight));
          const QFontMetrics fm(f);
          s.rwidth() += fm.size(Qt::TextShowMnemonic, b->text).width() -
                        b->fontMetrics.size(Qt::TextShowMnemonic, b->text).width();
        }
        // Height is raised to minLabelHeight before padding and border are added.
        s.setHeight(std::max(s.height(), l.minLabelHeight));
        // For an outlined button with a 17-pixel label, this gives 17 + 16 + 2 = 35 pixels of
        // height and adds 32 + 2 to the width.
        s += QSize(l.padding.left() + l.padding.right() + 2 * l.borderWidth,
                   l.padding.top() + l.padding.bottom() + 2 * l.borderWidth);
        return s;
      }
      break;
    case CT_ToolButton:
      // Twelve pixels of padding plus kToolButtonExtra each way; a 24-pixel icon gives a 39-pixel
      // button.
      return size + QSize(12 + kToolButtonExtra, 12 + kToolButtonExtra);
    case CT_LineEdit:
      // Only framed line edits get the field padding; frameless ones (lineWidth 0) keep Fusion's
      // size.
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option);
          f && f->lineWidth > 0)
        return size + QSize(2 * kFieldPadX, 2 * kFieldPadY);
      break;
    case CT_ComboBox:
      // The left padding, the arrow column with its 1-pixel gap, and 20 more pixels of width; the
      // height gets the vertical padding on both sides.
      return size + QSize(kFieldPadX + kComboArrowWidth + 1 + 20, 2 * kFieldPadY);
    // The incoming height is ignored: a 16-pixel font line gives 16 + 2 + 14 = 32.
    case CT_SpinBox:
      // As tall as a line edit: one text line, its margins and the field's padding.
      return QSize(size.width() + kFieldPadX + kSpinArrowWidth + 4,
                   option->fontMetrics.height() + 2 + 2 * kFieldPadY);
    case CT_ProgressBar:
      return QSize(size.width(), 6);
    case CT_MenuItem:
      if (const auto* m = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        if (m->menuItemType == QStyleOptionMenuItem::Separator) return QSize(size.width(), 9);
        const int icon = m->maxIconWidth;
        const int check = menuCheckColumn(m, widget);
        // A second column (a shortcut, a time) keeps its distance from the text.
        const int gap = m->reservedShortcutWidth > 0 ? 24 : 0;
        // An 8-pixel left inset, the icon column, the text, 18 pixels on the right, the check
        // column and the gap; the height adds 16 to at least 18. A checkable QMenu item with no
        // icon and 100 pixels of text is 8 + 100 + 18 + 26 = 152 wide and 34 high.
        return QSize(8 + icon + size.width() + 18 + check + gap, std::max(size.height(), 18) + 16);
      }
      break;
    default:
      break;
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect HudStyle::subElementRect(SubElement element, const QStyleOption* option,
                               const QWidget* widget) const {
  switch (element) {
    case SE_ShapedFrameContents:
      if (flag(widget, "card") || flag(widget, "centreCard"))
        return option->rect.adjusted(1, 1, -1, -1);
      if (named(widget, QLatin1String("snackBar"))) return option->rect.adjusted(15, 11, -15, -11);
      // A text edit's content sits inside the same insets as a line edit's text.
      if (isTextEdit(widget))
        return option->rect.adjusted(kFieldPadX, kFieldPadY, -kFieldPadX, -kFieldPadY);
      // Scroll areas use their whole rect, as CE_ShapedFrame draws no frame for them.
      if (qobject_cast<const QScrollArea*>(widget)) return option->rect;
      break;
    case SE_LineEditContents:
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option);
          f && f->lineWidth > 0)
        return option->rect.adjusted(kFieldPadX, kFieldPadY, -kFieldPadX, -kFieldPadY);
      break;
    default:
      break;
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

QRect HudStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                               SubControl sub, const QWidget* widget) const {
  const QRect r = option->rect;
  switch (control) {
    case CC_ComboBox:
      switch (sub) {
        case SC_ComboBoxFrame:
          return r;
        case SC_ComboBoxEditField:
          // The edit field stops before the arrow column and its 1-pixel gap.
          return r.adjusted(kFieldPadX, kFieldPadY, -(kComboArrowWidth + 1), -kFieldPadY);
        case SC_ComboBoxArrow:
          // The arrow column is the right 28 pixels, ending one pixel short of the right edge and
          // inset one pixel at top and bottom, so it clears the field border.
          return QRect(r.right() - kComboArrowWidth, r.top() + 1, kComboArrowWidth, r.height() - 2);
        default:
          break;
      }
      break;
    case CC_SpinBox:
      if (const auto* s = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
        const bool buttons = s->buttonSymbols != QAbstractSpinBox::NoButtons;
        // With buttons, the edit field leaves room for the arrow column plus 2 pixels; without
        // them, only the field padding on the right.
        const int arrows = buttons ? kSpinArrowWidth + 2 : kFieldPadX;
        // The arrow column is 22 pixels wide, ends 2 pixels from the right edge, and is inset 3
        // pixels at top and bottom.
        const QRect column(r.right() - kSpinArrowWidth - 1, r.top() + 3, kSpinArrowWidth,
                           r.height() - 6);
        switch (sub) {
          case SC_SpinBoxFrame:
            return r;
          case SC_SpinBoxEditField:
            return r.adjusted(kFieldPadX, 1, -arrows, -1);
          case SC_SpinBoxUp:
            // Up takes the top half and down takes the rest, so an odd height gives the extra
            // pixel to down: 25 splits into 12 and 13.
            return buttons ? QRect(column.x(), column.y(), column.width(), column.height() / 2)
                           : QRect();
          case SC_SpinBoxDown:
            return buttons ? QRect(column.x(), column.y() + column.height() / 2, column.width(),
                                   column.height() - column.height() / 2)
                           : QRect();
          default:
            break;
        }
      }
      break;
    case CC_ScrollBar:
      if (const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        const bool horizontal = sb->orientation == Qt::Horizontal;
        const QRect groove =
            r.adjusted(kScrollBarMargin, kScrollBarMargin, -kScrollBarMargin, -kScrollBarMargin);
        const int length = horizontal ? groove.width() : groove.height();
        // The range is computed in 64 bits, so maximum − minimum cannot overflow an int.
        const qint64 range = qint64(sb->maximum) - sb->minimum;
        int handle = length;
        if (range > 0) {
          // The handle's share of the groove is page / (range + page); a 200-pixel groove with
          // range 0–300 and page 100 gives 200 · 100 / 400 = 50. The clamp keeps it at least 32,
          // unless the groove is shorter, and never longer than the groove.
          handle = static_cast<int>(qint64(length) * sb->pageStep / (range + sb->pageStep));
          handle = std::clamp(handle, std::min(32, length), length);
        }
        // Maps the slider position onto 0 … length − handle, honouring upsideDown; an empty range
        // puts a full-length handle at the start.
        const int pos = range > 0
                            ? sliderPositionFromValue(sb->minimum, sb->maximum, sb->sliderPosition,
                                                      length - handle, sb->upsideDown)
                            : 0;
        auto span = [&](int from, int len) {
          return horizontal ? QRect(groove.x() + from, groove.y(), len, groove.height())
                            : QRect(groove.x(), groove.y() + from, groove.width(), len);
        };
        switch (sub) {
          case SC_ScrollBarGroove:
            return groove;
          case SC_ScrollBarSlider:
            return span(pos, handle);
          case SC_ScrollBarSubPage:
            return span(0, pos);
          case SC_ScrollBarAddPage:
            // The add page runs from the end of the handle to the end of the groove.
            return span(pos + handle, length - pos - handle);
          default:
            // The line-step buttons get empty rects, so the bar has no arrows to draw or click.
            return QRect();
        }
      }
      break;
    default:
      break;
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

void HudStyle::drawField(QPainter* p, const QRect& rect, bool focused) const {
  const HudTheme& th = currentHudTheme();
  // Focus shows as a 2-pixel accent border instead of the 1-pixel outline; roundedRect keeps both
  // inside rect.
  roundedRect(p, rect, kFieldRadius, th.fieldFill, focused ? th.primary : th.outline,
              focused ? 2 : 1);
}

void HudStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                             const QWidget* w) const {
  const HudTheme& th = currentHudTheme();
  auto a = [&th](qreal o) { return withOpacity(th.primary, o); };
  const QRect r = option->rect;
  switch (element) {
    case PE_Widget: {
      // With no widget there is nothing to match against, so painting falls through to Fusion.
      if (!w) break;
      if (named(w, QLatin1String("titleBar"))) {
        p->fillRect(r, th.appBar);
        // A 1-pixel accent line along the bottom row.
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), a(0.35));
        return;
      }
      if (named(w, QLatin1String("sideRail")) || named(w, QLatin1String("sideRailScroll"))) {
        p->fillRect(r, th.navigation);
        return;
      }
      if (named(w, QLatin1String("drawerPanel"))) {
        p->fillRect(r, th.drawer);
        // A 1-pixel accent line along the right column.
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), a(0.35));
        return;
      }
      if (named(w, QLatin1String("railDivider")) || flag(w, "divider")) {
        p->fillRect(r, th.outline);
        return;
      }
      if (named(w, QLatin1String("snackBar"))) {
        roundedRect(p, r, 10, th.snackBackground, a(0.50), 1);
        return;
      }
      if (flag(w, "card")) {
        roundedRect(p, r, 16, th.isDark() ? withOpacity(th.surface, 0.92) : th.surface,
                    a(th.isDark() ? 0.30 : 0.22), 1);
        return;
      }
      if (flag(w, "centreCard")) {
        // Centre cards take their colours from hud::space instead of the theme.
        const QColor space(hud::space);
        roundedRect(p, r, 16, withOpacity(space, 0.10), withOpacity(space, 0.45), 1);
        return;
      }
      if (w->isWindow() && qobject_cast<const QDialog*>(w)) {
        p->fillRect(r, th.surface);
        p->setPen(a(0.35));
        p->drawRect(r.adjusted(0, 0, -1, -1));
        return;
      }
      // Other widgets with a styled background fall through to Fusion.
      break;
    }
    case PE_PanelButtonCommand: {
      // The same look drawPushButton uses, so a bevel drawn alone matches a full button.
      const ButtonLook l = buttonLook(th, buttonKind(w), option->state);
      roundedRect(p, r, l.radius, l.fill, l.border, l.borderWidth);
      return;
    }
    case PE_PanelLineEdit:
    case PE_FrameLineEdit:
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        // Framed edits get the rounded field. A frameless edit paints only a flat base, and none
        // inside a spin or combo box, whose field is drawn by the outer widget; the frame
        // primitive of a frameless edit draws nothing.
        if (f->lineWidth > 0) {
          drawField(p, r, option->state & State_HasFocus);
        } else if (!isEmbeddedEdit(w) && element == PE_PanelLineEdit) {
          p->fillRect(r, option->palette.brush(QPalette::Base));
        }
      }
      return;
    case PE_FrameFocusRect: {
      // The focus ring shows only after keyboard navigation, not after a mouse click.
      if (!(option->state & State_KeyboardFocusChange)) return;
      roundedRect(p, r, 6, QColor(), th.primary, focusRingWidth);
      return;
    }
    case PE_IndicatorCheckBox: {
      // Partially checked counts as on: the box is filled, and a dash is drawn in place of the
      // tick.
      const bool on = option->state & (State_On | State_NoChange);
      const IndicatorLook l = indicatorLook(th, on, option->state & State_Enabled);
      const QRectF box = QRectF(r).adjusted(1, 1, -1, -1);
      if (on)
        roundedRect(p, box, 4, l.fill);
      else
        roundedRect(p, box, 4, QColor(), l.outline, 2);
      // The hover tint is shown only on an enabled, unchecked box.
      if (option->state & State_MouseOver && option->state & State_Enabled && !on)
        roundedRect(p, box, 4, a(0.12));
      p->save();
      p->setRenderHint(QPainter::Antialiasing);
      p->setPen(QPen(l.mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      const qreal x = box.x(), y = box.y(), s = box.width();
      if (option->state & State_NoChange) {
        p->drawLine(QPointF(x + s * 0.25, y + s / 2), QPointF(x + s * 0.75, y + s / 2));
      } else if (option->state & State_On) {
        // Points are fractions of the box width, so the tick scales with the box: the 18-pixel
        // indicator is 16 pixels after the 1-pixel inset.
        const QPointF tick[] = {{x + s * 0.22, y + s * 0.52},
                                {x + s * 0.42, y + s * 0.72},
                                {x + s * 0.78, y + s * 0.30}};
        p->drawPolyline(tick, 3);
      }
      p->restore();
      return;
    }
    case PE_IndicatorRadioButton: {
      const bool on = option->state & State_On;
      const IndicatorLook l = indicatorLook(th, on, option->state & State_Enabled);
      // Inset by 2 so the 2-pixel pen stays inside the indicator rect.
      const QRectF ring = QRectF(r).adjusted(2, 2, -2, -2);
      p->save();
      p->setRenderHint(QPainter::Antialiasing);
      if (option->state & State_MouseOver && option->state & State_Enabled) {
        p->setPen(Qt::NoPen);
        p->setBrush(a(0.12));
        p->drawEllipse(ring);
      }
      p->setPen(QPen(l.outline, 2));
      p->setBrush(Qt::NoBrush);
      p->drawEllipse(ring);
      if (on) {
        p->setPen(Qt::NoPen);
        p->setBrush(l.fill);
        // The inner dot is half the ring's diameter: an 18-pixel indicator gives a 14-pixel ring
        // and a 7-pixel dot.
        const qreal d = ring.width() * 0.5;
        p->drawEllipse(QRectF(ring.center().x() - d / 2, ring.center().y() - d / 2, d, d));
      }
      p->restore();
      return;
    }
    case PE_PanelMenu:
    case PE_FrameMenu:
      // The frame primitive draws nothing; the panel paints fill and border together, so the
      // border is not drawn twice.
      if (element == PE_FrameMenu) return;
      // Menus get a rounded border matching their SH_Menu_Mask; other popup panels get a square
      // one.
      if (qobject_cast<const QMenu*>(w)) {
        p->fillRect(r, th.surface);
        roundedRect(p, r, 12, QColor(), a(0.35), 1);
      } else {
        p->fillRect(r, th.surface);
        p->setPen(a(0.35));
        p->drawRect(r.adjusted(0, 0, -1, -1));
      }
      return;
    case PE_PanelTipLabel:
      p->fillRect(r, th.surfaceContainerHighest);
      p->setPen(th.outline);
      p->drawRect(r.adjusted(0, 0, -1, -1));
      return;
    case PE_IndicatorArrowDown:
      if (qobject_cast<const QToolButton*>(w)) return;  // tool buttons show no menu mark
      break;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(element, option, p, w);
}

void HudStyle::drawPushButton(const QStyleOption* option, QPainter* p, const QWidget* w) const {
  const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (!b) return;
  const HudTheme& th = currentHudTheme();
  const ButtonLook l = buttonLook(th, buttonKind(w), b->state);
  const QRect r = b->rect;
  roundedRect(p, r, l.radius, l.fill, l.border, l.borderWidth);
  // The focus ring is drawn over the panel only when focus arrived by keyboard.
  if ((b->state & State_HasFocus) && (b->state & State_KeyboardFocusChange))
    roundedRect(p, r, l.radius, QColor(), th.primary, focusRingWidth);

  // The label area sits inside both the padding and the border, matching what sizeFromContents
  // added.
  const QRect content =
      r.adjusted(l.padding.left() + l.borderWidth, l.padding.top() + l.borderWidth,
                 -(l.padding.right() + l.borderWidth), -(l.padding.bottom() + l.borderWidth));
  QFont font = p->font();
  // When the painter's font lacks the look's weight, the reweighted font is used for this paint
  // only and the painter restored at the end; measuring uses the same font, so centring matches
  // what is drawn.
  const bool reweigh = font.weight() != l.weight;
  if (reweigh) {
    font.setWeight(static_cast<QFont::Weight>(l.weight));
    p->save();
    p->setFont(font);
  }
  const QFontMetrics fm = reweigh ? QFontMetrics(font) : b->fontMetrics;
  int tf = Qt::AlignVCenter | Qt::TextShowMnemonic;
  // Mnemonic underlines are hidden when the style hint says not to show them.
  if (!proxy()->styleHint(SH_UnderlineShortcut, b, w)) tf |= Qt::TextHideMnemonic;
  const bool left = w && w->property("textAlign").toString() == QLatin1String("left");
  QPixmap pixmap;
  int iconW = 0;
  if (!b->icon.isNull()) {
    const QIcon::Mode mode = (b->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    pixmap = b->icon.pixmap(b->iconSize, p->device()->devicePixelRatio(), mode,
                            (b->state & State_On) ? QIcon::On : QIcon::Off);
    // The icon width in device-independent pixels: a 48-pixel pixmap at ratio 2 counts as 24.
    iconW = static_cast<int>(pixmap.width() / pixmap.devicePixelRatio());
  }
  const int textW = b->text.isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, b->text).width();
  // The 4-pixel gap is added only when there are both an icon and text.
  const int labelW = iconW + (iconW && textW ? 4 : 0) + textW;
  // Centred unless the button's textAlign property is "left"; a label wider than the content
  // starts at the left edge instead of before it.
  int x = left ? content.left() : content.left() + (content.width() - labelW) / 2;
  x = std::max(x, content.left());
  if (!pixmap.isNull()) {
    const int iconH = static_cast<int>(pixmap.height() / pixmap.devicePixelRatio());
    // The icon is centred vertically on the whole button, the text on the content area.
    p->drawPixmap(QRect(x, r.top() + (r.height() - iconH) / 2, iconW, iconH), pixmap);
    x += iconW + 4;
  }
  if (!b->text.isEmpty()) {
    QColor text = l.text;
    // An enabled action button in the snack bar uses hud::accent instead of its look's text
    // colour.
    if (inSnackBar(w) && (b->state & State_Enabled)) text = QColor(hud::accent);
    p->setPen(text);
    const QRect textRect(x, content.top(), std::max(0, content.right() - x + 1), content.height());
    p->drawText(textRect, tf | Qt::AlignLeft, b->text);
  }
  if (reweigh) p->restore();
}

void HudStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                           const QWidget* w) const {
  const HudTheme& th = currentHudTheme();
  switch (element) {
    case CE_PushButton:
    // Both the whole button and its label go to drawPushButton, which paints panel and label
    // together.
    case CE_PushButtonLabel:
      drawPushButton(option, p, w);
      return;
    case CE_PushButtonBevel:
      drawPrimitive(PE_PanelButtonCommand, option, p, w);
      return;
    case CE_ShapedFrame:
      // These draw no frame here; cards, dividers and the snack bar are painted through PE_Widget,
      // and scroll areas have none.
      if (flag(w, "card") || flag(w, "centreCard") || flag(w, "divider") ||
          named(w, QLatin1String("snackBar")) || qobject_cast<const QScrollArea*>(w))
        return;  // drawn with the background, or none
      if (isTextEdit(w)) {
        drawField(p, option->rect, option->state & State_HasFocus);
        return;
      }
      // A drop-down's popup frame gets a surface fill and a square accent border.
      if (w && w->inherits("QComboBoxPrivateContainer")) {
        p->fillRect(option->rect, th.surface);
        p->setPen(withOpacity(th.primary, 0.35));
        p->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
      }
      break;
    case CE_ProgressBar:
      if (const auto* pb = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
        const QRect r = pb->rect;
        roundedRect(p, r, 3, th.outline);
        if (pb->minimum == 0 && pb->maximum == 0) {
          // A busy bar (range 0 to 0) registers with the ticker on every paint, which keeps the
          // animation timer running while the bar is shown.
          if (auto* bar = qobject_cast<QProgressBar*>(const_cast<QWidget*>(w)))
            BusyTicker::instance().add(bar);
          const int chunk = std::max(12, r.width() / 3);
          // The chunk is a third of the width, at least 12, and moves from fully left of the bar
          // (x = −chunk) to its right end as the phase goes from 0 to 1. For a 90-pixel bar, chunk
          // 30 and phase 0.5 give x = 60 − 30 = 30.
          const int x = static_cast<int>((r.width() + chunk) * BusyTicker::phase()) - chunk;
          p->save();
          // The clip hides whatever part of the chunk lies outside the bar.
          p->setClipRect(r);
          roundedRect(p, QRect(r.x() + x, r.y(), chunk, r.height()), 3, th.primary);
          p->restore();
        } else {
          const qint64 range = qint64(pb->maximum) - pb->minimum;
          // The fraction is clamped to 0–1; a range of 0–200 with progress 50 fills a quarter of
          // the width.
          const qreal f = range > 0 ? qreal(pb->progress - pb->minimum) / qreal(range) : 0;
          const int width = static_cast<int>(r.width() * std::clamp(f, 0.0, 1.0));
          if (width > 0) roundedRect(p, QRect(r.x(), r.y(), width, r.height()), 3, th.primary);
        }
      }
      return;
    case CE_MenuItem:
      if (const auto* m = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        const QRect r = m->rect;
        if (m->menuItemType == QStyleOptionMenuItem::Separator) {
          p->fillRect(QRect(r.left() + 8, r.top() + 4, r.width() - 16, 1), th.outline);
          return;
        }
        // The widget is the QComboBox for a drop-down's items and the QMenu for a menu's.
        const bool dropDown = qobject_cast<const QComboBox*>(w);
        const ListSelectionLook sel = listSelectionLook(th, dropDown);
        const bool enabled = m->state & State_Enabled;
        const bool selected = enabled && (m->state & State_Selected);
        // Drop-down items paint their own surface background; menus rely on PE_PanelMenu for
        // theirs.
        if (!qobject_cast<const QMenu*>(w)) p->fillRect(r, th.surface);
        if (selected) roundedRect(p, r, kMenuItemRadius, sel.fill);
        int x = r.left() + 8;
        // An icon column is kept when any item has an icon, at least 20 pixels wide, so text lines
        // up across items.
        if (m->maxIconWidth > 0 || !m->icon.isNull()) {
          if (!m->icon.isNull()) {
            const int size = pixelMetric(PM_SmallIconSize, option, w);
            const QPixmap px = m->icon.pixmap(QSize(size, size), p->device()->devicePixelRatio(),
                                              enabled ? QIcon::Normal : QIcon::Disabled);
            p->drawPixmap(QRect(x, r.top() + (r.height() - size) / 2, size, size), px);
          }
          x += std::max(m->maxIconWidth, 20);
        }
        QColor text = enabled ? th.onSurface : withOpacity(th.onSurface, 0.38);
        // In a drop-down the chosen item takes the selection text colour even when it is not
        // highlighted.
        if (enabled && (selected || (dropDown && m->checked))) text = sel.text;
        p->setPen(text);
        QString label = m->text;
        QString shortcut;
        // Text after a tab is the second column, drawn right-aligned in the variant colour.
        if (const qsizetype tab = label.indexOf(QLatin1Char('\t')); tab >= 0) {
          shortcut = label.mid(tab + 1);
          label = label.left(tab);
        }
        // A menu of choices keeps a column at the right for the mark of the chosen one.
        const int check = menuCheckColumn(m, w);
        if (check > 0 && m->checkType != QStyleOptionMenuItem::NotCheckable && m->checked) {
          const QColor mark = enabled ? th.primary : withOpacity(th.onSurface, 0.38);
          p->drawPixmap(QRect(r.right() - 8 - 18, r.top() + (r.height() - 18) / 2, 18, 18),
                        iconPixmap("check", 18, mark));
        }
        // The text stops 18 pixels plus the check column short of the right edge, leaving room for
        // the mark.
        const QRect textRect(x, r.top(), r.right() - 18 - check - x, r.height());
        int tf = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine;
        if (!proxy()->styleHint(SH_UnderlineShortcut, m, w)) tf |= Qt::TextHideMnemonic;
        p->save();
        p->setFont(m->font);
        p->drawText(textRect, tf, label);
        if (!shortcut.isEmpty()) {
          // On the text's baseline: each centred on its own, a column in another script (a
          // Hindi time beside an English name) would sit a little higher or lower.
          QString plain = label;
          // Removes mnemonic ampersands to measure the text as shown: each && is held as \x01
          // while single & are dropped, then restored as one &, so "Save && E&xit" becomes "Save &
          // Exit".
          plain.replace(QLatin1String("&&"), QStringLiteral("\x01"));
          plain.remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
          auto baselineBelowCentre = [&](const QString& text) -> qreal {
            QTextLayout layout(text, m->font, p->device());
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            // How far the baseline lies below the line's vertical centre: the ascent minus half
            // the line height.
            return line.isValid() ? line.ascent() - line.height() / 2 : 0;
          };
          const qreal shift =
              plain.isEmpty() ? 0 : baselineBelowCentre(plain) - baselineBelowCentre(shortcut);
          p->setPen(th.onSurfaceVariant);
          p->drawText(textRect.translated(0, qRound(shift)), Qt::AlignVCenter | Qt::AlignRight,
                      shortcut);
        }
        p->restore();
      }
      return;
    case CE_ComboBoxLabel:
      // The chosen value in the main text colour (the label is drawn with the painter's pen).
      p->save();
      // Disabled combo boxes show their value in the disabled grey.
      p->setPen((option->state & State_Enabled) ? th.onSurface : withOpacity(th.onSurface, 0.38));
      QProxyStyle::drawControl(element, option, p, w);
      p->restore();
      return;
    case CE_TabBarTabShape:
      if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        // A selected tab gets a 2-pixel accent underline along its bottom; otherwise no tab shape
        // is drawn.
        if (tab->state & State_Selected)
          p->fillRect(QRect(tab->rect.left(), tab->rect.bottom() - 1, tab->rect.width(), 2),
                      th.primary);
      }
      return;
    case CE_TabBarTabLabel:
      if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        QStyleOptionTab o = *tab;
        // Selected tabs show their label in the accent, others in the variant colour.
        o.palette.setColor(QPalette::WindowText,
                           (tab->state & State_Selected) ? th.primary : th.onSurfaceVariant);
        QProxyStyle::drawControl(element, &o, p, w);
        return;
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawControl(element, option, p, w);
}

void HudStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* p, const QWidget* w) const {
  const HudTheme& th = currentHudTheme();
  switch (control) {
    case CC_ComboBox:
      if (const auto* cb = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        // The accent border shows while focused or while the popup is open (State_On).
        drawField(p, cb->rect, cb->state & (State_HasFocus | State_On));
        const QRect arrow = subControlRect(CC_ComboBox, cb, SC_ComboBoxArrow, w);
        const QColor colour =
            (cb->state & State_Enabled) ? th.onSurfaceVariant : withOpacity(th.onSurface, 0.38);
        const qreal dpr = p->device()->devicePixelRatio();
        const QPixmap& px = glyph("expand_more", 18, colour, dpr);
        p->drawPixmap(QRect(arrow.center().x() - 8, arrow.center().y() - 8, 18, 18), px);
        return;
      }
      break;
    case CC_SpinBox:
      if (const auto* sb = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
        drawField(p, sb->rect, sb->state & State_HasFocus);
        // Without buttons only the field is drawn.
        if (sb->buttonSymbols == QAbstractSpinBox::NoButtons) return;
        const qreal dpr = p->device()->devicePixelRatio();
        const bool enabled = sb->state & State_Enabled;
        auto arrow = [&](SubControl sub, std::string_view name,
                         QAbstractSpinBox::StepEnabledFlag step) {
          const QRect rect = subControlRect(CC_SpinBox, sb, sub, w);
          // An arrow is greyed when its step is not allowed, for example up at the maximum.
          const bool can = enabled && (sb->stepEnabled & step);
          const bool active = can && (sb->activeSubControls & sub) &&
                              (sb->state & (State_MouseOver | State_Sunken));
          if (active) roundedRect(p, rect, 6, withOpacity(th.primary, 0.14));
          const QColor colour = !can     ? withOpacity(th.onSurface, 0.38)
                                : active ? th.primary
                                         : th.onSurfaceVariant;
          const QPixmap& px = glyph(name, 18, colour, dpr);
          p->drawPixmap(QRect(rect.center().x() - 8, rect.center().y() - 8, 18, 18), px);
        };
        arrow(SC_SpinBoxUp, "expand_less", QAbstractSpinBox::StepUpEnabled);
        arrow(SC_SpinBoxDown, "expand_more", QAbstractSpinBox::StepDownEnabled);
        return;
      }
      break;
    case CC_ScrollBar:
      if (const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        // An empty range draws nothing at all, neither groove nor handle.
        if (sb->maximum == sb->minimum) return;
        const QRect handle = subControlRect(CC_ScrollBar, sb, SC_ScrollBarSlider, w);
        const bool hot = (sb->activeSubControls & SC_ScrollBarSlider) &&
                         (sb->state & (State_MouseOver | State_Sunken));
        // Only the handle is painted; the groove stays transparent.
        roundedRect(p, handle, 3, withOpacity(th.onSurfaceVariant, hot ? 0.6 : 0.35));
        return;
      }
      break;
    case CC_ToolButton:
      if (const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
        // Split menu buttons are left to Fusion.
        if (tb->features & QStyleOptionToolButton::MenuButtonPopup) break;
        const bool enabled = tb->state & State_Enabled;
        if (enabled && (tb->state & (State_Sunken | State_On)))
          roundedRect(p, tb->rect, 10, withOpacity(th.primary, 0.20));
        else if (enabled && (tb->state & State_MouseOver))
          roundedRect(p, tb->rect, 10, withOpacity(th.primary, 0.12));
        QStyleOptionToolButton label = *tb;
        // HasMenu is cleared so the label is drawn without a menu arrow.
        label.features &= ~QStyleOptionToolButton::HasMenu;
        // The label is inset 6 pixels on each side, the 12 pixels CT_ToolButton adds.
        label.rect = tb->rect.adjusted(6, 6, -6, -6);
        label.palette.setColor(QPalette::ButtonText, th.onSurface);
        proxy()->drawControl(CE_ToolButtonLabel, &label, p, w);
        if ((tb->state & State_HasFocus) && (tb->state & State_KeyboardFocusChange))
          roundedRect(p, tb->rect, 10, QColor(), th.primary, focusRingWidth);
        return;
      }
      break;
    case CC_Slider:
      if (const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        // The geometry comes from Fusion, as this style does not override the slider's rects.
        const QRect groove = QProxyStyle::subControlRect(CC_Slider, s, SC_SliderGroove, w);
        const QRect handle = QProxyStyle::subControlRect(CC_Slider, s, SC_SliderHandle, w);
        if (s->orientation == Qt::Horizontal) {
          const QRect track(groove.left(), groove.center().y() - 2, groove.width(), 4);
          roundedRect(p, track, 2, th.outline);
          // Horizontal tracks are filled in the accent up to the handle's centre; vertical ones
          // show only the grey track.
          roundedRect(p, QRect(track.left(), track.top(), handle.center().x() - track.left(), 4), 2,
                      th.primary);
        } else {
          const QRect track(groove.center().x() - 2, groove.top(), 4, groove.height());
          roundedRect(p, track, 2, th.outline);
        }
        const QPointF c = QRectF(handle).center();
        // A round 16-pixel accent handle centred on Fusion's handle rect.
        roundedRect(p, QRectF(c.x() - 8, c.y() - 8, 16, 16), 8, th.primary);
        return;
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawComplexControl(control, option, p, w);
}

}  // namespace vaastu
