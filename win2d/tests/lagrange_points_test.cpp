// The points of a Lagrange polynomial as the user edits them: the point
// under the mouse, dragged through the window's handlers (also when the
// capture is taken away), added and deleted with the right button, moved,
// added and deleted in "LAGPT", the coordinates switch, the coefficient
// text, the point marks, and a document written after the editing.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_text.h"
#include "platform/input_queue.h"
#include "platform/input_test_hooks.h"
#include "shell/helpers.h"
#include "shell/text_win.h"
#include "platform/text_edit.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// The slot of x in VariableTable is its distance from LetterAt, so the at sign itself would have
// slot 0.
constexpr int kLetterX = NodeCode::LetterX - NodeCode::LetterAt;

// What the user sees at each repaint of the layers: the edited points,
// whether the curve through them was drawn afresh, and how far the curve
// misses its points.
struct Repaint {
  // Copies of the coordinates at the time of the repaint, so later edits of the item leave the
  // record as it was.
  std::vector<LdVec2> points;
  // True when the item layer was marked out of date on entry to the repaint.
  bool itemLayerRedrawn = false;
  // The largest vertical distance between the curve and one of the points; infinite when the curve
  // could not be evaluated at a point, so every upper bound a test sets then fails.
  long double miss = 0;
};

// A plot window that writes down its state at each repaint and leaves the painting to the base
// class. The tests drive the real handlers and read the history in repaints afterwards.
class PointsWin : public TPlot2Win {
 public:
  using TPlot2Win::TPlot2Win;
  // The record is taken before the base class paints, since painting may bring the layers up to
  // date and LayerUpToDate would then no longer tell whether the curve had to be drawn.
  void PaintLayers(TDC& dc) override {
    // Outside the mode LagrangeItem is no usable index, so such repaints leave no record and Item
    // is not asked for it.
    if (IsUsedItem(LagrangeItem)) {
      Repaint r;
      r.itemLayerRedrawn = !LayerUpToDate[kItemLayer];
      const PlotItem& it = Item(LagrangeItem);
      // The curve is evaluated through the window's own variable table. The value of x is put back
      // after the loop, or the painting that follows would work with the x of the last point.
      const Complex savedX = Interp.VariableTable[kLetterX];
      // opt32 is the index of the last point and not the count, hence <=. The second condition
      // keeps the loop within nine points.
      for (int k = 0; k <= it.opt32 && k < 9; ++k) {
        const LdVec2 p{it.meshPoints[k].x, it.meshPoints[k].y};
        r.points.push_back(p);
        Interp.VariableTable[kLetterX] = Complex(p.x, 0);
        long double v = 0;
        const long double miss = EvaluateItemTree(Interp, it.tree[1], &v)
                                     ? std::fabs(v - p.y)
                                     : std::numeric_limits<long double>::infinity();
        // The maximum keeps the worst point: misses of 0, 3 and 0 give 3, and one infinity stays
        // to the end.
        r.miss = std::max(r.miss, miss);
      }
      Interp.VariableTable[kLetterX] = savedX;
      repaints.push_back(r);
    }
    TPlot2Win::PaintLayers(dc);
  }
  std::vector<Repaint> repaints;
};

// Takes x and y of the points 0 to opt32, so opt32 = 2 gives three. The z of a mesh point is
// dropped; a test that cares for it has to look itself.
std::vector<LdVec2> PointsOf(const PlotItem& it) {
  std::vector<LdVec2> p;
  for (int k = 0; k <= it.opt32; ++k) p.push_back({it.meshPoints[k].x, it.meshPoints[k].y});
  return p;
}

// Compares without a tolerance. That works because expected positions come either from the same
// screen conversion the window uses or from values a test wrote itself. The size check comes
// first, so b is not read past its end.
bool Same(const std::vector<LdVec2>& a, const std::vector<LdVec2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].x != b[k].x || a[k].y != b[k].y) return false;
  return true;
}

// For failure messages only. The values go through double and six decimals, so two lists that Same
// tells apart can print alike.
std::string Text(const std::vector<LdVec2>& p) {
  std::string s;
  for (const LdVec2& q : p) s += "(" + std::to_string(static_cast<double>(q.x)) + ", " +
                                 std::to_string(static_cast<double>(q.y)) + ") ";
  return s;
}

}  // namespace

class LagrangePointsTest : public Plot2Test {
 protected:
  // The hook goes first: a test's hook refers to local variables of its body, which are gone by
  // now, and taking the windows down must not call it again. A test may therefore leave its hook
  // installed.
  void TearDown() override {
    testhooks::SetPollHook(nullptr);
    Plot2Test::TearDown();
    // The coordinates switch travels in the defaults file.
    std::filesystem::remove(std::string(WindowsDirectory) + "kv2.ini");
  }
  // A window in a box view of [-10, 10] x [-10, 10] editing a new
  // parabola through (-7, 0), (0, -6) and (7, 0); unmodified.
  PointsWin& MakeEditing() {
    // The fixture's list owns the window after the push_back below; the reference handed back is
    // good as long as the window stays in that list.
    auto made = std::make_unique<PointsWin>(nullptr, "semnome1.kv2");
    made->FormatVersion = 55;
    EXPECT_TRUE(made->Create());
    // The pixel positions in the tests rest on this size: 20 world units across it come to the
    // 0.04 by 0.05 units per pixel that the right button test relies on.
    testhooks::SetClientSize(made.get(), kWidth, kHeight);
    made->SetViewBox(0, 0, 10, 10, true);
    windows.push_back(std::move(made));
    PointsWin& w = W();
    // Command 913 makes the new polynomial and enters the mode; as the window is empty, it gets
    // item 0, which the helpers below take for granted.
    EXPECT_TRUE(testhooks::SendCommand(&w, 913));
    testhooks::ProcessMessages(10);
    EXPECT_EQ(w.LagrangeItem, 0);
    // The switch may have come from a defaults file, and making the polynomial repaints and
    // modifies. All three are reset so that a test sees only what it does itself.
    w.CoordinatesFlag = 0;
    w.Modified = 0;
    w.repaints.clear();
    return w;
  }
  // The cast is unchecked, so the helpers may be used only while Win() gives a PointsWin, as it
  // does after MakeEditing.
  PointsWin& W() { return static_cast<PointsWin&>(Win()); }
  // Rounds to whole pixels, so World(Pixel(p)) gives back p only for points on the pixel grid. (3,
  // 4) is one: 13 / 0.04 = 325 steps from the left edge and 6 / 0.05 = 120 from the top.
  TPoint Pixel(LdVec2 p) { return TPoint{W().WorldToScreenX(p.x), W().WorldToScreenY(p.y)}; }
  TPoint PixelOfPoint(int k) {
    const LdVec3& p = W().Item(0).meshPoints[k];
    return Pixel({p.x, p.y});
  }
  // Uses the window's own conversion, so an expected position is the very number a mouse handler
  // gets for that pixel.
  LdVec2 World(const TPoint& p) {
    LdVec2 w;
    W().ScreenToWorld(p, &w);
    return w;
  }
  // Sets the points behind the handlers' back, and Modified stays as it was. p needs one to nine
  // points. The fit has to come last, or the curve would still belong to the old points.
  static void SetPoints(PointsWin& w, const std::vector<LdVec2>& p) {
    PlotItem& it = w.Item(0);
    for (size_t k = 0; k < p.size(); ++k) it.meshPoints[k] = {p[k].x, p[k].y, 0};
    it.opt32 = static_cast<int16_t>(p.size() - 1);
    w.FitLagrangePolynomial(0);
  }
  // A press at from as the desktop delivers it, with the moves and the
  // release queued behind it.
  void Drag(const TPoint& from, const std::vector<TPoint>& moves, const TPoint& to) {
    // The queue is filled before the press because the drag runs inside the delivery of the press:
    // the handler takes its moves and the release from there while Press has not yet returned.
    for (const TPoint& m : moves) testhooks::PostMouse(&W(), TMessage::MouseMove, m.x, m.y, MK_LBUTTON);
    testhooks::PostMouse(&W(), TMessage::LButtonUp, to.x, to.y, 0);
    // Has to be asked for before Press, whose handler does the polling that lets the queued
    // messages in.
    testhooks::PumpAtNextPoll();
    Press(from);
    testhooks::ProcessMessages(30);
  }
  // Hands the message over directly instead of posting it, so when this returns the whole drag is
  // over.
  void Press(const TPoint& at) {
    TMessage press;
    press.kind = TMessage::LButtonDown;
    press.window = W().GetHandle();
    press.point = at;
    press.flags = MK_LBUTTON;
    DeliverMessage(press);
  }
  // Both messages are posted and then processed here. A dialog opened by the click runs inside
  // this call, so its answer must be registered beforehand.
  void RightClick(const TPoint& at) {
    testhooks::PostMouse(&W(), TMessage::RButtonDown, at.x, at.y, MK_RBUTTON);
    testhooks::PostMouse(&W(), TMessage::RButtonUp, at.x, at.y, 0);
    testhooks::ProcessMessages(30);
  }
  // The change is on the screen: the last repaint shows the points with
  // the curve drawn anew through all of them.
  void ExpectShownAndFitted(const std::vector<LdVec2>& points) {
    PointsWin& w = W();
    // Guards the back() below. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(w.repaints.empty());
    const Repaint& last = w.repaints.back();
    EXPECT_TRUE(Same(last.points, points)) << Text(last.points);
    EXPECT_TRUE(last.itemLayerRedrawn);
    // The points must agree exactly, but the curve goes through a computed fit, so it is allowed a
    // rounding error.
    EXPECT_LT(static_cast<double>(last.miss), 1e-12);
  }
};

// ---- the point under the mouse ------------------------------------------------------------------

TEST_F(LagrangePointsTest, TheFirstPointCloserThanFourPixelsIsTaken) {
  PointsWin& w = MakeEditing();
  const LdVec2 u = w.UnitsPerPixel;
  // The offsets are in pixels and are scaled to world units in the loop: 3.9 pixels in x are
  // 0.156. The second row lies about 5.5 pixels away in a straight line and still counts, so the
  // reach is measured for each axis by itself, as a square and not a circle.
  struct Row {
    const char* what;
    long double dx, dy;  // pixels from point 1
    int expected;
  } rows[] = {
      {"on it", 0, 0, 1},
      {"3.9 pixels off both ways", 3.9L, -3.9L, 1},
      {"4.1 pixels off in x", 4.1L, 0, -1},
      {"4.1 pixels off in y", 0, 4.1L, -1},
      {"far from every point", 100, 100, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(w.FindLagrangePoint(r.dx * u.x, -6 + r.dy * u.y), r.expected);
  }
  // Point 2 brought within reach of point 1: the lower index wins.
  SetPoints(w, {{-7, 0}, {0, -6}, {2 * u.x, -6}});
  // Point 2 now sits two pixels right of point 1, so a place one pixel along is equally near to
  // both.
  EXPECT_EQ(w.FindLagrangePoint(u.x, -6), 1);
  // Three pixels from point 1 and one from point 2: the first point within reach is taken, not the
  // nearest.
  EXPECT_EQ(w.FindLagrangePoint(3 * u.x, -6), 1);
  // Five pixels are beyond the reach of point 1, while point 2 is three away.
  EXPECT_EQ(w.FindLagrangePoint(5 * u.x, -6), 2);
  // Outside the mode there is no edited polynomial.
  testhooks::PressKey(&w, 'F', true);
  // The very place of point 1, which was found above while the mode was on.
  EXPECT_EQ(w.FindLagrangePoint(0, -6), -1);
}

// ---- dragging ---------------------------------------------------------------------------------

TEST_F(LagrangePointsTest, ADraggedPointFollowsEveryMessageAndTheCurveFollowsIt) {
  PointsWin& w = MakeEditing();
  const TPoint start = PixelOfPoint(1);
  // The last position comes twice, to show that a move to the same place is handled like the
  // others.
  const std::vector<TPoint> moves = {{250, 150}, {260, 100}, {260, 100}};
  const TPoint release{300, 120};
  // The press is off by two pixels and one, within reach. The point does not keep that offset:
  // below it is expected exactly under the mouse.
  Drag({start.x + 2, start.y - 1}, moves, release);
  EXPECT_FALSE(w.HasCapture());
  EXPECT_EQ(w.Modified, 1);
  EXPECT_EQ(w.Item(0).opt32, 2);
  const LdVec2 end = World(release);
  EXPECT_TRUE(Same(PointsOf(w.Item(0)), {{-7, 0}, end, {7, 0}}));
  // PointsOf leaves z out, so it is checked here.
  EXPECT_EQ(w.Item(0).meshPoints[1].z, 0);
  // One repaint per message, the repeated position too, each with the curve
  // refitted through the point where it was then.
  std::vector<TPoint> positions = moves;
  positions.push_back(release);
  // Three moves and the release make four repaints. More may follow them, hence no equality; the
  // loop compares the first four in order.
  ASSERT_GE(w.repaints.size(), positions.size());
  for (size_t k = 0; k < positions.size(); ++k) {
    SCOPED_TRACE(k);
    const Repaint& r = w.repaints[k];
    EXPECT_TRUE(Same(r.points, {{-7, 0}, World(positions[k]), {7, 0}})) << Text(r.points);
    EXPECT_TRUE(r.itemLayerRedrawn);
    EXPECT_LT(static_cast<double>(r.miss), 1e-12);
  }
  EXPECT_TRUE(boxes.empty());
}

// The press at (20, 20) is in the upper left corner, far out of reach of the three points, so the
// queued move and release must find no drag to serve.
TEST_F(LagrangePointsTest, APressAwayFromThePointsDragsNothing) {
  PointsWin& w = MakeEditing();
  const std::vector<LdVec2> before = PointsOf(w.Item(0));
  bool held = false;
  // Gathers over all polls, so a capture held only for a moment would be noticed as well.
  testhooks::SetPollHook([&] { held = held || w.HasCapture(); });
  Drag({20, 20}, {{250, 150}}, {300, 120});
  EXPECT_FALSE(held);
  EXPECT_TRUE(Same(PointsOf(w.Item(0)), before));
  EXPECT_EQ(w.Modified, 0);
}

// The desktop may take the capture away in the middle of a drag (another
// grab): the drag ends where the point was, as a release would end it.
TEST_F(LagrangePointsTest, ALostCaptureEndsTheDragWithThePointWhereItWas) {
  PointsWin& w = MakeEditing();
  const TPoint start = PixelOfPoint(2);
  bool held = false, taken = false;
  // Stays idle until the move has shifted point 2 away from x = 7, then takes the capture once.
  // Whether it was held is noted first, as it cannot be told after the release.
  testhooks::SetPollHook([&] {
    if (taken || w.Item(0).meshPoints[2].x == 7) return;
    held = w.HasCapture();
    w.ReleaseCapture();
    taken = true;
  });
  // No button release is queued, so only the loss of the capture can end this drag.
  testhooks::PostMouse(&w, TMessage::MouseMove, 420, 90, MK_LBUTTON);
  testhooks::PumpAtNextPoll();
  Press(start);
  // Removed right after the press because the drag is over by then; the messages left over are
  // processed without it.
  testhooks::SetPollHook(nullptr);
  testhooks::ProcessMessages(30);
  EXPECT_TRUE(held);
  EXPECT_TRUE(taken);
  EXPECT_FALSE(w.HasCapture());
  EXPECT_EQ(w.Modified, 1);
  // The place of the one move that was delivered, near (6.8, 5.5), and not the starting point (7,
  // 0).
  EXPECT_TRUE(Same(PointsOf(w.Item(0)), {{-7, 0}, {0, -6}, World({420, 90})}));
  ExpectShownAndFitted({{-7, 0}, {0, -6}, World({420, 90})});
}

// Dragging onto another point's x: the curve stays as it was while the
// points fix no polynomial, and follows again once they do.
TEST_F(LagrangePointsTest, OnAnotherPointsXTheCurveWaitsThenFollows) {
  PointsWin& w = MakeEditing();
  const TPoint onX = Pixel({7, 3});
  // The case needs exactly equal x values. That holds only because 7 falls on a whole pixel, 17 /
  // 0.04 = 425, so it is checked first.
  ASSERT_EQ(World(onX).x, 7);
  // One move onto the x of point 2, then the release 50 pixels to the left, which is 2 units: the
  // point ends near (5, 3) and the three x values differ again.
  Drag(PixelOfPoint(1), {onX}, {onX.x - 50, onX.y});
  ASSERT_GE(w.repaints.size(), 2u);
  // At the equal x the curve still is the parabola it was.
  EXPECT_EQ(w.repaints[0].points[1].x, 7);
  // The old parabola is 0 at x = 7 while the dragged point is at y = 3, so the miss is about 3.
  EXPECT_GT(static_cast<double>(w.repaints[0].miss), 1);
  EXPECT_LT(static_cast<double>(w.repaints[1].miss), 1e-12);
  ExpectShownAndFitted({{-7, 0}, World({onX.x - 50, onX.y}), {7, 0}});
}

// ---- the right button, coordinates off ---------------------------------------------------------

TEST_F(LagrangePointsTest, TheRightButtonAddsOnEmptySpaceAndDeletesOnAPoint) {
  const LdVec2 u{0.04L, 0.05L};  // units per pixel of the fixture's view
  struct Row {
    const char* what;
    std::vector<LdVec2> points;  // before
    // For a point index the click falls on the pixel of that point in the row's own list.
    int point;  // clicked on this point; -1: at the world point (3, 4)
    // Left empty for the rows that end in a message, which compare with points instead.
    std::vector<LdVec2> after;  // empty: as before
    const char* message;        // null: none
  };
  const std::vector<LdVec2> nine = {{-8, 1}, {-6, 2}, {-4, 0}, {-2, 1}, {0, 3}, {2, 1}, {4, 0}, {6, 2}, {8, 1}};
  std::vector<LdVec2> nineLessThird = nine;
  // Index 2 is (-4, 0), the point that the row with nine points clicks.
  nineLessThird.erase(nineLessThird.begin() + 2);
  const Row rows[] = {
      {"empty space: a new last point there",
       {{-7, 0}, {0, -6}, {7, 0}},
       -1,
       {{-7, 0}, {0, -6}, {7, 0}, {3, 4}},
       nullptr},
      {"a point: it goes and the later ones move down",
       {{-7, 0}, {0, -6}, {7, 0}},
       0,
       {{0, -6}, {7, 0}},
       nullptr},
      {"a point among nine",
       nine,
       2,
       nineLessThird,
       nullptr},
      {"two points keep both", {{-7, 0}, {7, 0}}, 1, {},
       "precisa ao menos"},
      {"nine points take no tenth", nine, -1, {},
       "não há mais espaço"},
  };
  // Each row works in a window of its own, so neither the points nor Modified carry over.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PointsWin& w = MakeEditing();
    // Ties the view to the scale for which (3, 4) is a whole pixel; without that the added point
    // would not be exactly (3, 4).
    ASSERT_EQ(w.UnitsPerPixel.x, u.x);
    SetPoints(w, r.points);
    // Kept after the fit of SetPoints, so the refused rows can show that the coefficients were
    // left alone too.
    const long double c0 = w.Interp.CoefficientTable[0];
    boxes.clear();
    RightClick(r.point >= 0 ? PixelOfPoint(r.point) : Pixel({3, 4}));
    // A refusal must come as one message and change nothing: neither the points, nor the fit, nor
    // the mark for saving.
    if (r.message) {
      EXPECT_EQ(boxes, std::vector<std::string>{r.message});
      EXPECT_TRUE(Same(PointsOf(w.Item(0)), r.points));
      EXPECT_EQ(w.Interp.CoefficientTable[0], c0);
      EXPECT_EQ(w.Modified, 0);
      continue;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Same(PointsOf(w.Item(0)), r.after)) << Text(PointsOf(w.Item(0)));
    EXPECT_EQ(w.Item(0).opt32, static_cast<int16_t>(r.after.size() - 1));
    EXPECT_EQ(w.Modified, 1);
    ExpectShownAndFitted(r.after);
    // With two points left the fit is a line; coefficients above it are 0.
    for (size_t k = r.after.size(); k < 9; ++k) EXPECT_EQ(w.Interp.CoefficientTable[k], 0) << k;
  }
}

// ---- "LAGPT", coordinates on ---------------------------------------------------------------------

TEST_F(LagrangePointsTest, WithCoordinatesTheRightButtonOpensThePointDialog) {
  struct Row {
    const char* what;
    int point;  // clicked 2 pixels right of this point; -1: at (3, 4)
    // What the user does in the dialog. It runs after the checks of caption and fields that are
    // common to all rows.
    std::function<void(testhooks::DialogDriver&)> answer;
    std::vector<LdVec2> after;  // empty: as before
    std::vector<std::string> messages;
  };
  const std::vector<LdVec2> parabola = {{-7, 0}, {0, -6}, {7, 0}};
  // Fields 211 and 212 take x and y, and button 1 is ok. The lambda keeps only the pointers, which
  // is enough for the string literals passed here.
  auto typeAndOk = [](const char* x, const char* y) {
    return [x, y](testhooks::DialogDriver& d) {
      d.Type(211, x);
      d.Type(212, y);
      d.Click(1);
    };
  };
  // The fields accept formulas, so "1+1" moves the point to x = 2. The cancel row types first, to
  // show that a typed value is dropped with the dialog. In the last row ok must leave the dialog
  // open, so it takes button 2 to get out.
  const Row rows[] = {
      {"ok on empty space appends the typed point", -1, typeAndOk("2", "3"), {{-7, 0}, {0, -6}, {7, 0}, {2, 3}}, {}},
      {"ok on a point moves it", 2, typeAndOk("1+1", "-2"), {{-7, 0}, {0, -6}, {2, -2}}, {}},
      {"a point outside the view is taken", -1, typeAndOk("50", "-40"), {{-7, 0}, {0, -6}, {7, 0}, {50, -40}}, {}},
      {"cancelar", 1, [](testhooks::DialogDriver& d) {
         d.Type(211, "5");
         d.Click(2);
       }, {}, {}},
      {"the close box", 1, [](testhooks::DialogDriver& d) { d.Close(); }, {}, {}},
      {"apagar on a point deletes it", 0, [](testhooks::DialogDriver& d) { d.Click(52); }, {{0, -6}, {7, 0}}, {}},
      {"apagar on empty space", -1, [](testhooks::DialogDriver& d) { d.Click(52); }, {}, {"nada a mostrar"}},
      {"a formula it cannot read keeps the dialog open", 1,
       [](testhooks::DialogDriver& d) {
         d.Type(211, "2+");
         d.Click(1);
         EXPECT_TRUE(d.IsOpen());
         d.Click(2);
       },
       {},
       {"dados inconsistentes"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PointsWin& w = MakeEditing();
    ASSERT_TRUE(testhooks::SendCommand(&w, 824));
    // Command 824 is a switch and not a setting, so this also confirms that the flag was 0 before.
    ASSERT_EQ(w.CoordinatesFlag, 1);
    // Two pixels off is within the reach of four but gives another x, so the dialog's fields show
    // whether the point or the mouse position was taken.
    const TPoint at = r.point >= 0 ? TPoint{PixelOfPoint(r.point).x + 2, PixelOfPoint(r.point).y} : Pixel({3, 4});
    // The dialog shows the point itself, not the pixel clicked near it.
    const LdVec2 shown = r.point >= 0 ? parabola[r.point] : World(at);
    char x[64], y[64];
    FormatFixed(shown.x, w.Decimals + 2, w.Decimals, x, sizeof x);
    FormatFixed(shown.y, w.Decimals + 2, w.Decimals, y, sizeof y);
    // The lambda refers to x, y and the row. It runs inside RightClick below, while they still
    // exist.
    testhooks::AnswerDialog("LAGPT", [&](testhooks::DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "coordenadas");
      EXPECT_EQ(d.Text(211), x);
      EXPECT_EQ(d.Text(212), y);
      EXPECT_TRUE(d.IsVisible(52));
      r.answer(d);
    });
    boxes.clear();
    RightClick(at);
    // An answer still pending would mean that the dialog did not open and that none of the checks
    // in the lambda ran.
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    EXPECT_EQ(boxes, r.messages);
    if (r.after.empty()) {
      EXPECT_TRUE(Same(PointsOf(w.Item(0)), parabola));
      EXPECT_EQ(w.Modified, 0);
      continue;
    }
    EXPECT_TRUE(Same(PointsOf(w.Item(0)), r.after)) << Text(PointsOf(w.Item(0)));
    EXPECT_EQ(w.Modified, 1);
    ExpectShownAndFitted(r.after);
  }
}

TEST_F(LagrangePointsTest, NinePointsOpenNoDialogForATenth) {
  PointsWin& w = MakeEditing();
  w.CoordinatesFlag = 1;
  const std::vector<LdVec2> nine = {{-8, 1}, {-6, 2}, {-4, 0}, {-2, 1}, {0, 3}, {2, 1}, {4, 0}, {6, 2}, {8, 1}};
  SetPoints(w, nine);
  int dialogs = 0;
  // This answer is not meant to be used. It counts a dialog that opens against expectation and
  // cancels it, so the test would fail and not wait.
  testhooks::AnswerDialog("LAGPT", [&](testhooks::DialogDriver& d) {
    ++dialogs;
    d.Click(2);
  });
  RightClick(Pixel({5, -5}));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"não há mais espaço"});
  // On one of them the dialog still moves it.
  testhooks::ClearDialogAnswers();
  // The unused answer was cleared just before, or this click would be given that one and the
  // dialog would be cancelled.
  testhooks::AnswerDialog("LAGPT", [](testhooks::DialogDriver& d) {
    d.Type(212, "-1");
    d.Click(1);
  });
  RightClick(PixelOfPoint(8));
  EXPECT_EQ(w.Item(0).meshPoints[8].y, -1);
  // Moving a point keeps the count, so a full list does not stand in the way.
  EXPECT_EQ(w.Item(0).opt32, 8);
}

// ---- the "&Edição" menu ----------------------------------------------------------------------------

TEST_F(LagrangePointsTest, CoordenadasSwitchesWithItsCheckMark) {
  PointsWin& w = MakeEditing();
  // The first pass switches on, the second off again; flag and check mark must agree each time.
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(testhooks::SendCommand(&w, 824));
    const uint8_t on = k == 0 ? 1 : 0;
    EXPECT_EQ(w.CoordinatesFlag, on);
    const testhooks::MenuItemState s = testhooks::GetMenuItemState(&w, 824);
    EXPECT_TRUE(s.found);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.checked, on == 1);
  }
  // The switch is a setting of the window and not a change of the document.
  EXPECT_EQ(w.Modified, 0);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 825).enabled);
}

TEST_F(LagrangePointsTest, VerEquacoesListsTheCoefficientsInTheTextWindow) {
  PointsWin& w = MakeEditing();
  // y = 1 - 2x + x²/4 + x³/2
  SetPoints(w, {{-2, 2}, {0, 1}, {1, -0.25L}, {2, 2}});
  ASSERT_TRUE(testhooks::SendCommand(&w, 825));
  // The same text window serves both polynomials below, so the reference stays good for the second
  // listing.
  TPreTextWin& t = *w.ResultWindow;
  EXPECT_STREQ(t.Text,
               "x^0 :  1.000000000000000\r\n"
               "x^1 :  -2.000000000000000\r\n"
               "x^2 :  0.250000000000000\r\n"
               "x^3 :  0.500000000000000\r\n");
  EXPECT_STREQ(t.FileData->FileName, "lagrange1.txt");
  EXPECT_EQ(t.Named, 0);
  const std::string line = ItemText(w, 0);
  EXPECT_NE(line.find("polinômio1"), std::string::npos) << line;
  // The caption carries the item's own text line, taken from ItemText so that the two cannot drift
  // apart here.
  EXPECT_EQ(std::string(t.GetCaption()), "coeficientes [" + line + "]");
  EXPECT_TRUE(t.IsWindowVisible());
  EXPECT_EQ(t.Hidden, 0);
  // A generated listing does not count as edited, so asking for the next one below raises no
  // question.
  EXPECT_FALSE(t.IsModified());
  EXPECT_EQ(w.Modified, 0);

  // The second polynomial of the window, with nine points.
  testhooks::PressKey(&w, 'F', true);
  ASSERT_TRUE(testhooks::SendCommand(&w, 913));
  ASSERT_EQ(w.LagrangeItem, 1);
  PlotItem& it = w.Item(1);
  // x runs from -4 to 4 and y repeats 0, 1, 2. Distinct x values are what the fit needs.
  for (int k = 0; k < 9; ++k) it.meshPoints[k] = {k - 4.0L, static_cast<long double>(k % 3), 0};
  it.opt32 = 8;
  // The points were written directly, so the coefficients have to be fitted before they are
  // listed.
  w.FitLagrangePolynomial(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 825));
  EXPECT_STREQ(t.FileData->FileName, "lagrange2.txt");
  std::vector<std::string> lines;
  // Cuts the text at each line end and requires one after the last line as well.
  for (const char* p = t.Text; *p;) {
    const char* e = std::strstr(p, "\r\n");
    ASSERT_NE(e, nullptr);
    lines.emplace_back(p, e);
    p = e + 2;
  }
  ASSERT_EQ(lines.size(), 9u);
  // The expected numbers are read from the coefficient table, which now holds the fit of item 1,
  // and written with 15 decimals like the listing.
  for (int k = 0; k < 9; ++k) {
    char value[64];
    FormatFixed(w.Interp.CoefficientTable[k], 17, 15, value, sizeof value);
    EXPECT_EQ(lines[k], "x^" + std::to_string(k) + " :  " + value);
  }
  EXPECT_NE(std::string(t.GetCaption()).find("polinômio2"), std::string::npos) << t.GetCaption();
}

// Notes the user typed into the text window are not thrown away unasked.
TEST_F(LagrangePointsTest, VerEquacoesAsksBeforeReplacingAnEditedText) {
  // With the cancel button the text stays; with button 89 it is replaced although the notes were
  // not saved.
  struct Row {
    const char* what;
    int button;
    bool replaced;
  } rows[] = {{"cancelar", 2, false}, {"não", 89, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PointsWin& w = MakeEditing();
    TPreTextWin& t = *w.ResultWindow;
    t.Edit->SetText("minhas notas");
    // Setting the text alone might not count as an edit, so the control is marked as changed by
    // hand.
    t.Edit->SetModify(true);
    int asked = 0;
    testhooks::AnswerDialog("YNCMBOX", [&](testhooks::DialogDriver& d) {
      ++asked;
      d.Click(r.button);
    });
    ASSERT_TRUE(testhooks::SendCommand(&w, 825));
    EXPECT_EQ(asked, 1);
    // Brings the control's present content into Text, so the comparisons see what the user sees.
    t.ReadControlText();
    EXPECT_EQ(std::strncmp(t.Text, "x^0 :  ", 7) == 0, r.replaced) << t.Text;
    EXPECT_EQ(std::string(t.Text) == "minhas notas", !r.replaced);
    testhooks::ClearDialogAnswers();
  }
}

// ---- the point marks -----------------------------------------------------------------------------

TEST_F(LagrangePointsTest, ThePointMarksAreDiscsOfThePointSizeInThePenColour) {
  struct Row {
    const char* what;
    bool monochrome;
    bool black;
  } rows[] = {{"colour", false, false}, {"monochrome", true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PointsWin& w = MakeEditing();
    PlotItem& it = w.Item(0);
    it.pen.color = 6;
    // The size of the marks; the pixel checks below expect it as the radius.
    it.opt14 = 4;
    // Point 2 two pixels right of the view: no part of its disc is drawn.
    const long double outside = w.ViewBox.xmax + 2 * w.UnitsPerPixel.x;
    // The centre is two pixels outside, so a disc drawn there would still reach into the last
    // columns of the bitmap.
    SetPoints(w, {{-7, 0}, {0, -6}, {outside, 0}});
    w.Monochrome = r.monochrome;
    TBitmap b(kWidth, kHeight);
    b.Fill(Rgb(255, 255, 255));
    {
      // The inner block ends the drawing context before the pixels are read from the bitmap.
      TMemoryDC dc(b);
      w.DrawItemPoints(dc, 0);
    }
    const ColorRef colour = r.black ? Rgb(0, 0, 0) : w.PaletteColor(6);
    // Were the pen white, the background would be counted as marked and the counts would mean
    // nothing.
    ASSERT_NE(colour, Rgb(255, 255, 255));
    int marked = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) marked += b.GetPixel(x, y) == colour;
    for (int k = 0; k < 2; ++k) {
      const TPoint c = PixelOfPoint(k);
      EXPECT_EQ(b.GetPixel(c.x, c.y), colour) << k;
      // Two pixels both ways are about 2.8 from the centre and so inside radius 4; the seven of
      // the next line are outside.
      EXPECT_EQ(b.GetPixel(c.x + 2, c.y - 2), colour) << k;
      EXPECT_EQ(b.GetPixel(c.x + 7, c.y), Rgb(255, 255, 255)) << k;
    }
    const TPoint off = Pixel({outside, 0});
    for (int y = off.y - 8; y <= off.y + 8; ++y)
      for (int x = off.x - 8; x < kWidth; ++x) EXPECT_NE(b.GetPixel(x, y), colour) << x << "," << y;
    // Two discs of radius 4 and nothing else.
    EXPECT_GT(marked, 2 * 30);
    // A disc of radius 4 covers about 50 pixels, so two give about 100. The bounds 60 and 200
    // leave room for how the edge is rounded.
    EXPECT_LT(marked, 2 * 100);
  }
}

// ---- documents ------------------------------------------------------------------------------------

TEST_F(LagrangePointsTest, PointsEditedWithTheMouseComeBackFromTheDocument) {
  PointsWin& w = MakeEditing();
  // The three edits add (3, 4) as the last point, move point 0 to the left and delete (0, -6). The
  // points keep their order of entry, so the list ends with (7, 0) before (3, 4), unsorted in x.
  RightClick(Pixel({3, 4}));
  Drag(PixelOfPoint(0), {{60, 60}}, {40, 200});
  RightClick(PixelOfPoint(1));
  ASSERT_EQ(w.Item(0).opt32, 2);
  ASSERT_EQ(w.Modified, 1);
  const std::vector<LdVec2> edited = PointsOf(w.Item(0));
  EXPECT_TRUE(Same(edited, {World({40, 200}), {7, 0}, {3, 4}})) << Text(edited);
  // Places between and beside the points, so the whole curve is compared and not only where it
  // must pass.
  const long double xs[] = {-6, -1, 0.5, 2, 5};
  long double values[5];
  for (int k = 0; k < 5; ++k) {
    w.Interp.VariableTable[kLetterX] = Complex(xs[k], 0);
    ASSERT_TRUE(EvaluateItemTree(w.Interp, w.Item(0).tree[1], &values[k]));
  }
  const std::string file = Path("editado.kv2");
  // The file name and Named are set directly, and both must stand before SaveDocument runs.
  CopyBounded(w.FileData->FileName, file.c_str());
  w.Named = 1;
  ASSERT_TRUE(w.SaveDocument());
  TPlot2Win& back = Make(file);
  // One item and no more must come back; the comparisons below read item 0.
  ASSERT_EQ(back.Inv->LastUsedIndex, 0);
  EXPECT_EQ(back.Item(0).polynomialFlag, 1);
  EXPECT_TRUE(Same(PointsOf(back.Item(0)), edited)) << Text(PointsOf(back.Item(0)));
  for (int k = 0; k < 5; ++k) {
    back.Interp.VariableTable[kLetterX] = Complex(xs[k], 0);
    long double v = 0;
    ASSERT_TRUE(EvaluateItemTree(back.Interp, back.Item(0).tree[1], &v));
    // The points must return exactly, while the curve may differ by rounding. Each window has its
    // own variable table, so x is set in both.
    EXPECT_NEAR(static_cast<double>(v - values[k]), 0, 1e-13) << xs[k];
  }
  EXPECT_TRUE(boxes.empty());
}
