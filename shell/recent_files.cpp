#include "shell/recent_files.h"

bool ReadRecentList(RecentList&, const char*, int* count) {
  *count = 0;
  return false;
}

bool WriteRecentList(const RecentList&, const char*) { return false; }

void RebuildRecentMenu(TWindow*, bool, int, const RecentList&, int, bool) {}
