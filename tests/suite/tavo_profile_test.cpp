// The shared profile: which writings are applied and how, what this application writes, and
// the number text of the offered details.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "hostile_files.h"
#include "link_fixture.h"
#include "store/pref_keys.h"
#include "suite/tavo_hookup.h"
#include "suite/tavo_link.h"
#include "support/test_paths.h"

namespace vaastu {
namespace {

using testing::readAll;
using testing::waitFor;

// Preferences key holding the stamp of the last profile writing applied; a value of 0 or absent
// means none yet.
const QString kSeenKey = prefkey::kTavoProfileSeen.qkey();

// One profile file and the store values and mark expected after a single sync of it.
struct ApplyCase {
  std::string name;
  QByteArray file;
  double length, breadth;  // Aayadi inputs afterwards (40 by 30 untouched)
  std::string facing;      // entrance afterwards ("" untouched)
  qint64 seen;             // the mark afterwards
};

void PrintTo(const ApplyCase& c, std::ostream* os) {
  *os << c.name;
}
class ProfileApply : public testing::LinkFixture,
                     public ::testing::WithParamInterface<ApplyCase> {};

// syncTavoProfile reads the file and calls the callback only for a writing it accepts.
// hookup::plot maps that profile onto the store, and the mark is read after the returned future
// finishes.
TEST_P(ProfileApply, AppliesNewerWritingsOfOtherAppsOnly) {
  const ApplyCase& c = GetParam();
  writeProfile(c.file);
  VaastuStore& s = store();
  ASSERT_TRUE(waitFor(syncTavoProfile([&](const TavoProfile& p) { hookup::plot(s, p); })));
  EXPECT_DOUBLE_EQ(s.aayadiLength(), c.length);
  EXPECT_DOUBLE_EQ(s.aayadiBreadth(), c.breadth);
  EXPECT_EQ(s.entranceFacing(), c.facing);
  EXPECT_EQ(prefs()->getInt(kSeenKey).value_or(0), c.seen);
}

// Taken: a writing from another writer or with no writer tag, whose stamp is an integer given as
// text or as a JSON number. Left alone: a writing tagged as this application's own, one with no
// stamp, or one with a fractional or non-digit stamp. A zero length drops the size but the facing
// still applies. Sixteen-zone facings such as "nne" and "WSW" fold to NE and W. A top-level list,
// broken JSON and an empty file read as nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileApply,
    ::testing::Values(
        ApplyCase{
            "OtherAppNewer",
            R"({"plot_l":"50","plot_b":"35","facing":"nne","_at":"1700000000000","_by":"zarvel"})",
            50, 35, "NE", 1700000000000},
        ApplyCase{"OwnWriting",
                  R"({"plot_l":"50","plot_b":"35","facing":"N","_at":"9","_by":"vaastu"})", 40, 30,
                  "", 0},
        ApplyCase{"NoStamp", R"({"plot_l":"50","plot_b":"35","facing":"N","_by":"zarvel"})", 40, 30,
                  "", 0},
        ApplyCase{"StampNotInteger", R"({"plot_l":"50","plot_b":"35","_at":"12.5","_by":"zarvel"})",
                  40, 30, "", 0},
        ApplyCase{"StampNotDigits", R"({"plot_l":"50","plot_b":"35","_at":"soon","_by":"zarvel"})",
                  40, 30, "", 0},
        ApplyCase{"ZeroLengthKeepsSizeButTakesFacing",
                  R"({"plot_l":"0","plot_b":"35","facing":"sw","_at":"5","_by":"zarvel"})", 40, 30,
                  "SW", 5},
        ApplyCase{"NumbersAsNumbers", R"({"plot_l":60,"plot_b":45.5,"_at":7,"_by":"zarvel"})", 60,
                  45.5, "", 7},
        ApplyCase{"SixteenZoneFolds", R"({"facing":"WSW","_at":"3"})", 40, 30, "W", 3},
        ApplyCase{"List", R"([{"plot_l":"50","_at":"5"}])", 40, 30, "", 0},
        ApplyCase{"BrokenJson", R"({"plot_l":"50","_at":"5")", 40, 30, "", 0},
        ApplyCase{"Empty", "", 40, 30, "", 0}),
    [](const auto& info) { return info.param.name; });

// What another app, a broken disk or an attacker may leave as the profile. Reading it ends in
// bounded time and takes nothing in (a value of the wrong type counts as absent for its key);
// the file belongs to the suite, so it is left exactly as it was: not moved, not rewritten.
struct HostileProfile {
  std::string name;
  // Creates the hostile entry at the given path and reports success; the test asserts it, so a row
  // that cannot be set up fails instead of passing vacuously.
  testing::MakeFile make;
  qint64 seen;  // the mark afterwards: the stamp when the writing was read, else 0
};

void PrintTo(const HostileProfile& c, std::ostream* os) {
  *os << c.name;
}
class HostileProfileFile : public testing::LinkFixture,
                           public ::testing::WithParamInterface<HostileProfile> {};

TEST_P(HostileProfileFile, ReadsAsNothingInBoundedTimeAndStaysAsItWas) {
  const HostileProfile& c = GetParam();
  // The profile's folder is made first so make can place its entry there.
  const QString folder = QFileInfo(profilePath()).absolutePath();
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(c.make(profilePath()));
  // Taken before any read, so the comparison at the end shows the reader left the entry's contents
  // unchanged.
  const std::string before = testing::fingerprint(profilePath());
  VaastuStore& s = store();
  QElapsedTimer timer;
  timer.start();
  // The wait is capped at 5000 ms and separately timed, so a reader blocked on a FIFO or an
  // endless device fails the test instead of hanging it.
  ASSERT_TRUE(waitFor(syncTavoProfile([&](const TavoProfile& p) { hookup::plot(s, p); }), 5000));
  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_DOUBLE_EQ(s.aayadiLength(), 40);
  EXPECT_DOUBLE_EQ(s.aayadiBreadth(), 30);
  EXPECT_EQ(s.entranceFacing(), "");
  EXPECT_EQ(prefs()->getInt(kSeenKey).value_or(0), c.seen);
  EXPECT_EQ(testing::fingerprint(profilePath()), before);
  // The folder must hold nothing but profile.json afterwards, counting hidden and system entries
  // and folders. So reading leaves no temporaries, copies or renamed originals.
  EXPECT_EQ(
      QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
      QStringList{QStringLiteral("profile.json")});
}

// Only WrongTypesPerKey ends with mark 9. Its stamp is valid text, so the writing is read and
// marked, but each mistyped value counts as absent and the store stays at its defaults. A stamp
// given as a list, like the other rows, reads as no writing. The FIFO and device-link rows exist
// only on Unix-like systems.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileProfileFile,
    ::testing::Values(
        HostileProfile{"NestedHundredThousandDeep",
                       testing::fileHolding(testing::nestedDeep("plot_l")), 0},
        HostileProfile{"Truncated",
                       testing::fileHolding(R"({"plot_l":"50","plot_b":"35","_at":"9","_by":"za)"),
                       0},
        HostileProfile{"Binary", testing::fileHolding(QByteArray("\0\x01\x02\x7f{\x80\xff\n", 8)),
                       0},
        HostileProfile{
            "InvalidUtf8",
            testing::fileHolding(
                "{\"plot_l\":\"50\",\"plot_b\":\"35\",\"facing\":\"\xff\xfe\",\"_at\":\"9\"}"),
            0},
        HostileProfile{"FiftyMegabytes",
                       testing::sparseFiftyMegabytes(R"({"plot_l":"50","plot_b":"35","_at":"9"})"),
                       0},
        HostileProfile{"WrongTypesPerKey",
                       testing::fileHolding(
                           R"({"plot_l":[50],"plot_b":{"b":35},"facing":7,"_at":"9","_by":["x"]})"),
                       9},
        HostileProfile{"StampOfAnotherType",
                       testing::fileHolding(R"({"plot_l":"50","plot_b":"35","_at":[9]})"), 0},
#ifdef Q_OS_UNIX
        HostileProfile{"Fifo", testing::makeFifo, 0},
        HostileProfile{"LinkToEndlessDevice", testing::linkToDevZero, 0},
#endif
        HostileProfile{"Folder", testing::makeFolder, 0}),
    [](const auto& info) { return info.param.name; });

class Profile : public testing::LinkFixture {};

TEST_F(Profile, EachWritingIsAppliedOnce) {
  writeProfile(R"({"plot_l":"50","plot_b":"35","facing":"nne","_at":"1000","_by":"zarvel"})");
  VaastuStore& s = store();
  int applied = 0;
  auto apply = [&](const TavoProfile& p) {
    ++applied;
    hookup::plot(s, p);
  };
  // Constructing the watch starts a sync at once, as the wait on lastSync() right below shows;
  // lastSync() gives the future of the most recent one.
  ProfileWatch watch(apply);
  ASSERT_TRUE(waitFor(watch.lastSync()));
  EXPECT_EQ(applied, 1);
  // A local edit after the first sync, which must survive a return to the foreground while the
  // file is unchanged.
  s.setAayadi(12, 10);
  // Back in the foreground without a new writing: nothing more.
  watch.onStateChanged(Qt::ApplicationInactive);
  // The inactive-then-active pair stands for leaving and returning to the foreground.
  watch.onStateChanged(Qt::ApplicationActive);
  ASSERT_TRUE(waitFor(watch.lastSync()));
  EXPECT_EQ(applied, 1);
  EXPECT_DOUBLE_EQ(s.aayadiLength(), 12);
  // A newer writing is taken at the next return.
  writeProfile(R"({"plot_l":"70","plot_b":"55","_at":"2000","_by":"zarvel"})");
  watch.onStateChanged(Qt::ApplicationInactive);
  watch.onStateChanged(Qt::ApplicationActive);
  ASSERT_TRUE(waitFor(watch.lastSync()));
  EXPECT_EQ(applied, 2);
  EXPECT_DOUBLE_EQ(s.aayadiLength(), 70);
  // The mark now holds 2000, which is what keeps this writing from being applied again.
  EXPECT_EQ(prefs()->getInt(kSeenKey), 2000);
}

// Both syncs start before either is awaited, yet the callbacks run once in total, so concurrent
// syncs do not both pass the mark check.
TEST_F(Profile, TwoSyncsAtOnceApplyOnce) {
  writeProfile(R"({"plot_l":"50","plot_b":"35","_at":"1000","_by":"zarvel"})");
  int applied = 0;
  auto a = syncTavoProfile([&](const TavoProfile&) { ++applied; });
  auto b = syncTavoProfile([&](const TavoProfile&) { ++applied; });
  ASSERT_TRUE(waitFor(a));
  ASSERT_TRUE(waitFor(b));
  EXPECT_EQ(applied, 1);
}

TEST_F(Profile, OlderThanTheMarkIsNotApplied) {
  // Mark 5000 against stamp 4000: the older writing is skipped and the mark is not lowered to its
  // stamp.
  prefs()->setInt(kSeenKey, 5000);
  writeProfile(R"({"plot_l":"50","plot_b":"35","_at":"4000","_by":"zarvel"})");
  int applied = 0;
  ASSERT_TRUE(waitFor(syncTavoProfile([&](const TavoProfile&) { ++applied; })));
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(prefs()->getInt(kSeenKey), 5000);
}

TEST_F(Profile, FileAboveOneMebibyteReadsAsEmpty) {
  QByteArray big = R"({"plot_l":"50","plot_b":"35","_at":"4000","_by":"zarvel","pad":")";
  // The padding puts the file just over 1024 * 1024 bytes; the loader returns an empty profile
  // even though the JSON is valid.
  big += QByteArray(1024 * 1024, 'x') + "\"}";
  writeProfile(big);
  auto f = loadTavoProfile();
  ASSERT_TRUE(waitFor(f));
  EXPECT_TRUE(f.result().isEmpty());
}

// Values of any JSON type come back as text: strings without quotes, numbers, booleans and null in
// JSON spelling, and arrays as compact JSON.
TEST_F(Profile, ReadsEveryEntryInTextForm) {
  writeProfile(R"({"name":"Asha","plot_l":40,"ok":true,"none":null,"list":[1],"_at":"1"})");
  auto f = loadTavoProfile();
  ASSERT_TRUE(waitFor(f));
  const TavoProfile p = f.result();
  EXPECT_EQ(p.value(QStringLiteral("name")), QStringLiteral("Asha"));
  EXPECT_EQ(p.value(QStringLiteral("plot_l")), QStringLiteral("40"));
  EXPECT_EQ(p.value(QStringLiteral("ok")), QStringLiteral("true"));
  EXPECT_EQ(p.value(QStringLiteral("none")), QStringLiteral("null"));
  EXPECT_EQ(p.value(QStringLiteral("list")), QStringLiteral("[1]"));
}

TEST_F(Profile, ShareWritesTrimmedFixedKeysInOrder) {
  // Installs a count source returning 16; the share result checked below is 15, one less than that
  // count.
  setTavoAppCount([] { return 16; });
  TavoProfile p;
  p[QStringLiteral("facing")] = QStringLiteral("NE");
  p[QStringLiteral("name")] = QStringLiteral("  Asha Mehta \t");
  p[QStringLiteral("bearing")] = QStringLiteral("   ");
  p[QStringLiteral("plot_l")] = QStringLiteral("40");
  p[QStringLiteral("favourite")] = QStringLiteral("blue");
  p[QStringLiteral("_by")] = QStringLiteral("zarvel");
  // Only a fixed set of keys is written, in a fixed order with _at and _by last. Values are
  // trimmed and "favourite" is dropped. The blank "bearing" does not appear, and _by is replaced
  // with this application's tag whatever the caller put there.
  auto f = shareTavoProfile(p);
  ASSERT_TRUE(waitFor(f));
  EXPECT_EQ(f.result(), 15);
  setTavoAppCount({});
  const QByteArray text = readAll(profilePath());
  const Json doc = Json::parse(text.toStdString());
  ASSERT_TRUE(doc.is_object());
  std::vector<std::string> keys;
  for (const auto& [k, v] : doc.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "plot_l", "facing", "_at", "_by"}));
  EXPECT_EQ(doc["name"], "Asha Mehta");
  EXPECT_EQ(doc["_by"], "vaastu");
  // The profile is written as one line of compact JSON.
  EXPECT_FALSE(text.contains('\n'));
  // The application skips its own writing.
  int applied = 0;
  ASSERT_TRUE(waitFor(syncTavoProfile([&](const TavoProfile&) { ++applied; })));
  EXPECT_EQ(applied, 0);
  // A completed share leaves no temporary file beside profile.json.
  EXPECT_EQ(QDir(QFileInfo(profilePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("profile.json")});
}

TEST_F(Profile, ShareThatCannotWriteGivesZeroAndKeepsTheOldFile) {
  setTavoAppCount([] { return 16; });
  // The suite folder's place is taken by a file.
  ASSERT_TRUE(QDir().mkpath(_home.filePath(QStringLiteral("roaming"))));
  ASSERT_TRUE(testing::writeAll(_home.filePath(QStringLiteral("roaming/TAVO")), "not a folder"));
  auto f = shareTavoProfile({{QStringLiteral("name"), QStringLiteral("Asha")}});
  ASSERT_TRUE(waitFor(f));
  // A share that cannot write returns 0 instead of the count, and the blocking file keeps its old
  // contents.
  EXPECT_EQ(f.result(), 0);
  setTavoAppCount({});
  EXPECT_EQ(readAll(_home.filePath(QStringLiteral("roaming/TAVO"))), QByteArray("not a folder"));
}

// tavoProfileOf is empty until hookUpTavo installs a provider; after that each call reads the
// store's current values.
TEST_F(Profile, OfferedDetailsFollowTheStore) {
  VaastuStore& s = store();
  setTavoProfileOf({});
  EXPECT_TRUE(tavoProfileOf().isEmpty());
  waitFor(hookUpTavo(s));
  TavoProfile offer = tavoProfileOf();
  EXPECT_EQ(offer.value(QStringLiteral("plot_l")), QStringLiteral("40"));
  EXPECT_EQ(offer.value(QStringLiteral("plot_b")), QStringLiteral("30"));
  // No facing key is offered while the store has no entrance set.
  EXPECT_FALSE(offer.contains(QStringLiteral("facing")));
  s.setAayadi(40.5, 0.1);
  s.setEntrance("SE");
  offer = tavoProfileOf();
  // Sizes are offered through the shortest number text, so 40.5 and 0.1 carry no trailing digits.
  EXPECT_EQ(offer.value(QStringLiteral("plot_l")), QStringLiteral("40.5"));
  EXPECT_EQ(offer.value(QStringLiteral("plot_b")), QStringLiteral("0.1"));
  EXPECT_EQ(offer.value(QStringLiteral("facing")), QStringLiteral("SE"));
  setTavoProfileOf({});
  setTavoLinkHandler({});
}

struct NumberCase {
  std::string name;
  double x;
  QString text;
};
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}
class NumberText : public ::testing::TestWithParam<NumberCase> {};
// The text must equal the expected shortest form and parse back to exactly the same double. For
// example, 1.0 / 3 needs sixteen 3s to round-trip, and 123456789012 is written without an
// exponent.
TEST_P(NumberText, ShortestExactForm) {
  EXPECT_EQ(profileNumber(GetParam().x), GetParam().text);
  EXPECT_EQ(profileNumber(GetParam().x).toDouble(), GetParam().x);
}
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberText,
    ::testing::Values(NumberCase{"Whole", 40.0, QStringLiteral("40")},
                      NumberCase{"Half", 40.5, QStringLiteral("40.5")},
                      NumberCase{"Tenth", 0.1, QStringLiteral("0.1")},
                      NumberCase{"Third", 1.0 / 3, QStringLiteral("0.3333333333333333")},
                      NumberCase{"Large", 123456789012.0, QStringLiteral("123456789012")}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vaastu

namespace vaastu {
namespace {

// Kills a profile writer at random moments: the file must always read as one complete
// profile, never an older one than the writer had reported as written.
TEST(ProfileCrash, KillAtAnyMomentLeavesACompleteProfile) {
  // Separate executable that writes profiles and prints each confirmed round number on its own
  // line of standard output.
  const QString helper = QString::fromStdString(vaastu::test::binDir() + "/profile_writer");
  ASSERT_TRUE(QFile::exists(helper)) << "build the profile_writer target";
  QTemporaryDir home;
  const QString file = home.filePath(QStringLiteral("TAVO/profile.json"));
  // The seed is printed so a failing sequence of sleep times can be replayed.
  const quint32 seed = QRandomGenerator::global()->generate();
  std::printf("profile crash test seed: %u\n", seed);
  QRandomGenerator rng(seed);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("APPDATA"), home.path());
  qint64 lastConfirmed = 0;
  int killedMidRun = 0;
  for (int run = 0; run < 25; ++run) {
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.start(helper, {});
    ASSERT_TRUE(proc.waitForStarted());
    // Killing starts only once the writer has confirmed its first save.
    if (lastConfirmed == 0) {
      // Up to 10 s for the first confirmation, so a profile exists on disk before any kill is
      // checked.
      ASSERT_TRUE(proc.waitForReadyRead(10000));
    }
    // bounded excludes its upper limit, so each sleep is 5 to 199 ms.
    QThread::msleep(rng.bounded(5, 200));
    // Counts only kills that land while the writer is still running.
    if (proc.state() == QProcess::Running) ++killedMidRun;
    proc.kill();
    ASSERT_TRUE(proc.waitForFinished());
    // Every confirmed round raises the floor that the file's round must reach afterwards.
    for (const QByteArray& line : proc.readAllStandardOutput().split('\n'))
      if (!line.isEmpty()) lastConfirmed = std::max(lastConfirmed, line.toLongLong());

    // After every kill the file must parse to a non-empty profile, so a truncated writing fails
    // here.
    const TavoProfile p = parseTavoProfile(testing::readAll(file));
    ASSERT_FALSE(p.isEmpty()) << "unreadable profile after run " << run << " (seed " << seed << ")";
    // The round in "mobile" must be at least the last confirmed one; an older file means a
    // confirmed save was lost.
    const qint64 round = p.value(QStringLiteral("mobile")).toLongLong();
    EXPECT_GE(round, lastConfirmed) << "run " << run;
    const QString name = p.value(QStringLiteral("name"));
    const QString prefix = QString::number(round) + QLatin1Char(':');
    ASSERT_TRUE(name.startsWith(prefix)) << "run " << run;
    // The name length ties the name to the same round as "mobile", so a file mixing two writings
    // fails. For round 9, for example, the length is 2 + 150000 + 2 * 1000 = 152002.
    EXPECT_EQ(name.size(), prefix.size() + 150000 + (round % 7) * 1000);
    EXPECT_EQ(p.value(QStringLiteral("_by")), QStringLiteral("vaastu"));
    // Besides the profile, the suite folder holds at most the temporaries of writers killed
    // between writing and renaming (SIGKILL leaves no chance to remove them), never a
    // half-written profile under another name.
    for (const QString& entry :
         QDir(home.filePath(QStringLiteral("TAVO"))).entryList(QDir::Files | QDir::Hidden))
      EXPECT_TRUE(entry == QLatin1String("profile.json") ||
                  entry.startsWith(QLatin1String("profile.json.")))
          << entry.toStdString() << " after run " << run;
  }
  // Across 25 runs at least one save must be confirmed and more than 15 kills must hit a running
  // writer, so writes were really interrupted.
  EXPECT_GT(lastConfirmed, 0);
  EXPECT_GT(killedMidRun, 15);
}

}  // namespace
}  // namespace vaastu
