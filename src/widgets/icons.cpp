#include "widgets/icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QResource>
#include <QScreen>
#include <algorithm>
#include <array>

namespace vaastu {

namespace {

struct IconEntry {
  std::string_view name;
  char16_t code;
};

constexpr IconEntry kIcons[] = {
#include "widgets/icon_codepoints.inc"
};

QString& family() {
  static QString f;
  return f;
}

// Icons are drawn from one raw font, resized per icon size. A QFont of each new size would go
// through the system's font matching again (several milliseconds each at start-up, where the
// shell shows icons in half a dozen sizes); a resized raw font shares the file and the
// rendering settings of the first. Both render with the same engine, unhinted.
QRawFont& rawBase() {
  static QRawFont f;
  return f;
}

const QRawFont* rawIconFont(int pixelSize) {
  static QHash<int, QRawFont> sized;
  auto it = sized.find(pixelSize);
  if (it == sized.end()) {
    if (!rawBase().isValid()) return nullptr;
    QRawFont f = rawBase();
    f.setPixelSize(pixelSize);
    if (!f.isValid()) return nullptr;
    it = sized.insert(pixelSize, f);
  }
  return &it.value();
}

qreal devicePixelRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

bool loadIconFont() {
  if (!family().isEmpty()) return true;
  const QString path = QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf");
  // Stored uncompressed: used in place, without a copy.
  const QResource resource(path);
  QByteArray data;
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
    data = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
  } else {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    data = file.readAll();
  }
  const int id = QFontDatabase::addApplicationFontFromData(data);
  if (id < 0) return false;
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return false;
  family() = families.first();
  rawBase() = QRawFont(data, 24, QFont::PreferNoHinting);
  return true;
}

QString iconFontFamily() {
  return family();
}

char16_t iconCodepoint(std::string_view name) {
  const auto* end = std::end(kIcons);
  const auto* it =
      std::lower_bound(std::begin(kIcons), end, name,
                       [](const IconEntry& e, std::string_view n) { return e.name < n; });
  return (it != end && it->name == name) ? it->code : char16_t{0};
}

QString iconText(std::string_view name) {
  const char16_t code = iconCodepoint(name);
  return code ? QString(QChar(code)) : QString();
}

QFont iconFont(int pixelSize) {
  QFont f(family().isEmpty() ? QStringLiteral("Material Icons") : family());
  f.setPixelSize(pixelSize);
  f.setStyleStrategy(QFont::NoFontMerging);  // never substitute a letter for a missing icon
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

namespace {

// Draws the icon into the box of `size` logical pixels at `topLeft`.
void drawIcon(QPainter& p, const QString& text, int size, const QColor& colour,
              const QPointF& topLeft) {
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(colour);
  const QRawFont* raw = rawIconFont(size);
  const QList<quint32> glyphs = raw ? raw->glyphIndexesForString(text) : QList<quint32>();
  if (glyphs.size() != 1 || glyphs.front() == 0) {
    p.setFont(iconFont(size));
    p.drawText(QRectF(topLeft, QSizeF(size, size)), Qt::AlignCenter, text);
    p.restore();
    return;
  }
  // Where drawText centres the glyph: its advance across, the font's line (ascent + descent)
  // down.
  const qreal advance = raw->advancesForGlyphIndexes(glyphs).front().x();
  const QPointF origin((size - advance) / 2,
                       (size - (raw->ascent() + raw->descent())) / 2 + raw->ascent());
  QGlyphRun run;
  run.setRawFont(*raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions({QPointF(0, 0)});
  p.drawGlyphRun(topLeft + origin, run);
  p.restore();
}

}  // namespace

QPixmap iconPixmap(std::string_view name, int size, const QColor& colour) {
  const qreal dpr = devicePixelRatio();
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  const QString text = iconText(name);
  if (text.isEmpty()) return pm;
  QPainter p(&pm);
  drawIcon(p, text, size, colour, QPointF(0, 0));
  return pm;
}

void paintIcon(QPainter& p, std::string_view name, int size, const QColor& colour,
               const QPointF& topLeft) {
  const QString text = iconText(name);
  if (text.isEmpty()) return;
  // Where a picture drawn at `topLeft` would land: on whole device pixels.
  QPointF at = topLeft;
  const QTransform device = p.deviceTransform();
  if (device.type() <= QTransform::TxTranslate) {
    const QPointF d = device.map(topLeft);
    at = device.inverted().map(QPointF(qRound(d.x()), qRound(d.y())));
  }
  drawIcon(p, text, size, colour, at);
}

QIcon icon(std::string_view name, int size, const QColor& colour) {
  QIcon ic;
  ic.addPixmap(iconPixmap(name, size, colour), QIcon::Normal, QIcon::Off);
  QColor disabled = colour;
  disabled.setAlphaF(colour.alphaF() * 0.38f);
  ic.addPixmap(iconPixmap(name, size, disabled), QIcon::Disabled, QIcon::Off);
  return ic;
}

QIcon icon(std::string_view name, int size, const QColor& normal, const QColor& selected) {
  QIcon ic = icon(name, size, normal);
  const QPixmap on = iconPixmap(name, size, selected);
  ic.addPixmap(on, QIcon::Normal, QIcon::On);
  ic.addPixmap(on, QIcon::Selected, QIcon::Off);
  ic.addPixmap(on, QIcon::Selected, QIcon::On);
  return ic;
}

QLabel* iconLabel(std::string_view name, int size, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(iconPixmap(name, size, colour));
  label->setFixedSize(size, size);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace vaastu
