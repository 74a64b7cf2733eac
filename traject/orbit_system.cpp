/*
 * Simulates bodies attracting each other by gravity, with the working state in the item's slot
 * blocks and the lasting state in its orbit records. With n bodies, slots 0 to n - 1 are the
 * bodies and slot n is the centre of mass, whose mass is the total. A sub-step needs pair
 * coefficients before accelerations and displacements before positions are advanced. Records and
 * slots are kept in step by the rebuild and store functions, which carry velocities as text
 * because the records have no numeric field for them.
 */
#include "traject/orbit_system.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "items/orbit_record.h"
#include "items/plot_win.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "shell/vectors.h"

namespace {

// Texts 0 to 2 of a record hold the velocity components, text 3 the body's name.
constexpr int kNameText = 3;

bool Finite(long double x) { return std::isfinite(x); }

void SetRecordText(OrbitRecord* rec, int k, const char* text) {
  if (rec->orbitText[k]) CopyBounded(rec->orbitText[k], rec->orbitTextSize[k], text);
}

}  // namespace

// Null for a negative k or one past the end of the list.
OrbitRecord* OrbitSystemRecord(PlotItem& it, int k) {
  OrbitRecord* rec = it.orbits;
  for (int i = 0; rec && i < k; ++i) rec = rec->next;
  return k >= 0 ? rec : nullptr;
}

// Appends at the tail, unlike the factories that prepend, because a record's position in the list
// is its body number. The index is the number of records before it.
OrbitRecord* AppendOrbitSystemRecord(PlotItem& it, PenSpec pen) {
  auto* rec = new OrbitRecord;
  InitOrbitRecord(rec, kOrbitBodyRecordKind, -1, -1, -1, -1, -1, 1);
  AllocOrbitStrings(rec);
  rec->orbitPen = pen;
  int index = 0;
  OrbitRecord** tail = &it.orbits;
  while (*tail) {
    tail = &(*tail)->next;
    ++index;
  }
  rec->orbitIndex = static_cast<uint16_t>(index);
  *tail = rec;
  return rec;
}

void OrbitBodyName(int i, char* out, size_t cap) {
  std::snprintf(out, cap, "%s %d", StringResource(217).c_str(), i);
}

void InitOrbitSystem(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  FreeItemOrbits(&it);
  OrbitBodyCount(it) = 3;
  OrbitGravity(it) = 1.0L;
  OrbitInterval(it) = 0.002L;
  OrbitCalculations(it) = 100;
  // The interval is split into equal sub-steps: 0.002 / 100 = 0.00002.
  OrbitTimeStep(it) = OrbitInterval(it) / RoundToInt(OrbitCalculations(it));
  OrbitPositions(it) = kOrbitManyPositions;
  OrbitStopsAtBoundary(it) = 1;
  OrbitLive(it) = 1;
  OrbitMarksShown(it) = 1;
  OrbitReferenceMode(it) = 0;
  OrbitReference(it) = 3;
  OrbitMarkSize(it) = 3;
  const int bodies = OrbitBodyCount(it);
  // One pass more than there are bodies: with three bodies, the fourth record and slot belong to
  // the centre of mass.
  for (int i = 0; i <= bodies; ++i) {
    PenSpec pen{};
    SetPenSpec(&pen, static_cast<uint16_t>(4 + i), 1, 0);
    OrbitRecord* rec = AppendOrbitSystemRecord(it, pen);
    rec->stepSize = 1.0L;
    // The angles fall in 0.7 to 1.2, 2.7 to 3.2 and 4.7 to 5.2 radians, so the three bodies start
    // well apart. The last pass may land near body 0, but its initial position is replaced by the
    // centre of mass below.
    const long double a = RandomBetween(2 * i + 0.7L, 2 * i + 1.2L);
    const LdVec3 p{2.4L * std::cos(a), 2.4L * std::sin(a), 0};
    // At right angles to the radius, with speed 0.3, so each body starts out moving around the
    // origin.
    const LdVec3 v{-0.3L * std::sin(a), 0.3L * std::cos(a), 0};
    rec->startX = p.x;
    rec->startY = p.y;
    rec->startZ = 0;
    // Initial and running values start equal; ResetOrbitSystem later copies the initial ones back
    // over the running ones.
    OrbitSlot(it, OrbitBlock::InitialPosition, i) = OrbitSlot(it, OrbitBlock::Position, i) = p;
    OrbitSlot(it, OrbitBlock::InitialVelocity, i) = OrbitSlot(it, OrbitBlock::Velocity, i) = v;
    OrbitMass(it, i) = 1.0L;
    char text[kOrbitTextSize];
    win.FormatValue(v.x, text, sizeof text, false);
    SetRecordText(rec, 0, text);
    win.FormatValue(v.y, text, sizeof text, false);
    SetRecordText(rec, 1, text);
    SetRecordText(rec, 2, "0.0");
    if (i < bodies) {
      OrbitBodyName(i, text, sizeof text);
    } else {
      CopyBounded(text, StringResource(218).c_str());
    }
    SetRecordText(rec, kNameText, text);
  }
  // The fractions must come first, since the centre of mass is weighted by them. This call also
  // replaces the provisional mass in slot n by the total.
  OrbitMassFractions(win, item);
  OrbitCentreOfMass(win, item, OrbitBlock::InitialPosition);
}

// Masses 1, 1 and 2 give fractions 0.25, 0.25 and 0.5 in the y components of the mass slots, and a
// total of 4 in slot n. Call it again after any mass changes; the total must not be 0.
void OrbitMassFractions(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  const int n = OrbitBodyCount(it);
  long double total = 0;
  for (int i = 0; i < n; ++i) total += OrbitMass(it, i);
  for (int i = 0; i < n; ++i) OrbitSlot(it, OrbitBlock::Mass, i).y = OrbitMass(it, i) / total;
  OrbitMass(it, n) = total;
}

// Works on the initial or the running state: block names the positions, and the matching
// velocities lie 12 blocks further on. The mass fractions must be up to date.
void OrbitCentreOfMass(TPlotWin& win, int item, int block) {
  PlotItem& it = win.Item(item);
  const int n = OrbitBodyCount(it);
  LdVec3 centre{}, velocity{};
  for (int i = 0; i < n; ++i) {
    const long double fraction = OrbitSlot(it, OrbitBlock::Mass, i).y;
    centre = centre + fraction * OrbitSlot(it, block, i);
    velocity = velocity + fraction * OrbitSlot(it, block + 12, i);
  }
  OrbitSlot(it, block, n) = centre;
  OrbitSlot(it, block + 12, n) = velocity;
}

// Stores g / r^3 rather than g / r^2 because OrbitAccelerations multiplies by the unnormalised
// difference vector, which contributes one factor r. With g = 1 and r = 2 the entry is 0.125, and
// times the distance 2 that gives 0.25, which is 1 / r^2.
int OrbitPairCoefficients(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  const int n = OrbitBodyCount(it);
  const long double g = OrbitGravity(it);
  int status = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const long double r = DistanceVec3(OrbitSlot(it, OrbitBlock::Position, j), OrbitSlot(it, OrbitBlock::Position, i));
      if (r < kOrbitCloseDistance) {
        // The entry is left as it was, which avoids dividing by a tiny distance; the remaining
        // pairs are still computed before the status is returned.
        status = kOrbitCloseEncounter;
      } else if (j > i) {
        OrbitPairCoefficient(it, i, j) = g / (r * r * r);
      } else {
        // The value is symmetric, and row j was finished in an earlier pass because j < i.
        OrbitPairCoefficient(it, i, j) = OrbitPairCoefficient(it, j, i);
      }
    }
  }
  return status;
}

// Uses the velocities as they stand at the call, so calling it before or after OrbitAccelerations
// decides whether the old or the new velocities move the bodies.
void OrbitVelocityDisplacements(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  const long double dt = OrbitTimeStep(it);
  for (int i = 0; i < OrbitBodyCount(it); ++i) {
    OrbitSlot(it, OrbitBlock::Displacement, i) = dt * OrbitSlot(it, OrbitBlock::Velocity, i);
  }
}

// Needs coefficients from the current positions. Only velocities change here, so each body sees
// the same positions whatever the loop order.
void OrbitAccelerations(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  const int n = OrbitBodyCount(it);
  const long double dt = OrbitTimeStep(it);
  for (int i = 0; i < n; ++i) {
    const LdVec3 pi = OrbitSlot(it, OrbitBlock::Position, i);
    LdVec3 sum{};
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      sum = sum + (OrbitPairCoefficient(it, i, j) * OrbitMass(it, j)) * (OrbitSlot(it, OrbitBlock::Position, j) - pi);
    }
    LdVec3& v = OrbitSlot(it, OrbitBlock::Velocity, i);
    v = v + dt * sum;
  }
}

void OrbitAdvancePositions(TPlotWin& win, int item, bool lastSubStep) {
  PlotItem& it = win.Item(item);
  for (int i = 0; i < OrbitBodyCount(it); ++i) {
    LdVec3& p = OrbitSlot(it, OrbitBlock::Position, i);
    p = p + OrbitSlot(it, OrbitBlock::Displacement, i);
  }
  // Follows the move of all bodies and precedes the display step, which may use the centre of mass
  // as its origin.
  OrbitCentreOfMass(win, item, OrbitBlock::Position);
  if (lastSubStep) OrbitDisplayPositions(win, item);
}

// Without a reference the origin stays at zero. Otherwise the reference body, or the centre of
// mass when the reference is n, is subtracted, so a reference body is displayed at the origin.
void OrbitDisplayPositions(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  const int n = OrbitBodyCount(it);
  LdVec3 origin{};
  if (OrbitReferenceMode(it)) origin = OrbitSlot(it, OrbitBlock::Position, OrbitReference(it));
  for (int i = 0; i < n; ++i) {
    const LdVec3 d = OrbitSlot(it, OrbitBlock::Position, i) - origin;
    OrbitSlot(it, OrbitBlock::Display, i) = d;
    OrbitSlot(it, OrbitBlock::LastDisplay, i) = d;
  }
}

void ResetOrbitSystem(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  for (int i = 0; i <= OrbitBodyCount(it); ++i) {
    OrbitSlot(it, OrbitBlock::Position, i) = OrbitSlot(it, OrbitBlock::InitialPosition, i);
    OrbitSlot(it, OrbitBlock::Velocity, i) = OrbitSlot(it, OrbitBlock::InitialVelocity, i);
  }
  // A close pair keeps its entry: without this, the first sub-step of a
  // run would read what the previous run left there.
  for (int k = 0; k < kOrbitSlots * kOrbitSlots; ++k) it.numbers[k] = 0;
  // Last, because it reads the positions just restored.
  OrbitDisplayPositions(win, item);
}

// The kind and the arrays are checked before any setting is read.
bool OrbitSystemUsable(PlotItem& it) {
  if (it.kind != ItemKind::OrbitSystem || !it.meshPoints || !it.numbers || !it.meshAux) return false;
  const int n = OrbitBodyCount(it);
  if (n < kOrbitMinBodies || n > kOrbitMaxBodies) return false;
  if (OrbitReferenceMode(it) && (OrbitReference(it) < 0 || OrbitReference(it) > n)) return false;
  // One record per body plus one for the centre of mass: three bodies need four.
  if (CountOrbitRecords(it.orbits) < n + 1) return false;
  const long double g = OrbitGravity(it), interval = OrbitInterval(it), dt = OrbitTimeStep(it);
  if (!Finite(g) || g < kOrbitTiny || !Finite(interval) || interval < kOrbitTiny) return false;
  if (!Finite(dt) || !(dt > 0)) return false;
  const long double positions = OrbitPositions(it), calculations = OrbitCalculations(it);
  // Judged after rounding, the way InitOrbitSystem uses the calculation count as a divisor: 0.4
  // becomes 0 and is refused.
  if (!Finite(positions) || RoundToInt(positions) < 1) return false;
  if (!Finite(calculations) || RoundToInt(calculations) < 1) return false;
  return true;
}

// The check at the top guarantees n + 1 records, so the lookups below cannot give null. A refusal
// at a later body leaves the slots before it already overwritten.
bool RebuildOrbitSystemFromRecords(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  if (!OrbitSystemUsable(it)) return false;
  const int n = OrbitBodyCount(it);
  for (int i = 0; i <= n; ++i) {
    const OrbitRecord* rec = OrbitSystemRecord(it, i);
    // The last record is exempt because its mass is replaced by the computed total.
    if (i < n && (!Finite(rec->stepSize) || !(rec->stepSize > kOrbitTiny))) return false;
    OrbitSlot(it, OrbitBlock::InitialPosition, i) = {rec->startX, rec->startY, rec->startZ};
    OrbitMass(it, i) = rec->stepSize;
    long double v[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      // A component without text stays 0.
      if (rec->orbitText[k]) ParseLongDouble(&v[k], rec->orbitText[k]);
    }
    OrbitSlot(it, OrbitBlock::InitialVelocity, i) = {v[0], v[1], v[2]};
  }
  OrbitMassFractions(win, item);
  OrbitCentreOfMass(win, item, OrbitBlock::InitialPosition);
  return true;
}

// The counterpart of RebuildOrbitSystemFromRecords; it saves the initial state, not the running
// one.
void StoreOrbitSystemInRecords(TPlotWin& win, int item) {
  PlotItem& it = win.Item(item);
  const int n = OrbitBodyCount(it);
  // Bounded by the slot count as well as by the record list, since this function does not call
  // OrbitSystemUsable first.
  for (int i = 0; i <= n && i < kOrbitSlots; ++i) {
    OrbitRecord* rec = OrbitSystemRecord(it, i);
    if (!rec) break;
    const LdVec3 p = OrbitSlot(it, OrbitBlock::InitialPosition, i);
    const LdVec3 v = OrbitSlot(it, OrbitBlock::InitialVelocity, i);
    rec->startX = p.x;
    rec->startY = p.y;
    rec->startZ = p.z;
    rec->stepSize = OrbitMass(it, i);
    const long double parts[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
      char text[64];
      // 21 significant digits are enough for an 80-bit extended value to survive the trip through
      // text unchanged.
      std::snprintf(text, sizeof text, "%.21Lg", parts[k]);
      SetRecordText(rec, k, text);
    }
  }
}
