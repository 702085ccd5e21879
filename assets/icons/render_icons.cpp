// Build-time helper: renders the application icon (SVG) into the PNG sizes of the hicolor icon
// theme and into a Windows .ico, so the SVG stays the one source of every icon file.
//
//   render_icons ICON.svg NAME OUT_DIR
//
// writes OUT_DIR/hicolor/<N>x<N>/apps/NAME.png for the usual sizes and OUT_DIR/NAME.ico.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdio>

namespace {

QImage render(QSvgRenderer& svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter, QRectF(0, 0, size, size));
  painter.end();
  return image;
}

QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

template <typename T>
void put(QByteArray& out, T value) {
  const T le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// An .ico whose entries are PNG images, which Windows reads for every size since Vista.
QByteArray ico(const QList<QByteArray>& pngs, const QList<int>& sizes) {
  QByteArray out;
  put<quint16>(out, 0);
  put<quint16>(out, 1);
  put<quint16>(out, quint16(pngs.size()));
  quint32 offset = quint32(6 + 16 * pngs.size());
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    const int s = sizes[i];
    out.append(char(s >= 256 ? 0 : s));
    out.append(char(s >= 256 ? 0 : s));
    out.append(char(0));
    out.append(char(0));
    put<quint16>(out, 1);
    put<quint16>(out, 32);
    put<quint32>(out, quint32(pngs[i].size()));
    put<quint32>(out, offset);
    offset += quint32(pngs[i].size());
  }
  for (const QByteArray& p : pngs) out.append(p);
  return out;
}

bool write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: render_icons ICON.svg NAME OUT_DIR\n", stderr);
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "render_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString name = QString::fromLocal8Bit(argv[2]);
  const QDir out(QString::fromLocal8Bit(argv[3]));

  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(size);
    if (!out.mkpath(dir) || !render(svg, size).save(out.filePath(dir + QLatin1Char('/') + name +
                                                                 QStringLiteral(".png")))) {
      std::fprintf(stderr, "render_icons: cannot write the %d px icon\n", size);
      return 1;
    }
  }
  const QList<int> icoSizes = {16, 24, 32, 48, 64, 256};
  QList<QByteArray> pngs;
  for (const int size : icoSizes) pngs.append(png(render(svg, size)));
  if (!write(out.filePath(name + QStringLiteral(".ico")), ico(pngs, icoSizes))) {
    std::fputs("render_icons: cannot write the .ico\n", stderr);
    return 1;
  }
  return 0;
}
