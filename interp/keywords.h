// The language's vocabulary: the keyword records and the family codes.
#pragma once

#include <cstdint>

struct KeywordRecord {
  char name[10];  // upper case, NUL-terminated
  int32_t code;
};

inline constexpr int kKeywordCount = 159;
// Records that are keywords only in a window with complex syntax.
inline constexpr int kFirstComplexKeyword = 42;  // CIS, RE, IM
inline constexpr int kLastComplexKeyword = 44;

// Family codes: JOIN + letter index, DER/INT + letter code, UDFN + arity.
inline constexpr int32_t kJoinFamily = 1000;
inline constexpr int32_t kDerFamily = 2000;
inline constexpr int32_t kUdfnFamily = 3000;
inline constexpr int32_t kIntFamily = 4000;

// The built-in table in its order (the interpreter copies it at set-up).
extern const KeywordRecord kBuiltInKeywords[kKeywordCount];

inline constexpr int kProtectedSlots = 31;
inline constexpr int kProtectedWordSize = 10;
inline constexpr int kBuiltInProtectedWordCount = 10;
extern const char* const kBuiltInProtectedWords[kBuiltInProtectedWordCount];
