// Hand-over of a file name to a running instance of the program. The running
// instance listens on a local socket named after "kvprprev" and the user's
// id, in the user's runtime folder and open to the same user only; a later
// start connects, sends the name and waits until the running instance has
// handled it.
//
// Protocol: the starting side sends at most 255 bytes of name and one zero
// byte; the running side answers one byte 0x06 once its handler returned,
// then closes. Anything else it receives is dropped without a handler call.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class TInstanceServer {
 public:
  // name: zero-terminated, at most 255 bytes; the buffer is the handler's
  // only for the call.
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
// answered; false when none listens (or it went away before answering).
bool HandOverToRunningInstance(const char* name);

// The socket's path, for tests.
void InstanceSocketPath(char* out, size_t cap);
