#pragma once
// A floor plan as an architect's drawing looks: outer and inner walls, door swings, windows
// and room names, drawn with QPainter so that the floor-plan tests and pictures use a real
// looking plan. The house is an L: a 12 × 9 block with its north-east quarter left open.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace vaastu::plantest {

// The application's own base font for the rest of a scope (startup sets 14 px): the page is
// laid out and pictured as the user sees it.
class AppFontScope {
 public:
  AppFontScope() : _saved(QApplication::font()) {
    QFont f = _saved;
    f.setPixelSize(14);
    QApplication::setFont(f);
  }
  ~AppFontScope() { QApplication::setFont(_saved); }

 private:
  QFont _saved;
};

inline QImage drawSamplePlan(QSize size = QSize(1200, 900)) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(QColor(0xFBFAF6));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double u = size.width() / 12.0;  // one unit = one metre
  const double m = u * 0.5;              // margin
  auto pt = [&](double x, double y) { return QPointF(m + x * u * 0.92, m + y * u * 0.92); };
  const QColor ink(0x2B2B2B);
  // Outer walls of the L (the north-east 4 × 3 is left open).
  QPolygonF outer;
  outer << pt(0, 0) << pt(8, 0) << pt(8, 3) << pt(12, 3) << pt(12, 9) << pt(0, 9);
  p.setPen(QPen(ink, u * 0.22, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(QColor(0xFFFFFF));
  p.drawPolygon(outer);
  // Inner walls.
  p.setPen(QPen(ink, u * 0.1));
  p.drawLine(pt(4, 0), pt(4, 5));
  p.drawLine(pt(0, 5), pt(12, 5));
  p.drawLine(pt(8, 5), pt(8, 9));
  p.drawLine(pt(4, 7), pt(8, 7));
  p.drawLine(pt(8, 3), pt(8, 5));
  // Door openings with their swings.
  auto door = [&](QPointF hinge, double startDeg) {
    const double r = u * 0.85;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFFFFF));
    p.drawEllipse(hinge, u * 0.12, u * 0.12);
    p.setPen(QPen(ink, u * 0.04));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(hinge.x() - r, hinge.y() - r, 2 * r, 2 * r), int(startDeg * 16), 90 * 16);
  };
  door(pt(1.2, 5), 0);
  door(pt(5, 5), 180);
  door(pt(9, 5), 180);
  door(pt(4, 2), 270);
  door(pt(8, 8), 90);
  door(pt(2, 9), 0);
  // Windows: double lines across the outer wall.
  p.setPen(QPen(QColor(0x4A7FB5), u * 0.06));
  for (auto [a, b] : {std::pair{pt(1.5, 0), pt(3, 0)}, std::pair{pt(5, 0), pt(7, 0)},
                      std::pair{pt(12, 6), pt(12, 8)}, std::pair{pt(0, 6), pt(0, 8)}}) {
    p.drawLine(a, b);
  }
  // Room names and sizes.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(int(u * 0.32));
  f.setBold(true);
  auto label = [&](double x, double y, const char* name, const char* dims) {
    p.setPen(ink);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(pt(x - 2, y - 0.5), pt(x + 2, y + 0.1)), Qt::AlignCenter,
               QString::fromUtf8(name));
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x6B6B6B));
    p.drawText(QRectF(pt(x - 2, y + 0.1), pt(x + 2, y + 0.7)), Qt::AlignCenter,
               QString::fromUtf8(dims));
  };
  label(2, 2.5, "BEDROOM 2", "4.0 × 5.0");
  label(6, 2.5, "LIVING", "4.0 × 5.0");
  label(10, 4, "DINING", "4.0 × 2.0");
  label(2, 7, "MASTER BED", "4.0 × 4.0");
  label(6, 6, "HALL", "4.0 × 2.0");
  label(6, 8, "BATH", "4.0 × 2.0");
  label(10, 7, "KITCHEN", "4.0 × 4.0");
  // A north arrow as the architect drew it (the plan's up faces north-east).
  p.setPen(QPen(ink, u * 0.04));
  const QPointF a = pt(10.5, 0.6);
  p.drawLine(a, a + QPointF(u * 0.5, -u * 0.5));
  p.drawText(QRectF(a + QPointF(u * 0.4, -u * 1.0), QSizeF(u, u * 0.5)), Qt::AlignLeft,
             QStringLiteral("N"));
  return img;
}

}  // namespace vaastu::plantest
