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
constexpr int kSimpson = 4;

struct VolumeCase {
  const char* name;
  int shape;
  const char* height;
  bool mirrored;
  long double volume;
};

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
  EXPECT_NEAR(w.Integration.Sums[kSimpson], c.volume, 1e-15L);
  for (int i : {0, 1}) {
    const MarkedPoint* p = w.Item(i).marks;
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->markType, 57);
    EXPECT_STREQ(p->markLabel, "(min,max,volume,subint)");
    EXPECT_EQ(p->markValue[0], 0);
    EXPECT_EQ(p->markValue[1], 1);
    EXPECT_NEAR(p->markValue[2], c.volume, 1e-15L);
    EXPECT_EQ(p->markValue[3], 10);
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
    int expected;
  };
  const Case cases[] = {
      {"height that does not compile", "2", SectionShape::Rectangle, "3+", -1},
      {"unknown shape", "2", 7, "", 6},
      {"undefined integral", "sqrt(x-0.5)", SectionShape::Square, "", 102},
  };
  for (const Case& c : cases) {
    TPlot2Win& w = MakeBase(c.f);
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
  w.SuppressKeyPolling = false;
  testhooks::SetPollHook([&w] {
    testhooks::PostKey(&w, 'S');
    testhooks::PumpAtNextPoll();
  });
  w.Integration.SumTexts[kSimpson] = "before";
  const int r = SectionSolidVolume(w, 0, 1, SectionShape::Square, "", false);
  testhooks::SetPollHook(nullptr);
  EXPECT_EQ(r, 83);
  EXPECT_EQ(w.Integration.SumTexts[kSimpson], "before");
  EXPECT_EQ(w.Item(0).marks, nullptr);
}

}  // namespace
