// The settings folder and files written whole.
#include "platform/safe_file.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Checks how the settings path is built from the environment and how TSafeFile replaces a file:
// new text shows at the path after Commit, and an object dropped before that leaves the old
// content. Most of the file cases save in folders under KURVATA_TEST_HOME, which has to be set,
// then compare content, mode and folder entries to find leftovers. One case runs a separate saving
// program and kills it midway, which covers endings where no destructor runs.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Puts one environment variable back at scope end, so even a failed ASSERT, which returns from the
// test early, leaves no changed HOME for later tests.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
  }
  ~EnvGuard() {
    // old_ is empty both for a variable set to "" and for an absent one; had_ tells them apart.
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SettingsFolder, FollowsXdgConfigHomeWithATrailingSlash) {
  EnvGuard config("XDG_CONFIG_HOME"), home("HOME");
  char out[256];
  struct Case {
    const char* config;
    const char* expect;
  } cases[] = {{"/cfg/x", "/cfg/x/kurvata/"}, {"/cfg/y/", "/cfg/y/kurvata/"}, {"relativa", "/casa/u/.config/kurvata/"},
               {"", "/casa/u/.config/kurvata/"}};
  // A fixed HOME makes the fallback predictable: a relative or empty XDG_CONFIG_HOME must give
  // /casa/u/.config/kurvata/, while "/cfg/y/" must not gain a second slash.
  setenv("HOME", "/casa/u", 1);
  for (const Case& c : cases) {
    setenv("XDG_CONFIG_HOME", c.config, 1);
    ASSERT_TRUE(GetSettingsFolder(out, sizeof out)) << c.config;
    EXPECT_STREQ(out, c.expect) << c.config;
  }
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(GetSettingsFolder(out, sizeof out));
  EXPECT_STREQ(out, "/casa/u/.config/kurvata/");
}

TEST(SettingsFolder, APathThatDoesNotFitIsRefusedNotCut) {
  EnvGuard config("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", ("/" + std::string(300, 'p')).c_str(), 1);
  // Starts non-empty, so the empty string checked below proves that the failed call cleared the
  // buffer.
  char out[256] = "x";
  EXPECT_FALSE(GetSettingsFolder(out, sizeof out));
  EXPECT_STREQ(out, "");
}

TEST(SafeFile, TheSettingsFolderIsCreatedWhenFirstWritten) {
  char folder[256];
  ASSERT_TRUE(GetSettingsFolder(folder, sizeof folder));
  // Without this the later checks would not show who made the folder; a test that saves settings
  // earlier in the same home breaks it.
  ASSERT_FALSE(Exists(folder));  // a fresh test home
  std::string path = std::string(folder) + "kv.ini";
  TSafeFile f(path.c_str());
  ASSERT_NE(f.File(), nullptr);
  std::fputs("abc", f.File());
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(ReadAll(path), "abc");
  struct stat st;
  ASSERT_EQ(stat(folder, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SafeFile, WithoutCommitTheOldFileStaysAndNoTemporaryIsLeft) {
  std::string dir = std::string(std::getenv("KURVATA_TEST_HOME")) + "/docs";
  mkdir(dir.c_str(), 0700);
  std::string path = dir + "/a.kv2";
  {
    TSafeFile f(path.c_str());
    std::fputs("old", f.File());
    ASSERT_TRUE(f.Commit());
  }
  {
    // Leaves its scope without Commit, so the destructor has to discard both the text and the
    // temporary.
    TSafeFile f(path.c_str());
    std::fputs("new, never finished", f.File());
  }
  EXPECT_EQ(ReadAll(path), "old");
  // Only the file itself is in the folder.
  int entries = 0;
  std::string listing;
  // ls -A also lists names that begin with a dot, so a hidden temporary would raise the count to
  // 2.
  if (FILE* p = popen(("ls -A '" + dir + "'").c_str(), "r")) {
    char line[512];
    while (fgets(line, sizeof line, p)) ++entries, listing += line;
    pclose(p);
  }
  EXPECT_EQ(entries, 1) << listing;
}

TEST(SafeFile, AFolderThatDoesNotExistIsNotMadeOutsideTheSettings) {
  std::string path = std::string(std::getenv("KURVATA_TEST_HOME")) + "/nao/existe/a.kv2";
  TSafeFile f(path.c_str());
  EXPECT_EQ(f.File(), nullptr);
  EXPECT_FALSE(f.Commit());
}

std::string FreshFolder(const char* name) {
  std::string dir = std::string(std::getenv("KURVATA_TEST_HOME")) + "/" + name;
  std::system(("rm -rf '" + dir + "'").c_str());
  mkdir(dir.c_str(), 0700);
  return dir;
}

// Hidden names are included, so leftover temporaries show up, and the set makes readdir's order
// irrelevant. A folder that can't be opened gives an empty set.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

bool Save(const std::string& path, const std::string& text) {
  TSafeFile f(path.c_str());
  if (!f.File()) return false;
  std::fputs(text.c_str(), f.File());
  return f.Commit();
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(SafeFile, ASavedFileKeepsItsMode) {
  std::string dir = FreshFolder("modes");
  // 0444 is the telling case: the mode denies writing, yet the second save must succeed and the
  // file must end up 0444 again.
  for (mode_t mode : {0600, 0640, 0604, 0755, 0444}) {
    std::string path = dir + "/doc" + std::to_string(mode) + ".kv2";
    ASSERT_TRUE(Save(path, "old"));
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(Save(path, "new")) << std::oct << mode;
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(ReadAll(path), "new");
  }
  // A new file gets what a plain create would give it.
  mode_t mask = umask(0);
  // The mask can't be read without setting it, so the old value goes back at once.
  umask(mask);
  ASSERT_TRUE(Save(dir + "/novo.kv2", "x"));
  // With a mask of 022 this expects 0666 & ~022 = 0644.
  EXPECT_EQ(ModeOf(dir + "/novo.kv2"), 0666 & ~mask);
  EXPECT_EQ(Entries(dir).size(), 6u);
}

TEST(SafeFile, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
  std::string dir = FreshFolder("links");
  mkdir((dir + "/real").c_str(), 0700);
  struct Case {
    const char* link;      // in dir
    const char* pointsTo;  // the link's text
    const char* target;    // the file that must change, in dir
  } cases[] = {
      {"abs.kv2", "", "real/a.kv2"},  // absolute: filled in below
      {"rel.kv2", "real/b.kv2", "real/b.kv2"},
      {"chain.kv2", "rel.kv2", "real/b.kv2"},
      {"dangling.kv2", "real/c.kv2", "real/c.kv2"},
  };
  // real/c.kv2 does not exist yet, so the save through dangling.kv2 has to create it.
  ASSERT_TRUE(Save(dir + "/real/a.kv2", "old a"));
  ASSERT_TRUE(Save(dir + "/real/b.kv2", "old b"));
  ASSERT_EQ(chmod((dir + "/real/b.kv2").c_str(), 0600), 0);
  for (const Case& c : cases) {
    std::string to = c.pointsTo[0] ? c.pointsTo : dir + "/" + c.target;
    ASSERT_EQ(symlink(to.c_str(), (dir + "/" + c.link).c_str()), 0);
  }
  // rel.kv2 and chain.kv2 end at the same file: real/b.kv2 holds "new rel.kv2" after one pass and
  // "new chain.kv2" after the next.
  for (const Case& c : cases) {
    std::string link = dir + "/" + c.link;
    ASSERT_TRUE(Save(link, std::string("new ") + c.link)) << c.link;
    EXPECT_EQ(ReadAll(dir + "/" + c.target), std::string("new ") + c.link) << c.link;
    struct stat st;
    // lstat describes the link itself; stat would follow it and S_ISLNK could not be true.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.link;
    char text[512] = "";
    ASSERT_GT(readlink(link.c_str(), text, sizeof text - 1), 0);
    // The link's text must not be rewritten to what it resolves to: chain.kv2 still says rel.kv2.
    EXPECT_EQ(std::string(text), c.pointsTo[0] ? c.pointsTo : dir + "/" + c.target) << c.link;
  }
  EXPECT_EQ(ModeOf(dir + "/real/b.kv2"), 0600u);
  EXPECT_EQ(Entries(dir + "/real"), (std::set<std::string>{"a.kv2", "b.kv2", "c.kv2"}));
  EXPECT_EQ(Entries(dir).size(), 5u);  // the links and the folder
}

TEST(SafeFile, WhatIsNotARegularFileIsNeverReplaced) {
  std::string dir = FreshFolder("special");
  ASSERT_EQ(mkfifo((dir + "/fifo.kv2").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/pasta.kv2").c_str(), 0700), 0);
  for (const char* name : {"fifo.kv2", "pasta.kv2"}) {
    // Opening a FIFO for writing can block until a reader comes, so a constructor that simply
    // opened the path could hang here.
    TSafeFile f((dir + "/" + name).c_str());
    EXPECT_EQ(f.File(), nullptr) << name;
    EXPECT_FALSE(f.Commit()) << name;
  }
  struct stat st;
  ASSERT_EQ(lstat((dir + "/fifo.kv2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Entries(dir).size(), 2u);
}

// A process that saves `size` bytes of `byte` over path, started and killed
// at a random moment of its save. Returns once it is gone.
void SaveAndKill(const std::string& path, int byte, size_t size, bool named, std::chrono::microseconds after) {
  // The pipe marks the start: the delay counts from the first byte the child prints. The parent
  // closes its own write end, so a child that dies early makes read return 0 and fails the check
  // instead of blocking forever.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(ready[1], 1);
    execl(KV_SAFE_SAVE_CHILD, KV_SAFE_SAVE_CHILD, path.c_str(), std::to_string(byte).c_str(),
          std::to_string(size).c_str(), named ? "named" : "nameless", static_cast<char*>(nullptr));
    // Reached when execl fails. _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  std::this_thread::sleep_for(after);
  kill(child, SIGKILL);
  int status = 0;
  // Reaping matters to the caller: an unreaped process still answers kill(pid, 0), so a dead owner
  // would look alive.
  waitpid(child, &status, 0);
}

TEST(SafeFile, ASaveKilledAnywhereLeavesTheOldOrTheNewFileAndNothingElse) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporaries" : "nameless temporaries");
    std::string dir = FreshFolder("killed");
    std::string path = dir + "/doc.kv2";
    const size_t size = 512 * 1024;
    // Sets the mode for saves in this process; the child is told through its "named" or "nameless"
    // argument.
    testhooks::SetSafeFileNamedTemporaries(named);
    // How long a save takes here, so that the kills fall over all of it.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Save(path, std::string(size, 'b')));
    const long whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 5;
    std::mt19937 random(12345);
    // Delays reach about a quarter past the average save: with whole = 2000 they run from 0 to
    // 2501 us, so some saves can finish.
    std::uniform_int_distribution<long> at(0, whole + whole / 4 + 1);
    char previous = 'b';
    int finished = 0, temporaries = 0;
    const int kills = 150;
    for (int i = 0; i < kills; ++i) {
      // Letters run from 'c' to 'v' and start again at i = 20, so neighbouring saves differ and
      // none uses the initial 'b'.
      char next = static_cast<char>('c' + i % 20);
      SaveAndKill(path, next, size, named, std::chrono::microseconds(at(random)));
      std::string now = ReadAll(path);
      ASSERT_TRUE(now == std::string(size, previous) || now == std::string(size, next)) << "kill " << i;
      if (now[0] == next) ++finished;
      // The next round compares with what survived this kill, which may still be the older text.
      previous = now[0];
      // Nothing beside the document but the hidden temporary of the dead
      // process (a kill between linking the new file and renaming it, or
      // any kill with named temporaries), which the next save removes.
      for (const std::string& name : Entries(dir)) {
        if (name == "doc.kv2") continue;
        ++temporaries;
        const std::string prefix = ".doc.kv2.~kv";
        ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
        // The owner's pid follows the prefix: ".doc.kv2.~kv1234" gives 1234. No digits give 0,
        // which must be refused first, because kill(0, 0) addresses the test's own process group
        // and succeeds.
        const pid_t owner = static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
        EXPECT_TRUE(owner > 0 && kill(owner, 0) != 0) << name;
      }
    }
    // One undisturbed save has to clear whatever the last kill left.
    ASSERT_TRUE(Save(path, "fim"));
    EXPECT_EQ(Entries(dir), (std::set<std::string>{"doc.kv2"}));
    testhooks::SetSafeFileNamedTemporaries(false);
    std::printf("%s: %d of %d killed saves finished, %d kills left a hidden temporary; a save takes %ld us\n",
                named ? "named" : "nameless", finished, kills, temporaries, whole);
  }
}

TEST(SafeFile, ALoopOfLinksIsNotWrittenThrough) {
  std::string dir = FreshFolder("loop");
  ASSERT_EQ(symlink("b.kv2", (dir + "/a.kv2").c_str()), 0);
  ASSERT_EQ(symlink("a.kv2", (dir + "/b.kv2").c_str()), 0);
  // a.kv2 and b.kv2 name each other, so there is no final target; the open must fail and leave
  // both links in place.
  TSafeFile f((dir + "/a.kv2").c_str());
  EXPECT_EQ(f.File(), nullptr);
  EXPECT_EQ(Entries(dir).size(), 2u);
}

}  // namespace
