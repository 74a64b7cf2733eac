#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kAck = 0x06;
constexpr int kNameCapacity = kLongestHandedName + 1;  // name and its terminator
// A peer that connects and sends no whole name within this time is dropped.
constexpr int kIdleMilliseconds = 10000;

// The display the program shows its windows on: a start on another X
// display (the screen number aside) or Wayland display is another desktop.
std::string DisplayIdentity() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  std::string display = x ? x : "";
  size_t colon = display.rfind(':');
  if (colon != std::string::npos) {
    size_t dot = display.find('.', colon);
    if (dot != std::string::npos) display.erase(dot);
  }
  return std::string("wayland=") + (wayland ? wayland : "") + "\nx=" + display;
}

// 64-bit FNV-1a, in 16 hex digits: any display name gives a short, safe
// part of a file name.
std::string NameHash(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::string SocketPath() {
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
    folder = runtime;
  else {
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp && tmp[0] == '/' ? tmp : "/tmp";
  }
  const std::string own = "/kvprprev-" + std::to_string(getuid()) + "-" + NameHash(DisplayIdentity());
  std::string path = folder + own;
  // A socket path must fit the address record.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) path = "/tmp" + own;
  return path;
}

// Connects to the socket at path without blocking; -1 when nobody listens
// there, or (*jammed set) when a listener takes no more connections.
int ConnectTo(const std::string& path, bool* jammed = nullptr) {
  if (jammed) *jammed = false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (jammed) *jammed = errno == EAGAIN;
    close(fd);
    return -1;
  }
  // Only an instance of the same user gets the name (outside the user's
  // runtime folder someone else could have put a socket at that path).
  ucred peer{};
  socklen_t len = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != getuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

using Clock = std::chrono::steady_clock;

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    return r == 1 && (p.revents & events) != 0;
  }
}

bool WriteAll(int fd, const char* data, size_t n, Clock::time_point deadline) {
  while (n > 0) {
    ssize_t w = send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
      continue;
    }
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

void InstanceSocketPath(char* out, size_t cap) {
  if (cap == 0) return;
  std::string p = SocketPath();
  size_t n = p.size() < cap - 1 ? p.size() : cap - 1;
  std::memcpy(out, p.data(), n);
  out[n] = 0;
}

bool HandOverToRunningInstance(const char* name) {
  int fd = ConnectTo(SocketPath());
  if (fd < 0) return false;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kHandOverWaitMilliseconds);
  size_t len = strnlen(name ? name : "", kNameCapacity - 1);
  std::string msg(name ? name : "", len);
  msg.push_back(0);
  bool answered = false;
  if (WriteAll(fd, msg.data(), msg.size(), deadline)) {
    // A closed connection or the deadline ends the wait.
    while (WaitFor(fd, POLLIN, deadline)) {
      char c = 0;
      ssize_t r = recv(fd, &c, 1, 0);
      if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      answered = r == 1 && c == kAck;
      break;
    }
  }
  close(fd);
  return answered;
}

// ---- the running side ------------------------------------------------------

struct TInstanceServer::Impl {
  QLocalServer* server = nullptr;
  Handler handler;
  std::string path;

  void Accept() {
    while (QLocalSocket* s = server->nextPendingConnection()) {
      QPointer<QLocalSocket> sock(s);
      auto buffer = std::make_shared<std::string>();
      auto busy = std::make_shared<bool>(false);
      auto* idle = new QTimer(s);
      idle->setSingleShot(true);
      QObject::connect(idle, &QTimer::timeout, s, [sock] {
        if (sock) sock->abort();
      });
      idle->start(kIdleMilliseconds);
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      QObject::connect(s, &QLocalSocket::readyRead, s, [this, sock, buffer, busy, idle] {
        if (!sock || *busy) return;
        // Never hold more than one name and its terminator.
        char chunk[kNameCapacity];
        qint64 room = kNameCapacity - static_cast<qint64>(buffer->size());
        qint64 got = room > 0 ? sock->read(chunk, room) : 0;
        if (got > 0) buffer->append(chunk, static_cast<size_t>(got));
        size_t end = buffer->find('\0');
        if (end == std::string::npos) {
          if (buffer->size() >= static_cast<size_t>(kNameCapacity)) sock->abort();  // no name fits: garbage
          return;
        }
        *busy = true;
        idle->stop();
        // The answer goes before the handler runs: the starting side is not
        // kept waiting by a message the handler shows.
        sock->write(&kAck, 1);
        sock->flush();
        sock->disconnectFromServer();
        std::string name(buffer->data(), end);
        Handler h = handler;  // the handler may close the server
        if (h) h(name.c_str());
      });
    }
  }
};

TInstanceServer::TInstanceServer() : impl_(std::make_unique<Impl>()) {}
TInstanceServer::~TInstanceServer() { Close(); }

bool TInstanceServer::Listen(Handler handler) {
  Close();
  impl_->handler = std::move(handler);
  impl_->path = SocketPath();
  // The desktop library would put its socket over whatever is at the path,
  // so the path is looked at first.
  struct stat st;
  if (lstat(impl_->path.c_str(), &st) == 0) {
    bool jammed = false;
    int live = ConnectTo(impl_->path, &jammed);
    if (live >= 0 || jammed) {
      if (live >= 0) close(live);  // another instance listens there
      return false;
    }
    // Left by an instance that ended without cleaning up; anything else at
    // that path is not ours to remove.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid() || unlink(impl_->path.c_str()) != 0) return false;
  }
  auto* server = new QLocalServer();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(QString::fromStdString(impl_->path))) {
    delete server;
    return false;
  }
  impl_->server = server;
  QObject::connect(server, &QLocalServer::newConnection, server, [impl = impl_.get()] { impl->Accept(); });
  return true;
}

void TInstanceServer::Close() {
  if (!impl_->server) return;
  QLocalServer* server = impl_->server;
  impl_->server = nullptr;
  server->close();
  // Connections not yet answered end now; their senders start on their own.
  for (QLocalSocket* s : server->findChildren<QLocalSocket*>()) {
    s->disconnect();
    s->abort();
  }
  server->deleteLater();
}

bool TInstanceServer::IsListening() const { return impl_->server && impl_->server->isListening(); }
