#pragma once
#include <string>

namespace vaastu {

// Build number of the application: minutes from 2026-01-01 00:00 UTC. The shipped
// practice content carries the same version.
extern const int tavoBuild;

// The application's version ("1.0.0").
std::string appVersion();

// Base address of the suite server, without a trailing slash. The build sets it; the
// environment variable TAVO_SERVER_URL overrides it for development and tests.
std::string serverBaseUrl();

// The build's default server address, before the environment is consulted.
std::string defaultServerUrl();

// The public key that update archives are checked against (base64, 32 bytes of Ed25519).
std::string updatePublicKey();

// Directory of the assets shipped in the source tree (the command-line tool's defaults).
std::string sourceAssetsDir();

}  // namespace vaastu
