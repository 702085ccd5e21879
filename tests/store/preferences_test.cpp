/*
 * Exercises a Preferences store that keeps string and 64-bit integer values in one JSON object
 * file, which is loaded asynchronously and written back later. Each set or remove changes memory
 * at once and returns a QFuture<bool> that settles after a later file write; bursts of changes
 * share writes. The fixture gives every test an empty temporary folder and a path that does not
 * yet exist, and open() builds a store and waits for its load. Further cases cover corrupt,
 * oversized and special files, a folder that cannot be written, set-aside backups, a writer killed
 * mid-write in a helper process, and the shared instance.
 */
#include "store/preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "qt_test_support.h"
#include "support/test_paths.h"

namespace vaastu {
namespace {

using testing::readAll;
using testing::readPrefsFile;
using testing::waitFor;
using testing::writeAll;

// Each test gets its own QTemporaryDir, so dirEntries() sees only the files this test made.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preferences path is only named here and never created, so each test starts from a
    // missing file unless it writes one.
    ASSERT_TRUE(_dir.isValid());
    _path = _dir.filePath(QStringLiteral("preferences.json"));
  }

  // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions that
  // return void; a failed load is recorded and the store is still returned.
  std::unique_ptr<Preferences> open() {
    auto p = std::make_unique<Preferences>(_path);
    EXPECT_TRUE(waitFor(p->load()));
    return p;
  }

  // Lists plain files only, sorted by name, so tests can count backups and leftover temporary
  // files.
  QStringList dirEntries() const { return QDir(_dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir _dir;
  QString _path;
};

TEST_F(PreferencesTest, MissingFileStartsEmptyWithoutCreatingOne) {
  auto p = open();
  EXPECT_TRUE(p->keys().isEmpty());
  EXPECT_FALSE(p->getString(QStringLiteral("a")).has_value());
  EXPECT_FALSE(QFile::exists(_path));
}

TEST_F(PreferencesTest, ValuesSurviveAReopenWithTheirTypesAndOrder) {
  // Mixes Devanagari, a four-byte UTF-8 sequence, quotes and a newline, so a round trip must
  // handle multi-byte text and JSON escaping.
  const QString hindi = QString::fromUtf8("वास्तु शास्त्र \xF0\x9F\x8F\xA0 \"quoted\"\n");
  {
    auto p = open();
    p->setString(QStringLiteral("zeta"), hindi);
    // The qint64 extremes cannot be held exactly in a double, so reading them back proves integers
    // are stored at full precision.
    p->setInt(QStringLiteral("alpha"), std::numeric_limits<qint64>::min());
    p->setInt(QStringLiteral("max"), std::numeric_limits<qint64>::max());
    p->setString(QStringLiteral("empty"), QString());
    ASSERT_TRUE(waitFor(p->flush()));
    // A second flush right after the first has nothing left to write, so its result is already
    // available.
    EXPECT_TRUE(p->flush().result());
  }
  auto p = open();
  EXPECT_EQ(p->getString(QStringLiteral("zeta")), hindi);
  EXPECT_EQ(p->getInt(QStringLiteral("alpha")), std::numeric_limits<qint64>::min());
  EXPECT_EQ(p->getInt(QStringLiteral("max")), std::numeric_limits<qint64>::max());
  EXPECT_EQ(p->getString(QStringLiteral("empty")), QString());
  // A value is read only as the type it was stored with.
  EXPECT_FALSE(p->getInt(QStringLiteral("zeta")).has_value());
  EXPECT_FALSE(p->getString(QStringLiteral("alpha")).has_value());
  // Keys come back in insertion order; a sorted order would put "alpha" first.
  EXPECT_EQ(p->keys(), (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"),
                                    QStringLiteral("max"), QStringLiteral("empty")}));
  // The file is a JSON object in insertion order.
  const Json file = readPrefsFile(_path);
  ASSERT_TRUE(file.is_object());
  EXPECT_EQ(file.begin().key(), "zeta");
}

TEST_F(PreferencesTest, RemoveDeletesTheKeyOnDisk) {
  auto p = open();
  p->setString(QStringLiteral("a"), QStringLiteral("1"));
  p->setString(QStringLiteral("b"), QStringLiteral("2"));
  ASSERT_TRUE(waitFor(p->flush()));
  // The key is gone from memory before the returned future settles; the file changes only after
  // waiting.
  auto removed = p->remove(QStringLiteral("a"));
  EXPECT_FALSE(p->contains(QStringLiteral("a")));
  ASSERT_TRUE(waitFor(removed));
  EXPECT_TRUE(removed.result());
  EXPECT_EQ(readPrefsFile(_path), Json::parse(R"({"b":"2"})"));
  // Removing an absent key is not an error.
  auto again = p->remove(QStringLiteral("nothing"));
  ASSERT_TRUE(waitFor(again));
  EXPECT_TRUE(again.result());
}

TEST_F(PreferencesTest, SetReturnsAtOnceAndWritesLater) {
  auto p = open();
  auto saved = p->setString(QStringLiteral("k"), QStringLiteral("v"));
  // The value is readable at once, while nothing has touched the disk yet.
  EXPECT_EQ(p->getString(QStringLiteral("k")), QStringLiteral("v"));
  EXPECT_FALSE(saved.isFinished());
  // No write has run yet, because the write is deferred until the event loop runs.
  EXPECT_EQ(p->writeCount(), 0);
  EXPECT_FALSE(QFile::exists(_path));
  ASSERT_TRUE(waitFor(saved));
  EXPECT_TRUE(saved.result());
  EXPECT_EQ(readPrefsFile(_path), Json::parse(R"({"k":"v"})"));
}

TEST_F(PreferencesTest, BurstIsCoalescedAndFuturesSettleInOrder) {
  auto p = open();
  std::vector<int> settled;
  std::vector<QFuture<bool>> futures;
  // 200 sets of the same key; each continuation appends its index, so `settled` records the order
  // in which the futures finish.
  for (int i = 0; i < 200; ++i) {
    futures.push_back(p->setInt(QStringLiteral("n"), i).then([&settled, i](bool ok) {
      settled.push_back(i);
      return ok;
    }));
  }
  for (auto& f : futures) ASSERT_TRUE(waitFor(f));
  for (auto& f : futures) EXPECT_TRUE(f.result());
  std::vector<int> expected(200);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(settled, expected);
  // All 200 sets must be served by one or two file writes.
  EXPECT_LE(p->writeCount(), 2);
  EXPECT_EQ(readPrefsFile(_path)["n"], 199);
}

TEST_F(PreferencesTest, InterleavedWritesEndWithTheLatestState) {
  auto p = open();
  QFuture<bool> last;
  for (int i = 0; i < 50; ++i) {
    p->setString(QStringLiteral("text"), QString::number(i));
    last = p->setInt(QStringLiteral("n"), i);
    // Let some writes start in the middle of the series.
    if (i % 7 == 0) QCoreApplication::processEvents();
  }
  ASSERT_TRUE(waitFor(last));
  const Json file = readPrefsFile(_path);
  EXPECT_EQ(file["text"], "49");
  EXPECT_EQ(file["n"], 49);
}

TEST_F(PreferencesTest, FlushWithNothingPendingIsReadyAndTrue) {
  auto p = open();
  auto f = p->flush();
  // With nothing pending, flush returns a future that is already finished.
  EXPECT_TRUE(f.isFinished());
  EXPECT_TRUE(f.result());
}

TEST_F(PreferencesTest, ChangesMadeWhileLoadingWinAndAreWrittenAfterTheLoad) {
  ASSERT_TRUE(writeAll(_path, R"({"kept":"file","over":"file","gone":"file"})"));
  Preferences p(_path);
  // The load is not awaited: the set and remove below are issued while the file is still being
  // read.
  auto loaded = p.load();
  auto set = p.setString(QStringLiteral("over"), QStringLiteral("memory"));
  auto removed = p.remove(QStringLiteral("gone"));
  ASSERT_TRUE(waitFor(loaded));
  ASSERT_TRUE(waitFor(set));
  ASSERT_TRUE(waitFor(removed));
  // After the load, the key untouched in memory keeps the file's value, the value set in memory
  // wins over the file's, and the removal wins over the file's key.
  EXPECT_EQ(p.getString(QStringLiteral("kept")), QStringLiteral("file"));
  EXPECT_EQ(p.getString(QStringLiteral("over")), QStringLiteral("memory"));
  EXPECT_FALSE(p.contains(QStringLiteral("gone")));
  EXPECT_EQ(readPrefsFile(_path), Json::parse(R"({"kept":"file","over":"memory"})"));
}

TEST_F(PreferencesTest, ValuesOfOtherTypesAreKeptUntouched) {
  // Holds an array and a non-integer number, types the typed getters do not read.
  ASSERT_TRUE(writeAll(_path, R"({"list":[1,2],"real":1.5,"s":"x"})"));
  auto p = open();
  EXPECT_FALSE(p->getString(QStringLiteral("list")).has_value());
  EXPECT_FALSE(p->getInt(QStringLiteral("real")).has_value());
  ASSERT_TRUE(waitFor(p->setString(QStringLiteral("s"), QStringLiteral("y"))));
  // Rewriting "s" leaves the array and the real value in the file exactly as they were.
  EXPECT_EQ(readPrefsFile(_path), Json::parse(R"({"list":[1,2],"real":1.5,"s":"y"})"));
}

// One corrupt-file case; the name becomes the test's suffix and its printed form.
struct CorruptCase {
  const char* name;
  QByteArray content;
};

// Lets gtest print the case name instead of the raw bytes, some of which are binary.
void PrintTo(const CorruptCase& c, std::ostream* os) {
  *os << c.name;
}

class CorruptFileTest : public PreferencesTest,
                        public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
  ASSERT_TRUE(writeAll(_path, GetParam().content));
  auto p = open();
  EXPECT_TRUE(p->keys().isEmpty());
  EXPECT_FALSE(QFile::exists(_path));
  const QStringList entries = dirEntries();
  // Exactly one file remains, the backup; the original path is gone, as checked above.
  ASSERT_EQ(entries.size(), 1);
  EXPECT_TRUE(entries[0].startsWith(QStringLiteral("preferences.json.corrupt-")))
      << entries[0].toStdString();
  EXPECT_EQ(readAll(_dir.filePath(entries[0])), GetParam().content);

  // A later write creates a fresh file and leaves the backup's bytes unchanged.
  ASSERT_TRUE(waitFor(p->setString(QStringLiteral("fresh"), QStringLiteral("1"))));
  EXPECT_EQ(readPrefsFile(_path), Json::parse(R"({"fresh":"1"})"));
  EXPECT_EQ(readAll(_dir.filePath(entries[0])), GetParam().content);
}

// An empty file counts as corrupt, unlike a missing one. In the one-too-deep case the object plus
// 64 arrays gives 65 nesting levels, which the store must refuse.
INSTANTIATE_TEST_SUITE_P(
    Preferences, CorruptFileTest,
    ::testing::Values(CorruptCase{"NotJson", "{\"a\": \"unterminated"},
                      CorruptCase{"TopLevelArray", "[\"a\", 1]"},
                      CorruptCase{"TopLevelText", "\"text\""}, CorruptCase{"Empty", ""},
                      CorruptCase{"InvalidUtf8", "{\"a\":\"\xff\xfe\"}"},
                      CorruptCase{"Truncated", "{\"a\":\"1\",\"b\":[1,"},
                      CorruptCase{"Binary", QByteArray("\0\x01\x02\x7f{", 5)},
                      CorruptCase{"NestedHundredThousandDeep", "{\"a\":" + QByteArray(100000, '[') +
                                                                   QByteArray(100000, ']') + "}"},
                      CorruptCase{"NestedOneTooDeep",
                                  "{\"a\":" + QByteArray(64, '[') + QByteArray(64, ']') + "}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, AHundredThousandKeysLoadAndAreWrittenCompact) {
  QByteArray text = "{";
  // Builds "k0":"0", "k1":"1" and so on, with a comma before every entry but the first.
  for (int i = 0; i < 100000; ++i)
    text += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":\"" + QByteArray::number(i) + '"';
  text += '}';
  ASSERT_TRUE(writeAll(_path, text));
  auto p = open();
  EXPECT_EQ(p->keys().size(), 100000);
  EXPECT_EQ(p->getString(QStringLiteral("k99999")), QStringLiteral("99999"));
  ASSERT_TRUE(waitFor(p->setString(QStringLiteral("k0"), QStringLiteral("zero"))));
  const QByteArray written = readAll(_path);
  // A newline followed by two spaces would mean indented output.
  EXPECT_FALSE(written.contains("\n  ")) << "stored JSON is indented";
  // Replacing "0" with "zero" adds 3 bytes, so compact output stays within the original size plus
  // 8.
  EXPECT_LE(written.size(), text.size() + 8);
}

TEST_F(PreferencesTest, AFileLargerThanTheCapIsSetAsideUnread) {
  {
    QFile file(_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 65 << 20 is 68,157,440 bytes; resize makes a sparse file, so only its size matters.
    ASSERT_TRUE(file.resize(qint64(65) << 20));  // sparse: costs no disk
  }
  auto p = open();
  EXPECT_TRUE(p->keys().isEmpty());
  const QStringList entries = dirEntries();
  ASSERT_EQ(entries.size(), 1);
  // The set-aside file keeps its full size, so it was moved rather than read or truncated.
  EXPECT_EQ(QFileInfo(_dir.filePath(entries[0])).size(), qint64(65) << 20);
}

#ifdef Q_OS_UNIX
// A path that is not a regular file is never read (a FIFO would wait for a writer for ever, a
// device has no end): it is set aside like any unreadable file, and the store starts empty.
TEST_F(PreferencesTest, SpecialFilesAreSetAsideWithoutBlocking) {
  // A special path case: its name for the trace, and a function that creates it at the given path.
  struct Special {
    const char* name;
    std::function<bool(const QString&)> make;
  };
  const Special cases[] = {
      {"fifo", [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; }},
      {"linkToEndlessDevice",
       [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
      {"folder", [](const QString& path) { return QDir().mkdir(path); }},
  };
  for (const Special& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so set-aside files from one case do not meet the next.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    ASSERT_TRUE(c.make(path));
    Preferences p(path);
    // The 5-second limit turns a read that blocks into a test failure instead of a hang.
    ASSERT_TRUE(waitFor(p.load(), 5000));
    EXPECT_TRUE(p.keys().isEmpty());
    ASSERT_TRUE(waitFor(p.setString(QStringLiteral("fresh"), QStringLiteral("1")), 5000));
    // A regular file is written at the path, so whatever stood there was moved out of the way.
    EXPECT_EQ(readPrefsFile(path), Json::parse(R"({"fresh":"1"})"));
  }
}
#endif

TEST_F(PreferencesTest, TwoCorruptFilesInARowAreBothKept) {
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(writeAll(_path, QByteArray("broken ") + QByteArray::number(i)));
    // The returned store is destroyed at once; its load was already awaited, so it has already set
    // the file aside.
    open();
  }
  const QStringList entries = dirEntries();
  ASSERT_EQ(entries.size(), 2);
  QSet<QByteArray> contents;
  for (const auto& e : entries) contents.insert(readAll(_dir.filePath(e)));
  // Compared as a set, because the backup names do not say which file came first.
  EXPECT_EQ(contents, (QSet<QByteArray>{"broken 0", "broken 1"}));
}

TEST_F(PreferencesTest, UnwritableFolderFailsTheFutureButKeepsTheValueInMemory) {
  // "plain-file" is a file, so the folder "plain-file/sub" can never be created.
  ASSERT_TRUE(writeAll(_dir.filePath(QStringLiteral("plain-file")), "x"));
  Preferences p(_dir.filePath(QStringLiteral("plain-file/sub/preferences.json")));
  ASSERT_TRUE(waitFor(p.load()));
  auto saved = p.setString(QStringLiteral("k"), QStringLiteral("v"));
  ASSERT_TRUE(waitFor(saved));
  // The write fails, but the value stays in memory.
  EXPECT_FALSE(saved.result());
  EXPECT_EQ(p.getString(QStringLiteral("k")), QStringLiteral("v"));
}

// While the folder cannot be written, the store says so once and keeps every value; it
// writes them by itself once the folder can be written again.
TEST_F(PreferencesTest, SavingResumesWhenTheFolderBecomesWritable) {
  const QString blocker = _dir.filePath(QStringLiteral("folder"));
  // A file stands where the store's folder must go, so every write fails until it is removed.
  ASSERT_TRUE(writeAll(blocker, "a file where the folder should be"));
  const QString path = blocker + QStringLiteral("/preferences.json");
  Preferences p(path);
  // With 50 ms between retries, the 200 ms wait below covers several failed attempts.
  p.setRetryIntervalForTesting(50);
  ASSERT_TRUE(waitFor(p.load()));
  QList<bool> changes;
  QObject::connect(&p, &Preferences::savingChanged, [&](bool ok) { changes << ok; });

  auto saved = p.setString(QStringLiteral("k"), QStringLiteral("v"));
  ASSERT_TRUE(waitFor(saved));
  EXPECT_FALSE(saved.result());
  EXPECT_FALSE(p.savingOk());
  p.setString(QStringLiteral("k2"), QStringLiteral("v2"));
  QTest::qWait(200);  // several failed retries
  // Several failures and a second set still report a change only once.
  EXPECT_EQ(changes, QList<bool>{false});

  ASSERT_TRUE(QFile::remove(blocker));
  // No new set is made: the store's own retry must create the folder and write both values.
  ASSERT_TRUE(testing::waitUntil([&] { return p.savingOk(); }, 5000));
  EXPECT_EQ(changes, (QList<bool>{false, true}));
  EXPECT_EQ(readPrefsFile(path), Json::parse(R"({"k":"v","k2":"v2"})"));
}

TEST_F(PreferencesTest, NormalWritesLeaveNoTemporaryFiles) {
  auto p = open();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(waitFor(p->setInt(QStringLiteral("n"), i)));
  // Five completed writes leave only the preferences file, with no temporary files beside it.
  EXPECT_EQ(dirEntries(), QStringList{QStringLiteral("preferences.json")});
}

TEST_F(PreferencesTest, DestructionWritesWhatIsPending) {
  {
    Preferences p(_path);
    ASSERT_TRUE(waitFor(p.load()));
    // No flush before the store goes out of scope; its destruction must write the pending value.
    p.setString(QStringLiteral("late"), QStringLiteral("yes"));
  }
  EXPECT_EQ(readPrefsFile(_path), Json::parse(R"({"late":"yes"})"));
}

TEST_F(PreferencesTest, SetAsideKeepsEveryDistinctValue) {
  auto p = open();
  const QString key = QStringLiteral("state"), backup = QStringLiteral("state.unreadable");
  QString keptUnder;

  // Nothing to keep.
  ASSERT_TRUE(waitFor(p->setAside(key, backup, &keptUnder)));
  EXPECT_TRUE(keptUnder.isEmpty());
  EXPECT_FALSE(p->contains(backup));

  p->setString(key, QStringLiteral("first"));
  ASSERT_TRUE(waitFor(p->setAside(key, backup, &keptUnder)));
  EXPECT_EQ(keptUnder, backup);
  EXPECT_EQ(p->getString(backup), QStringLiteral("first"));

  // The same value again is not duplicated.
  ASSERT_TRUE(waitFor(p->setAside(key, backup, &keptUnder)));
  EXPECT_EQ(keptUnder, backup);
  EXPECT_FALSE(p->contains(backup + QStringLiteral(".2")));

  // A different value never replaces the earlier backup.
  p->setString(key, QStringLiteral("second"));
  // Not awaited: keptUnder is already set when the call returns, before the future settles.
  auto kept = p->setAside(key, backup, &keptUnder);
  EXPECT_EQ(keptUnder, backup + QStringLiteral(".2"));
  // The int 7 matches neither "first" nor "second", so the next setAside picks ".3".
  p->setInt(key, 7);
  ASSERT_TRUE(waitFor(p->setAside(key, backup, &keptUnder)));
  // The earlier setAside has settled by the time the later one has.
  EXPECT_TRUE(kept.result());
  EXPECT_EQ(keptUnder, backup + QStringLiteral(".3"));
  EXPECT_EQ(p->getInt(backup + QStringLiteral(".3")), 7);

  const Json file = readPrefsFile(_path);
  EXPECT_EQ(file[backup.toStdString()], "first");
  EXPECT_EQ(file[(backup + QStringLiteral(".2")).toStdString()], "second");
}

// The seed of the crash test's random moments: $VAASTU_TEST_SEED when set (to replay a failing
// run), else a fresh one. Printed either way.
quint32 crashTestSeed() {
  // If the variable is unset or not a number, ok stays false and a random seed is used.
  bool ok = false;
  const quint32 fromEnv = qEnvironmentVariable("VAASTU_TEST_SEED").toUInt(&ok);
  return ok ? fromEnv : std::random_device{}();
}

// Kills a writer process at random moments: the file must always hold one complete round,
// never an older round than one the writer had reported as saved. Each writer is killed only
// once it has confirmed its first save, so every run really interrupts writing.
TEST_F(PreferencesTest, KillAtAnyMomentLeavesOneCompleteState) {
  // The helper's file must hold round, tail and payload, and each line it prints is a round
  // number; the checks below rely on both.
  const QString helper = QString::fromStdString(vaastu::test::binDir() + "/prefs_writer");
  ASSERT_TRUE(QFile::exists(helper)) << "build the prefs_writer target";
  const quint32 seed = crashTestSeed();
  RecordProperty("seed", std::to_string(seed));
  std::cout << "[ seed     ] VAASTU_TEST_SEED=" << seed << std::endl;
  SCOPED_TRACE("VAASTU_TEST_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  // After the first confirmed save, the writer is killed after 5 to 250 ms.
  std::uniform_int_distribution<int> pause(5, 250);
  qint64 lastConfirmed = 0;
  int killedMidRun = 0;
  for (int run = 0; run < 30; ++run) {
    QProcess proc;
    proc.start(helper, {_path});
    ASSERT_TRUE(proc.waitForStarted());
    // The first confirmed save: one full line on the writer's output.
    while (!proc.canReadLine()) {
      ASSERT_TRUE(proc.waitForReadyRead(20000)) << "no save confirmed in run " << run;
    }
    QByteArray output = proc.readLine();
    QThread::msleep(pause(rng));
    // Counts only kills that land while the writer is still running.
    if (proc.state() == QProcess::Running) ++killedMidRun;
    proc.kill();  // SIGKILL: no handlers, no flushing
    ASSERT_TRUE(proc.waitForFinished());
    // Adds the lines the writer printed before it died.
    output += proc.readAllStandardOutput();

    const qint64 before = lastConfirmed;
    for (const QByteArray& line : output.split('\n'))
      if (!line.isEmpty()) lastConfirmed = std::max(lastConfirmed, line.toLongLong());
    EXPECT_GT(lastConfirmed, before) << "run " << run << " confirmed no new round";

    ASSERT_TRUE(QFile::exists(_path)) << "a confirmed state vanished in run " << run;
    const Json state = readPrefsFile(_path);
    ASSERT_TRUE(state.is_object()) << "torn file after run " << run;
    ASSERT_TRUE(state["round"].is_number_integer());
    const qint64 round = state["round"].get<qint64>();
    // The file may hold a newer round than the last confirmed one, but never an older one.
    EXPECT_GE(round, lastConfirmed) << "run " << run;
    EXPECT_EQ(state["tail"], std::to_string(round));
    const std::string payload = state["payload"].get<std::string>();
    const std::string prefix = std::to_string(round) + ":";
    ASSERT_EQ(payload.rfind(prefix, 0), 0u);
    // The payload is "round:" then 200000 + (round % 7) × 1000 copies of one letter; round 30
    // gives "30:" and 202,000 letters 'e' (30 % 26 = 4).
    EXPECT_EQ(payload.size(), prefix.size() + 200000 + size_t(round % 7) * 1000);
    EXPECT_EQ(payload.find_first_not_of(char('a' + round % 26), prefix.size()), std::string::npos);
  }
  // More than 20 of the 30 kills must hit a running writer.
  EXPECT_GT(killedMidRun, 20);
  // No corrupt-file backup was ever needed.
  for (const QString& e : dirEntries())
    EXPECT_FALSE(e.contains(QStringLiteral("corrupt"))) << e.toStdString();
}

// TempPrefsFixture supplies seed() and the _path of the configured preferences file.
class SharedInstanceTest : public testing::TempPrefsFixture {};

TEST_F(SharedInstanceTest, CallersJoinOneLoadOfTheConfiguredFile) {
  seed(Json::parse(R"({"app_lang":"hi"})"));
  // Both calls are made before waiting, so they must share one load and resolve to the same store.
  auto a = Preferences::instance();
  auto b = Preferences::instance();
  ASSERT_TRUE(waitFor(a));
  ASSERT_TRUE(waitFor(b));
  EXPECT_EQ(a.result(), b.result());
  // A call made after the load returns the same store.
  EXPECT_EQ(Preferences::instance().result(), a.result());
  EXPECT_EQ(a.result()->filePath(), _path);
  EXPECT_EQ(a.result()->getString(QStringLiteral("app_lang")), QStringLiteral("hi"));
}

}  // namespace
}  // namespace vaastu
