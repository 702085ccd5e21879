#include "screens/site_report_pdf.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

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
#include <memory>

#include "engine/vaastu_floor_plan.h"
#include "engine/vaastu_site_report.h"
#include "i18n/i18n.h"
#include "platform/platform.h"
#include "platform/runtime_library.h"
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

// The site's details (kind, client, address, date) as a two-column table of labels and values.
ReportTable detailsTable(const SiteReport& report) {
  ReportTable details;
  details.widths = {22, 78};
  for (const auto& [label, value] : report.details) {
    details.rows.push_back({label, value});
    details.qualities.emplace_back();
  }
  return details;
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

// How a score line, a paragraph and a note are set, the same on paper and in the saved file:
// size in points, weight, colour and the space above and below in points.
struct BlockLook {
  qreal size = 10;
  bool bold = false;
  QColor colour = Qt::black;
  double above = 0;
  double below = 4;
};

BlockLook lookOf(const ReportBlock& b) {
  switch (b.kind) {
    case ReportBlock::Kind::Score:
      return {13, true, b.quality.empty() ? QColor(Qt::black) : ink(qualityColor(b.quality)), 2, 4};
    case ReportBlock::Kind::Note:
      return {9, false, paper().onSurfaceVariant, 0, 4};
    default:
      return {};
  }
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
    if (!report.details.empty()) table(detailsTable(report), true);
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
      case ReportBlock::Kind::Score:
      case ReportBlock::Kind::Paragraph:
      case ReportBlock::Kind::Note: {
        const BlockLook l = lookOf(b);
        block(l.above, l.below);
        _cursor.insertText(qs(b.text), charFormat(l.size, l.bold, l.colour));
        break;
      }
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

// ---------------------------------------------------------------------------------------------
// The saved PDF, drawn with Cairo and shaped with Pango: Pango hands Cairo each glyph cluster
// with the letters it stands for, so text copied or searched in the PDF reads as written in
// every script (the toolkit's PDF writer maps a glyph back through the font's character map
// only, which loses the letters of Indic conjuncts and reordered vowel signs). The pages look
// as paintSiteReport draws them: the same sizes, spacing, colours and faces.

namespace pdf {

// Cairo and Pango are opened the first time a report is saved rather than with the program:
// linked in, they and the libraries under them would be loaded and set up at every start.
// Inside this namespace each call below goes through the pointer of the same name.
// clang-format off
#define VAASTU_REPORT_PDF_FUNCTIONS(X) \
  X(cairo_create) \
  X(cairo_destroy) \
  X(cairo_fill) \
  X(cairo_get_source) \
  X(cairo_image_surface_create_for_data) \
  X(cairo_line_to) \
  X(cairo_move_to) \
  X(cairo_paint) \
  X(cairo_pattern_set_filter) \
  X(cairo_pdf_surface_create_for_stream) \
  X(cairo_pdf_surface_set_metadata) \
  X(cairo_rectangle) \
  X(cairo_restore) \
  X(cairo_save) \
  X(cairo_scale) \
  X(cairo_set_line_width) \
  X(cairo_set_source_rgb) \
  X(cairo_set_source_surface) \
  X(cairo_show_page) \
  X(cairo_status) \
  X(cairo_stroke) \
  X(cairo_surface_destroy) \
  X(cairo_surface_finish) \
  X(cairo_surface_status) \
  X(cairo_translate) \
  X(g_object_unref) \
  X(pango_attr_letter_spacing_new) \
  X(pango_attr_list_insert) \
  X(pango_attr_list_new) \
  X(pango_attr_list_unref) \
  X(pango_cairo_create_layout) \
  X(pango_cairo_show_layout) \
  X(pango_cairo_show_layout_line) \
  X(pango_font_description_free) \
  X(pango_font_description_from_string) \
  X(pango_font_description_set_absolute_size) \
  X(pango_font_description_set_weight) \
  X(pango_layout_get_extents) \
  X(pango_layout_get_iter) \
  X(pango_layout_get_size) \
  X(pango_layout_iter_free) \
  X(pango_layout_iter_get_baseline) \
  X(pango_layout_iter_get_line_extents) \
  X(pango_layout_iter_get_line_readonly) \
  X(pango_layout_iter_next_line) \
  X(pango_layout_set_alignment) \
  X(pango_layout_set_attributes) \
  X(pango_layout_set_ellipsize) \
  X(pango_layout_set_font_description) \
  X(pango_layout_set_height) \
  X(pango_layout_set_text) \
  X(pango_layout_set_width) \
  X(pango_layout_set_wrap)
// clang-format on

VAASTU_RUNTIME_POINTERS(VAASTU_REPORT_PDF_FUNCTIONS)

// Opens the libraries and finds every function once per run; the English reason when that
// failed.
QString loadLibraries() {
  static const QString error = [] {
    static platform::RuntimeLibraries libraries{
        {"libcairo.so.2", "libcairo-2.dll"},
        {"libpango-1.0.so.0", "libpango-1.0-0.dll"},
        {"libpangocairo-1.0.so.0", "libpangocairo-1.0-0.dll"},
        {"libgobject-2.0.so.0", "libgobject-2.0-0.dll"}};
    VAASTU_RUNTIME_RESOLVE(VAASTU_REPORT_PDF_FUNCTIONS, libraries);
    return libraries.error();
  }();
  return error;
}

constexpr double kPageW = 210 / 25.4 * 72;
constexpr double kPageH = 297 / 25.4 * 72;
constexpr double kMargin = kMarginMm / 25.4 * 72;
constexpr double kLeft = kMargin, kWidth = kPageW - 2 * kMargin;
constexpr double kBand = 20;                  // header and footer bands
constexpr double kBodyTop = kMargin + kBand;  // the body between them
constexpr double kBodyBottom = kPageH - kMargin - kBand;
constexpr double kTop = kBodyTop + kPageInset, kBottom = kBodyBottom - kPageInset;
constexpr double kKeepWithHeading = 64;  // a heading's first lines or a table's first rows
constexpr double kLineHeight = 1.15, kCellLineHeight = 1.10;
constexpr double kBorder = 0.5, kCellPadding = 3.5;

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// The families of the report's faces, as the screens have them: the real face behind the
// default font first (Latin, digits, stops), then the sans faces of the Indian scripts (Lohit
// Odia where installed; see wordSpacingFor).
std::string families() {
  static const std::string list = [] {
    QStringList names{QFontInfo(QGuiApplication::font()).family()};
    for (const char* family :
         {"Noto Sans Devanagari", "Noto Sans Bengali", "Noto Sans Gurmukhi", "Noto Sans Gujarati",
          "Lohit Odia", "Noto Sans Oriya", "Noto Sans Tamil", "Noto Sans Telugu",
          "Noto Sans Kannada", "Noto Sans Malayalam"})
      if (!names.contains(QLatin1String(family))) names << QLatin1String(family);
    return names.join(QStringLiteral(", ")).toStdString();
  }();
  return list;
}

struct Style {
  double size = 10;  // points
  bool bold = false;
  QColor colour = Qt::black;
  PangoAlignment align = PANGO_ALIGN_LEFT;
  double lineHeight = kLineHeight;
};

// One line of a laid-out text, in points from the text's top.
struct Line {
  PangoLayoutLine* line;
  double x, top, height, baseline;
};

struct Text {
  LayoutPtr layout;
  std::vector<Line> lines;  // placed at the style's line height
  double height = 0;
  double firstBaseline = 0;
};

class Writer {
 public:
  Writer(cairo_t* cr, const SiteReport& report, const QImage& plan, int totalPages, bool images)
      : _cr(cr), _report(report), _plan(plan), _totalPages(totalPages), _images(images) {}

  // Draws every page; the number of pages.
  int write() {
    startPage();
    const QColor accent = ink(QColor(hud::accent));
    paragraph(qs(_report.title).toUpper(), {.size = 10, .bold = true, .colour = accent}, 0, 0);
    paragraph(qs(_report.siteName), {.size = 20, .bold = true}, 2, 6);
    if (!_report.details.empty()) table(detailsTable(_report), true);
    for (const ReportSection& s : _report.sections) {
      // The plan and its caption fill most of a page: they start one.
      if (s.id == "plan" && _y > kTop) newPage();
      heading(qs(s.heading), 14, 16);
      for (const ReportBlock& b : s.blocks) blockOf(b);
      // The guidance note goes with the summary, where it is read, not alone on a last page.
      if (s.id == "summary" && !_report.closing.empty())
        paragraph(qs(_report.closing), {.size = 8.5, .colour = paper().onSurfaceVariant}, 2, 0);
    }
    endPage();
    return _page;
  }

 private:
  void colour(const QColor& c) { cairo_set_source_rgb(_cr, c.redF(), c.greenF(), c.blueF()); }

  Text lay(const QString& text, const Style& s, double width, bool oneLine = false) const {
    Text t;
    t.layout.reset(pango_cairo_create_layout(_cr));
    PangoLayout* l = t.layout.get();
    PangoFontDescription* font = pango_font_description_from_string(families().c_str());
    pango_font_description_set_absolute_size(font, s.size * PANGO_SCALE);
    pango_font_description_set_weight(font, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(l, font);
    pango_font_description_free(font);
    pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(l, s.align);
    if (oneLine) {
      pango_layout_set_height(l, -1);
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
    }
    // Control characters other than line breaks and tabs mean nothing on paper: blanks.
    QString clean = text;
    for (QChar& c : clean)
      if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) ||
          c.unicode() == 0x7f)
        c = QLatin1Char(' ');
    const QByteArray utf8 = clean.toUtf8();
    pango_layout_set_text(l, utf8.constData(), static_cast<int>(utf8.size()));
    // The word space Odia text is given on the screens, counted in points here.
    const qreal extra = wordSpacingFor(qRound(s.size * kDpi / 72.0), text) * 72.0 / kDpi;
    if (extra > 0) {
      PangoAttrList* attrs = pango_attr_list_new();
      for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != ' ') continue;
        PangoAttribute* a = pango_attr_letter_spacing_new(static_cast<int>(extra * PANGO_SCALE));
        a->start_index = static_cast<guint>(i);
        a->end_index = static_cast<guint>(i + 1);
        pango_attr_list_insert(attrs, a);
      }
      pango_layout_set_attributes(l, attrs);
      pango_attr_list_unref(attrs);
    }
    // Lines as the screens space them: the line's own height times the line height, the
    // extra below it.
    PangoLayoutIter* it = pango_layout_get_iter(l);
    double y = 0;
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(it, nullptr, &logical);
      const double ascent = (pango_layout_iter_get_baseline(it) - logical.y) / double(PANGO_SCALE);
      const double h = logical.height / double(PANGO_SCALE);
      t.lines.push_back({pango_layout_iter_get_line_readonly(it), logical.x / double(PANGO_SCALE),
                         y, h * s.lineHeight, ascent});
      y += h * s.lineHeight;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    t.height = y;
    t.firstBaseline = t.lines.empty() ? 0 : t.lines.front().baseline;
    return t;
  }

  void drawLine(const Line& line, double x, double top, const QColor& c) {
    colour(c);
    cairo_move_to(_cr, x + line.x, top + line.baseline);
    pango_cairo_show_layout_line(_cr, line.line);
  }

  // Text a single line high, its foot on `bottom`, cut short with an ellipsis to `width`.
  double label(const QString& text, double x, double bottom, double width, PangoAlignment align) {
    const Text t = lay(text, {.size = 8.5, .align = align, .lineHeight = 1}, width, true);
    int w = 0, h = 0;
    pango_layout_get_size(t.layout.get(), &w, &h);
    colour(paper().onSurfaceVariant);
    cairo_move_to(_cr, x, bottom - h / double(PANGO_SCALE));
    pango_cairo_show_layout(_cr, t.layout.get());
    PangoRectangle logical;
    pango_layout_get_extents(t.layout.get(), nullptr, &logical);
    return logical.width / double(PANGO_SCALE);
  }

  void startPage() {
    // Running header: the site's name, the report's title, a thin rule.
    const double headBottom = kMargin + kBand - 6;
    const QString title = qs(_report.title);
    const double titleWidth =
        label(title, kLeft + kWidth * 0.6, headBottom, kWidth * 0.4, PANGO_ALIGN_RIGHT);
    label(qs(_report.siteName), kLeft, headBottom, std::max(1.0, kWidth - titleWidth - 12),
          PANGO_ALIGN_LEFT);
    colour(paper().outlineVariant);
    cairo_set_line_width(_cr, 0.5);
    cairo_move_to(_cr, kLeft, headBottom + 2);
    cairo_line_to(_cr, kLeft + kWidth, headBottom + 2);
    cairo_stroke(_cr);
    _y = kTop;
    _below = 0;
  }

  void endPage() {
    label(tq("Page %1 / %2").arg(_page).arg(std::max(_totalPages, _page)), kLeft, kPageH - kMargin,
          kWidth, PANGO_ALIGN_CENTER);
    cairo_show_page(_cr);
  }

  void newPage() {
    endPage();
    ++_page;
    startPage();
  }

  // Room for the next block: the larger of the last block's space below and this one's above
  // (none at the top of a page).
  void gap(double above) {
    if (_y > kTop) _y += std::max(_below, above);
    _below = 0;
  }

  // A paragraph flowed line by line over as many pages as it needs.
  void paragraph(const QString& text, const Style& s, double above, double below) {
    gap(above);
    const Text t = lay(text, s, kWidth);
    for (const Line& line : t.lines) {
      if (_y + line.height > kBottom && _y > kTop) newPage();
      drawLine(line, kLeft, _y, s.colour);
      _y += line.height;
    }
    _below = below;
  }

  // A heading left at the foot of a page, with too little room for what it heads below it,
  // starts the next page instead.
  void heading(const QString& text, double size, double above) {
    const Style s{.size = size, .bold = true, .colour = ink(QColor(hud::accent))};
    const double h = lay(text, s, kWidth).height;
    if (_y > kTop && _y + std::max(_below, above) + h + kKeepWithHeading > kBottom) newPage();
    paragraph(text, s, above, 4);
  }

  void blockOf(const ReportBlock& b) {
    switch (b.kind) {
      case ReportBlock::Kind::Score:
      case ReportBlock::Kind::Paragraph:
      case ReportBlock::Kind::Note: {
        const BlockLook l = lookOf(b);
        paragraph(qs(b.text), {.size = l.size, .bold = l.bold, .colour = l.colour}, l.above,
                  l.below);
        break;
      }
      case ReportBlock::Kind::Subheading:
        heading(qs(b.text), 11, 8);
        break;
      case ReportBlock::Kind::Table:
        table(b.table, b.table.columns.empty());
        break;
      case ReportBlock::Kind::PlanImage:
        image(qs(b.text));
        break;
    }
  }

  void image(const QString& caption) {
    if (_plan.isNull()) return;
    // The whole width, unless that makes it taller than half a page.
    const QSizeF size =
        QSizeF(_plan.size()).scaled(kWidth, (kBodyBottom - kBodyTop) * 0.5, Qt::KeepAspectRatio);
    gap(4);
    if (_y + size.height() > kBottom && _y > kTop) newPage();
    const double x = kLeft + (kWidth - size.width()) / 2;
    if (_images) {
      const QImage picture = _plan.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      cairo_surface_t* surface = cairo_image_surface_create_for_data(
          const_cast<uchar*>(picture.constBits()), CAIRO_FORMAT_ARGB32, picture.width(),
          picture.height(), static_cast<int>(picture.bytesPerLine()));
      cairo_save(_cr);
      cairo_translate(_cr, x, _y);
      cairo_scale(_cr, size.width() / picture.width(), size.height() / picture.height());
      cairo_set_source_surface(_cr, surface, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(_cr), CAIRO_FILTER_GOOD);
      cairo_paint(_cr);
      cairo_restore(_cr);
      // The surface borrows the picture's pixels: it is finished with before they go.
      cairo_surface_finish(surface);
      cairo_surface_destroy(surface);
    }
    _y += size.height();
    _below = 2;
    paragraph(caption,
              {.size = 8.5, .colour = paper().onSurfaceVariant, .align = PANGO_ALIGN_CENTER}, 2, 6);
  }

  struct Cell {
    Text text;
    QColor colour;
    QColor fill;
  };

  // A table's row: its cells share their first baseline, whatever script (and face) each holds.
  std::vector<Cell> row(const ReportTable& t, const std::vector<std::string>& texts,
                        const std::string& quality, bool head, bool labels,
                        const std::vector<double>& widths) const {
    const QColor headFill = over(paper().primary, 0.12, QColor(Qt::white));
    const QColor labelFill = over(paper().outlineVariant, 0.18, QColor(Qt::white));
    std::vector<Cell> cells;
    for (size_t col = 0; col < widths.size(); ++col) {
      const std::string text = col < texts.size() ? texts[col] : std::string();
      const bool isLabel = !head && labels && col == 0;
      Style s{.size = 9, .bold = head || isLabel, .lineHeight = kCellLineHeight};
      if (!head && static_cast<int>(col) == t.qualityColumn && !quality.empty()) {
        s.colour = ink(qualityColor(quality));
        s.bold = true;
      }
      cells.push_back({lay(qs(text), s, widths[col] - 2 * kCellPadding), s.colour,
                       head      ? headFill
                       : isLabel ? labelFill
                                 : QColor()});
    }
    return cells;
  }

  static double rowHeight(const std::vector<Cell>& cells, double* baseline) {
    double first = 0, h = 0;
    for (const Cell& c : cells) first = std::max(first, c.text.firstBaseline);
    for (const Cell& c : cells) h = std::max(h, first - c.text.firstBaseline + c.text.height);
    *baseline = first;
    return h + 2 * kCellPadding;
  }

  // Draws a row; one taller than the room left on the page goes on over the next pages, cut
  // between lines, under the heading row (`head`, when the table has one) again.
  void drawRow(const std::vector<Cell>& cells, const std::vector<double>& widths,
               const std::vector<Cell>* head = nullptr) {
    double baseline = 0;
    const double h = rowHeight(cells, &baseline);
    auto topOf = [&](const Cell& c) { return kCellPadding + baseline - c.text.firstBaseline; };
    double from = 0;  // the part of the row drawn so far
    double lead = 0;  // the padding above a part continued on a new page
    for (;;) {
      double to = h;
      if (lead + h - from > kBottom - _y) {
        // Cut above the first line, in any cell, that would not end on this page.
        const double limit = from + kBottom - _y - lead;
        to = limit;
        for (const Cell& c : cells) {
          for (const Line& line : c.text.lines) {
            const double top = topOf(c) + line.top;
            if (top >= from && top + line.height > limit) {
              to = std::min(to, top);
              break;
            }
          }
        }
        if (to <= from) to = limit;  // a line taller than a page: cut through it
      }
      const double height = lead + to - from;
      double x = kLeft;
      for (size_t col = 0; col < cells.size(); ++col) {
        const Cell& c = cells[col];
        if (c.fill.isValid()) {
          colour(c.fill);
          cairo_rectangle(_cr, x, _y, widths[col], height);
          cairo_fill(_cr);
        }
        for (const Line& line : c.text.lines) {
          const double top = topOf(c) + line.top;
          if (top >= from && top < to)
            drawLine(line, x + kCellPadding, _y + lead + top - from, c.colour);
        }
        x += widths[col];
      }
      // The cells' borders, collapsed into one line between neighbours.
      colour(paper().outlineVariant);
      cairo_set_line_width(_cr, kBorder);
      x = kLeft;
      for (double w : widths) {
        cairo_rectangle(_cr, x, _y, w, height);
        x += w;
      }
      cairo_stroke(_cr);
      _y += height;
      if (to >= h) break;
      newPage();
      if (head) drawRow(*head, widths);
      from = to;
      lead = kCellPadding;
    }
  }

  void table(const ReportTable& t, bool labels) {
    if (t.rows.empty()) return;
    std::vector<double> widths;
    for (int w : t.widths) widths.push_back(kWidth * w / 100.0);
    const bool header = !t.columns.empty();
    gap(0);
    _y += 3;  // the table's own space above
    std::vector<Cell> head;
    if (header) head = row(t, t.columns, {}, true, labels, widths);
    double baseline = 0;
    const double headHeight = header ? rowHeight(head, &baseline) : 0;
    bool headDrawn = false;
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const std::string& quality = r < t.qualities.size() ? t.qualities[r] : std::string();
      const std::vector<Cell> cells = row(t, t.rows[r], quality, false, labels, widths);
      const double h = rowHeight(cells, &baseline);
      // A row that fits on a page is not split: it starts the next one, under the heading row.
      if (_y + (headDrawn ? 0 : headHeight) + h > kBottom && _y > kTop &&
          headHeight + h <= kBottom - kTop) {
        newPage();
        headDrawn = false;
      }
      if (header && !headDrawn) {
        drawRow(head, widths);
        headDrawn = true;
      }
      drawRow(cells, widths, header ? &head : nullptr);
    }
    _below = 4;
  }

  cairo_t* _cr;
  const SiteReport& _report;
  const QImage& _plan;
  int _totalPages;
  bool _images;
  int _page = 1;
  double _y = kTop;
  double _below = 0;  // the last block's space below
};

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  if (closure)
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws the report into `out` (nowhere when null); the number of pages, 0 when Cairo failed.
int render(QByteArray* out, const SiteReport& report, const QImage& plan, const QString& title,
           int totalPages) {
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, out, kPageW, kPageH);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Vaastu");
  cairo_t* cr = cairo_create(surface);
  const int pages = Writer(cr, report, plan, totalPages, out != nullptr).write();
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? pages : 0;
}

}  // namespace pdf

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
  const QImage plan = planPicture(site, planImage);
  SiteReportOptions options;
  options.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  options.planImage = !plan.isNull();
  const SiteReport report = buildSiteReport(site, options);
  const QString title = qs(site.name) + QStringLiteral(" — ") + tq("Site report");
  // Laid out once to count the pages for "Page n / N", then drawn in memory and written in one
  // atomic replace: nothing half-written ever appears.
  if (const QString missing = pdf::loadLibraries(); !missing.isEmpty()) {
    if (error) *error = QStringLiteral("the PDF writer could not be loaded: ") + missing;
    return false;
  }
  QByteArray bytes;
  const int pages = pdf::render(nullptr, report, plan, title, 0);
  if (pages == 0 || pdf::render(&bytes, report, plan, title, pages) == 0 || bytes.isEmpty()) {
    if (error) *error = QStringLiteral("the report could not be laid out");
    return false;
  }
  return platform::writeFileAtomic(path, bytes, error);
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
