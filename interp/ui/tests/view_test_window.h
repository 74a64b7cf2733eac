// A plot window of the interpreter layer that stands in for the layers
// above it: the layered paint redraws its item layer when that is out of
// date, the view changed or new axis settings wait, and its items are
// marks at world points; the view is updated at set-up, on a resize and
// after drawing on a device, as the plot windows do.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "interp/ui/func_win.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"

class ViewTestWin : public TFuncWin {
 public:
  // Palette entry of the marks.
  static constexpr int16_t kMarkColor = 4;

  ViewTestWin();
  void SetupWindow() override;
  void EvSize(unsigned sizeType, const TSize& size) override;
  void EndDeviceOutput() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override { PaintLayers(dc); }
  bool RenderToPrinter(TDC& dc) override;
  void UserFunctionsChanged() override;
  // Records every x number the axes ask for.
  void DrawXTickLabel(TDC& dc, long double x, long double y, bool above, bool remember, ColorRef color,
                      int fontIndex, const ColorRef* background) override;
  // The interpreter's evaluation, counted.
  int EvaluateText(const char* text, long double* value) override;
  // A log-axes window as the 2D layer makes one (mode 1 log x, 2 log y, 3
  // both): the ends of a logarithmic axis in decades in AltViewBox, box
  // mode, the corners dialog; call before Create.
  void UseLogAxes(int32_t mode, LdBox alt);
  // The log-axes window lays the view round AltViewBox with a margin for
  // its numbers.
  void FitLabelMargins() override;

  void PaintLayers(TDC& dc);
  // What a rebuilt top layer gets over the items; here nothing.
  virtual void DrawOverlays(TDC& top) {}
  // A plus of width 3 at every mark in view.
  void DrawItems(TDC& dc);
  void CmFunctionDialog() { ShowFunctionDialog(); }

  std::vector<LdVec2> Marks;
  int ItemRedraws = 0;
  int FunctionChanges = 0;
  int Evaluations = 0;
  struct Printed {
    int32_t width;
    long double unitsPerPixel;
    bool printing;
  };
  std::vector<Printed> Prints;
  struct XNumber {
    long double x, y;
    bool above, remember, altViewBox;
  };
  std::vector<XNumber> XNumbers;

  DECLARE_RESPONSE_TABLE(ViewTestWin);
};

class ViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
  }
  void TearDown() override {
    if (win.GetHandle()) win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  void Make(int w, int h) {
    ASSERT_TRUE(win.Create());
    win.Show(SW_SHOW);  // a hidden window hears of its size when shown
    testhooks::SetClientSize(&win, w, h);
    testhooks::ProcessMessages();
    ASSERT_EQ(win.ClientWidth, w);
    ASSERT_EQ(win.ClientHeight, h);
  }

  ViewTestWin win;
  std::vector<std::string> boxes;
};

// The centre of the ink of colour c in the picture; (-1, -1) when none.
TPoint InkCentre(const TBitmap& picture, TColor c);
