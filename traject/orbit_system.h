// Systems of point masses under mutual gravity: the data an orbit-system
// item keeps (its option fields, its orbit records and its state array),
// the default three-body system, the derived quantities and the explicit
// Euler sub-steps that move the bodies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "items/plot_item.h"
#include "shell/ldvec.h"

class TPlotWin;
struct OrbitRecord;

// Twelve records at most: eleven bodies and the centre of gravity.
inline constexpr int kOrbitSlots = 12;
inline constexpr int kOrbitMinBodies = 2;
inline constexpr int kOrbitMaxBodies = kOrbitSlots - 1;
inline constexpr uint16_t kOrbitBodyRecordKind = 1219;
inline constexpr int kOrbitCloseEncounter = 130;
inline constexpr long double kOrbitCloseDistance = 0.001L;
// Below this a mass, G or interval counts as none.
inline constexpr long double kOrbitTiny = 1e-16L;
inline constexpr long double kOrbitManyPositions = 2147483647.0L;

// The blocks of the state array; slot = block + record index.
namespace OrbitBlock {
inline constexpr int Position = 0;
inline constexpr int Velocity = 12;
inline constexpr int Mass = 24;  // x: mass (the total for the centre), y: mass fraction
inline constexpr int Display = 36;
inline constexpr int Displacement = 48;
inline constexpr int InitialPosition = 60;
inline constexpr int InitialVelocity = 72;
inline constexpr int LastDisplay = 96;
}  // namespace OrbitBlock

// The item's option fields as the orbit system uses them.
inline int16_t& OrbitBodyCount(PlotItem& it) { return it.opt8; }
inline int16_t& OrbitReference(PlotItem& it) { return it.opt24; }
inline int16_t& OrbitMarkSize(PlotItem& it) { return it.opt26; }
inline uint8_t& OrbitStopsAtBoundary(PlotItem& it) { return it.flag52; }
inline uint8_t& OrbitLive(PlotItem& it) { return it.periodicFlag; }
inline uint8_t& OrbitReferenceMode(PlotItem& it) { return it.polarFlag; }
inline uint8_t& OrbitMarksShown(PlotItem& it) { return it.polynomialFlag; }
inline long double& OrbitPositions(PlotItem& it) { return it.rangeHi[0]; }
inline long double& OrbitCalculations(PlotItem& it) { return it.rangeHi[1]; }
inline long double& OrbitGravity(PlotItem& it) { return it.aux[0]; }
inline long double& OrbitInterval(PlotItem& it) { return it.aux[1]; }
inline long double& OrbitTimeStep(PlotItem& it) { return it.aux[2]; }
inline LdVec3& OrbitSlot(PlotItem& it, int block, int index) { return it.meshPoints[block + index]; }
inline long double& OrbitMass(PlotItem& it, int index) { return it.meshPoints[OrbitBlock::Mass + index].x; }
inline long double& OrbitPairCoefficient(PlotItem& it, int i, int j) { return it.numbers[i * kOrbitSlots + j]; }

// Record index k of the item's list (body order, the centre last); null
// past the end.
OrbitRecord* OrbitSystemRecord(PlotItem& it, int k);
// A record of kind 1219 with its four strings, appended at the end of the
// list; index = its place.
OrbitRecord* AppendOrbitSystemRecord(PlotItem& it, PenSpec pen);
// The name of body i: string 217, a blank and i.
void OrbitBodyName(int i, char* out, size_t cap);

// The default system (three bodies on a circle of radius 2.4 at random
// phases about 2 radians apart) into a new orbit-system item.
void InitOrbitSystem(TPlotWin& win, int item);
void OrbitMassFractions(TPlotWin& win, int item);
// block: OrbitBlock::Position (current state) or InitialPosition.
void OrbitCentreOfMass(TPlotWin& win, int item, int block);
// 0, or kOrbitCloseEncounter when a pair is closer than 0.001 (its entry
// is left as it was).
int OrbitPairCoefficients(TPlotWin& win, int item);
void OrbitVelocityDisplacements(TPlotWin& win, int item);
void OrbitAccelerations(TPlotWin& win, int item);
void OrbitAdvancePositions(TPlotWin& win, int item, bool lastSubStep);
void OrbitDisplayPositions(TPlotWin& win, int item);
// Current state := initial state for every record, the pair table zeroed,
// then the display positions.
void ResetOrbitSystem(TPlotWin& win, int item);

// Whether the item's settings can be run: N in 2..11, the reference in
// 0..N (in reference mode), body masses finite and above 1e-16, G and the
// interval finite and at least 1e-16, dt finite and above 0, positions and
// calculations finite and rounding to 1 or more.
bool OrbitSystemUsable(PlotItem& it);
// After reading a document: the state from the records (start point,
// mass, velocity texts), then mass fractions and centre of mass. False,
// with the arrays not to be used, when the system is not usable.
bool RebuildOrbitSystemFromRecords(TPlotWin& win, int item);
// Before writing a document: each record's start point, mass and velocity
// texts from the initial state. The texts carry 21 significant digits, so
// reading them back gives the same 80-bit values.
void StoreOrbitSystemInRecords(TPlotWin& win, int item);
