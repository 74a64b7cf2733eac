// Volumes of solids with known cross-sections between two graphs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "items/marked_points.h"
#include "platform/input_test_hooks.h"
#include "win2d/section_solids.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Index into both Sums and SumTexts of the entry that SectionSolidVolume fills with the volume.
constexpr int kSimpson = 4;

struct VolumeCase {
  const char* name;
  int shape;
  const char* height;
  bool mirrored;
  long double volume;
};

// The base is 2 wide and 1 long, so each volume equals the area of one section: square 2·2 = 4,
// equilateral √3/4·4 = √3, semicircle of radius 1 π/2, rectangle 2·3 = 6, triangle 2·3/2 = 3, half
// ellipse π·1·3/2. Mirroring doubles the area. The height text is empty for shapes whose size
// follows from the base alone.
const VolumeCase kVolumes[] = {
    {"Square", SectionShape::Square, "", false, 4},
    {"SquareMirrored", SectionShape::Square, "", true, 8},
    {"Equilateral", SectionShape::Equilateral, "", false, std::sqrt(3.0L)},
    {"Semicircle", SectionShape::Semicircle, "", false, kPi / 2},
    {"SemicircleMirrored", SectionShape::Semicircle, "", true, kPi},
    {"Rectangle", SectionShape::Rectangle, "3", false, 6},
    {"Isosceles", SectionShape::Isosceles, "3", false, 3},
    {"SemiEllipse", SectionShape::SemiEllipse, "3", false, 3 * kPi / 2},
};

class SectionTest : public Plot2Test {
 protected:
  // f = 2 and g = 0 on [0, 1] in 10 steps.
  TPlot2Win& MakeBase(const char* f = "2") {
    TPlot2Win& w = Make();
    AddItem(ItemKind::Explicit, {{1, f}});
    AddItem(ItemKind::Explicit, {{1, "0"}});
    w.Integration.Interval = {0, 1};
    w.Integration.SubintervalCount = 10;
    return w;
  }
};

class VolumeTable : public SectionTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTable, VolumeAndItsPointOnBothItems) {
  const VolumeCase& c = GetParam();
  TPlot2Win& w = MakeBase();
  ASSERT_EQ(SectionSolidVolume(w, 0, 1, c.shape, c.height, c.mirrored), 0);
  // The section does not change along x, so the rule is exact and the tolerance need only cover
  // rounding.
  EXPECT_NEAR(w.Integration.Sums[kSimpson], c.volume, 1e-15L);
  // The result is marked on both graphs, with the values in the order the label names them.
  for (int i : {0, 1}) {
    const MarkedPoint* p = w.Item(i).marks;
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->markType, 57);
    EXPECT_STREQ(p->markLabel, "(min,max,volume,subint)");
    EXPECT_EQ(p->markValue[0], 0);
    EXPECT_EQ(p->markValue[1], 1);
    EXPECT_NEAR(p->markValue[2], c.volume, 1e-15L);
    EXPECT_EQ(p->markValue[3], 10);
    // One call adds a single point to each item.
    EXPECT_EQ(p->next, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, VolumeTable, ::testing::ValuesIn(kVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionTest, FailuresWriteNothing) {
  struct Case {
    const char* name;
    const char* f;
    int shape;
    const char* height;
    // -1 stands for any nonzero code, used where the compiler's own error number does not matter.
    int expected;
  };
  const Case cases[] = {
      {"height that does not compile", "2", SectionShape::Rectangle, "3+", -1},
      {"unknown shape", "2", 7, "", 6},
      {"undefined integral", "sqrt(x-0.5)", SectionShape::Square, "", 102},
  };
  for (const Case& c : cases) {
    // A new window for each case, so marks or texts from an earlier one cannot affect the checks.
    TPlot2Win& w = MakeBase(c.f);
    // A known text in the result slot reveals even a write of an empty string.
    w.Integration.SumTexts[kSimpson] = "before";
    const int r = SectionSolidVolume(w, 0, 1, c.shape, c.height, false);
    if (c.expected < 0) {
      EXPECT_NE(r, 0) << c.name;
    } else {
      EXPECT_EQ(r, c.expected) << c.name;
    }
    EXPECT_EQ(w.Integration.SumTexts[kSimpson], "before") << c.name;
    EXPECT_EQ(w.Item(0).marks, nullptr) << c.name;
    EXPECT_EQ(w.Item(1).marks, nullptr) << c.name;
  }
}

TEST_F(SectionTest, StoppedWithSWritesNothing) {
  TPlot2Win& w = MakeBase();
  // Polling has to be on, or the key posted by the hook would not interrupt the computation.
  w.SuppressKeyPolling = false;
  testhooks::SetPollHook([&w] {
    testhooks::PostKey(&w, 'S');
    testhooks::PumpAtNextPoll();
  });
  w.Integration.SumTexts[kSimpson] = "before";
  const int r = SectionSolidVolume(w, 0, 1, SectionShape::Square, "", false);
  // The hook holds a reference to w, so it is removed before the window goes away.
  testhooks::SetPollHook(nullptr);
  // 83 is the character code of S: the stopping key is returned as the result.
  EXPECT_EQ(r, 83);
  EXPECT_EQ(w.Integration.SumTexts[kSimpson], "before");
  EXPECT_EQ(w.Item(0).marks, nullptr);
}

}  // namespace

namespace {

struct FacesCase {
  const char* name;
  int shape;
  bool mirrored;
  size_t faces;
  // The lower t limit of the first face and the upper t limit of the last, which together show how
  // a shape is mirrored.
  long double firstT0, lastT1;
};

// A mirrored square keeps four faces and starts t at -1 instead of 0, while a mirrored triangle
// goes from three faces to four. A half round has its arc over 0..π and a flat base; mirrored, the
// curve closes over 0..2π and needs no base, leaving one face.
const FacesCase kFaces[] = {
    {"Square", SectionShape::Square, false, 4, 0, 1},
    {"SquareMirrored", SectionShape::Square, true, 4, -1, 1},
    {"Rectangle", SectionShape::Rectangle, false, 4, 0, 1},
    {"Equilateral", SectionShape::Equilateral, false, 3, 0, 1},
    {"IsoscelesMirrored", SectionShape::Isosceles, true, 4, 0, 1},
    {"Semicircle", SectionShape::Semicircle, false, 2, 0, kPi},
    {"SemiEllipseMirrored", SectionShape::SemiEllipse, true, 1, 0, 2 * kPi},
};

class FacesTable : public SectionTest, public ::testing::WithParamInterface<FacesCase> {};

TEST_P(FacesTable, FacesOfTheSolid) {
  const FacesCase& c = GetParam();
  TPlot2Win& w = MakeBase("x^2+1");
  const uint16_t grid[2] = {6, 8};
  std::vector<SectionFace> faces;
  // The four numbers are the low end, the high end and the parameter slot each end is tied to,
  // with 0 for an end that is not tied.
  ASSERT_EQ(SectionSolidFaces(w, 0, 1, c.shape, "3", c.mirrored, {0, 1, 0, 0}, grid, &faces), 0);
  ASSERT_EQ(faces.size(), c.faces);
  EXPECT_EQ(faces.front().tLow, c.firstT0);
  EXPECT_EQ(faces.back().tHigh, c.lastT1);
  for (const SectionFace& f : faces) {
    EXPECT_EQ(f.x, "u");
    EXPECT_EQ(f.uLow, 0);
    EXPECT_EQ(f.uHigh, 1);
    // X of the formula is the u text, without brackets added.
    EXPECT_EQ((f.y + f.z).find("(u)^2"), std::string::npos) << f.y << " " << f.z;
    // Every x of the items must have been replaced by the u text, since the faces are surfaces in
    // u and t.
    EXPECT_EQ((f.y + f.z).find('x'), std::string::npos) << f.y << " " << f.z;
  }
  const bool round = c.shape == SectionShape::Semicircle || c.shape == SectionShape::SemiEllipse;
  // The last face of a round shape gets twice the first grid count, 6 to 12, to follow the curve;
  // the second count stays at 8.
  EXPECT_EQ(faces.back().grid[0], round ? 12 : 6);
  EXPECT_EQ(faces.back().grid[1], 8);
}

INSTANTIATE_TEST_SUITE_P(Sections, FacesTable, ::testing::ValuesIn(kFaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionTest, SquareFacesAsWritten) {
  TPlot2Win& w = MakeBase();
  const uint16_t grid[2] = {6, 8};
  std::vector<SectionFace> faces;
  ASSERT_EQ(SectionSolidFaces(w, 0, 1, SectionShape::Square, "", false, {0, 1, 0, 0}, grid, &faces), 0);
  ASSERT_EQ(faces.size(), 4u);
  // At t = 0 this is g and at t = 1 it is f, so the face spans the gap between the graphs. Face 0
  // lies at height 0, faces 1 and 2 stand on g and f, and face 3 closes the top at height f - g =
  // 2.
  EXPECT_EQ(faces[0].y, "t(2)+(1-t)(0)");
  EXPECT_EQ(faces[0].z, "0.0");
  EXPECT_EQ(faces[1].y, "0");
  EXPECT_EQ(faces[1].z, "t(2-(0))");
  EXPECT_EQ(faces[2].y, "2");
  EXPECT_EQ(faces[3].y, "t(2)+(1-t)(0)");
  EXPECT_EQ(faces[3].z, "(2-(0))");
  // x^2+1 is written u^2+1.
  TPlot2Win& v = MakeBase("x^2+1");
  ASSERT_EQ(SectionSolidFaces(v, 0, 1, SectionShape::Square, "", false, {0, 1, 0, 0}, grid, &faces), 0);
  EXPECT_EQ(faces[2].y, "u^2+1");
}

TEST_F(SectionTest, TiedEndsAndTooLongFaces) {
  TPlot2Win& w = MakeBase();
  // The low end is tied to A, so the text blends the ends: it gives A at u = 0 and 5 at u = 1.
  const std::string up = SectionUText(w, {0, 5, 1, 0});
  EXPECT_EQ(up.rfind("(A(1-u)+5", 0), 0u) << up;
  EXPECT_EQ(up.substr(up.size() - 2), "u)") << up;
  // A negative end brings its own sign, so the text reads -5 and not +-5.
  const std::string down = SectionUText(w, {0, -5, 1, 0});
  EXPECT_EQ(down.rfind("(A(1-u)-5", 0), 0u) << down;
  // With the high end tied to slot 2, exactly two characters, the closing u and bracket, follow
  // +B.
  EXPECT_EQ(SectionUText(w, {0, -5, 0, 2}).find("+B"), SectionUText(w, {0, -5, 0, 2}).size() - 4);
  EXPECT_EQ(SectionUText(w, {0, 5, 0, 0}), "u");
  // Tied ends run u over [0, 1].
  const uint16_t grid[2] = {6, 8};
  std::vector<SectionFace> faces;
  ASSERT_EQ(SectionSolidFaces(w, 0, 1, SectionShape::Square, "", false, {2, 5, 1, 0}, grid, &faces), 0);
  // The ends 2 and 5 are already inside the x text, so the limits of u are not 2 and 5.
  EXPECT_EQ(faces[0].uLow, 0);
  EXPECT_EQ(faces[0].uHigh, 1);
  EXPECT_EQ(faces[0].x, up);
  // A tied formula that grows past an item text.
  std::string f;
  // Builds a sum of 21 x's. Each is replaced by the longer tied text, which pushes the face's
  // formula over the limit and gives code 20.
  for (int k = 0; k < 20; ++k) f += "x+";
  f += "x";
  TPlot2Win& v = MakeBase(f.c_str());
  // Makes sure the list is not empty beforehand, so its being empty afterwards shows that a failed
  // call clears it.
  faces.push_back({});
  EXPECT_EQ(SectionSolidFaces(v, 0, 1, SectionShape::Square, "", false, {0, 5, 1, 0}, grid, &faces), 20);
  EXPECT_TRUE(faces.empty());
  EXPECT_EQ(SectionSolidFaces(v, 0, 1, 9, "", false, {0, 5, 0, 0}, grid, &faces), 6);
}

}  // namespace

#include "win2d/solid_windows.h"
#include "win3d/plot_s_win.h"

namespace {

TEST_F(SectionTest, SectionWindowGetsEveryFaceOrNone) {
  TPlot2Win& w = MakeBase();
  const uint16_t grid[2] = {6, 8};
  ASSERT_EQ(SectionSolidWindow(w, 0, 1, SectionShape::Square, "", false, {0, 1, 0, 0}, grid), 0);
  TPlotSWin* sw = w.SectionWindow;
  ASSERT_NE(sw, nullptr);
  EXPECT_STREQ(sw->DocName, "secoes.kv3");
  ASSERT_EQ(sw->Inv->LastUsedIndex, 3);
  // Faces are added in the order SectionSolidFaces returns them, so item 3 is the square's top.
  const PlotItem& top = sw->Item(3);
  EXPECT_EQ(top.kind, ItemKind::ParametricSurface);
  EXPECT_STREQ(top.text[0], "u");
  EXPECT_STREQ(top.text[1], "t(2)+(1-t)(0)");
  EXPECT_STREQ(top.text[2], "(2-(0))");
  EXPECT_EQ(top.gridU, 6);
  EXPECT_EQ(top.gridV, 8);
  // Each face is a family (its box never cut) with its vertices computed.
  EXPECT_EQ(top.familyOn, 1);
  ASSERT_NE(top.meshPoints, nullptr);
  // Six by eight cells have 7 rows of 9 vertices, so index 6·9 + 8 = 62 is the last one, where u
  // is at its upper limit.
  EXPECT_NEAR(top.meshPoints[6 * 9 + 8].x, top.rangeHi[1], 1e-15L);
  EXPECT_EQ(sw->Modified, 0);
  // Three free slots do not hold a square's four faces.
  ASSERT_TRUE(sw->ResizeInventory(6, true));
  // The call is refused with 4 before any face is added, so the last index stays at 3.
  EXPECT_EQ(SectionSolidWindow(w, 0, 1, SectionShape::Square, "", false, {0, 1, 0, 0}, grid), 4);
  EXPECT_EQ(sw->Inv->LastUsedIndex, 3);
  // A semicircle needs two.
  ASSERT_EQ(SectionSolidWindow(w, 0, 1, SectionShape::Semicircle, "", false, {0, 1, 0, 0}, grid), 0);
  // Faces are appended to the same window: two more after index 3 end at 5.
  EXPECT_EQ(sw->Inv->LastUsedIndex, 5);
  // A tied end: its slider there runs between the ends.
  ASSERT_TRUE(sw->ResizeInventory(20, true));
  // The low end, -1, is tied to slot 2. That parameter starts at the end's own value and gets the
  // interval -1..4 as its bounds.
  ASSERT_EQ(SectionSolidWindow(w, 0, 1, SectionShape::Semicircle, "", true, {-1, 4, 2, 0}, grid), 0);
  EXPECT_EQ(sw->Interp.VariableTable[2].re, -1);
  EXPECT_EQ(sw->Interp.ParameterLowBounds[2].re, -1);
  EXPECT_EQ(sw->Interp.ParameterHighBounds[2].re, 4);
}

}  // namespace
