/*
 * Gives the server address: TAVO_SERVER_URL when set and non-empty, else the build's default, with
 * every trailing slash removed.
 */
#include "engine/build_info.h"

#include <cstdlib>

namespace vaastu {

std::string serverBaseUrl() {
  std::string url = defaultServerUrl();
  if (const char* env = std::getenv("TAVO_SERVER_URL"); env && *env) url = env;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace vaastu
