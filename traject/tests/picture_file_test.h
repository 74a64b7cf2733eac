// Trajectory tests that read back what the window writes: a temporary
// directory per test, SVG, EPS and PicTeX bodies written through the
// window's export primitives, and the tools that read them.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/bmp_file.h"
#include "platform/testing/test_folder.h"
#include "traject/tests/traject_test_win.h"

namespace fs = std::filesystem;

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kPen = RGB(0, 0, 255);
constexpr TColor kBrush = RGB(255, 0, 0);
constexpr int16_t kDotColour = 5;

class PictureFileTest : public TrajectTest {
 protected:
  void SetUp() override {
    TrajectTest::SetUp();
    dir = FreshTestFolder("kv_pictures_");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
    TrajectTest::TearDown();
  }
  TBitmap Blank() {
    TBitmap b(win->ClientWidth, win->ClientHeight);
    b.Fill(kWhite);
    return b;
  }
  static void Select(TDC& dc) {
    dc.SelectObject(TPen(kPen));
    dc.SelectObject(TBrush(kBrush));
  }
  static int Ink(const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) != kWhite;
    return n;
  }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  std::string Read(const std::string& name) { return ReadWholeFile(dir + "/" + name); }
  static int Count(const std::string& text, const std::string& what) { return CountOccurrences(text, what); }
  // An SVG picture of the window's size holding what draw writes.
  std::string Svg(const std::string& name, const std::function<void()>& draw) {
    win->WriteSvgHeader(win->ClientWidth, win->ClientHeight);
    std::strcpy(win->SvgTrailer, "</svg>\r\n");
    EXPECT_TRUE(win->OpenExportFile((dir + "/" + name).c_str()));
    win->ExportWrite(win->SvgHeader);
    win->SvgMode = 1;
    draw();
    win->SvgMode = 0;
    win->ExportWrite(win->SvgTrailer);
    EXPECT_TRUE(win->CommitExportFile());
    return Read(name);
  }
  // The picture rsvg-convert makes of an SVG file.
  TBitmap RenderSvg(const std::string& name) {
    TBitmap b;
    EXPECT_EQ(Run("rsvg-convert -o '" + name + ".png' '" + name + "'"), 0) << Read("run.log");
    EXPECT_EQ(Run("convert '" + name + ".png' -background white -alpha remove -alpha off BMP3:'" + name + ".bmp'"),
              0);
    ReadBmpFile((dir + "/" + name + ".bmp").c_str(), &b);
    return b;
  }
  // A PicTeX or EPS file body holding what draw writes.
  std::string Body(const std::string& name, uint8_t OutputMode::*mode, const std::function<void()>& draw) {
    EXPECT_TRUE(win->OpenExportFile((dir + "/" + name).c_str()));
    (*win).*mode = 1;
    draw();
    (*win).*mode = 0;
    EXPECT_TRUE(win->CommitExportFile());
    return Read(name);
  }

  std::string dir;
};
