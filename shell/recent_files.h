// Recent-file lists: per window kind the six documents last opened or saved,
// newest first, kept by the main frame, stored in the settings folder and
// listed in the first menu of every open window of that kind.
//
// A list file holds exactly six records of 256 bytes, newest first: a
// zero-terminated full path, zeros after it. Names that do not fit a record
// (256 bytes or more) are not listed, and a record without its terminator
// is dropped when read: a cut path would name another file.
#pragma once

class TWindow;

inline constexpr int kRecentEntries = 6;
inline constexpr int kRecentListCount = 5;  // 2D, 3D, mapper xy, mapper z, log
inline constexpr int kRecentRecordSize = 256;
// The first of the commands of a menu block: item i is command 380 + i.
inline constexpr int kRecentCommandBase = 380;

struct RecentList {
  char Names[kRecentEntries][260] = {};  // entries beyond the count are empty
};

// Reads the list from the settings folder + fileName. count = the names read;
// names of files that no longer exist are dropped and the others move up.
// False (an empty list) when the file cannot be opened.
bool ReadRecentList(RecentList& list, const char* fileName, int* count);
// Writes the six records to the settings folder + fileName (whole or not at
// all); false when that fails.
bool WriteRecentList(const RecentList& list, const char* fileName);
// Puts name first: an entry equal to it moves to the front, else the oldest
// drops out and count grows up to six. False when the name already is the
// newest entry (nothing changes) or does not fit a record.
bool InsertRecent(RecentList& list, const char* name, int* count);
// Rewrites the block in the window's first menu at position: hadEntries,
// the items 380..385 and their two separators are removed first; then, when
// show and count > 0, a separator, "&1. name" .. (without folder and
// extension) and a second separator are inserted.
void RebuildRecentMenu(TWindow* window, bool hadEntries, int position, const RecentList& list, int count, bool show);
