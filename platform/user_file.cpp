#include "platform/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileKind KindOfFile(const char* path) {
  struct stat st;
  if (!path || !path[0] || stat(path, &st) != 0) return FileKind::Missing;
  return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

std::FILE* OpenUserFile(const char* path, int* error) {
  int code = 2;
  std::FILE* f = nullptr;
  FileKind kind = KindOfFile(path);
  if (kind == FileKind::Other) code = 11;
  if (kind == FileKind::Regular) {
    // The name may be swapped between the test and the open: the open must
    // not wait either, and the opened file is checked again.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd);
      fd = -1;
      code = 11;
    }
    if (fd >= 0) {
      int flags = fcntl(fd, F_GETFL);
      if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      f = fdopen(fd, "rb");
      if (!f) close(fd);
    }
  }
  if (error) *error = f ? 0 : code;
  return f;
}
