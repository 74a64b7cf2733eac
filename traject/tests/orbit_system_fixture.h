// A trajectory test window holding orbit systems: bodies set by hand and
// positions run without drawing.
#pragma once

#include <cmath>
#include <vector>

#include "items/orbit_record.h"
#include "traject/orbit_system.h"
#include "traject/tests/traject_test_win.h"

struct OrbitBodyState {
  long double m;
  LdVec3 p, v;
};

class OrbitSystemTest : public TrajectTest {
 protected:
  // A default system in the next item slot.
  PlotItem& AddOrbitSystem() {
    PlotItem& it = AddItem(ItemKind::OrbitSystem);
    InitOrbitSystem(*win, win->Inv->LastUsedIndex);
    return it;
  }
  // The item's bodies replaced (records made or dropped to fit), the
  // centre recomputed.
  void SetBodies(PlotItem& it, const std::vector<OrbitBodyState>& bodies) {
    const int n = static_cast<int>(bodies.size());
    while (CountOrbitRecords(it.orbits) < n + 1) AppendOrbitSystemRecord(it, OrbitSystemRecord(it, 0)->orbitPen);
    if (OrbitRecord* last = OrbitSystemRecord(it, n)) {
      FreeOrbitList(last->next);
      last->next = nullptr;
    }
    OrbitBodyCount(it) = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) {
      OrbitSlot(it, OrbitBlock::InitialPosition, i) = bodies[i].p;
      OrbitSlot(it, OrbitBlock::InitialVelocity, i) = bodies[i].v;
      OrbitMass(it, i) = bodies[i].m;
      OrbitSystemRecord(it, i)->stepSize = bodies[i].m;
    }
    Recentre(it);
  }
  // Bodies of mass 1 at these phases on the circle of radius 2.4.
  void PlaceOnCircle(PlotItem& it, const std::vector<long double>& phases) {
    std::vector<OrbitBodyState> bodies;
    for (long double a : phases) {
      bodies.push_back({1, {2.4L * std::cos(a), 2.4L * std::sin(a), 0}, {-0.3L * std::sin(a), 0.3L * std::cos(a), 0}});
    }
    SetBodies(it, bodies);
  }
  void Recentre(PlotItem& it) {
    const int index = static_cast<int>(&it - &win->Item(0));
    OrbitMassFractions(*win, index);
    OrbitCentreOfMass(*win, index, OrbitBlock::InitialPosition);
    OrbitSystemRecord(it, OrbitBodyCount(it))->stepSize = OrbitMass(it, OrbitBodyCount(it));
  }
  // One position of c sub-steps as a run does it.
  int RunPosition(PlotItem& it, int c) {
    const int index = static_cast<int>(&it - &win->Item(0));
    int status = 0;
    for (int s = 1; s <= c && status == 0; ++s) {
      status = OrbitPairCoefficients(*win, index);
      OrbitVelocityDisplacements(*win, index);
      OrbitAccelerations(*win, index);
      OrbitAdvancePositions(*win, index, s == c);
    }
    return status;
  }
};
