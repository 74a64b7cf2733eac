#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/system.h"

namespace {

bool g_namedTemporaries = false;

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

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (it need not exist); empty for
// a loop.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) return path;
    link[n] = 0;
    path = link[0] == '/' ? std::string(link) : FolderOf(path) + link;
  }
  return {};
}

// A temporary's name: hidden, after the target and the writing process, so
// that one left by a process that died can be told apart and removed.
std::string TempPrefix(const std::string& base) { return "." + base.substr(0, 200) + ".~kv"; }

std::string TempName(const std::string& folder, const std::string& base) {
  static std::mt19937 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = folder + TempPrefix(base) + std::to_string(getpid()) + "-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Removes temporaries of this target whose process is gone: a save killed
// between linking its file and renaming it leaves one.
void RemoveDeadTemporaries(const std::string& folder, const std::string& base) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = TempPrefix(base);
  while (dirent* e = readdir(dir)) {
    if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(e->d_name + prefix.size(), &end, 10);
    if (pid <= 0 || pid > INT_MAX || *end != '-') continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::string path = folder + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) unlink(path.c_str());
  }
  closedir(dir);
}

mode_t CreationMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)!fsync(fd);
  close(fd);
}

}  // namespace

TSafeFile::TSafeFile(const char* path) {
  std::string given = path ? path : "";
  if (given.empty()) return;
  char settings[512];
  if (GetSettingsFolder(settings, sizeof settings) && FolderOf(given) == settings) MakeFolders(settings);

  target_ = FollowLinks(given);
  if (target_.empty()) return;
  struct stat old;
  bool hadOld = stat(target_.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) return;  // a FIFO, device or folder is never replaced
  folder_ = FolderOf(target_);
  const std::string base = BaseOf(target_);
  RemoveDeadTemporaries(folder_, base);

  int fd = -1;
#ifdef O_TMPFILE
  // Nameless until complete; linked in by its descriptor's name in /proc.
  if (!g_namedTemporaries && access("/proc/self/fd", X_OK) == 0) fd = open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  nameless_ = fd >= 0;
#endif
  if (fd < 0) {
    // The file system has no nameless files: a hidden name, removed by the
    // next save if this process dies first.
    for (int tries = 0; fd < 0 && tries < 20; ++tries) {
      tempPath_ = TempName(folder_, base);
      fd = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      tempPath_.clear();
      return;
    }
  }
  if (hadOld) {
    // The owner only when allowed (root); else the group, when the user
    // belongs to it. The mode last: a change of owner clears set-id bits.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    fchmod(fd, old.st_mode & 07777);
  } else {
    fchmod(fd, CreationMode());
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    close(fd);
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

TSafeFile::~TSafeFile() {
  if (file_) std::fclose(file_);
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
}

bool TSafeFile::Commit() {
  if (!file_) return false;
  // The bytes reach the disk before any name points at them: a power cut
  // leaves the old file or the new one, never an empty one.
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_) && fsync(fileno(file_)) == 0;
  if (ok && nameless_) {
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fileno(file_));
    const std::string base = BaseOf(target_);
    bool linked = false;
    for (int tries = 0; !linked && tries < 20; ++tries) {
      std::string name = TempName(folder_, base);
      linked = linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
      // Renamed straight after: the name is seen only between two system calls.
      if (linked) tempPath_ = name;
      else if (errno != EEXIST) break;
    }
    ok = linked && std::rename(tempPath_.c_str(), target_.c_str()) == 0;
    if (ok) tempPath_.clear();
    std::fclose(file_);  // the bytes are on the disk already
  } else {
    ok = std::fclose(file_) == 0 && ok;
    if (ok) ok = std::rename(tempPath_.c_str(), target_.c_str()) == 0;
    if (ok) tempPath_.clear();
  }
  file_ = nullptr;
  if (ok) SyncFolder(folder_);  // so that the rename itself outlasts a power cut
  return ok;
}

void testhooks::SetSafeFileNamedTemporaries(bool on) { g_namedTemporaries = on; }
