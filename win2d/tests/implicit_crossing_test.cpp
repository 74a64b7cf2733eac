// One step along the traced unit circle against the line x = 0.5.
#include <gtest/gtest.h>

#include <cmath>

#include "items/orbit_record.h"
#include "traject/orbit_records.h"
#include "win2d/implicit_crossing.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Walks one step along the unit circle with StepImplicitCrossing and checks whether that step met
// the line x = 0.5. SetUp puts both curves into a new window, and Piece turns a start point and a
// signed length into the record that the step reads and changes. A crossing shows up in three
// places, so the tests look at the result code, the record's new start and the separate end point
// together.
class ImplicitCrossingTest : public Plot2Test {
 protected:
  void SetUp() override {
    Plot2Test::SetUp();
    Make();
    circle = AddItem(ItemKind::Implicit, {{2, "x^2+y^2-1"}});
    line = AddItem(ItemKind::Implicit, {{2, "x-0.5"}});
  }
  // A piece of the circle followed counter-clockwise (x' = -F_y, y' = F_x).
  // A negative length runs clockwise.
  OrbitRecord& Piece(LdVec3 start, long double length) {
    // The sign survives only as the direction, 1 or -1, and the duration is the absolute value:
    // -0.5 becomes 0.5 run backwards.
    return *NewFlowOrbit(Win(), circle, start, 0, length < 0 ? -1 : 1, 13, 4, -1, 0, 0, 1, std::fabs(length));
  }
  int circle = -1, line = -1;
};

TEST_F(ImplicitCrossingTest, AStepOverTheLineEndsAtTheCrossing) {
  OrbitRecord& r = Piece({1, 0, 0}, 1.5L);
  // Marker values, compared again at the end: the step must leave these two variables as it found
  // them.
  Win().Interp.VariableTable[24] = Complex(7, 0);
  Win().Interp.VariableTable[25] = Complex(-3, 0);
  LdVec3 end{};
  EXPECT_EQ(StepImplicitCrossing(Win(), circle, r, line, &end), CrossingResult::Found);
  EXPECT_NEAR(static_cast<double>(r.startX), 0.5, 1e-6);
  EXPECT_NEAR(static_cast<double>(std::hypot(r.startX, r.startY)), 1.0, 1e-4);
  // The line also cuts the circle at y = -0.866, so the sign tells the first crossing, at angle
  // pi/3, from its mirror image.
  EXPECT_GT(r.startY, 0);
  // The step's end lies past the line: the gradient field turns at speed 2.
  EXPECT_NEAR(static_cast<double>(end.x), std::cos(3.0), 1e-2);
  EXPECT_LT(r.endT, 1e-20L);
  EXPECT_EQ(Win().Interp.VariableTable[24].re, 7);
  EXPECT_EQ(Win().Interp.VariableTable[25].re, -3);
}

TEST_F(ImplicitCrossingTest, AShortStepFindsNoSignChangeAndKeepsTheStart) {
  // A length of 0.3 turns the point by 0.6 radians, to x = 0.825, which is still right of the
  // line.
  OrbitRecord& r = Piece({1, 0, 0}, 0.3L);
  LdVec3 end{};
  EXPECT_EQ(StepImplicitCrossing(Win(), circle, r, line, &end), CrossingResult::NoSignChange);
  EXPECT_EQ(r.startX, 1);
  EXPECT_EQ(r.startY, 0);
  EXPECT_NEAR(static_cast<double>(r.endT), 0.3, 1e-9);
  EXPECT_NEAR(static_cast<double>(end.x), std::cos(0.6), 1e-2);
}

struct OnLineCase {
  const char* name;
  long double length;  // forwards the circle turns left of the line
  int result;
};

class StartOnTheLineTest : public ImplicitCrossingTest, public ::testing::WithParamInterface<OnLineCase> {};

TEST_P(StartOnTheLineTest, TheStartStaysAndTheEndDecides) {
  const long double y = std::sqrt(3.0L) / 2;
  // The start is at angle pi/3. Length 0.5 adds one radian and ends near x = -0.46; length -0.5
  // takes one off and ends near x = 1.
  OrbitRecord& r = Piece({0.5L, y, 0}, GetParam().length);
  LdVec3 end{};
  EXPECT_EQ(StepImplicitCrossing(Win(), circle, r, line, &end), GetParam().result);
  EXPECT_EQ(r.startX, 0.5L);
  EXPECT_EQ(r.startY, y);
}

INSTANTIATE_TEST_SUITE_P(Steps, StartOnTheLineTest,
                         ::testing::Values(OnLineCase{"endingLeftOfTheLine", 0.5L, CrossingResult::OnBoundary},
                                           OnLineCase{"endingRightOfTheLine", -0.5L, CrossingResult::Found}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ImplicitCrossingTest, AFormulaThatFailsGivesOne) {
  // On the circle x - 2 runs from -3 to -1, so the logarithm has no real value anywhere on the
  // path.
  const int bad = AddItem(ItemKind::Implicit, {{2, "ln(x-2)"}});
  OrbitRecord& r = Piece({1, 0, 0}, 1.5L);
  LdVec3 end{};
  EXPECT_EQ(StepImplicitCrossing(Win(), circle, r, bad, &end), CrossingResult::Unevaluable);
}

}  // namespace
