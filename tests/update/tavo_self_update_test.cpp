// The self-update's steps against the stand-in suite server on loopback: the offer from the
// registry, the download with its checks (and the attacks they stop), the archive rules, the
// install script run for real, and the exit hook.
#include "update/tavo_self_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <functional>

#include "store/pref_keys.h"
#include "support/param_name.h"
#include "support/update_env.h"
#include "update/update_archive.h"

namespace vaastu {
namespace {

using testing::UpdateFixture;
using testing::waitFor;
using testing::waitUntil;
using testing::ZipEntry;
using Kind = ZipEntry::Kind;

// Every file below `dir` with a digest of its bytes, to show a folder was not touched.
QMap<QString, QByteArray> snapshot(const QString& dir) {
  // Maps each file's path, relative to `dir`, to the SHA-256 of its bytes; since QMap compares
  // keys and values, two snapshots are equal only when the same files exist with the same
  // contents.
  QMap<QString, QByteArray> files;
  // Hidden and System let dot-files and special files count too. Folders themselves are not
  // entries, so only files are compared, at any depth.
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // A relative key lets two snapshots of one folder taken at different times compare directly,
    // and a 32-byte digest stands in for each file's contents.
    files[QDir(dir).relativeFilePath(path)] =
        QCryptographicHash::hash(testing::readAll(path), QCryptographicHash::Sha256);
  }
  return files;
}

// Adds to UpdateFixture a blocking wrapper around the asynchronous download.
class SelfUpdateTest : public UpdateFixture {
 protected:
  // Each fraction the download reports is appended to `progress` when one is given; with nullptr
  // they are dropped. The lambda copies the pointer, so the vector must outlive the wait.
  tavoupdate::Download download(const TavoUpdate& update, std::vector<double>* progress = nullptr) {
    QFuture<tavoupdate::Download> f = tavoupdate::download(update, [progress](double fraction) {
      if (progress) progress->push_back(fraction);
    });
    // EXPECT rather than ASSERT, so a timeout is recorded and the helper still returns. If the
    // future is unfinished, calling result() would block, so a default Download is returned
    // instead.
    EXPECT_TRUE(waitFor(f, 30000));
    return f.isFinished() ? f.result() : tavoupdate::Download{};
  }
};

// The registry file is written after the server starts and is read on each query, so rewriting it
// between queries changes the offer.
TEST_F(SelfUpdateTest, TheRegistryOffersANewerSignedBuildOnce) {
  // The archive sits under the server's root, and updateFor supplies the URL, size and signature
  // that the registry entry repeats here.
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  const TavoUpdate signedUpdate = updateFor(archive);
  Json windows{{"build", 425131},
               {"zip", signedUpdate.zip},
               {"size", signedUpdate.size},
               {"sig", signedUpdate.sig}};
  ASSERT_TRUE(
      testing::writeAll(_tmp.filePath(QStringLiteral("root/tavo-apps.json")),
                        QByteArray::fromStdString(testing::registryWithWindows(windows).dump())));
  // The offer carries the registry's build and signature unchanged; the checks below compare both.
  auto offered = tavoSelfUpdate(false);
  ASSERT_TRUE(waitFor(offered));
  ASSERT_TRUE(offered.result());
  EXPECT_EQ(offered.result()->build, 425131);
  EXPECT_EQ(offered.result()->sig, signedUpdate.sig);

  // Only the build changes, so the empty result below comes from the build number alone and not
  // from a bad entry.
  windows["build"] = 425130;  // the running build: nothing to offer
  ASSERT_TRUE(
      testing::writeAll(_tmp.filePath(QStringLiteral("root/tavo-apps.json")),
                        QByteArray::fromStdString(testing::registryWithWindows(windows).dump())));
  auto same = tavoSelfUpdate(true);
  ASSERT_TRUE(waitFor(same));
  EXPECT_FALSE(same.result());
  // The same registry lists no other apps with updates.
  auto others = tavoOtherUpdates();
  ASSERT_TRUE(waitFor(others));
  EXPECT_TRUE(others.result().isEmpty());
}

// The download goes into updateDir() under the archive's own name, with progress, and a later call
// reuses the file.
TEST_F(SelfUpdateTest, DownloadsReportsProgressKeepsTheArchiveAndReusesIt) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  // Older archives of this app go; scripts and other files stay.
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  // After the download, the older archive, the partial file and the older archive's log are gone,
  // while both apply scripts and other.txt remain, as `expected` shows.
  for (const char* name : {"vaastu-425000.zip", "vaastu-425131.zip.part", "vaastu-425000.zip.log",
                           "vaastu_apply.ps1", "vaastu_apply.sh", "other.txt"})
    ASSERT_TRUE(testing::writeAll(updateDir() + QLatin1Char('/') + QLatin1String(name), "x"));

  std::vector<double> progress;
  const TavoUpdate update = updateFor(archive);
  const tavoupdate::Download d = download(update, &progress);
  ASSERT_TRUE(d.ok()) << d.error.toStdString();
  EXPECT_EQ(d.file, updateDir() + QStringLiteral("/vaastu-425131.zip"));
  EXPECT_EQ(testing::readAll(d.file), testing::readAll(archive));
  QStringList expected{QStringLiteral("other.txt"), QStringLiteral("vaastu-425131.zip"),
                       QStringLiteral("vaastu_apply.ps1"), QStringLiteral("vaastu_apply.sh")};
  EXPECT_EQ(updateFiles(), expected);
  // Progress must be reported at least once, end at exactly 1.0 and never decrease; is_sorted
  // checks the last of these.
  ASSERT_FALSE(progress.empty());
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  // Already there with the registry's size: not fetched again.
  const tavoupdate::Download again = download(update);
  ASSERT_TRUE(again.ok());
  // Still one GET over both calls: the second found a file of the registry's size and did not
  // fetch it again.
  EXPECT_EQ(gets(QStringLiteral("/static/updates/vaastu-425131.zip")), 1);
}

// With no size in the update, the download must still reach a fraction of 1.0.
TEST_F(SelfUpdateTest, WithoutASizeTheResponseLengthDrivesTheProgress) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  TavoUpdate update = updateFor(archive);
  // Zero stands for a registry entry that gives no size.
  update.size = 0;
  std::vector<double> progress;
  const tavoupdate::Download d = download(update, &progress);
  ASSERT_TRUE(d.ok()) << d.error.toStdString();
  ASSERT_FALSE(progress.empty());
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  // A folder made here is private to the user.
  struct stat st = {};
  // This test made the update folder itself, so its mode shows how the download creates it.
  ASSERT_EQ(::stat(QFile::encodeName(updateDir()).constData(), &st), 0);
  // Masking with 077 keeps the group and other bits, and all of them must be clear.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

// A file with the right name and size but other bytes must not be reused. The one GET shows that
// it was fetched again, exactly once.
TEST_F(SelfUpdateTest, AStaleArchiveOfTheSameNameIsReplaced) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  const TavoUpdate update = updateFor(archive);
  // Same name and size, other bytes: not what the signature covers.
  QByteArray stale = testing::readAll(archive);
  // XOR with 0x55 changes the middle byte but keeps the length, so the size check alone would
  // accept the file.
  stale[stale.size() / 2] = char(stale[stale.size() / 2] ^ 0x55);
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  ASSERT_TRUE(testing::writeAll(updateDir() + QStringLiteral("/vaastu-425131.zip"), stale));
  const tavoupdate::Download d = download(update);
  ASSERT_TRUE(d.ok()) << d.error.toStdString();
  EXPECT_EQ(testing::readAll(d.file), testing::readAll(archive));
  EXPECT_EQ(gets(QStringLiteral("/static/updates/vaastu-425131.zip")), 1);
}

// One way a download must be refused: the archive's entries, how it is signed and served.
struct Attack {
  // Also the test-name suffix, via paramName.
  const char* name;
  // The test serves goodEntries() in this case.
  std::vector<ZipEntry> entries;  // empty: a good archive
  // Changes the update (signature, size) or the served file after signing.
  std::function<void(TavoUpdate&, const QString& archive)> tamper = {};
  QStringList serverArgs = {};
};

// Starts with one valid executable entry, so the extra entries alone make the archive bad.
std::vector<ZipEntry> withGood(std::vector<ZipEntry> extra) {
  std::vector<ZipEntry> entries = {{"vaastu-425131/vaastu", "new", Kind::File, 0755}};
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// Three groups: signatures or sizes that do not match, served bodies that are broken, and entries
// that leave the single top folder or are links. The zip bomb's 40 MiB of zeros packs into a small
// archive.
const Attack kAttacks[] = {
    {"one flipped byte",
     {},
     [](TavoUpdate&, const QString& archive) {
       QByteArray bytes = testing::readAll(archive);
       // Flips the lowest bit of the byte one third of the way in, after signing, so only the
       // served file differs.
       bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 1);
       testing::writeAll(archive, bytes);
     }},
    {"signed by another key",
     {},
     [](TavoUpdate& u, const QString& archive) {
       // A freshly generated key pair stands in for a key the app does not hold.
       u.sig = testing::signArchive(archive, u.build, generateUpdateKeys().secretKey);
     }},
    {"signed for another build",
     {},
     [](TavoUpdate& u, const QString& archive) {
       // The right key and bytes, but the signature names build 425132 while the update says
       // 425131.
       u.sig = testing::signArchive(archive, u.build + 1, testing::testSecretKey());
     }},
    {"signed for another size",
     {},
     [](TavoUpdate& u, const QString& archive) {
       // The signature covers a size one byte larger than the one the update states.
       u.sig = testing::signArchive(archive, u.build, testing::testSecretKey(), u.size + 1);
     }},
    {"signed for another app",
     {},
     [](TavoUpdate& u, const QString& archive) {
       // Signs for the app name given as the last argument rather than this one.
       u.sig = testing::signArchive(archive, u.build, testing::testSecretKey(), -1, "anka");
     }},
    {"not signed", {}, [](TavoUpdate& u, const QString&) { u.sig.clear(); }},
    {"more bytes than the size", {}, [](TavoUpdate& u, const QString&) { u.size -= 10; }},
    {"endless body without a size",
     {},
     [](TavoUpdate& u, const QString&) { u.size = 0; },
     {QStringLiteral("--endless"), QStringLiteral("--fault-prefix"),
      QStringLiteral("/static/updates/")}},
    {"short body", {}, {}, {QStringLiteral("--truncate-bytes"), QStringLiteral("100")}},
    {"HTTP 404", {}, {}, {QStringLiteral("--status"), QStringLiteral("404")}},
    {"dot dot entry", withGood({{"vaastu-425131/../../outside/evil", "x"}})},
    {"absolute path", withGood({{"/tmp/evil", "x"}})},
    {"drive letter", withGood({{"C:/evil", "x"}})},
    {"backslash", withGood({{"vaastu-425131\\..\\evil", "x"}})},
    {"symbolic link", withGood({{"vaastu-425131/link", "/etc", Kind::Symlink}})},
    {"two top folders", withGood({{"other/evil", "x"}})},
    {"file at the top", withGood({{"evil.exe", "x"}})},
    {"zip bomb", withGood({{"vaastu-425131/zeros", std::string(40 * 1024 * 1024, '\0')}})},
};

// Each row of kAttacks runs as its own instance of the SelfUpdateTest checks.
class SelfUpdateAttack : public SelfUpdateTest, public ::testing::WithParamInterface<Attack> {};

// Every refusal must give an error message, leave no file in the update folder and leave the
// installation and tmp folders byte for byte as they were.
TEST_P(SelfUpdateAttack, IsRefusedAndLeavesNothingBehind) {
  const Attack& attack = GetParam();
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"),
                                       attack.entries.empty() ? goodEntries() : attack.entries);
  startServer(attack.serverArgs);
  TavoUpdate update = updateFor(archive);
  // Changes made here come after updateFor, so they act on an already-signed update or archive.
  if (attack.tamper) attack.tamper(update, archive);
  // Gives the installation a file, so any overwrite or removal shows in the snapshot.
  ASSERT_TRUE(testing::writeAll(installDir() + QStringLiteral("/vaastu"), "old program"));
  const auto installBefore = snapshot(installDir());
  const auto tmpBefore = snapshot(_tmp.filePath(QStringLiteral("tmp")));

  const tavoupdate::Download d = download(update);
  EXPECT_FALSE(d.ok());
  EXPECT_FALSE(d.error.isEmpty());
  // A partial or rejected download must not stay behind, and the file names are printed if one
  // does.
  EXPECT_TRUE(updateFiles().isEmpty()) << updateFiles().join(u' ').toStdString();
  EXPECT_EQ(snapshot(installDir()), installBefore);
  EXPECT_EQ(snapshot(_tmp.filePath(QStringLiteral("tmp"))), tmpBefore);
  // This is where the dot-dot entry would land if it climbed out of the temporary root.
  EXPECT_FALSE(QFile::exists(_tmp.filePath(QStringLiteral("outside/evil"))));
}

// test::paramName builds each instance's suffix from the row's name.
INSTANTIATE_TEST_SUITE_P(Attacks, SelfUpdateAttack, ::testing::ValuesIn(kAttacks),
                         [](const auto& info) { return test::paramName(info.param.name); });

// Checks archive names, entry kinds and sizes directly, with no server.
TEST(UpdateArchive, ChecksNamesTypesAndSizes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // `ok` is the expected verdict of checkUpdateArchive for each archive's entries.
  const struct {
    const char* name;
    std::vector<ZipEntry> entries;
    bool ok;
  } cases[] = {
      {"a tree",
       {{"app/", "", Kind::Dir}, {"app/bin/run", "x", Kind::File, 0755}, {"app/a.txt", "a"}},
       true},
      {"files only", {{"app/a", "a"}, {"app/b/c", "c"}}, true},
      {"empty", {}, false},
      {"only a folder", {{"app/", "", Kind::Dir}}, false},
      {"dot segment", {{"app/./a", "a"}}, false},
      {"trailing dot", {{"app/a.", "a"}}, false},
      {"trailing blank", {{"app/.. ", "a"}}, false},
      {"control character", {{"app/a\x01", "a"}}, false},
      {"reserved character", {{"app/a?b", "a"}}, false},
      {"empty segment", {{"app//a", "a"}}, false},
  };
  // Each case is written to its own file named after the case, so a failure message names the
  // archive.
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".zip"));
    ASSERT_TRUE(testing::writeZip(path, c.entries)) << c.name;
    // Only the file is read; nothing is unpacked.
    const ArchiveCheck check = checkUpdateArchive(path);
    EXPECT_EQ(check.ok, c.ok) << c.name << ": " << check.error.toStdString();
    // Both accepted cases put everything under "app", which is reported as the top folder.
    if (c.ok) {
      EXPECT_EQ(check.topFolder, QStringLiteral("app"));
    }
  }
  // Not an archive at all.
  ASSERT_TRUE(testing::writeAll(dir.filePath(QStringLiteral("text.zip")), "hello"));
  // Plain text named .zip is refused rather than treated as an empty archive.
  EXPECT_FALSE(checkUpdateArchive(dir.filePath(QStringLiteral("text.zip"))).ok);
  // A small archive may compress well; the limits are configurable.
  ArchiveLimits tight;
  // With a limit of 10 unpacked bytes, the 11-byte entry below exceeds it by one.
  tight.maxUnpacked = 10;
  const QString path = dir.filePath(QStringLiteral("big.zip"));
  ASSERT_TRUE(testing::writeZip(path, {{"app/a", std::string(11, 'a')}}));
  // The default limits accept the same 11 bytes, so only `tight` changes the verdict.
  EXPECT_TRUE(checkUpdateArchive(path).ok);
  EXPECT_FALSE(checkUpdateArchive(path, tight).ok);
}

TEST(UpdateArchive, UnpacksIntoTheWorkFolderOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString good = dir.filePath(QStringLiteral("good.zip"));
  // Mode 04777 asks for set-user-id and write access for all; the checks below show neither
  // survives unpacking.
  ASSERT_TRUE(testing::writeZip(
      good, {{"app/run", "#!/bin/sh\n", Kind::File, 04777}, {"app/d/x.txt", "x"}}));
  const QString work = dir.filePath(QStringLiteral("work"));
  // A leftover folder inside the work folder must be gone after unpacking.
  ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/stale")));
  const ArchiveCheck unpacked = unpackUpdateArchive(good, work);
  ASSERT_TRUE(unpacked.ok) << unpacked.error.toStdString();
  EXPECT_FALSE(QFile::exists(work + QStringLiteral("/stale")));
  EXPECT_EQ(testing::readAll(work + QStringLiteral("/app/d/x.txt")), "x");
  // Executable, but never set-id or writable by others.
  const QFile::Permissions perms = QFile::permissions(work + QStringLiteral("/app/run"));
  EXPECT_TRUE(perms & QFile::ExeOwner);
  EXPECT_FALSE(perms & QFile::WriteOther);
  struct stat st = {};
  ASSERT_EQ(::stat(QFile::encodeName(work + QStringLiteral("/app/run")).constData(), &st), 0);
  // Masking with 07000 keeps the set-user-id, set-group-id and sticky bits, and all must be clear.
  EXPECT_EQ(st.st_mode & 07000, 0u);

  const QString evil = dir.filePath(QStringLiteral("evil.zip"));
  // The first entry is harmless, so refusal must not depend on the order of the entries.
  ASSERT_TRUE(testing::writeZip(evil, {{"app/ok", "ok"}, {"app/../../escaped", "x"}}));
  EXPECT_FALSE(unpackUpdateArchive(evil, work).ok);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escaped"))));
  // A failed unpack removes the whole work folder, including the tree the good archive had left.
  EXPECT_FALSE(QFileInfo::exists(work));
}

TEST_F(SelfUpdateTest, AnUpdateFolderThatIsNotPrivateIsNotUsed) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  // Another user could have made it first: a link to elsewhere, or a folder anyone can write.
  const QString elsewhere = _tmp.filePath(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  // On Linux QFile::link makes a symbolic link, so the update folder path now leads to
  // `elsewhere`.
  ASSERT_TRUE(QFile::link(elsewhere, updateDir()));
  EXPECT_FALSE(download(updateFor(archive)).ok());
  // Nothing was written through the link.
  EXPECT_TRUE(QDir(elsewhere).isEmpty());
  // Removing the link leaves its target in place.
  ASSERT_TRUE(QFile::remove(updateDir()));
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  // A real folder, but one any user can write, is refused as well.
  ASSERT_EQ(::chmod(QFile::encodeName(updateDir()).constData(), 0777), 0);
  EXPECT_FALSE(download(updateFor(archive)).ok());
}

// The install script run for real: it waits for the process, copies the new tree over the
// installation and cleans up; the restart starts the new program.
class SelfUpdateInstall : public UpdateFixture, public ::testing::WithParamInterface<bool> {};

// Runs with and without restart; the sleeping process plays the application that must end first.
TEST_P(SelfUpdateInstall, ReplacesTheInstallationsFilesAfterTheProcessEnds) {
  const bool restart = GetParam();
  // An apostrophe in the installation path must survive the script's quoting.
  const QString install = _tmp.filePath(QStringLiteral("Ravi's apps"));
  ASSERT_TRUE(QDir().mkpath(install + QStringLiteral("/data")));
  ASSERT_TRUE(testing::writeAll(install + QStringLiteral("/vaastu"), "old program"));
  ASSERT_TRUE(testing::writeAll(install + QStringLiteral("/kept.txt"), "kept"));
  // sleep ends on its own after half a second, giving the script a real process to wait for.
  QProcess running;  // stands for the application that is ending
  running.start(QStringLiteral("sleep"), {QStringLiteral("0.5")});
  ASSERT_TRUE(running.waitForStarted());
  // Hands the update code the sleeping process's id and the path of the program to replace.
  setEnvironment(true, running.processId(), install + QStringLiteral("/vaastu"));

  ASSERT_TRUE(QDir().mkpath(updateDir()));
  const QString archive = updateDir() + QStringLiteral("/vaastu-425131.zip");
  ASSERT_TRUE(testing::writeZip(archive, goodEntries()));
  // Returns as soon as the script is started. The copy itself happens only after `running` ends.
  ASSERT_TRUE(tavoupdate::startInstall(archive, 425131, restart));
  // quit(0) is asked for only when restarting.
  EXPECT_EQ(_quits, restart ? std::vector<int>{0} : std::vector<int>{});
  // The tried build is saved before the script runs, not when it finishes.
  EXPECT_EQ(prefs()->getInt(prefkey::kTavoUpdateTried.qkey()).value_or(0), 425131);
  // Nothing is touched while the process still runs.
  EXPECT_EQ(testing::readAll(install + QStringLiteral("/vaastu")), "old program");

  // Once sleep ends, the script may copy. The archive's removal marks the end, then the work
  // folder's.
  running.waitForFinished();
  ASSERT_TRUE(waitUntil([&] { return !QFile::exists(archive); }, 20000)) << "script did not finish";
  ASSERT_TRUE(waitUntil([&] { return !QFile::exists(tavoupdate::workPath()); }, 5000));
  EXPECT_TRUE(testing::readAll(install + QStringLiteral("/vaastu")).startsWith("#!/bin/sh"));
  EXPECT_EQ(testing::readAll(install + QStringLiteral("/data/new.txt")), "new data");
  EXPECT_EQ(testing::readAll(install + QStringLiteral("/kept.txt")), "kept");
  // A log is kept only after a failure; a clean install leaves none.
  EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".log")));
  const QString started = install + QStringLiteral("/started.txt");
  if (restart) {
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(started); }, 10000));
  } else {
    // Gives a wrongly started program time to write started.txt before its absence is checked.
    testing::settle();
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(started));
  }
}

// Names the instances WithRestart and WithoutRestart.
INSTANTIATE_TEST_SUITE_P(Restart, SelfUpdateInstall, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithRestart" : "WithoutRestart");
});

TEST_F(SelfUpdateTest, AFailedCopyIsLoggedAndKeepsTheArchive) {
  // The installation folder cannot be written: a file stands where a folder should be.
  const QString blocked = _tmp.filePath(QStringLiteral("blocked"));
  // A file named `blocked` stops the script from making blocked/app, so its copy must fail.
  ASSERT_TRUE(testing::writeAll(blocked, "a file"));
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  const QString archive = updateDir() + QStringLiteral("/vaastu-425131.zip");
  ASSERT_TRUE(testing::writeZip(archive, goodEntries()));
  setEnvironment(true, 0, blocked + QStringLiteral("/app/vaastu"));
  // Still true: starting the script succeeds, and the failure shows only in its log.
  ASSERT_TRUE(tavoupdate::startInstall(archive, 425131, false));
  const QString log = archive + QStringLiteral(".log");
  // The script creates the log before it writes the line: wait for the line itself.
  EXPECT_TRUE(waitUntil([&] { return testing::readAll(log).contains("copy failed"); }, 20000))
      << testing::readAll(log).toStdString();
  // The archive stays after a failed copy, and the blocking file is untouched.
  EXPECT_TRUE(QFile::exists(archive));
  EXPECT_EQ(testing::readAll(blocked), "a file");
}

TEST_F(SelfUpdateTest, TheExitHookInstallsWithoutRestartOnceAndCanBeReplaced) {
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  const QString first = updateDir() + QStringLiteral("/vaastu-425131.zip");
  const QString second = updateDir() + QStringLiteral("/vaastu-425132.zip");
  ASSERT_TRUE(testing::writeZip(first, goodEntries()));
  ASSERT_TRUE(testing::writeZip(second, goodEntries("vaastu-425132")));
  tavoupdate::installOnExit(first, 425131);
  // A second call replaces the armed archive and build; it does not queue a second one.
  tavoupdate::installOnExit(second, 425132);  // replaces the first
  EXPECT_TRUE(tavoupdate::exitHookArmed());
  tavoupdate::runExitHook();
  EXPECT_FALSE(tavoupdate::exitHookArmed());
  // Running the hook starts one script with /bin/sh and asks for no quit.
  ASSERT_EQ(_started.size(), 1);
  EXPECT_EQ(_started[0], (QStringList{QStringLiteral("/bin/sh"), tavoupdate::scriptPath()}));
  EXPECT_TRUE(_quits.empty());
  // The tried build is 425132, showing that the second archive was the one installed.
  EXPECT_EQ(prefs()->getInt(prefkey::kTavoUpdateTried.qkey()).value_or(0), 425132);
  // The archive is unpacked into the work folder before the script starts.
  EXPECT_TRUE(QFile::exists(tavoupdate::workPath() + QStringLiteral("/vaastu-425132/vaastu")));
  const QByteArray script = testing::readAll(tavoupdate::scriptPath());
  // The script holds the process id it waits for.
  EXPECT_TRUE(script.contains("pid=999999\n"));
  // The restart line is absent, so the new program is not started afterward.
  EXPECT_FALSE(script.contains("\"$exe\" >/dev/null"));  // no restart
  // The hook is disarmed after it runs, so a second call starts nothing.
  tavoupdate::runExitHook();                             // disarmed: nothing more
  EXPECT_EQ(_started.size(), 1);

  // Installing by "Restart now" disarms the hook, so closing does not install twice.
  tavoupdate::installOnExit(first, 425131);
  // Installing straight away disarms the armed hook, so closing afterward does not start a second
  // install.
  ASSERT_TRUE(tavoupdate::startInstall(first, 425131, true));
  EXPECT_FALSE(tavoupdate::exitHookArmed());
  EXPECT_EQ(_quits, std::vector<int>{0});
}

// The archive check runs again at install time, so an archive the download would refuse is never
// unpacked or started.
TEST_F(SelfUpdateTest, AnArchiveThatFailsItsChecksAtInstallIsNotInstalled) {
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  const QString archive = updateDir() + QStringLiteral("/vaastu-425131.zip");
  ASSERT_TRUE(testing::writeZip(archive, withGood({{"vaastu-425131/../../evil", "x"}})));
  EXPECT_FALSE(tavoupdate::startInstall(archive, 425131, true));
  EXPECT_TRUE(_started.isEmpty());
  EXPECT_TRUE(_quits.empty());
  // The reason goes to the archive's .log file, since no script ran to write one.
  EXPECT_TRUE(testing::readAll(archive + QStringLiteral(".log")).contains("unsafe archive"));
}

}  // namespace
}  // namespace vaastu

namespace vaastu {
namespace {

// "Restart now" (or any install) that fails keeps the exit hook armed: the message promised
// that the update installs when the window closes, and it still does.
struct FailedStartCase {
  const char* name;
  bool scriptBlocked;  // a folder stands where the install script is written
  bool startRefused;   // the detached start fails
};

// Builds its own environment, because the start must be able to fail on demand.
class SelfUpdateFailedStart : public UpdateFixture,
                              public ::testing::WithParamInterface<FailedStartCase> {};

TEST_P(SelfUpdateFailedStart, KeepsTheExitHookArmedForTheClose) {
  const FailedStartCase& c = GetParam();
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  const QString archive = updateDir() + QStringLiteral("/vaastu-425131.zip");
  ASSERT_TRUE(testing::writeZip(archive, goodEntries()));
  if (c.scriptBlocked) {
    // A folder at the script's path, with a file inside, makes writing the script fail.
    ASSERT_TRUE(QDir().mkpath(tavoupdate::scriptPath()));
    ASSERT_TRUE(testing::writeAll(tavoupdate::scriptPath() + QStringLiteral("/x"), "x"));
  }
  // The start lambda captures `refuse` by reference, so changing it later changes the next start's
  // result.
  bool refuse = c.startRefused;
  tavoupdate::Environment e;
  e.exe = installDir() + QStringLiteral("/vaastu");
  e.pid = 999999;
  e.publicKey = QString::fromStdString(testing::testPublicKey());
  // Records each start request, then reports success unless `refuse` is set.
  e.start = [&](const QString& program, const QStringList& args) {
    _started.append(QStringList{program} + args);
    return !refuse;
  };
  e.quit = [this](int code) { _quits.push_back(code); };
  // The update code then starts and quits only through these two lambdas.
  tavoupdate::setEnvironmentForTesting(e);

  tavoupdate::installOnExit(archive, 425131);
  // The failed install neither quits nor disarms the hook armed just before.
  EXPECT_FALSE(tavoupdate::startInstall(archive, 425131, /*restart=*/true));
  EXPECT_TRUE(_quits.empty());
  EXPECT_TRUE(tavoupdate::exitHookArmed());

  // The window closes: the hook installs after all, once, without a restart.
  if (c.scriptBlocked) {
    // Clears the way so the hook's own attempt can write the script.
    ASSERT_TRUE(QDir(tavoupdate::scriptPath()).removeRecursively());
  }
  refuse = false;
  _started.clear();
  // At the close the hook writes the script, starts it once with no restart line and asks for no
  // quit.
  tavoupdate::runExitHook();
  EXPECT_FALSE(tavoupdate::exitHookArmed());
  ASSERT_EQ(_started.size(), 1);
  EXPECT_EQ(_started[0], (QStringList{QStringLiteral("/bin/sh"), tavoupdate::scriptPath()}));
  EXPECT_TRUE(_quits.empty());
  EXPECT_FALSE(testing::readAll(tavoupdate::scriptPath()).contains("\"$exe\" >/dev/null"));

  // A hook that fails when run at the close is not armed again: the application is ending.
  tavoupdate::installOnExit(archive, 425131);
  // This time the hook's own start fails.
  refuse = true;
  tavoupdate::runExitHook();
  // Even after the failure the hook ends up disarmed.
  EXPECT_FALSE(tavoupdate::exitHookArmed());
}

// One case fails at writing the script and one at starting it; both must keep the hook armed.
INSTANTIATE_TEST_SUITE_P(Cases, SelfUpdateFailedStart,
                         ::testing::Values(FailedStartCase{"ScriptCannotBeWritten", true, false},
                                           FailedStartCase{"ScriptCannotBeStarted", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vaastu
