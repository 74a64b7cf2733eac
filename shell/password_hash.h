// Password hashes of protected documents: salted and slow (argon2id), kept
// in the library's own text form, which carries the salt and the limits.
//
// Documents of older writers keep the password in a reversible scramble,
// one byte per byte (c to the power 3 modulo 257; read back with the power
// 171). Such a record is still accepted with its password, but this program
// never writes one: its hash takes its place.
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
// Whether the stored text is in the hash form ("$argon2..."); an older
// record's scramble is not (nobody's scramble starts with those bytes).
bool IsPasswordHash(const char* stored);
// Whether entry is the password that is stored: as a hash, or as an older
// record's scramble. An empty entry, an empty stored text, a text that
// looks like a hash but is none, and a hash whose limits exceed 256 MiB or
// 4 passes (a hostile document could ask for any amount) match nothing.
bool PasswordMatches(const char* stored, const char* entry);
// An older record's password (stored, capacity cap) replaced by its hash.
// True when stored is now a hash or empty; false, leaving it as it was,
// when hashing failed.
bool ReplaceScrambleByHash(char* stored, size_t cap);

// Overwrites a buffer that held a password, in a way the compiler keeps.
void WipePassword(char* buffer, size_t size);

namespace testhooks {
// Tests only: the cheapest hashing limits (the program uses the interactive
// ones), so that tests stay fast. Hashes made either way verify either way.
void SetFastPasswordHashing(bool fast);
}  // namespace testhooks
