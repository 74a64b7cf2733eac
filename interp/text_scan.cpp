/*
 * Scans formula text without changing or copying it: letter runs are found for word lookup, and
 * parentheses are counted to locate closings and argument commas. Results are pointers into the
 * caller's text or offsets from the start, so they hold only as long as that text does.
 */
#include "interp/text_scan.h"

#include <cstring>

bool NextLetterRun(const char* p, const char** start, int* length) {
  while (*p && !IsLetterByte(static_cast<unsigned char>(*p))) ++p;
  if (!*p) return false;
  const char* s = p;
  while (IsLetterByte(static_cast<unsigned char>(*p))) ++p;
  *start = s;
  *length = static_cast<int>(p - s);
  return true;
}

const char* FindWordInText(const char* text, const char* word) {
  const int n = static_cast<int>(std::strlen(word));
  const char* s = nullptr;
  int len = 0;
  const char* p = text;
  while (NextLetterRun(p, &s, &len)) {
    // Comparing the whole run keeps SIN from being found inside ASIN. An empty word never matches,
    // since a run has at least one letter.
    if (len == n && std::memcmp(s, word, n) == 0) return s;
    p = s + len;
  }
  return nullptr;
}

int MatchingParenOffset(const char* p) {
  // Zero can mean failure because a closing parenthesis is at least one place further on.
  if (*p != '(') return 0;
  int depth = 0;
  for (const char* q = p; *q; ++q) {
    if (*q == '(') ++depth;
    else if (*q == ')' && --depth == 0) return static_cast<int>(q - p);
  }
  return 0;
}

const char* FindClosingParen(const char* p) {
  const int off = MatchingParenOffset(p);
  if (off == 0) return nullptr;
  for (int i = 1; i < off; ++i)
    if (p[i] != '(' && p[i] != ')') return p + off;
  return nullptr;
}

const char* FindNextArgComma(const char* p) {
  int depth = 0;
  // Starting after p keeps its own parenthesis out of the depth. In "(,A,B)" the first comma is
  // passed over and the one after A is returned.
  for (const char* q = p + 1; *q; ++q) {
    if (*q == '(') ++depth;
    else if (*q == ')') {
      if (depth == 0) return nullptr;
      --depth;
    } else if (*q == ',' && depth == 0 && q > p + 1) {
      return q;
    }
  }
  return nullptr;
}

int TopLevelCommaOffset(const char* p) {
  int depth = 0;
  // Counting starts at p itself, so in "F(A,B),C" the inner comma has depth 1 and the result is 6.
  for (const char* q = p; *q; ++q) {
    if (*q == '(') ++depth;
    else if (*q == ')') {
      if (--depth < 0) return -1;
    } else if (*q == ',' && depth == 0 && q > p) {
      return static_cast<int>(q - p);
    }
  }
  return -1;
}

// Only the totals count, not the order: ")(" gives 0 and "(A))" gives 1.
int ParenDepthBefore(const char* text) {
  int d = 0;
  for (const char* q = text; *q; ++q) {
    if (*q == ')') ++d;
    else if (*q == '(') --d;
  }
  return d;
}
