// Scanners over formula text (upper case; letters are the codes 64..90),
// shared by the compiler, user-function expansion and text substitution.
#pragma once

inline bool IsLetterByte(unsigned char c) { return c >= 64 && c <= 90; }

// From p, skips non-letters; false when no run is left.
bool NextLetterRun(const char* p, const char** start, int* length);
// The first letter run equal to the whole word, or null.
const char* FindWordInText(const char* text, const char* word);
// p at "(": its closing ")", or null when the text ends first or only
// parentheses lie between.
const char* FindClosingParen(const char* p);
// p at "(" or ",": the next comma at the same depth with at least one other
// character before it; null when the group closes or the text ends first.
const char* FindNextArgComma(const char* p);
// p at "(": offset of its ")", 0 when there is none.
int MatchingParenOffset(const char* p);
// Offset of the first comma at depth 0 that is not the first character,
// looking no further than the closing of the group p stands in; -1 if none.
int TopLevelCommaOffset(const char* p);
// Closing minus opening parentheses.
int ParenDepthBefore(const char* text);
