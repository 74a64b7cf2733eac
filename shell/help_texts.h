// Help texts: plain Portuguese texts stored as data resources of the
// program (resources/help/NAME.txt), one per menu and window kind. A text
// ends where its resource ends or before its first "???" (what follows is
// the authors' and is never shown).
#pragma once

#include <string>

inline constexpr int kHelpTextLimit = 64000;  // characters shown at most

// Copies help resource resName into buffer (capacity bytes): 0, 11 when
// there is no such resource, 20 when it does not fit (its size + 10 above
// the capacity). The text is cut before "???" and at kHelpTextLimit bytes
// (whole characters; the only caller passes 100000).
int LoadHelpText(const char* resName, char* buffer, int capacity);
// The same on a resource already found (null: missing).
int CopyHelpText(const std::string* resource, char* buffer, int capacity);
