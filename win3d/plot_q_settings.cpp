// The 3D settings in the settings block of "kv3.ini": what goes into which
// entry when the window is destroyed, and how the entries come back, each
// brought into its range, once the file was read at set-up.
#include <cmath>
#include <cstdint>

#include "shell/helpers.h"
#include "win3d/plot_q_win.h"

namespace {

constexpr uint16_t kTrajectoryMode = 122;
constexpr int16_t kRecentreMode = 125;

int32_t Flag(bool on) { return on ? 1 : 0; }

template <class T>
void ClampOr(T& field, int32_t entry, int32_t lo, int32_t hi, T otherwise) {
  field = (entry < lo || entry > hi) ? otherwise : static_cast<T>(entry);
}

// A real that is not a number keeps the field as it is.
void CopyFinite(long double& field, long double entry) {
  if (std::isfinite(entry)) field = entry;
}

}  // namespace

void TPlotQWin::PackWindowSettings() {
  TPlot111Win::PackWindowSettings();
  int32_t* a0 = Settings.A[0];
  a0[19] = DocumentKind;
  int32_t backgrounds = 0, place = 1;
  for (TPlot1Win* t : TimeWindows) {
    if (t) backgrounds += place * t->ColourIndexTable[0];
    place *= 100;
  }
  a0[20] = backgrounds;

  // A window in trajectory mode reopens recentring, and stays so now.
  if (MouseMode == kTrajectoryMode) SetMouseMode(kRecentreMode);
  int32_t* a1 = Settings.A[1];
  a1[0] = MouseMode;
  a1[1] = Flag(AxisNamesShown);
  a1[2] = LineThickness;
  a1[3] = Camera.turnFrames;
  a1[4] = Carry.stereo[0];
  a1[5] = Carry.stereo[1];
  a1[6] = Decimals;
  a1[7] = Flag(MinusReplace);
  a1[8] = MinusChar;
  a1[9] = Carry.stereo[2];
  a1[10] = TickSizePx;
  for (int k : {11, 13, 15, 16, 18, 19}) a1[k] = 0;
  a1[12] = Tools.IvpDelay;
  a1[14] = Camera.marchSteps;
  a1[17] = FieldWidth;
  a1[20] = Flag(Trajectory.StopOnReversal);

  int32_t* a2 = Settings.A[2];
  a2[0] = 0;
  a2[1] = 0;
  a2[2] = PiChar;
  a2[3] = FrameDelay;
  a2[4] = Flag(TicksShown);
  a2[5] = Flag(AxisArrowFlag);
  a2[6] = Flag(HighResEmf);
  a2[7] = Flag(AxesShown);
  a2[8] = Flag(Camera.hideParametric);

  long double* b1 = Settings.B[1];
  b1[0] = Camera.observer.x;
  b1[1] = Camera.observer.y;
  b1[2] = Camera.observer.z;
  b1[3] = SpeedFactor;
  b1[4] = Camera.turnStep;
  b1[5] = Carry.stereoValue;
  b1[8] = Tools.BarPositions[0];
  b1[9] = Tools.BarPages[0];

  int32_t* a3 = Settings.A[3];
  a3[1] = NewItem.FieldLength;
  a3[2] = NewItem.PointStyle;
  a3[3] = Flag(NewItem.SequenceArrows);
  a3[4] = Flag(NewItem.SequenceConnect);
  a3[7] = NewItem.FieldColumns3D;
  a3[8] = NewItem.FamilySteps;
  a3[9] = NewItem.ArrowSize[kSpaceCurveArrowSlot];
  a3[10] = NewItem.ArrowSize[kSpaceLineArrowSlot];
  // Both ways, so that a window with extensions is followed by one.
  a3[11] = Flag(!CaptionNoExtension);
}

void TPlotQWin::UnpackWindowSettings() {
  if (!DefaultsRead) return;
  const int32_t* a1 = Settings.A[1];
  SetMouseMode(static_cast<int16_t>(a1[0]));
  AxisNamesShown = a1[1] != 0;
  LineThickness = static_cast<uint16_t>(a1[2]);
  // A count outside 2..200 would divide the turn by 0 or ask for
  // thousands of frames.
  ClampOr<int16_t>(Camera.turnFrames, a1[3], 2, 200, 30);
  Carry.stereo[0] = static_cast<int16_t>(a1[4]);
  Carry.stereo[1] = static_cast<int16_t>(a1[5]);
  Decimals = static_cast<int16_t>(a1[6]);
  MinusReplace = a1[7] != 0;
  MinusChar = static_cast<int16_t>(a1[8]);
  Carry.stereo[2] = static_cast<int16_t>(a1[9]);
  ClampOr<int16_t>(TickSizePx, a1[10], 4, 100, 10);
  Tools.IvpDelay = a1[12] < 1 ? 400 : a1[12];
  // As documents read it: no reciprocal of 0.
  ClampOr<int16_t>(Camera.marchSteps, a1[14], 1, INT16_MAX, 12);
  Camera.marchStepInverse = 1.0L / Camera.marchSteps;
  FieldWidth = static_cast<int16_t>(a1[17]);
  Trajectory.StopOnReversal = a1[20] != 0;

  const int32_t* a2 = Settings.A[2];
  PiChar = static_cast<int16_t>(a2[2] < 32 ? 227 : a2[2]);
  FrameDelay = a2[3];
  TicksShown = a2[4] != 0;
  AxisArrowFlag = a2[5] != 0;
  HighResEmf = a2[6] != 0;
  if (a2[7] != 0) {
    DeferredAxes = 1;
    Camera.hideParametric = a2[8] != 0;
  }

  const long double* b1 = Settings.B[1];
  const LdVec3 e{b1[0], b1[1], b1[2]};
  Camera.observer = (std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z)) ? e : LdVec3{30, 40, 20};
  CopyFinite(SpeedFactor, b1[3]);
  CopyFinite(Camera.turnStep, b1[4]);
  CopyFinite(Carry.stereoValue, b1[5]);
  long double* units = Settings.B[1] + 8;
  const long double s = units[0], m = units[1];
  // NaN fails every comparison and so the check.
  if (!(s >= 2 && s <= 2147483647.0L && m >= 1 && s >= 2 * m)) {
    units[0] = 100;
    units[1] = 10;
  }
  Tools.BarPositions[0] = RoundToInt(units[0]);
  Tools.BarPages[0] = RoundToInt(units[1]);

  const int32_t* a3 = Settings.A[3];
  ClampOr<int16_t>(NewItem.FieldLength, a3[1], 2, 100, 15);
  ClampOr<int16_t>(NewItem.PointStyle, a3[2], 0, 1, 1);
  NewItem.SequenceArrows = a3[3] != 0;
  NewItem.SequenceConnect = a3[4] != 0;
  ClampOr<int16_t>(NewItem.FieldColumns3D, a3[7], 2, 100, 9);
  ClampOr<int16_t>(NewItem.FamilySteps, a3[8], 2, 100, 20);
  ClampOr<int16_t>(NewItem.ArrowSize[kSpaceCurveArrowSlot], a3[9], 0, 30, 0);
  ClampOr<int16_t>(NewItem.ArrowSize[kSpaceLineArrowSlot], a3[10], 0, 30, 0);
  CaptionNoExtension = a3[11] == 0;

  // F follows the observer that was read.
  Camera.boxObserver = Camera.observer;
  Camera.NormalizeBoxPoint(Camera.boxObserver);
  Camera.ComputeViewDirection();
}
