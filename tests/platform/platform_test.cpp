// The platform layer: folders from the environment, durable atomic writes, capped reads, the
// replaceable desktop opener and detached processes.
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "store/qt_test_support.h"
#include "support/env_guard.h"
#include "support/recording_opener.h"

namespace vaastu {
namespace {

using testing::EnvGuard;
using testing::readAll;
using testing::waitUntil;
using testing::writeAll;

// ---- Folders ----

// "@" in a value stands for the test's temporary folder.
struct FolderCase {
  std::string name;
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  std::vector<std::string> makeDirs;  // folders created under "@" before asking
  QString (*folder)();
  std::string expected;
};
void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.name;
}

class PlatformFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PlatformFolders, FollowTheEnvironment) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  auto expand = [&](const std::string& s) {
    return QString::fromStdString(s).replace(QLatin1Char('@'), tmp.path());
  };
  EnvGuard env;
  for (const auto& [name, value] : GetParam().env)
    env.set(name, value ? std::optional<QString>(expand(*value)) : std::nullopt);
  for (const auto& d : GetParam().makeDirs) ASSERT_TRUE(QDir().mkpath(expand(d)));
  EXPECT_EQ(GetParam().folder(), expand(GetParam().expected));
}

const std::optional<std::string> kUnset;

INSTANTIATE_TEST_SUITE_P(
    Env, PlatformFolders,
    ::testing::Values(
        FolderCase{"PreferencesFromEnvironment",
                   {{"VAASTU_PREFS_FILE", "@/p/prefs.json"}},
                   {},
                   &platform::preferencesFile,
                   "@/p/prefs.json"},
        FolderCase{"PreferencesInAppData",
                   {{"VAASTU_PREFS_FILE", kUnset}, {"XDG_DATA_HOME", "@/data"}},
                   {},
                   &platform::preferencesFile,
                   "@/data/vaastu-tests/vaastu-platform-tests/preferences.json"},
        FolderCase{"ContentInAppData",
                   {{"XDG_DATA_HOME", "@/data"}},
                   {},
                   &platform::contentDir,
                   "@/data/vaastu-tests/vaastu-platform-tests/tavo_content"},
        FolderCase{"DownloadsFromEnvironment",
                   {{"VAASTU_DOWNLOADS_DIR", "@/dl"}},
                   {},
                   &platform::downloadsDir,
                   "@/dl"},
        FolderCase{"DownloadsFolderWhenItExists",
                   {{"VAASTU_DOWNLOADS_DIR", kUnset}, {"HOME", "@"}, {"XDG_CONFIG_HOME", "@/cfg"}},
                   {"@/Downloads", "@/Documents"},
                   &platform::downloadsDir,
                   "@/Downloads"},
        FolderCase{"DocumentsWithoutDownloads",
                   {{"VAASTU_DOWNLOADS_DIR", kUnset}, {"HOME", "@"}, {"XDG_CONFIG_HOME", "@/cfg"}},
                   {"@/Documents"},
                   &platform::downloadsDir,
                   "@/Documents"},
        FolderCase{"TempFromTmpdir", {{"TMPDIR", "@/t"}}, {}, &platform::tempDir, "@/t"},
        FolderCase{"TempEmptyTmpdir", {{"TMPDIR", ""}}, {}, &platform::tempDir, "/tmp"},
        FolderCase{"TempNoTmpdir", {{"TMPDIR", kUnset}}, {}, &platform::tempDir, "/tmp"},
        FolderCase{
            "UpdatesInTemp", {{"TMPDIR", "@/t/"}}, {}, &platform::updateDir, "@/t/tavo_updates"},
        FolderCase{"SuiteFromAppdata",
                   {{"APPDATA", "@/roaming"}, {"XDG_CONFIG_HOME", "@/cfg"}},
                   {},
                   &platform::suiteDir,
                   "@/roaming/TAVO"},
        FolderCase{"SuiteFromXdgConfig",
                   {{"APPDATA", kUnset}, {"XDG_CONFIG_HOME", "@/cfg"}},
                   {},
                   &platform::suiteDir,
                   "@/cfg/TAVO"},
        FolderCase{"SuiteEmptyAppdataIsUnset",
                   {{"APPDATA", ""}, {"XDG_CONFIG_HOME", "@/cfg"}},
                   {},
                   &platform::suiteDir,
                   "@/cfg/TAVO"},
        FolderCase{"SuiteDefaultConfig",
                   {{"APPDATA", kUnset}, {"XDG_CONFIG_HOME", kUnset}, {"HOME", "@/home"}},
                   {},
                   &platform::suiteDir,
                   "@/home/.config/TAVO"}),
    [](const auto& info) { return info.param.name; });

TEST(PlatformFolders, AppDataIsCreatedButContentIsNot) {
  QTemporaryDir tmp;
  EnvGuard env;
  env.set("XDG_DATA_HOME", tmp.path());
  const QString app = platform::appDataDir();
  EXPECT_TRUE(QFileInfo(app).isDir()) << app.toStdString();
  EXPECT_FALSE(QFileInfo::exists(platform::contentDir()));
}

struct JoinCase {
  std::string name;
  QString dir, file, expected;
};
void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.name;
}
class PlatformJoin : public ::testing::TestWithParam<JoinCase> {};
TEST_P(PlatformJoin, UsesExactlyOneSeparator) {
  EXPECT_EQ(platform::joinPath(GetParam().dir, GetParam().file), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Paths, PlatformJoin,
    ::testing::Values(
        JoinCase{"Plain", QStringLiteral("/a/b"), QStringLiteral("c"), QStringLiteral("/a/b/c")},
        JoinCase{"TrailingSlash", QStringLiteral("/a/b/"), QStringLiteral("c"),
                 QStringLiteral("/a/b/c")},
        JoinCase{"LeadingSlashOfName", QStringLiteral("/a"), QStringLiteral("/c"),
                 QStringLiteral("/a/c")},
        JoinCase{"Root", QStringLiteral("/"), QStringLiteral("c"), QStringLiteral("/c")},
        JoinCase{"WindowsFolder", QStringLiteral("C:\\Users\\x\\"), QStringLiteral("TAVO"),
                 QStringLiteral("C:\\Users\\x/TAVO")},
        JoinCase{"EmptyFolder", QString(), QStringLiteral("c"), QStringLiteral("c")}),
    [](const auto& info) { return info.param.name; });

// ---- Atomic writes ----

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(_tmp.isValid()); }
  QString path(const QString& name) const { return _tmp.filePath(name); }
  // Every entry of a folder, so a left-over temporary shows up.
  static QStringList entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  QTemporaryDir _tmp;
};

TEST_F(AtomicWrite, CreatesMissingFoldersAndLeavesOnlyTheTarget) {
  const QString target = path(QStringLiteral("a/b/profile.json"));
  QString error;
  ASSERT_TRUE(platform::writeFileAtomic(target, "{\"x\":1}", &error)) << error.toStdString();
  EXPECT_EQ(readAll(target), QByteArray("{\"x\":1}"));
  EXPECT_EQ(entries(path(QStringLiteral("a/b"))), QStringList{QStringLiteral("profile.json")});
}

TEST_F(AtomicWrite, ReplacesTheWholeFile) {
  const QString target = path(QStringLiteral("f.txt"));
  ASSERT_TRUE(writeAll(target, QByteArray(4096, 'o')));
  ASSERT_TRUE(platform::writeFileAtomic(target, "new"));
  EXPECT_EQ(readAll(target), QByteArray("new"));
  ASSERT_TRUE(platform::writeFileAtomic(target, QByteArray()));
  EXPECT_TRUE(QFileInfo::exists(target));
  EXPECT_EQ(QFileInfo(target).size(), 0);
  EXPECT_EQ(entries(_tmp.path()), QStringList{QStringLiteral("f.txt")});
}

TEST_F(AtomicWrite, FailedRenameLeavesTargetAndNoTemporary) {
  // A folder in the target's place: the data is written but cannot be renamed over it.
  const QString target = path(QStringLiteral("busy"));
  ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
  QString error;
  EXPECT_FALSE(platform::writeFileAtomic(target, "data", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(target).isDir());
  EXPECT_EQ(entries(target), QStringList{QStringLiteral("inside")});
  EXPECT_EQ(entries(_tmp.path()), QStringList{QStringLiteral("busy")});
}

TEST_F(AtomicWrite, FolderThatIsAFileFails) {
  const QString blocker = path(QStringLiteral("blocker"));
  ASSERT_TRUE(writeAll(blocker, "keep"));
  QString error;
  EXPECT_FALSE(platform::writeFileAtomic(blocker + QStringLiteral("/x.json"), "data", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readAll(blocker), QByteArray("keep"));
  EXPECT_EQ(entries(_tmp.path()), QStringList{QStringLiteral("blocker")});
}

// ---- Capped reads ----

struct CapCase {
  std::string name;
  std::optional<int> size;  // nullopt: no file
  qint64 cap;
  bool ok;
};
void PrintTo(const CapCase& c, std::ostream* os) {
  *os << c.name;
}
class ReadCapped : public ::testing::TestWithParam<CapCase> {};

TEST_P(ReadCapped, GivesWholeFileUpToTheCap) {
  QTemporaryDir tmp;
  const QString file = tmp.filePath(QStringLiteral("f"));
  QByteArray content;
  if (GetParam().size) {
    content = QByteArray(*GetParam().size, 'x');
    ASSERT_TRUE(writeAll(file, content));
  }
  bool ok = !GetParam().ok;
  const QByteArray got = platform::readFileCapped(file, GetParam().cap, &ok);
  EXPECT_EQ(ok, GetParam().ok);
  EXPECT_EQ(got, GetParam().ok ? content : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadCapped,
                         ::testing::Values(CapCase{"Empty", 0, 10, true},
                                           CapCase{"BelowCap", 9, 10, true},
                                           CapCase{"AtCap", 10, 10, true},
                                           CapCase{"OneAboveCap", 11, 10, false},
                                           CapCase{"OneMebibyteAtCap", 1 << 20, 1 << 20, true},
                                           // Far beyond any buffer: only the file is read.
                                           CapCase{"SmallFileHugeCap", 9, qint64(1) << 50, true},
                                           CapCase{"Missing", std::nullopt, 10, false}),
                         [](const auto& info) { return info.param.name; });

TEST(ReadCappedDevices, EndlessDeviceIsCutAtTheCap) {
  bool ok = true;
  EXPECT_TRUE(platform::readFileCapped(QStringLiteral("/dev/zero"), 4096, &ok).isEmpty());
  EXPECT_FALSE(ok);
}

TEST(ReadCappedDevices, FolderReadsAsNothing) {
  QTemporaryDir tmp;
  bool ok = true;
  EXPECT_TRUE(platform::readFileCapped(tmp.path(), 4096, &ok).isEmpty());
  EXPECT_FALSE(ok);
}

// ---- Desktop opener ----

TEST(DesktopOpener, RecordsAddressesAndFilesAndAnswersAsTold) {
  testing::RecordingOpener opener;
  EXPECT_TRUE(platform::openUrl(QUrl(QStringLiteral("https://example.org/x?a=1"))));
  QTemporaryDir tmp;
  const QString file = tmp.filePath(QStringLiteral("report.pdf"));
  EXPECT_TRUE(platform::openFile(file));
  opener.setResult(false);
  EXPECT_FALSE(platform::openUrl(QUrl(QStringLiteral("https://example.org/refused"))));
  ASSERT_EQ(opener.count(), 3);
  EXPECT_EQ(opener.urls()[0], QUrl(QStringLiteral("https://example.org/x?a=1")));
  EXPECT_EQ(opener.urls()[1], QUrl::fromLocalFile(file));
  EXPECT_TRUE(opener.urls()[1].isLocalFile());
  EXPECT_EQ(opener.last().path(), QStringLiteral("/refused"));
}

TEST(DesktopOpener, RelativeFileOpensByAbsolutePath) {
  testing::RecordingOpener opener;
  platform::openFile(QStringLiteral("some/report.pdf"));
  ASSERT_EQ(opener.count(), 1);
  EXPECT_EQ(
      opener.last(),
      QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("some/report.pdf"))));
}

// ---- Processes ----

TEST(DetachedProcess, RunsInItsFolderAndReportsItsId) {
  QTemporaryDir tmp;
  qint64 pid = 0;
  ASSERT_TRUE(platform::startDetached(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"), QStringLiteral("echo $$ > out.tmp && mv out.tmp pid.txt")}, tmp.path(),
      &pid));
  EXPECT_GT(pid, 0);
  const QString out = tmp.filePath(QStringLiteral("pid.txt"));
  ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(out); }, 10000));
  EXPECT_EQ(readAll(out).trimmed().toLongLong(), pid);
}

TEST(DetachedProcess, MissingProgramFails) {
  EXPECT_FALSE(platform::startDetached(QStringLiteral("/nonexistent/program"), {}));
}

TEST(ThisProcess, PathAndId) {
  EXPECT_EQ(QFileInfo(platform::executablePath()).fileName(), QStringLiteral("platform_tests"));
  EXPECT_EQ(platform::processId(), qint64(::getpid()));
  EXPECT_EQ(platform::nativePath(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
}

// Start-up calls these once each, but a second call of either (a second window, a report run)
// must neither start a second reader over the first nor wait for one that is not there.
TEST(FontConfigEarly, RepeatedLoadsAndWaitsAreHarmless) {
  platform::waitForFontConfig();
  platform::loadFontConfigEarly();
  platform::loadFontConfigEarly();
  platform::waitForFontConfig();
  platform::waitForFontConfig();
  platform::loadFontConfigEarly();
}

// Fresh memory (no page present yet): after the call every page the range touches is present,
// whether the range starts and ends on page boundaries or not; pages outside it are left alone.
TEST(PrefaultForWriting, MakesEveryPageOfTheRangePresent) {
  const size_t page = 4096;
  struct Case {
    size_t offset, bytes;
  };
  for (const Case c : {Case{0, 16 * page}, Case{100, 10 * page}, Case{page - 1, 2}, Case{0, 1}}) {
    const size_t length = 32 * page;
    void* mapped =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* base = static_cast<unsigned char*>(mapped) + 4 * page;
    platform::prefaultForWriting(base + c.offset, c.bytes);
    std::vector<unsigned char> present(length / page);
    ASSERT_EQ(::mincore(mapped, length, present.data()), 0);
    const size_t first = 4 + c.offset / page, last = 4 + (c.offset + c.bytes - 1) / page;
    for (size_t i = 0; i < present.size(); ++i)
      EXPECT_EQ(present[i] & 1, i >= first && i <= last ? 1 : 0)
          << "page " << i << " for offset " << c.offset << ", " << c.bytes << " bytes";
    ::munmap(mapped, length);
  }
}

}  // namespace
}  // namespace vaastu
