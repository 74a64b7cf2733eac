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
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "app/tests/frame_fixture.h"
#include "platform/single_instance.h"

// POSIX leaves this declaration to the program: an array of "NAME=value" strings that ends with a
// null pointer.
extern char** environ;

namespace {

// How a start of the program differs from the test's own environment
// (headless, the test's settings and runtime folders).
struct StartOptions {
  std::vector<std::pair<std::string, std::string>> env;  // variables set or replaced
  std::string folder;                                     // working folder, else the test's
};

// The child gets this process's environment with the given variables put in place of their old
// values, not beside them. The result is its process id, or -1 when it could not be started.
pid_t StartProgram(const std::vector<std::string>& args, const StartOptions& options = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // A match counts only at the start and with the "=", so "DISPLAY" does not drop an entry of
    // WAYLAND_DISPLAY.
    for (const auto& [name, value] : options.env) replaced |= entry.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : options.env) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers are taken once env is complete, as adding a string could move the ones before it.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{KURVATA_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  pid_t pid = -1;
  int r = posix_spawn(&pid, KURVATA_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : -1;
}

StartOptions InRuntimeDir(const std::string& runtimeDir) { return StartOptions{{{"XDG_RUNTIME_DIR", runtimeDir}}, ""}; }

// Serves this process's messages while waiting; the exit status, or -1 when
// the program still runs after the time given.
int WaitForExit(pid_t pid, int seconds) {
  // Messages have to be served because the frame the start talks to lives in this very process: a
  // blocking waitpid would keep it from answering.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // An end by signal gives 128 plus its number, 137 for SIGKILL, so it does not look like the 0
    // of a start that handed its file over.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    testhooks::ProcessMessages(10);
  }
  return -1;
}

// SIGKILL leaves the program no chance to remove its socket; waitpid then collects the ended
// process. pid must be positive, as kill takes -1 for every process it may signal.
void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The instance socket of a start with these variables set.
std::string SocketPathWith(const std::vector<std::pair<std::string, std::string>>& env) {
  // InstanceSocketPath depends on this process's environment, so the variables are set for the one
  // call and then put back. "\x01" marks a variable that was not set, which differs from one set
  // to an empty value.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& [name, value] : env) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? old : std::string("\x01"));
    setenv(name.c_str(), value.c_str(), 1);
  }
  char path[256];
  InstanceSocketPath(path, sizeof path);
  for (const auto& [name, value] : saved) {
    if (value == "\x01")
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  return path;
}

// Whether something answers on the instance socket of a start with these
// variables set.
bool ListeningWith(const std::vector<std::pair<std::string, std::string>>& env) {
  std::string path = SocketPathWith(env);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), std::min(path.size(), sizeof addr.sun_path - 1));
  // A socket file alone is not enough: when its listener is gone, connect is refused. Nothing is
  // sent over the connection.
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

bool Listening(const std::string& runtimeDir) { return ListeningWith({{"XDG_RUNTIME_DIR", runtimeDir}}); }

// Waits until a start listens with these variables; false when it ended.
bool WaitUntilListening(pid_t pid, const std::vector<std::pair<std::string, std::string>>& env) {
  // A start that hands its file over ends instead of listening; waitpid notices that, so the
  // remaining tries are not used up.
  for (int i = 0; i < 600 && !ListeningWith(env); ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    testhooks::ProcessMessages(50);
  }
  return ListeningWith(env);
}

std::string NewRuntimeDir(const char* name) {
  std::string dir = std::string(std::getenv("KURVATA_TEST_HOME")) + "/" + name;
  // 0700 because a runtime folder is for its owner alone. If the folder is there already, mkdir
  // fails and it is used as it is.
  mkdir(dir.c_str(), 0700);
  return dir;
}

// The name is cut at its blank, as a shell does without quotes: the folder up to "Meus" and
// "Documentos/grafico.kv2" go in as two arguments and must reach the frame as one name.
TEST_F(FrameTest, ASecondStartHandsItsFileToTheRunningFrameAndEndsWithZero) {
  const std::string folder = DocumentFolder() + "/Meus";
  const std::string file = DocumentFile("Meus Documentos/grafico.kv2");
  OpenFrame();
  pid_t pid = StartProgram({folder, "Documentos/grafico.kv2"});
  ASSERT_GT(pid, 0);
  int status = WaitForExit(pid, 60);
  if (status < 0) Stop(pid);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(DocNamesGiven(), (std::vector<std::string>{file}));
  EXPECT_TRUE(boxes.empty());
}

// The start has to make the name absolute before handing it over, since the frame's process has
// another working folder.
TEST_F(FrameTest, ARelativeNameIsTakenFromTheFolderTheSecondStartRanIn) {
  const std::string file = DocumentFile("aula/grafico.kv2");
  DocumentFile("aula/sub/x");
  struct Case {
    const char* folder;  // under the test's documents
    const char* name;
  } cases[] = {
      {"aula", "grafico.kv2"},
      {"aula", "./grafico.kv2"},
      {"aula/sub", "../grafico.kv2"},
  };
  OpenFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = DocumentFolder() + "/" + c.folder;
    pid_t pid = StartProgram({c.name}, StartOptions{{}, folder});
    ASSERT_GT(pid, 0);
    int status = WaitForExit(pid, 60);
    if (status < 0) Stop(pid);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(DocWindows().empty());
    std::string caption = DocNamesGiven().back();
    EXPECT_EQ(caption[0], '/');
    // The name may still hold "aula/sub/../", so the files are compared, not the spelling.
    EXPECT_EQ(std::filesystem::canonical(caption), std::filesystem::canonical(file));
    EXPECT_TRUE(boxes.empty());
  }
  EXPECT_EQ(DocWindows().size(), 3u);
}

// The start ends with 0 although the file cannot be opened: its task is done once the name is
// handed over, and the box comes up in the frame's process.
TEST_F(FrameTest, AHandedOverNameNoWindowCanReadShowsError11InTheRunningFrame) {
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"missing", DocumentFolder() + "/nada.kv2"},
      {"longer than a window holds", DocumentFolder() + "/" + std::string(200, 'n') + "/" + std::string(100, 'm') +
                                        ".kv2"},
  };
  OpenFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    pid_t pid = StartProgram({c.name});
    ASSERT_GT(pid, 0);
    int status = WaitForExit(pid, 60);
    if (status < 0) Stop(pid);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(DocWindows().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
  }
}

TEST_F(FrameTest, AStartOnAnotherDisplayRunsItsOwnInstance) {
  const std::string file = DocumentFile("outra tela.kv2");
  OpenFrame();
  const char* own = std::getenv("DISPLAY");
  const std::string other = own && std::string(own) == ":57" ? ":58" : ":57";
  for (const auto& env : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"DISPLAY", other}}, {{"WAYLAND_DISPLAY", "wayland-57"}}}) {
    SCOPED_TRACE(env[0].first);
    pid_t pid = StartProgram({file}, StartOptions{env, ""});
    ASSERT_GT(pid, 0);
    bool listening = WaitUntilListening(pid, env);
    Stop(pid);
    EXPECT_TRUE(listening);
    EXPECT_TRUE(DocWindows().empty());
  }
  // The screen number is no other display.
  std::string display = own ? own : ":0";
  if (display.find('.') == std::string::npos) {
    // With ":0" as the display, ":0.0" gives the same socket and ":01" a different one.
    EXPECT_EQ(SocketPathWith({{"DISPLAY", display}}), SocketPathWith({{"DISPLAY", display + ".0"}}));
    EXPECT_NE(SocketPathWith({{"DISPLAY", display}}), SocketPathWith({{"DISPLAY", display + "1"}}));
  }
}

TEST(SecondStart, AStartThatGetsNoAnswerStopsWaitingAndRunsOnItsOwn) {
  const std::string runtime = NewRuntimeDir("runtime-silent");
  // An instance that hangs: it listens but never answers.
  const std::string path = SocketPathWith({{"XDG_RUNTIME_DIR", runtime}});
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  // bind fails on a name that exists, so a socket left by an earlier run is removed first.
  unlink(path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 4), 0);

  pid_t pid = StartProgram({"/tmp/a.kv2"}, InRuntimeDir(runtime));
  ASSERT_GT(pid, 0);
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  // The name arrives, and then the start gives up: its end of the
  // connection closes, within a minute at the very most.
  timeval limit{60, 0};
  setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string got;
  char c;
  ssize_t r;
  while ((r = recv(peer, &c, 1, 0)) == 1) got += c;
  // 0 means that the start closed its end; at the time limit recv gives -1 instead. The 11 bytes
  // compared next are the 10 of the name and its closing zero.
  EXPECT_EQ(r, 0) << "the start still waits";
  EXPECT_EQ(got, std::string("/tmp/a.kv2", 11));
  // It runs on: it did not end as a start that handed its file over.
  usleep(500000);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  Stop(pid);
  close(peer);
  close(listener);
  unlink(path.c_str());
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
  pid_t first = StartProgram({}, InRuntimeDir(runtime));
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitUntilListening(first, {{"XDG_RUNTIME_DIR", runtime}}));
  Stop(first);  // killed: its socket stays behind
  // The socket file is still there, but connect is refused; the next start must tell this from a
  // running instance and listen in its place.
  ASSERT_FALSE(Listening(runtime));

  pid_t next = StartProgram({}, InRuntimeDir(runtime));
  ASSERT_GT(next, 0);
  EXPECT_TRUE(WaitUntilListening(next, {{"XDG_RUNTIME_DIR", runtime}}));
  // And it takes over from later starts.
  pid_t third = StartProgram({"a.kv2"}, InRuntimeDir(runtime));
  // Status 0 shows that the third start found the new instance and handed its name over; one
  // running on its own would give -1 here.
  int status = WaitForExit(third, 60);
  if (status < 0) Stop(third);
  EXPECT_EQ(status, 0);
  Stop(next);
}

}  // namespace
