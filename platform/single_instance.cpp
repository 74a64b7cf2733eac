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
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kAck = 0x06;
constexpr int kNameCapacity = 256;  // name and its terminator
// A peer that connects and sends no whole name within this time is dropped.
constexpr int kIdleMilliseconds = 10000;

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
  std::string path = folder + "/kvprprev-" + std::to_string(getuid());
  // A socket path must fit the address record.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) path = "/tmp/kvprprev-" + std::to_string(getuid());
  return path;
}

// Connects to the socket at path; -1 when nobody listens there.
int ConnectTo(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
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

bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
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
  size_t len = strnlen(name ? name : "", kNameCapacity - 1);
  std::string msg(name ? name : "", len);
  msg.push_back(0);
  bool answered = false;
  if (WriteAll(fd, msg.data(), msg.size())) {
    // Wait for as long as the running instance takes to open the document
    // (it may show a message first); a closed connection ends the wait.
    for (;;) {
      char c = 0;
      ssize_t r = recv(fd, &c, 1, 0);
      if (r < 0 && errno == EINTR) continue;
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
        char name[kNameCapacity];
        std::memcpy(name, buffer->data(), end + 1);
        Handler h = handler;  // the handler may close the server
        if (h) h(name);
        if (sock && sock->state() == QLocalSocket::ConnectedState) {
          sock->write(&kAck, 1);
          sock->flush();
          sock->disconnectFromServer();
        }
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
    int live = ConnectTo(impl_->path);
    if (live >= 0) {
      close(live);  // another instance answers there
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
