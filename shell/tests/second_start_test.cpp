// Starting the program while it runs: real processes of the built program
// against a frame in this test process, and against each other.
#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "platform/single_instance.h"

extern char** environ;

namespace {

// The program, started with the test's environment (headless, the test's
// settings and runtime folders), optionally another runtime folder.
pid_t StartProgram(const std::vector<std::string>& args, const std::string& runtimeDir = "") {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (runtimeDir.empty() || std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) env.emplace_back(*e);
  if (!runtimeDir.empty()) env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{KURVATA_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, KURVATA_BINARY, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Serves this process's messages while waiting; the exit status, or -1 when
// the program still runs after the time given.
int WaitForExit(pid_t pid, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    testhooks::ProcessMessages(10);
  }
  return -1;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Whether something answers on the socket of the given runtime folder.
bool Listening(const std::string& runtimeDir) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  char path[256];
  InstanceSocketPath(path, sizeof path);
  setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path, std::min(std::strlen(path), sizeof addr.sun_path - 1));
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

std::string NewRuntimeDir(const char* name) {
  std::string dir = std::string(std::getenv("KURVATA_TEST_HOME")) + "/" + name;
  mkdir(dir.c_str(), 0700);
  return dir;
}

TEST_F(FrameTest, ASecondStartHandsItsFileToTheRunningFrameAndEndsWithZero) {
  OpenFrame();
  pid_t pid = StartProgram({"/tmp/Meus", "Documentos/grafico.kv2"});
  ASSERT_GT(pid, 0);
  int status = WaitForExit(pid, 60);
  if (status < 0) Stop(pid);
  EXPECT_EQ(status, 0);
  // The frame had opened the document before the second start ended.
  EXPECT_EQ(DocCaptions(), (std::vector<std::string>{"/tmp/Meus Documentos/grafico.kv2"}));
}

TEST_F(FrameTest, ASecondStartWithoutAFileOnlyRaisesTheFrame) {
  OpenFrame();
  frame->Show(SW_MINIMIZE);
  pid_t pid = StartProgram({});
  ASSERT_GT(pid, 0);
  int status = WaitForExit(pid, 60);
  if (status < 0) Stop(pid);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_TRUE(DocWindows().empty());
}

TEST(SecondStart, ASocketLeftByAKilledInstanceDoesNotStopTheNextStart) {
  const std::string runtime = NewRuntimeDir("runtime-stale");
  auto waitListening = [&](pid_t pid) {
    for (int i = 0; i < 600 && !Listening(runtime); ++i) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
      usleep(50000);
    }
    return Listening(runtime);
  };
  pid_t first = StartProgram({}, runtime);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(waitListening(first));
  Stop(first);  // killed: its socket stays behind
  ASSERT_FALSE(Listening(runtime));

  pid_t next = StartProgram({}, runtime);
  ASSERT_GT(next, 0);
  EXPECT_TRUE(waitListening(next));
  // And it takes over from later starts.
  pid_t third = StartProgram({"a.kv2"}, runtime);
  int status = WaitForExit(third, 60);
  if (status < 0) Stop(third);
  EXPECT_EQ(status, 0);
  Stop(next);
}

}  // namespace
