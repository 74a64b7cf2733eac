#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/system.h"

namespace {

// Creates the folder and its missing parents, user-only, as settings are.
bool MakeFolders(const std::string& folder) {
  std::string path;
  for (size_t i = 0; i < folder.size(); ++i) {
    path += folder[i];
    if ((folder[i] == '/' && i > 0) || i + 1 == folder.size()) {
      if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

}  // namespace

TSafeFile::TSafeFile(const char* path) : path_(path ? path : "") {
  if (path_.empty()) return;
  size_t slash = path_.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : path_.substr(0, slash + 1);
  char settings[512];
  if (GetSettingsFolder(settings, sizeof settings) && folder == settings) MakeFolders(folder);

  tempPath_ = path_ + ".XXXXXX";
  std::vector<char> name(tempPath_.begin(), tempPath_.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) {
    tempPath_.clear();
    return;
  }
  tempPath_ = name.data();
  // mkstemp makes the file private; give it the mode a plain create would.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  if (!file_) {
    close(fd);
    unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

TSafeFile::~TSafeFile() {
  if (file_) std::fclose(file_);
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
}

bool TSafeFile::Commit() {
  if (!file_) return false;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (ok) ok = std::rename(tempPath_.c_str(), path_.c_str()) == 0;
  if (ok) tempPath_.clear();  // nothing left to remove
  return ok;
}
