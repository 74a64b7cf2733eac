// The arc-length dialog and a 2D interval dialog driven as a user would:
// typed and tied ends, refusals, the records they add, the key S and other
// keys, and values that cannot be computed.
#include "services/tools/interval_dlgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "items/marked_points.h"
#include "platform/keys.h"
#include "services/tests/measure_test_win.h"

namespace {

namespace K = ItemKind;

// The tests run against the measure window of the base fixture. Messages shown to the user end up
// in boxes, and Records gives the number of records on an item.
class IntervalDialogTest : public MeasureFixture {
 protected:
  // The window in a view from -10 to 10, four decimals in width 6.
  void MakeView() {
    // Make creates the window, so it has to come before any setting. The view matters to the tests
    // because the ends for a graph are refused outside of it.
    Make();
    win->Decimals = 4;
    win->FieldWidth = 6;
    win->SetViewBox(0, 0, 10, 10, true);
    ASSERT_NEAR(static_cast<double>(win->ViewBox.xmin), -10, 1e-12);
    ASSERT_NEAR(static_cast<double>(win->ViewBox.xmax), 10, 1e-12);
  }
  testhooks::DialogDriver OpenArcLength() {
    // The checks here are EXPECT and not ASSERT because a function that returns a value cannot use
    // ASSERT, which leaves with a plain return.
    EXPECT_TRUE(testhooks::SendCommand(win.get(), 723));
    TDlg* d = win->Tool(ToolDialog::ArcLength);
    EXPECT_NE(d, nullptr);
    EXPECT_NE(dynamic_cast<TArcLenDlg*>(d), nullptr);
    return testhooks::DialogDriver(d);
  }
  // Fields 211 and 212 take the ends and 213 the number of subintervals; button 761 starts the
  // computation. An end may be written as value@letter, which ties it to that parameter.
  void Enter(testhooks::DialogDriver& d, const char* a, const char* b, const char* n) {
    d.Type(211, a);
    d.Type(212, b);
    d.Type(213, n);
    d.Click(761);
  }
};

TEST_F(IntervalDialogTest, ArcLengthOfALineIsShownAndRecordedOnce) {
  MakeView();
  const int item = Add(K::Explicit, "", "x");
  auto d = OpenArcLength();
  EXPECT_EQ(d.Caption(), "comprimento da curva");
  EXPECT_FALSE(d.IsVisible(296));
  EXPECT_EQ(d.Text(211), "0.0000");
  EXPECT_EQ(d.Text(212), "5.0000");
  EXPECT_EQ(d.Text(213), "1000");
  Enter(d, "0", "5", "1000");
  EXPECT_TRUE(boxes.empty());
  // The line y = x from 0 to 5 has the length 5 * sqrt(2) = 7.0711.
  EXPECT_EQ(d.Text(235), "7.0711");
  ASSERT_EQ(Records(item), 1);
  const MarkedPoint* m = win->Item(item).marks;
  EXPECT_EQ(m->markType, 53);
  EXPECT_STREQ(m->markLabel, "comprimento do arco");
  // The four values are the lower end, the upper end, the result and the number of subintervals,
  // in that order.
  EXPECT_EQ(m->markCount, 4);
  EXPECT_EQ(m->markValue[0], 0.0L);
  EXPECT_EQ(m->markValue[1], 5.0L);
  EXPECT_NEAR(static_cast<double>(m->markValue[2]), 5 * std::sqrt(2.0), 1e-12);
  EXPECT_EQ(m->markValue[3], 1000.0L);
  // Pressing again with unchanged input computes the same record, which must not be added a second
  // time.
  d.Click(761);
  EXPECT_EQ(Records(item), 1);
}

TEST_F(IntervalDialogTest, RefusedInputsChangeNothing) {
  MakeView();
  const int item = Add(K::Explicit, "", "x");
  auto d = OpenArcLength();
  // The rows are reversed ends, an end on either side of the view from -10 to 10, a zero and a
  // negative count, and an end tied to X, which is not accepted as a parameter.
  struct Row {
    const char *a, *b, *n, *message;
  } rows[] = {
      {"2", "1", "1000", "dados inconsistentes"},
      {"-20", "5", "1000", "fora dos limites"},
      {"0", "20", "1000", "fora dos limites"},
      {"0", "5", "0", "fora dos limites"},
      {"0", "5", "-1", "fora dos limites"},
      {"1@X", "5", "1000", "não foi possível compreender"},
  };
  for (const Row& r : rows) {
    boxes.clear();
    Enter(d, r.a, r.b, r.n);
    ASSERT_EQ(boxes.size(), 1u) << r.a << " " << r.b << " " << r.n;
    EXPECT_NE(boxes[0].find(r.message), std::string::npos) << boxes[0];
    EXPECT_EQ(Records(item), 0);
    // The window still holds its initial 0..5 and 1000. Even the inputs that were valid in a
    // refused row must not be stored.
    EXPECT_EQ(win->Integration.Interval.a, 0.0L);
    EXPECT_EQ(win->Integration.Interval.b, 5.0L);
    EXPECT_EQ(win->Integration.SubintervalCount, 1000);
    EXPECT_EQ(d.Text(235), "");
  }
  // The count is read from its first 9 characters.
  boxes.clear();
  // The first nine characters are 000000012, which gives 12; the remaining 345 is dropped.
  Enter(d, "0", "5", "000000012345");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(win->Integration.SubintervalCount, 12);
}

TEST_F(IntervalDialogTest, ACurvesParameterIsNotHeldToTheView) {
  Make();  // the default view
  const int circle = Add(K::Parametric, "cos(t)", "sin(t)");
  auto d = OpenArcLength();
  Enter(d, "0", "2*pi", "1000");
  // The message is streamed only when the check fails, so boxes[0] exists whenever it is read.
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  ASSERT_EQ(Records(circle), 1);
  EXPECT_NEAR(static_cast<double>(win->Item(circle).marks->markValue[2]), 2 * M_PI, 1e-10);
  EXPECT_NE(d.Text(235).find("6.28"), std::string::npos);
}

TEST_F(IntervalDialogTest, InfiniteSlopeAtAnEndRecordsTheMidpointSum) {
  MakeView();
  const int item = Add(K::Explicit, "", "SQRT(X)");
  auto d = OpenArcLength();
  Enter(d, "0", "1", "1000");
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Records(item), 1);
  // The slope of the square root is infinite at x = 0, but midpoints never touch that end. The
  // exact length is about 1.478943; the midpoint sum with 1000 subintervals falls about 0.0096
  // short, and this sum is the value expected.
  EXPECT_NEAR(static_cast<double>(win->Item(item).marks->markValue[2]), 1.46938050, 1e-8);
}

TEST_F(IntervalDialogTest, TiedEnds) {
  MakeView();
  const int item = Add(K::Explicit, "", "x");
  auto d = OpenArcLength();
  Complex* v = win->Interp.VariableTable;
  // The imaginary part is given a mark so that the test can see whether writing a parameter
  // touches it. A is entry 1 of the table and B is entry 2.
  v[1].im = 0.5L;
  // Both ends on A: nothing is linked or written.
  Enter(d, "1@A", "4@A", "1000");
  EXPECT_EQ(v[1].re, 0.0L);
  EXPECT_TRUE(testhooks::OpenDialogs("SPARAM").empty());
  EXPECT_EQ(Records(item), 1);
  // A and B: written (real parts only) and their sliders opened.
  Enter(d, "1@A", "4@B", "1000");
  EXPECT_EQ(v[1].re, 1.0L);
  EXPECT_EQ(v[1].im, 0.5L);
  EXPECT_EQ(v[2].re, 4.0L);
  EXPECT_EQ(testhooks::OpenDialogs("SPARAM").size(), 2u);
  const std::string shown = d.Text(235);
  // From 1 to 4 the length is 3 * sqrt(2) = 4.2426.
  EXPECT_EQ(shown, "4.2426");
  // The arc length does not follow the slider.
  v[1].re = 2;
  win->ParameterChanged(1);
  EXPECT_EQ(d.Text(235), shown);
  // The same interval as before: no second record.
  EXPECT_EQ(Records(item), 1);
}

TEST_F(IntervalDialogTest, AnIntervalDialogFollowsItsTiedParameters) {
  MakeView();
  const int item = Add(K::Explicit, "", "x^2");
  TestIntervalDlg* dlg = win->OpenIntervalDialog();
  testhooks::DialogDriver d(dlg);
  Enter(d, "0@A", "3@B", "3");
  // The integral of x^2 from 0 to 3 is 27 / 3 = 9. After B drops to 1 it is 1 / 3, and the field
  // of the upper end shows the new value.
  EXPECT_EQ(d.Text(235), "9.0000");
  ASSERT_TRUE(dlg->Linked);
  Complex* v = win->Interp.VariableTable;
  v[2].re = 1;
  win->ParameterChanged(2);
  EXPECT_EQ(d.Text(235), "0.3333");
  EXPECT_EQ(d.Text(212), "1.0000");
  // Beyond the view's edge the last valid interval stays.
  v[1].re = -20;
  win->ParameterChanged(1);
  EXPECT_EQ(win->Integration.Interval.a, 0.0L);
  EXPECT_EQ(d.Text(211), "0.0000");
  EXPECT_EQ(d.Text(235), "0.3333");
  // The edits now show plain numbers: the next press is unlinked.
  d.Click(761);
  EXPECT_FALSE(dlg->Linked);
  EXPECT_EQ(Records(item), 2);
}

TEST_F(IntervalDialogTest, AValueThatCannotBeComputedIsRefused) {
  MakeView();
  const int item = Add(K::Explicit, "", "1/x");
  testhooks::DialogDriver d(win->OpenIntervalDialog());
  // Two subintervals of -1..1 meet at x = 0, where 1/x has no value.
  Enter(d, "-1", "1", "2");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("não é possível integar"), std::string::npos);
  EXPECT_EQ(Records(item), 0);
  EXPECT_EQ(d.Text(235), "");
}

TEST_F(IntervalDialogTest, KeysDuringTheComputation) {
  MakeView();
  const int item = Add(K::Explicit, "", "x");
  auto d = OpenArcLength();
  // S: nothing shown, recorded or said.
  win->keys = {{10, 'S'}};
  Enter(d, "0", "5", "1000");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(235), "");
  EXPECT_EQ(Records(item), 0);
  // Another key at the last poll is no error.
  win->polls = 0;
  win->keys = {{1000, 'Q'}};
  Enter(d, "0", "5", "1000");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(235), "7.0711");
  EXPECT_EQ(Records(item), 1);
}

TEST_F(IntervalDialogTest, WithoutAnItemNothingIsComputed) {
  MakeView();
  TestIntervalDlg* dlg = win->OpenIntervalDialog();
  testhooks::DialogDriver d(dlg);
  Enter(d, "0", "1", "10");
  EXPECT_TRUE(boxes.empty());
  // The window has no items, so the press ends silently before anything is computed. The typed
  // count of 10 is not stored either.
  EXPECT_EQ(dlg->computed, 0);
  EXPECT_EQ(win->Integration.SubintervalCount, 1000);
}

TEST_F(IntervalDialogTest, FecharAndEscapeHideTheDialog) {
  MakeView();
  Add(K::Explicit, "", "x");
  auto d = OpenArcLength();
  d.Click(2);
  EXPECT_FALSE(win->Tool(ToolDialog::ArcLength)->IsWindowVisible());
  // The dialog was hidden and not destroyed, so opening it shows the same window again and the
  // driver d stays usable for the key press below.
  OpenArcLength();
  EXPECT_TRUE(win->Tool(ToolDialog::ArcLength)->IsWindowVisible());
  d.PressKey(VK_ESCAPE);
  EXPECT_FALSE(win->Tool(ToolDialog::ArcLength)->IsWindowVisible());
  EXPECT_NE(win->Tool(ToolDialog::ArcLength)->GetHandle(), 0u);
}

TEST(RecordLabel, AStringThatDoesNotFitGivesAnEmptyLabel) {
  // The buffer starts with text in it, so an empty result proves that it was cleared and not just
  // left alone.
  char label[kMarkLabelSize] = "x";
  LoadRecordLabel(175, label);
  EXPECT_STREQ(label, "");
  LoadRecordLabel(176, label);
  EXPECT_STREQ(label, "comprimento do arco");
}

}  // namespace
