// A file written whole: the bytes go to a temporary file beside the target,
// which replaces the target only when every write succeeded and Commit is
// called. A file in the settings folder creates that folder first.
#pragma once

#include <cstdio>
#include <string>

class TSafeFile {
 public:
  explicit TSafeFile(const char* path);
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;
  // Without Commit, the temporary file is removed and the target stays.
  ~TSafeFile();

  // The stream to write to; null when the file could not be created.
  std::FILE* File() const { return file_; }
  // Closes the stream and puts the file in place; false when anything failed.
  bool Commit();

 private:
  std::string path_;
  std::string tempPath_;
  std::FILE* file_ = nullptr;
};
