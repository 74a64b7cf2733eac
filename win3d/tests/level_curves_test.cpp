// The level dialog, the level window it drives and the 3D window's
// openers, on the real 3D window.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "platform/controls.h"
#include "platform/input_queue.h"
#include "platform/input_test_hooks.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "interp/expr_node.h"
#include "win3d/cycle_bar.h"
#include "win3d/level_dlg.h"
#include "win3d/level_win.h"
#include "win2d/tests/picture_exports.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// Opens the level dialog on a surface and drives it by its fields and commands. The dialog and the
// level window belong to the 3D window and are looked up afresh by each helper, so the helpers
// follow whichever window Make created last.
class LevelTest : public Plot3Test {
 protected:
  // A surface of the kind over [lo, hi]², compiled with its box.
  int Surface(uint16_t kind, std::vector<std::pair<int, std::string>> texts, long double lo, long double hi) {
    // AddItem receives only the first parameter's range. The second is stored by hand, and the
    // recompute has to come after it so that the box is worked out over the full square.
    const int i = AddItem(kind, texts, lo, hi);
    Win().Item(i).rangeLo[1] = lo;
    Win().Item(i).rangeHi[1] = hi;
    Win().RecomputeItem(i);
    return i;
  }
  // The cast gives null while the window has no dialog, and the same holds for Level(). Tests rely
  // on that to tell that nothing was opened.
  TLevelDlg* Dialog() { return dynamic_cast<TLevelDlg*>(Win().LevelDialog); }
  TLevelWin* Level() { return dynamic_cast<TLevelWin*>(Win().LevelWindow); }
  // Only the texts change here. Nothing is parsed until a command runs, which lets a test enter
  // values that the command must refuse.
  void Fields(const char* low, const char* cur, const char* high, const char* count) {
    TLevelDlg* d = Dialog();
    d->lowEdit->SetText(low);
    d->currentEdit->SetText(cur);
    d->highEdit->SetText(high);
    d->countEdit->SetText(count);
  }
  // Reads the level back from the edit field, so the checks cover what the user sees and not just
  // the dialog's stored number.
  long double Current() {
    char text[64];
    Dialog()->currentEdit->GetText(text, sizeof text);
    return std::strtold(text, nullptr);
  }
  // Keeps the chain's own order, newest branch first. The pointers still belong to the item and go
  // stale once a branch is deleted.
  std::vector<OrbitRecord*> Records(int item) {
    std::vector<OrbitRecord*> out;
    for (OrbitRecord* r = Win().Item(item).orbits; r; r = r->next) out.push_back(r);
    return out;
  }
  // "xx+yy" over [-2, 2]² with the level dialog open on it.
  int Paraboloid() {
    // The level z = c of this surface is the circle of radius sqrt(c), which gives the traced
    // points and pixels a simple exact answer.
    TPlot3Win& w = Make();
    StandardCamera(w);
    const int i = Surface(ItemKind::ExplicitSurface, {{2, "xx+yy"}}, -2, 2);
    w.OpenLevelCurves(static_cast<int16_t>(i));
    return i;
  }
};

TEST_F(LevelTest, TheDialogOpensOnTheZLevelsOfAnExplicitSurface) {
  const int i = Paraboloid();
  TLevelDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->DialogHidden);
  EXPECT_EQ(d->item, i);
  EXPECT_EQ(d->axisFilter, kLevelAxisZ);
  EXPECT_EQ(d->radios[2]->GetCheck(), BF_CHECKED);
  EXPECT_FALSE(d->radios[0]->IsWindowVisible());
  EXPECT_FALSE(d->radios[1]->IsWindowVisible());
  // With nothing typed yet, the starting level is the bottom of the item's box in z.
  EXPECT_EQ(d->current, Win().Item(i).boxMin2.z);
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // caption's prefix and leaves the rest free.
  EXPECT_EQ(std::string(d->GetCaption()).rfind("curvas de nível [", 0), 0u) << d->GetCaption();
}

// Four levels from 0.5 to 2 are (2 - 0.5) / 3 = 0.5 apart: 0.5, 1, 1.5 and 2. Each must leave one
// stored branch.
TEST_F(LevelTest, AutoTracesOneCircleAtEachLevel) {
  const int i = Paraboloid();
  Fields("0.5", "0.5", "2", "4");
  Dialog()->CmAutoLevels();
  // The message is evaluated only if the check fails, that is when boxes has a front element to
  // show.
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  const std::vector<OrbitRecord*> recs = Records(i);
  ASSERT_EQ(recs.size(), 4u);
  std::vector<long double> levels;
  for (const OrbitRecord* r : recs) {
    EXPECT_EQ(r->axisCode, kLevelAxisZ);
    // New branches go to the head of the chain, so inserting at the front turns the order round
    // and gives rising levels.
    levels.insert(levels.begin(), r->startZ);
    // The start point must lie on its own circle: x² + y² equals the level z.
    EXPECT_NEAR(static_cast<double>(r->startX * r->startX + r->startY * r->startY), static_cast<double>(r->startZ),
                1e-3);
  }
  const long double expected[4] = {0.5L, 1, 1.5L, 2};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<double>(levels[k]), static_cast<double>(expected[k]), 1e-3);
  // The current field is left at the last level traced, and lastEntry, an index, is 3 for four
  // list entries.
  EXPECT_NEAR(static_cast<double>(Current()), 2.0, 1e-12);
  EXPECT_TRUE(Dialog()->changed);
  EXPECT_EQ(Dialog()->lastEntry, 3);
  TLevelWin* lw = Level();
  ASSERT_NE(lw, nullptr);
  EXPECT_NE(std::string(lw->FileData->FileName).find("níveis"), std::string::npos);
  EXPECT_STREQ(lw->AxisNames[0], "x");
  EXPECT_STREQ(lw->AxisNames[1], "y");
}

}  // namespace

namespace {

class LevelStepTest : public LevelTest {};

TEST_F(LevelStepTest, NextAndPreviousStepOnTheLevelsAndWrap) {
  Paraboloid();
  struct Row {
    const char* from;
    bool next;
    long double to;
  };
  // Five levels from 0 to 1 are 0.25 apart. A value between levels goes to the nearest one in the
  // chosen direction, as 0.99 to 1, and the ends wrap. From 5, outside the range, next gives 0.25
  // and previous 0.75, the same as stepping from the low and the high end.
  const Row rows[] = {
      {"0.5", true, 0.75L}, {"0.99", true, 1},     {"1", true, 0},     {"0.5", false, 0.25L},
      {"0", false, 1},      {"0.26", false, 0.25L}, {"5", true, 0.25L}, {"5", false, 0.75L},
  };
  for (const Row& r : rows) {
    // Written again for each row, because the command replaces the current field with its result.
    Fields("0", r.from, "1", "5");
    if (r.next)
      Dialog()->CmNextLevel();
    else
      Dialog()->CmPrevLevel();
    EXPECT_NEAR(static_cast<double>(Current()), static_cast<double>(r.to), 1e-12) << r.from << " " << r.next;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LevelStepTest, FieldsThatDoNotFitAreRefusedWithNothingDrawn) {
  const int i = Paraboloid();
  struct Row {
    const char* low;
    const char* cur;
    const char* high;
    const char* count;
    // A pointer to a member function lets one table try the same bad fields on different commands.
    void (TLevelDlg::*command)();
  };
  // In turn: a current level outside [0, 1] for three commands, a single level, an empty range, a
  // count typed as a sum, a number with a trailing letter, and a count above 32767, the largest
  // int16_t. Stepping accepts a current level out of range, but these commands do not.
  const Row rows[] = {
      {"0", "5", "1", "5", &TLevelDlg::CmSearchLevel}, {"0", "5", "1", "5", &TLevelDlg::CmShowCurrent},
      {"0", "5", "1", "5", &TLevelDlg::CmShowAll},     {"0", "0", "1", "1", &TLevelDlg::CmShowAll},
      {"0", "0", "0", "5", &TLevelDlg::CmShowAll},     {"0", "0", "1", "2+1", &TLevelDlg::CmShowAll},
      {"0", "0", "1x", "5", &TLevelDlg::CmShowAll},    {"0", "0", "1", "40000", &TLevelDlg::CmAutoLevels},
  };
  for (const Row& r : rows) {
    boxes.clear();
    Fields(r.low, r.cur, r.high, r.count);
    (Dialog()->*r.command)();
    ASSERT_EQ(boxes.size(), 1u) << r.cur << " " << r.count;
    EXPECT_EQ(boxes[0], "não foi possível compreender");
  }
  // The fields are checked before anything is made: no branch is stored and the level window has
  // not even been created.
  EXPECT_EQ(Win().Item(i).orbits, nullptr);
  EXPECT_EQ(Level(), nullptr);
}

class LevelListTest : public LevelTest {
 protected:
  // Two z levels of the paraboloid traced by "auto".
  int TwoLevels() {
    // Levels 1 and 2 leave two branches, circles of radius 1 and sqrt(2), in the item's chain and
    // in the dialog's list.
    const int i = Paraboloid();
    Fields("1", "1", "2", "2");
    Dialog()->CmAutoLevels();
    return i;
  }
};

TEST_F(LevelListTest, DeleteOneRemovesTheSelectedBranchOnly) {
  const int i = TwoLevels();
  std::vector<OrbitRecord*> before = Records(i);
  ASSERT_EQ(before.size(), 2u);
  // The list and the chain share their order, so entry 1 is before[1].
  Dialog()->list->SetSelIndex(1);
  Dialog()->DeleteOne();
  std::vector<OrbitRecord*> after = Records(i);
  ASSERT_EQ(after.size(), 1u);
  // Comparing addresses shows that the remaining branch is the same record and not a rebuilt copy.
  // before[1] must not be followed any more.
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(Dialog()->lastEntry, 0);
  EXPECT_TRUE(Win().Modified);
}

TEST_F(LevelListTest, DeleteAllTakesTheListedAxisAndCancelPutsThemBack) {
  TPlot3Win& w = Make();
  const int i = Surface(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-1"}}, -1, 1);
  PlotItem& it = w.Item(i);
  // Two x branches and a z branch, as a search would leave them.
  NewFlowOrbit(w, i, {0, 0.5L, 0}, 0, 1, 0, 1, 2, kLevelAxisX, 0, 1, 1);
  NewFlowOrbit(w, i, {0, 0, 0.5L}, 0, 1, 0, 1, 2, kLevelAxisZ, 0, 1, 1);
  NewFlowOrbit(w, i, {0.5L, 0, 0}, 0, 1, 0, 1, 2, kLevelAxisX, 0, 1, 1);
  // The branches are stored before the dialog opens, because cancel returns the item to its state
  // at the opening.
  w.OpenLevelCurves(static_cast<int16_t>(i));
  TLevelDlg* d = Dialog();
  EXPECT_TRUE(d->radios[0]->IsWindowVisible());
  // Only the z branch is listed at first, as the dialog starts on the z axis; the index of the
  // last entry is therefore 0.
  EXPECT_EQ(d->lastEntry, 0);
  // The answer has to be registered before the command that brings the question up. Clicking
  // control 88 agrees to the deletion.
  testhooks::AnswerDialog("YNMBOX", [](testhooks::DialogDriver& dd) { dd.Click(88); });
  d->CmDeleteAll();
  EXPECT_EQ(CountOrbitRecords(it.orbits), 2);
  for (OrbitRecord* r = it.orbits; r; r = r->next) EXPECT_EQ(r->axisCode, kLevelAxisX);
  EXPECT_TRUE(d->changed);
  d->CmCancel();
  // All three branches are back, the deleted z branch along with the two x branches that had
  // stayed.
  EXPECT_EQ(CountOrbitRecords(w.Item(i).orbits), 3);
  EXPECT_TRUE(d->DialogHidden);
}

TEST_F(LevelListTest, ASearchAloneStaysAfterCancel) {
  const int i = Paraboloid();
  Fields("1", "1", "2", "2");
  // The search runs until S: S comes after a few polls.
  int polls = 0;
  // The hook holds polls by reference, so it is taken out again before that variable goes out of
  // scope.
  testhooks::SetPollHook([&] {
    // The comparison is true for one poll only, so S is posted once. The level window must exist
    // by the 40th poll for the search to be stopped this way.
    if (++polls == 40 && Level()) {
      testhooks::PostKey(Level(), 'S');
      testhooks::PumpAtNextPoll();
    }
  });
  Dialog()->CmSearchLevel();
  testhooks::SetPollHook({});
  EXPECT_GE(polls, 40);
  // How many branches the search finds depends on how far it got, so the count is taken here and
  // compared with itself after cancel. Since changed is still false, cancel has nothing to undo.
  const int found = CountOrbitRecords(Win().Item(i).orbits);
  EXPECT_FALSE(Dialog()->changed);
  Dialog()->CmCancel();
  EXPECT_EQ(CountOrbitRecords(Win().Item(i).orbits), found);
}

TEST_F(LevelTest, XLevelsOfAnImplicitSurfaceShowTheYZPlaneWithoutThePointTool) {
  TPlot3Win& w = Make();
  const int i = Surface(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-1"}}, -1, 1);
  w.OpenLevelCurves(static_cast<int16_t>(i));
  TLevelDlg* d = Dialog();
  // z is unchecked before x is checked so that one axis stays selected. AxisChanged is then called
  // directly to carry the new choice into axisFilter.
  d->radios[2]->Uncheck();
  d->radios[0]->Check();
  d->AxisChanged();
  EXPECT_EQ(d->axisFilter, kLevelAxisX);
  Fields("0", "0", "0.5", "2");
  d->CmShowCurrent();
  TLevelWin* lw = Level();
  ASSERT_NE(lw, nullptr);
  // At a fixed x the plane shown is (y, z), so the axis names move on by one from the x and y of a
  // z level.
  EXPECT_STREQ(lw->AxisNames[0], "y");
  EXPECT_STREQ(lw->AxisNames[1], "z");
  EXPECT_EQ(lw->PlaneCode, 6);
  const testhooks::MenuItemState cursor = testhooks::GetMenuItemState(lw, 128);
  // A missing entry could also read as not enabled. Checking found first shows that the point
  // tool's command is there and greyed.
  EXPECT_TRUE(cursor.found);
  EXPECT_FALSE(cursor.enabled);
  const testhooks::MenuItemState gradient = testhooks::GetMenuItemState(lw, 834);
  EXPECT_FALSE(gradient.enabled);
}

}  // namespace

namespace {

// Oracle values to 18 digits (mpmath).
constexpr double kExact = 1e-15;

// Puts the level window into the point tool on a surface whose value and gradient can be worked
// out by hand. Results are checked in the window's fields or as coloured pixels in its top layer.
class PointToolTest : public LevelTest {
 protected:
  // The level window on the z levels of f over [-2, 2]², in the point tool.
  TLevelWin& Tool(const char* f) {
    TPlot3Win& w = Make();
    StandardCamera(w);
    item = Surface(ItemKind::ExplicitSurface, {{2, f}}, -2, 2);
    w.OpenLevelCurves(static_cast<int16_t>(item));
    Fields("-1", "-1", "1", "3");
    Dialog()->CmShowAll();
    // The window is created by the command just run. If the fields were refused there would be
    // none to refer to, so they must stay valid for any f.
    TLevelWin& lw = *Level();
    testhooks::ProcessMessages();
    lw.SetMouseMode(kLevelCursorMode);
    return lw;
  }
  // The answer is set up first and EditCursorPoint then brings up the dialog. Controls 211 and 212
  // take x and y; button 1 accepts the point and 2 cancels it.
  void TypePoint(TLevelWin& lw, const char* x, const char* y, int button) {
    testhooks::AnswerDialog("LAGPT", [=](testhooks::DialogDriver& d) {
      EXPECT_FALSE(d.IsVisible(52));
      d.Type(211, x);
      d.Type(212, y);
      d.Click(button);
    });
    lw.EditCursorPoint(TPoint{5, 5});
  }
  // Texts and arrows get their colours through the window's index table. Comparing with the
  // translated colour avoids fixed values in the tests.
  TColor Colour(TLevelWin& lw, int entry) { return lw.OutputColor(lw.ColourIndexTable[entry], true); }
  // Pixels of the colour in the rectangle of the top layer.
  int CountColour(TLevelWin& lw, TColor c, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are excluded, so neighbouring rectangles such as the left and
    // right halves share no pixel.
    TBitmap* b = lw.Layer(kTopLayer);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += b->GetPixel(x, y) == c;
    return n;
  }
  void Paint(TLevelWin& lw) {
    // The item layer is marked stale first so that the paint draws it afresh instead of reusing
    // it.
    lw.InvalidateLayers(kItemLayer);
    TClientDC dc(lw);
    lw.PaintView(dc);
  }
  int item = -1;
};

// For f = x²y - sin(y) at (1.5, -0.5) the value is -1.125 + 0.4794 = -0.6456 and the gradient
// (2xy, x² - cos(y)) = (-1.5, 1.3724). The starting angle is 2, so the direction is (cos 2, sin
// 2), and its product with the gradient is 0.6242 + 1.2479 = 1.8722.
TEST_F(PointToolTest, TheTypedPointGivesItsValueGradientAndDirectionalDerivative) {
  TLevelWin& lw = Tool("xxy-sin(y)");
  EXPECT_EQ(lw.MouseMode, kLevelCursorMode);
  TypePoint(lw, "1.5", "-0.5", 1);
  EXPECT_NEAR(static_cast<double>(lw.cursorPoint.x), 1.5, kExact);
  EXPECT_NEAR(static_cast<double>(lw.cursorPoint.y), -0.5, kExact);
  EXPECT_NEAR(static_cast<double>(lw.cursorPoint.z), -0.645574461395797, kExact);
  EXPECT_NEAR(static_cast<double>(lw.gradient.x), -1.5, kExact);
  EXPECT_NEAR(static_cast<double>(lw.gradient.y), 1.37241743810962728, kExact);
  EXPECT_NEAR(static_cast<double>(lw.direction.x), -0.416146836547142, kExact);
  EXPECT_NEAR(static_cast<double>(lw.direction.y), 0.909297426825682, kExact);
  EXPECT_NEAR(static_cast<double>(lw.directionalDerivative), 1.87215589982449193, kExact);
  // The value is also left in the cursor item's third tree, which must agree with the z shown.
  EXPECT_NEAR(static_cast<double>(lw.cursorItem.tree[2]->value.re), -0.645574461395797, kExact);

  // Cancel keeps the former point.
  TypePoint(lw, "0", "0", 2);
  EXPECT_NEAR(static_cast<double>(lw.cursor.x), 1.5, kExact);

  // The angle typed into the shown angle dialog.
  EXPECT_TRUE(testhooks::GetMenuItemState(&lw, 835).enabled);
  // The command is a toggle: it shows the angle dialog here, and sending it again at the end hides
  // it.
  testhooks::SendCommand(&lw, 835);
  EXPECT_TRUE(lw.showDirectional);
  auto* angle = dynamic_cast<TPctDlg*>(lw.angleDialog);
  ASSERT_NE(angle, nullptr);
  EXPECT_FALSE(angle->DialogHidden);
  EXPECT_TRUE(angle->IsWindowVisible());
  angle->valueEdit->SetText("7");
  angle->CmOk();
  // A typed angle is brought into one turn: 7 becomes about 0.7168. The derivative follows as -1.5
  // cos 7 + 1.3724 sin 7 = -0.2292.
  const long double theta = 7 - 2 * 3.14159265358979323846264338327950288L;
  EXPECT_NEAR(static_cast<double>(lw.angle), static_cast<double>(theta), kExact);
  EXPECT_NEAR(static_cast<double>(lw.directionalDerivative), -0.229193516828958695, kExact);
  testhooks::SendCommand(&lw, 835);
  EXPECT_FALSE(angle->IsWindowVisible());
}

TEST_F(PointToolTest, ACriticalPointHasNoGradientArrowAndNoDerivative) {
  TLevelWin& lw = Tool("xx+yy");
  TypePoint(lw, "0", "0", 1);
  EXPECT_EQ(lw.gradient.x, 0);
  EXPECT_EQ(lw.gradient.y, 0);
  lw.CmGradient();
  ASSERT_TRUE(lw.showGradient);
  Paint(lw);
  TPoint p;
  lw.WorldToScreen(lw.cursor, &p);
  const TColor g = Colour(lw, 4);
  // The gradient's text is there, no arrow near the point.
  EXPECT_GT(CountColour(lw, g, 0, 0, lw.ClientWidth / 2, 30), 0);
  // A square of 60 pixels around the point holds nothing in the gradient's colour. The text in the
  // top left corner uses the same colour, which is why the two areas are counted separately.
  EXPECT_EQ(CountColour(lw, g, p.x - 30, p.y - 30, p.x + 30, p.y + 30), 0);
  for (long double theta : {0.0L, 1.0L, 2.5L, 4.0L}) {
    lw.angle = theta;
    // Writing angle alone updates nothing; AngleChanged recomputes the derivative. With a zero
    // gradient the result is 0 for every direction.
    lw.AngleChanged();
    EXPECT_EQ(lw.directionalDerivative, 0);
  }
}

TEST_F(PointToolTest, TheCornerTextsAndTheCurveListSurviveRepaints) {
  TLevelWin& lw = Tool("xxy-sin(y)");
  TypePoint(lw, "1.5", "-0.5", 1);
  lw.CmGradient();
  lw.CmDirectional();
  // A stored branch stays the item's only one.
  NewFlowOrbit(Win(), item, {0, 0, 0}, 0, 1, 13, 4, -1, kLevelAxisZ, 0, 1, 1);
  // Painting twice must neither add the window's own cursor item to the branches nor replace the
  // head of the chain.
  OrbitRecord* head = Win().Item(item).orbits;
  for (int k = 0; k < 2; ++k) Paint(lw);
  EXPECT_EQ(Win().Item(item).orbits, head);
  EXPECT_EQ(CountOrbitRecords(head), 1);
  const int w = lw.ClientWidth, h = lw.ClientHeight;
  // Each text has its corner: the value top right, the gradient top left, the angle bottom left
  // and the derivative bottom right. The lower two share a colour and are told apart by position
  // only.
  EXPECT_GT(CountColour(lw, Colour(lw, 1), w / 2, 0, w, 30), 0) << "z =";
  EXPECT_GT(CountColour(lw, Colour(lw, 4), 0, 0, w / 2, 30), 0) << "grad";
  EXPECT_GT(CountColour(lw, Colour(lw, 5), 0, h - 30, w / 2, h), 0) << "teta";
  EXPECT_GT(CountColour(lw, Colour(lw, 5), w / 2, h - 30, w, h), 0) << "derivada";
}

TEST_F(PointToolTest, APressBeyondSixPixelsMovesNothingAndADragEndsAtTheRelease) {
  TLevelWin& lw = Tool("xxy-sin(y)");
  TypePoint(lw, "0", "0", 1);
  TPoint p;
  lw.WorldToScreen(lw.cursor, &p);
  // Seven pixels away is out of reach, so the press does not take hold of the point and no drag
  // starts.
  lw.DragCursor(TPoint{p.x + 7, p.y});
  EXPECT_EQ(lw.cursor.x, 0);
  EXPECT_EQ(lw.cursor.y, 0);
  // The move and the release are queued before the press is handled, because DragCursor follows
  // the mouse itself and returns only at the release.
  testhooks::PostMouse(&lw, TMessage::MouseMove, p.x + 20, p.y + 10, MK_LBUTTON);
  testhooks::PostMouse(&lw, TMessage::LButtonUp, p.x + 30, p.y + 15, 0);
  testhooks::PumpAtNextPoll();
  lw.DragCursor(TPoint{p.x + 3, p.y + 2});
  // The point ends exactly under the release. The offset of (3, 2) between the press and the point
  // is not carried along.
  EXPECT_NEAR(static_cast<double>(lw.cursor.x), static_cast<double>(lw.ScreenToWorldX(p.x + 30)), 1e-12);
  EXPECT_NEAR(static_cast<double>(lw.cursor.y), static_cast<double>(lw.ScreenToWorldY(p.y + 15)), 1e-12);
  // The value has to belong to the final position, which shows that it is recomputed during the
  // drag and not just when a point is typed.
  EXPECT_NEAR(static_cast<double>(lw.cursorPoint.z),
              static_cast<double>(lw.cursor.x * lw.cursor.x * lw.cursor.y - std::sin(lw.cursor.y)), 1e-15);
}

TEST_F(PointToolTest, TheToolLeavesForTheCoordinatesOnAnotherItem) {
  TLevelWin& lw = Tool("xx+yy");
  const int other = Surface(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-1"}}, -1, 1);
  // Switched on by hand so that the change of item has something to switch off.
  lw.showGradient = true;
  // "ver todas" on the other surface's z levels.
  lw.SetupFromParent(static_cast<int16_t>(other), kLevelAxisZ, 0, false, false, false, false);
  EXPECT_EQ(lw.MouseMode, kLevelCoordinatesMode);
  EXPECT_FALSE(lw.showGradient);
  EXPECT_FALSE(testhooks::GetMenuItemState(&lw, 128).enabled);
}

class OpenerTest : public LevelTest {};

TEST_F(OpenerTest, AShownDialogKeepsItsItemAndAClosedOneTakesTheNext) {
  TPlot3Win& w = Make();
  const int a = Surface(ItemKind::ExplicitSurface, {{2, "xx+yy"}}, -2, 2);
  const int b = Surface(ItemKind::ExplicitSurface, {{2, "x-y"}}, -2, 2);
  w.OpenLevelCurves(static_cast<int16_t>(a));
  // The inventory counts as busy while the dialog is open. The second request is then ignored, and
  // the dialog stays on its first item until it is closed.
  EXPECT_FALSE(w.InventoryIdle);
  w.OpenLevelCurves(static_cast<int16_t>(b));
  EXPECT_EQ(Dialog()->item, a);
  Dialog()->CmOk();
  EXPECT_TRUE(w.InventoryIdle);
  EXPECT_TRUE(Dialog()->DialogHidden);
  w.OpenLevelCurves(static_cast<int16_t>(b));
  EXPECT_EQ(Dialog()->item, b);
  EXPECT_FALSE(Dialog()->DialogHidden);
}

TEST_F(OpenerTest, ASecondShowReusesTheWindowWhereTheUserLeftIt) {
  Paraboloid();
  Fields("0", "1", "2", "3");
  Dialog()->CmShowCurrent();
  TLevelWin* lw = Level();
  ASSERT_NE(lw, nullptr);
  // The two zeros are placeholders for the size, ignored because of SWP_NOSIZE; only the position
  // changes.
  lw->SetWindowPos(123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  testhooks::ProcessMessages();
  testhooks::DesktopPlacement moved;
  ASSERT_TRUE(testhooks::GetDesktopPlacement(lw, &moved));
  testhooks::SendCommand(lw, 357);
  EXPECT_FALSE(lw->IsWindowVisible());
  Dialog()->CmShowCurrent();
  // The same object comes back: command 357 had hidden the window without destroying it, so its
  // position on the desktop is still known.
  EXPECT_EQ(Level(), lw);
  EXPECT_TRUE(lw->IsWindowVisible());
  testhooks::DesktopPlacement place;
  ASSERT_TRUE(testhooks::GetDesktopPlacement(lw, &place));
  EXPECT_EQ(place.clientX, moved.clientX);
  EXPECT_EQ(place.clientY, moved.clientY);
}

TEST_F(OpenerTest, ClearingHidesTheLevelToolsAndFreesTheInventory) {
  const int i = Paraboloid();
  Fields("1", "1", "2", "2");
  Dialog()->CmAutoLevels();
  TLevelWin* lw = Level();
  ASSERT_NE(lw, nullptr);
  lw->SetMouseMode(kLevelCursorMode);
  // The angle dialog is opened so that clearing the document has this window to hide as well.
  lw->CmDirectional();
  Win().ClearDocument();
  EXPECT_TRUE(Dialog()->DialogHidden);
  // The dialog's saved branches belong to the cleared item, so they go with it, and the cancel
  // below finds nothing to put back.
  EXPECT_EQ(Dialog()->savedList, nullptr);
  EXPECT_FALSE(lw->IsWindowVisible());
  EXPECT_FALSE(lw->angleDialog->IsWindowVisible());
  EXPECT_TRUE(Win().InventoryIdle);
  // What the tools kept of the freed item does nothing now.
  Dialog()->CmCancel();
  Dialog()->DeleteOne();
  Dialog()->CmShowAll();
  lw->UpdateCursor();
  TClientDC dc(*lw);
  lw->PaintLayers(dc);
  EXPECT_EQ(Win().Inv->LastUsedIndex, -1);
  (void)i;
}

TEST_F(OpenerTest, LevelCountsOfAMeshSurfaceStayWithinItsGrid) {
  TPlot3Win& w = Make();
  const int i = Surface(ItemKind::ParametricSurface, {{0, "t"}, {1, "u"}, {2, "t+u"}}, 0, 1);
  ASSERT_EQ(w.Item(i).gridU, 36);
  ASSERT_EQ(w.Item(i).gridV, 36);
  w.OpenLevelCurves(static_cast<int16_t>(i));
  TLevelDlg* d = Dialog();
  d->radios[2]->Uncheck();
  d->radios[0]->Check();
  d->AxisChanged();
  // x equals t on this surface, so x levels follow the first grid direction. Asking for 200 is
  // refused before the grid is touched, and gridU stays 36.
  Fields("0", "0", "1", "200");
  d->CmShowAll();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "fora dos limites");
  EXPECT_EQ(w.Item(i).gridU, 36);
  Fields("0", "0", "1", "5");
  d->CmShowAll();
  EXPECT_EQ(boxes.size(), 1u);
  // Five levels need four intervals in t. The other direction keeps its 36, and no further message
  // has been added.
  EXPECT_EQ(w.Item(i).gridU, 4);
  EXPECT_EQ(w.Item(i).gridV, 36);
  ASSERT_NE(w.Item(i).meshPoints, nullptr);
  // The mesh of 5 x 37 points at the new count.
  EXPECT_NEAR(static_cast<double>(w.Item(i).meshPoints[5 * 37 - 1].z), 2.0, 1e-12);
}

}  // namespace

namespace {

// Compares the drawn pixels with the exact circles in both directions: each coloured pixel must
// lie on a circle, and each circle must be covered all the way round.
class LevelPixelTest : public LevelTest {
 protected:
  // As the paint message does, after the window's pending events: the
  // offscreen desktop leaves the focus changes of the new window held, and
  // a held loss of activation would stop the tracer.
  void Paint() {
    testhooks::ProcessMessages();
    TLevelWin* lw = Level();
    constexpr unsigned kFocusKinds = MessageKindBit(TMessage::Activate) | MessageKindBit(TMessage::SetFocus) |
                                     MessageKindBit(TMessage::KillFocus);
    // The empty body is intended: every pass takes one focus message out of the queue and drops
    // it.
    for (TMessage m; PeekWindowMessage(lw, kFocusKinds, &m, true);) {
    }
    lw->InvalidateLayers(kItemLayer);
    TClientDC dc(*lw);
    lw->PaintView(dc);
  }
  // The item layer's pixels in the colour the branches are traced in.
  std::vector<TPoint> CurvePixels(int item) {
    TLevelWin* lw = Level();
    // The first branch's pen gives the colour for all of them, so the item must have at least one
    // branch when this is called.
    const TColor c = TracerColour(*lw, Win().Item(item).orbits->orbitPen.color);
    TBitmap* b = lw->Layer(kItemLayer);
    std::vector<TPoint> out;
    for (int y = 0; y < lw->ClientHeight; ++y)
      for (int x = 0; x < lw->ClientWidth; ++x)
        if (b->GetPixel(x, y) == c) out.push_back(TPoint{x, y});
    return out;
  }
  // Pixel distance from p to the circle of radius r about the origin.
  double Distance(TPoint p, long double r) {
    TLevelWin* lw = Level();
    const long double x = lw->ScreenToWorldX(p.x), y = lw->ScreenToWorldY(p.y);
    const long double d = std::hypot(x, y);
    // The compared point lies on the circle along the ray through p, at (rx/d, ry/d). At the
    // centre there is no ray, so (r, 0) is taken instead and the division by zero is avoided.
    const long double qx = d > 0 ? r * x / d : r, qy = d > 0 ? r * y / d : 0;
    return std::hypot(static_cast<double>(lw->WorldToScreenXExact(qx) - p.x),
                      static_cast<double>(lw->WorldToScreenYExact(qy) - p.y));
  }
  // Every pixel near one of the circles, every 5 degrees of each circle
  // near a pixel.
  void ExpectCircles(const std::vector<TPoint>& pixels, std::vector<long double> radii) {
    // Without pixels the first loop would pass with nothing checked. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    ASSERT_FALSE(pixels.empty());
    for (TPoint p : pixels) {
      double best = 1e9;
      for (long double r : radii) best = std::min(best, Distance(p, r));
      ASSERT_LE(best, 1.5) << p.x << "," << p.y;
    }
    TLevelWin* lw = Level();
    for (long double r : radii) {
      // Each circle is probed at 72 angles. A gap in the curve is reported with its radius and
      // angle.
      for (int deg = 0; deg < 360; deg += 5) {
        const long double a = deg * 3.14159265358979323846L / 180;
        const long double px = lw->WorldToScreenXExact(r * std::cos(a)), py = lw->WorldToScreenYExact(r * std::sin(a));
        bool near = false;
        for (TPoint p : pixels) near = near || std::hypot(p.x - static_cast<double>(px), p.y - static_cast<double>(py)) <= 2;
        EXPECT_TRUE(near) << "r " << static_cast<double>(r) << " at " << deg;
      }
    }
  }
};

TEST_F(LevelPixelTest, AllLevelsShowEveryCircleAndTheCurrentOneItsOwn) {
  const int i = Paraboloid();
  Win().Decimals = 4;
  Fields("0.5", "0.5", "2", "4");
  Dialog()->CmAutoLevels();
  Dialog()->CmShowAll();
  Paint();
  // The radii are the square roots of the levels 0.5, 1, 1.5 and 2.
  ExpectCircles(CurvePixels(i), {std::sqrt(0.5L), 1, std::sqrt(1.5L), std::sqrt(2.0L)});
  EXPECT_EQ(Level()->LevelTolerance, std::exp(42.0L));
  Fields("0.5", "1.5", "2", "4");
  Dialog()->CmShowCurrent();
  // For all levels the tolerance is exp(42), about 1.7e18, far beyond any distance between levels.
  // For the current one it falls to 0.001, and of levels 0.5 apart just 1.5 is left, the circle of
  // radius 1.2247.
  EXPECT_NEAR(static_cast<double>(Level()->LevelTolerance), 0.001, 1e-15);
  Paint();
  ExpectCircles(CurvePixels(i), {std::sqrt(1.5L)});
}

TEST_F(LevelPixelTest, ADocumentWithLevelsReadsBackAndWritesTheSameBytes) {
  const int i = Paraboloid();
  Fields("0.5", "0.5", "2", "4");
  Dialog()->CmAutoLevels();
  Dialog()->CmShowAll();
  Paint();
  const std::vector<TPoint> before = CurvePixels(i);
  Dialog()->CmOk();
  const std::string first = Path("levels.kv3"), second = Path("again.kv3");
  TPlot3Win& w = Win();
  CopyBounded(w.FileData->FileName, first.c_str());
  w.Named = 1;
  ASSERT_TRUE(w.SaveDocument());
  // A second window reads the file. The first is still needed below for its boxes, and from here
  // on Win() and Dialog() mean the new one.
  TPlot3Win& r = Make();
  CopyBounded(r.FileData->FileName, first.c_str());
  ASSERT_EQ(r.LoadDocument(), 0);
  ASSERT_EQ(r.Inv->LastUsedIndex, 0);
  // The reader's boxes are ungrown (as for any 3D document).
  r.Item(0).boxMin = w.Item(i).boxMin;
  r.Item(0).boxMax = w.Item(i).boxMax;
  EXPECT_EQ(CountOrbitRecords(r.Item(0).orbits), 4);
  CopyBounded(r.FileData->FileName, second.c_str());
  r.Named = 1;
  ASSERT_TRUE(r.SaveDocument());
  auto bytes = [](const std::string& p) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    std::string s;
    // c is an int so that EOF stays distinct from the byte 255, which a binary document may
    // contain.
    for (int c; f && (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    if (f) std::fclose(f);
    return s;
  };
  const std::string a = bytes(first), b = bytes(second);
  // The index of the first differing byte is worked out only for the failure message, since a
  // mismatch in binary data is hard to print.
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  EXPECT_TRUE(a == b) << "first difference at " << k << " of " << a.size() << " and " << b.size();
  r.OpenLevelCurves(0);
  Fields("0.5", "0.5", "2", "4");
  Dialog()->CmShowAll();
  Paint();
  const std::vector<TPoint> after = CurvePixels(0);
  ASSERT_EQ(after.size(), before.size());
  // Index by index works because CurvePixels scans in a fixed order, row by row and from left to
  // right.
  for (size_t k = 0; k < after.size(); ++k) EXPECT_TRUE(after[k].x == before[k].x && after[k].y == before[k].y);
}

}  // namespace

namespace {

class LevelWindowTest : public LevelTest {};

TEST_F(LevelWindowTest, TheCloseBoxAndFecharHideTheWindowAndItsAngleDialog) {
  Paraboloid();
  Fields("0", "1", "2", "3");
  Dialog()->CmShowCurrent();
  TLevelWin* lw = Level();
  ASSERT_NE(lw, nullptr);
  lw->SetMouseMode(kLevelCursorMode);
  lw->CmDirectional();
  ASSERT_TRUE(lw->angleDialog->IsWindowVisible());
  testhooks::PostClose(lw);
  testhooks::ProcessMessages();
  // Closing only hides the window: its handle remains, and the next command shows it again.
  EXPECT_TRUE(lw->GetHandle());
  EXPECT_FALSE(lw->IsWindowVisible());
  EXPECT_TRUE(lw->Hidden);
  EXPECT_FALSE(lw->angleDialog->IsWindowVisible());
  Dialog()->CmShowCurrent();
  EXPECT_TRUE(lw->IsWindowVisible());
  testhooks::SendCommand(lw, 357);
  EXPECT_FALSE(lw->IsWindowVisible());
}

TEST_F(LevelWindowTest, BitmapFramesShowTheStoredBranchesWithoutASearch) {
  const int i = Paraboloid();
  Fields("1", "1", "2", "2");
  Dialog()->CmShowCurrent();
  PlotItem& it = Win().Item(i);
  // Set by hand so that the zeros afterwards prove that drawing the frame cleared them. No branch
  // was stored before, and the frame must not trace one either.
  it.flag55 = it.flag56 = it.periodicFlag = 1;
  Level()->DrawBMPFrame();
  EXPECT_EQ(it.flag55, 0);
  EXPECT_EQ(it.flag56, 0);
  EXPECT_EQ(it.periodicFlag, 0);
  EXPECT_EQ(it.orbits, nullptr);
}

TEST_F(LevelWindowTest, TheShownAngleDialogTakesTheBarUnits) {
  Paraboloid();
  Fields("0", "1", "2", "3");
  Dialog()->CmShowCurrent();
  TLevelWin* lw = Level();
  lw->SetMouseMode(kLevelCursorMode);
  // Slot 0 holds the units set on the 3D window's bar. Once the angle dialog is shown they are
  // copied to slot 30 in both windows, and the dialog's bar takes its positions from there.
  Win().Tools.BarPositions[0] = 360;
  Win().Tools.BarPages[0] = 15;
  Win().PropagateBarUnits();
  // Hidden: nothing passes.
  EXPECT_NE(lw->Tools.BarPositions[30], 360);
  lw->CmDirectional();
  Win().PropagateBarUnits();
  EXPECT_EQ(Win().Tools.BarPositions[30], 360);
  EXPECT_EQ(lw->Tools.BarPositions[30], 360);
  EXPECT_EQ(lw->Tools.BarPages[30], 15);
  auto* angle = dynamic_cast<TPctDlg*>(lw->angleDialog);
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->bar->Positions(), 360);
}

TEST_F(LevelWindowTest, AnIntersectionInAParameterPlaneListsItsSpacePoints) {
  TPlot3Win& w = Make();
  // A hand-made 317 whose branches lie in (t, u): trees 0..2 the surface
  // (t, u, 0.75).
  const int i = AddItem(ItemKind::Intersection, {});
  PlotItem& it = w.Item(i);
  it.derivedOp = 152;
  // The item owns its trees, so the old ones are released before their pointers are overwritten.
  FreeTree(it.tree[0]);
  FreeTree(it.tree[1]);
  FreeTree(it.tree[2]);
  it.tree[0] = NewCodeNode(NodeCode::LetterT);
  it.tree[1] = NewCodeNode(NodeCode::LetterU);
  it.tree[2] = NewNumberNode(0.75L);
  NewFlowOrbit(w, i, {0.25L, 0.5L, 0}, 0, 1, 13, 4, -1, 0, 0, 1, 1);
  auto d = std::make_unique<T3DIvpDlg>(w, "LEVELS", static_cast<int16_t>(i));
  ASSERT_TRUE(d->Create());
  d->FillList();
  ASSERT_EQ(d->lastEntry, 0);
  const std::string line = d->list->GetString(0);
  char plain[256];
  // The record's own text serves as the contrast. The branch stores (0.25, 0.5, 0), and the list
  // must show it carried through the trees to the space point (0.25, 0.5, 0.75).
  OrbitText(w, *it.orbits, w.Decimals, plain, sizeof plain);
  EXPECT_NE(line, plain);
  EXPECT_NE(line.find("0.75"), std::string::npos) << line;
  // The record keeps (t, u).
  EXPECT_EQ(it.orbits->startX, 0.25L);
  EXPECT_EQ(it.orbits->startZ, 0);
  d->Destroy();
}

}  // namespace

namespace {

class FailingTreeTest : public PointToolTest {};

TEST_F(FailingTreeTest, APointWhereTheTreesFailHasValueAndGradientZero) {
  TLevelWin& lw = Tool("sqrt(x)+y");
  TypePoint(lw, "-1", "0.5", 1);
  EXPECT_EQ(lw.cursorPoint.x, -1);
  // The failing root empties the whole value: z is 0 and not the 0.5 that y alone would give.
  EXPECT_EQ(lw.cursorPoint.z, 0);
  EXPECT_EQ(lw.gradient.x, 0);
  EXPECT_EQ(lw.gradient.y, 0);
  EXPECT_EQ(lw.directionalDerivative, 0);
  // Out of the point tool nothing is recomputed.
  lw.SetMouseMode(kLevelCoordinatesMode);
  // (1, 0.5) is a point where the trees do evaluate, so an update would be noticed. cursorPoint
  // keeps its -1 because the window is in coordinates mode.
  lw.cursor = {1, 0.5L};
  lw.UpdateCursor();
  EXPECT_EQ(lw.cursorPoint.x, -1);
}

}  // namespace

namespace {

// A file that cannot be opened reads as an empty text, so a later search for a part of it fails
// the check.
std::string FileText(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string s;
  for (int c; f && (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
  if (f) std::fclose(f);
  return s;
}

class LevelExportTest : public PointToolTest {};

TEST_F(LevelExportTest, ThePointToolsTextsGoIntoSvgAndEps) {
  TLevelWin& lw = Tool("xxy-sin(y)");
  TypePoint(lw, "1.5", "-0.5", 1);
  lw.CmGradient();
  lw.CmDirectional();
  const std::string svg = Path("niveis.svg"), eps = Path("niveis.eps");
  ASSERT_TRUE(ExportSvgAtWindowSize(lw, svg));
  const std::string text = FileText(svg);
  // The two commands above switch on the gradient, angle and derivative texts. The value's text
  // needs no switch of its own.
  for (const char* part : {"z = ", "grad = [", "teta = ", "derivada = "})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // A result of 0 needs the program to be installed as well as to accept the file, so this test
  // depends on xmllint, rsvg-convert and gs being on the path.
  EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0);
  EXPECT_EQ(std::system(("rsvg-convert -o " + svg + ".png " + svg).c_str()), 0);
  ASSERT_TRUE(ExportEpsAtScaleOne(lw, eps));
  EXPECT_NE(FileText(eps).find("derivada"), std::string::npos);
  EXPECT_EQ(std::system(("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ppmraw -r72 -sOutputFile=" + eps + ".ppm " + eps +
                         " > /dev/null 2>&1")
                            .c_str()),
            0);
}

}  // namespace
