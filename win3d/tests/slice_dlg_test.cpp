// The slicer of the real 3D window on the explicit example: values at the
// middle of the ranges, typed values clamped, the tangent items through
// parameters, the enablers of its buttons, the sections on the top layer,
// the animations and new bar units.
#include <cmath>
#include <string>
#include <vector>

#include "items/inventory.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "services/point_items.h"
#include "services/tools/traced_items.h"
#include "win3d/slice_dlg.h"
#include "win3d/tests/surface_test_fixture.h"

namespace {

// Drives the slicer dialog through its controls and compares three things that must agree: the
// stored current values, the texts of edits 211 and 212, and the positions of bars 293 and 294.
// Tests on the common example start with Open, which makes the window, adds the surface and sends
// command 766. The button tests go on into the inventory and the item trees, and the painting
// tests compare the top layer with the item layer. Messages collect in boxes, so an empty list
// means the input was accepted.
constexpr long double kLow = -3.14158265358979L;
constexpr long double kHigh = 3.14159265358979L;

class SlicerTest : public SurfaceTest {
 protected:
  // The example surface and the slicer shown on it.
  testhooks::DialogDriver Open() {
    Make();
    surface = Explicit("sin(xx+yy)/(xx+yy)", kLow, kHigh);
    EXPECT_TRUE(testhooks::SendCommand(&Win(), 766));
    dlg = dynamic_cast<TSliceDlg*>(Win().SliceDialog);
    EXPECT_NE(dlg, nullptr);
    return testhooks::DialogDriver(dlg);
  }
  void Enter(testhooks::DialogDriver& d, const char* x, const char* y) {
    d.Type(211, x);
    d.Type(212, y);
    d.Focus(211);
    d.PressKey(VK_RETURN);
  }
  void PaintTop() {
    // Invalidating first makes PaintView build the top layer anew, so the tests see the current
    // values and label flags.
    Win().InvalidateLayers(kTopLayer);
    TClientDC dc(Win());
    Win().PaintView(dc);
  }
  long double Eval(ExprNode* t) {
    long double v = 0;
    EXPECT_TRUE(EvaluateItemTree(Win().Interp, t, &v));
    return v;
  }
  int surface = -1;
  TSliceDlg* dlg = nullptr;
};

TEST_F(SlicerTest, OpensAtTheMiddleOfTheRanges) {
  testhooks::DialogDriver d = Open();
  const std::string caption = d.Caption();
  EXPECT_EQ(caption.rfind("fatiador [", 0), 0u) << caption;
  EXPECT_EQ(caption.back(), ']');
  EXPECT_FALSE(dlg->DialogHidden);
  EXPECT_EQ(dlg->SelectedItem, surface);
  for (int k = 0; k < 2; ++k) {
    // The range is symmetric, so its midpoint is 0, where the example expression would divide 0 by
    // 0; the expected start is about 5e-6 instead. On the bar this still rounds to 50.
    EXPECT_NEAR(static_cast<double>(dlg->current[k]), 5.0000000000000328e-6, 1e-18);
    EXPECT_EQ(d.ScrollPosition(293 + k), 50);
    EXPECT_EQ(dlg->low[k], kLow);
    EXPECT_EQ(dlg->high[k], kHigh);
  }
  char shown[64];
  Win().FormatValue(dlg->current[0], shown, sizeof shown, false);
  EXPECT_EQ(d.Text(211), shown);
  EXPECT_EQ(d.Text(212), shown);
  EXPECT_EQ(d.Text(231), "valor corrente de x");
  EXPECT_EQ(d.Text(232), "valor corrente de y");
  // Shown again after "fechar", at the same values.
  d.Click(2);
  EXPECT_TRUE(dlg->DialogHidden);
  EXPECT_TRUE(testhooks::SendCommand(&Win(), 766));
  EXPECT_EQ(Win().SliceDialog, dlg);
  EXPECT_FALSE(dlg->DialogHidden);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_NEAR(static_cast<double>(dlg->current[1]), 5.0000000000000328e-6, 1e-18);
}

TEST_F(SlicerTest, TypedValuesAreClampedAndMoveTheBars) {
  testhooks::DialogDriver d = Open();
  // px and py are the value's share of the range in percent, rounded: 1 gives (1 + 3.14159) * 100
  // / 6.28319 = 65.9, so 66. The text -pi lies about 3e-15 below kLow and must be clamped; the
  // tolerance of 1e-15 is tight enough to tell the two apart.
  struct Row {
    const char* x;
    const char* y;
    long double vx, vy;
    int px, py;
  } rows[] = {
      {"-10", "1", kLow, 1, 0, 66},
      {"10", "pi/2", kHigh, 3.14159265358979323846L / 2, 100, 75},
      {"0", "-pi", 5e-6L - 5e-6L, kLow, 50, 0},
  };
  for (const Row& r : rows) {
    Enter(d, r.x, r.y);
    EXPECT_TRUE(boxes.empty()) << r.x;
    EXPECT_NEAR(static_cast<double>(dlg->current[0]), static_cast<double>(r.vx), 1e-15) << r.x;
    EXPECT_NEAR(static_cast<double>(dlg->current[1]), static_cast<double>(r.vy), 1e-15) << r.y;
    EXPECT_EQ(d.ScrollPosition(293), r.px) << r.x;
    EXPECT_EQ(d.ScrollPosition(294), r.py) << r.y;
  }
  EXPECT_NEAR(static_cast<double>(kLow), -3.14158265358979, 1e-15);
  // Unreadable: error 1, nothing changes.
  const long double before = dlg->current[1];
  // The x text is valid here but must not be applied either: current[0] stays at the 0 of the last
  // row, so both texts have to be read before one value changes.
  Enter(d, "1", "2*+");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "não foi possível compreender");
  EXPECT_EQ(dlg->current[1], before);
  EXPECT_NEAR(static_cast<double>(dlg->current[0]), 0, 1e-15);
  // A bar moves its value and its edit.
  d.Scroll(293, SB_THUMBPOSITION, 25);
  EXPECT_NEAR(static_cast<double>(dlg->current[0]), static_cast<double>(kLow + 25 * (kHigh - kLow) / 100), 1e-15);
  char shown[64];
  Win().FormatValue(dlg->current[0], shown, sizeof shown, false);
  EXPECT_EQ(d.Text(211), shown);
}

TEST_F(SlicerTest, TangentPlaneThroughTwoParameters) {
  testhooks::DialogDriver d = Open();
  TPlot3Win& w = Win();
  // The form number@letter gives a value and a parameter: 2 goes into A, and the item text keeps
  // just the letter, so the plane can follow it later. Return is not pressed; the button reads the
  // edits itself and leaves the slicer's current values alone.
  d.Type(211, "2@A");
  d.Type(212, "3@B");
  d.Click(767);
  ASSERT_TRUE(boxes.empty()) << boxes[0];
  ASSERT_EQ(w.Inv->LastUsedIndex, surface + 1);
  const int plane = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(plane);
  EXPECT_EQ(it.kind, ItemKind::Plane);
  EXPECT_EQ(it.derivedOp, kTangentPlaneOp);
  EXPECT_STREQ(it.text[6], "A;B");
  EXPECT_EQ(w.Interp.VariableTable['A' - '@'].re, 2);
  EXPECT_EQ(w.Interp.VariableTable['B' - '@'].re, 3);
  EXPECT_EQ(testhooks::OpenDialogs("SPARAM").size(), 2u);
  // The slicer kept its surface and values through the refresh.
  EXPECT_EQ(dlg->SelectedItem, surface);
  EXPECT_NEAR(static_cast<double>(dlg->current[0]), 5.0000000000000328e-6, 1e-18);
  EXPECT_NEAR(static_cast<double>(Eval(it.tree[4])), 2, 1e-12);
  EXPECT_NEAR(static_cast<double>(Eval(it.tree[5])), 3, 1e-12);
  // Height of the surface at (2, 3): sin(4 + 9) / 13 = 0.42017 / 13 = 0.03232. With A = 1 below it
  // becomes sin(1 + 9) / 10 = -0.0544.
  EXPECT_NEAR(static_cast<double>(Eval(it.tree[6])), 0.0323205412943570, 1e-12);
  // The point follows A.
  w.Interp.VariableTable['A' - '@'].re = 1;
  ASSERT_TRUE(RebuildTangentPlane(w, static_cast<int16_t>(plane)));
  EXPECT_NEAR(static_cast<double>(Eval(w.Item(plane).tree[4])), 1, 1e-12);
  EXPECT_NEAR(static_cast<double>(Eval(w.Item(plane).tree[6])), -0.0544021110889370, 1e-12);
  // A letter outside A..W: error 1, nothing added.
  d.Type(211, "2@Z");
  d.Click(767);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "não foi possível compreender");
  EXPECT_EQ(w.Inv->LastUsedIndex, plane);
}

TEST_F(SlicerTest, TangentLinesAndTheTextLimits) {
  testhooks::DialogDriver d = Open();
  TPlot3Win& w = Win();
  d.Type(211, "1");
  d.Type(212, "0.5");
  d.Click(768);
  ASSERT_TRUE(boxes.empty());
  // The button adds two items, which is why it needs two free places in the inventory.
  ASSERT_EQ(w.Inv->LastUsedIndex, surface + 2);
  EXPECT_STREQ(w.Item(surface + 1).text[6], "1;0.5");
  EXPECT_EQ(w.Item(surface + 2).kind, ItemKind::SpaceCurve);
  // 256 bytes together: too long.
  const std::string p(128, '1');
  // Both texts have 128 characters, 256 as a pair. The refusal must come before an item is added,
  // so LastUsedIndex stays where the lines left it.
  const std::string q = std::string(127, '0') + "2";
  d.Type(211, p);
  d.Type(212, q);
  d.Click(767);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "muito grande");
  EXPECT_EQ(w.Inv->LastUsedIndex, surface + 2);
  // The first failure stops: the second text is not read.
  boxes.clear();
  d.Type(211, "2*+");
  d.Type(212, "3@Z");
  d.Click(767);
  ASSERT_EQ(boxes.size(), 1u);
}

TEST_F(SlicerTest, ButtonsNeedRoomForTheirItems) {
  testhooks::DialogDriver d = Open();
  TPlot3Win& w = Win();
  struct Row {
    int free;
    bool plane, lines;
  } rows[] = {{2, true, true}, {1, true, false}, {0, false, false}};
  for (const Row& r : rows) {
    // Sets the inventory's limit so that exactly r.free places are left. The refresh brings the
    // buttons up to date, so it has to follow the change of the limit.
    w.Inv->LastAllowedIndex = static_cast<int16_t>(w.Inv->LastUsedIndex + r.free);
    dlg->RefreshFromWindow();
    EXPECT_EQ(d.IsEnabled(767), r.plane) << r.free;
    EXPECT_EQ(d.IsEnabled(768), r.lines) << r.free;
  }
}

TEST_F(SlicerTest, SectionsOnTheTopLayerWhileShown) {
  testhooks::DialogDriver d = Open();
  TPlot3Win& w = Win();
  Enter(d, "0.7", "-1.1");
  PaintTop();
  const TBitmap& top = *w.Layer(kTopLayer);
  const TBitmap& items = *w.Layer(kItemLayer);
  ASSERT_EQ(top.Width(), kWidth);
  const TColor colour = w.PaletteColor(w.Item(surface).pen.color);
  // 20 points of each section where they are seen.
  std::vector<TPoint> marks;
  for (int dir = 1; dir <= 2; ++dir) {
    int found = 0;
    // Steps of a fortieth of the range give 41 candidates. The loop ends once 20 of them are seen,
    // and finding fewer fails the check below.
    for (int i = 0; i <= 40 && found < 20; ++i) {
      const long double s = kLow + i * (kHigh - kLow) / 40;
      LdVec3 p;
      // Direction 1 moves x with y held at its current value; direction 2 moves y with x held.
      ASSERT_TRUE(dir == 1 ? SurfacePoint(w, surface, p, s, dlg->current[1])
                           : SurfacePoint(w, surface, p, dlg->current[0], s));
      if (!w.PointVisible(p)) continue;
      TPoint px;
      w.ProjectToPixel(p, px);
      if (px.x < 2 || px.y < 2 || px.x >= kWidth - 2 || px.y >= kHeight - 2) continue;
      bool near = false;
      for (int y = px.y - 2; y <= px.y + 2 && !near; ++y)
        for (int x = px.x - 2; x <= px.x + 2 && !near; ++x) near = top.GetPixel(x, y) == colour;
      EXPECT_TRUE(near) << dir << " " << i;
      marks.push_back(px);
      ++found;
    }
    EXPECT_EQ(found, 20) << dir;
  }
  EXPECT_FALSE(top == items);
  // "fechar": the top layer is the item layer again.
  d.Click(2);
  PaintTop();
  EXPECT_TRUE(*w.Layer(kTopLayer) == *w.Layer(kItemLayer));
}

TEST_F(SlicerTest, AutoReverseHidesTheDialogUntilS) {
  testhooks::DialogDriver d = Open();
  TPlot3Win& w = Win();
  int polls = 0;
  bool hiddenMeanwhile = true;
  // The animation runs inside the click, so the test acts during it through this hook: the seventh
  // poll queues an S and has it delivered at the next one.
  testhooks::SetPollHook([&] {
    hiddenMeanwhile = hiddenMeanwhile && dlg->DialogHidden && !dlg->IsWindowVisible();
    if (++polls == 7) {
      testhooks::PostKey(&w, 'S');
      testhooks::PumpAtNextPoll();
    }
  });
  d.Click(738);
  // The hook refers to locals of this test and must not outlive them.
  testhooks::SetPollHook(nullptr);
  // Without this check hiddenMeanwhile would stay true even if the hook had not run.
  EXPECT_GE(polls, 7);
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_FALSE(dlg->DialogHidden);
  EXPECT_TRUE(dlg->IsWindowVisible());
  const long double c = dlg->current[0];
  EXPECT_NE(c, 5.0000000000000328e-6L);
  EXPECT_EQ(d.ScrollPosition(293), RoundToInt((c - kLow) * 100 / (kHigh - kLow)));
  char shown[64];
  w.FormatValue(c, shown, sizeof shown, false);
  EXPECT_EQ(d.Text(211), shown);
}

TEST_F(SlicerTest, NewBarUnitsKeepTheValues) {
  testhooks::DialogDriver d = Open();
  TPlot3Win& w = Win();
  Enter(d, "1", "-pi");
  w.Tools.BarPositions[0] = 50;
  w.Tools.BarPages[0] = 5;
  w.PropagateBarUnits();
  EXPECT_EQ(w.Tools.BarPositions[kSliceBarUnits], 50);
  int lo = -1, hi = -1;
  dlg->bars[0]->GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 50);
  EXPECT_EQ(dlg->bars[1]->PageMagnitude, 5);
  EXPECT_NEAR(static_cast<double>(dlg->current[0]), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(dlg->current[1]), static_cast<double>(kLow), 1e-15);
  // The value 1 stood at 66 of 100; with 50 units it is (1 + 3.14159) * 50 / 6.28319 = 32.96, so
  // 33.
  EXPECT_EQ(d.ScrollPosition(293), 33);
  EXPECT_EQ(d.ScrollPosition(294), 0);
}

TEST_F(SlicerTest, ARangeWithoutWidthPutsTheBarsAtZero) {
  Make();
  // With equal ends, a position computed as a share of the range would divide by a width of 0, so
  // this case has a fixed answer, 0. The typed 5 and 0 are clamped from above and from below to
  // the single value 1.
  surface = Explicit("xy", 1, 1);
  ASSERT_TRUE(testhooks::SendCommand(&Win(), 766));
  dlg = dynamic_cast<TSliceDlg*>(Win().SliceDialog);
  ASSERT_NE(dlg, nullptr);
  testhooks::DialogDriver d(dlg);
  Enter(d, "5", "0");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dlg->current[0], 1);
  EXPECT_EQ(dlg->current[1], 1);
  EXPECT_EQ(d.ScrollPosition(293), 0);
  EXPECT_EQ(d.ScrollPosition(294), 0);
}

}  // namespace

namespace {

// The top layer carries the labels of the window, with or without the
// slicer.
TEST_F(SlicerTest, EquationLabelsOnTheTopLayer) {
  Make();
  surface = Explicit("xy", -1, 1);
  TPlot3Win& w = Win();
  AddItemLabel(&w);
  TextLabel* label = LastTextLabel(w.EquationLabelList, true);
  ASSERT_NE(label, nullptr);
  // The slicer is not opened in this test, so the label alone decides whether the two layers
  // differ.
  label->shown = 0;
  PaintTop();
  EXPECT_TRUE(*w.Layer(kTopLayer) == *w.Layer(kItemLayer));
  label->shown = 1;
  PaintTop();
  EXPECT_FALSE(*w.Layer(kTopLayer) == *w.Layer(kItemLayer));
}

}  // namespace
