/*
 * Wraps libsodium for release signing: SHA-256 of a byte stream or file, standard padded base64,
 * and Ed25519 key generation, signing and verifying of the statement from updateStatement. Each
 * path into libsodium first passes through ensureSodium, either directly, through the Sha256
 * constructor or through decodeBase64.
 */
#include "update_core/update_signing.h"

#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vaastu {
namespace {

void ensureSodium() {
  // The static initialises libsodium once, even under concurrent first calls. sodium_init returns
  // 1 when it was already initialised, so only a negative result fails, and that failure is
  // remembered and thrown again on every later call.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

static_assert(sizeof(crypto_hash_sha256_state) <= 128, "SHA-256 state does not fit");

// The state lives in a 128-byte member aligned to 64 bytes; the static_assert guarantees that
// libsodium's state fits into it.
crypto_hash_sha256_state* stateOf(std::array<unsigned char, 128>& raw) {
  return reinterpret_cast<crypto_hash_sha256_state*>(raw.data());
}

}  // namespace

std::string updateStatement(std::string_view appId, long long build, long long size,
                            std::string_view sha256Hex) {
  std::string s;
  s.append(appId).push_back('\n');
  s.append(std::to_string(build)).push_back('\n');
  s.append(std::to_string(size)).push_back('\n');
  s.append(sha256Hex).push_back('\n');
  return s;
}

Sha256::Sha256() {
  ensureSodium();
  crypto_hash_sha256_init(stateOf(_state));
}

void Sha256::add(const void* data, std::size_t size) {
  crypto_hash_sha256_update(stateOf(_state), static_cast<const unsigned char*>(data), size);
}

std::string Sha256::hex() {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(stateOf(_state), digest);
  char out[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(out, sizeof out, digest, sizeof digest);
  return out;
}

std::optional<std::string> sha256FileHex(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 hash;
  std::vector<char> buffer(1 << 16);
  // The last read usually comes up short and sets failbit, which ends the loop only after its
  // gcount bytes are hashed. Only bad() marks a real read error, so an empty file yields the
  // digest of no bytes.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.gcount() > 0) hash.add(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return hash.hex();
}

std::string encodeBase64(std::string_view bytes) {
  ensureSodium();
  const auto variant = sodium_base64_VARIANT_ORIGINAL;
  // The encoded length includes room for a terminating zero: 3 bytes need 4 characters plus 1.
  std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::optional<std::string> decodeBase64(std::string_view text) {
  ensureSodium();
  // Allows three output bytes per four characters, plus slack. No characters are ignored, and end
  // must reach the text's end, so junk anywhere in the text is refused.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

UpdateKeyPair generateUpdateKeys() {
  ensureSodium();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  UpdateKeyPair keys{encodeBase64({reinterpret_cast<const char*>(pk), sizeof pk}),
                     encodeBase64({reinterpret_cast<const char*>(sk), sizeof sk})};
  // The raw secret key is wiped from the stack once it has been encoded.
  sodium_memzero(sk, sizeof sk);
  return keys;
}

std::optional<std::string> signUpdateStatement(std::string_view secretKeyB64,
                                               std::string_view statement) {
  auto sk = decodeBase64(secretKeyB64);
  // A secret key of the wrong length is refused before crypto_sign_detached, which reads a fixed
  // 64 bytes.
  if (!sk || sk->size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(statement.data()),
                       statement.size(), reinterpret_cast<const unsigned char*>(sk->data()));
  sodium_memzero(sk->data(), sk->size());
  return encodeBase64({reinterpret_cast<const char*>(sig), sizeof sig});
}

bool verifyUpdateStatement(std::string_view publicKeyB64, std::string_view statement,
                           std::string_view signatureB64) {
  auto pk = decodeBase64(publicKeyB64);
  auto sig = decodeBase64(signatureB64);
  // Both lengths are checked first because the libsodium call reads key and signature buffers of
  // fixed size.
  if (!pk || pk->size() != crypto_sign_PUBLICKEYBYTES || !sig || sig->size() != crypto_sign_BYTES)
    return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig->data()),
                                     reinterpret_cast<const unsigned char*>(statement.data()),
                                     statement.size(),
                                     reinterpret_cast<const unsigned char*>(pk->data())) == 0;
}

}  // namespace vaastu
