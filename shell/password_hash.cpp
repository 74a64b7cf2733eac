/*
 * Turns passwords into argon2id text through libsodium and checks entries against either that text
 * or the older reversible scramble. The "$argon2" prefix alone decides which path a stored record
 * takes, so a malformed hash is never tried as a scramble. Hashing and verifying both initialise
 * the library first, and plain text recovered from a scramble stays in local buffers that are
 * wiped before returning.
 */
#include "shell/password_hash.h"

#include <sodium.h>

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>


namespace {

std::atomic<bool> fastHashing{false};

bool SodiumReady() {
  // sodium_init gives 1 when the library is already initialised, so only a negative result is a
  // failure. The static keeps the first answer, even a failure, for the rest of the run.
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

// The older records' scramble: every byte c of the password was stored as
// c^3 mod 257 (a permutation of 1..255, since 3 is prime to 256); c^171
// undoes it, 3 x 171 being 1 modulo 256.
constexpr uint32_t kScrambleModulus = 257;
constexpr uint32_t kUnscrambleExponent = 171;

// Square-and-multiply: each set bit of exponent multiplies in the current square. With modulus 257
// no factor exceeds 256, so the products fit 32 bits. Stored byte 66 with exponent 171 gives back
// 97, whose cube is 66 modulo 257.
uint32_t ModPow(uint32_t base, uint32_t exponent, uint32_t modulus) {
  uint32_t result = 1;
  base %= modulus;
  while (exponent) {
    if (exponent & 1) result = result * base % modulus;
    base = base * base % modulus;
    exponent >>= 1;
  }
  return result;
}

// out (capacity cap) = the plain text of a scrambled record; false when it
// does not fit.
bool Unscramble(const char* stored, char* out, size_t cap) {
  size_t n = std::strlen(stored);
  if (n + 1 > cap) return false;
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<char>(ModPow(static_cast<unsigned char>(stored[i]), kUnscrambleExponent, kScrambleModulus));
  out[n] = 0;
  return true;
}

bool LimitsAcceptable(const char* stored) {
  unsigned version = 0, memoryKiB = 0, passes = 0, lanes = 0;
  int consumed = 0;
  // %n is not counted in the result, so consumed stays 0 unless the "$" after p matched too.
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
  // Read once, so that both limits come from the same setting.
  bool fast = fastHashing.load();
  unsigned long long ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t memory = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, plain, std::strlen(plain), ops, memory) != 0) return false;
  size_t length = std::strlen(hash);
  // PasswordMatches refuses any longer text, so such a hash must not be handed out.
  if (length >= cap || length > kLongestPasswordHash) return false;
  std::memcpy(out, hash, length + 1);
  return true;
}

bool IsPasswordHash(const char* stored) { return stored && std::strncmp(stored, "$argon2", 7) == 0; }

bool PasswordMatches(const char* stored, const char* entry) {
  if (!stored || !entry || !*stored || !*entry || !SodiumReady()) return false;
  if (!IsPasswordHash(stored)) {
    char plain[256];
    size_t n = std::strlen(entry);
    // The lengths must agree first, because sodium_memcmp reads n bytes from both sides.
    bool same = Unscramble(stored, plain, sizeof plain) && std::strlen(plain) == n && sodium_memcmp(plain, entry, n) == 0;
    sodium_memzero(plain, sizeof plain);
    return same;
  }
  // Checked before verifying, which allocates the memory the text asks for.
  if (std::strlen(stored) > kLongestPasswordHash || !LimitsAcceptable(stored)) return false;
  return crypto_pwhash_str_verify(stored, entry, std::strlen(entry)) == 0;
}

bool ReplaceScrambleByHash(char* stored, size_t cap) {
  if (!stored || !*stored || IsPasswordHash(stored)) return true;
  char plain[256], hash[kLongestPasswordHash + 1];
  bool ok = Unscramble(stored, plain, sizeof plain) && HashPassword(plain, hash, sizeof hash) && std::strlen(hash) < cap;
  sodium_memzero(plain, sizeof plain);
  // stored is overwritten only here, after every step has succeeded and the terminator is known to
  // fit.
  if (ok) std::memcpy(stored, hash, std::strlen(hash) + 1);
  return ok;
}

void WipePassword(char* buffer, size_t size) {
  if (buffer && size) sodium_memzero(buffer, size);
}

namespace testhooks {
void SetFastPasswordHashing(bool fast) { fastHashing = fast; }
}  // namespace testhooks
