// The settings folder and files written whole.
#include "platform/safe_file.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
  }
  ~EnvGuard() {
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
  char out[256] = "x";
  EXPECT_FALSE(GetSettingsFolder(out, sizeof out));
  EXPECT_STREQ(out, "");
}

TEST(SafeFile, TheSettingsFolderIsCreatedWhenFirstWritten) {
  char folder[256];
  ASSERT_TRUE(GetSettingsFolder(folder, sizeof folder));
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
    TSafeFile f(path.c_str());
    std::fputs("new, never finished", f.File());
  }
  EXPECT_EQ(ReadAll(path), "old");
  // Only the file itself is in the folder.
  int entries = 0;
  std::string listing;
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

}  // namespace
