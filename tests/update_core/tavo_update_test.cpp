// The self-update's decisions without disk or network: the offer, the build date, the archive
// name, the install scripts' texts and the release signature.
#include "update_core/tavo_update.h"

#include <gtest/gtest.h>

#include "support/param_name.h"
#include "update_core/update_signing.h"

namespace vaastu {
namespace {

// Starts from tavoSelfApp() and swaps in only the windows entry, so each case varies nothing but
// the release description that tavoOffer reads.
TavoApp appWith(const Json& windows) {
  TavoApp app = tavoSelfApp();
  app.windows = windows;
  return app;
}

// One row of the parameterised offer test: windows is the release entry, running is the build in
// use, and offered says whether an update is expected. build and size are checked only when
// offered, and both default to 0.
struct OfferCase {
  const char* name;
  Json windows;
  long long running;
  bool offered;
  long long build = 0;
  long long size = 0;
};

class TavoOfferTest : public ::testing::TestWithParam<OfferCase> {};

// Passes the device's own ABIs and false as the last argument. An offered update must carry the
// entry's build and size, must not be marked for install, and must count as the self-update.
TEST_P(TavoOfferTest, OffersOnlyANewerBuildWithAnArchive) {
  const OfferCase& c = GetParam();
  const auto update = tavoOffer(appWith(c.windows), c.running, tavoDeviceAbis(), false);
  ASSERT_EQ(update.has_value(), c.offered);
  // Refused cases stop here, since build and size have nothing to be compared against without an
  // offer.
  if (!c.offered) return;
  EXPECT_EQ(update->build, c.build);
  EXPECT_EQ(update->size, c.size);
  EXPECT_FALSE(update->install);
  EXPECT_TRUE(update->isSelf());
}

// Shared archive URL; its last segment is a plain name, so the archive-name rules would keep it
// unchanged.
const Json kZip = "http://h/u/vaastu-425131.zip";

// The cases trace the rule. An offer needs a build above the running 425130 and a non-empty text
// zip, so 425130 itself and 425000 are refused. A missing or unreadable size still offers with
// size 0, as in "fractional size", where 1.5 is not whole. A build of 1e300 cannot be held and
// refuses the offer, while a size of -1e19 just reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TavoOfferTest,
    ::testing::Values(
        OfferCase{"same build", Json{{"build", 425130}, {"zip", kZip}, {"size", 10}}, 425130,
                  false},
        OfferCase{"one more", Json{{"build", 425131}, {"zip", kZip}, {"size", 10}}, 425130, true,
                  425131, 10},
        OfferCase{"older", Json{{"build", 425000}, {"zip", kZip}}, 425130, false},
        OfferCase{"no build", Json{{"zip", kZip}}, 425130, false},
        OfferCase{"empty zip", Json{{"build", 425131}, {"zip", ""}}, 425130, false},
        OfferCase{"zip not text", Json{{"build", 425131}, {"zip", 5}}, 425130, false},
        OfferCase{"no size", Json{{"build", 425131}, {"zip", kZip}}, 425130, true, 425131, 0},
        OfferCase{"not an object", Json::array({1}), 425130, false},
        // Numbers written as decimals: whole ones count, the rest read as 0.
        OfferCase{"decimal build", Json{{"build", 425131.0}, {"zip", kZip}, {"size", 10.0}}, 425130,
                  true, 425131, 10},
        OfferCase{"fractional size", Json{{"build", 425131}, {"zip", kZip}, {"size", 1.5}}, 425130,
                  true, 425131, 0},
        OfferCase{"build beyond range", Json{{"build", 1e300}, {"zip", kZip}}, 425130, false},
        OfferCase{"size beyond range", Json{{"build", 425131}, {"zip", kZip}, {"size", -1e19}},
                  425130, true, 425131, 0}),
    [](const auto& info) { return test::paramName(info.param.name); });

// A missing windows entry gives no offer even with an empty ABI list. The second call shows that
// sig is carried on the update yet left out of toJson, whose key order and default size 0 are
// pinned by the exact dump.
TEST(TavoOffer, NoWindowsObjectNoUpdateAndTheSignatureIsCarried) {
  TavoApp app = tavoSelfApp();
  app.windows.reset();
  EXPECT_FALSE(tavoOffer(app, 425130, {}, false));
  const auto update = tavoOffer(appWith(Json{{"build", 425131}, {"zip", kZip}, {"sig", "abc="}}),
                                425130, {}, false);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->sig, "abc=");
  EXPECT_EQ(
      update->toJson().dump(),
      R"({"app":"vaastu","build":425131,"size":0,"zip":"http://h/u/vaastu-425131.zip","install":false})");
}

// The argument counts minutes from midnight UTC on 1 January 2026, shown as day-month-year at
// UTC+5:30. Minute 0 is therefore 05:30 on the 1st, and 18*60+30 lands on midnight of the 2nd.
TEST(TavoBuildDate, IsTheIndianDateOfTheBuildMinute) {
  EXPECT_EQ(tavoBuildDate(425130), "23-10-2026");
  EXPECT_EQ(tavoBuildDate(0), "01-01-2026");
  // 18:29 UTC is still the same day in India, 18:30 is the next.
  EXPECT_EQ(tavoBuildDate(18 * 60 + 29), "01-01-2026");
  EXPECT_EQ(tavoBuildDate(18 * 60 + 30), "02-01-2026");
  // 364 days of the 365-day year 2026, plus 18:30, reaches midnight of 1 January 2027 in India, so
  // the year rolls over as well as the day.
  EXPECT_EQ(tavoBuildDate(364LL * 1440 + 18 * 60 + 30), "01-01-2027");
}

// Only the last path segment of the URL is kept, with query and fragment dropped. A segment that
// is percent-encoded, empty, hidden, holds a blank or is ".." falls back to the app name and
// build, here vaastu-425131.zip.
TEST(TavoArchiveName, KeepsPlainNamesAndReplacesAnythingElse) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"https://h/u/vaastu-425131.zip", "vaastu-425131.zip"},
      {"https://h/u/vaastu-425131.zip?token=1#x", "vaastu-425131.zip"},
      {"https://h/u/..%2F..%2Fevil.zip", "vaastu-425131.zip"},
      {"https://h/u/", "vaastu-425131.zip"},
      {"https://h/u/.hidden", "vaastu-425131.zip"},
      {"https://h/u/a b.zip", "vaastu-425131.zip"},
      {"https://h/u/..", "vaastu-425131.zip"},
  };
  // Streaming c.url names the case that failed, since all cases share one loop.
  for (const auto& c : cases) EXPECT_EQ(tavoArchiveName(c.url, "vaastu", 425131), c.name) << c.url;
}

// Pins the whole Windows script. Single quotes in paths are doubled and lines end in CRLF. It
// waits up to 120 s for process 4242, unpacks beside the zip and copies the first unpacked folder
// over the install with robocopy, where exit codes of 8 and up count as failure. Any error is
// appended to the zip's path plus ".log".
TEST(TavoApplyScript, IsThePowerShellTextByteForByte) {
  const std::string withRestart = tavoApplyScript(
      R"(C:\Program Files\Ravi's Vaastu)", R"(C:\Program Files\Ravi's Vaastu\vaastu.exe)", 4242,
      true, R"(C:\Users\o'neil\AppData\Local\Temp\tavo_updates\unpacked_vaastu)",
      R"(C:\Users\o'neil\AppData\Local\Temp\tavo_updates\vaastu-425131.zip)");
  const std::string expected =
      "$zip = 'C:\\Users\\o''neil\\AppData\\Local\\Temp\\tavo_updates\\vaastu-425131.zip'; "
      "$work = 'C:\\Users\\o''neil\\AppData\\Local\\Temp\\tavo_updates\\unpacked_vaastu'; "
      "$dest = 'C:\\Program Files\\Ravi''s Vaastu'; "
      "$exe = 'C:\\Program Files\\Ravi''s Vaastu\\vaastu.exe'\r\n"
      "Wait-Process -Id 4242 -Timeout 120 -ErrorAction SilentlyContinue\r\n"
      "Start-Sleep -Milliseconds 700\r\n"
      "try {\r\n"
      "  if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }\r\n"
      "  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop\r\n"
      "  $src = Get-ChildItem -LiteralPath $work -Directory | Select-Object -First 1\r\n"
      "  if (-not $src) { throw \"empty update\" }\r\n"
      "  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null\r\n"
      "  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }\r\n"
      "  Remove-Item -LiteralPath $work -Recurse -Force; Remove-Item -LiteralPath $zip -Force\r\n"
      "} catch { Add-Content -LiteralPath ($zip + \".log\") -Value (\"\" + (Get-Date) + \" \" + "
      "$_) }\r\n";
  // The restart flag only appends a final Start-Process line; the run without it must equal the
  // shared text exactly.
  EXPECT_EQ(withRestart, expected + "Start-Process -FilePath $exe\r\n");
  const std::string withoutRestart = tavoApplyScript(
      R"(C:\Program Files\Ravi's Vaastu)", R"(C:\Program Files\Ravi's Vaastu\vaastu.exe)", 4242,
      false, R"(C:\Users\o'neil\AppData\Local\Temp\tavo_updates\unpacked_vaastu)",
      R"(C:\Users\o'neil\AppData\Local\Temp\tavo_updates\vaastu-425131.zip)");
  EXPECT_EQ(withoutRestart, expected);
}

// Paths holding a typographic quote must keep their whole text inside the single-quoted literal.
TEST(TavoApplyScript, TypographicQuotesCannotEndAPath) {
  // PowerShell ends a single-quoted string at ’ as well as at '.
  const std::string script =
      tavoApplyScript("C:\\Ravi\xE2\x80\x99s", "C:\\Ravi\xE2\x80\x99s\\v.exe", 1, false, "w", "z");
  // The typographic quote is doubled just as an ASCII one is, so the literal does not close early.
  EXPECT_NE(script.find("$dest = 'C:\\Ravi\xE2\x80\x99\xE2\x80\x99s'"), std::string::npos);
}

// The POSIX variant is checked by fragments rather than byte for byte.
TEST(TavoApplyShellScript, QuotesEveryPathAndRestartsOnlyWhenAsked) {
  const std::string s =
      tavoApplyShellScript("/opt/it's", "/opt/it's/vaastu", 77, true,
                           "/tmp/tavo_updates/unpacked_vaastu", "/tmp/tavo_updates/vaastu-1.zip");
  // rfind from position 0 succeeds only if the script starts with the shebang.
  EXPECT_EQ(s.rfind("#!/bin/sh\n", 0), 0u);
  // A single quote inside a path becomes '\'' , which closes the literal, adds an escaped quote
  // and reopens it.
  EXPECT_NE(s.find("dest='/opt/it'\\''s'"), std::string::npos);
  EXPECT_NE(s.find("exe='/opt/it'\\''s/vaastu'"), std::string::npos);
  EXPECT_NE(s.find("pid=77\n"), std::string::npos);
  EXPECT_NE(s.find("\"$exe\""), std::string::npos);
  // The script must hold no carriage returns, since sh would read them as part of each command.
  EXPECT_EQ(s.find('\r'), std::string::npos);
  const std::string noRestart = tavoApplyShellScript("/d", "/d/v", 1, false, "/w", "/z");
  // With restart off, the quoted "$exe" launch does not appear anywhere.
  EXPECT_EQ(noRestart.find("\"$exe\""), std::string::npos);
}

// Checks the hash against the well-known digest of "abc".
TEST(UpdateSigning, Sha256OfAKnownText) {
  Sha256 hash;
  hash.add("abc");
  EXPECT_EQ(hash.hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Two fresh key pairs per run. Verification must fail under the other key, for a statement with a
// changed build or app, for an empty or non-base64 signature, and for an empty public key. Signing
// with a secret that is too short yields no signature.
TEST(UpdateSigning, AcceptsOnlyTheSignedStatementUnderItsKey) {
  const UpdateKeyPair keys = generateUpdateKeys();
  const UpdateKeyPair other = generateUpdateKeys();
  const std::string statement = updateStatement("vaastu", 425131, 1000, std::string(64, 'a'));
  // The signed statement is app, build, size and hash, each followed by a newline, so any change
  // to one field changes the text that was signed.
  EXPECT_EQ(statement, "vaastu\n425131\n1000\n" + std::string(64, 'a') + "\n");
  const auto sig = signUpdateStatement(keys.secretKey, statement);
  ASSERT_TRUE(sig);
  EXPECT_TRUE(verifyUpdateStatement(keys.publicKey, statement, *sig));
  EXPECT_FALSE(verifyUpdateStatement(other.publicKey, statement, *sig));
  EXPECT_FALSE(verifyUpdateStatement(
      keys.publicKey, updateStatement("vaastu", 425132, 1000, std::string(64, 'a')), *sig));
  EXPECT_FALSE(verifyUpdateStatement(
      keys.publicKey, updateStatement("anka", 425131, 1000, std::string(64, 'a')), *sig));
  EXPECT_FALSE(verifyUpdateStatement(keys.publicKey, statement, ""));
  EXPECT_FALSE(verifyUpdateStatement(keys.publicKey, statement, "not base64!"));
  EXPECT_FALSE(verifyUpdateStatement("", statement, *sig));
  EXPECT_FALSE(signUpdateStatement("short", statement));
  // The round trip includes byte 0xff, so encoding must not treat bytes as signed.
  EXPECT_EQ(decodeBase64(encodeBase64("\x01\x02\xff")), std::string("\x01\x02\xff"));
}

}  // namespace
}  // namespace vaastu
