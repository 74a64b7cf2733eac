/*
 * Rewrites formula text in stages: characters are overwritten by the same number of control bytes,
 * which later become replacement text or the original words. Marking keeps the length, so offsets
 * stay valid. Byte 1 stands both for the first protected slot and for a marked letter, so one kind
 * of mark must be gone before the other is made.
 */
#include "interp/substitute.h"

#include <cstring>
#include <string>

#include "interp/interpreter.h"
#include "interp/text_scan.h"
#include "shell/helpers.h"

namespace {

void RestoreWords(const Interpreter& in, std::string& s, int top) {
  for (int slot = 0; slot <= top && slot < kProtectedSlots; ++slot) {
    const char* word = in.ProtectedWords[slot];
    const size_t n = strnlen(word, kProtectedWordSize);
    size_t p;
    // Each pass restores one occurrence, so two adjacent copies of a three-letter word, six equal
    // bytes, take two passes.
    while ((p = s.find(static_cast<char>(slot + 1))) != std::string::npos) {
      if (n == 0) {  // an empty slot cannot have been marked; drop a stray mark
        s.erase(p, 1);
        continue;
      }
      for (size_t k = 0; k < n && p + k < s.size(); ++k) s[p + k] = word[k];
    }
  }
}

}  // namespace

int MarkProtectedWords(const Interpreter& in, char* text) {
  const int last = in.ProtectedLast < kProtectedSlots ? in.ProtectedLast : kProtectedSlots - 1;
  size_t longest = 0, shortest = kProtectedWordSize;
  for (int slot = 0; slot <= last; ++slot) {
    const size_t n = strnlen(in.ProtectedWords[slot], kProtectedWordSize);
    if (n == 0) continue;
    if (n > longest) longest = n;
    if (n < shortest) shortest = n;
  }
  int top = -1;
  // Longer words first, so a shorter one never matches inside a marked one.
  for (size_t len = longest; len >= shortest && len > 0; --len) {
    for (int slot = 0; slot <= last; ++slot) {
      // A word may fill its slot without a terminator; the extra zero byte ends it for strlen and
      // strstr.
      char word[kProtectedWordSize + 1] = {};
      std::memcpy(word, in.ProtectedWords[slot], kProtectedWordSize);
      if (std::strlen(word) != len) continue;
      char* p;
      while ((p = std::strstr(text, word)) != nullptr) {
        std::memset(p, slot + 1, len);
        if (slot > top) top = slot;
      }
    }
  }
  return top;
}

void RestoreProtectedWords(const Interpreter& in, char* text, int top) {
  std::string s(text);
  RestoreWords(in, s, top);
  std::memcpy(text, s.data(), s.size());  // same length as before
}

void SubstituteXYZ(Interpreter& in, char* text, size_t size, const char* sx, const char* sy, const char* sz) {
  if (size == 0) return;
  const int top = MarkProtectedWords(in, text);
  std::string out;
  // Inserted text is not scanned again: with sx = Y and sy = X, X+Y becomes Y+X.
  for (const char* p = text; *p; ++p) {
    const char* rep = *p == 'X' ? sx : *p == 'Y' ? sy : *p == 'Z' ? sz : nullptr;
    if (rep && *rep)
      out += rep;
    else
      out += *p;
  }
  RestoreWords(in, out, top);
  CopyBounded(text, size, out.c_str());
}

void MarkLetterInText(const Interpreter& in, char* text, int i) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const char letter = static_cast<char>(64 + i);
  const char* base = upper.c_str();
  const char* p = base;
  const char* start = nullptr;
  int len = 0;
  while (NextLetterRun(p, &start, &len)) {
    // Only a run that is a keyword as a whole is skipped. Otherwise one letter is dropped and the
    // rest looked up again, so in XSIN the X can be marked while SIN is kept.
    if (in.LookupKeyword(start, len) != 0) {
      p = start + len;
      continue;
    }
    // The first letter is a variable; the rest of the run is read again.
    if (*start == letter) text[start - base] = 1;
    p = start + 1;
  }
}

void ReplaceMarkedBytes(char* text, const char* replacement, size_t max) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == 1)
      out += replacement;
    else
      out += *p;
  }
  // The size passed includes the terminator, hence max + 1.
  CopyBounded(text, max + 1, out.c_str());
}
