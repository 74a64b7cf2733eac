// The hand-over socket: names reach the handler whole and bounded, the
// sender waits for the answer, garbage is dropped, a stale socket is reused.
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "platform/test_hooks.h"

namespace {

// Runs the sender on a thread while this thread serves the socket.
bool HandOverWhileServing(const std::string& name) {
  auto result = std::async(std::launch::async, [name] { return HandOverToRunningInstance(name.c_str()); });
  while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) testhooks::ProcessMessages(5);
  return result.get();
}

// The address of the instance socket.
sockaddr_un InstanceAddress() {
  char path[256];
  InstanceSocketPath(path, sizeof path);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path, std::min(std::strlen(path), sizeof addr.sun_path - 1));
  return addr;
}

int RawConnect() {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr = InstanceAddress();
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(InstanceHandOver, NoRunningInstanceMeansNoHandOver) { EXPECT_FALSE(HandOverToRunningInstance("a.kv2")); }

TEST(InstanceHandOver, TheNameReachesTheHandlerBeforeTheSenderReturns) {
  TInstanceServer server;
  std::vector<std::string> names;
  ASSERT_TRUE(server.Listen([&](const char* name) { names.push_back(name); }));
  EXPECT_TRUE(HandOverWhileServing("/home/usuario/meus dados/gráfico.kv2"));
  EXPECT_TRUE(HandOverWhileServing(""));
  EXPECT_EQ(names, (std::vector<std::string>{"/home/usuario/meus dados/gráfico.kv2", ""}));
}

TEST(InstanceHandOver, LongNamesArriveWholeUpToTheLongestPath) {
  // The receiver sees a name too long for its windows, and can refuse it.
  struct Case {
    size_t sent, received;
  } cases[] = {{400, 400}, {kLongestHandedName, kLongestHandedName}, {kLongestHandedName + 100, kLongestHandedName}};
  TInstanceServer server;
  std::string got;
  ASSERT_TRUE(server.Listen([&](const char* name) { got = name; }));
  for (const Case& c : cases) {
    got.clear();
    EXPECT_TRUE(HandOverWhileServing(std::string(c.sent, 'n'))) << c.sent;
    EXPECT_EQ(got, std::string(c.received, 'n')) << c.sent;
  }
}

TEST(InstanceHandOver, GarbageWithoutATerminatorIsDroppedUnanswered) {
  TInstanceServer server;
  int calls = 0;
  ASSERT_TRUE(server.Listen([&](const char*) { ++calls; }));
  int fd = RawConnect();
  ASSERT_GE(fd, 0);
  std::string junk(5000, '\x7f');
  send(fd, junk.data(), junk.size(), MSG_NOSIGNAL);
  char c = 0;
  std::atomic<ssize_t> got{-2};
  auto reader = std::async(std::launch::async, [&] { got = recv(fd, &c, 1, 0); });
  while (reader.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) testhooks::ProcessMessages(5);
  EXPECT_LE(got.load(), 0);  // closed without the answer byte
  close(fd);
  EXPECT_EQ(calls, 0);
  // The server still serves the next start.
  EXPECT_TRUE(HandOverWhileServing("b.kv3"));
  EXPECT_EQ(calls, 1);
}

TEST(InstanceHandOver, ASecondServerDoesNotTakeOverALiveOne) {
  TInstanceServer first, second;
  ASSERT_TRUE(first.Listen([](const char*) {}));
  EXPECT_FALSE(second.Listen([](const char*) {}));
  EXPECT_TRUE(first.IsListening());
  first.Close();
  EXPECT_FALSE(HandOverToRunningInstance("a.kv2"));  // closed: a later start runs on its own
  EXPECT_TRUE(second.Listen([](const char*) {}));
}

TEST(InstanceHandOver, AStaleSocketIsReplaced) {
  char path[256];
  InstanceSocketPath(path, sizeof path);
  // A socket file that nobody listens on, as a killed instance leaves it.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr = InstanceAddress();
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(fd);
  ASSERT_EQ(access(path, F_OK), 0);
  EXPECT_FALSE(HandOverToRunningInstance("a.kv2"));

  TInstanceServer server;
  std::string got;
  ASSERT_TRUE(server.Listen([&](const char* name) { got = name; }));
  EXPECT_TRUE(HandOverWhileServing("a.kv2"));
  EXPECT_EQ(got, "a.kv2");
}

}  // namespace
