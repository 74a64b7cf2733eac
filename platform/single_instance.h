// Hand-over of a file name to a running instance of the program. The running
// instance listens on a local socket named after "kvprprev", the user's id
// and the display it shows on, in the user's runtime folder and open to the
// same user only; a later start on the same display connects, sends the
// name and waits for the running instance's answer, for a few seconds at
// most (a hung instance must not hang every later start).
//
// Protocol: the starting side sends at most kLongestHandedName bytes of name
// and one zero byte; the running side answers one byte 0x06 once it has the
// whole name, closes, and then hands the name to its handler. Anything else
// it receives is dropped without a handler call.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// The longest name handed over (a path the system allows); a receiver
// decides what it can open.
inline constexpr size_t kLongestHandedName = 4095;
// How long a start waits for the running instance's answer before it runs
// on its own.
inline constexpr int kHandOverWaitMilliseconds = 5000;

class TInstanceServer {
 public:
  // name: zero-terminated, at most kLongestHandedName bytes; the buffer is
  // the handler's only for the call.
  using Handler = std::function<void(const char* name)>;

  TInstanceServer();
  ~TInstanceServer();
  TInstanceServer(const TInstanceServer&) = delete;
  TInstanceServer& operator=(const TInstanceServer&) = delete;

  // Starts listening. A socket left by an instance that no longer runs is
  // removed first; false when a live instance holds the name or the socket
  // cannot be made.
  bool Listen(Handler handler);
  // Stops listening and drops the connections not yet answered.
  void Close();
  bool IsListening() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The starting side: true when a running instance took the name and
// answered; false when none listens on this display, or it did not answer
// within kHandOverWaitMilliseconds.
bool HandOverToRunningInstance(const char* name);

// The socket's path, for tests.
void InstanceSocketPath(char* out, size_t cap);
