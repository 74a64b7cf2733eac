// The mapper's document: the range window has no file of its own, so its
// names, fonts, settings, size and colours are packed by the domain into
// places of the common body the mapper does not otherwise use, and
// unpacked after a good read.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "items/plot_item.h"
#include "platform/system.h"
#include "shell/helpers.h"
#include "shell/palette.h"
#include "win2d/mapper_win.h"

namespace {

constexpr int32_t kSavedViewVersion = 18;   // above: the saved range view
constexpr int32_t kPackedRangeVersion = 20; // above: names, fonts, settings
constexpr int32_t kSketchVersion = 23;      // above: the sketch
constexpr int32_t kGridFieldsVersion = 53;  // above: the grid fields
// Sides in pixels. The upper limit gives way to the screen size when the screen is larger.
constexpr int kMinRangeSide = 50, kMaxRangeSide = 800, kFallbackRangeSide = 300;
constexpr int kMinGridCount = 1, kMaxGridCount = 200;
constexpr int16_t kGridMark = -1;
// Colour-table entries whose palette colours travel: background, cursor,
// axes, grid lines, sketch.
constexpr int kPackedRoles[5] = {0, 1, 3, 10, 13};
constexpr int kColourBytes = 20;

int16_t AtLeast1(int16_t v) { return std::max<int16_t>(1, v); }

// The five colours as little-endian u32 in the 20 bytes of aux[9], aux[10].
void PutColours(PlotItem& g0, const ColorRef colours[5]) {
  // The bytes are written by shifts, so the layout does not depend on the machine: 0x00112233
  // becomes 33 22 11 00. The split after ten bytes cuts the third colour in two, so both fields
  // must travel together. They hold raw bytes and must never be used as numbers.
  unsigned char bytes[kColourBytes] = {};
  for (int k = 0; k < 5; ++k)
    for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<unsigned char>((colours[k] >> (8 * b)) & 0xFF);
  g0.aux[9] = 0;
  g0.aux[10] = 0;
  std::memcpy(&g0.aux[9], bytes, 10);
  std::memcpy(&g0.aux[10], bytes + 10, 10);
}

// The exact inverse of PutColours; the split at ten bytes and the byte order have to match it.
void TakeColours(const PlotItem& g0, ColorRef colours[5]) {
  unsigned char bytes[kColourBytes] = {};
  std::memcpy(bytes, &g0.aux[9], 10);
  std::memcpy(bytes + 10, &g0.aux[10], 10);
  for (int k = 0; k < 5; ++k) {
    uint32_t c = 0;
    for (int b = 0; b < 4; ++b) c |= static_cast<uint32_t>(bytes[4 * k + b]) << (8 * b);
    colours[k] = c;
  }
}

// "a,b," from the two names; a join that does not fit the 20-byte field
// (with its terminator) is the plain pair.
void JoinAxisName(const char* domain, const char* range, const char* plain, char* out, size_t cap) {
  // "x" and "u" give "x,u,", which LoadDocument splits again. With a 20-byte field the two names
  // may have 17 characters together: 17 plus two commas plus the terminator is 20. Two names of
  // nine characters no longer fit, and the plain pair is written for both windows.
  char joined[64] = "";
  StrCatMany(joined, domain, ",", range, ",");
  if (std::strlen(joined) + 1 > cap) CopyBounded(out, cap, plain);
  else CopyBounded(out, cap, joined);
}

bool Finite(long double v) { return std::isfinite(v); }

}  // namespace

// Writes the range's state into grid items 0 and 1, field by field as UnpackRangeState reads it
// back; a field changed here must be changed there too. Without a range window or without both
// grid items nothing is written, and the items keep what they held.
void TDom2Win::PackRangeState() {
  TRan2Win* range = Range();
  if (!range || Inv->LastUsedIndex < 1) return;
  PlotItem& g0 = Item(0);
  PlotItem& g1 = Item(1);
  const TRan2Win& r = *range;
  // A live window is measured as it stands; before its creation or after its destruction the
  // remembered placement serves instead.
  int32_t width = rangePlacement.width, height = rangePlacement.height;
  if (r.GetHandle()) {
    const TRect outer = r.GetWindowRect();
    width = outer.Width();
    height = outer.Height();
  }
  // The item fields are 16 bits wide, so the size is limited to 32767 before the cast, which could
  // otherwise turn it negative.
  g0.opt8 = static_cast<int16_t>(std::clamp<int32_t>(width, 0, 32767));
  g0.order = static_cast<int16_t>(std::clamp<int32_t>(height, 0, 32767));
  g0.opt24 = r.NumberOptions;
  g0.familyDelay = r.GridFlags;
  g0.opt30 = r.PolarSectors;
  g0.opt34 = r.PiChar;
  g0.opt36 = r.AxisPenWidth;
  g0.opt38 = r.AxisPenWidthPrint;
  g0.flag49 = r.AxesShown;
  g0.flag55 = r.ArrowsShown;
  g0.flag56 = r.Carry.tickLabels ? 1 : 0;
  g0.periodicFlag = r.GridDots;
  g0.polynomialFlag = r.TicksShown;
  g0.opt117 = r.XTickDecimals;
  g0.opt119 = r.YTickDecimals;
  g0.aux[0] = r.ViewCentre.x;
  g0.aux[1] = r.ViewCentre.y;
  // Only the horizontal half extent is stored; unpacking passes 0 for the vertical one.
  g0.aux[2] = r.HalfExtents.x;
  g0.aux[3] = r.TickSpacing.x;
  g0.aux[4] = r.TickSpacing.y;
  g0.aux[5] = r.ZoomFactor;
  g0.aux[6] = r.MoveStep;
  ColorRef colours[5];
  // The colour itself is stored, not its palette index, so the reader can put it into whichever
  // slot the role uses there.
  for (int k = 0; k < 5; ++k) colours[k] = r.PaletteColor(r.ColourIndexTable[kPackedRoles[k]]);
  PutColours(g0, colours);
  g1.opt24 = r.TickSizePx;
  g1.familyDelay = r.DotSizePx;
  g1.opt30 = r.MinusChar;
  g1.opt34 = r.AxisChoice;
  g1.opt36 = r.GridPenWidth;
  g1.opt38 = r.GridPenWidthPrint;
  g1.flag49 = r.OpaqueAxisText;
  g1.flag55 = r.MinusReplace;
  g1.flag56 = r.XPiLabels;
  g1.periodicFlag = r.YPiLabels;
  g1.opt117 = r.XLabelEvery;
  g1.opt119 = r.YLabelEvery;
  // The body's saved range view is the range's.
  RangeView = {r.ViewCentre.x, r.ViewCentre.y, r.HalfExtents.x};
}

// Takes the range's outer size from the loaded grid items into rangePlacement, which the range
// window copies when it is set up. On a 1920 by 1080 screen a side of 1200 is kept, while 40 or
// 2500 becomes 300.
void TDom2Win::TakeRangeSize() {
  if (Inv->LastUsedIndex < 1) return;
  const int32_t largest = std::max({kMaxRangeSide, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  auto side = [largest](int32_t v) { return v >= kMinRangeSide && v <= largest ? v : kFallbackRangeSide; };
  rangePlacement.width = side(Item(0).opt8);
  rangePlacement.height = side(Item(0).order);
}

// Copies the packed state into the range window and repairs values out of bounds on the way.
// Documents of version 20 and below carry none of it, and reading their items as range settings
// would give nonsense, so they leave the range as it is. The axis names must already be split into
// rangeAxisNames.
void TDom2Win::UnpackRangeState(TRan2Win& r) {
  if (LoadedVersion <= kPackedRangeVersion || Inv->LastUsedIndex < 1) return;
  CopyBounded(r.AxisNames[0], rangeAxisNames[0]);
  CopyBounded(r.AxisNames[1], rangeAxisNames[1]);
  // The domain's font slots 0 and 3 carry the range's slots 1 and 5, the same pairing as in
  // SaveDocument and in the range's FontChanged.
  r.FontTable.Fonts[1] = FontTable.Fonts[0];
  r.FontTable.Sizes[1] = FontTable.Sizes[0];
  r.FontTable.Fonts[5] = FontTable.Fonts[3];
  r.FontTable.Sizes[5] = FontTable.Sizes[3];
  const PlotItem& g0 = Item(0);
  const PlotItem& g1 = Item(1);
  // The repairs the common reader applies to a window's own copies.
  r.NumberOptions = (g0.opt24 < 0 || g0.opt24 > 7) ? 3 : g0.opt24;
  r.GridFlags = g0.familyDelay < 0 ? 15 : g0.familyDelay;
  r.PolarSectors = g0.opt30 < 2 ? 8 : g0.opt30;
  // Codes below 32, control characters and negative values among them, cannot be drawn as a label
  // and get the default.
  r.PiChar = g0.opt34 < 32 ? 112 : g0.opt34;
  r.AxisPenWidth = AtLeast1(g0.opt36);
  r.AxisPenWidthPrint = AtLeast1(g0.opt38);
  r.AxesShown = g0.flag49 != 0;
  r.ArrowsShown = g0.flag55 != 0;
  r.Carry.tickLabels = g0.flag56 != 0;
  r.GridDots = g0.periodicFlag != 0;
  r.TicksShown = g0.polynomialFlag != 0;
  r.XTickDecimals = g0.opt117;
  r.YTickDecimals = g0.opt119;
  r.SetViewExtents(g0.aux[0], g0.aux[1], g0.aux[2], 0, false);
  r.TickSpacing = {g0.aux[3], g0.aux[4]};
  // The finite test is needed besides the comparison: a NaN is not less than 1e-16 and would pass
  // it. The move step below is guarded likewise against infinity.
  r.ZoomFactor = (g0.aux[5] < 1e-16L || !Finite(g0.aux[5])) ? 1.01L : g0.aux[5];
  r.MoveStep = (g0.aux[6] > 0 && Finite(g0.aux[6])) ? g0.aux[6] : 0.01L;
  ColorRef colours[5];
  TakeColours(g0, colours);
  // The colour goes into the palette slot that the role points to in this window. Roles with the
  // same index share a slot, and the later one wins.
  for (int k = 0; k < 5; ++k) r.Palette[PaletteSlot(r.ColourIndexTable[kPackedRoles[k]])] = colours[k];
  ComputeGreyLevels(&r);
  r.TickSizePx = std::clamp<int16_t>(g1.opt24, 1, 100);
  r.DotSizePx = g1.familyDelay;
  r.MinusChar = g1.opt30 < 32 ? 150 : g1.opt30;
  r.AxisChoice = (g1.opt34 < 0 || g1.opt34 > 4) ? 3 : g1.opt34;
  r.GridPenWidth = AtLeast1(g1.opt36);
  r.GridPenWidthPrint = AtLeast1(g1.opt38);
  r.OpaqueAxisText = g1.flag49 != 0;
  r.MinusReplace = g1.flag55 != 0;
  r.XPiLabels = g1.flag56 != 0;
  r.YPiLabels = g1.periodicFlag != 0;
  r.XLabelEvery = AtLeast1(g1.opt117);
  r.YLabelEvery = AtLeast1(g1.opt119);
  r.AxisRedrawPending = 1;
}

// Called by the range window at the end of its own setup, because its empty start drops earlier
// values. A LoadedVersion of 0 or less leaves the range untouched.
void TDom2Win::RestoreLoadedRange(TRan2Win& r) {
  if (LoadedVersion <= 0) return;
  r.MappingItemIndex = MappingItemIndex;
  UnpackRangeState(r);
  // Versions 19 and 20 have the saved view but no packed state, so the view is set here on its
  // own; later versions get it as well.
  if (LoadedVersion > kSavedViewVersion) r.SetViewExtents(RangeView.x, RangeView.y, RangeView.z, 0, false);
  if (LoadedVersion > kSketchVersion) RebuildRangeSketch();
  r.UpdateView();
}

// Decides whether a body just read can be used, without changing anything. Fields are tested only
// when the version v is new enough to carry them, since older documents leave them without
// meaning.
bool TDom2Win::ReadBodyUsable(int32_t v) const {
  // Items 0 and 1 become the grid whatever they are.
  if (Inv->LastUsedIndex < 1) return false;
  // The code reads items 0 and 1 as the grid without further checks, so both must be parametric
  // items with the grid mark.
  for (int i = 0; i < 2; ++i) {
    const PlotItem& g = Inv->Items[i];
    if (g.kind != ItemKind::Parametric || g.opt26 != kGridMark) return false;
  }
  if (v > kGridFieldsVersion) {
    for (int16_t c : MapGrid.LineCounts)
      if (c < kMinGridCount || c > kMaxGridCount) return false;
    for (const LdBox* b : {&MapGrid.Cartesian, &MapGrid.Polar})
      if (!Finite(b->xmin) || !Finite(b->xmax) || !Finite(b->ymin) || !Finite(b->ymax)) return false;
  }
  if (v > kSavedViewVersion && !(Finite(RangeView.x) && Finite(RangeView.y) && Finite(RangeView.z))) return false;
  if (v > kPackedRangeVersion) {
    const PlotItem& g0 = Inv->Items[0];
    // Only centre, half extent and tick spacings are refused here, because unpacking uses them as
    // they are. The zoom factor and move step in aux[5] and aux[6] are repaired there, and aux[9]
    // and aux[10] hold colour bytes that need not form finite numbers.
    for (int k = 0; k <= 4; ++k)
      if (!Finite(g0.aux[k])) return false;
  }
  return true;
}

// The domain's axis names are replaced by the joined pairs just for the write and put back
// afterwards, whether it succeeded or not. Packing has to come before the base class writes the
// body.
bool TDom2Win::SaveDocument() {
  TakeGridRolesFromItems();
  TRan2Win* range = Range();
  char kept[2][AxisNameSize];
  CopyBounded(kept[0], AxisNames[0]);
  CopyBounded(kept[1], AxisNames[1]);
  if (range) {
    JoinAxisName(kept[0], range->AxisNames[0], "x,x,", AxisNames[0], AxisNameSize);
    JoinAxisName(kept[1], range->AxisNames[1], "y,y,", AxisNames[1], AxisNameSize);
    FontTable.Fonts[0] = range->FontTable.Fonts[1];
    FontTable.Sizes[0] = range->FontTable.Sizes[1];
    FontTable.Fonts[3] = range->FontTable.Fonts[5];
    FontTable.Sizes[3] = range->FontTable.Sizes[5];
  }
  PackRangeState();
  const bool saved = TMap2Win::SaveDocument();
  // The range's caption shows the domain's file name, which saving may have changed.
  if (saved && range) range->UpdateRangeCaption();
  CopyBounded(AxisNames[0], kept[0]);
  CopyBounded(AxisNames[1], kept[1]);
  return saved;
}

int TDom2Win::LoadDocument() {
  TRan2Win* range = Range();
  // The image a refused read restores holds the range as it is now, so
  // restoring it moves nothing.
  TakeGridRolesFromItems();
  PackRangeState();
  Placement before{};
  // The placement can be read only from an existing window; the flag also tells the refusal path
  // whether there is one to put back.
  const bool placed = range && range->GetHandle();
  if (placed) range->GetWindowPlacement(&before);
  const int code = TMap2Win::LoadDocument();
  if (code != 0) {
    if (range) {
      // The restored document's sketch is the one the range showed.
      RebuildRangeSketch();
      if (placed) range->PlaceWindow(before);
    }
    return code;
  }
  if (LoadedVersion > kPackedRangeVersion) {
    for (int axis = 0; axis < 2; ++axis) {
      char parts[2][AxisNameSize] = {};
      char* const out[2] = {parts[0], parts[1]};
      // "x,u," gives the domain x and the range u. An empty first part leaves the domain's name as
      // read, and an empty second part gives the range the plain letter.
      SplitCommaList(AxisNames[axis], 2, out, AxisNameSize);
      const char* plain = axis == 0 ? "x" : "y";
      if (parts[0][0]) CopyBounded(AxisNames[axis], parts[0]);
      CopyBounded(rangeAxisNames[axis], parts[1][0] ? parts[1] : plain);
    }
  } else {
    CopyBounded(rangeAxisNames[0], "x");
    CopyBounded(rangeAxisNames[1], "y");
  }
  // Without a range window the names and packed items simply wait: RestoreLoadedRange applies them
  // when one is set up.
  if (!range) return 0;
  range->UpdateRangeCaption();
  UnpackRangeState(*range);
  if (LoadedVersion > kSketchVersion) RebuildRangeSketch();
  if (range->GetHandle()) {
    range->UpdateView();
    range->RedrawLayers(1);
  }
  return 0;
}
