// A plot window of the graph layers that keeps the export contracts of the
// plot windows above them: it offers frame sequences, marks the parameter
// letters its scene uses, steps them between frames (stopping on S) and
// draws a scene whose curve y = A sin x follows parameter A.
#pragma once

#include <gtest/gtest.h>


#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/dvk_winm.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/test_folder.h"

class ExportTestWin : public TDvkWinm {
 public:
  struct Parameter {
    long double low = 0, current = 0, high = 0;
  };

  ExportTestWin();
  int ScanParameterLetters(char* text) override;
  bool ExportTeXFrames() override;
  void DrawTeXBody(TDC& dc, int frame) override;
  bool ExportEPSFrames() override;
  void DrawEPSBody(TDC& dc, int frame) override;
  bool CanExportTeX() override { return TeXAllowed; }
  bool ExportSVGFrames() override;
  void DrawSVGBody(TDC& dc, int frame) override;
  bool ExportBMPFrames() override;
  void DrawBMPFrame() override;
  // The scene at the recording's scale: the background when the window
  // carries it, the square and a line.
  void RenderToMetafile(TDC& dc) override;
  bool ExportEMFFrames() override;
  bool CanCopyPicture() override { return true; }
  // The frame loop of every format: frames 0..n-1 through write, stepping
  // the marked letters, stopping on S or a failed frame.
  bool RunFrames(int n, const std::function<bool(TDC&, int)>& write);

  Parameter Params[23];       // A..W
  bool UsedByScene[23] = {};  // the letters the scene's items use
  bool Marked[27] = {};
  // Called after the body of every frame, with the frame number and A.
  std::function<void(int, long double)> AfterFrame;
  bool TeXAllowed = true;
  // Runs the grid-and-axes pass and the tick numbers in every body.
  bool AxesPass = false;
  // Extra drawing of a test, inside every body.
  std::function<void(ExportTestWin&)> ExtraScene;
  // The scene's colours in the SVG and bitmap pictures: a square round
  // the centre, and a curve whose height is A.
  static constexpr ColorRef SquareColour = 0x00FF8000;
  static constexpr ColorRef CurveColour = 0x000000C0;
  // Where the metafile scene's line runs, in pixels of the screen picture.
  static constexpr TPoint LineFrom{20, 30}, LineTo{120, 30};
};


// A test of picture files: a fresh folder of its own (kept when the test
// fails), an export test window, the message boxes it shows, and the file
// dialog answered.
class ExportFixture : public ::testing::Test {
 protected:
  // The window at w x h pixels; with captions the boxes read "caption: text".
  void Open(int w, int h, bool captions = false);
  void TearDown() override;
  // The next file dialog answered with name (relative names go to dir).
  void ChooseFile(const std::string& name);
  // The standard view with the axes pass on: axes with arrows, numbers
  // along them and the axis names.
  void ShowWholePicture();

  std::string dir;
  std::vector<std::string> boxes;
  std::unique_ptr<ExportTestWin> win;
};
