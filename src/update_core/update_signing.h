#pragma once
// Authenticity of update archives. A release is signed with Ed25519 over a short statement that
// binds the app, the build number, the archive's size and its SHA-256 digest, so an old or
// foreign signed archive cannot be offered as this build. Keys and signatures travel as
// standard base64 text. Plain C++ over libsodium.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaastu {

// "APP\nBUILD\nSIZE\nSHA256HEX\n" — the text a release signature covers.
std::string updateStatement(std::string_view appId, long long build, long long size,
                            std::string_view sha256Hex);

// Incremental SHA-256 of a byte stream.
class Sha256 {
 public:
  Sha256();
  void add(const void* data, std::size_t size);
  void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
  // The digest as lower-case hex; the object must not be used afterwards.
  std::string hex();

 private:
  alignas(64) std::array<unsigned char, 128> _state{};
};

// SHA-256 of a whole file as lower-case hex; nothing when it cannot be read.
std::optional<std::string> sha256FileHex(const std::string& path);

struct UpdateKeyPair {
  std::string publicKey;  // base64 of the 32-byte public key
  std::string secretKey;  // base64 of the 64-byte secret key
};
UpdateKeyPair generateUpdateKeys();

// base64 of the detached signature; nothing when the secret key is not a valid base64 key.
std::optional<std::string> signUpdateStatement(std::string_view secretKeyB64,
                                               std::string_view statement);
// True only for a well-formed key and signature that match the statement.
bool verifyUpdateStatement(std::string_view publicKeyB64, std::string_view statement,
                           std::string_view signatureB64);

// Standard base64 with padding; nothing for text that is not exactly that.
std::optional<std::string> decodeBase64(std::string_view text);
std::string encodeBase64(std::string_view bytes);

}  // namespace vaastu
