// The site report as a PDF: what the pages say in three scripts, read back letter for letter
// with pdftotext (and pdfinfo, pdfimages), the atomic write, the export dialog's file name and
// message, and the headless `vaastu --report` command's outcomes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

#include "engine/i18n.h"
#include "engine/vaastu.h"
#include "engine/vaastu_site.h"
#include "engine/vaastu_site_report.h"
#include "i18n/i18n.h"
#include "screens/site_report_pdf.h"
#include "store/floor_plan_store.h"
#include "support/test_paths.h"
#include "theme/theme.h"

namespace vaastu {
namespace {

// Runs a poppler tool on a file; its standard output.
QString poppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& path) {
  return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
}

// With VAASTU_SHOTS_DIR set, a copy of the PDF is kept there to look at.
void keep(const QString& pdf, const QString& name) {
  const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  const QString target = QDir(dir).filePath(name);
  QFile::remove(target);
  QFile::copy(pdf, target);
}

// The letters, marks and digits of a text, in order (canonical composition, compatibility forms
// folded: "ﬁ" is "fi"), without spaces, punctuation or joiners: a phrase is found whole however
// it was wrapped over lines or cells, while every letter and vowel sign must be there as written.
QString letters(const QString& text) {
  QString out;
  for (const QChar c : text.normalized(QString::NormalizationForm_KC))
    if (c.isLetterOrNumber() || c.isMark()) out += c;
  return out;
}

int pageCount(const QString& info) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Site sampleSite() {
  Site s;
  s.name = "Flat 4B Lake View";
  s.kind = "home";
  s.client = "R. Iyer";
  s.address = "12 Lake Road, Chennai";
  s.inputs.analyzer = {{"Kitchen", "NE"},
                       {"Master Bedroom", "SW"},
                       {"Pooja / Prayer Room", "NE"},
                       {"Bathroom / Toilet", "SE"},
                       {"Living / Drawing Room", "N"}};
  s.inputs.plotShape = "rect_ns";
  s.inputs.plotCut = "SE";
  s.inputs.entranceFacing = "E";
  s.inputs.aayadiLength = 42;
  s.inputs.aayadiBreadth = 31;
  return s;
}

// A plan picture and a plan state with an outline and markers on it.
QImage planImage() {
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 6));
  p.drawRect(100, 80, 600, 440);
  p.drawLine(400, 80, 400, 520);
  return image;
}

Site siteWithPlan() {
  Site s = sampleSite();
  s.plan = Json::parse(R"({"image":"plan-test.png","bearing":0,
      "outline":[[100,80],[700,80],[700,520],[100,520]],
      "markers":{"Kitchen":[650,120],"Master Bedroom":[150,480]},"zones":true,"mandala":true})");
  return s;
}

class SiteReportPdf : public ::testing::Test {
 protected:
  void TearDown() override { setCurrentLanguage("en"); }
  QString path(const QString& name) const { return _dir.filePath(name); }
  QTemporaryDir _dir;
};

struct LangCase {
  const char* code;
  // A character of the language's script that its texts must hold.
  char16_t script;
  // A word the report must hold as written ("" for none).
  const char* word;
};

class SiteReportLanguages : public SiteReportPdf, public ::testing::WithParamInterface<LangCase> {};

TEST_P(SiteReportLanguages, PagesSayWhatTheSiteHolds) {
  setCurrentLanguage(GetParam().code);
  const Site site = sampleSite();
  const QString out = path(QStringLiteral("report.pdf"));
  QString error;
  ASSERT_TRUE(writeSiteReportPdf(site, QImage(), out, &error)) << error.toStdString();

  const QString info = poppler(QStringLiteral("pdfinfo"), {out});
  keep(out, QStringLiteral("site_report_%1.pdf").arg(QString::fromLatin1(GetParam().code)));
  EXPECT_TRUE(info.contains(QRegularExpression(
      QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
      << info.toStdString();
  const int pages = pageCount(info);
  EXPECT_GE(pages, 2);
  EXPECT_LE(pages, 8);

  const QString text = pdfText(out);
  const QString flat = letters(text);
  ASSERT_FALSE(text.isEmpty());
  // Every text reads back letter for letter, in every script: conjuncts and reordered vowel
  // signs included.
  auto has = [&flat](const QString& phrase) { return flat.contains(letters(phrase)); };
  EXPECT_TRUE(has(qs(site.name)));
  EXPECT_TRUE(has(qs(site.client)));
  const HomeResult home = analyze(site.inputs.analyzer);
  EXPECT_TRUE(text.contains(QStringLiteral("%1 / 100").arg(home.score))) << home.score;
  for (const auto& [room, code] : site.inputs.analyzer)
    EXPECT_TRUE(has(tq(room))) << room << " " << tq(room).toStdString();
  // The report's title and every heading.
  SiteReportOptions options;
  options.date = "2026-12-16";
  const SiteReport report = buildSiteReport(site, options);
  EXPECT_TRUE(has(qs(report.title))) << report.title;
  for (const ReportSection& s : report.sections) EXPECT_TRUE(has(qs(s.heading))) << s.heading;
  if (*GetParam().word) {
    EXPECT_TRUE(has(QString::fromUtf8(GetParam().word))) << GetParam().word;
  }
  // The first dosha's remedy, in the language's script.
  ASSERT_FALSE(home.doshas.empty());
  const QString remedy = tq(home.doshas[0].remedy);
  EXPECT_TRUE(has(remedy)) << remedy.toStdString() << "\n" << text.toStdString();
  if (GetParam().script) {
    EXPECT_TRUE(remedy.contains(QChar(GetParam().script)));
    // The pages' text is mostly in the script.
    qsizetype scriptLetters = 0;
    for (const QChar c : flat)
      if (c.script() == QChar(GetParam().script).script()) ++scriptLetters;
    EXPECT_GT(scriptLetters, 500);
  }
  // The running footer on every page.
  for (int page = 1; page <= pages; ++page)
    EXPECT_TRUE(has(tq("Page %1 / %2").arg(page).arg(pages))) << page;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SiteReportLanguages,
    ::testing::Values(LangCase{"en", 0, "Vaastu"}, LangCase{"hi", u'\u0915', "वास्तु"},
                      LangCase{"ta", u'\u0B95', ""}, LangCase{"bn", u'\u0995', ""},
                      LangCase{"pa", u'\u0A15', ""}, LangCase{"gu", u'\u0A95', ""},
                      LangCase{"or", u'\u0B15', ""}, LangCase{"te", u'\u0C15', ""},
                      LangCase{"kn", u'\u0C95', ""}, LangCase{"ml", u'\u0D15', ""}),
    [](const auto& info) { return std::string(info.param.code); });

TEST_F(SiteReportPdf, PlanImageWithItsOverlays) {
  const QString out = path(QStringLiteral("plan.pdf"));
  ASSERT_TRUE(writeSiteReportPdf(siteWithPlan(), planImage(), out));
  keep(out, QStringLiteral("site_report_plan_en.pdf"));
  const QString flat = letters(pdfText(out));
  EXPECT_TRUE(flat.contains(letters(tq("Floor plan"))));
  EXPECT_TRUE(flat.contains(letters(tq("Zone areas"))));
  // The plan is embedded as an image at print resolution (its longer side near 2400 pixels).
  const QString images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
  const QStringList rows = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(rows.size(), 3) << images.toStdString();
  const QStringList cols = rows[2].simplified().split(QLatin1Char(' '));
  ASSERT_GE(cols.size(), 5);
  EXPECT_GE(std::max(cols[3].toInt(), cols[4].toInt()), 2000) << images.toStdString();

  // No picture, no plan section, though the site names a plan.
  const QString bare = path(QStringLiteral("bare.pdf"));
  ASSERT_TRUE(writeSiteReportPdf(siteWithPlan(), QImage(), bare));
  EXPECT_FALSE(letters(pdfText(bare)).contains(letters(tq("Zone areas"))));
}

TEST_F(SiteReportPdf, PlanPictureFromThePlanFolder) {
  // In the application the picture is the copy among the plan images the site's plan names.
  const QByteArray savedData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
  const Site site = siteWithPlan();
  EXPECT_TRUE(sitePlanImage(site).isNull());
  const QString without = path(QStringLiteral("without.pdf"));
  ASSERT_TRUE(writeSiteReportPdf(site, without));
  ASSERT_TRUE(QDir().mkpath(FloorPlanStore::imageDir()));
  ASSERT_TRUE(planImage().save(FloorPlanStore::imagePath("plan-test.png")));
  EXPECT_EQ(sitePlanImage(site).size(), planImage().size());
  const QString with = path(QStringLiteral("with.pdf"));
  ASSERT_TRUE(writeSiteReportPdf(site, with));
  qputenv("XDG_DATA_HOME", savedData);
  EXPECT_FALSE(letters(pdfText(without)).contains(letters(tq("Zone areas"))));
  EXPECT_TRUE(letters(pdfText(with)).contains(letters(tq("Zone areas"))));
  EXPECT_TRUE(poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), with})
                  .contains(QStringLiteral("image")));
}

TEST_F(SiteReportPdf, LongTextsGoOnOverPages) {
  // An address many pages long: its table row goes on over the pages, cut between lines, and
  // every word of it is there; a name without a break opportunity wraps inside the page.
  Site site = sampleSite();
  QStringList words;
  for (int i = 0; i < 3000; ++i)
    words << QStringLiteral("street%1").arg(i, 4, 10, QLatin1Char('0'));
  site.address = words.join(QLatin1Char(' ')).toStdString();
  site.name = std::string(300, 'N');
  site.client = "R.\x01Iyer";  // a control character shows as a blank
  const QString out = path(QStringLiteral("long.pdf"));
  ASSERT_TRUE(writeSiteReportPdf(site, QImage(), out));
  keep(out, QStringLiteral("site_report_long.pdf"));
  const int pages = pageCount(poppler(QStringLiteral("pdfinfo"), {out}));
  EXPECT_GE(pages, 5);
  EXPECT_LE(pages, 12);
  const QString text = pdfText(out);
  QStringList found;
  for (const auto& m : QRegularExpression(QStringLiteral("street\\d{4}")).globalMatch(text))
    found << m.captured();
  EXPECT_EQ(found, words);
  const QString flat = letters(text);
  EXPECT_TRUE(flat.contains(QString(300, QLatin1Char('N'))));
  EXPECT_TRUE(flat.contains(QStringLiteral("RIyer")));
  EXPECT_TRUE(flat.contains(letters(tq("Page %1 / %2").arg(pages).arg(pages))));
}

TEST_F(SiteReportPdf, FailedWriteLeavesNoFileAndKeepsAnEarlierOne) {
  // A folder where the file should be, and a file where its folder should be.
  ASSERT_TRUE(QDir(_dir.path()).mkdir(QStringLiteral("taken.pdf")));
  QString error;
  EXPECT_FALSE(
      writeSiteReportPdf(sampleSite(), QImage(), path(QStringLiteral("taken.pdf")), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.pdf"))).isDir());
  QFile blocker(path(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(
      writeSiteReportPdf(sampleSite(), QImage(), path(QStringLiteral("blocker/r.pdf")), &error));

  // A disk that fills up half-way (a file size limit stands in for it): the earlier report of
  // that name stays whole, and no temporary file is left beside it.
  const QString earlier = path(QStringLiteral("earlier.pdf"));
  ASSERT_TRUE(writeSiteReportPdf(sampleSite(), QImage(), earlier));
  QFile f(earlier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  const QStringList entriesBefore =
      QDir(_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Site other = sampleSite();
  other.name = "Another site";
  const bool written = writeSiteReportPdf(other, QImage(), earlier, &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  EXPECT_EQ(QDir(_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), entriesBefore);
}

TEST_F(SiteReportPdf, PrintsTheSamePages) {
  // Printing paints the same pages on the printer the dialog hands over, in Latin and in an
  // Indic script, with and without the plan.
  for (const char* lang : {"en", "hi"}) {
    for (const bool withPlan : {false, true}) {
      setCurrentLanguage(lang);
      const Site site = withPlan ? siteWithPlan() : sampleSite();
      const QImage picture = withPlan ? planImage() : QImage();
      const QString tag =
          QString::fromLatin1(lang) + (withPlan ? QStringLiteral("_plan") : QString());
      const QString written = path(QStringLiteral("written_%1.pdf").arg(tag));
      ASSERT_TRUE(writeSiteReportPdf(site, picture, written));
      const QString printed = path(QStringLiteral("printed_%1.pdf").arg(tag));
      {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // As the print dialog starts: A4 with the report's margins.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(16, 16, 16, 16), QPageLayout::Millimeter));
        ASSERT_TRUE(paintSiteReport(&printer, site, picture));
      }
      keep(written, QStringLiteral("site_report_written_%1.pdf").arg(tag));
      keep(printed, QStringLiteral("site_report_printed_%1.pdf").arg(tag));
      const int pages = pageCount(poppler(QStringLiteral("pdfinfo"), {written}));
      EXPECT_GE(pages, 2) << tag.toStdString();
      EXPECT_EQ(pageCount(poppler(QStringLiteral("pdfinfo"), {printed})), pages)
          << tag.toStdString();
      EXPECT_TRUE(letters(pdfText(printed)).contains(letters(qs(site.name))));
    }
  }
}

TEST_F(SiteReportPdf, PrintOpensAPreviewOfTheReport) {
  for (const Brightness look : {Brightness::Dark, Brightness::Light}) {
    applyHudTheme(look);
    const QString tag = look == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light");
    QWidget window;
    window.resize(900, 700);
    window.show();
    QString title;
    bool sawPages = false;
    // The preview runs its own loop: look at it from inside, then close it as Escape would.
    QTimer::singleShot(300, &window, [&] {
      auto* preview =
          window.findChild<QPrintPreviewDialog*>(QStringLiteral("siteReport.printPreview"));
      if (!preview) return;
      title = preview->windowTitle();
      auto* pages = preview->findChild<QPrintPreviewWidget*>();
      sawPages = pages && pages->pageCount() >= 2;
      if (const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        preview->grab().save(
            QDir(dir).filePath(QStringLiteral("site-report-print-preview-%1.png").arg(tag)));
      }
      preview->reject();
    });
    printSiteReport(sampleSite(), &window);
    EXPECT_TRUE(sawPages);
    EXPECT_TRUE(title.contains(qs(sampleSite().name))) << title.toStdString();
  }
  applyHudTheme(Brightness::Dark);
}

// Every text the report can hold is translated: the report of a home with a plan, a shop and a
// bare plot in each language has no piece left as in English (but the user's own words).
TEST(SiteReportTexts, EveryPieceIsTranslatedInEveryLanguage) {
  Site shop;
  shop.name = "Shop 12";
  shop.kind = "commercial";
  shop.inputs.biz = "restaurant";
  shop.inputs.commercial = {{"Owner / Cash counter", "S"}, {"Kitchen", "SE"}};
  shop.inputs.entranceFacing = "SW";
  shop.inputs.plotShape = "lshape";
  shop.inputs.plotCut = "NE";
  shop.inputs.plotExt = "SE";
  shop.inputs.plotRoad = "S";
  shop.inputs.plotSlope = "W";
  Site plot;
  plot.name = "Plot 7";
  plot.kind = "plot";
  Site home = siteWithPlan();
  home.inputs.analyzer.push_back({"Septic Tank", "NE"});
  home.inputs.analyzer.push_back({"Underground water / Borewell", "SW"});
  const std::set<QString> own = {QStringLiteral("Flat 4B Lake View"), QStringLiteral("R. Iyer"),
                                 QStringLiteral("12 Lake Road, Chennai"), QStringLiteral("Shop 12"),
                                 QStringLiteral("Plot 7")};
  auto pieces = [](const Site& site) {
    SiteReportOptions options;
    options.planImage = true;
    options.date = "2026-12-16";
    return qs(buildSiteReport(site, options).plainText())
        .split(QRegularExpression(QStringLiteral("[\\n\\t]")), Qt::SkipEmptyParts);
  };
  QStringList missing;
  for (const Site& site : {home, shop, plot}) {
    setCurrentLanguage("en");
    const QStringList english = pieces(site);
    for (const Language& lang : languages()) {
      if (lang.code == "en") continue;
      setCurrentLanguage(lang.code);
      const QStringList other = pieces(site);
      ASSERT_EQ(other.size(), english.size()) << lang.code;
      for (qsizetype i = 0; i < english.size(); ++i)
        if (other[i] == english[i] &&
            english[i].contains(QRegularExpression(QStringLiteral("[a-z]{2}"))) &&
            !own.count(english[i]))
          missing << QString::fromLatin1(lang.code.data(), lang.code.size()) +
                         QStringLiteral(": ") + english[i];
    }
  }
  setCurrentLanguage("en");
  missing.removeDuplicates();
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
  // The renderer's own texts too.
  for (const Language& lang : languages()) {
    if (lang.code == "en") continue;
    for (std::string_view key : kSiteReportPdfTexts)
      EXPECT_TRUE(hasTranslation(lang.code, key)) << lang.code << " " << key;
  }
}

TEST(SiteReportFileName, RefusedCharactersBecomeDashes) {
  const QDate day(2026, 12, 16);
  EXPECT_EQ(siteReportFileName("Flat 4B", day), QStringLiteral("Flat 4B 2026-12-16.pdf"));
  EXPECT_EQ(siteReportFileName("A/B: \"C\" <D>|E*?\\", day),
            QStringLiteral("A-B- -C- -D--E--- 2026-12-16.pdf"));
  EXPECT_EQ(siteReportFileName("  ", day), QStringLiteral("site 2026-12-16.pdf"));
  EXPECT_EQ(siteReportFileName(".hidden", day), QStringLiteral("site.hidden 2026-12-16.pdf"));
  EXPECT_EQ(siteReportFileName("मेरा घर", day), QStringLiteral("मेरा घर 2026-12-16.pdf"));
}

TEST_F(SiteReportPdf, ExportDialogWritesWhereChosenAndSaysSo) {
  QWidget window;
  window.resize(600, 400);
  window.show();
  QString suggested;
  const QString target = path(QStringLiteral("chosen.pdf"));
  setReportFileChooser([&](QWidget*, const QString& s) {
    suggested = s;
    return target;
  });
  exportSiteReportWithDialog(sampleSite(), &window);
  EXPECT_TRUE(suggested.endsWith(siteReportFileName(sampleSite().name, QDate::currentDate())));
  EXPECT_TRUE(QFileInfo(target).isFile());
  auto* message = window.findChild<QWidget*>(QStringLiteral("snackBar"));
  ASSERT_TRUE(message);

  // A cancel writes nothing.
  setReportFileChooser([](QWidget*, const QString&) { return QString(); });
  QFile::remove(target);
  exportSiteReportWithDialog(sampleSite(), &window);
  EXPECT_FALSE(QFileInfo::exists(target));
  setReportFileChooser({});
}

// ---------------------------------------------------------------------------------------
// vaastu --report

class ReportCommand : public ::testing::Test {
 protected:
  struct Run {
    int code = -1;
    QString err;
  };

  Run run(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VAASTU_PREFS_FILE"), _dir.filePath(QStringLiteral("prefs.json")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), _dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("APPDATA"), _dir.filePath(QStringLiteral("roaming")));
    env.insert(QStringLiteral("TAVO_SERVER_URL"), QStringLiteral("http://127.0.0.1:1"));
    QDir(_dir.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(_dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), _dir.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the command chooses offscreen itself
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(test::binDir() + "/vaastu"), args);
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
  }

  QString write(const QString& name, const QByteArray& bytes) {
    const QString p = _dir.filePath(name);
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
  }

  QString siteFile(const QString& name, const Site& site, const QByteArray& image = {}) {
    SiteFile file;
    file.site = site;
    if (!image.isEmpty()) {
      file.imageName = "plan-test.png";
      file.imageBase64 = image.toBase64().toStdString();
    }
    return write(name, QByteArray::fromStdString(writeSiteFile(file)));
  }

  QTemporaryDir _dir;
};

QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST_F(ReportCommand, WritesTheReportOfASiteFile) {
  const QString site =
      siteFile(QStringLiteral("flat.vaastu"), siteWithPlan(), pngBytes(planImage()));
  const QString out = _dir.filePath(QStringLiteral("flat.pdf"));
  const Run r = run({QStringLiteral("--report"), site, QStringLiteral("--out"), out,
                     QStringLiteral("--lang"), QStringLiteral("hi")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  keep(out, QStringLiteral("site_report_plan_hi.pdf"));
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  const QString text = letters(pdfText(out));
  EXPECT_TRUE(text.contains(QStringLiteral("Flat4BLakeView")));
  setCurrentLanguage("hi");
  EXPECT_TRUE(text.contains(letters(tq("Floor plan")))) << text.toStdString();
  for (const char* room : {"Kitchen", "Master Bedroom"})
    EXPECT_TRUE(text.contains(letters(tq(room)))) << room;
  setCurrentLanguage("en");
  EXPECT_GE(pageCount(poppler(QStringLiteral("pdfinfo"), {out})), 2);
}

struct BadRun {
  const char* name;
  const char* file;  // the site file's content ("" for none at all)
  const char* lang;  // "" for none
  const char* out;   // relative to the folder; "blocker/x.pdf" lies under a file
  const char* stderrHas;
};

class ReportCommandFails : public ReportCommand, public ::testing::WithParamInterface<BadRun> {};

TEST_P(ReportCommandFails, ExitsTwoWithOneLineAndNoFile) {
  const BadRun& c = GetParam();
  write(QStringLiteral("blocker"), "keep");
  QString site = _dir.filePath(QStringLiteral("missing.vaastu"));
  if (QByteArray(c.file) == "GOOD")
    site = siteFile(QStringLiteral("good.vaastu"), sampleSite());
  else if (QByteArray(c.file) == "BADIMAGE")
    site = siteFile(QStringLiteral("badimage.vaastu"), siteWithPlan(), "not a picture at all");
  else if (*c.file)
    site = write(QStringLiteral("site.vaastu"), c.file);
  // An earlier file of the output's name survives.
  const QString outName = QString::fromLatin1(c.out);
  const QString out = _dir.filePath(outName);
  const bool underFile = outName.contains(QLatin1Char('/'));
  if (!outName.isEmpty() && !underFile) write(outName, "earlier");
  const bool noSite = QByteArray(c.file) == "NONE";
  QStringList args;
  if (!noSite) args << QStringLiteral("--report") << site;
  if (!outName.isEmpty()) args << QStringLiteral("--out") << out;
  if (*c.lang) args << QStringLiteral("--lang") << QString::fromLatin1(c.lang);
  if (noSite) args << QStringLiteral("--report");  // last, without its file
  const Run r = run(args);
  EXPECT_EQ(r.code, 2) << r.err.toStdString();
  EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.stderrHas))) << r.err.toStdString();
  if (underFile) {
    EXPECT_FALSE(QFileInfo::exists(out));
  } else if (!outName.isEmpty()) {
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
  }
  // Nothing else was left in the folder (no temporary file).
  QStringList names = QDir(_dir.path()).entryList(QDir::Files);
  names.removeAll(QStringLiteral("blocker"));
  names.removeAll(QStringLiteral("site.vaastu"));
  names.removeAll(QStringLiteral("good.vaastu"));
  names.removeAll(QStringLiteral("badimage.vaastu"));
  names.removeAll(outName);
  names.removeAll(QStringLiteral("prefs.json"));
  EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ReportCommandFails,
    ::testing::Values(
        BadRun{"MissingFile", "", "", "r.pdf", "cannot be read"},
        BadRun{"NotJson", "hello", "", "r.pdf", "not a site file"},
        BadRun{"WrongFormat", R"({"format":"other","version":1})", "", "r.pdf", "not a site file"},
        BadRun{"NewerVersion", R"({"format":"vaastu-site","version":9,"site":{}})", "", "r.pdf",
               "newer version"},
        BadRun{"BadImage", "BADIMAGE", "", "r.pdf", "not a picture"},
        BadRun{"UnknownLanguage", "GOOD", "xx", "r.pdf", "unknown language \"xx\""},
        BadRun{"OutputUnderAFile", "GOOD", "", "blocker/r.pdf", "blocker"},
        BadRun{"NoOutput", "GOOD", "", "", "--out FILE.pdf is missing"},
        BadRun{"NoSiteFile", "NONE", "", "r.pdf", "site file (--report SITE.vaastu) is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vaastu
