// Tests of readers meeting a FIFO where a file is expected: the reader must
// return on its own. A watchdog lets a reader that blocks go after a few
// seconds (it opens the FIFO for writing and closes it), so that a failing
// test ends, and tells that it had to.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testing_files {

inline bool MakeFifo(const std::string& path) {
  unlink(path.c_str());
  return mkfifo(path.c_str(), 0600) == 0;
}

class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string fifo, std::chrono::seconds allowed = std::chrono::seconds(5))
      : fifo_(std::move(fifo)), thread_([this, allowed] {
          auto until = std::chrono::steady_clock::now() + allowed;
          while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          while (!stop_) {
            fired_ = true;
            int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~FifoWatchdog() { Stop(); }
  // True when the watched code had blocked on the FIFO.
  bool Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::string fifo_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace testing_files
