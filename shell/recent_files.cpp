/*
 * Keeps the recently used documents in a file of fixed-size records and in the first submenu of a
 * window, newest first. The caller owns the list and its count and passes them from step to step:
 * ReadRecentList fills them, InsertRecent moves a name to the front and tells whether the list
 * changed, WriteRecentList stores it and RebuildRecentMenu shows it. Names in use stand at the
 * start without gaps.
 */
#include "shell/recent_files.h"

#include <cstdio>
#include <cstring>

#include "platform/safe_file.h"
#include "platform/user_file.h"
#include "platform/window.h"
#include "shell/dvk_frame.h"
#include "shell/helpers.h"

namespace {

bool ListPath(const char* fileName, char* out, size_t cap) {
  if (!WindowsDirectory[0] || !fileName || !fileName[0]) return false;
  out[0] = 0;
  // Nothing is put between the two parts, so WindowsDirectory has to end with its separator.
  StrCatMany(out, cap, WindowsDirectory, fileName);
  return true;
}

}  // namespace

bool ReadRecentList(RecentList& list, const char* fileName, int* count) {
  *count = 0;
  char path[300];
  if (!ListPath(fileName, path, sizeof path)) return false;
  std::FILE* f = OpenUserFile(path);
  if (!f) return false;
  // A short file gives what it holds; the rest reads as empty records.
  char records[kRecentEntries][kRecentRecordSize] = {};
  size_t got = std::fread(records, 1, sizeof records, f);
  std::fclose(f);
  (void)got;
  // Reached only once the file has been read; on an earlier failure the names are untouched and
  // the count is 0.
  for (auto& name : list.Names) name[0] = 0;
  for (const auto& record : records) {
    const void* end = std::memchr(record, 0, kRecentRecordSize);
    // A record without a terminating zero is skipped, as copying it would run past its end.
    if (!end || record[0] == 0) continue;
    if (!RegularFileExists(record)) continue;
    // Files that are gone leave no hole: records A, missing, C become A, C with a count of 2.
    std::memcpy(list.Names[*count], record, static_cast<const char*>(end) - record + 1);
    ++*count;
  }
  return true;
}

bool WriteRecentList(const RecentList& list, const char* fileName) {
  char path[300];
  if (!ListPath(fileName, path, sizeof path)) return false;
  TSafeFile file(path);
  std::FILE* f = file.File();
  if (!f) return false;
  for (const auto& name : list.Names) {
    char record[kRecentRecordSize] = {};
    size_t n = strnlen(name, sizeof name);
    // A name too long for a record and its zero is written as an empty record, which reading
    // skips.
    if (n < kRecentRecordSize) std::memcpy(record, name, n);
    if (std::fwrite(record, 1, sizeof record, f) != sizeof record) return false;
  }
  return file.Commit();
}

bool InsertRecent(RecentList& list, const char* name, int* count) {
  if (!name || !name[0] || std::strlen(name) >= kRecentRecordSize) return false;
  int found = -1;
  for (int i = 0; i < kRecentEntries; ++i)
    if (list.Names[i][0] && std::strcmp(list.Names[i], name) == 0) {
      found = i;
      break;
    }
  // Already in front: nothing moves, and false tells the caller so.
  if (found == 0) return false;
  int last = found;
  if (found < 0) {
    // The oldest drops out.
    last = kRecentEntries - 1;
    if (*count < kRecentEntries) ++*count;
  }
  // Runs from the back so no name is overwritten before it is copied. Inserting C into A, B, C
  // moves only A and B down: C, A, B.
  for (int i = last; i > 0; --i) std::memcpy(list.Names[i], list.Names[i - 1], sizeof list.Names[i]);
  CopyBounded(list.Names[0], name);
  return true;
}

void RebuildRecentMenu(TWindow* window, bool hadEntries, int position, const RecentList& list, int count, bool show) {
  if (!window) return;
  TMenu menu = window->GetMenu();
  if (!menu.IsValid()) return;
  TMenu first = menu.GetSubMenu(0);
  if (!first.IsValid()) return;
  if (hadEntries) {
    bool deleted = false;
    for (int i = 0; i < kRecentEntries; ++i)
      while (first.DeleteMenu(kRecentCommandBase + i, MF_BYCOMMAND)) deleted = true;
    // The separators go only if an entry was found; otherwise ordinary items at this position
    // would be deleted. After the first deletion the second separator has moved up to the same
    // position.
    if (deleted) {
      // The two separators of the block.
      first.DeleteMenu(position, MF_BYPOSITION);
      first.DeleteMenu(position, MF_BYPOSITION);
    }
  }
  if (count <= 0 || !show) return;
  if (count > kRecentEntries) count = kRecentEntries;
  first.InsertMenu(position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  // Each insertion at the same position pushes the earlier ones down, hence the backward loop: 2,
  // then 1, then the upper separator ends as separator, 1, 2, separator.
  for (int i = count - 1; i >= 0; --i) {
    if (!list.Names[i][0]) continue;
    char shown[260];
    FileNameOfPath(shown, sizeof shown, list.Names[i], true);
    char number[8];
    std::snprintf(number, sizeof number, "%d", i + 1);
    char text[300] = "";
    StrCatMany(text, "&", number, ". ", shown);
    first.InsertMenu(position, MF_BYPOSITION | MF_STRING, kRecentCommandBase + i, text);
  }
  first.InsertMenu(position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  window->DrawMenuBar();
}
