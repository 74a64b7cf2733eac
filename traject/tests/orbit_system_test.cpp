// The orbit-system model: default system, derived quantities, the Euler
// sub-steps against an independent loop, and the document round trip of
// the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "shell/helpers.h"
#include "traject/orbit_system.h"
#include "traject/tests/orbit_system_fixture.h"

namespace {

// Checks the orbit-system model by setting up bodies in a plot item, resetting the system and
// advancing it, then reading the state back through block-and-index slots. With n bodies, slots 0
// to n-1 hold the bodies and slot n holds their centre of gravity, so loops that stop at the body
// count leave the centre out. Expected values come from a separate Euler loop, from conserved
// momentum and energy, and from small cases worked by hand. The later tests store the state in the
// item's orbit records, rebuild it from them, and spoil one setting at a time to see the rebuild
// refused.
constexpr int B = OrbitBlock::Position;

using Body = OrbitBodyState;

// Plain explicit Euler on a copy of the bodies: p += v dt with the old v,
// v += a(p_old) dt.
void IndependentEuler(std::vector<Body>& bodies, long double g, long double dt, long long steps) {
  const size_t n = bodies.size();
  for (long long s = 0; s < steps; ++s) {
    // Accelerations start at zero and are summed for all bodies before any body moves; updating
    // positions inside this loop would let later bodies feel a half-advanced system.
    std::vector<LdVec3> a(n);
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        // A body's distance to itself is 0, so this skip also prevents a division by zero.
        if (i == j) continue;
        const LdVec3 d = bodies[j].p - bodies[i].p;
        const long double r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // d already has length r, so dividing by r cubed leaves an inverse-square pull: at
        // distance 2 with g and m equal to 1, 2/8 gives 1/4.
        a[i] = a[i] + (g * bodies[j].m / (r * r * r)) * d;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      // The position must be advanced before the velocity changes. Swapped, the step would use the
      // new velocity, which is a different integrator with a different drift.
      bodies[i].p = bodies[i].p + dt * bodies[i].v;
      bodies[i].v = bodies[i].v + dt * a[i];
    }
  }
}

// Sums mass times velocity over the bodies alone. The centre's slot holds the total mass and the
// mean velocity, so including it would count the momentum twice.
LdVec3 Momentum(PlotItem& it) {
  LdVec3 sum{};
  for (int i = 0; i < OrbitBodyCount(it); ++i) sum = sum + OrbitMass(it, i) * OrbitSlot(it, OrbitBlock::Velocity, i);
  return sum;
}

// Kinetic energy plus pair potential. Starting j at i + 1 takes each pair once: two resting unit
// masses at distance 1 give -1 when G is 1, not -2.
long double Energy(PlotItem& it) {
  const int n = OrbitBodyCount(it);
  long double e = 0;
  for (int i = 0; i < n; ++i) {
    const LdVec3 v = OrbitSlot(it, OrbitBlock::Velocity, i);
    e += 0.5L * OrbitMass(it, i) * (v.x * v.x + v.y * v.y + v.z * v.z);
    for (int j = i + 1; j < n; ++j) {
      const LdVec3 d = OrbitSlot(it, B, j) - OrbitSlot(it, B, i);
      e -= OrbitGravity(it) * OrbitMass(it, i) * OrbitMass(it, j) / std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
  }
  return e;
}

class OrbitSystemModelTest : public OrbitSystemTest {};

TEST_F(OrbitSystemModelTest, DefaultSystemLiesOnTheCircleAndDiffersFromRunToRun) {
  Make();
  // A fixed seed makes the random start angles repeatable for the checks below.
  SeedRandom(7);
  PlotItem& first = AddOrbitSystem();
  ASSERT_EQ(OrbitBodyCount(first), 3);
  EXPECT_EQ(OrbitGravity(first), 1.0L);
  EXPECT_EQ(OrbitInterval(first), 0.002L);
  EXPECT_EQ(OrbitCalculations(first), 100.0L);
  // The sub-step is the interval divided by the calculations per position, 2e-5 here.
  EXPECT_EQ(OrbitTimeStep(first), 0.002L / 100);
  EXPECT_EQ(OrbitPositions(first), 2147483647.0L);
  EXPECT_EQ(OrbitStopsAtBoundary(first), 1);
  EXPECT_EQ(OrbitLive(first), 1);
  EXPECT_EQ(OrbitMarksShown(first), 1);
  EXPECT_EQ(OrbitReferenceMode(first), 0);
  // With three bodies numbered 0 to 2, reference 3 means the centre of gravity.
  EXPECT_EQ(OrbitReference(first), 3);
  EXPECT_EQ(OrbitMarkSize(first), 3);
  ASSERT_EQ(CountOrbitRecords(first.orbits), 4);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const OrbitRecord* rec = OrbitSystemRecord(first, i);
    EXPECT_EQ(rec->orbitKind, 1219);
    EXPECT_EQ(rec->orbitPen.color, 4 + i);
    EXPECT_EQ(rec->orbitPen.width, 1);
    EXPECT_EQ(rec->stepSize, 1.0L);
    EXPECT_EQ(std::string(rec->orbitText[3]), "corpo " + std::to_string(i));
    EXPECT_EQ(std::string(rec->orbitText[2]), "0.0");
    const LdVec3 p = OrbitSlot(first, OrbitBlock::InitialPosition, i);
    EXPECT_NEAR(static_cast<double>(std::hypot(p.x, p.y)), 2.4, 1e-15);
    // atan2 returns angles up to pi, so the third body, placed between 4.7 and 5.2, comes back
    // negative. Adding a full turn restores it: -1.333 becomes 4.95.
    const long double a = std::atan2(p.y, p.x) + (i == 2 ? 2 * M_PIl : 0.0L);
    EXPECT_GT(a, 2 * i + 0.7L);
    EXPECT_LT(a, 2 * i + 1.2L);
    // The velocity is tangential and counterclockwise with speed 0.3, which is the direction (-sin
    // a, cos a).
    const LdVec3 v = OrbitSlot(first, OrbitBlock::InitialVelocity, i);
    EXPECT_NEAR(static_cast<double>(v.x), static_cast<double>(-0.3L * std::sin(a)), 1e-15);
    EXPECT_NEAR(static_cast<double>(v.y), static_cast<double>(0.3L * std::cos(a)), 1e-15);
    EXPECT_EQ(OrbitSlot(first, B, i), p);
  }
  // The fourth record is the centre: its slots were overwritten.
  EXPECT_EQ(std::string(OrbitSystemRecord(first, 3)->orbitText[3]), "centro de gravidade");
  EXPECT_EQ(OrbitSystemRecord(first, 3)->orbitPen.color, 7);
  EXPECT_EQ(OrbitMass(first, 3), 3.0L);
  const LdVec3 c = OrbitSlot(first, OrbitBlock::InitialPosition, 3);
  // Equal masses roughly a third of a turn apart nearly balance, so their centre lies near the
  // origin.
  EXPECT_LT(std::hypot(c.x, c.y), 1.0L);
  const LdVec3 p0 = OrbitSlot(first, OrbitBlock::InitialPosition, 0);
  // The generator is not seeded again, so the second system continues the random sequence and must
  // start elsewhere.
  PlotItem& second = AddOrbitSystem();
  EXPECT_NE(OrbitSlot(second, OrbitBlock::InitialPosition, 0), p0);
}

TEST_F(OrbitSystemModelTest, OneSubStepMovesVelocitiesByDtTowardTheOtherBody) {
  Make();
  PlotItem& it = AddOrbitSystem();
  SetBodies(it, {{1, {0, 0, 0}, {0, 0, 0}}, {1, {1, 0, 0}, {0, 0, 0}}});
  ResetOrbitSystem(*win, 0);
  // A result of 0 means that no pair was too close; the coincident-bodies test gets
  // kOrbitCloseEncounter here.
  EXPECT_EQ(OrbitPairCoefficients(*win, 0), 0);
  EXPECT_EQ(OrbitPairCoefficient(it, 0, 1), 1.0L);
  EXPECT_EQ(OrbitPairCoefficient(it, 1, 0), 1.0L);
  // Displacements are taken before the accelerations change the velocities, and positions are
  // advanced last. This order makes the sub-step explicit Euler.
  OrbitVelocityDisplacements(*win, 0);
  OrbitAccelerations(*win, 0);
  OrbitAdvancePositions(*win, 0, false);
  // A pull of 1 over dt = 2e-5 adds 2e-5 to the speed, with opposite signs for the two bodies.
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::Velocity, 0), LdVec3(2e-5L, 0, 0));
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::Velocity, 1), LdVec3(-2e-5L, 0, 0));
  // w came from the velocities before the sub-step: nothing moved.
  EXPECT_EQ(OrbitSlot(it, B, 0), LdVec3(0, 0, 0));
  EXPECT_EQ(OrbitSlot(it, B, 1), LdVec3(1, 0, 0));
  // Not the last sub-step: the display positions are the reset's.
  OrbitSlot(it, B, 0) = {5, 5, 0};
  OrbitAdvancePositions(*win, 0, false);
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::Display, 0), LdVec3(0, 0, 0));
  // With the last argument true, the working positions are published to both display blocks.
  OrbitAdvancePositions(*win, 0, true);
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::Display, 0), OrbitSlot(it, B, 0));
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::LastDisplay, 0), OrbitSlot(it, B, 0));
}

TEST_F(OrbitSystemModelTest, ThreeBodiesFollowTheIndependentLoopAndKeepMomentum) {
  Make();
  PlotItem& it = AddOrbitSystem();
  PlaceOnCircle(it, {0.95L, 2.95L, 4.95L});
  std::vector<Body> bodies;
  for (int i = 0; i < 3; ++i) {
    // The copy is taken from the initial slots before anything runs, so the independent loop
    // shares the starting state but none of the later steps.
    bodies.push_back({1, OrbitSlot(it, OrbitBlock::InitialPosition, i), OrbitSlot(it, OrbitBlock::InitialVelocity, i)});
  }
  ResetOrbitSystem(*win, 0);
  const LdVec3 c0 = OrbitSlot(it, B, 3);
  const LdVec3 mean = OrbitSlot(it, OrbitBlock::Velocity, 3);
  const int positions = 500, c = 100;
  for (int k = 1; k <= positions; ++k) {
    RunPosition(it, c);
    const LdVec3 p = Momentum(it);
    // Pair forces cancel, so the sum stays at its initial value: -0.3 times the sum of the sines,
    // 0.03194, gives about -0.00958, and 0.3 times the sum of the cosines, -0.1646, gives about
    // -0.0494.
    ASSERT_NEAR(static_cast<double>(p.x), -0.0095805248245740, 1e-14) << k;
    ASSERT_NEAR(static_cast<double>(p.y), -0.0493913011740359, 1e-14) << k;
    // Without outside forces the centre moves in a straight line at the mean velocity; after k
    // positions the elapsed time is k times 0.002.
    const LdVec3 expected = c0 + (k * OrbitInterval(it)) * mean;
    const LdVec3 centre = OrbitSlot(it, B, 3);
    ASSERT_NEAR(static_cast<double>(centre.x), static_cast<double>(expected.x), 1e-12) << k;
    ASSERT_NEAR(static_cast<double>(centre.y), static_cast<double>(expected.y), 1e-12) << k;
  }
  // 500 positions of 100 sub-steps are 50000 steps of 2e-5, so both calculations end at time 1.
  IndependentEuler(bodies, 1, OrbitTimeStep(it), static_cast<long long>(positions) * c);
  for (int i = 0; i < 3; ++i) {
    const LdVec3 p = OrbitSlot(it, OrbitBlock::Display, i);
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(bodies[i].p.x), 1e-13) << i;
    EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(bodies[i].p.y), 1e-13) << i;
  }
  const LdVec3 end0 = OrbitSlot(it, OrbitBlock::Display, 0);
  // Fixed end coordinates also catch a mistake that the model and the independent loop might have
  // in common.
  EXPECT_NEAR(static_cast<double>(end0.x), 1.1200009, 1e-6);
  EXPECT_NEAR(static_cast<double>(end0.y), 2.0880690, 1e-6);
}

// One revolution of an equal-mass binary: the Euler drift of the energy is
// first order in dt.
struct DriftRow {
  // Doubling this halves dt, and a first-order drift must halve with it: 3.55e-4 becomes 1.78e-4.
  long double calculations;
  double relativeRise;
};

class OrbitEnergyDriftTest : public OrbitSystemTest, public ::testing::WithParamInterface<DriftRow> {};

TEST_P(OrbitEnergyDriftTest, EnergyRisesByTheFirstOrderDrift) {
  Make();
  PlotItem& it = AddOrbitSystem();
  // The speed for a circular orbit: at separation 1 the pull is 1, and w squared over the radius,
  // 0.5 / 0.5, is also 1.
  const long double w = std::sqrt(0.5L);
  SetBodies(it, {{1, {0.5L, 0, 0}, {0, -w, 0}}, {1, {-0.5L, 0, 0}, {0, w, 0}}});
  OrbitCalculations(it) = GetParam().calculations;
  // The sub-step is stored separately, so it must be recomputed after the calculations change; 200
  // calculations give 1e-5.
  OrbitTimeStep(it) = OrbitInterval(it) / RoundToInt(OrbitCalculations(it));
  ResetOrbitSystem(*win, 0);
  const long double e0 = Energy(it);
  // Kinetic energy is 2 * 0.5 * 0.5 = 0.5 and the potential is -1, leaving -0.5.
  EXPECT_NEAR(static_cast<double>(e0), -0.5, 1e-18);
  // The period is 2 pi * 0.5 / w, about 4.443, which is 2221 whole intervals of 0.002.
  for (int k = 0; k < 2221; ++k) RunPosition(it, RoundToInt(OrbitCalculations(it)));
  const double rise = static_cast<double>((Energy(it) - e0) / std::fabs(e0));
  EXPECT_NEAR(rise, GetParam().relativeRise, 0.02 * GetParam().relativeRise);
  const LdVec3 p = Momentum(it);
  EXPECT_NEAR(static_cast<double>(p.x), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.y), 0, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Calculations, OrbitEnergyDriftTest,
                         ::testing::Values(DriftRow{100, 3.55e-4}, DriftRow{200, 1.78e-4}));

TEST_F(OrbitSystemModelTest, BodiesAtOnePointStayFiniteAndKeepTheirLastCoefficient) {
  Make();
  PlotItem& it = AddOrbitSystem();
  SetBodies(it, {{1, {0.2L, 0.3L, 0}, {0, 0, 0}}, {1, {0.2L, 0.3L, 0}, {0, 0, 0}}});
  ResetOrbitSystem(*win, 0);
  // At distance 0 no inverse cube exists, so the pair is reported and its table entry is left as
  // it was.
  EXPECT_EQ(OrbitPairCoefficients(*win, 0), kOrbitCloseEncounter);
  // The reset zeroed the table: the entry never written is 0.
  EXPECT_EQ(OrbitPairCoefficient(it, 0, 1), 0.0L);
  for (int k = 0; k < 500; ++k) RunPosition(it, 100);
  for (int b : {0, 12, 36}) {
    // The upper bound is inclusive because index 2 is the centre of this two-body system.
    for (int i = 0; i <= 2; ++i) {
      const LdVec3 s = OrbitSlot(it, b, i);
      EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) << b << " " << i;
    }
  }
}

struct ReferenceRow {
  int16_t reference;
};

class OrbitReferenceTest : public OrbitSystemTest, public ::testing::WithParamInterface<ReferenceRow> {};

TEST_P(OrbitReferenceTest, DisplayPositionsAreRelativeToTheReference) {
  Make();
  PlotItem& it = AddOrbitSystem();
  PlaceOnCircle(it, {0.95L, 2.95L, 4.95L});
  OrbitReferenceMode(it) = 1;
  // The two rows cover a body as origin, 0, and the centre of gravity, 3.
  OrbitReference(it) = GetParam().reference;
  ResetOrbitSystem(*win, 0);
  for (int k = 0; k < 50; ++k) {
    RunPosition(it, 100);
    const LdVec3 origin = OrbitSlot(it, B, GetParam().reference);
    LdVec3 weighted{};
    for (int i = 0; i < 3; ++i) {
      const LdVec3 d = OrbitSlot(it, OrbitBlock::Display, i);
      const LdVec3 expected = OrbitSlot(it, B, i) - origin;
      // Exact equality is expected because the test repeats the same subtraction on the same
      // stored values.
      ASSERT_EQ(d, expected);
      weighted = weighted + OrbitSlot(it, OrbitBlock::Mass, i).y * d;
    }
    if (GetParam().reference == 0) {
      ASSERT_EQ(OrbitSlot(it, OrbitBlock::Display, 0), LdVec3(0, 0, 0));
    } else {
      // The centre-of-mass frame.
      ASSERT_NEAR(static_cast<double>(weighted.x), 0, 1e-15);
      ASSERT_NEAR(static_cast<double>(weighted.y), 0, 1e-15);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, OrbitReferenceTest, ::testing::Values(ReferenceRow{0}, ReferenceRow{3}));

TEST_F(OrbitSystemModelTest, RecordsCarryTheExactStateThroughTheirTexts) {
  Make();
  // Two decimals would turn 1e-13 into 0.00 and cut 1/3 short, so the exact comparisons below fail
  // if the stored texts follow the window's setting.
  win->Decimals = 2;
  PlotItem& it = AddOrbitSystem();
  SetBodies(it, {{2.5L, {1, 2, 0}, {1e-13L, 0.3L, 0}}, {0.75L, {-1, 0.5L, 0}, {1.0L / 3, -2.0L / 7, 0}}});
  const LdVec3 v0 = OrbitSlot(it, OrbitBlock::InitialVelocity, 0);
  const LdVec3 v1 = OrbitSlot(it, OrbitBlock::InitialVelocity, 1);
  const LdVec3 centre = OrbitSlot(it, OrbitBlock::InitialPosition, 2);
  StoreOrbitSystemInRecords(*win, 0);
  // Everything the arrays held is thrown away; the records rebuild it.
  for (int k = 0; k < kOrbitSystemPoints; ++k) it.meshPoints[k] = {};
  ASSERT_TRUE(RebuildOrbitSystemFromRecords(*win, 0));
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::InitialVelocity, 0), v0);
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::InitialVelocity, 1), v1);
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::InitialPosition, 0), LdVec3(1, 2, 0));
  EXPECT_EQ(OrbitMass(it, 0), 2.5L);
  // The centre's mass is the sum 2.5 + 0.75.
  EXPECT_EQ(OrbitMass(it, 2), 3.25L);
  // The centre must come back as the weighted mean; its x is (2.5 - 0.75) / 3.25, about 0.538.
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::InitialPosition, 2), centre);
  // Texts an older writer made read as they are.
  std::strcpy(OrbitSystemRecord(it, 0)->orbitText[1], "0.30");
  ASSERT_TRUE(RebuildOrbitSystemFromRecords(*win, 0));
  // Text 1 of a body's record supplies its initial y velocity.
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::InitialVelocity, 0).y, 0.3L);
}

struct UnusableRow {
  const char* what;
  void (*spoil)(PlotItem&);
};

class OrbitSystemUnusableTest : public OrbitSystemTest, public ::testing::WithParamInterface<UnusableRow> {};

TEST_P(OrbitSystemUnusableTest, DocumentValuesOutsideTheRulesAreRefused) {
  Make();
  PlotItem& it = AddOrbitSystem();
  // The untouched system must be accepted first, so that the refusal afterwards can come from the
  // spoiled field alone.
  ASSERT_TRUE(RebuildOrbitSystemFromRecords(*win, 0));
  GetParam().spoil(it);
  EXPECT_FALSE(RebuildOrbitSystemFromRecords(*win, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OrbitSystemUnusableTest,
    ::testing::Values(
        UnusableRow{"twelve bodies", [](PlotItem& it) { OrbitBodyCount(it) = 12; }},
        UnusableRow{"one body", [](PlotItem& it) { OrbitBodyCount(it) = 1; }},
        UnusableRow{"reference 5 of 3",
                    [](PlotItem& it) {
                      // The mode is switched on as well, since a new system starts with mode 0;
                      // with three bodies, references run from 0 to 3.
                      OrbitReferenceMode(it) = 1;
                      OrbitReference(it) = 5;
                    }},
        UnusableRow{"mass 0", [](PlotItem& it) { OrbitSystemRecord(it, 1)->stepSize = 0; }},
        UnusableRow{"mass NaN", [](PlotItem& it) { OrbitSystemRecord(it, 0)->stepSize = NAN; }},
        UnusableRow{"calculations 0.4", [](PlotItem& it) { OrbitCalculations(it) = 0.4L; }},
        UnusableRow{"positions 0", [](PlotItem& it) { OrbitPositions(it) = 0; }},
        UnusableRow{"positions infinite", [](PlotItem& it) { OrbitPositions(it) = INFINITY; }},
        UnusableRow{"G tiny", [](PlotItem& it) { OrbitGravity(it) = 1e-17L; }},
        UnusableRow{"interval NaN", [](PlotItem& it) { OrbitInterval(it) = NAN; }},
        UnusableRow{"dt 0", [](PlotItem& it) { OrbitTimeStep(it) = 0; }},
        UnusableRow{"records missing",
                    [](PlotItem& it) {
                      // Two of the four records remain. The second record's link is cleared after
                      // the tail is freed, so the list does not lead into released memory.
                      FreeOrbitList(it.orbits->next->next);
                      it.orbits->next->next = nullptr;
                    }}),
    [](const auto& info) {
      std::string s = info.param.what;
      // Test names cannot hold blanks or dots, so "calculations 0.4" becomes "calculations_0_4".
      // The cast keeps a negative char out of isalnum, where it would be undefined.
      for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return s;
    });

}  // namespace
