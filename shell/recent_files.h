// Recent-file lists: per window kind the six documents last opened or saved,
// newest first, kept by the main frame and listed in the document windows'
// first menu. The files and the menu blocks are not kept yet: the lists stay
// empty, and the operations below are the places where they will be.
#pragma once

class TWindow;

inline constexpr int kRecentEntries = 6;
inline constexpr int kRecentListCount = 5;  // 2D, 3D, mapper xy, mapper z, log

struct RecentList {
  char Names[kRecentEntries][260] = {};
};

// count = the names read; false when the file does not exist.
bool ReadRecentList(RecentList& list, const char* fileName, int* count);
// false when the file cannot be created.
bool WriteRecentList(const RecentList& list, const char* fileName);
// Rewrites the block of recent files in the window's first menu.
void RebuildRecentMenu(TWindow* window, bool hadEntries, int position, const RecentList& list, int count, bool show);
