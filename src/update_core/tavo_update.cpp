/*
 * Turns a registry entry into a desktop update offer and builds the text the installer needs: the
 * archive's file name and the PowerShell or sh script that replaces the installation once the app
 * has exited. Every path placed in a script goes through psQuote or shQuote, so a path cannot end
 * its literal early.
 */
#include "update_core/tavo_update.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/json_util.h"

namespace vaastu {
namespace {

// An integer member, 0 when it is absent or not a whole number.
long long integerOf(const Json& object, const char* key) {
  const Json& value = jsonMember(object, key);
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_float()) {
    // Only a whole number within range converts: converting any other double is undefined.
    const double d = value.get<double>();
    // The upper bound is exclusive because 2^63 is one past the largest long long, while -2^63 is
    // exactly the smallest: 3.0 gives 3, while 3.5 and 1e30 give 0.
    if (d >= -0x1p63 && d < 0x1p63 && d == std::trunc(d)) return static_cast<long long>(d);
  }
  return 0;
}

// A PowerShell single-quoted string. PowerShell also ends such a string at the typographic
// single quotes, so those are doubled like the apostrophe: a folder named "Ravi’s PC" must not
// end the literal early.
std::string psQuote(std::string_view path) {
  static const std::string_view kQuotes[] = {"\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9A",
                                             "\xE2\x80\x9B"};
  std::string out = "'";
  // The index advances by hand because each typographic quote is several bytes long: a match
  // copies its whole sequence twice and skips past it, so it's becomes 'it''s'.
  for (std::size_t i = 0; i < path.size();) {
    if (path[i] == '\'') {
      out += "''";
      ++i;
      continue;
    }
    bool matched = false;
    for (std::string_view q : kQuotes) {
      if (path.substr(i, q.size()) == q) {
        out.append(q).append(q);
        i += q.size();
        matched = true;
        break;
      }
    }
    if (!matched) out.push_back(path[i++]);
  }
  out += "'";
  return out;
}

std::string shQuote(std::string_view path) {
  std::string out = "'";
  for (char c : path) {
    // Inside sh single quotes a quote cannot be escaped, so it closes the literal, adds an escaped
    // quote and reopens: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  out += "'";
  return out;
}

}  // namespace

Json TavoUpdate::toJson() const {
  Json j = Json::object();
  j["app"] = app.id;
  j["build"] = build;
  j["size"] = size;
  j["zip"] = zip;
  j["install"] = install;
  return j;
}

std::vector<std::string> tavoDeviceAbis() {
  return {};
}

std::optional<TavoUpdate> tavoOffer(const TavoApp& app, long long build,
                                    const std::vector<std::string>& /*abis*/, bool /*phone*/,
                                    bool install) {
  if (!app.windows || !app.windows->is_object()) return std::nullopt;
  const Json& info = *app.windows;
  const long long newest = integerOf(info, "build");
  // A missing or malformed "build" reads as 0, so then no non-negative build is offered anything;
  // an equal build means up to date.
  if (build >= newest) return std::nullopt;
  auto zip = info.find("zip");
  if (zip == info.end() || !zip->is_string() || zip->get<std::string>().empty())
    return std::nullopt;
  TavoUpdate update;
  update.app = app;
  update.build = newest;
  // A negative registry size is clamped to 0, the value that means no size was given.
  update.size = std::max(0LL, integerOf(info, "size"));
  update.zip = zip->get<std::string>();
  update.install = install;
  if (auto sig = info.find("sig"); sig != info.end() && sig->is_string())
    update.sig = sig->get<std::string>();
  return update;
}

std::string tavoBuildDate(long long build) {
  using namespace std::chrono;
  const sys_days epoch = year{2026} / January / 1;
  // Builds count minutes; the 330 extra minutes move UTC to India Standard Time (UTC+5:30) before
  // the day is taken, so build 1110 (1110 + 330 = 1440) is the first to fall on the second day.
  const auto moment = time_point<system_clock, minutes>(epoch) + minutes(build + 330);
  const year_month_day day{floor<days>(moment)};
  char text[32];
  std::snprintf(text, sizeof text, "%02u-%02u-%d", static_cast<unsigned>(day.day()),
                static_cast<unsigned>(day.month()), static_cast<int>(day.year()));
  return text;
}

std::string tavoArchiveName(std::string_view zipUrl, std::string_view appId, long long build) {
  std::string_view path = zipUrl;
  // The query and fragment are cut first so they never pick the name: for ".../app-7.zip?t=1" the
  // segment is "app-7.zip".
  if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos)
    path = path.substr(0, cut);
  std::string_view name =
      path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  // A name with a blank or a leading dot, or an empty one left by a trailing "/", falls back to
  // the generated name.
  bool plain = !name.empty() && name.size() <= 120 && name.front() != '.';
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) plain = false;
  }
  if (plain) return std::string(name);
  return std::string(appId) + "-" + std::to_string(build) + ".zip";
}

std::string tavoApplyScript(std::string_view dest, std::string_view exe, long long pid,
                            bool restart, std::string_view work, std::string_view zip) {
  // Wait-Process errors are silenced, so a process that has already ended, or one still running
  // after 120 s, does not stop the script. robocopy exit codes of 8 and above count as failures.
  // $work and $zip are removed only after a successful copy, and any error is appended to
  // "<zip>.log".
  std::vector<std::string> lines = {
      "$zip = " + psQuote(zip) + "; $work = " + psQuote(work) + "; $dest = " + psQuote(dest) +
          "; $exe = " + psQuote(exe),
      "Wait-Process -Id " + std::to_string(pid) + " -Timeout 120 -ErrorAction SilentlyContinue",
      "Start-Sleep -Milliseconds 700",
      "try {",
      "  if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }",
      "  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop",
      "  $src = Get-ChildItem -LiteralPath $work -Directory | Select-Object -First 1",
      "  if (-not $src) { throw \"empty update\" }",
      "  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null",
      "  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }",
      "  Remove-Item -LiteralPath $work -Recurse -Force; Remove-Item -LiteralPath $zip -Force",
      "} catch { Add-Content -LiteralPath ($zip + \".log\") -Value (\"\" + (Get-Date) + \" \" + "
      "$_) }",
  };
  // The restart is outside try/catch, so the app starts again whether or not the update worked.
  if (restart) lines.push_back("Start-Process -FilePath $exe");
  std::string script;
  for (const std::string& line : lines) script += line + "\r\n";
  return script;
}

std::string tavoApplyShellScript(std::string_view dest, std::string_view exe, long long pid,
                                 bool restart, std::string_view work, std::string_view zip) {
  std::string s;
  s += "#!/bin/sh\n";
  s += "zip=" + shQuote(zip) + "; work=" + shQuote(work) + "; dest=" + shQuote(dest) +
       "; exe=" + shQuote(exe) + "\n";
  s += "pid=" + std::to_string(pid) + "\n";
  // Wait for the application to end (at most 120 s), then a little more for its files.
  s += "i=0\n";
  // kill -0 only tests whether the process exists; 1200 turns of 0.1 s give the 120 s limit.
  s += "while kill -0 \"$pid\" 2>/dev/null && [ \"$i\" -lt 1200 ]; do sleep 0.1; i=$((i + 1)); "
       "done\n";
  s += "sleep 0.7\n";
  s += "fail() { printf '%s %s\\n' \"$(date)\" \"$1\" >> \"$zip.log\"; }\n";
  s += "src=''\n";
  // The second pattern finds a top folder whose name starts with a dot but not "." or ".."; a
  // pattern with no match stays literal and fails the -d test, and links to folders are skipped.
  s += "for d in \"$work\"/* \"$work\"/.[!.]*; do if [ -d \"$d\" ] && [ ! -L \"$d\" ]; then "
       "src=$d; break; fi; done\n";
  s += "if [ -z \"$src\" ]; then\n";
  s += "  fail 'empty update'\n";
  // -p: the modes travel with the files (an executable replacing one stays executable).
  s += "elif ! cp -R -p \"$src/.\" \"$dest/\"; then\n";
  s += "  fail 'copy failed'\n";
  s += "else\n";
  // Clean-up runs only after a successful copy; a log entry is written if either removal fails.
  s += "  rm -rf \"$work\" && rm -f \"$zip\" || fail 'clean-up failed'\n";
  s += "fi\n";
  // As in the PowerShell script, the restart runs whatever the outcome, in the background with its
  // output discarded.
  if (restart) s += "cd \"$dest\" && \"$exe\" >/dev/null 2>&1 &\n";
  return s;
}

}  // namespace vaastu
