// Tests of readers meeting a FIFO where a file is expected: the reader must
// return on its own. Should it block in the open or a read, the FIFO is
// opened for writing and closed, which lets it go, so a failing test ends.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace testing_files {

inline bool MakeFifo(const std::string& path) {
  unlink(path.c_str());
  return mkfifo(path.c_str(), 0600) == 0;
}

// Runs fn; true when it returned within the time allowed.
template <class Fn>
bool ReturnsWithoutBlocking(const std::string& fifo, Fn fn, std::chrono::seconds allowed = std::chrono::seconds(5)) {
  auto done = std::async(std::launch::async, fn);
  if (done.wait_for(allowed) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  return false;
}

}  // namespace testing_files
