// The 2D window's surface of revolution painted in its 3D window: "x^2",
// "ver superfície", and the facets in the 3D window's item layer.
#include <gtest/gtest.h>

#include "platform/test_hooks.h"
#include "win2d/solid_dlgs.h"
#include "win2d/tests/tool_dialog_fixture.h"
#include "win3d/plot_s_win.h"

namespace {

using SurfaceWindowPaintTest = IntervalToolTest;

int Painted(TPlotRWin& s) {
  s.InvalidateLayers(kItemLayer);
  TClientDC dc(s);
  TRect r{};
  s.Paint(dc, false, r);
  const TBitmap& b = *s.Layer(kItemLayer);
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) != s.BackgroundColor();
  return n;
}

TEST_F(SurfaceWindowPaintTest, TheRevolutionSurfaceShowsAsFacets) {
  TPlot2Win& w = MakeView();
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  TSurfDlg& dlg = Open<TSurfDlg>(w.SurfaceDialog);
  testhooks::DialogDriver d(&dlg);
  d.Click(91);
  ASSERT_NE(w.SurfaceWindow, nullptr);
  TPlotRWin& s = *w.SurfaceWindow;
  testhooks::SetClientSize(&s, 501, 401);
  s.UpdateView();
  s.FitViewToBox();
  const int shown = Painted(s);
  s.Item(0).visible = 0;
  const int empty = Painted(s);
  EXPECT_GT(shown, empty + 2000);
}

}  // namespace
