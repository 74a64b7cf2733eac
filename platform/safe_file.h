// A file written whole: the bytes go to a nameless file in the target's
// folder, which takes the target's place only when every write succeeded and
// Commit is called. A save killed at any moment leaves the old file or the
// new one and nothing beside it; a save through a symbolic link replaces the
// link's target and keeps the link; the new file keeps the old one's mode
// (and owner and group where the system allows). A file in the settings
// folder creates that folder first.
#pragma once

#include <cstdio>
#include <string>

class TSafeFile {
 public:
  explicit TSafeFile(const char* path);
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;
  // Without Commit, the new bytes vanish and the target stays.
  ~TSafeFile();

  // The stream to write to; null when the file could not be created (also
  // when the target exists and is not a regular file).
  std::FILE* File() const { return file_; }
  // Flushes the bytes to the disk and puts the file in place; false when
  // anything failed.
  bool Commit();

 private:
  std::string target_;    // the path written, links resolved
  std::string folder_;    // its folder, with the trailing '/'
  std::string tempPath_;  // the temporary's name once it has one
  bool nameless_ = false;
  std::FILE* file_ = nullptr;
};

namespace testhooks {
// Tests of the way taken where the file system has no nameless files: the
// temporary then has a hidden name from the start.
void SetSafeFileNamedTemporaries(bool on);
}  // namespace testhooks
