// The curve trace dialog driven as a user would: the point along graphs,
// parametric, polar and intrinsic curves, the secant and tangent
// demonstrations, the Frenet frame in space, typed values and their
// refusals, the items its buttons add, the log-axes window, and the
// interval and scroll-bar mappings when items move or documents hold odd
// bar units.
#include <cmath>
#include <functional>
#include <string>

#include "platform/keys.h"
#include "items/item_compiler.h"
#include "services/slide_dlg.h"
#include "services/tools/tests/trace_test_win.h"

namespace {

namespace K = ItemKind;

// Letters count from 1 here: 'A' is 65 and '@' is 64, so A has index 1, B has 2 and X has 24. The
// same index serves VariableTable and ParameterDialogs.
constexpr int kA = 'A' - '@';

// Fixture of the curve trace tests. Open makes the window, Add compiles an item into it, and
// OpenTrace runs the trace command and hands back a driver for the dialog. Items go in before
// OpenTrace, because the command is what lists them; a test that adds one later runs CmTrace again
// before choosing it. Results are read both from the control texts, which are rounded, and from
// Trace().State(), which holds the full numbers.
class TraceDialogTest : public TraceFixture {
 protected:
  // Commits a value as a user does: text, focus, Return. Type alone changes just the edit's text
  // and leaves the point where it was, which the button tests rely on when they call Type and then
  // click 711 or 712.
  void Enter(testhooks::DialogDriver& d, const char* text) {
    d.Type(211, text);
    d.Focus(211);
    d.PressKey(VK_RETURN);
  }
};

// The bar has 100 steps over [-5, 5], so position p stands for x = -5 + 10 * p / 100: 37 gives
// -1.3 and 75 gives 2.5. The dialog opens in the middle, at 50, which is x = 0.
TEST_F(TraceDialogTest, ScrollPositionsMapOntoTheInterval) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = OpenTrace();
  EXPECT_EQ(d.TemplateName(), "TRACE");
  EXPECT_EQ(d.Text(231), "x =");
  EXPECT_EQ(d.ScrollPosition(297), 50);
  EXPECT_EQ(Number(d.Text(211)), 0);
  // The rows run in order on one dialog, each starting from the position the row before left: 37,
  // a line down to 38, a page of 10 down to 48, then back up to 38 and 37. The thumb value counts
  // just for the two thumb codes.
  struct Row {
    int code, thumb;
    int position;
    long double x;
  } rows[] = {
      {SB_THUMBTRACK, 37, 37, -1.3L}, {SB_LINEDOWN, 0, 38, -1.2L}, {SB_PAGEDOWN, 0, 48, -0.2L},
      {SB_PAGEUP, 0, 38, -1.2L},      {SB_LINEUP, 0, 37, -1.3L},   {SB_BOTTOM, 0, 100, 5},
      {SB_TOP, 0, 0, -5},             {SB_THUMBPOSITION, 75, 75, 2.5L},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.position);
    d.Scroll(297, r.code, r.thumb);
    EXPECT_EQ(d.ScrollPosition(297), r.position);
    EXPECT_NEAR(static_cast<double>(Number(d.Text(211))), static_cast<double>(r.x), 1e-9);
    // The looser 1e-4 allows for the point's text, which is rounded to the window's decimals,
    // while the edit 211 keeps enough digits for 1e-9.
    EXPECT_NEAR(static_cast<double>(After(d.Text(232), "y = ")), static_cast<double>(r.x * r.x), 1e-4);
    EXPECT_FALSE(Has(d.Text(232), "x = "));  // a graph shows only its y
  }
}

// A typed value sets the parameter itself and the bar merely shows the nearest step: 0.123 lies at
// 51.23 of 100, so the thumb goes to 51 while the parameter stays 0.123. Refused texts leave both
// as they were, so the rows for 7 and 1/0 repeat the numbers of the row before. The last row shows
// that an end of the interval is itself accepted.
TEST_F(TraceDialogTest, TypedValuesMoveThePointAsTyped) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = OpenTrace();
  // The boxes column is a running total, since the dialog and the list of message boxes live
  // through the whole loop: 7 adds the first box, 1/0 the second, and -5 adds none.
  struct Row {
    const char* text;
    size_t boxes;
    const char* box;
    int position;
    long double x;
  } rows[] = {
      {"2", 0, "", 70, 2},
      {"0.123", 0, "", 51, 0.123L},  // the point stays at the typed value
      {"7", 1, "fora dos limites", 51, 0.123L},
      {"1/0", 2, "", 51, 0.123L},
      {"-5", 2, "", 0, -5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    Enter(d, r.text);
    ASSERT_EQ(boxes.size(), r.boxes);
    // Rows without an expected text skip this check; in the first two no box has appeared yet, and
    // back() on an empty vector is undefined.
    if (r.box[0]) EXPECT_TRUE(Has(boxes.back(), r.box));
    EXPECT_EQ(d.ScrollPosition(297), r.position);
    // An exact comparison, so the table needs the L suffix on 0.123: where long double is wider
    // than double, the plain literal would differ in its last digits.
    EXPECT_EQ(Trace().State().Parameter, r.x);
    EXPECT_NEAR(static_cast<double>(Trace().State().Point.y), static_cast<double>(r.x * r.x), 1e-15);
  }
  // The evaluator's own error for 1/0, not the bounds.
  EXPECT_FALSE(Has(boxes[1], "fora dos limites"));
  EXPECT_FALSE(boxes[1].empty());
}

TEST_F(TraceDialogTest, SecantAndTangentOfAGraph) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  // Four decimals are set before the dialog opens, so that the curvature 0.00889 further down
  // prints as 0.0089.
  win->Decimals = 4;
  win->NumberFormatChanged();
  auto d = OpenTrace();
  Enter(d, "1");
  // The base of the secant is the point at the moment of the switch, here x = 1. Base and point
  // then coincide, so there is no slope to show until the point moves.
  d.Click(271);
  EXPECT_TRUE(Trace().SecantShown());
  EXPECT_TRUE(Has(d.Text(233), "coef. angular: indefinido"));
  Enter(d, "3");
  EXPECT_EQ(Trace().State().BasePoint.x, 1);
  // From (1, 1) to (3, 9) the slope is (9 - 1) / (3 - 1) = 4.
  EXPECT_NEAR(static_cast<double>(After(d.Text(233), "coef. angular: ")), 4, 1e-12);
  // Switching it off forgets the base: on again, the base is the point.
  d.Click(271);
  d.Click(271);
  EXPECT_EQ(Trace().State().BasePoint.x, 3);
  // The secant goes off before the tangent comes on because both write "coef. angular: " into
  // control 233, and After reads the first match it finds.
  d.Click(271);
  d.Click(272);
  EXPECT_TRUE(Trace().TangentShown());
  const std::string text = d.Text(233);
  // At x = 3 the slope is 2 * 3 = 6 and the curvature is 2 / (1 + 6^2)^1.5 = 2 / 37^1.5, about
  // 0.00889. The text is checked to its four decimals, the state to 1e-12.
  EXPECT_NEAR(static_cast<double>(After(text, "coef. angular: ")), 6, 1e-12);
  EXPECT_TRUE(Has(text, "curvatura: 0.0089")) << text;
  EXPECT_NEAR(static_cast<double>(Trace().State().Curvature), 2 / std::pow(37.0, 1.5), 1e-12);
  // The 2D acceleration of a graph: (0, f'').
  EXPECT_EQ(Trace().State().Acceleration.x, 0);
  EXPECT_EQ(Trace().State().Acceleration.y, 2);
}

// The unit circle run at unit speed: at t = 0 the point is (1, 0), the velocity (0, 1), the
// acceleration (-1, 0), and speed and curvature are both 1.
TEST_F(TraceDialogTest, ParametricCurveVelocitySpeedCurvatureAndMeanVelocity) {
  Open();
  Add(K::Parametric, -3.14159265358979L, 3.14159265358979L, "cos(t)", "sin(t)");
  auto d = OpenTrace();
  EXPECT_EQ(d.Text(231), "t =");
  Enter(d, "0");
  d.Click(272);
  const std::string text = d.Text(233);
  EXPECT_TRUE(Has(text, "vetor velocidade: [ ")) << text;
  // After finds the first occurrence of its label, so "[ " leads to the first component of the
  // velocity and " , " to the second.
  EXPECT_NEAR(static_cast<double>(After(text, "[ ")), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(After(text, " , ")), 1, 1e-12);
  EXPECT_NEAR(static_cast<double>(After(text, "veloc. escalar: ")), 1, 1e-12);
  EXPECT_NEAR(static_cast<double>(After(text, "curvatura: ")), 1, 1e-12);
  EXPECT_TRUE(Has(d.Text(232), "x = ")) << d.Text(232);
  EXPECT_NEAR(static_cast<double>(Trace().State().Acceleration.x), -1, 1e-12);
  // The secant from t = 0 to t = pi/2, divided by the parameter difference.
  d.Click(272);
  d.Click(271);
  Enter(d, "pi/2");
  // The chord from (1, 0) to (0, 1) is (-1, 1); divided by the parameter difference pi/2 it
  // becomes (-2/pi, 2/pi), about (-0.6366, 0.6366). Its length, k * sqrt(2) or about 0.9003, is
  // what the text gives as the speed, to five decimals.
  const long double k = 2 / 3.14159265358979323846L;
  EXPECT_NEAR(static_cast<double>(Trace().State().Secant.x), static_cast<double>(-k), 1e-12);
  EXPECT_NEAR(static_cast<double>(Trace().State().Secant.y), static_cast<double>(k), 1e-12);
  EXPECT_NEAR(static_cast<double>(After(d.Text(233), "veloc. escalar: ")), static_cast<double>(k * std::sqrt(2.0L)),
              1e-5);
}

TEST_F(TraceDialogTest, APolarCurveShowsItsRFirst) {
  Open();
  // The radius goes into the third text slot, the first two staying empty. With r = 2 throughout,
  // the point at angle 0 is (2, 0).
  Add(K::Polar, -3.14159265358979L, 3.14159265358979L, "", "", "2");
  auto d = OpenTrace();
  Enter(d, "0");
  const std::string text = d.Text(232);
  // rfind with position 0 can match just at the start, so this asks that the text begins with "r =
  // ".
  EXPECT_EQ(text.rfind("r = ", 0), 0u) << text;
  EXPECT_NEAR(static_cast<double>(After(text, "r = ")), 2, 1e-12);
  EXPECT_NEAR(static_cast<double>(After(text, "x = ")), 2, 1e-12);
  EXPECT_LT(text.find("r = "), text.find("x = "));
  EXPECT_LT(text.find("x = "), text.find("y = "));
}

// The circle of curvature 1 from the origin along x: no start given counts
// as the origin and the heading (1, 0). Its chords make it a circle of
// radius 1 + h^2/24, h the step (1e-3 at density 1000).
TEST_F(TraceDialogTest, IntrinsicCurveHasUnitSpeedAndAddsNothing) {
  Open();
  // With h = 1e-3 the radius exceeds 1 by h^2/24, about 4.2e-8, which stays inside the 1e-7
  // allowed for the point below. A coarser density would need a wider tolerance.
  win->Item(Add(K::Intrinsic, 0, 10, "1")).density = 1000;
  auto d = OpenTrace();
  EXPECT_EQ(d.Text(231), "s =");
  EXPECT_FALSE(d.IsEnabled(711));
  EXPECT_FALSE(d.IsEnabled(712));
  Enter(d, "pi/2");
  const CurveTraceState& s = Trace().State();
  // The circle has its centre at (0, 1), so the point at s is (sin s, 1 - cos s): (1, 1) at pi/2.
  // Point.z carries sqrt(2) for this plane curve, equal to the distance of (1, 1) from the origin.
  EXPECT_NEAR(static_cast<double>(s.Point.x), 1, 1e-7);
  EXPECT_NEAR(static_cast<double>(s.Point.y), 1, 1e-7);
  EXPECT_NEAR(static_cast<double>(s.Point.z), std::sqrt(2.0), 1e-7);
  EXPECT_EQ(s.Speed, 1);
  EXPECT_EQ(s.Curvature, 1);
  // Its acceleration is its unit normal.
  EXPECT_NEAR(static_cast<double>(s.Acceleration.x), -1, 1e-12);
  EXPECT_NEAR(static_cast<double>(s.Acceleration.y), 0, 1e-12);
  // The tolerance can be tighter than for the state above: the text rounds the tiny excess away,
  // and 1.00000 reads back as exactly 1.
  EXPECT_NEAR(static_cast<double>(After(d.Text(232), "x = ")), 1, 1e-12);
  EXPECT_NEAR(static_cast<double>(After(d.Text(232), "y = ")), 1, 1e-12);
  // Clicks on the two greyed buttons must have no effect: the last used index stays 0, the curve
  // itself.
  d.Click(712);
  d.Click(711);
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
  // The secant from s = pi/2 back to pi/2 is degenerate; moving on is not.
  d.Click(271);
  EXPECT_TRUE(Trace().State().SecantDegenerate);
  Enter(d, "pi");
  EXPECT_FALSE(Trace().State().SecantDegenerate);
  Enter(d, "pi/2");
  EXPECT_TRUE(Trace().State().SecantDegenerate);
}

// At x = 0 the division fails. The failure has to show as an invalid point and as "indefinido" in
// the text, with the secant's component at zero, and not as numbers left from the point before.
TEST_F(TraceDialogTest, PointsWhereTheItemFailsAreUndefined) {
  Open();
  Add(K::Explicit, -5, 5, "", "1/x");
  auto d = OpenTrace();
  d.Click(272);
  Enter(d, "0");
  EXPECT_FALSE(Trace().State().PointValid);
  EXPECT_TRUE(Has(d.Text(232), "y = indefinido"));
  EXPECT_EQ(Trace().State().Secant.x, 0);
  // The Taylor command does not move the point: it shows what it was.
  d.Type(211, "1");
  d.Click(711);
  EXPECT_TRUE(Has(d.Text(232), "y = indefinido")) << d.Text(232);
}

// With one item at index 0, resizing to a last index of 0 leaves no free place, so neither button
// may add. After the resize to 5, CmTrace finds the dialog already made and refreshes it, which
// enables the buttons again; the driver d stays good because no new dialog is created.
TEST_F(TraceDialogTest, AFullInventoryGreysTheAddButtons) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  ASSERT_TRUE(win->ResizeInventory(0, true));
  auto d = OpenTrace();
  EXPECT_FALSE(d.IsEnabled(711));
  EXPECT_FALSE(d.IsEnabled(712));
  d.Click(712);
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
  ASSERT_TRUE(win->ResizeInventory(5, true));
  win->CmTrace();
  EXPECT_TRUE(d.IsEnabled(711));
  EXPECT_TRUE(d.IsEnabled(712));
}

TEST_F(TraceDialogTest, LogAxesHideTheDemonstrationsAndWriteNoVectors) {
  // The second argument is the log-axes mode. The item's interval starts at 1, since a logarithm
  // needs positive values.
  Open(2, 1);
  Add(K::Explicit, 1, 5, "", "x^2");
  auto d = OpenTrace();
  for (int id : {3, 711, 712, 720, 271, 272, 273, 298}) EXPECT_FALSE(d.IsVisible(id)) << id;
  EXPECT_TRUE(d.IsVisible(297));
  EXPECT_TRUE(d.IsVisible(232));
  Enter(d, "2");
  EXPECT_TRUE(Trace().State().PointValid);
  // The point is valid, and still control 233 stays empty: on log axes no velocity, slope or
  // curvature is written.
  EXPECT_EQ(d.Text(233), "");
}

// The check box drives ThickLines in the window itself, not a state of the dialog, so the value is
// read from win after either click.
TEST_F(TraceDialogTest, ThickLinesFollowTheirCheckBox) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = OpenTrace();
  EXPECT_FALSE(d.IsChecked(273));
  d.Click(273);
  EXPECT_EQ(win->ThickLines, 1);
  d.Click(273);
  EXPECT_EQ(win->ThickLines, 0);
}

// The list begins at 0, so an entry's index is also its degree: entry 4 gives degree 4. The dialog
// starts at degree 1.
TEST_F(TraceDialogTest, DegreeComboOffersZeroToNine) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = OpenTrace();
  const std::vector<std::string> expected{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  EXPECT_EQ(d.Items(298), expected);
  EXPECT_EQ(d.Selection(298), 1);
  EXPECT_EQ(Trace().TaylorDegree(), 1);
  d.Select(298, 4);
  EXPECT_EQ(Trace().TaylorDegree(), 4);
}

// ---- the mends ---------------------------------------------------------------------------

TEST_F(TraceDialogTest, ResizingAndExchangingItemsLeaveTheIntervalReadable) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  Add(K::Explicit, 0, 1, "", "x^3");
  auto d = OpenTrace();
  // Position 37 of [-5, 5] is -1.3. This first scroll lets the dialog read the item once before
  // the inventory is resized, so a pointer kept from that reading would be found out below.
  d.Scroll(297, SB_THUMBPOSITION, 37);
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), -1.3, 1e-12);
  ASSERT_TRUE(win->ResizeInventory(200, true));
  d.Scroll(297, SB_THUMBPOSITION, 40);
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), -1, 1e-12);
  // The interval is changed directly in the item and the dialog is not told. The next scroll must
  // read it afresh: -10 + 20 * 0.40 = -2, where the former limits would give -1.
  win->Item(0).rangeLo[0] = -10;
  win->Item(0).rangeHi[0] = 10;
  d.Scroll(297, SB_THUMBPOSITION, 40);
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), -2, 1e-12);
  // After an exchange the item at the dialog's place is the other one.
  ASSERT_TRUE(win->SwapItems(0, 1));
  // Index 0 now holds x^3 over [0, 1], so position 40 is 0.4 and the point's y is 0.4^3 = 0.064.
  // Both the interval and the function have to come from the exchanged item.
  d.Scroll(297, SB_THUMBPOSITION, 40);
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), 0.4, 1e-12);
  EXPECT_NEAR(static_cast<double>(Trace().State().Point.y), 0.064, 1e-12);
}

TEST_F(TraceDialogTest, BarUnitsBelowOneAndEmptyIntervalsDivideByNothing) {
  Open();
  // Stored units of 0 steps and a page of -3 are set before the dialog opens. It then behaves as
  // with 100 steps: it opens at 50, and 37 gives -1.3.
  win->Tools.BarPositions[kTraceBarEntry] = 0;
  win->Tools.BarPages[kTraceBarEntry] = -3;
  Add(K::Explicit, -5, 5, "", "x^2");
  Add(K::Explicit, 2, 2, "", "x^2");
  auto d = OpenTrace();
  EXPECT_EQ(d.ScrollPosition(297), 50);
  d.Scroll(297, SB_THUMBPOSITION, 37);
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), -1.3, 1e-12);
  // The second item has the interval [2, 2], whose length of zero cannot serve as a divisor. The
  // value 2 is accepted without a box and puts the thumb at 0, while SyncScrollBar puts it at 50.
  d.Select(295, 1);
  Enter(d, "2");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.ScrollPosition(297), 0);
  EXPECT_EQ(Trace().State().Point.y, 4);
  Trace().SyncScrollBar();
  EXPECT_EQ(d.ScrollPosition(297), 50);
}

// The integral of 2*x from A to 3 is 9 - A^2: 9 for A = 0 and 8 for A = 1. Entering the same 3
// again has to compute the point anew with the current A, not reuse the earlier result.
TEST_F(TraceDialogTest, TheLowerLimitOfAnIntegralFollowsItsParameter) {
  Open();
  win->Interp.VariableTable[kA] = Complex(0, 0);
  ASSERT_TRUE(win->AddItem(K::IndefiniteIntegral, -5, 5));
  PlotItem& it = win->Item(0);
  it.rangeLo[0] = -5;
  it.rangeHi[0] = 5;
  // The trees AddItem left in these two slots are freed before the pointers are replaced;
  // otherwise they would leak. Slot 0 takes the lower limit and slot 1 the integrand.
  FreeTree(it.tree[0]);
  FreeTree(it.tree[1]);
  it.tree[0] = CompileItemText(win->Interp, "A");  // the lower limit
  it.tree[1] = CompileItemText(win->Interp, "2*x");
  auto d = OpenTrace();
  Enter(d, "3");
  EXPECT_NEAR(static_cast<double>(Trace().State().Point.y), 9, 1e-9);
  win->Interp.VariableTable[kA] = Complex(1, 0);
  Enter(d, "3");
  EXPECT_NEAR(static_cast<double>(Trace().State().Point.y), 8, 1e-9);
  EXPECT_NEAR(static_cast<double>(After(d.Text(232), "y = ")), 8, 1e-4);
}

TEST_F(TraceDialogTest, TheClosedDialogComesBackWithItsState) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = OpenTrace();
  Enter(d, "2");
  d.Click(272);
  // Control 2 is IDCANCEL. Closing hides the dialog and does not destroy it, so the driver and
  // win->TraceDialog remain usable, and the tangent's check mark is still there when the command
  // shows it again.
  d.Click(2);
  EXPECT_FALSE(win->TraceDialog->IsWindowVisible());
  EXPECT_TRUE(win->TraceDialog->DialogHidden);
  // Escape reaches a dialog that is already hidden; it must neither show it nor spoil the next
  // CmTrace.
  d.PressKey(VK_ESCAPE);
  win->CmTrace();
  EXPECT_TRUE(win->TraceDialog->IsWindowVisible());
  EXPECT_FALSE(win->TraceDialog->DialogHidden);
  EXPECT_TRUE(d.IsChecked(272));
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), 2, 1e-12);  // refreshed at the scroll value
  d.Close();
  EXPECT_TRUE(win->TraceDialog->DialogHidden);
}

// ---- the items its buttons add ---------------------------------------------------------

TEST_F(TraceDialogTest, MarkedPointsAndTaylorPolynomials) {
  Open();
  Add(K::Explicit, -5, 5, "", "exp(x)");
  auto d = OpenTrace();
  // The text is typed without Return: button 712 reads the edit itself, moves the point to 0.5 and
  // the thumb to 55, and keeps the typed text in the new item's text[3].
  d.Type(211, "0.5");
  d.Click(712);
  ASSERT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(win->Item(1).kind, K::Point);
  EXPECT_EQ(win->Item(1).derivedOp, kTracePointOp);
  EXPECT_EQ(win->Item(1).sourceA, 0);
  EXPECT_EQ(std::string(win->Item(1).text[3]), "0.5");
  EXPECT_EQ(win->AddedPoint, 1);
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), 0.5, 1e-15);
  EXPECT_EQ(d.ScrollPosition(297), 55);
  d.Select(298, 3);
  d.Type(211, "0");
  d.Click(711);
  ASSERT_EQ(win->Inv->LastUsedIndex, 2);
  const PlotItem& taylor = win->Item(2);
  EXPECT_EQ(taylor.kind, K::Explicit);
  EXPECT_EQ(taylor.derivedOp, kTaylorOp);
  EXPECT_EQ(taylor.opt8, 3);
  long double y = 0;
  // The polynomial of degree 3 about 0 at x = 0.5 is 1 + 0.5 + 0.125 + 0.0208333 = 1.6458333. The
  // exponential itself would give about 1.6487, so the check tells the two apart.
  win->Interp.VariableTable['X' - '@'] = Complex(0.5L, 0);
  ASSERT_TRUE(EvaluateItemTree(win->Interp, taylor.tree[1], &y));
  EXPECT_NEAR(static_cast<double>(y), 1.6458333333333333, 1e-12);
  // Not moved by the Taylor command: the point stays at 0.5.
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), 0.5, 1e-15);
  // The bar follows the typed 0 to the middle although the point keeps its parameter, so after
  // this command thumb and point may disagree.
  EXPECT_EQ(d.ScrollPosition(297), 50);
  EXPECT_EQ(win->added, (std::vector<int>{1, 2}));
}

TEST_F(TraceDialogTest, AValueTiedToAParameterAddsAnItemThatFollowsIt) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = OpenTrace();
  // The form value@letter sets the parameter and ties the item to it: A becomes 2, its dialog is
  // shown, and the item stores "A" instead of "2", so that it follows later changes of A.
  d.Type(211, "2@A");
  d.Click(712);
  EXPECT_EQ(win->Interp.VariableTable[kA].re, 2);
  ASSERT_NE(win->ParameterDialogs[kA], nullptr);
  EXPECT_TRUE(win->ParameterDialogs[kA]->IsWindowVisible());
  ASSERT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(std::string(win->Item(1).text[3]), "A");
  EXPECT_EQ(d.ScrollPosition(297), 70);
  // Bounds are not asked of these commands: 7 is past the interval.
  d.Type(211, "7@B");
  d.Click(712);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(std::string(win->Item(2).text[3]), "B");
  EXPECT_EQ(win->Interp.VariableTable['B' - '@'].re, 7);
  // An error of the text adds nothing.
  d.Type(211, "2+");
  d.Click(712);
  d.Click(711);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(win->Inv->LastUsedIndex, 2);
}

TEST_F(TraceDialogTest, TheTaylorButtonOfAParametricCurveAddsItsTangentLine) {
  Open();
  Add(K::Parametric, -5, 5, "cos(t)", "sin(t)");
  auto d = OpenTrace();
  // At pi/2 the circle's point is (0, 1) and its velocity (-1, 0), so the tangent line is (-t, 1),
  // and the value 1 entered below lands on (-1, 1).
  d.Type(211, "pi/2");
  d.Click(711);
  ASSERT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(win->Item(1).kind, K::Parametric);
  EXPECT_EQ(win->Item(1).derivedOp, kTangentLineOp);
  // A tangent line is traced too, once the command lists it.
  win->CmTrace();
  d.Select(295, 1);
  d.Click(272);
  Enter(d, "1");
  EXPECT_NEAR(static_cast<double>(Trace().State().Point.x), -1, 1e-12);
  EXPECT_NEAR(static_cast<double>(Trace().State().Point.y), 1, 1e-12);
}

// ---- in space ------------------------------------------------------------------------------

TEST_F(TraceDialogTest, TheFrenetFrameOfAHelixAndOfAStraightLine) {
  Open(3);
  // At t = 0 the helix has velocity (0, 1, 1) and acceleration (-1, 0, 0). So T is (0, 1, 1) /
  // sqrt(2), N is (-1, 0, 0) and B = T x N is (0, -1, 1) / sqrt(2), with 1 / sqrt(2) printed as
  // 0.70711. The speed is sqrt(2) and the curvature 1 / (1 + 1) = 0.5.
  Add(K::SpaceCurve, -5, 5, "cos(t)", "sin(t)", "t");
  Add(K::SpaceCurve, -5, 5, "t", "2*t", "3*t");
  auto d = OpenTrace();
  EXPECT_EQ(d.TemplateName(), "TRACE3");
  EXPECT_FALSE(d.IsVisible(298));
  EXPECT_EQ(d.Text(711), "tangente");
  Enter(d, "0");
  d.Click(274);
  EXPECT_TRUE(Trace().FrenetShown());
  const std::string text = d.Text(233);
  const std::string r = "0.70711";
  EXPECT_TRUE(Has(text, "T = [ 0.00000 , " + r + " , " + r + " ]")) << text;
  EXPECT_TRUE(Has(text, "N = [ -1.00000 , 0.00000 , 0.00000 ]")) << text;
  EXPECT_TRUE(Has(text, "B = [ 0.00000 , -" + r + " , " + r + " ]")) << text;
  EXPECT_TRUE(Has(d.Text(232), "z = 0.00000")) << d.Text(232);
  // With the tangent on: the direction, the speed and the curvature.
  d.Click(272);
  const std::string direction = d.Text(233);
  EXPECT_TRUE(Has(direction, "direção: [ 0.00000 , " + r + " , " + r + " ]")) << direction;
  EXPECT_NEAR(static_cast<double>(After(direction, "veloc. escalar: ")), std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(static_cast<double>(After(direction, "curvatura: ")), 0.5, 1e-5);
  // Without the frame the velocity itself.
  d.Click(274);
  EXPECT_TRUE(Has(d.Text(233), "vetor velocidade: [ 0.00000 , 1.00000 , 1.00000 ]")) << d.Text(233);
  d.Click(274);
  d.Click(272);
  // The straight line has no acceleration and hence no principal normal: N and B print as zeros,
  // while T is still (1, 2, 3) / sqrt(14), starting with 0.26726.
  d.Select(295, 1);
  Enter(d, "1");
  const std::string line = d.Text(233);
  EXPECT_TRUE(Has(line, "N = [ 0.00000 , 0.00000 , 0.00000 ]")) << line;
  EXPECT_TRUE(Has(line, "B = [ 0.00000 , 0.00000 , 0.00000 ]")) << line;
  EXPECT_NEAR(static_cast<double>(After(line, "T = [ ")), 1 / std::sqrt(14.0), 1e-5);
}

// The tangent of the helix at 0 is (1, t, t), so 0.5 gives y = 0.5 and the speed sqrt(2). A
// straight line has a valid curvature of 0 but no valid normal, two states that must not be
// confused.
TEST_F(TraceDialogTest, InSpaceTheTangentButtonAddsATangentLineThatTracesStraight) {
  Open(3);
  Add(K::SpaceCurve, -5, 5, "cos(t)", "sin(t)", "t");
  auto d = OpenTrace();
  d.Type(211, "0");
  d.Click(711);
  ASSERT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(win->Item(1).kind, K::SpaceCurve);
  EXPECT_EQ(win->Item(1).derivedOp, kTangentLineOp);
  win->CmTrace();
  d.Select(295, 1);
  d.Click(272);
  Enter(d, "0.5");
  const CurveTraceState& s = Trace().State();
  EXPECT_TRUE(s.PointValid);
  EXPECT_NEAR(static_cast<double>(s.Point.y), 0.5, 1e-12);
  EXPECT_TRUE(s.CurvatureValid);
  EXPECT_EQ(s.Curvature, 0);
  EXPECT_FALSE(s.NormalValid);
  EXPECT_TRUE(s.VelocityValid);
  EXPECT_NEAR(static_cast<double>(After(d.Text(233), "veloc. escalar: ")), std::sqrt(2.0), 1e-5);
}

// Curvature 1 and torsion 0 in space: the unit circle in z = 0, its frame
// integrated to within the printed digits, its point to within about h.
TEST_F(TraceDialogTest, AnIntrinsicSpaceCurveCarriesItsFrame) {
  Open(3);
  win->Item(Add(K::SpaceIntrinsic, 0, 10, "1", "0")).density = 1000;
  auto d = OpenTrace();
  EXPECT_EQ(d.Text(231), "s =");
  EXPECT_FALSE(d.IsEnabled(711));
  EXPECT_FALSE(d.IsEnabled(712));
  Enter(d, "pi/2");
  d.Click(274);
  const std::string text = d.Text(233);
  EXPECT_TRUE(Has(text, "T = [ 0.00000 , 1.00000 , 0.00000 ]")) << text;
  EXPECT_TRUE(Has(text, "N = [ -1.00000 , 0.00000 , 0.00000 ]")) << text;
  // The middle component is read as a number because rounding may leave it as -0.00000, which a
  // comparison of texts would reject. The next check, with its closing bracket, fits the last
  // component of B alone, as T and N end in 0.00000.
  EXPECT_NEAR(static_cast<double>(After(text, "B = [ 0.00000 , ")), 0, 1e-12) << text;
  EXPECT_TRUE(Has(text, " , 1.00000 ]")) << text;
  EXPECT_NEAR(static_cast<double>(After(d.Text(232), "x = ")), 1, 1e-3);
}

TEST_F(TraceDialogTest, TheOverlayGoesWithTheDialogAndComesBackWithIt) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2/4");
  auto d = OpenTrace();
  Enter(d, "2");
  TPoint px;
  ASSERT_TRUE(win->WorldToScreen({2, 1}, &px));
  // Paints the window afresh at each call, so it sees the overlay as it is now. x^2/4 at 2 is 1,
  // hence the pixel of (2, 1), the middle of the small square the test window draws while the
  // dialog is shown and its point valid.
  auto marked = [&] { return testhooks::PaintToBitmap(win.get()).GetPixel(px.x, px.y) == TColor(TraceTestWin::kTraceMarkColour); };
  EXPECT_TRUE(marked());
  struct Way {
    const char* name;
    std::function<void()> close;
  } ways[] = {
      {"fechar", [&] { d.Click(2); }},
      {"Escape", [&] { d.PressKey(VK_ESCAPE); }},
      {"close box", [&] { d.Close(); }},
  };
  // Each turn reopens the dialog through command 708 at its end, so the next way of closing starts
  // from a shown dialog with its point still at 2.
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    w.close();
    EXPECT_FALSE(win->TraceDialog->IsWindowVisible());
    EXPECT_FALSE(marked());
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 708));
    EXPECT_TRUE(win->TraceDialog->IsWindowVisible());
    EXPECT_TRUE(marked());
    EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), 2, 1e-12);
  }
}

TEST_F(TraceDialogTest, MissingDerivativeOrCurvatureTreesCountAsFailed) {
  Open();
  const int i = Add(K::Parametric, -5, 5, "cos(t)", "sin(t)");
  auto d = OpenTrace();
  d.Click(272);
  // Slot 3 holds the curvature's tree, and slots 4 and 5 those of the velocity. Without slot 3 the
  // velocity stays valid; without 4 or 5 it reads "indefinido", followed by the line break and the
  // curvature's label.
  struct Row {
    int slot;
    const char* text;
  } rows[] = {{3, "curvatura: indefinido"}, {4, "indefinido\r\ncurvatura"}, {5, "indefinido\r\ncurvatura"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    // Compiling again brings back the tree freed in the turn before, so that one tree is absent at
    // a time. The slot is set to null after FreeTree because a pointer left there would refer to
    // freed memory.
    CompileItem(*win, i);
    FreeTree(win->Item(i).tree[r.slot]);
    win->Item(i).tree[r.slot] = nullptr;
    Enter(d, "1");
    EXPECT_TRUE(Trace().State().PointValid);
    EXPECT_TRUE(Has(d.Text(233), r.text)) << d.Text(233);
    EXPECT_EQ(r.slot == 3, Trace().State().VelocityValid != 0);
    EXPECT_FALSE(Trace().State().CurvatureValid && r.slot == 3);
  }
}

}  // namespace
