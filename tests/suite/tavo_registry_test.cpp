// The suite registry against the stand-in suite server on loopback: first load from the
// cache, fetching, applying, sharing of concurrent calls, and opening the suite apps.
#include "suite/tavo_registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "engine/json.h"
#include "hostile_files.h"
#include "net/http.h"
#include "store/pref_keys.h"
#include "store/qt_test_support.h"
#include "suite/tavo_apps.h"
#include "support/recording_opener.h"
#include "support/suite_server.h"

namespace vaastu {
namespace {

using testing::SuiteServer;
using testing::waitFor;
using testing::waitUntil;

// The preferences key that seed() fills and cached() reads back as the registry text.
const QString kRegistryKey = prefkey::kTavoRegistry.qkey();

// Every member is derived from `id`, and the name falls back to the id when empty. For example,
// appRow("anka") gives name "anka", scheme and web "anka", package "app.tavo.anka" and about
// "About anka.".
Json appRow(const std::string& id, const std::string& name = "") {
  return Json{{"id", id},
              {"name", name.empty() ? id : name},
              {"emoji", "✨"},
              {"scheme", id},
              {"package", "app.tavo." + id},
              {"web", id},
              {"about", "About " + id + "."}};
}

// Rows keep the given order, which matters because the tests compare id lists in order.
Json registryOf(std::initializer_list<Json> rows) {
  Json apps = Json::array();
  for (const Json& row : rows) apps.push_back(row);
  return Json{{"apps", apps}};
}

// The ids come out in list order, so an equality check tests both which apps there are and their
// order.
std::vector<std::string> idsOf(const std::vector<TavoApp>& apps) {
  std::vector<std::string> ids;
  for (const TavoApp& app : apps) ids.push_back(app.id);
  return ids;
}

// The registry is a process-wide singleton, so each test starts from a reset one. TAVO_SERVER_URL
// starts at a loopback port where nothing answers. serve() points it at a live server instead.
class TavoRegistryTest : public testing::TempPrefsFixture {
 protected:
  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(_root.isValid());
    TavoRegistry::instance().resetForTesting();
    // Nothing answers on port 1 of loopback: an offline start unless a test serves.
    qputenv("TAVO_SERVER_URL", "http://127.0.0.1:1");
  }
  // The shutdown order matters. The test waits until any started fetch has a result, resets the
  // registry, and only then destroys the server. A late reply therefore cannot land in the next
  // test.
  void TearDown() override {
    // Let fetches of this test settle before the next one resets the registry.
    waitUntil(
        [] {
          // A registry that never loaded has no fetch to wait for. A loaded one is settled once
          // lastFetchResult() holds a value.
          return !TavoRegistry::instance().isLoaded() ||
                 TavoRegistry::instance().lastFetchResult().has_value();
        },
        3000);
    TavoRegistry::instance().resetForTesting();
    // The server goes away after the reset, so no fetch is left talking to it.
    _server.reset();
    // ServerErrorsAndTimeoutsGiveFalse lowers this scale, so it is put back for the tests that
    // follow.
    net::setTimeoutScaleForTesting(1);
    qunsetenv("TAVO_SERVER_URL");
    TempPrefsFixture::TearDown();
  }

  // Serves `registry` (any text) as the suite server's registry.
  void serve(const std::string& registry, const QStringList& args = {}) {
    // The server serves this file from _root, and it reads the file on each request. Rewriting the
    // file later, as the forced-refresh test does, changes what the next fetch sees.
    ASSERT_TRUE(writeAllText(_root.filePath(QStringLiteral("tavo-apps.json")), registry));
    // `args` pass server options such as --delay-ms, --status and --endless.
    _server = std::make_unique<SuiteServer>(args, _root.path());
    ASSERT_TRUE(_server->isRunning()) << _server->errors().toStdString();
    // This is set only after the server runs, because base() carries the address it actually
    // bound.
    qputenv("TAVO_SERVER_URL", _server->base().toUtf8());
  }

  static bool writeAllText(const QString& path, const std::string& text) {
    return testing::writeAll(path, QByteArray::fromStdString(text));
  }

  // The first load and the fetch it starts, both finished.
  bool loadAndFetch() {
    // The first load comes first. The refresh that follows joins the fetch that load started,
    // rather than starting its own. Either wait can time out at the default 10 s, which makes this
    // false.
    if (!waitFor(ensureTavoRegistry())) return false;
    return waitFor(refreshTavoRegistry());
  }

  // This is nullopt while nothing has been cached under kRegistryKey.
  std::optional<QString> cached() { return prefs()->getString(kRegistryKey); }

  QTemporaryDir _root;
  std::unique_ptr<SuiteServer> _server;
};

// With no cache and no server, the fetch fails (false), the version stays 0 and nothing is written
// to the cache.
TEST_F(TavoRegistryTest, OfflineWithoutCacheKeepsTheBuiltInCatalogue) {
  ASSERT_TRUE(loadAndFetch());
  EXPECT_TRUE(TavoRegistry::instance().isLoaded());
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), false);
  EXPECT_EQ(idsOf(tavoApps()), idsOf(tavoCatalogue()));
  // The version counts registries applied: 0 means only the built-in catalogue is in use.
  EXPECT_EQ(tavoRegistryVersion().value(), 0);
  EXPECT_FALSE(cached().has_value());
}

TEST_F(TavoRegistryTest, OfflineStartUsesTheCachedRegistry) {
  seed(Json{{std::string(prefkey::kTavoRegistry),
             registryOf({appRow("vaastu"), appRow("zarvel"), appRow("anka")}).dump()}});
  ASSERT_TRUE(loadAndFetch());
  EXPECT_EQ(idsOf(tavoApps()), (std::vector<std::string>{"vaastu", "zarvel", "anka"}));
  // Applying the cache on the first load counts as version 1, even though the fetch that follows
  // fails.
  EXPECT_EQ(tavoRegistryVersion().value(), 1);
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), false);
}

TEST_F(TavoRegistryTest, ABrokenCacheIsIgnoredAndTheNextGoodFetchReplacesIt) {
  // The cached text is cut off mid-array, so it does not parse.
  seed(Json{{std::string(prefkey::kTavoRegistry), "{\"apps\": [broken"}});
  const std::string served = registryOf({appRow("vaastu"), appRow("muhurat")}).dump(1);
  serve(served);
  ASSERT_TRUE(waitFor(ensureTavoRegistry()));
  // The broken cache leaves the version at 0, so the good fetch that follows is version 1.
  EXPECT_EQ(tavoRegistryVersion().value(), 0);  // the cache did not apply
  ASSERT_TRUE(waitFor(refreshTavoRegistry()));
  // A refresh after a finished fetch returns at once with the stored result.
  EXPECT_EQ(refreshTavoRegistry().result(), true);
  EXPECT_EQ(idsOf(tavoApps()), (std::vector<std::string>{"vaastu", "muhurat"}));
  EXPECT_EQ(tavoRegistryVersion().value(), 1);
  // The cache holds the served text byte for byte, including the one-space indentation of dump(1).
  EXPECT_EQ(cached(), QString::fromStdString(served));
}

// Started with no arguments and no folder, the server serves its own sample registry. That
// registry must match the built-in catalogue on id, name, about and emoji, in order.
TEST_F(TavoRegistryTest, TheSampleServerRegistryListsTheBuiltInSuite) {
  _server = std::make_unique<SuiteServer>();
  ASSERT_TRUE(_server->isRunning());
  qputenv("TAVO_SERVER_URL", _server->base().toUtf8());
  ASSERT_TRUE(loadAndFetch());
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), true);
  EXPECT_EQ(idsOf(tavoApps()), idsOf(tavoCatalogue()));
  for (std::size_t i = 0; i < tavoApps().size(); ++i) {
    EXPECT_EQ(tavoApps()[i].name, tavoCatalogue()[i].name);
    EXPECT_EQ(tavoApps()[i].about, tavoCatalogue()[i].about);
    EXPECT_EQ(tavoApps()[i].emoji, tavoCatalogue()[i].emoji);
  }
}

// A served registry with a single app is refused. The cached three-app list, its version 1 and the
// cached text all stay as they were.
TEST_F(TavoRegistryTest, ARegistryWithOneAppIsRefusedListAndCacheUnchanged) {
  const std::string cachedText =
      registryOf({appRow("vaastu"), appRow("zarvel"), appRow("anka")}).dump();
  seed(Json{{std::string(prefkey::kTavoRegistry), cachedText}});
  serve(registryOf({appRow("muhurat")}).dump());
  ASSERT_TRUE(loadAndFetch());
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), false);
  EXPECT_EQ(idsOf(tavoApps()), (std::vector<std::string>{"vaastu", "zarvel", "anka"}));
  EXPECT_EQ(tavoRegistryVersion().value(), 1);
  // Any queued preference write gets the chance to run before the cache is compared.
  settle();
  EXPECT_EQ(cached(), QString::fromStdString(cachedText));
}

// Documents that are not registries change nothing.
class TavoRegistryRefusal
    : public TavoRegistryTest,
      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// `second` is the served body and `first` only names the case.
TEST_P(TavoRegistryRefusal, ChangesNothing) {
  serve(GetParam().second);
  ASSERT_TRUE(loadAndFetch());
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), false);
  EXPECT_EQ(idsOf(tavoApps()), idsOf(tavoCatalogue()));
  EXPECT_EQ(tavoRegistryVersion().value(), 0);
  settle();
  EXPECT_FALSE(cached().has_value());
}

// Each document is refused as a whole. A single bad row (RowNotAnObject), or a bad byte in one id
// next to a good row (BadUtf8), is enough.
INSTANTIATE_TEST_SUITE_P(
    Documents, TavoRegistryRefusal,
    ::testing::Values(std::pair{"NotJson", "apps"}, std::pair{"List", "[1,2]"},
                      std::pair{"AppsNotAList", R"({"apps":{"a":1}})"},
                      std::pair{"RowNotAnObject", R"({"apps":[{"id":"a"},"b"]})"},
                      std::pair{"EmptyList", R"({"apps":[]})"},
                      std::pair{"BadUtf8", "{\"apps\":[{\"id\":\"\xff\"},{\"id\":\"b\"}]}"}),
    [](const auto& info) { return std::string(info.param.first); });

// A registry as it may be found: cached in the preferences, served by the suite server, or a
// preferences file (holding the cache) that is no file at all.
enum class Found { Cached, Served, PrefsFile };

// This is one hostile case. `where` picks whether `make` writes the served file or the preferences
// file at _path.
struct HostileRegistry {
  std::string name;
  Found where;
  testing::MakeFile make;             // the hostile thing at the path `where` names
  // An empty `ids` also expects version 0. A non-empty one is only compared to the list.
  std::vector<std::string> ids = {};  // the list afterwards; empty: the built-in catalogue
};

// GoogleTest prints the case name instead of dumping the struct's bytes.
void PrintTo(const HostileRegistry& c, std::ostream* os) {
  *os << c.name;
}

// The preferences file holding `text` (any bytes) as the cached registry.
testing::MakeFile cacheHolding(const std::string& text) {
  // `text` goes in as the string value of the registry key. The replace handler turns invalid
  // UTF-8 in `text` into replacement characters during serialisation, instead of failing.
  const Json prefs{{std::string(prefkey::kTavoRegistry), text}};
  return testing::fileHolding(
      QByteArray::fromStdString(prefs.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

// Three rows, with the middle row's about made of `bytes` x's. paddedRegistry(10).substr(0, 150)
// is a registry cut off partway through. paddedRegistry(3 << 20) carries a 3 MiB about.
std::string paddedRegistry(size_t bytes) {
  Json doc = registryOf({appRow("vaastu"), appRow("zarvel"), appRow("anka")});
  doc["apps"][1]["about"] = std::string(bytes, 'x');
  return doc.dump();
}

// Whatever shape it has, a hostile registry is read in bounded time and changes nothing: the
// built-in list stays, nothing is cached in its place, and a cached one is kept as it was until
// a good fetch replaces it. A preferences file that is no file is set aside by the store.
class HostileRegistryTest : public TavoRegistryTest,
                            public ::testing::WithParamInterface<HostileRegistry> {};

TEST_P(HostileRegistryTest, IsReadInBoundedTimeAndChangesNothing) {
  const HostileRegistry& c = GetParam();
  std::string before;
  // A served case writes the file the server reads. Every other case writes the preferences file
  // itself, and fingerprints it first so the file can be compared afterwards.
  if (c.where == Found::Served) {
    ASSERT_TRUE(c.make(_root.filePath(QStringLiteral("tavo-apps.json"))));
    _server = std::make_unique<SuiteServer>(QStringList{}, _root.path());
    ASSERT_TRUE(_server->isRunning()) << _server->errors().toStdString();
    qputenv("TAVO_SERVER_URL", _server->base().toUtf8());
  } else {
    ASSERT_TRUE(c.make(_path));
    before = testing::fingerprint(_path);
  }
  QElapsedTimer timer;
  timer.start();
  // Both waits get 10 s. The timer then bounds the load and the fetch together to under 10 s.
  ASSERT_TRUE(waitFor(ensureTavoRegistry(), 10000));
  ASSERT_TRUE(waitFor(refreshTavoRegistry(), 10000));
  EXPECT_LT(timer.elapsed(), 10000);
  if (c.ids.empty()) {
    EXPECT_EQ(idsOf(tavoApps()), idsOf(tavoCatalogue()));
    EXPECT_EQ(tavoRegistryVersion().value(), 0);
  } else {
    EXPECT_EQ(idsOf(tavoApps()), c.ids);
  }
  settle();
  // Served cases must leave no cache behind. Cached cases must leave the preferences file
  // untouched.
  switch (c.where) {
    case Found::Served:
      EXPECT_FALSE(cached().has_value());
      break;
    case Found::Cached:
      EXPECT_EQ(testing::fingerprint(_path), before);
      break;
    // The store must have moved the bad file aside, as exactly one preferences.json.corrupt-*
    // entry with unchanged contents. QDir::System lists fifos and device links as well as plain
    // files.
    case Found::PrefsFile: {
      const QStringList aside =
          QDir(_dir.path())
              .entryList({QStringLiteral("preferences.json.corrupt-*")},
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
      ASSERT_EQ(aside.size(), 1);
      EXPECT_EQ(testing::fingerprint(_dir.filePath(aside[0])), before);
      break;
    }
  }
}

// The invalid UTF-8 cache is a PrefsFile case because the bad byte sits in the preferences file
// itself. ServedFiftyMegabytes serves a sparse file that begins with 100 bytes of a registry. Only
// CachedMembersOfAnotherType expects a list of its own.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HostileRegistryTest,
    ::testing::Values(
        HostileRegistry{"CachedNestedHundredThousandDeep", Found::Cached,
                        cacheHolding(testing::nestedDeep("apps").toStdString())},
        HostileRegistry{"ServedNestedHundredThousandDeep", Found::Served,
                        testing::fileHolding(testing::nestedDeep("apps"))},
        HostileRegistry{"CachedTruncated", Found::Cached,
                        cacheHolding(paddedRegistry(10).substr(0, 150))},
        HostileRegistry{
            "ServedTruncated", Found::Served,
            testing::fileHolding(QByteArray::fromStdString(paddedRegistry(10)).left(150))},
        HostileRegistry{"CachedBinary", Found::Cached,
                        cacheHolding(std::string("\0\x01\x02\x7f{\x1b[", 7))},
        HostileRegistry{"ServedBinary", Found::Served,
                        testing::fileHolding(QByteArray("\0\x01\x02\x7f{\x80\xff", 7))},
        // A preferences file cannot hold invalid UTF-8 and still be read: the store sets it
        // aside, cache and all.
        HostileRegistry{"CachedInvalidUtf8", Found::PrefsFile,
                        testing::fileHolding("{\"tavo.registry\":\"{\\\"apps\\\":[\xff]}\"}")},
        HostileRegistry{"ServedInvalidUtf8", Found::Served,
                        testing::fileHolding("{\"apps\":[{\"id\":\"\xff\"},{\"id\":\"b\"}]}")},
        // A registry lists a few dozen apps: one of megabytes is not one, cached or served.
        HostileRegistry{"CachedOverTheSizeCap", Found::Cached,
                        cacheHolding(paddedRegistry(3 << 20))},
        HostileRegistry{"ServedFiftyMegabytes", Found::Served,
                        testing::sparseFiftyMegabytes(
                            QByteArray::fromStdString(paddedRegistry(10).substr(0, 100)))},
        HostileRegistry{"CachedAppsOfAnotherType", Found::Cached,
                        cacheHolding(R"({"apps":"vaastu,zarvel,anka"})")},
        HostileRegistry{"CachedRowsOfAnotherType", Found::Cached,
                        cacheHolding(R"({"apps":[1,"zarvel",null]})")},
        // Members are lenient: one of another type reads in its JSON text form.
        HostileRegistry{"CachedMembersOfAnotherType",
                        Found::Cached,
                        cacheHolding(R"({"apps":[{"id":"vaastu","name":5,"emoji":[1]},)"
                                     R"({"id":"zarvel","scheme":null,"web":{"a":1}}]})"),
                        {"vaastu", "zarvel"}},
#ifdef Q_OS_UNIX
        HostileRegistry{"PrefsFileIsAFifo", Found::PrefsFile, testing::makeFifo},
        HostileRegistry{"PrefsFileIsALinkToAnEndlessDevice", Found::PrefsFile,
                        testing::linkToDevZero},
#endif
        HostileRegistry{"PrefsFileIsAFolder", Found::PrefsFile, testing::makeFolder}),
    [](const auto& info) { return info.param.name; });

// The served list lacks "vaastu", so the self row is appended last, equal in JSON to
// tavoSelfApp(). installedTavoApps() then reports all three ids.
TEST_F(TavoRegistryTest, ARegistryWithoutThisApplicationGetsItsBuiltInRowAppended) {
  serve(registryOf({appRow("muhurat"), appRow("anka")}).dump());
  ASSERT_TRUE(loadAndFetch());
  ASSERT_EQ(idsOf(tavoApps()), (std::vector<std::string>{"muhurat", "anka", "vaastu"}));
  EXPECT_EQ(tavoApps().back().toJson(), tavoSelfApp().toJson());
  QFuture<QSet<QString>> installed = installedTavoApps();
  ASSERT_TRUE(waitFor(installed));
  EXPECT_EQ(installed.result(), (QSet<QString>{QStringLiteral("muhurat"), QStringLiteral("anka"),
                                               QStringLiteral("vaastu")}));
}

// With "web" removed, the row opens at /static/<id>/. The query gets the default do=home and ends
// in from=vaastu.
TEST_F(TavoRegistryTest, ARowWithoutWebOpensItsIdUnderStatic) {
  Json bare = appRow("kundli");
  bare.erase("web");
  serve(registryOf({appRow("vaastu"), bare}).dump());
  ASSERT_TRUE(loadAndFetch());
  const std::optional<TavoApp> kundli = tavoAppById("kundli");
  ASSERT_TRUE(kundli.has_value());
  testing::RecordingOpener opener;
  QFuture<bool> opened = openTavoApp(*kundli);
  ASSERT_TRUE(waitFor(opened));
  EXPECT_TRUE(opened.result());
  ASSERT_EQ(opener.count(), 1);
  EXPECT_EQ(opener.last().toString(QUrl::FullyEncoded),
            _server->base() + QStringLiteral("/static/kundli/?do=home&from=vaastu"));
}

// The 300 ms delay keeps the fetch running while both refresh calls are made. The two ensure calls
// and the two refresh calls each share a single load and a single fetch, so fetchCount stays 1.
TEST_F(TavoRegistryTest, ConcurrentCallersShareOneLoadAndOneFetch) {
  serve(registryOf({appRow("vaastu"), appRow("zarvel")}).dump(),
        {QStringLiteral("--delay-ms"), QStringLiteral("300")});
  QFuture<void> first = ensureTavoRegistry();
  QFuture<void> second = ensureTavoRegistry();
  ASSERT_TRUE(waitFor(first));
  // The second caller's future has finished as soon as the first's has, because both wait on the
  // same load.
  ASSERT_TRUE(second.isFinished());
  // The first load started the one fetch; later callers join it.
  QFuture<bool> a = refreshTavoRegistry();
  QFuture<bool> b = refreshTavoRegistry();
  // The delayed server keeps the shared fetch open at this point.
  EXPECT_FALSE(a.isFinished());
  ASSERT_TRUE(waitFor(a));
  ASSERT_TRUE(waitFor(b));
  EXPECT_TRUE(a.result());
  EXPECT_TRUE(b.result());
  EXPECT_EQ(TavoRegistry::instance().fetchCount(), 1);
  EXPECT_EQ(tavoRegistryVersion().value(), 1);
  // A finished fetch answers again without fetching.
  QFuture<bool> again = refreshTavoRegistry();
  EXPECT_TRUE(again.isFinished());
  EXPECT_TRUE(again.result());
  EXPECT_EQ(TavoRegistry::instance().fetchCount(), 1);
}

// A forced refresh starts its own fetch beside the pending one. Both apply, so the count and the
// version both reach 2.
TEST_F(TavoRegistryTest, AForcedRefreshFetchesAgainEvenWhileOneRuns) {
  serve(registryOf({appRow("vaastu"), appRow("zarvel")}).dump(),
        {QStringLiteral("--delay-ms"), QStringLiteral("200")});
  ASSERT_TRUE(waitFor(ensureTavoRegistry()));
  QFuture<bool> pending = refreshTavoRegistry();
  QFuture<bool> forced = refreshTavoRegistry(true);
  ASSERT_TRUE(waitFor(pending));
  ASSERT_TRUE(waitFor(forced));
  EXPECT_EQ(TavoRegistry::instance().fetchCount(), 2);
  EXPECT_TRUE(forced.result());
  EXPECT_EQ(tavoRegistryVersion().value(), 2);
  // The server changed: a forced refresh sees it, a plain one gives the last result.
  ASSERT_TRUE(writeAllText(_root.filePath(QStringLiteral("tavo-apps.json")),
                           registryOf({appRow("vaastu"), appRow("anka"), appRow("yoga")}).dump()));
  // The file now differs, but a plain refresh returns the stored result without fetching, and
  // fetchCount stays 2.
  QFuture<bool> plain = refreshTavoRegistry();
  EXPECT_TRUE(plain.isFinished());
  EXPECT_EQ(TavoRegistry::instance().fetchCount(), 2);
  QFuture<bool> third = refreshTavoRegistry(true);
  ASSERT_TRUE(waitFor(third));
  EXPECT_TRUE(third.result());
  EXPECT_EQ(idsOf(tavoApps()), (std::vector<std::string>{"vaastu", "anka", "yoga"}));
}

// Each part resets the registry, and serve() replaces the server, so the parts do not share a
// fetch.
TEST_F(TavoRegistryTest, ServerErrorsAndTimeoutsGiveFalse) {
  serve(registryOf({appRow("vaastu"), appRow("zarvel")}).dump(),
        {QStringLiteral("--status"), QStringLiteral("503")});
  ASSERT_TRUE(loadAndFetch());
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), false);

  TavoRegistry::instance().resetForTesting();
  serve(registryOf({appRow("vaastu"), appRow("zarvel")}).dump(),
        {QStringLiteral("--delay-ms"), QStringLiteral("3000")});
  // The server answers after 3000 ms, well past the scaled 200 ms limit, so the fetch gives false
  // and nothing applies.
  net::setTimeoutScaleForTesting(0.01);  // 20 s → 200 ms
  ASSERT_TRUE(loadAndFetch());
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), false);
  EXPECT_EQ(tavoRegistryVersion().value(), 0);

  // A registry that trickles forever, each chunk well within the chunk time-out: the fetch's
  // deadline ends it.
  TavoRegistry::instance().resetForTesting();
  // The server trickles one chunk every 20 ms without end, on the registry path only. The whole
  // load and fetch must still finish under 5000 ms.
  serve(registryOf({appRow("vaastu"), appRow("zarvel")}).dump(),
        {QStringLiteral("--endless"), QStringLiteral("--trickle-ms"), QStringLiteral("20"),
         QStringLiteral("--fault-prefix"), QStringLiteral("/static/tavo-apps.json")});
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(loadAndFetch());
  EXPECT_EQ(TavoRegistry::instance().lastFetchResult(), false);
  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_EQ(tavoRegistryVersion().value(), 0);
}

// The hook counts how many times the first load starts the content refresh. The second ensure call
// must not fire it. Clearing the hook keeps later tests from touching `started`.
TEST_F(TavoRegistryTest, TheFirstLoadStartsTheContentRefreshOnce) {
  int started = 0;
  TavoRegistry::setFirstLoadHook([&] { ++started; });
  ASSERT_TRUE(waitFor(ensureTavoRegistry()));
  ASSERT_TRUE(waitFor(ensureTavoRegistry()));
  TavoRegistry::setFirstLoadHook({});
  EXPECT_EQ(started, 1);
}

// An empty list is ignored, and the catalogue stays. A one-app list is taken, and lookups follow
// it: "zarvel" is gone and "vaastu" resolves.
TEST_F(TavoRegistryTest, SetTavoAppsIgnoresAnEmptyList) {
  setTavoApps({});
  EXPECT_EQ(tavoApps().size(), tavoCatalogue().size());
  setTavoApps({tavoSelfApp()});
  EXPECT_EQ(idsOf(tavoApps()), (std::vector<std::string>{"vaastu"}));
  EXPECT_FALSE(tavoAppById("zarvel").has_value());
  EXPECT_EQ(tavoAppById("vaastu")->name, "Vaastu");
}

// Registry rows from the network that try to send the browser elsewhere: whatever a row
// says, only http addresses under the stand-in server's "/static/" tree reach the opener.
TEST_F(TavoRegistryTest, HostileRowsFromTheServerNeverOpenOutsideStatic) {
  // Each value becomes the web member of a row with id h0, h1 and so on, next to a normal "vaastu"
  // row. All twelve rows plus "vaastu" must load.
  const std::vector<std::string> hostile = {"../../x",
                                            "%2e%2e/x",
                                            "//evil.example/x",
                                            "https://evil.example",
                                            "javascript:alert(1)",
                                            "x?y=1#z",
                                            std::string(10 * 1024, 'a'),
                                            "a\x01"
                                            "b",
                                            "line\nbreak",
                                            "वास्तु",
                                            "..\\x",
                                            "muhurat/../../.."};
  Json apps = Json::array({appRow("vaastu")});
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    Json row = appRow("h" + std::to_string(i));
    row["web"] = hostile[i];
    apps.push_back(row);
  }
  serve(Json{{"apps", apps}}.dump());
  ASSERT_TRUE(loadAndFetch());
  ASSERT_EQ(tavoApps().size(), hostile.size() + 1);

  testing::RecordingOpener opener;
  int refused = 0;
  for (const TavoApp& app : tavoApps()) {
    if (app.id == "vaastu") continue;
    // The extra parameter holds '&', '=' and '#'. The query checks below show it stays escaped
    // inside x= and cannot add a second do or a fragment.
    QFuture<bool> opened = openTavoApp(app, QStringLiteral("home"), {{"x", "&do=evil#"}});
    ASSERT_TRUE(waitFor(opened));
    if (!opened.result()) ++refused;
  }
  // A refused open is one whose future gives false. Every open that was not refused is checked in
  // the loop below.
  EXPECT_EQ(refused, 6);  // the dot segments, the long value, the control characters, "\"
  const QUrl base(_server->base());
  for (const QUrl& url : opener.urls()) {
    SCOPED_TRACE(url.toString(QUrl::FullyEncoded).toStdString());
    EXPECT_EQ(url.scheme(), QStringLiteral("http"));
    EXPECT_EQ(url.host(), base.host());
    EXPECT_EQ(url.port(), base.port());
    EXPECT_TRUE(url.userInfo().isEmpty());
    EXPECT_TRUE(url.fragment().isEmpty());
    EXPECT_TRUE(url.path(QUrl::FullyEncoded).startsWith(QStringLiteral("/static/")));
    // What a browser makes of the path stays under /static/ too.
    EXPECT_TRUE(QUrl(url)
                    .adjusted(QUrl::NormalizePathSegments)
                    .path()
                    .startsWith(QStringLiteral("/static/")));
    EXPECT_TRUE(url.query(QUrl::FullyEncoded).startsWith(QStringLiteral("do=home&x=")));
    EXPECT_TRUE(url.query(QUrl::FullyEncoded).endsWith(QStringLiteral("&from=vaastu")));
  }
}

// This runs with no server: the address is built from the loopback port-1 base. tavoCatalogue()[1]
// is zarvel. With the opener answering false, the future gives false even though the address
// reached it.
TEST_F(TavoRegistryTest, OpeningReportsWhatTheDesktopAnswers) {
  testing::RecordingOpener opener(false);
  const TavoApp zarvel = tavoCatalogue()[1];
  QFuture<bool> refusedByDesktop = openTavoApp(zarvel, QStringLiteral("plan"), {{"l", "40"}});
  ASSERT_TRUE(waitFor(refusedByDesktop));
  EXPECT_FALSE(refusedByDesktop.result());
  ASSERT_EQ(opener.count(), 1);
  // The extra parameter l=40 sits between do=plan and the closing from=vaastu.
  EXPECT_EQ(opener.last().toString(QUrl::FullyEncoded),
            QStringLiteral("http://127.0.0.1:1/static/zarvel/?do=plan&l=40&from=vaastu"));
  opener.setResult(true);
  QFuture<bool> opened = openTavoApp(zarvel);
  ASSERT_TRUE(waitFor(opened));
  EXPECT_TRUE(opened.result());

  // A server address that is not http(s) never reaches the desktop.
  qputenv("TAVO_SERVER_URL", "file:///etc");
  QFuture<bool> local = openTavoApp(zarvel);
  ASSERT_TRUE(waitFor(local));
  EXPECT_FALSE(local.result());
  EXPECT_EQ(opener.count(), 2);
}

}  // namespace
}  // namespace vaastu
