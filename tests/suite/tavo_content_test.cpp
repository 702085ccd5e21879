// Content updates: what is fetched, what is stored, what the practice engine gets, against
// the stand-in suite server on loopback (its request log shows every fetch).
#include "suite/tavo_content.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <ostream>
#include <string>

#include "link_fixture.h"
#include "net/http.h"
#include "platform/platform.h"
#include "store/pref_keys.h"
#include "support/suite_server.h"

namespace vaastu {
namespace {

using testing::readAll;
using testing::SuiteServer;
using testing::waitFor;
using testing::writeAll;

// The preferences key under which the stored content versions are kept as JSON text;
// NewerPracticeIsStoredAndUsed parses that text to read a version back.
const QString kVersionsKey = prefkey::kTavoContentVersions.qkey();

// The shipped document with its version raised: usable content of another version.
QByteArray practiceVersion(qint64 v) {
  Json doc = Json::parse(shippedPracticeContent());
  // Only the version changes, so the document still passes the practice-content check and differs
  // from the shipped bytes.
  doc["version"] = v;
  return QByteArray::fromStdString(doc.dump());
}

// One manifest record: the server path to download, the declared byte count, the version, and
// min_build only when one is given, so cases without a build floor really lack the field.
Json entry(const QString& path, qint64 bytes, qint64 v,
           std::optional<qint64> minBuild = std::nullopt) {
  Json e = {{"path", path.toStdString()}, {"bytes", bytes}, {"v", v}};
  if (minBuild) e["min_build"] = *minBuild;
  return e;
}
// Lets table rows pass string literals without wrapping them in QString.
Json entry(const char* path, qint64 bytes, qint64 v,
           std::optional<qint64> minBuild = std::nullopt) {
  return entry(QString::fromLatin1(path), bytes, v, minBuild);
}

// ---- Choosing (no network) ----

struct ChoiceCase {
  // Also used as the generated test name, so it must be a valid test identifier.
  std::string name;
  Json manifest;
  // What is already stored locally, name to version; empty means nothing was fetched before.
  TavoContentVersions versions;
  // Names expected back, in manifest order.
  QStringList expected;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}
class ContentChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Pure choice over the parsed manifest; no server and no stored files are involved.
TEST_P(ContentChoice, OnlyNewerFilesThisBuildCanUse) {
  EXPECT_EQ(tavoContentToFetch(GetParam().manifest, GetParam().versions), GetParam().expected);
}

// Versions are set relative to the running build. A file is chosen only when its version is above
// both the build and any stored version, and its min_build is not above the build. For example,
// v=B is skipped, v=B+1 is taken, stored B+1 against v=B+5 is taken, and min_build B+1 is refused
// even at v=B+9.
const qint64 B = tavoBuild;

// Malformed shapes, such as a non-object entry, a files array or a missing v, choose nothing
// rather than fail. So do out-of-range numbers like 1e300 for v or -1e300 for min_build.
INSTANTIATE_TEST_SUITE_P(
    Manifests, ContentChoice,
    ::testing::Values(
        ChoiceCase{
            "VersionEqualToBuild", {{"files", {{"practice.json", entry("p", 1, B)}}}}, {}, {}},
        ChoiceCase{"VersionOneMore",
                   {{"files", {{"practice.json", entry("p", 1, B + 1)}}}},
                   {},
                   {QStringLiteral("practice.json")}},
        ChoiceCase{"StoredEqual",
                   {{"files", {{"practice.json", entry("p", 1, B + 1)}}}},
                   {{QStringLiteral("practice.json"), B + 1}},
                   {}},
        ChoiceCase{"StoredOlder",
                   {{"files", {{"practice.json", entry("p", 1, B + 5)}}}},
                   {{QStringLiteral("practice.json"), B + 1}},
                   {QStringLiteral("practice.json")}},
        ChoiceCase{"MinBuildOneMore",
                   {{"files", {{"practice.json", entry("p", 1, B + 9, B + 1)}}}},
                   {},
                   {}},
        ChoiceCase{"MinBuildEqual",
                   {{"files", {{"practice.json", entry("p", 1, B + 9, B)}}}},
                   {},
                   {QStringLiteral("practice.json")}},
        ChoiceCase{
            "ManifestOrderKept",
            {{"files", {{"z.json", entry("z", 1, B + 1)}, {"a.json", entry("a", 1, B + 1)}}}},
            {},
            {QStringLiteral("z.json"), QStringLiteral("a.json")}},
        ChoiceCase{"EntryNotAnObject", {{"files", {{"x.json", 5}}}}, {}, {}},
        ChoiceCase{"FilesNotAnObject", {{"files", Json::array()}}, {}, {}},
        ChoiceCase{"NoVersion", {{"files", {{"x.json", {{"path", "x"}, {"bytes", 1}}}}}}, {}, {}},
        // Versions written as decimals: a whole one counts, any other is no version.
        ChoiceCase{"VersionWholeDecimal",
                   {{"files", {{"x.json", {{"path", "x"}, {"bytes", 1}, {"v", double(B + 1)}}}}}},
                   {},
                   {QStringLiteral("x.json")}},
        ChoiceCase{"VersionFraction",
                   {{"files", {{"x.json", {{"path", "x"}, {"bytes", 1}, {"v", B + 1.5}}}}}},
                   {},
                   {}},
        ChoiceCase{"VersionBeyondRange",
                   {{"files", {{"x.json", {{"path", "x"}, {"bytes", 1}, {"v", 1e300}}}}}},
                   {},
                   {}},
        ChoiceCase{
            "MinBuildBelowRange",
            {{"files",
              {{"x.json", {{"path", "x"}, {"bytes", 1}, {"v", B + 1}, {"min_build", -1e300}}}}}},
            {},
            {}}),
    [](const auto& info) { return info.param.name; });

// Names that are not plain file names are refused before anything else is looked at: each
// would build a path outside the content folder (or another file in it) on some system.
class ContentFileName : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

// The name check and the fetch choice must agree: each entry is otherwise fetchable (v=B+1), so a
// refused name is dropped only because of its name.
TEST_P(ContentFileName, OnlyPlainNamesAreFetched) {
  const auto& [name, plain] = GetParam();
  const QString qname = QString::fromUtf8(name);
  EXPECT_EQ(plainContentFileName(qname), plain);
  const Json manifest = {{"files", {{std::string(name), entry("p", 1, B + 1)}}}};
  EXPECT_EQ(tavoContentToFetch(manifest, {}), plain ? QStringList{qname} : QStringList{});
}

// Non-ASCII and leading-dot names are accepted. Trailing dots or spaces, colons, separators,
// parent references and newlines are refused. Tests are numbered by index because many of these
// names cannot be test names.
INSTANTIATE_TEST_SUITE_P(
    Names, ContentFileName,
    ::testing::Values(std::pair{"practice.json", true}, std::pair{"tips-2.json", true},
                      std::pair{".hidden.json", true}, std::pair{"प्रथा.json", true},
                      std::pair{"", false}, std::pair{".", false}, std::pair{"..", false},
                      std::pair{"../practice.json", false}, std::pair{"..\\practice.json", false},
                      std::pair{"sub/practice.json", false}, std::pair{"sub\\practice.json", false},
                      std::pair{"/etc/passwd", false}, std::pair{"\\\\server\\share", false},
                      std::pair{"C:practice.json", false}, std::pair{"C:\\x.json", false},
                      std::pair{"practice.json:stream", false}, std::pair{"practice.json.", false},
                      std::pair{"practice.json ", false}, std::pair{"a\nb.json", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- Refreshing against the server ----

class ContentRefresh : public testing::LinkFixture {
 protected:
  // Builds the served site tree, names the shared request log and resets the content module's
  // state, so no earlier test's refresh affects this one.
  void SetUp() override {
    LinkFixture::SetUp();
    ASSERT_TRUE(_root.isValid());
    ASSERT_TRUE(QDir().mkpath(contentRoot()));
    _log = _root.filePath(QStringLiteral("requests.log"));
    resetTavoContentForTesting();
  }
  void TearDown() override {
    resetTavoContentForTesting();
    // Tests that shrink network deadlines would otherwise leave them shrunk for every later test.
    net::setTimeoutScaleForTesting(1.0);
    LinkFixture::TearDown();
  }
  // The server is given the site folder; the request log shows this folder served under
  // /static/app-content/vaastu/.
  QString contentRoot() const { return _root.filePath(QStringLiteral("site/app-content/vaastu")); }
  void serveFile(const QString& name, const QByteArray& bytes) {
    ASSERT_TRUE(writeAll(contentRoot() + QLatin1Char('/') + name, bytes));
  }
  void serveManifest(const Json& files) {
    serveFile(QStringLiteral("manifest.json"),
              QByteArray::fromStdString(Json{{"files", files}}.dump()));
  }
  // Every server started here appends to the same request log, which the tests count to see what
  // was fetched.
  std::unique_ptr<SuiteServer> start(QStringList args = {}) {
    args << QStringLiteral("--log") << _log;
    auto s = std::make_unique<SuiteServer>(args, _root.filePath(QStringLiteral("site")));
    EXPECT_TRUE(s->isRunning());
    return s;
  }
  // Gives -1 when the refresh does not finish within 20 s. Otherwise it gives the future's result,
  // which these tests expect to be 1 when something new was stored and 0 when nothing was.
  int refresh(const SuiteServer& server) {
    auto f = refreshContentFrom(server.base());
    EXPECT_TRUE(waitFor(f, 20000));
    return f.isFinished() ? f.result() : -1;
  }
  // One line per request the server handled; empty lines are dropped, so a fresh log gives an
  // empty list.
  QStringList logLines() const {
    return QString::fromUtf8(readAll(_log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Where a fetched file is kept in the platform content folder, under its manifest name rather
  // than its server path.
  QString stored(const QString& name) const {
    return platform::joinPath(platform::contentDir(), name);
  }
  // nullopt when the name has no stored version at all, so "never stored" is told apart from any
  // stored number.
  std::optional<qint64> storedVersion(const QString& name) {
    return storedContentVersions().contains(name)
               ? std::optional<qint64>(storedContentVersions().value(name))
               : std::nullopt;
  }

  QTemporaryDir _root;
  QString _log;
};

// The manifest maps practice.json to a differently named server file whose min_build equals the
// build. Success must store the bytes under practice.json, record version B+1, and emit exactly
// one change notice.
TEST_F(ContentRefresh, NewerPracticeIsStoredAndUsed) {
  prefs();
  const QByteArray doc = practiceVersion(B + 1);
  serveFile(QStringLiteral("practice-next.json"), doc);
  serveManifest(
      {{"practice.json", entry(QStringLiteral("practice-next.json"), doc.size(), B + 1, B)}});
  auto server = start();
  QSignalSpy bumped(&tavoContentVersion(), &TavoContentVersionNotifier::changed);
  const int before = tavoContentVersion().value();
  EXPECT_EQ(refresh(*server), 1);
  EXPECT_EQ(tavoContentVersion().value(), before + 1);
  EXPECT_EQ(bumped.count(), 1);
  EXPECT_EQ(readAll(stored(QStringLiteral("practice.json"))), doc);
  EXPECT_EQ(storedVersion(QStringLiteral("practice.json")), B + 1);
  // Saved at once, as a JSON object.
  settle();
  // Read from the file itself, so the versions are shown to be on disk, as JSON text under the
  // key.
  const Json file = testing::readPrefsFile(_path);
  EXPECT_EQ(Json::parse(file[kVersionsKey.toStdString()].get<std::string>())["practice.json"],
            B + 1);
  auto content = tavoContent();
  ASSERT_TRUE(waitFor(content));
  EXPECT_EQ(content.result().toUtf8(), doc);
  // No temporary left beside it.
  EXPECT_EQ(QDir(platform::contentDir()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("practice.json")});
  const QStringList lines = logLines();
  // Exactly two requests: the manifest, whose URL carries a t= query, and the chosen file, whose
  // logged path has no query. Each log line ends with the status and byte count.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(
      lines[0].startsWith(QStringLiteral("GET /static/app-content/vaastu/manifest.json?t=")))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral(" 200 ")));
  EXPECT_EQ(
      lines[1],
      QStringLiteral("GET /static/app-content/vaastu/practice-next.json 200 %1").arg(doc.size()));
}

struct RefusedCase {
  std::string name;
  QByteArray body;
  qint64 bytesDelta;  // manifest "bytes" = body size + delta
  QStringList serverArgs;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}
class ContentRefused : public ContentRefresh, public ::testing::WithParamInterface<RefusedCase> {};

// Version B+1 is stored first and the manifest offers B+2. Every refused download must leave the
// old file, its version and the change counter as they were, with no temporary left in the content
// folder.
TEST_P(ContentRefused, OldCopyAndVersionStay) {
  prefs();
  const QByteArray old = practiceVersion(B + 1);
  ASSERT_TRUE(platform::writeFileAtomic(stored(QStringLiteral("practice.json")), old));
  saveContentVersions({{QStringLiteral("practice.json"), B + 1}});
  const QByteArray body = GetParam().body.isEmpty() ? practiceVersion(B + 2) : GetParam().body;
  serveFile(QStringLiteral("p2.json"), body);
  serveManifest({{"practice.json",
                  entry(QStringLiteral("p2.json"), body.size() + GetParam().bytesDelta, B + 2)}});
  auto server = start(GetParam().serverArgs);
  const int before = tavoContentVersion().value();
  EXPECT_EQ(refresh(*server), 0);
  EXPECT_EQ(tavoContentVersion().value(), before);
  EXPECT_EQ(readAll(stored(QStringLiteral("practice.json"))), old);
  EXPECT_EQ(storedVersion(QStringLiteral("practice.json")), B + 1);
  EXPECT_EQ(QDir(platform::contentDir()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("practice.json")});
}

// Covers a declared size one byte off in either direction, a body that is not JSON, invalid UTF-8,
// JSON that is not content, content lacking plans, a body cut after 500 bytes, and a 500 status.
// The fault prefix confines the server faults to p2, so the manifest still arrives.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentRefused,
    ::testing::Values(
        RefusedCase{"OneByteShort", {}, +1, {}}, RefusedCase{"OneByteLong", {}, -1, {}},
        RefusedCase{"NotJson", "this is not JSON at all", 0, {}},
        RefusedCase{"NotUtf8", "{\"a\":\"\xff\xfe\"}", 0, {}},
        RefusedCase{"JsonButNotContent", R"({"files":{},"note":"a manifest, not content"})", 0, {}},
        RefusedCase{"ContentWithoutPlans",
                    R"({"checklist":{"flat":[{"key":"x","text":"y"}]},"bands":[{"min":0}]})",
                    0,
                    {}},
        RefusedCase{
            "CutShort",
            {},
            0,
            {QStringLiteral("--truncate-bytes"), QStringLiteral("500"),
             QStringLiteral("--fault-prefix"), QStringLiteral("/static/app-content/vaastu/p2")}},
        RefusedCase{
            "ServerError",
            {},
            0,
            {QStringLiteral("--status"), QStringLiteral("500"), QStringLiteral("--fault-prefix"),
             QStringLiteral("/static/app-content/vaastu/p2")}}),
    [](const auto& info) { return info.param.name; });

// practice.json points at a file the server does not have, yet other.json is still fetched and
// stored; the failed entry gets no stored version. A body that is not practice content is accepted
// here under other.json.
TEST_F(ContentRefresh, FirstFileFailingDoesNotStopTheSecond) {
  prefs();
  const QByteArray other = R"({"tips":["a"]})";
  serveFile(QStringLiteral("other.json"), other);
  serveManifest({{"practice.json", entry(QStringLiteral("missing.json"), 10, B + 1)},
                 {"other.json", entry(QStringLiteral("other.json"), other.size(), B + 3)}});
  auto server = start();
  const int before = tavoContentVersion().value();
  EXPECT_EQ(refresh(*server), 1);
  EXPECT_EQ(tavoContentVersion().value(), before + 1);
  EXPECT_EQ(storedVersion(QStringLiteral("other.json")), B + 3);
  EXPECT_FALSE(storedVersion(QStringLiteral("practice.json")));
  EXPECT_EQ(readAll(stored(QStringLiteral("other.json"))), other);
}

// practice.json is not newer than the build, and later.json needs a newer build, so neither is
// downloaded. Their wrong declared size never matters, and the log holds only the manifest
// request.
TEST_F(ContentRefresh, NothingNewerFetchesOnlyTheManifest) {
  prefs();
  serveFile(QStringLiteral("same.json"), practiceVersion(B));
  serveManifest({{"practice.json", entry(QStringLiteral("same.json"), 5, B)},
                 {"later.json", entry(QStringLiteral("same.json"), 5, B + 9, B + 1)}});
  auto server = start();
  EXPECT_EQ(refresh(*server), 0);
  EXPECT_EQ(logLines().size(), 1);
}

// refreshTavoContent takes the server from TAVO_SERVER_URL. A call made while the first runs
// shares its result, and a call after it finishes returns a finished future with the same result.
// The log confirms one manifest fetch and one file fetch in all.
TEST_F(ContentRefresh, SecondCallOfTheRunSharesTheFirst) {
  prefs();
  const QByteArray doc = practiceVersion(B + 1);
  serveFile(QStringLiteral("p.json"), doc);
  serveManifest({{"practice.json", entry(QStringLiteral("p.json"), doc.size(), B + 1)}});
  auto server = start();
  const QByteArray savedUrl = qgetenv("TAVO_SERVER_URL");
  qputenv("TAVO_SERVER_URL", server->base().toUtf8());
  auto first = refreshTavoContent();
  auto second = refreshTavoContent();
  ASSERT_TRUE(waitFor(first, 20000));
  ASSERT_TRUE(waitFor(second));
  auto third = refreshTavoContent();
  ASSERT_TRUE(third.isFinished());
  EXPECT_EQ(first.result(), 1);
  EXPECT_EQ(second.result(), 1);
  EXPECT_EQ(third.result(), 1);
  qputenv("TAVO_SERVER_URL", savedUrl);
  EXPECT_EQ(logLines().filter(QStringLiteral("manifest.json")).size(), 1);
  EXPECT_EQ(logLines().size(), 2);
}

// The 3 s server delay far exceeds the shrunk manifest deadline, so the refresh must give 0 long
// before the answer would come.
TEST_F(ContentRefresh, SlowManifestTimesOut) {
  prefs();
  serveManifest({{"practice.json", entry(QStringLiteral("p.json"), 5, B + 1)}});
  auto server = start({QStringLiteral("--delay-ms"), QStringLiteral("3000")});
  net::setTimeoutScaleForTesting(0.01);  // 20 s -> 200 ms
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(refresh(*server), 0);
  EXPECT_LT(timer.elapsed(), 2500);
}

// A manifest or a file that trickles forever ends at its deadline; the refresh goes on.
TEST_F(ContentRefresh, ATrickleForeverEndsAtTheDeadline) {
  prefs();
  // Far more bytes than a trickle brings, so the size cap stays out of reach.
  serveManifest({{"practice.json", entry(QStringLiteral("p.json"), 1000000, B + 1)}});
  // 20 s, 30 s and 90 s -> 200, 300 and 900 ms; a chunk every 20 ms never lets a stall show.
  net::setTimeoutScaleForTesting(0.01);
  // The first server trickles the manifest and the second trickles the file, so each deadline is
  // exercised on its own, with a new server per round.
  for (const char* prefix :
       {"/static/app-content/vaastu/manifest", "/static/app-content/vaastu/p"}) {
    auto server =
        start({QStringLiteral("--endless"), QStringLiteral("--trickle-ms"), QStringLiteral("20"),
               QStringLiteral("--fault-prefix"), QString::fromLatin1(prefix)});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(refresh(*server), 0) << prefix;
    EXPECT_LT(timer.elapsed(), 5000) << prefix;
  }
  // Neither round stored anything, so no version may be recorded.
  EXPECT_TRUE(storedContentVersions().isEmpty());
}

// Port 1 on loopback has no server, so the refresh ends with 0 and stores nothing.
TEST_F(ContentRefresh, OfflineChangesNothing) {
  prefs();
  auto f = refreshContentFrom(QStringLiteral("http://127.0.0.1:1"));
  ASSERT_TRUE(waitFor(f));
  EXPECT_EQ(f.result(), 0);
}

// ---- The current document ----

TEST_F(ContentRefresh, StoredFileWithoutStoredVersionGivesTheShippedAsset) {
  // A stored file with no recorded version is ignored, and the shipped asset is served instead.
  prefs();
  ASSERT_FALSE(shippedPracticeContent().empty());
  ASSERT_TRUE(
      platform::writeFileAtomic(stored(QStringLiteral("practice.json")), practiceVersion(B + 4)));
  auto content = tavoContent();
  ASSERT_TRUE(waitFor(content));
  EXPECT_EQ(content.result().toStdString(), shippedPracticeContent());
}

// A recorded version whose file is missing also falls back to the shipped asset; tavoContentText
// answers without a future.
TEST_F(ContentRefresh, StoredVersionWithoutFileGivesTheShippedAsset) {
  prefs();
  saveContentVersions({{QStringLiteral("practice.json"), B + 4}});
  EXPECT_EQ(tavoContentText(), shippedPracticeContent());
}

// Both text that is not JSON and a JSON array read back as no stored versions, rather than as an
// error.
TEST_F(ContentRefresh, DamagedVersionsReadAsEmpty) {
  prefs()->setString(kVersionsKey, QStringLiteral("{not json"));
  EXPECT_TRUE(storedContentVersions().isEmpty());
  prefs()->setString(kVersionsKey, QStringLiteral("[1,2]"));
  EXPECT_TRUE(storedContentVersions().isEmpty());
}

// The shipped document must pass the usability check, while an empty object and an empty array
// must fail it.
TEST(ShippedContent, IsUsable) {
  EXPECT_TRUE(usablePracticeContent(shippedPracticeContent()));
  EXPECT_FALSE(usablePracticeContent("{}"));
  EXPECT_FALSE(usablePracticeContent("[]"));
}

}  // namespace
}  // namespace vaastu
