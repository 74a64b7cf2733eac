// Password hashes of protected documents: salted and slow (argon2id), kept
// in the library's own text form, which carries the salt and the limits.
// A stored text that is no such hash (a document of an older writer)
// matches no entry: that document stays protected, its password unknown.
#pragma once

#include <cstddef>

// The longest hash text this program makes or accepts, without its
// terminator: "$argon2id$v=19$m=262144,t=4,p=1$", a 16-byte salt and a
// 32-byte hash in base64 (22 and 43 characters) joined by "$". The
// library's own bound (crypto_pwhash_STRBYTES) covers limits this program
// never uses.
inline constexpr size_t kLongestPasswordHash = 32 + 22 + 1 + 43;

// out (capacity cap) = the hash of the UTF-8 text plain; false, with out
// empty, when hashing fails (no memory) or the hash does not fit.
bool HashPassword(const char* plain, char* out, size_t cap);
// Whether entry is the password whose hash is stored. An empty entry, an
// empty stored text, a stored text that is no hash and a hash whose limits
// exceed 256 MiB or 4 passes (a hostile document could ask for any amount)
// match nothing.
bool PasswordMatches(const char* stored, const char* entry);

// Overwrites a buffer that held a password, in a way the compiler keeps.
void WipePassword(char* buffer, size_t size);

namespace testhooks {
// Tests only: the cheapest hashing limits (the program uses the interactive
// ones), so that tests stay fast. Hashes made either way verify either way.
void SetFastPasswordHashing(bool fast);
}  // namespace testhooks
