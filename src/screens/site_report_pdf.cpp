#include "screens/site_report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <exception>

#include "engine/vaastu_floor_plan.h"
#include "engine/vaastu_site_report.h"
#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/floor_plan_canvas.h"
#include "screens/floor_plan_page.h"
#include "store/floor_plan_store.h"
#include "theme/theme.h"
#include "widgets/floating_message.h"

namespace vaastu {

namespace {

constexpr int kDpi = 300;             // the layout's resolution: fonts and lines are vectors anyway
constexpr qreal kMarginMm = 16;       // each side of the page
constexpr int kPlanImageSide = 2400;  // the plan's longer side, about 300 dpi across the page
constexpr int kMessageMs = 8000;
constexpr qreal kPageInset = 6;  // points
const char* const kPlanResource = "report://plan";

// Points as pixels of `device` (for what the painter draws itself).
qreal pt(qreal points, const QPaintDevice* device) {
  return points * device->logicalDpiY() / 72.0;
}

// The resolution the lengths of text formats (margins, padding, borders, image sizes) are
// meant at: the document's layout scales them from it to its device. It is the primary
// screen's, as the layout itself takes it.
qreal formatDpi() {
  if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return 96;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    return qRound(screen->logicalDotsPerInchY());
  return 100;
}

// Points as lengths of text formats.
qreal fmt(qreal points) {
  return points * formatDpi() / 72.0;
}

// The meaning colours as ink on white paper: darkened, hue kept, until they read at 4.5:1.
QColor ink(const QColor& colour) {
  QColor c = colour;
  for (int i = 0; i < 40 && contrastRatio(c, QColor(Qt::white)) < 4.5; ++i) c = c.darker(112);
  return c;
}

const HudTheme& paper() {
  static const HudTheme theme = buildHudTheme(Brightness::Light);
  return theme;
}

// The report's font at a size; `dpi` is the resolution its pixels are counted in, for the wider
// word space Odia text is given (see wordSpacingFor).
QFont reportFont(qreal points, bool bold = false, int dpi = kDpi) {
  QFont f = QGuiApplication::font();
  // The system's fallback for Kannada and Gujarati is a serif face, whose Latin digits then
  // stand out in a line of sans: the sans faces of those scripts are asked for first.
  static const QStringList families = [] {
    // The first family is the real face behind the default: a generic alias ("Sans Serif")
    // would leave the faces below to draw the Latin digits and stops, out of line.
    QStringList list = QGuiApplication::font().families();
    const QString real = QFontInfo(QGuiApplication::font()).family();
    if (list.isEmpty())
      list << real;
    else
      list[0] = real;
    qsizetype at = 1;
    for (const QString& family :
         {QStringLiteral("Noto Sans Kannada"), QStringLiteral("Noto Sans Gujarati")})
      if (QFontDatabase::hasFamily(family) && !list.contains(family)) list.insert(at++, family);
    return list;
  }();
  f.setFamilies(families);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setWordSpacing(wordSpacingFor(qRound(points * dpi / 72.0)));
  return f;
}

QTextCharFormat charFormat(qreal points, bool bold = false, const QColor& colour = Qt::black) {
  QTextCharFormat f;
  f.setFont(reportFont(points, bold), QTextCharFormat::FontPropertiesSpecifiedOnly);
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  f.setFontWordSpacing(wordSpacingFor(qRound(points * kDpi / 72.0)));
  f.setForeground(colour);
  return f;
}

class ReportLayout {
 public:
  ReportLayout(QPaintDevice* device, const QSizeF& body) : _device(device) {
    _doc.documentLayout()->setPaintDevice(device);
    _doc.setDefaultFont(reportFont(10));
    _doc.setDocumentMargin(0);
    // Every page's stretch starts and ends a little inside the body, so marks that stand
    // above a line (Indic vowel signs) never reach onto the page before.
    QTextFrameFormat root = _doc.rootFrame()->frameFormat();
    root.setTopMargin(fmt(kPageInset));
    root.setBottomMargin(fmt(kPageInset));
    _doc.rootFrame()->setFrameFormat(root);
    _doc.setPageSize(body);
    _cursor = QTextCursor(&_doc);
  }

  QTextDocument& document() { return _doc; }

  void build(const SiteReport& report, const QImage& plan) {
    const QColor accent = ink(QColor(hud::accent));
    block(0, 0);
    _cursor.insertText(qs(report.title).toUpper(), charFormat(10, true, accent));
    block(2, 6);
    _cursor.insertText(qs(report.siteName), charFormat(20, true));
    if (!report.details.empty()) {
      ReportTable details;
      details.widths = {22, 78};
      for (const auto& [label, value] : report.details) {
        details.rows.push_back({label, value});
        details.qualities.emplace_back();
      }
      table(details, true);
    }
    for (const ReportSection& s : report.sections) {
      heading(qs(s.heading), 14, 16);
      // The plan and its caption fill most of a page: they start one.
      if (s.id == "plan") {
        QTextBlockFormat f = _cursor.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        _cursor.setBlockFormat(f);
      }
      for (const ReportBlock& b : s.blocks) blockOf(b, plan);
      // The guidance note goes with the summary, where it is read, not alone on a last page.
      if (s.id == "summary" && !report.closing.empty()) {
        block(2, 0);
        _cursor.insertText(qs(report.closing), charFormat(8.5, false, paper().onSurfaceVariant));
      }
    }
    keepHeadingsWithNext();
  }

 private:
  // Starts a new paragraph (the document's first one is reused) with the given spacing.
  void block(qreal above, qreal below, Qt::Alignment align = Qt::AlignLeft) {
    QTextBlockFormat f;
    f.setTopMargin(fmt(above));
    f.setBottomMargin(fmt(below));
    f.setAlignment(align);
    f.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
    if (_reuse) {
      // The document's first paragraph, or the empty one a table leaves after itself.
      _cursor.movePosition(QTextCursor::End);
      _cursor.setBlockFormat(f);
      _reuse = false;
    } else {
      _cursor.movePosition(QTextCursor::End);
      _cursor.insertBlock(f);
    }
  }

  void heading(const QString& text, qreal size, qreal above) {
    block(above, 4);
    _headings.push_back(_cursor.block().blockNumber());
    _cursor.insertText(text, charFormat(size, true, ink(QColor(hud::accent))));
  }

  void blockOf(const ReportBlock& b, const QImage& plan) {
    switch (b.kind) {
      case ReportBlock::Kind::Score: {
        block(2, 4);
        const QColor c = b.quality.empty() ? QColor(Qt::black) : ink(qualityColor(b.quality));
        _cursor.insertText(qs(b.text), charFormat(13, true, c));
        break;
      }
      case ReportBlock::Kind::Paragraph:
        block(0, 4);
        _cursor.insertText(qs(b.text), charFormat(10));
        break;
      case ReportBlock::Kind::Note:
        block(0, 4);
        _cursor.insertText(qs(b.text), charFormat(9, false, paper().onSurfaceVariant));
        break;
      case ReportBlock::Kind::Subheading:
        heading(qs(b.text), 11, 8);
        break;
      case ReportBlock::Kind::Table:
        table(b.table, b.table.columns.empty());
        break;
      case ReportBlock::Kind::PlanImage:
        image(plan, qs(b.text));
        break;
    }
  }

  void image(const QImage& plan, const QString& caption) {
    if (plan.isNull()) return;
    _doc.addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(kPlanResource)), plan);
    // The whole width, unless that makes it taller than most of a page.
    const QSizeF page = _doc.pageSize() * (formatDpi() / _device->logicalDpiY());
    QSizeF size =
        QSizeF(plan.size()).scaled(page.width(), page.height() * 0.5, Qt::KeepAspectRatio);
    block(4, 2, Qt::AlignHCenter);
    QTextImageFormat f;
    f.setName(QString::fromLatin1(kPlanResource));
    f.setWidth(size.width());
    f.setHeight(size.height());
    _cursor.insertImage(f);
    block(2, 6, Qt::AlignHCenter);
    _cursor.insertText(caption, charFormat(8.5, false, paper().onSurfaceVariant));
  }

  void table(const ReportTable& t, bool labels) {
    if (t.rows.empty()) return;
    const int columns = static_cast<int>(t.widths.size());
    const bool header = !t.columns.empty();
    const int rows = static_cast<int>(t.rows.size()) + (header ? 1 : 0);
    // The table hangs off an empty paragraph: made as low as a paragraph can be.
    block(0, 0);
    QTextBlockFormat low = _cursor.blockFormat();
    low.setLineHeight(fmt(1), QTextBlockFormat::FixedHeight);
    _cursor.setBlockFormat(low);
    _cursor.setBlockCharFormat(charFormat(1));
    QTextTableFormat f;
    f.setBorder(fmt(0.5));
    f.setBorderBrush(paper().outlineVariant);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderCollapse(true);
    f.setCellSpacing(0);
    f.setCellPadding(fmt(3.5));
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (int w : t.widths) widths << QTextLength(QTextLength::PercentageLength, w);
    f.setColumnWidthConstraints(widths);
    if (header) f.setHeaderRowCount(1);
    f.setTopMargin(fmt(2));
    f.setBottomMargin(fmt(4));
    QTextTable* tab = _cursor.insertTable(rows, columns, f);
    const QColor headFill = over(paper().primary, 0.12, QColor(Qt::white));
    const QColor labelFill = over(paper().outlineVariant, 0.18, QColor(Qt::white));
    auto put = [&](int row, int col, const std::string& text, const QTextCharFormat& cf,
                   const QColor& fill) {
      QTextTableCell cell = tab->cellAt(row, col);
      QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
      if (fill.isValid()) cellFormat.setBackground(fill);
      // The cells of a row share their first baseline, whatever script (and font) each holds.
      cellFormat.setVerticalAlignment(QTextCharFormat::AlignBaseline);
      cell.setFormat(cellFormat);
      QTextCursor c = cell.firstCursorPosition();
      QTextBlockFormat bf;
      bf.setLineHeight(110, QTextBlockFormat::ProportionalHeight);
      c.setBlockFormat(bf);
      c.insertText(qs(text), cf);
    };
    if (header)
      for (int col = 0; col < columns; ++col)
        put(0, col, t.columns[static_cast<size_t>(col)], charFormat(9, true), headFill);
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const int row = static_cast<int>(r) + (header ? 1 : 0);
      const std::string& quality = r < t.qualities.size() ? t.qualities[r] : std::string();
      for (int col = 0; col < columns && col < static_cast<int>(t.rows[r].size()); ++col) {
        const bool label = labels && col == 0;
        QColor colour = Qt::black;
        bool bold = label;
        if (col == t.qualityColumn && !quality.empty()) {
          colour = ink(qualityColor(quality));
          bold = true;
        }
        put(row, col, t.rows[r][static_cast<size_t>(col)], charFormat(9, bold, colour),
            label ? labelFill : QColor());
      }
    }
    _cursor.movePosition(QTextCursor::End);
    _reuse = true;
  }

  // A heading left at the foot of a page, with too little of what it heads below it, starts
  // the next page instead.
  void keepHeadingsWithNext() {
    QAbstractTextDocumentLayout* layout = _doc.documentLayout();
    const qreal pageHeight = _doc.pageSize().height();
    const qreal wanted = pt(64, _device);  // the heading's first lines or a table's first rows
    for (int pass = 0; pass < 200; ++pass) {
      bool moved = false;
      for (int number : _headings) {
        QTextBlock b = _doc.findBlockByNumber(number);
        QTextBlockFormat f = b.blockFormat();
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
        const QRectF r = layout->blockBoundingRect(b);
        const qreal pageTop = std::floor(r.top() / pageHeight) * pageHeight;
        const qreal left = pageTop + pageHeight - r.bottom();
        if (left < wanted && r.top() > pageTop + 1) {
          f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
          QTextCursor(b).setBlockFormat(f);
          moved = true;
          break;  // the pages after it moved: look again from the start
        }
      }
      if (!moved) break;
    }
  }

  QPaintDevice* _device;
  QTextDocument _doc;
  QTextCursor _cursor;
  bool _reuse = true;
  std::vector<int> _headings;
};

// The plan as the floor-plan page exports it: the image with its outline, zones, mandala and
// room markers.
QImage planPicture(const Site& site, const QImage& planImage) {
  if (planImage.isNull() || site.plan.is_null()) return {};
  try {
    FloorPlanState state = FloorPlanState::fromJson(site.plan);
    // A small picture is enlarged first, so the overlays are drawn sharp at print size.
    const int side = std::max(planImage.width(), planImage.height());
    QImage image = planImage;
    if (side < kPlanImageSide) {
      const double k = double(kPlanImageSide) / side;
      image = planImage.scaled(planImage.size() * k, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      for (PlanPoint& p : state.outline) p = {p.x * k, p.y * k};
      for (auto& m : state.markers) m.second = {m.second.x * k, m.second.y * k};
    }
    FloorPlanCanvas canvas;
    canvas.setImage(std::move(image));
    canvas.setPlanState(std::move(state));
    canvas.setZones(site.inputs.compassZones == 16 ? 16 : 8);
    return canvas.renderExport(kPlanImageSide);
  } catch (const std::exception&) {
    return {};
  }
}

QPageLayout a4Layout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

ReportFileChooser& chooser() {
  static ReportFileChooser c;
  return c;
}

}  // namespace

QImage sitePlanImage(const Site& site) {
  if (site.plan.is_null()) return {};
  std::string name;
  try {
    name = FloorPlanState::fromJson(site.plan).image;
  } catch (const std::exception&) {
    return {};
  }
  if (name.empty()) return {};
  bool ok = false;
  const QByteArray bytes =
      platform::readFileCapped(FloorPlanStore::imagePath(name), FloorPlanPage::maxImageBytes, &ok);
  if (!ok) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  return reader.read();
}

bool paintSiteReport(QPagedPaintDevice* device, const Site& site, const QImage& planImage) {
  const QImage plan = planPicture(site, planImage);
  SiteReportOptions options;
  options.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  options.planImage = !plan.isNull();
  const SiteReport report = buildSiteReport(site, options);

  QPainter painter;
  if (!painter.begin(device)) return false;
  const QRectF area(QPointF(0, 0),
                    device->pageLayout().paintRectPixels(device->logicalDpiX()).size());
  const qreal band = pt(20, device);
  const QRectF body(area.left(), area.top() + band, area.width(), area.height() - 2 * band);

  // The document is laid out at one resolution whatever the device (a PDF, a printer), so the
  // pages break in the same places everywhere; the painter scales it to the device.
  QImage layoutDevice(1, 1, QImage::Format_ARGB32_Premultiplied);
  layoutDevice.setDotsPerMeterX(qRound(kDpi / 0.0254));
  layoutDevice.setDotsPerMeterY(qRound(kDpi / 0.0254));
  const qreal scale = device->logicalDpiY() / qreal(layoutDevice.logicalDpiY());
  ReportLayout layout(&layoutDevice, body.size() / scale);
  layout.build(report, plan);
  QTextDocument& doc = layout.document();
  const int pages = std::max(1, doc.pageCount());
  const qreal pageHeight = doc.pageSize().height();

  const QFont small = reportFont(8.5, false, device->logicalDpiY());
  const QColor secondary = paper().onSurfaceVariant;
  const QColor rule = paper().outlineVariant;
  const QString siteName = qs(report.siteName);
  const QString title = qs(report.title);
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !device->newPage()) return false;
    // Running header: the site's name, the report's title, a thin rule.
    painter.setFont(small);
    painter.setPen(secondary);
    const QFontMetricsF fm(small, device);
    const QRectF head(area.left(), area.top(), area.width(), band - pt(6, device));
    const QString titleText = fm.elidedText(title, Qt::ElideRight, head.width() * 0.4);
    const QString nameText = fm.elidedText(
        siteName, Qt::ElideRight, head.width() - fm.horizontalAdvance(titleText) - pt(12, device));
    painter.drawText(head, Qt::AlignLeft | Qt::AlignBottom, nameText);
    painter.drawText(head, Qt::AlignRight | Qt::AlignBottom, titleText);
    painter.setPen(QPen(rule, pt(0.5, device)));
    painter.drawLine(QPointF(head.left(), head.bottom() + pt(2, device)),
                     QPointF(head.right(), head.bottom() + pt(2, device)));
    // Footer: "Page n / N".
    painter.setPen(secondary);
    const QRectF foot(area.left(), body.bottom() + pt(6, device), area.width(),
                      band - pt(6, device));
    painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                     tq("Page %1 / %2").arg(page + 1).arg(pages));
    // This page's stretch of the laid-out document.
    painter.save();
    const qreal top = page * pageHeight;
    painter.translate(body.topLeft());
    painter.scale(scale, scale);
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, doc.pageSize().width(), pageHeight);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return painter.end();
}

bool writeSiteReportPdf(const Site& site, const QString& path, QString* error) {
  return writeSiteReportPdf(site, sitePlanImage(site), path, error);
}

bool writeSiteReportPdf(const Site& site, const QImage& planImage, const QString& path,
                        QString* error) {
  // Laid out in memory, then written in one atomic replace: nothing half-written ever appears.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool painted = false;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kDpi);
    writer.setPageLayout(a4Layout());
    writer.setTitle(qs(site.name) + QStringLiteral(" — ") + tq("Site report"));
    writer.setCreator(QStringLiteral("Vaastu"));
    painted = paintSiteReport(&writer, site, planImage);
  }
  if (!painted || buffer.data().isEmpty()) {
    if (error) *error = QStringLiteral("the report could not be laid out");
    return false;
  }
  return platform::writeFileAtomic(path, buffer.data(), error);
}

void printSiteReport(const Site& site, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(a4Layout());
  printer.setDocName(qs(site.name));
  const QImage plan = sitePlanImage(site);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName(QStringLiteral("siteReport.printPreview"));
  preview.setWindowTitle(qs(site.name) + QStringLiteral(" — ") + tq("Site report"));
  preview.resize(900, 760);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&site, &plan](QPrinter* p) { paintSiteReport(p, site, plan); });
  preview.exec();
}

QString siteReportFileName(const std::string& siteName, const QDate& date) {
  QString base = qs(siteName).trimmed();
  static const QString kRefused = QStringLiteral("\\/:*?\"<>|");
  for (QChar& c : base)
    if (kRefused.contains(c) || c.unicode() < 0x20) c = QLatin1Char('-');
  if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) base.prepend(QStringLiteral("site"));
  return base + QLatin1Char(' ') + date.toString(Qt::ISODate) + QStringLiteral(".pdf");
}

void setReportFileChooser(ReportFileChooser c) {
  chooser() = std::move(c);
}

void exportSiteReportWithDialog(const Site& site, QWidget* window) {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString suggested =
      QDir(docs).filePath(siteReportFileName(site.name, QDate::currentDate()));
  QString path;
  if (chooser()) {
    path = chooser()(window, suggested);
  } else {
    path = QFileDialog::getSaveFileName(window, tq("Export report…"), suggested,
                                        tq("PDF documents") + QStringLiteral(" (*.pdf)"));
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
      path += QStringLiteral(".pdf");
  }
  if (path.isEmpty()) return;
  const QString shown = QDir::toNativeSeparators(path);
  if (writeSiteReportPdf(site, path)) {
    showFloatingMessage(window, tq("Report saved to %1").arg(shown), kMessageMs);
  } else {
    showFloatingMessage(window, tq("The report could not be saved to %1").arg(shown), kMessageMs);
  }
}

}  // namespace vaastu
