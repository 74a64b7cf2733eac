// The 2D window's settings in its settings block: what goes into which
// entry when the defaults file is written, and how the entries come back,
// each brought into its range, after the file was read.
#include <cmath>
#include <cstdint>

#include "items/item_routines.h"
#include "items/plot_item.h"
#include "shell/helpers.h"
#include "win2d/plot_c_win.h"

namespace {

constexpr int16_t kCoordinatesMode = 125;
// Taken off when the step is stored and added back when it is read, so an entry of 0 stands for a
// step of 0.05, and a step of 0.25 is stored as 0.20.
constexpr long double kMoveStepOffset = 0.05L;

int32_t Flag(bool on) { return on ? 1 : 0; }

// A value outside lo .. hi is replaced by the default, not moved to the nearer bound: 5000 table
// steps with the bounds 1 .. 1000 become 50. Meant for integer fields, since a NaN would fail both
// comparisons and stay.
template <class T>
void ClampOr(T& field, long double lo, long double hi, T otherwise) {
  if (field < lo || field > hi) field = otherwise;
}

template <class T>
void AtLeastOr(T& field, long double lo, T otherwise) {
  if (field < lo) field = otherwise;
}

// A real that is not a number keeps the field as it is.
void CopyFinite(long double& field, long double entry) {
  if (std::isfinite(entry)) field = entry;
}

}  // namespace

// Each entry number here has to match the one UnpackWindowSettings reads. The numbers left out,
// such as 11 in integer array 1 or 4 to 7 in array 2, are not written here and keep what they
// hold.
void TPlotCWin::PackWindowSettings() {
  TPlotBWin::PackWindowSettings();
  int32_t* a0 = Settings.A[0];
  // The cycle starts with the colours of the items there are.
  for (int k = 0; k < kItemColorCount && k <= Inv->LastUsedIndex; ++k)
    ItemColors[k] = static_cast<uint16_t>(Item(k).pen.color);
  // The count comes first and the colours follow from entry 2. There may be at most 17 of them,
  // because entry 19 is written next and would overwrite a colour.
  a0[1] = kItemColorCount;
  for (int k = 0; k < kItemColorCount; ++k) a0[2 + k] = ItemColors[k];
  a0[19] = DocumentKind;
  int32_t backgrounds = 0, place = 1;
  // Two decimal digits for each time window, the first one lowest: colour indices 3 and 7 in the
  // first and third slots give 70003. An empty slot still moves the place on, so the others keep
  // their digits. An index of 100 or more would run into its neighbour's.
  for (TPlot1Win* t : TimeWindows) {
    if (t) backgrounds += place * t->ColourIndexTable[0];
    place *= 100;
  }
  a0[20] = backgrounds;

  int32_t* a1 = Settings.A[1];
  a1[0] = Tools.SketchPenWidth;
  a1[1] = AxisPenWidthPrint;
  a1[2] = LineThickness;
  a1[3] = Tools.IvpDelay;
  a1[4] = Flag(XPiLabels);
  a1[5] = Flag(YPiLabels);
  a1[6] = Decimals;
  a1[7] = Flag(MinusReplace);
  a1[8] = MinusChar;
  a1[9] = static_cast<int32_t>(PackRiemannFlags(*this));
  a1[10] = DefaultTableSteps;
  a1[12] = Flag(ArrowsShown);
  a1[13] = Flag(AxisNamesShown);
  a1[14] = Flag(GridDots);
  a1[15] = Flag(Monochrome);
  a1[16] = TickSizePx;
  a1[17] = FieldWidth;
  a1[18] = XTickDecimals;
  a1[19] = YTickDecimals;
  a1[20] = GridFlags;

  int32_t* a2 = Settings.A[2];
  a2[0] = NumberOptions;
  a2[1] = XLabelEvery;
  a2[2] = YLabelEvery;
  // Only the count is stored; its inverse is worked out again on reading.
  a2[3] = Camera.marchSteps;
  a2[8] = GridPenWidth;
  a2[9] = GridPenWidthPrint;
  a2[10] = Flag(Trajectory.StopOnReversal);
  a2[11] = Flag(InfiniteSlope);
  a2[12] = AxisPenWidth;
  a2[13] = Flag(CoordinatesFlag);
  a2[14] = PiChar;
  a2[15] = Flag(AnglesInDegrees);
  a2[16] = Flag(BoxMode);
  a2[17] = Flag(AxisArrowFlag);
  a2[19] = Flag(HighResEmf);
  a2[20] = Flag(MixShadeColours);

  long double* b1 = Settings.B[1];
  b1[0] = SpeedFactor;
  b1[1] = ZoomFactor;
  b1[2] = ClickZoomFactor;
  b1[7] = MoveStep - kMoveStepOffset;
  b1[8] = Tools.BarPositions[0];
  b1[9] = Tools.BarPages[0];

  int32_t* a3 = Settings.A[3];
  a3[0] = Flag(OriginLabelShown);
  a3[1] = NewItem.FieldLength;
  a3[2] = NewItem.PointStyle;
  a3[3] = Flag(NewItem.SequenceArrows);
  a3[4] = Flag(NewItem.SequenceConnect);
  a3[5] = Carry.lagrangeSetting;
  a3[6] = Flag(Carry.lagrangeFlag);
  a3[7] = NewItem.FieldColumns2D;
  a3[8] = NewItem.FamilySteps;
  a3[9] = NewItem.NthOrder;
  a3[10] = NewItem.ArrowSize[kExplicitArrowSlot];
  a3[11] = NewItem.ArrowSize[kParametricArrowSlot];
  a3[12] = NewItem.ArrowSize[kSegmentArrowSlot];
  // Stored the other way round, as "extension shown", so that a missing entry, read as 0, turns
  // CaptionNoExtension on.
  a3[13] = Flag(!CaptionNoExtension);
}

// Copies the entries into the fields in the order they were packed. Some are checked at once, the
// others in the block at the end, where one limit depends on a field that must already be valid.
void TPlotCWin::UnpackWindowSettings() {
  // Without a file read the window keeps what it was built with; the
  // colour cycle of integer array 0 is never read back.
  if (!DefaultsRead) return;
  // The mouse mode is not among the entries; a window that takes its settings from the file goes
  // back to this one.
  SetMouseMode(kCoordinatesMode);

  const int32_t* a1 = Settings.A[1];
  Tools.SketchPenWidth = static_cast<int16_t>(a1[0]);
  ClampOr<int16_t>(Tools.SketchPenWidth, 1, 6, 1);
  AxisPenWidthPrint = static_cast<int16_t>(a1[1]);
  // The field is unsigned, so a negative entry turns into a large number: -1 becomes 65535, fails
  // the upper bound of 64 below and ends as 3.
  LineThickness = static_cast<uint16_t>(a1[2]);
  Tools.IvpDelay = a1[3];
  AtLeastOr<int32_t>(Tools.IvpDelay, 1, 400);
  XPiLabels = a1[4] != 0;
  YPiLabels = a1[5] != 0;
  Decimals = static_cast<int16_t>(a1[6]);
  MinusReplace = a1[7] != 0;
  MinusChar = static_cast<int16_t>(a1[8]);
  UnpackRiemannFlags(*this, static_cast<uint16_t>(a1[9]));
  DefaultTableSteps = static_cast<int16_t>(a1[10]);
  ClampOr<int16_t>(DefaultTableSteps, 1, 1000, 50);
  ArrowsShown = a1[12] != 0;
  AxisNamesShown = a1[13] != 0;
  GridDots = a1[14] != 0;
  Monochrome = a1[15] != 0;
  TickSizePx = static_cast<int16_t>(a1[16]);
  FieldWidth = static_cast<int16_t>(a1[17]);
  XTickDecimals = static_cast<int16_t>(a1[18]);
  YTickDecimals = static_cast<int16_t>(a1[19]);
  GridFlags = static_cast<int16_t>(a1[20]);

  const int32_t* a2 = Settings.A[2];
  NumberOptions = static_cast<int16_t>(a2[0]);
  XLabelEvery = static_cast<int16_t>(a2[1]);
  YLabelEvery = static_cast<int16_t>(a2[2]);
  Camera.marchSteps = static_cast<int16_t>(a2[3]);
  GridPenWidth = static_cast<int16_t>(a2[8]);
  GridPenWidthPrint = static_cast<int16_t>(a2[9]);
  Trajectory.StopOnReversal = a2[10] != 0;
  InfiniteSlope = a2[11] != 0;
  AxisPenWidth = static_cast<int16_t>(a2[12]);
  CoordinatesFlag = a2[13] != 0;
  PiChar = static_cast<int16_t>(a2[14]);
  AnglesInDegrees = a2[15] != 0;
  BoxMode = a2[16] != 0;
  AxisArrowFlag = a2[17] != 0;
  HighResEmf = a2[19] != 0;
  MixShadeColours = a2[20] != 0;

  const long double* b1 = Settings.B[1];
  CopyFinite(SpeedFactor, b1[0]);
  // Both zoom factors are copied even when they are not numbers; the checks at the end then put in
  // a default, whereas SpeedFactor keeps its former value.
  ZoomFactor = b1[1];
  ClickZoomFactor = b1[2];
  if (std::isfinite(b1[7])) MoveStep = b1[7] + kMoveStepOffset;
  long double shortSteps = b1[8], mediumSteps = b1[9];
  // NaN fails every comparison and so the check.
  const bool slidersValid = shortSteps >= 2 && shortSteps <= 2147483647.0L && mediumSteps >= 1 &&
                            shortSteps >= 2 * mediumSteps;
  // The two are judged and replaced as a pair, because the short steps must be at least twice the
  // medium ones: 100 and 60 are each in range, but 100 is less than 120, so both fall back to 200
  // and 5. The upper bound keeps the rounding below within an int.
  if (!slidersValid) {
    shortSteps = 200;
    mediumSteps = 5;
  }
  Tools.BarPositions[0] = RoundToInt(shortSteps);
  Tools.BarPages[0] = RoundToInt(mediumSteps);

  // A file of revision 0 carries no second half: its entries read as the
  // zeros of a new block, not as what this window packed before reading.
  static const int32_t kMissingArray[kSettingsEntries] = {};
  // The zeros go through the same checks as real entries: a field length of 0 becomes 15 and an
  // order of 0 becomes 5, while a point style or arrow size of 0 is in range and stays.
  const int32_t* a3 = FileSettingsRevision > 0 ? Settings.A[3] : kMissingArray;
  OriginLabelShown = a3[0] != 0;
  NewItem.FieldLength = static_cast<int16_t>(a3[1]);
  ClampOr<int16_t>(NewItem.FieldLength, 2, 100, 15);
  NewItem.PointStyle = static_cast<int16_t>(a3[2]);
  ClampOr<int16_t>(NewItem.PointStyle, 0, 1, 1);
  NewItem.SequenceArrows = a3[3] != 0;
  NewItem.SequenceConnect = a3[4] != 0;
  Carry.lagrangeSetting = static_cast<int16_t>(a3[5]);
  ClampOr<int16_t>(Carry.lagrangeSetting, 1, 10, 2);
  Carry.lagrangeFlag = a3[6] != 0;
  NewItem.FieldColumns2D = static_cast<int16_t>(a3[7]);
  ClampOr<int16_t>(NewItem.FieldColumns2D, 2, 100, 20);
  NewItem.FamilySteps = static_cast<int16_t>(a3[8]);
  ClampOr<int16_t>(NewItem.FamilySteps, 2, 100, 20);
  NewItem.NthOrder = static_cast<int16_t>(a3[9]);
  ClampOr<int16_t>(NewItem.NthOrder, 2, 10, 5);
  // The order must be that of entries 10 to 12 in PackWindowSettings, as the loop pairs slots and
  // entries by position.
  const int arrowSlots[3] = {kExplicitArrowSlot, kParametricArrowSlot, kSegmentArrowSlot};
  for (int k = 0; k < 3; ++k) {
    int16_t& size = NewItem.ArrowSize[arrowSlots[k]];
    size = static_cast<int16_t>(a3[10 + k]);
    ClampOr<int16_t>(size, 0, 30, 0);
  }
  CaptionNoExtension = a3[13] == 0;

  // The rules that wait for the copying; the decimals before the width.
  AtLeastOr<int16_t>(AxisPenWidthPrint, 1, 2);
  ClampOr<uint16_t>(LineThickness, 1, 64, 3);
  ClampOr<int16_t>(Decimals, 0, 19, 5);
  ClampOr<int16_t>(MinusChar, 33, 255, 150);
  ClampOr<int16_t>(TickSizePx, 1, 100, 10);
  // The width must leave two places besides the decimals: with 5 decimals a width of 6 is too
  // small and becomes 7. With Decimals already held to 0 .. 19, the lower bound cannot pass 100.
  ClampOr<int16_t>(FieldWidth, Decimals + 2, 100, static_cast<int16_t>(Decimals + 2));
  AtLeastOr<int16_t>(GridFlags, 0, 15);
  ClampOr<int16_t>(NumberOptions, 0, 7, 0);
  ClampOr<int16_t>(XLabelEvery, 1, 20, 1);
  ClampOr<int16_t>(YLabelEvery, 1, 20, 1);
  ClampOr<int16_t>(Camera.marchSteps, 1, 512, 12);
  // Has to come after the check above, which rules out a count of 0 and so a division by zero.
  Camera.marchStepInverse = 1.0L / Camera.marchSteps;
  AtLeastOr<int16_t>(GridPenWidth, 1, 1);
  AtLeastOr<int16_t>(GridPenWidthPrint, 1, 2);
  AtLeastOr<int16_t>(AxisPenWidth, 1, 1);
  ClampOr<int16_t>(PiChar, 33, 255, 227);
  // Written as a negated comparison so that a NaN, which fails it, is replaced too; the second
  // test catches infinity.
  if (!(ZoomFactor >= 1e-16L) || !std::isfinite(ZoomFactor)) ZoomFactor = 1.01L;
  // A factor of 0 would make the next right click's view empty.
  if (!(ClickZoomFactor >= 1e-16L) || !std::isfinite(ClickZoomFactor)) ClickZoomFactor = 0.1L;
}
