// Files of a test's own: a fresh folder named after the running test, whole
// files read back, and the tools that read what the program writes run in
// that folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Reads a whole file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// How many times what stands in text, overlaps counted.
inline int CountOccurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A fresh, empty folder prefix<process>_<test> under $TMPDIR (else /tmp).
inline std::string FreshTestFolder(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + std::to_string(getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs command through the shell in folder, with no input; its output goes
// to folder/run.log, added to it (or, with !append, in place of it). Its
// exit status; -1 when it did not exit.
inline int RunInFolder(const std::string& folder, const std::string& command, bool append = true) {
  const std::string log = append ? " >>run.log 2>&1" : " >run.log 2>&1";
  const int status = std::system(("cd '" + folder + "' && " + command + " </dev/null" + log).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
