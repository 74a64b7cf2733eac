// The guide lines of a 3D point drawn through the point item on the main
// 3D window.
#include <cmath>

#include "win3d/tests/plot3_test_fixture.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

class GuideLines3DTest : public Plot3Test {
 protected:
  // The box is set by hand as the cube from -1 to 1, and the scale, view direction and fit are
  // then computed before anything is projected. The page starts white because Inked takes any
  // other colour as a drawn line.
  void SetUp() override {
    Plot3Test::SetUp();
    TPlot3Win& w = Make();
    w.Camera.boxMin = {-1, -1, -1};
    w.Camera.boxMax = {1, 1, 1};
    w.Camera.boxCentre = {0, 0, 0};
    w.ComputeBoxScale();
    w.Camera.observer = {30, 40, 20};
    w.ComputeViewDirection();
    w.FitViewToBox();
    w.Camera.hideSegments = 0;
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  }
  int Point(const char* a, const char* b, const char* c, int16_t system, int16_t code) {
    const int i = AddItem(ItemKind::SpacePoint, {{0, a}, {1, b}, {2, c}});
    PlotItem& it = Win().Item(i);
    it.opt32 = system;
    it.opt24 = code;
    it.polynomialFlag = 1;
    it.pen = PenSpec{4, 1, 0};
    return i;
  }
  // Projects p and searches the 3 by 3 pixels around it, so a line that rounds to a neighbouring
  // pixel still counts.
  bool Inked(LdVec3 p) {
    TPoint px;
    Win().ProjectToPixel(p, px);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (page.GetPixel(px.x + dx, px.y + dy) != RGB(255, 255, 255)) return true;
    return false;
  }
  // The bitmap stands before dc because members are constructed in declaration order and dc is
  // built on it.
  TBitmap page{kWidth, kHeight};
  TMemoryDC dc{page};
};

TEST_F(GuideLines3DTest, LinesToThePlanesAndToTheOrigin) {
  TPlot3Win& w = Win();
  struct {
    int16_t system, code;
    bool toPlanes, toOrigin, toZAxis;
  } const table[] = {{0, 21, true, false, false}, {0, 128, false, true, false}, {1, 128, false, false, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.code);
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
    // Cylindrical (r, theta, z) = (0.5 sqrt 2, pi / 4, 0.5) is (0.5, 0.5, 0.5) too.
    const int p = row.system == 0 ? Point("0.5", "0.5", "0.5", 0, row.code)
                                  : Point("0.5sqrt(2)", "pi/4", "0.5", 1, row.code);
    const PenSpec before = w.Item(p).pen;
    w.DrawItem(dc, p);
    // From (0.5, 0.5, 0.5) the perpendicular to x = 0 passes (0.25, 0.5, 0.5), the diagonal to the
    // origin (0.2, 0.2, 0.2) and the level line to the z axis (0.2, 0.2, 0.5). Each row also
    // checks that the other lines are absent.
    EXPECT_EQ(Inked({0.25L, 0.5L, 0.5L}), row.toPlanes);
    EXPECT_EQ(Inked({0.5L, 0.5L, 0.25L}), row.toPlanes);
    EXPECT_EQ(Inked({0.2L, 0.2L, 0.2L}), row.toOrigin);
    EXPECT_EQ(Inked({0.2L, 0.2L, 0.5L}), row.toZAxis);
    // Whatever pen the guide lines use, the item must keep its own width and style after drawing.
    EXPECT_EQ(w.Item(p).pen.width, before.width);
    EXPECT_EQ(w.Item(p).pen.style, before.style);
    w.Item(p).visible = 0;
  }
}

TEST_F(GuideLines3DTest, TheArcsOfTheAngles) {
  TPlot3Win& w = Win();
  // Cylindrical theta = pi / 2: the quarter circle at the point's height.
  const int c = Point("0.8", "pi/2", "0.5", 1, 256);
  w.DrawItem(dc, c);
  EXPECT_TRUE(Inked({0.8L * std::cos(kPi / 4), 0.8L * std::sin(kPi / 4), 0.5L}));
  // The mirrored point at -45 degrees stays white, so the arc runs only from 0 to pi / 2.
  EXPECT_FALSE(Inked({0.8L * std::cos(-kPi / 4), 0.8L * std::sin(-kPi / 4), 0.5L}));
  // Spherical phi = pi: the half meridian from pole to pole.
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  w.Item(c).visible = 0;
  const int s = Point("0.8", "0", "pi", 2, 3 * 1024);
  w.DrawItem(dc, s);
  // At phi = pi / 3 the meridian passes about (0.693, 0, 0.4); the next check is its start at phi
  // = 0.
  EXPECT_TRUE(Inked({0.8L * std::sin(kPi / 3), 0, 0.8L * std::cos(kPi / 3)}));
  EXPECT_TRUE(Inked({0, 0, 0.8L}));
}

}  // namespace
