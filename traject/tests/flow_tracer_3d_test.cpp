// The flow tracer in space, seen from the observer at (10, 0, 0), where a
// point (0, y, z) shows at (y, z) on the 501 x 501 view of (-5, 5)^2: the
// window's box and the item's box hide parts of a trajectory, a branch of
// an intersection curve followed in its surface's parameter plane, and the
// rows of both kinds of table.
#include <cmath>
#include <memory>
#include <string>

#include "items/orbit_record.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "traject/table_rows.h"
#include "traject/tests/traject_test_win.h"

namespace {

class SpaceTracerTest : public TrajectTest {
 protected:
  void SetUp() override {
    TrajectTest::SetUp();
    Space();
  }
  void Space() {
    Make(501, 501, {-5, 5, -5, 5}, 3);
    win->Camera.boxMin = {-5, -5, -5};
    win->Camera.boxMax = {5, 5, 5};
    // Looking along x at the origin: the view shows y and z.
    win->Camera.boxCentre = {0, 0, 0};
    win->Camera.observer = {10, 0, 0};
    win->Camera.ComputeViewDirection();
    bitmap = MakeBitmap(501, 501);
    dc = std::make_unique<TMemoryDC>();
    dc->SelectObject(*bitmap);
    dc->FillRect(TRect(0, 0, 501, 501), TBrush(RGB(255, 255, 255)));
  }
  void TearDown() override {
    dc.reset();
    bitmap.reset();
    TrajectTest::TearDown();
  }
  PlotItem& SpaceItem(uint16_t kind, std::vector<std::string> trees) {
    PlotItem& it = AddItem(kind, trees);
    it.boxMin = {-5, -5, -5};
    it.boxMax = {5, 5, 5};
    return it;
  }
  OrbitRecord* Record(LdVec3 start, long double duration, int16_t c1 = 0, int16_t c2 = 1, int16_t c3 = 2) {
    return NewFlowOrbit(*win, 0, start, 0, 1, c1, c2, c3, 0, 0, 1, duration);
  }
  int Draw(OrbitRecord* rec, TableText* table = nullptr) {
    bool closed = false;
    long double time = 0;
    return DrawOdeTrajectory(*win, *dc, 0, *rec, &closed, &time, table, 10, 5);
  }
  // Ink within a pixel of (x, y).
  bool InkNear(int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (bitmap->GetPixel(x + dx, y + dy) != RGB(255, 255, 255)) return true;
    return false;
  }
  std::unique_ptr<TBitmap> bitmap;
  std::unique_ptr<TMemoryDC> dc;
};

struct BoxRow {
  const char* name;
  LdVec3 windowMin, windowMax, itemMax;
  int firstInk, lastInk;  // columns of row 200
};

TEST_F(SpaceTracerTest, TheBoxesHideWhatLiesOutsideThemAndTheTraceGoesOn) {
  // y from -4.5 (column 25) to 3.5 (column 425) at z = 1.
  const BoxRow rows[] = {
      {"all inside", {-5, -5, -5}, {5, 5, 5}, {5, 5, 5}, 25, 425},
      {"window box ends at y = 2", {-5, -5, -5}, {5, 2, 5}, {5, 5, 5}, 25, 350},
      {"item box ends at y = -1", {-5, -5, -5}, {5, 5, 5}, {5, -1, 5}, 25, 200},
      {"window box starts at y = -3", {-5, -3, -5}, {5, 5, 5}, {5, 5, 5}, 100, 425},
  };
  for (const BoxRow& row : rows) {
    SCOPED_TRACE(row.name);
    Space();
    PlotItem& it = SpaceItem(310, {"0", "1", "0"});
    win->Camera.boxMin = row.windowMin;
    win->Camera.boxMax = row.windowMax;
    it.boxMax = row.itemMax;
    OrbitRecord* rec = Record({0, -4.5L, 1}, 8);
    EXPECT_EQ(Draw(rec), 0);
    // Hidden parts do not end the trace.
    EXPECT_NEAR(static_cast<double>(rec->endT), 8, 1e-12);
    for (int x = 10; x <= 490; x += 10) {
      const bool inside = x > row.firstInk + 2 && x < row.lastInk - 2;
      const bool outside = x < row.firstInk - 2 || x > row.lastInk + 2;
      if (inside) EXPECT_TRUE(InkNear(x, 200)) << "column " << x;
      if (outside) EXPECT_FALSE(InkNear(x, 200)) << "column " << x;
    }
  }
}

TEST_F(SpaceTracerTest, ATrajectoryComingBackIntoTheBoxIsDrawnAgain) {
  // The circle of radius 3 in the plane x = 0, counter-clockwise from
  // (3, 0) on the view; its top leaves the box z < 2.
  SpaceItem(310, {"0", "-z", "y"});
  win->Camera.boxMax.z = 2;
  OrbitRecord* rec = Record({0, 3, 0}, -1);
  bool closed = false;
  long double time = 0;
  EXPECT_EQ(DrawOdeTrajectory(*win, *dc, 0, *rec, &closed, &time, nullptr, 10, 5), 0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(InkNear(400, 250));   // the start
  EXPECT_FALSE(InkNear(250, 100));  // the top, z = 3
  EXPECT_TRUE(InkNear(100, 250));   // after coming back
  EXPECT_TRUE(InkNear(250, 400));
}

TEST_F(SpaceTracerTest, AnIntersectionBranchFollowsItsParameterRectangle) {
  // The surface (0, t/4, u); the field moves t at unit speed from t = -8
  // inside t in (-10, 16), u in (-5, 5): the branch is the surface's line
  // u = 1 from y = -2 to y = 4 (columns 150 to 450 of row 200), though
  // (t, u) itself leaves the box and the view.
  PlotItem& it = SpaceItem(317, {"0", "t/4", "u", "", "1", "0", "0"});
  it.derivedOp = 152;
  it.rangeLo[0] = -10;
  it.rangeHi[0] = 16;
  it.rangeLo[1] = -5;
  it.rangeHi[1] = 5;
  OrbitRecord* rec = Record({-8, 1, 0}, -1, 4, 5, 6);
  EXPECT_EQ(Draw(rec), 0);
  EXPECT_NEAR(static_cast<double>(rec->endT), 24, 0.05);
  for (int x : {155, 250, 350, 445}) EXPECT_TRUE(InkNear(x, 200)) << x;
  for (int x : {130, 470}) EXPECT_FALSE(InkNear(x, 200)) << x;
  // T is the trace's time, not the surface's parameter.
  EXPECT_EQ(Variable('T'), rec->endT);
}

TEST_F(SpaceTracerTest, TablesOfSpaceTrajectoriesAndOfIntersectionBranches) {
  struct Row {
    const char* name;
    uint16_t kind;
    std::vector<std::string> trees;
    LdVec3 start;
    int16_t codes[3];
    const char* text;
  };
  const Row rows[] = {
      {"space flow: t, x, y, z", 310, {"0", "1", "0"}, {0, -4.5L, 1}, {0, 1, 2},
       "   0.00000   0.00000  -4.50000   1.00000\r\n"
       "   0.02000   0.00000  -4.48000   1.00000\r\n"
       "   0.04000   0.00000  -4.46000   1.00000\r\n"},
      // Surface points, no time column, the start included though (t, u)
      // lies outside the box.
      {"intersection branch: x, y, z", 317, {"0", "t/4", "u", "", "1", "0", "0"}, {-8, 1, 0}, {4, 5, 6},
       "   0.00000  -2.00000   1.00000\r\n"
       "   0.00000  -1.99500   1.00000\r\n"
       "   0.00000  -1.99000   1.00000\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Space();
    PlotItem& it = SpaceItem(row.kind, row.trees);
    it.derivedOp = row.kind == 317 ? 152 : 0;
    it.rangeLo[0] = -10;
    it.rangeHi[0] = 16;
    it.rangeLo[1] = -5;
    it.rangeHi[1] = 5;
    OrbitRecord* rec = Record(row.start, 0.04L, row.codes[0], row.codes[1], row.codes[2]);
    char buffer[4096];
    TableText table(buffer, sizeof buffer);
    EXPECT_EQ(Draw(rec, &table), 0);
    EXPECT_EQ(std::string(table.View()), row.text);
    EXPECT_FALSE(InkNear(250, 200));
  }
}

}  // namespace
