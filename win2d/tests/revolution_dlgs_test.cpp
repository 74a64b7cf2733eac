// The revolution, sector-area and two-graph volume dialogs driven as a user
// would: values, records, the axis buttons and a wide number format.
#include "win2d/revolution_dlgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "items/marked_points.h"
#include "win2d/tests/tool_dialog_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class RevolutionDialogTest : public IntervalToolTest {
 protected:
  // The typed interval and count take effect with the click on 761, which computes from what the
  // edits then hold; a test that keeps the same interval clicks 761 alone.
  void Enter(testhooks::DialogDriver& d, const char* a, const char* b, const char* n) {
    d.Type(211, a);
    d.Type(212, b);
    d.Type(213, n);
    d.Click(761);
  }
  // The newest record comes first.
  const MarkedPoint* Last(int item) { return Win().Item(item).marks; }
};

TEST_F(RevolutionDialogTest, AreaAndVolumeOfALineAndASegment) {
  MakeView();
  const int line = AddItem(ItemKind::Explicit, {{1, "x"}});
  const int segment = AddItem(ItemKind::Segment, {{0, "0"}, {1, "0"}, {2, "1"}, {3, "1"}});
  TRevDlg& dlg = Open<TRevDlg>(Win().RevolutionDialog);
  testhooks::DialogDriver d(&dlg);
  EXPECT_FALSE(d.IsVisible(296));
  EXPECT_EQ(d.Text(214) + d.Text(215) + d.Text(216), "0.000001.000000.00000");
  // On [0, 1] the line y = x sweeps a cone of volume pi / 3 = 1.04720 and side area pi * sqrt(2) =
  // 4.44288. The kind is the mark type of the record: 54 for the volume, 56 for the area.
  struct Row {
    uint8_t volume;
    const char *caption, *button, *value;
    int kind;
  } rows[] = {{1, "volume de revolução", "volume", "1.04720", 54},
              {0, "área de revolução", "área", "4.44288", 56}};
  for (const Row& r : rows) {
    dlg.SetMode(r.volume);
    EXPECT_EQ(d.Caption(), r.caption);
    EXPECT_EQ(d.Text(761), r.button);
    // On the second pass a value from the first has been shown here, so this checks that a change
    // of mode blanks the result.
    EXPECT_EQ(d.Text(235), "");
    d.Select(295, 0);
    EXPECT_TRUE(d.IsVisible(211));
    Enter(d, "0", "1", "100");
    EXPECT_TRUE(boxes.empty()) << r.caption;
    EXPECT_EQ(d.Text(235), r.value);
    const MarkedPoint* m = Last(line);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->markType, r.kind);
    EXPECT_EQ(m->markValue[0], 0.0L);
    EXPECT_EQ(m->markValue[1], 1.0L);
    EXPECT_EQ(m->markValue[3], 100.0L);
    // The segment hides its interval and gives the same value.
    d.Select(295, 1);
    EXPECT_FALSE(d.IsVisible(211));
    EXPECT_FALSE(d.IsVisible(213));
    d.Click(761);
    EXPECT_EQ(d.Text(235), r.value);
    // The value text could be left from the line; a record on the segment shows that the click
    // computed again.
    ASSERT_NE(Last(segment), nullptr);
    EXPECT_EQ(Last(segment)->markType, r.kind);
  }
  // The area row runs last, so the newest record on the line is the area, checked here beyond the
  // five decimals of the text.
  if (dlg.Volume == 0) EXPECT_NEAR(static_cast<double>(Last(line)->markValue[2]), kPi * std::sqrt(2.0), 1e-9);
}

TEST_F(RevolutionDialogTest, TheAxis) {
  TPlot2Win& w = MakeView();
  const int line = AddItem(ItemKind::Explicit, {{1, "x"}});
  TRevDlg& dlg = Open<TRevDlg>(w.RevolutionDialog);
  dlg.SetMode(1);
  testhooks::DialogDriver d(&dlg);
  d.Click(715);
  EXPECT_EQ(d.Text(214), "1.00000");
  EXPECT_EQ(d.Text(215), "0.00000");
  EXPECT_EQ(d.Text(216), "0.00000");
  // Coefficients 0, 0, 0 describe no line: one message, a blank result and no record.
  d.Type(214, "0");
  Enter(d, "0", "1", "100");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("dados inconsistentes"), std::string::npos);
  EXPECT_EQ(d.Text(235), "");
  EXPECT_EQ(w.Item(line).marks, nullptr);
  // A wide field pads the axis; it still reads back whole.
  w.FieldWidth = 40;
  d.Click(714);
  EXPECT_EQ(d.Text(215).size(), 40u);
  d.Click(761);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_NE(d.Text(235).find("1.04720"), std::string::npos);
}

TEST_F(RevolutionDialogTest, SectorOfTheUnitCircle) {
  MakeView();
  const int circle = AddItem(ItemKind::Parametric, {{0, "cos(t)"}, {1, "sin(t)"}});
  testhooks::DialogDriver d(&Open<TSectorDlg>(Win().SectorAreaDialog));
  EXPECT_EQ(d.Caption(), "area setor");
  EXPECT_FALSE(d.IsVisible(296));
  // Half the integral of x y' - y x' over 0 to 2 pi is pi; the end is typed as an expression.
  Enter(d, "0", "2pi", "100");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(235), "3.14159");
  const MarkedPoint* m = Last(circle);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->markType, 55);
  EXPECT_STREQ(m->markLabel, "área");
}

TEST_F(RevolutionDialogTest, VolumeBetweenTwoGraphs) {
  MakeView();
  const int one = AddItem(ItemKind::Explicit, {{1, "1"}});
  const int zero = AddItem(ItemKind::Explicit, {{1, "0"}});
  const int line = AddItem(ItemKind::Explicit, {{1, "x"}});
  T2VolDlg& dlg = Open<T2VolDlg>(Win().VolumeBetweenDialog);
  testhooks::DialogDriver d(&dlg);
  EXPECT_TRUE(d.IsChecked(251));
  EXPECT_EQ(d.Text(214), "0.0");
  // A unit square or the triangle under y = x, turned about y = k or x = k. About x = 2: 2 pi
  // times the integral of 2 - x, 3 pi = 9.42478. An axis inside the interval counts the overlap
  // once: k = 0.25 leaves a disc of radius 0.75, 0.5625 pi = 1.76715. The line about y = 1 gives
  // pi * (1 - 1/3) = 2.09440.
  struct Row {
    int f;
    bool vertical;
    const char *k, *value;
  } rows[] = {
      {one, false, "0", "3.14159"},  {one, true, "0", "3.14159"},    {one, true, "2", "9.42478"},
      {one, true, "0.5", "0.78540"}, {one, true, "0.25", "1.76715"}, {line, false, "1", "2.09440"},
  };
  for (const Row& r : rows) {
    d.Select(295, r.f == one ? 0 : 2);
    d.Select(296, 1);
    d.Click(r.vertical ? 252 : 251);
    d.Type(214, r.k);
    Enter(d, "0", "1", "100");
    EXPECT_TRUE(boxes.empty()) << r.k;
    EXPECT_EQ(d.Text(235), r.value) << r.k << (r.vertical ? " vertical" : " horizontal");
    const MarkedPoint* m = Last(r.f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->markType, 54);
    EXPECT_EQ(m->markValue[0], 0.0L);
    EXPECT_EQ(m->markValue[1], 1.0L);
    EXPECT_EQ(Win().Integration.Interval.a, 0.0L);
    EXPECT_EQ(Win().Integration.Interval.b, 1.0L);
  }
  // The record goes to the first graph; the second gets none.
  EXPECT_EQ(Win().Item(zero).marks, nullptr);
}

}  // namespace
