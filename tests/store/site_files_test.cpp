// Site files on disk: what an export writes, and what an import takes or refuses.
#include "store/site_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "engine/vaastu_site.h"
#include "store/floor_plan_store.h"
#include "store/qt_test_support.h"
#include "store/site_store.h"
#include "store/vaastu_store.h"
#include "support/env_guard.h"

namespace vaastu {
namespace {

using testing::waitFor;
using testing::writeAll;

// Encodes a 12×8 solid-colour image as PNG in memory, giving the imports a real picture.
QByteArray pngBytes() {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A site file's JSON, with a plan and its picture when `image` is given.
Json siteFile(const QByteArray& image = {}) {
  SiteFile file;
  file.site.name = "Client flat";
  file.site.kind = "home";
  file.site.client = "R. Iyer";
  file.site.inputs.analyzer = {{"Kitchen", "SE"}, {"Master Bedroom", "SW"}};
  file.site.inputs.entranceFacing = "E";
  // With image bytes, the plan names a picture and the file carries its bytes in base64; without
  // them, the plan is left as it is.
  if (!image.isEmpty()) {
    // The file's name for the picture is not kept: an import stores it under a name from its
    // content, as a later test checks.
    file.site.plan = Json{{"image", "anything.png"}, {"bearing", 12}};
    file.imageName = "anything.png";
    file.imageBase64 = image.toBase64().toStdString();
  }
  return file.toJson();
}

// Puts the data home inside the temporary folder, then initialises the VaastuStore before the
// SiteStore that holds a pointer to it.
class SiteFilesTest : public testing::TempPrefsFixture {
 protected:
  void SetUp() override {
    TempPrefsFixture::SetUp();
    _env.setDataHome(_dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(waitFor(vaastu.init()));
    sites = std::make_unique<SiteStore>(&vaastu);
    ASSERT_TRUE(waitFor(sites->init()));
  }
  void TearDown() override {
    // The site store is destroyed before the data home is restored.
    sites.reset();
    _env.restore();
    TempPrefsFixture::TearDown();
  }
  // Every call writes the same "in.vaastu", replacing the previous case's bytes.
  QString write(const QByteArray& bytes) {
    const QString path = _dir.filePath(QStringLiteral("in.vaastu"));
    EXPECT_TRUE(writeAll(path, bytes));
    return path;
  }
  QString write(const Json& doc) { return write(QByteArray::fromStdString(doc.dump())); }

  VaastuStore vaastu;
  std::unique_ptr<SiteStore> sites;
  testing::EnvGuard _env;
};

TEST_F(SiteFilesTest, EachKindOfFileIsTakenOrRefusedForItsReason) {
  using Problem = SiteImport::Problem;
  const QByteArray valid = QByteArray::fromStdString(siteFile(pngBytes()).dump());
  Json wrongFormat = siteFile();
  wrongFormat["format"] = "vaastu-plan";
  Json newer = siteFile();
  newer["version"] = kSiteFileVersion + 1;
  Json extraKeys = siteFile();
  extraKeys["written_by"] = "another tool";
  extraKeys["site"]["colour"] = "teal";
  Json unknownRoom = siteFile();
  unknownRoom["site"]["inputs"]["analyzer"] = Json{{"Helipad", "N"}};
  // The "image" bytes are plain text, so the base64 decodes but is no picture.
  const Json notAPicture = siteFile("this is not a picture at all");

  struct Case {
    const char* name;
    QByteArray bytes;
    Problem problem;
  };
  // A half-length copy of valid JSON must be Invalid, while bytes that are not JSON at all must be
  // NotASiteFile.
  const std::vector<Case> cases = {
      {"valid with a plan image", valid, Problem::None},
      {"valid without a plan", QByteArray::fromStdString(siteFile().dump()), Problem::None},
      {"truncated", valid.left(valid.size() / 2), Problem::Invalid},
      {"not JSON at all", "PK\x03\x04 a zip file", Problem::NotASiteFile},
      {"wrong format name", QByteArray::fromStdString(wrongFormat.dump()), Problem::NotASiteFile},
      {"newer version", QByteArray::fromStdString(newer.dump()), Problem::NewerVersion},
      {"image that is not an image", QByteArray::fromStdString(notAPicture.dump()),
       Problem::ImageUnreadable},
      {"extra keys (ignored)", QByteArray::fromStdString(extraKeys.dump()), Problem::None},
      {"a room this version does not know", QByteArray::fromStdString(unknownRoom.dump()),
       Problem::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count and the site in use are taken before each case, so each case is checked on its
    // own.
    const int before = sites->count();
    const std::string inUse = sites->currentId();
    const SiteImport result = importSiteFile(*sites, write(c.bytes));
    EXPECT_EQ(result.problem, c.problem) << result.detail;
    // Only an accepted file adds a site, and it adds exactly one.
    EXPECT_EQ(sites->count(), before + (c.problem == Problem::None ? 1 : 0));
    EXPECT_EQ(sites->currentId(), inUse);  // never put in use, never replacing one
    // Every refusal has a message to show; success has none.
    EXPECT_EQ(siteImportMessage(result).isEmpty(), c.problem == Problem::None);
  }
}

TEST_F(SiteFilesTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
  const QString path = _dir.filePath(QStringLiteral("huge.vaastu"));
  QFile huge(path);
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // 70 << 20 is 73,400,320 bytes; the file is sparse, so refusing it depends on its size alone.
  ASSERT_TRUE(huge.resize(70LL << 20));  // sparse: nothing to read, only a size
  huge.close();
  const SiteImport result = importSiteFile(*sites, path);
  EXPECT_EQ(result.problem, SiteImport::Problem::TooLarge);
  EXPECT_EQ(importSiteFile(*sites, _dir.filePath(QStringLiteral("missing.vaastu"))).problem,
            SiteImport::Problem::CannotRead);
  // Neither import added a site; the one site present after setup remains.
  EXPECT_EQ(sites->count(), 1);
}

TEST_F(SiteFilesTest, AnImportedSiteKeepsItsInputsAndItsPictureUnderAPlanName) {
  const QByteArray png = pngBytes();
  const SiteImport result = importSiteFile(*sites, write(siteFile(png)));
  ASSERT_EQ(result.problem, SiteImport::Problem::None) << result.detail;
  EXPECT_EQ(result.name, "Client flat");
  const std::optional<Site> site = sites->site(result.id);
  ASSERT_TRUE(site);
  EXPECT_EQ(site->client, "R. Iyer");
  // The analyzer keeps its order: index 1 is the second room in the file.
  EXPECT_EQ(site->inputs.analyzer.at(1).first, "Master Bedroom");
  // Copied among the plan images under a name of its content, not the file's name for it.
  const std::string image = site->plan.at("image").get<std::string>();
  // The picture is stored under a name derived from its bytes, not under "anything.png".
  EXPECT_EQ(QString::fromStdString(image), FloorPlanStore::imageNameFor(png, "png"));
  EXPECT_EQ(testing::readAll(FloorPlanStore::imagePath(image)), png);
  EXPECT_EQ(site->plan.at("bearing"), 12);

  // The same file again: a second site with a numbered name, sharing the one copy.
  const SiteImport again = importSiteFile(*sites, write(siteFile(png)));
  // The second import gets a numbered name; three sites in all are the setup's site plus two
  // imports, which share one stored picture.
  EXPECT_EQ(again.name, "Client flat (2)");
  EXPECT_EQ(sites->count(), 3);
}

TEST_F(SiteFilesTest, AnExportReadsBackAsTheSameSite) {
  const QByteArray png = pngBytes();
  const SiteImport imported = importSiteFile(*sites, write(siteFile(png)));
  ASSERT_EQ(imported.problem, SiteImport::Problem::None);
  const QString out = _dir.filePath(QStringLiteral("out.vaastu"));
  ASSERT_TRUE(exportSiteFile(*sites, imported.id, out));

  const QByteArray text = testing::readAll(out);
  const SiteFile file = readSiteFile(std::string_view(text.constData(), std::size_t(text.size())));
  // The exported site reads back as the same JSON as the stored site.
  EXPECT_EQ(file.site.toJson(), sites->site(imported.id)->toJson());
  EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(file.imageBase64)), png);

  // A plan whose copy has gone travels without a picture rather than naming a missing one.
  ASSERT_TRUE(QFile::remove(FloorPlanStore::imagePath(file.imageName)));
  ASSERT_TRUE(exportSiteFile(*sites, imported.id, out));
  const QByteArray again = testing::readAll(out);
  const SiteFile bare =
      readSiteFile(std::string_view(again.constData(), std::size_t(again.size())));
  EXPECT_TRUE(bare.imageName.empty());
  EXPECT_EQ(bare.site.plan.at("image"), "");
  // Exporting an id no site has returns false.
  EXPECT_FALSE(exportSiteFile(*sites, "no such site", out));
}

}  // namespace
}  // namespace vaastu
