/*
 * Builds the titled HUD panel that screens are made of, with a glowing accent bar in its header.
 * The panel paints through the shared cached-panel helpers, using a fixed glow margin. The accent
 * bar keeps one pixmap per accent colour, secondary colour and pixel ratio in a static hash.
 * paintAhead starts a PendingRender for a key that is missing. paintEvent then takes that render,
 * or draws the picture at once, and caches the result.
 */
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "theme/theme.h"
#include "widgets/hud_panel.h"
#include "widgets/icons.h"
#include "widgets/measured_label.h"
#include "widgets/pool_render.h"

namespace vaastu {

namespace {

// Room around the panel for its glow, used both by the layout margins and by the panel painting.
constexpr int kGlowMargin = 10;

// The short vertical bar in front of a card title, glowing in the accent.
class AccentBar : public QWidget, public PaintsAhead {
 public:
  explicit AccentBar(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(14, 26); }

  void paintAhead() override {
    const QString key = _key();
    // Nothing is started when the picture is already cached or already under way.
    if (cache().contains(key) || ahead().contains(key)) return;
    ahead().insert(key, PendingRender::start(_picture()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Every card title has one, always the same: drawn once per theme and pixel ratio.
    const QString key = _key();
    auto it = cache().constFind(key);
    if (it == cache().constEnd()) {
      // QHash::take removes a render that was started ahead, so it is used only once, and gives a
      // null render when none was started.
      PendingRender render = ahead().take(key);
      const QImage picture = render.isNull() ? renderOnPoolThread(_picture()) : render.take();
      // Converted to a pixmap here on the GUI thread; only the drawing into the image happened on
      // the pool.
      it = cache().insert(key, QPixmap::fromImage(picture));
    }
    QPainter(this).drawPixmap(0, 0, *it);
  }

 private:
  static QHash<QString, QPixmap>& cache() {
    static QHash<QString, QPixmap> pictures;
    return pictures;
  }
  static QHash<QString, PendingRender>& ahead() {
    static QHash<QString, PendingRender> pending;
    return pending;
  }
  QString _key() const {
    // The key holds everything the picture depends on, as hex colours and the ratio joined by '/',
    // so a new theme or pixel ratio gets a new picture.
    return QString::number(QColor(hud::accent).rgba(), 16) + QLatin1Char('/') +
           QString::number(currentHudTheme().secondary.rgba(), 16) + QLatin1Char('/') +
           QString::number(devicePixelRatioF());
  }
  // The glow's many thin outlines are drawn on a pool thread (see pool_render.h).
  PoolPicture _picture() const {
    const qreal dpr = devicePixelRatioF();
    // A 4 x 18 bar centred in the 14 x 26 widget, starting at (5, 4).
    const QRectF bar((width() - 4) / 2.0, (height() - 18) / 2.0, 4, 18);
    // size() * dpr gives the size in device pixels: 14 x 26 at a ratio of 2.0 becomes 28 x 52.
    return PoolPicture{
        size() * dpr, dpr, QImage::Format_ARGB32_Premultiplied, Qt::transparent,
        [bar, accent = QColor(hud::accent), secondary = currentHudTheme().secondary](QPainter& p) {
          p.setRenderHint(QPainter::Antialiasing);
          paintShadows(p, bar, 2, neonGlow(accent, 0.5));
          QLinearGradient g(bar.topLeft(), bar.bottomLeft());
          g.setColorAt(0, accent);
          g.setColorAt(1, secondary);
          p.setPen(Qt::NoPen);
          p.setBrush(g);
          p.drawRoundedRect(bar, 2, 2);
        }};
  }
};

}  // namespace

SectionCard::SectionCard(const QString& title, std::string_view iconName, QWidget* body,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent), _body(body) {
  setObjectName(QStringLiteral("sectionCard"));
  auto* layout = new QVBoxLayout(this);
  // The glow margin plus 16 px of padding on each side, with 4 px less at the top.
  const int m = kGlowMargin + 16;
  layout->setContentsMargins(m, m - 4, m, m);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(8);
  header->addWidget(new AccentBar(this), 0, Qt::AlignVCenter);
  header->addWidget(iconLabel(iconName, 18, QColor(hud::accent), this), 0, Qt::AlignVCenter);
  // Upper-cased once, then used both as the shown text and for choosing the font.
  const QString upper = title.toUpper();
  _title = new MeasuredLabel(upper, this);
  _title->setObjectName(QStringLiteral("sectionCardTitle"));
  _title->setFont(hudFont(14, 800, 1.1, upper));
  _title->setWordWrap(true);
  _title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  header->addWidget(_title, 1, Qt::AlignVCenter);
  if (trailing) header->addWidget(trailing, 0, Qt::AlignVCenter);
  layout->addLayout(header);
  if (body) layout->addWidget(body);
}

void SectionCard::setTitle(const QString& title) {
  const QString upper = title.toUpper();
  // Compared in upper case, so a new title that differs only in case changes nothing.
  if (_title->text() == upper) return;
  _title->setText(upper);
  _title->setFont(hudFont(14, 800, 1.1, upper));
}

int SectionCard::glowMargin() {
  return kGlowMargin;
}

void SectionCard::paintAhead() {
  paintCachedHudPanelAhead(this, kGlowMargin);
}

void SectionCard::paintEvent(QPaintEvent*) {
  paintCachedHudPanel(this, kGlowMargin);
}

}  // namespace vaastu
