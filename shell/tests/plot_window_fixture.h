// A plot window of the base layers on the headless desktop, with its
// message boxes caught, and helpers for the files in the settings folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/test_hooks.h"
#include "shell/binary_io.h"
#include "shell/dvk_frame.h"
#include "shell/doc_header.h"
#include "shell/dvk_win.h"

// A 2D-like window: kind 841, defaults file "kv2.ini". It packs marks into
// every array of the settings block, so that each can be seen in files.
class TestPlotWin : public TDvkWin {
 public:
  explicit TestPlotWin(const char* title = "t.kv2", int32_t kind = 841, const char* iniName = "kv2.ini")
      : TDvkWin(nullptr, title) {
    DocumentKind = kind;
    FormatVersion = 55;
    CopyBounded(DefaultsFileName, iniName);
    InitFileData("KV2", title);
  }
  // The marks go in after the base class has packed its own values, so that it cannot overwrite
  // them. With Mark = 100 and a = 1 the slots get 101, 25.25 and 101; quarters are exact in
  // binary, so they can be compared exactly.
  void PackWindowSettings() override {
    TDvkWin::PackWindowSettings();
    for (int a = 0; a < kSettingsArrays; ++a) {
      Settings.A[a][20] = Mark + a;
      Settings.B[a][20] = (Mark + a) / 4.0L;
      Settings.C[a][20] = static_cast<uint8_t>(Mark + a);
    }
  }
  // Keeps a copy of the marked slots, so a test can tell what the block held at the time of
  // unpacking even if it changes later.
  void UnpackWindowSettings() override {
    TDvkWin::UnpackWindowSettings();
    for (int a = 0; a < kSettingsArrays; ++a) {
      Unpacked.A[a][20] = Settings.A[a][20];
      Unpacked.B[a][20] = Settings.B[a][20];
      Unpacked.C[a][20] = Settings.C[a][20];
    }
    ++unpacks;
  }
  // Changes are only recorded, in order of arrival; the base class is not called.
  void ColorChanged(int code) override { changes.push_back(code); }
  void FontChanged(int index) override { fontChanges.push_back(index); }
  // The file is closed on both paths, and a version that does not fit is passed on as a nonzero
  // code.
  int ReadDocument() override {
    int32_t version = OpenDocFile();
    if (int code = DocHeaderVersionCode(version, FormatVersion)) {
      CloseDocFile();
      return code;
    }
    CloseDocFile();
    return 0;
  }
  // Writes no body of its own between creating and committing the file.
  bool WriteDocument() override {
    if (!CreateDocFile(FileData->FileName, 0)) return false;
    return CommitDocFile();
  }

  int32_t Mark = 100;
  SettingsBlock Unpacked;
  int unpacks = 0;
  std::vector<int> changes;
  std::vector<int> fontChanges;
};

class PlotWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory));
    // Removing the old settings files keeps one test's defaults from reaching the next. The folder
    // name must end in a separator, since the pattern and SettingsPath append to it directly.
    std::string cmd = std::string("mkdir -p '") + WindowsDirectory + "' && rm -f '" + WindowsDirectory + "'*.ini";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The hook holds a pointer to this fixture, so TearDown has to remove it before the fixture
    // goes away.
    testhooks::SetMessageBoxHook([this](const char* text, const char* caption, unsigned) {
      boxes.push_back({text, caption});
      return answer;
    });
  }
  void TearDown() override {
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }

  static std::string SettingsPath(const char* name) { return std::string(WindowsDirectory) + name; }
  // A missing file reads as empty, just like a file of no bytes; Exists tells the two apart.
  static std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> v;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) v.push_back(static_cast<uint8_t>(c));
      std::fclose(f);
    }
    return v;
  }
  // A failed open ends only this helper, not the test that called it.
  static void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static bool Exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }

  struct Box {
    std::string text, caption;
  };
  std::vector<Box> boxes;
  int answer = 1;
};

// Little-endian byte builders for files made by hand.
inline void Put8(std::vector<uint8_t>& v, uint8_t x) { v.push_back(x); }
inline void Put16(std::vector<uint8_t>& v, int x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
// Taking 64 bits lets callers pass both negative numbers and values up to 0xFFFFFFFF without a
// cast.
inline void Put32(std::vector<uint8_t>& v, int64_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint64_t>(x) >> (8 * i)));
}
// The caller must make sure that at + 3 is within the vector, as nothing is checked here.
inline int32_t Get32(const std::vector<uint8_t>& v, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(v[at]) | (static_cast<uint32_t>(v[at + 1]) << 8) |
                              (static_cast<uint32_t>(v[at + 2]) << 16) | (static_cast<uint32_t>(v[at + 3]) << 24));
}
