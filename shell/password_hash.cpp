#include "shell/password_hash.h"

#include <sodium.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>


namespace {

std::atomic<bool> fastHashing{false};

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The most a stored hash may ask of verifying, which runs with the limits
// written in the hash: room for stronger settings than today's.
constexpr unsigned kMostMemoryKiB = crypto_pwhash_MEMLIMIT_MODERATE / 1024;
constexpr unsigned kMostPasses = crypto_pwhash_OPSLIMIT_SENSITIVE;
static_assert(kMostMemoryKiB == 262144 && kMostPasses == 4, "kLongestPasswordHash counts these digits");
static_assert(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 <= kMostMemoryKiB &&
              crypto_pwhash_OPSLIMIT_INTERACTIVE <= kMostPasses);

bool LimitsAcceptable(const char* stored) {
  unsigned version = 0, memoryKiB = 0, passes = 0, lanes = 0;
  int consumed = 0;
  if (std::sscanf(stored, "$argon2id$v=%u$m=%u,t=%u,p=%u$%n", &version, &memoryKiB, &passes, &lanes, &consumed) != 4 ||
      consumed == 0)
    return false;
  return version == 19 && lanes == 1 && memoryKiB <= kMostMemoryKiB && passes <= kMostPasses;
}

}  // namespace

bool HashPassword(const char* plain, char* out, size_t cap) {
  if (cap == 0) return false;
  out[0] = 0;
  if (!plain || !SodiumReady()) return false;
  bool fast = fastHashing.load();
  unsigned long long ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t memory = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, plain, std::strlen(plain), ops, memory) != 0) return false;
  size_t length = std::strlen(hash);
  if (length >= cap || length > kLongestPasswordHash) return false;
  std::memcpy(out, hash, length + 1);
  return true;
}

bool PasswordMatches(const char* stored, const char* entry) {
  if (!stored || !entry || !*stored || !*entry || !SodiumReady()) return false;
  if (std::strlen(stored) > kLongestPasswordHash || !LimitsAcceptable(stored)) return false;
  return crypto_pwhash_str_verify(stored, entry, std::strlen(entry)) == 0;
}

void WipePassword(char* buffer, size_t size) {
  if (buffer && size) sodium_memzero(buffer, size);
}

namespace testhooks {
void SetFastPasswordHashing(bool fast) { fastHashing = fast; }
}  // namespace testhooks
