// The plot document's body: the writer, the reader for every older format,
// and what a window does once a document is in.
//
// Writing goes into a temporary file that replaces the document only when
// every byte was written. Reading checks every count and length against the
// bytes left before it drives a loop or an allocation; a document refused
// part-way is undone by reading back the window's own document taken just
// before, so the window stays as it was.
#include "services/tools/plot_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "graph/dvk_wint.h"
#include "graph/grid_dialog.h"
#include "interp/expr_node.h"
#include "interp/number_lists.h"
#include "interp/ui/user_function_dialog.h"
#include "interp/user_functions.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/intersection_pairs.h"
#include "items/item_compiler.h"
#include "items/item_routines.h"
#include "traject/orbit_list_codec.h"
#include "items/plot_item_codec.h"
#include "items/sketch.h"
#include "items/usage_table.h"
#include "platform/user_file.h"
#include "services/block_io.h"
#include "services/tools/plot11_win.h"
#include "services/region_records.h"
#include "services/shade_records.h"
#include "shell/binary_io.h"
#include "shell/doc_header.h"
#include "shell/helpers.h"
#include "traject/orbit_system.h"
#include "shell/note_win.h"
#include "traject/orbit_records.h"

namespace {

// Low bounds, current values and high bounds. The count also sizes the reserved area behind the
// tables: 3 times 17 gives the 51 bytes that the writer fills with zeros and the reader skips.
constexpr int kParameterTableCount = 3;
constexpr int kReservedSlotBytes = 17;
// Added to the pen colour of a group-marked item on writing, so the mark needs no field of its
// own. Colour 12 goes out as 1012, and the reader turns it back into a mark and colour 12. Colours
// must therefore stay below 1000.
constexpr int kGroupMarkOffset = 1000;
// Stored in word 29 when a background picture name ends the body, and in word 37 for the cube
// mode. The reader compares for this exact value, so any other number counts as absent.
constexpr int16_t kBlockPresent = 137;
// The writer stores this or -1 in word 45; the reader takes any positive value as a sign that the
// evaluated texts follow.
constexpr int16_t kEvalBlockPresent = 1945;

int16_t Flag01(bool b) { return b ? 1 : 0; }
uint8_t Byte01(bool b) { return b ? 1 : 0; }

// Decides whether an item kind may come from a document. It is asked before buffers are allocated
// for the item, so a kind added to the program must be listed here or its documents are refused.
bool KindStorable(uint16_t kind) {
  static constexpr uint16_t kKinds[] = {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213,
                                        215, 218, 219, 220, 225, 226, 301, 302, 303, 304, 305, 306, 307,
                                        308, 309, 310, 312, 315, 316, 317, 325, 401, 402, 403};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// An end point's second source is which end it takes, not an item.
bool ItemSourcesUsable(const PlotItem& item, int index) {
  // -1 means no source. A source must have a lower index than the item itself, so item 3 may name
  // items 0 to 2, and no chain of sources can run in a circle.
  if (item.sourceA < -1 || item.sourceA >= index) return false;
  if (item.derivedOp == 125) return item.sourceB == 0 || item.sourceB == 2;
  return item.sourceB >= -1 && item.sourceB < index;
}

// An intersection names two earlier surfaces of the kinds its code pairs.
bool IntersectionSourcesUsable(const PlotInventory& inv, const PlotItem& item) {
  // Indexes the inventory with both sources, so ItemSourcesUsable must have bounded them first;
  // the caller's chain of conditions keeps that order.
  if (item.kind != ItemKind::Intersection) return true;
  if (!IsSurfaceIntersectionOp(item.derivedOp) || item.sourceA < 0 || item.sourceB < 0) return false;
  return IntersectionKindsFit(item.derivedOp, inv.Items[item.sourceA].kind, inv.Items[item.sourceB].kind);
}

// Written so that a value that is no number takes the repair too.
long double ClampedEnd(long double start, long double end) { return !(end >= start + 1e-16L) ? start + 1 : end; }

// Values of the settings record that the reader repairs by their own rule
// (a range, a default, the nearest int32), and values it ignores. Every
// other value is taken as it stands, so it must be a number.
bool DocValueRepaired(int k) {
  // These indices must match the values ApplyDocSettings repairs. An index listed here without a
  // repair there would let a NaN through into the window.
  return k == 7 || k == 25 || k == 35 || (k >= 37 && k <= 39) || k == 41 || k == 45 || k == 46 || k == 48 ||
         k == 49 || k == 51 || k == 52;
}
bool DocValueIgnored(int k, int version) {
  // The writer leaves 10, 29 to 32, 40, 42 and 43 unset and ApplyDocSettings does not read them,
  // so their content cannot spoil a document. Values 59 to 61 hold the range view, which is
  // applied from version 19 on.
  return k == 10 || (k >= 29 && k <= 32) || k == 40 || k == 42 || k == 43 || k >= 62 || (k >= 59 && version <= 18);
}

// False when a value taken as it stands is no number; a repaired one that
// is none (an infinity, an unnormal) becomes NaN, which every repair rule
// below replaces.
bool PrepareDocValues(DocSettings& s, int version) {
  // Must run before ApplyDocSettings, which copies the unrepaired values without looking at them.
  for (int k = 0; k < kDocValueCount; ++k) {
    if (IsUsableExtended(s.values[k]) || DocValueIgnored(k, version)) continue;
    if (!DocValueRepaired(k)) return false;
    // An infinity would pass some repair rules: as value 45 it is larger than the interval's start
    // and would stay as its end. As NaN it fails the comparison, and a start of 0 then gets the
    // end 1.
    s.values[k] = std::numeric_limits<long double>::quiet_NaN();
  }
  return true;
}

}  // namespace

// ---- the settings record ---------------------------------------------------------------

void FillDocSettings(TPlot11Win& w, DocSettings* s) {
  *s = DocSettings{};
  // The index is the place in the file, and ApplyDocSettings reads by the same numbers, so an
  // entry must not be moved. Words left out here keep the value the reset above gave them.
  int16_t* k = s->words;
  k[0] = w.Decimals;
  k[1] = static_cast<int16_t>(w.MouseMode);
  k[2] = Flag01(w.Camera.hideSegments);
  k[3] = w.LevelBackground;
  k[4] = w.XLabelEvery;
  k[5] = w.YLabelEvery;
  k[6] = w.TickSizePx;
  k[7] = w.DotSizePx;
  k[8] = w.AxisPenWidthPrint;
  // The last index, not the count: -1 for an empty inventory. The reader sizes the inventory and
  // runs its item loop by this word.
  k[9] = w.Inv->LastUsedIndex;
  k[10] = w.PlanarityTolerance;
  k[11] = w.AxisChoice;
  k[12] = w.Carry.stereo[0];
  k[13] = w.FieldWidth;
  k[14] = w.GridFlags;
  k[15] = Flag01(w.AxisNamesShown);
  k[16] = w.NumberOptions;
  k[17] = w.Carry.stereo[1];
  k[18] = w.Camera.marchSteps;
  k[19] = w.Camera.turnFrames;
  k[20] = w.Carry.stereo[2];
  k[21] = w.XTickDecimals;
  k[22] = w.YTickDecimals;
  k[23] = w.LevelSecondColour;
  k[24] = w.ArrowSizePx;
  k[25] = static_cast<int16_t>(PackRiemannFlags(w));
  k[26] = w.SecondScreenThickness;
  k[27] = w.SecondPrinterThickness;
  k[28] = static_cast<int16_t>(w.TeXVariant);
  // Also decides whether WriteDocumentBody ends with a picture name, so the word and the block
  // cannot disagree.
  k[29] = w.BackgroundBitmap ? kBlockPresent : 0;
  k[37] = w.Camera.cubeMode ? kBlockPresent : 0;
  k[38] = w.AxisPenWidth;
  k[39] = w.PiChar;
  k[40] = w.PolarSectors;
  // The reader takes this length plus one byte for each item name, while the writer puts out
  // kItemNameSize bytes. The two constants must therefore stay in step, or the read position is
  // lost after the first item.
  k[41] = kDocNameLength;
  // A value other than zero makes the protection block follow the axis names.
  k[42] = static_cast<int16_t>(w.ProtectionFlags);
  k[43] = Flag01(w.FilledShading);
  k[44] = static_cast<int16_t>(w.ShadeMode);
  k[45] = w.EvalTextList ? kEvalBlockPresent : -1;
  k[46] = w.DefaultTableSteps;
  // A bit mask of the open companion windows: 1 shifted by k for the time windows, 16, 32, 64 and
  // 1024 for the four Ivp windows, and 128 shifted by k for the phase windows. AfterDocumentLoad
  // opens them again from it.
  k[47] = w.MapperViewFlag;
  k[48] = w.UnitChar;
  k[49] = Flag01(w.AbruptAngles);
  k[50] = Flag01(w.CentroidMode);
  k[51] = static_cast<int16_t>(w.LogAxesMode);
  k[52] = static_cast<int16_t>(w.LineThickness);
  k[53] = static_cast<int16_t>(w.CompanionWindowMask());
  // Three words that belong together. The reader checks them with ToolDialogStateUsable and hands
  // them to RestoreToolDialog at the very end of a load.
  w.SaveToolDialogState(k[54], k[55], k[56]);
  k[57] = w.NewItem.FieldLength;
  k[58] = w.NewItem.PointStyle;
  k[59] = Flag01(w.NewItem.SequenceArrows);
  k[60] = Flag01(w.NewItem.SequenceConnect);
  k[61] = w.Carry.lagrangeSetting;
  k[62] = Flag01(w.Carry.lagrangeFlag);
  k[63] = w.NewItem.FieldColumns2D;
  // Words 67 to 70 hold the elements 0, 2, 1 and 3 in that order. The reader crosses them the same
  // way, so putting one side in plain order would swap two sizes.
  k[64] = w.NewItem.FieldColumns3D;
  k[65] = w.NewItem.FamilySteps;
  k[66] = w.Carry.webDefault;
  k[67] = w.NewItem.ArrowSize[0];
  k[68] = w.NewItem.ArrowSize[2];
  k[69] = w.NewItem.ArrowSize[1];
  k[70] = w.NewItem.ArrowSize[3];
  // Stored the other way round: 1 means that the caption shows the extension.
  k[71] = Flag01(!w.CaptionNoExtension);
  k[72] = w.Carry.frequencyMarks & 3;
  k[73] = w.Carry.spacingMarks & 3;
  k[74] = Flag01(w.Carry.box280);

  uint8_t* f = s->flags;
  f[0] = Byte01(w.BoxMode);
  f[1] = Byte01(w.InventoryDialog && w.InventoryDialog->GetHandle() && w.InventoryDialog->IsWindowVisible());
  f[2] = Byte01(w.Camera.boxShown);
  f[3] = Byte01(w.GridDots);
  f[4] = Byte01(w.AxesShown);
  f[5] = Byte01(w.TicksShown);
  f[6] = Byte01(w.Carry.markSizeMark);
  f[7] = Byte01(w.Camera.userAxisEnds);
  f[8] = Byte01(w.XPiLabels);
  f[9] = Byte01(w.YPiLabels);
  f[10] = Byte01(w.Carry.tickLabels);
  f[11] = Byte01(w.ArrowsShown);
  // Inverted as well, 0 for complex syntax. ReadDocumentBody refuses a document whose syntax
  // differs from the window's, because the parameter tables then have another length.
  f[12] = Byte01(!w.Interp.ComplexSyntax);
  f[13] = Byte01(w.Camera.boxCoordinates);
  for (int i = 0; i < 3; ++i) f[14 + i] = Byte01(w.Carry.reservedFlags[i]);
  bool notebookText = false;
  if (w.Notebook) {
    w.Notebook->ReadControlText();
    notebookText = w.Notebook->Text && w.Notebook->Text[0];
  }
  // 0 means that a notebook text is in the body. As the flag is 0 only with a notebook present,
  // WriteDocumentBody may use Notebook without testing it again.
  f[17] = Byte01(!notebookText);
  f[18] = Byte01(w.DottedBox);
  f[19] = Byte01(!w.Monochrome);
  f[20] = Byte01(w.AxisArrowFlag);
  // Flags 22 to 46, one for each parameter dialog and 0 for an open one. The limit of 25 keeps a
  // longer dialog list from running into flag 47, which belongs to the notebook.
  for (int d = 0; d < kParameterDialogCount && d < 25; ++d) {
    TSlideDlg* dlg = w.ParameterDialogs[d];
    f[22 + d] = Byte01(!(dlg && dlg->GetHandle() && dlg->IsWindowVisible()));
  }
  f[47] = Byte01(!(w.Notebook && w.Notebook->GetHandle() && w.Notebook->IsWindowVisible()));
  f[48] = Byte01(!w.EvaluateParameters);
  f[49] = Byte01(w.ShadeIntersection);

  long double* v = s->values;
  v[0] = w.ViewCentre.x;
  v[1] = w.ViewCentre.y;
  v[2] = w.HalfExtents.x;
  // With logarithmic axes it is the alternative box that goes into the file. The reader hands
  // these four values to AcceptStoredView together with the mode before it applies them.
  const LdBox& box = w.LogAxesMode != 0 ? w.AltViewBox : w.ViewBox;
  v[3] = box.xmin, v[4] = box.xmax, v[5] = box.ymin, v[6] = box.ymax;
  v[7] = w.SpeedFactor;
  v[8] = w.TickSpacing.x;
  v[9] = w.TickSpacing.y;
  v[11] = w.Camera.observer.x, v[12] = w.Camera.observer.y, v[13] = w.Camera.observer.z;
  v[14] = w.Camera.axisEndPlus.x, v[15] = w.Camera.axisEndPlus.y, v[16] = w.Camera.axisEndPlus.z;
  v[17] = w.Camera.axisEndMinus.x, v[18] = w.Camera.axisEndMinus.y, v[19] = w.Camera.axisEndMinus.z;
  v[20] = w.LoopCloseTolerancePx;
  v[21] = w.NullVectorTolerancePx;
  v[22] = w.LoopTravelPx;
  v[23] = w.Carry.spareValue;
  v[24] = w.Camera.turnStep;
  v[25] = w.ZoomFactor;
  v[26] = w.Carry.revolution[0];
  v[27] = w.Carry.revolution[1];
  v[28] = w.Carry.stereoValue;
  v[33] = w.Integration.Interval.a;
  v[34] = w.Integration.Interval.b;
  // This count, like the others among the values, travels as an extended number and is rounded
  // back to an integer on reading.
  v[35] = w.Integration.SubintervalCount;
  v[36] = w.ClickZoomFactor;
  v[37] = w.Tools.Darts;
  v[38] = w.Tools.IvpDelay;
  v[39] = w.FrameDelay;
  v[41] = w.AspectFactor;
  v[44] = w.Integration.LineInterval.a;
  v[45] = w.Integration.LineInterval.b;
  v[46] = w.Integration.LineCount;
  v[47] = w.Integration.FluxT.a;
  v[48] = w.Integration.FluxT.b;
  v[49] = w.Integration.FluxCountT;
  v[50] = w.Integration.FluxU.a;
  v[51] = w.Integration.FluxU.b;
  v[52] = w.Integration.FluxCountU;
  v[53] = w.Camera.boxMin.x, v[54] = w.Camera.boxMin.y, v[55] = w.Camera.boxMin.z;
  v[56] = w.Camera.boxMax.x, v[57] = w.Camera.boxMax.y, v[58] = w.Camera.boxMax.z;
  v[59] = w.RangeView.x, v[60] = w.RangeView.y, v[61] = w.RangeView.z;

  // The slider numbers are not part of the record that WriteDocSettings writes; WriteDocumentBody
  // puts them behind it, since the format has them from version 32 on.
  for (int i = 0; i < kDocSliderCount; ++i) {
    s->sliderU[i] = w.Tools.BarPositions[i];
    s->sliderP[i] = w.Tools.BarPages[i];
  }
}

// Takes over a record that PrepareDocValues has passed, so a NaN can stand only where a repair
// replaces it. Settings that came in with a later version keep the window's present value or get a
// default when the document is older. The dialog and companion entries are not used here;
// AfterDocumentLoad needs them once the items are ready.
void ApplyDocSettings(TPlot11Win& w, const DocSettings& s, int version) {
  const int16_t* k = s.words;
  // Repairs: values that later code divides by or indexes with.
  w.Decimals = (k[0] < 0 || k[0] > 16) ? 5 : k[0];
  w.MouseMode = static_cast<uint16_t>(k[1]);
  w.Camera.hideSegments = k[2] != 0;
  w.LevelBackground = version > 12 ? k[3] : 1;
  w.XLabelEvery = std::max<int16_t>(1, k[4]);
  w.YLabelEvery = std::max<int16_t>(1, k[5]);
  // 0 becomes 1 and 250 becomes 100.
  w.TickSizePx = std::clamp<int16_t>(k[6], 1, 100);
  w.DotSizePx = k[7];
  w.AxisPenWidthPrint = std::max<int16_t>(1, k[8]);
  w.PlanarityTolerance = k[10];
  // The stored integer counts thousandths, so 10 gives 0.01.
  w.PlanarityWorld = k[10] / 1000.0L;
  w.AxisChoice = k[11];
  w.Carry.stereo[0] = k[12];
  w.FieldWidth = k[13];
  w.GridFlags = k[14] < 0 ? 15 : k[14];
  w.AxisNamesShown = k[15] != 0;
  w.NumberOptions = (k[16] < 0 || k[16] > 7) ? 3 : k[16];
  w.Carry.stereo[1] = k[17];
  // The inverse on the next line is formed from the repaired count: a stored 0 becomes 12 steps
  // and an inverse of 1/12, not a division by zero.
  w.Camera.marchSteps = k[18] < 1 ? 12 : k[18];
  w.Camera.marchStepInverse = 1.0L / w.Camera.marchSteps;
  w.Camera.turnFrames = (k[19] < 2 || k[19] > 200) ? 30 : k[19];
  w.Carry.stereo[2] = k[20];
  w.XTickDecimals = k[21];
  w.YTickDecimals = k[22];
  if (version > 12) w.LevelSecondColour = k[23];
  if (version > 40) w.ArrowSizePx = k[24];
  UnpackRiemannFlags(w, static_cast<uint16_t>(k[25]));
  w.SecondScreenThickness = std::max<int16_t>(0, k[26]);
  w.SecondPrinterThickness = std::max<int16_t>(1, k[27]);
  w.TeXVariant = k[28];
  w.Camera.cubeMode = k[37] == kBlockPresent;
  w.AxisPenWidth = std::max<int16_t>(1, k[38]);
  // Codes below 32 are control characters and cannot be shown; 112 is the letter p.
  w.PiChar = k[39] < 32 ? 112 : k[39];
  w.PolarSectors = k[40] < 2 ? 8 : k[40];
  w.ProtectionFlags = static_cast<uint16_t>(k[42]);
  w.FilledShading = k[43] != 0;
  w.ShadeMode = (k[44] < 891 || k[44] > 893) ? 891 : static_cast<uint16_t>(k[44]);
  w.DefaultTableSteps = (k[46] < 1 || k[46] > 1000) ? 50 : k[46];
  w.MapperViewFlag = k[47];
  if (version > 17) w.UnitChar = k[48];
  w.AbruptAngles = k[49] != 0;
  w.CentroidMode = k[50] != 0;
  // Taken without a repair, because ReadDocumentBody has already refused modes outside 0 to 3 and
  // asked the window whether it accepts this one.
  if (version > 32) w.LogAxesMode = k[51];
  // 7..9 are the thick pens the settings offer.
  w.LineThickness = static_cast<uint16_t>((k[52] < 1 || k[52] > 9) ? 1 : k[52]);
  if (version > 41) {
    w.NewItem.FieldLength = k[57];
    w.NewItem.PointStyle = k[58];
    w.NewItem.SequenceArrows = k[59] != 0;
    w.NewItem.SequenceConnect = k[60] != 0;
    w.Carry.lagrangeSetting = k[61];
    w.Carry.lagrangeFlag = k[62] != 0;
    w.NewItem.FieldColumns2D = k[63];
    w.NewItem.FieldColumns3D = k[64];
    w.NewItem.FamilySteps = k[65];
    w.Carry.webDefault = k[66];
    w.NewItem.ArrowSize[0] = k[67];
    w.NewItem.ArrowSize[2] = k[68];
    w.NewItem.ArrowSize[1] = k[69];
    w.NewItem.ArrowSize[3] = k[70];
  }
  w.CaptionNoExtension = k[71] == 0;
  w.Carry.frequencyMarks = k[72] & 3;
  w.Carry.spacingMarks = k[73] & 3;
  w.Carry.box280 = k[74] != 0;

  const uint8_t* f = s.flags;
  w.BoxMode = f[0] != 0;
  w.Camera.boxShown = f[2] != 0;
  w.GridDots = f[3] != 0;
  w.AxesShown = f[4] != 0;
  w.TicksShown = f[5] != 0;
  // Before version 16 the flag is not trusted to mean this and the setting is switched off.
  w.Carry.markSizeMark = f[6] != 0 && version > 15;
  w.Camera.userAxisEnds = f[7] != 0;
  w.XPiLabels = f[8] != 0;
  w.YPiLabels = f[9] != 0;
  w.Carry.tickLabels = f[10] != 0;
  w.ArrowsShown = f[11] != 0;
  w.Camera.boxCoordinates = f[13] != 0;
  for (int i = 0; i < 3; ++i) w.Carry.reservedFlags[i] = f[14 + i] != 0;
  w.DottedBox = f[18] != 0;
  w.Monochrome = f[19] == 0;
  w.AxisArrowFlag = f[20] != 0;
  // Stored inverted. AfterDocumentLoad sets it once more from the same flag after the dialogs have
  // been opened.
  w.EvaluateParameters = f[48] == 0;
  w.ShadeIntersection = f[49] != 0;

  const long double* v = s.values;
  w.ViewCentre = {v[0], v[1]};
  w.HalfExtents.x = v[2];
  w.ViewBox = {v[3], v[4], v[5], v[6]};
  // A NaN fails both comparisons and so ends at 1, like a value out of range.
  w.SpeedFactor = (v[7] >= 0.1L && v[7] <= 10) ? v[7] : 1;
  w.TickSpacing = {v[8], v[9]};
  w.Camera.observer = {v[11], v[12], v[13]};
  w.Camera.axisEndPlus = {v[14], v[15], v[16]};
  w.Camera.axisEndMinus = {v[17], v[18], v[19]};
  // In pixels; the world lengths follow at the next view change.
  w.LoopCloseTolerancePx = v[20];
  w.NullVectorTolerancePx = v[21];
  w.LoopTravelPx = v[22];
  w.Carry.spareValue = v[23];
  w.Camera.turnStep = v[24];
  // The negated comparison is on purpose: a NaN makes it true and is replaced, while a plain "less
  // than" would let it pass.
  w.ZoomFactor = !(v[25] >= 1e-16L) ? 1.01L : v[25];
  w.Carry.revolution[0] = v[26];
  w.Carry.revolution[1] = v[27];
  w.Carry.stereoValue = v[28];
  w.Integration.Interval = {v[33], v[34]};
  w.Integration.SubintervalCount = RoundToInt(v[35]);
  w.ClickZoomFactor = v[36];
  w.Tools.Darts = RoundToInt(v[37]);
  w.Tools.IvpDelay = RoundToInt(v[38]);
  w.FrameDelay = RoundToInt(v[39]);
  w.AspectFactor = !(v[41] >= 1e-16L) ? 1 : v[41];
  // An end that does not lie beyond the start is moved to start + 1: 2 to 2 becomes 2 to 3, and 5
  // to 1 becomes 5 to 6.
  w.Integration.LineInterval = {v[44], ClampedEnd(v[44], v[45])};
  // Fewer than two steps are replaced by a default, 1000 for the line integral and 100 for each
  // flux direction below.
  int32_t n = RoundToInt(v[46]);
  w.Integration.LineCount = n < 2 ? 1000 : n;
  w.Integration.FluxT = {v[47], ClampedEnd(v[47], v[48])};
  n = RoundToInt(v[49]);
  w.Integration.FluxCountT = n < 2 ? 100 : n;
  w.Integration.FluxU = {v[50], ClampedEnd(v[50], v[51])};
  n = RoundToInt(v[52]);
  w.Integration.FluxCountU = n < 2 ? 100 : n;
  w.Camera.boxMin = {v[53], v[54], v[55]};
  w.Camera.boxMax = {v[56], v[57], v[58]};
  // The version limit must agree with the one in DocValueIgnored, which lets these three values
  // pass unchecked up to version 18.
  if (version > 18) w.RangeView = {v[59], v[60], v[61]};

  if (version > 31) {
    for (int i = 0; i < kDocSliderCount; ++i) {
      // Both are divisors of the slider steps.
      if (s.sliderU[i] < 1 || s.sliderP[i] < 1) {
        // The pair is replaced as a whole: positions 200 with a page of 0 become 100 and 10, not
        // 200 and 10, so the two numbers always fit each other.
        w.Tools.BarPositions[i] = 100;
        w.Tools.BarPages[i] = 10;
      } else {
        w.Tools.BarPositions[i] = s.sliderU[i];
        w.Tools.BarPages[i] = s.sliderP[i];
      }
    }
  }
}

// The write stands to the left of "&& ok", so it is carried out even after a failure and one
// failure is still remembered to the end. The sliders are left to the caller.
bool WriteDocSettings(std::FILE* f, const DocSettings& s) {
  bool ok = true;
  for (int16_t w : s.words) ok = WriteInt16LE(f, w) && ok;
  ok = WriteBytes(f, s.flags, sizeof s.flags) && ok;
  for (long double v : s.values) ok = WriteExtended(f, v) && ok;
  return ok;
}

// Reads in the order of WriteDocSettings: words, flags, values. This part has the same layout in
// each version. A short read leaves the record half filled, so the caller must drop it when false
// comes back.
bool ReadDocSettings(std::FILE* f, DocSettings* s) {
  for (int16_t& w : s->words)
    if (!ReadInt16LE(f, &w)) return false;
  if (!ReadBytes(f, s->flags, sizeof s->flags)) return false;
  for (long double& v : s->values)
    if (!ReadExtended(f, &v)) return false;
  return true;
}

// Tells whether a name from a document leads to an ordinary file. O_NONBLOCK keeps the open from
// waiting for a writer when the name is a pipe, O_NOCTTY keeps a terminal from becoming the
// controlling one, and the test is made on the opened descriptor. A null or empty name gives
// false.
bool IsRegularFileName(const char* name) {
  if (!name || !name[0]) return false;
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st{};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

// ---- writing ------------------------------------------------------------------------------

namespace {

// Moves the points into the item's aux values, which are part of the stored record while the
// meshPoints pointer is not. Point 3 goes to aux[6] and aux[7]. Without points the aux values stay
// as they are. RestoreItemPoints is called for the same items after a load.
void PackPolynomialPoints(TPlot11Win& w, int i) {
  PlotItem& item = w.Inv->Items[i];
  if (!item.meshPoints) return;
  for (int k = 0; k < kPolynomialPoints; ++k) {
    item.aux[2 * k] = item.meshPoints[k].x;
    item.aux[2 * k + 1] = item.meshPoints[k].y;
  }
}

// The velocities go as texts that read back to the same 80-bit values.
void PackOrbitSystem(TPlot11Win& w, int i) {
  if (w.Inv->Items[i].meshPoints) StoreOrbitSystemInRecords(w, i);
}

}  // namespace

// Writes the body to DocFile, which must stand just behind the header. The order of the blocks is
// the file format and ReadDocumentBody follows it step by step, so a block added here needs a
// version test there. The words and flags filled in at the start also decide which optional blocks
// follow.
bool TPlot11Win::WriteDocumentBody() {
  std::FILE* f = DocFile;
  // Comes before the items are written, since it puts points and orbit data into the fields that
  // go to the file.
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    if (IsPolynomialItem(*this, i)) PackPolynomialPoints(*this, i);
    if (Inv->Items[i].kind == ItemKind::OrbitSystem) PackOrbitSystem(*this, i);
  }
  DocSettings s;
  FillDocSettings(*this, &s);
  bool ok = WriteDocSettings(f, s);
  // First the positions of all sliders, then all pages, not in pairs.
  for (int i = 0; i < kDocSliderCount; ++i) ok = WriteInt32LE(f, s.sliderU[i]) && ok;
  for (int i = 0; i < kDocSliderCount; ++i) ok = WriteInt32LE(f, s.sliderP[i]) && ok;

  // Unlike the single writes, the loop ends at the first failure, so a full disk does not cost a
  // pass through the remaining items.
  for (int i = 0; i <= Inv->LastUsedIndex && ok; ++i) {
    const PlotItem& item = Inv->Items[i];
    // Changes meant for the file alone are made in the copy, so the live item keeps its colour and
    // mesh. For a revolution surface a gridU of 40 is stored as 21 when opt26 is 5 and as 20 when
    // it is 11.
    PlotItem copy = item;  // shares item's pointers, which are written as zeros
    if (Inv->Marks && Inv->Marks[i]) copy.pen.color = static_cast<int16_t>(copy.pen.color + kGroupMarkOffset);
    // The compiled mesh count back to the stored one, unless the user's is kept.
    if (item.kind == ItemKind::Revolution && item.opt26 > 0 && item.userGridU <= 0)
      copy.gridU = static_cast<int16_t>(item.gridU / 2 + (item.opt26 < 11 ? 1 : 0));
    ok = WritePlotItem(f, copy) && ok;
    ok = SaveOrbitList(*this, item.orbits) && ok;
    ok = SaveMarkedPoints(*this, item.marks) && ok;
    // A missing text is written as an empty one, because the reader expects kItemTextCount texts
    // for each item.
    for (int t = 0; t < kItemTextCount; ++t) ok = WriteCountedString(item.text[t] ? item.text[t] : "") && ok;
    // Cleared first: the whole buffer is written, and the bytes behind a short name must not be
    // whatever was on the stack.
    char name[kItemNameSize] = {};
    if (Inv->Names) CopyBounded(name, sizeof name, Inv->Names[i]);
    ok = WriteBytes(f, name, sizeof name) && ok;
  }
  for (auto& axisName : AxisNames) ok = WriteCountedString(axisName) && ok;
  if (s.words[42] != 0) ok = WriteProtection() && ok;

  // The imaginary parts are there only with complex syntax. Nothing in the tables marks them,
  // which is why the syntax flag has to be checked before this point is read.
  for (const Complex* table : {Interp.ParameterLowBounds, Interp.VariableTable, Interp.ParameterHighBounds}) {
    for (int p = 0; p < kVariableCount; ++p) {
      ok = WriteExtended(f, table[p].re) && ok;
      if (Interp.ComplexSyntax) ok = WriteExtended(f, table[p].im) && ok;
    }
  }
  const uint8_t zero[kParameterTableCount * kReservedSlotBytes] = {};
  ok = WriteBytes(f, zero, sizeof zero) && ok;
  ok = WriteUserFunctions(Interp, f) && ok;
  ok = WriteTextLabels(MouseTextList) && ok;
  if (s.words[45] == kEvalBlockPresent) {
    // The count is a signed 16-bit number, so it is capped, and the loop below stops at the same
    // limit to keep count and labels equal.
    ok = WriteInt16LE(f, static_cast<int16_t>(std::min(CountTextLabels(EvalTextList), 32767))) && ok;
    int written = 0;
    for (const TextLabel* l = EvalTextList; l && written < 32767; l = l->next, ++written) {
      uint8_t bytes[kTextLabelBytes];
      TextLabelToBytes(*l, bytes);
      ok = WriteBytes(f, bytes, sizeof bytes) && ok;
      // A label without a record still gets a full one, so that the labels take the same number of
      // bytes each; the reader's length check multiplies by that size.
      EvalTextRecord empty;
      InitEvalTextRecord(&empty);
      const EvalTextRecord* rec = EvalTextRecordOf(l->evalLink);
      if (!rec) rec = &empty;
      uint8_t recBytes[kEvalTextRecordBytes];
      EvalTextRecordToBytes(*rec, recBytes);
      ok = WriteBytes(f, recBytes, sizeof recBytes) && ok;
      ok = WriteBytes(f, rec->texts, sizeof rec->texts) && ok;
    }
  }
  ok = WritePictures(PictureList.get()) && ok;
  ok = WriteTextLabels(EquationLabelList) && ok;
  ok = WriteExtended(f, MapGrid.Cartesian.xmin) && WriteExtended(f, MapGrid.Cartesian.xmax) &&
       WriteExtended(f, MapGrid.Cartesian.ymin) && WriteExtended(f, MapGrid.Cartesian.ymax) &&
       WriteExtended(f, MapGrid.Polar.xmin) && WriteExtended(f, MapGrid.Polar.xmax) &&
       WriteExtended(f, MapGrid.Polar.ymin) && WriteExtended(f, MapGrid.Polar.ymax) && ok;
  for (int16_t c : MapGrid.LineCounts) ok = WriteInt16LE(f, c) && ok;
  ok = WriteUInt8(f, MapGrid.GridOn) && ok;
  ok = WriteShadeList(*this) && ok;
  ok = WriteRegionList(*this) && ok;
  ok = SaveSketch(*this) && ok;
  // The same flag the reader tests. It was set by FillDocSettings a moment ago, so it matches the
  // text about to be written.
  if (s.flags[17] == 0) {
    // A copy taken before a read leaves the notebook's changes pending.
    if (writingCopy_) ok = WriteCountedString(Notebook->Text) && ok;
    else WriteNotebook();
  }
  if (s.words[29] == kBlockPresent) {
    // A field of fixed length filled up with zeros. It holds the bitmap name made from the
    // document's name, or PictureFileName when the picture came from a file, no document name
    // exists or none could be made.
    char name[kPictureNameBytes] = {};
    if (PictureFromFile || !FileData || !MakeBitmapFileName(name, sizeof name, FileData->FileName))
      CopyBounded(name, sizeof name, PictureFileName);
    ok = WriteBytes(f, name, sizeof name) && ok;
  }
  // WriteNotebook hands back no result here, so the stream's error state is what reveals a failure
  // in it.
  return ok && !std::ferror(f);
}

// CreateDocFile opens DocFile, the body goes in, and either AbandonDocFile or CommitDocFile ends
// the attempt. The caption is brought up to date only after the commit, so a failed save leaves it
// alone.
bool TPlot11Win::WriteDocument() {
  if (!FileData || !CreateDocFile(FileData->FileName, 0)) return false;
  if (!WriteDocumentBody()) {
    AbandonDocFile();
    return false;
  }
  if (!CommitDocFile()) return false;
  if (auto* list = dynamic_cast<TFnListDlg*>(InventoryDialog); list && list->GetHandle()) list->UpdateCaption();
  return true;
}

// Runs the ordinary writer into memory to get a copy that RestoreDocumentBytes can read back.
// DocFile is exchanged for the memory stream and put back afterwards, so a file in use is not
// disturbed. An empty string means that the copy could not be made.
std::string TPlot11Win::DocumentBytes() {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* mem = open_memstream(&data, &size);
  if (!mem) return {};
  std::FILE* saved = DocFile;
  DocFile = mem;
  // Makes WriteDocumentBody write the notebook text directly instead of through WriteNotebook; it
  // must be reset before an ordinary save.
  writingCopy_ = true;
  WriteDocHeader(this, 0);
  bool ok = WriteDocumentBody();
  writingCopy_ = false;
  DocFile = saved;
  // The buffer and its size are valid only once the stream is flushed or closed, so the close
  // comes before the string is built. The buffer then belongs to this function and has to be
  // freed.
  ok = std::fclose(mem) == 0 && ok;
  std::string bytes = ok && data ? std::string(data, size) : std::string();
  std::free(data);
  return bytes;
}

// ---- reading ------------------------------------------------------------------------------

namespace {

void SetItemText(PlotItem& item, int k, const char* text) {
  // Does nothing for a text the item has no buffer for, so the upgrade steps need not test for it.
  if (item.text[k]) CopyBounded(item.text[k], kItemTextSize, text);
}

std::string Formatted(TPlot11Win& w, long double x) {
  char out[80];
  w.FormatValue(x, out, sizeof out, false);
  return out;
}

void SetRangeText(TPlot11Win& w, PlotItem& item, int k, long double lo, long double hi) {
  // Gives the two ends as one text with a semicolon, such as "0;1".
  SetItemText(item, k, (Formatted(w, lo) + ";" + Formatted(w, hi)).c_str());
}

// The axis-group code of points stored before the groups had their own field.
void RebuildPointAxisGroups(TPlot11Win& w, PlotItem& item) {
  // Cuts the letter groups to the dimension: in the plane "XYZ" becomes "XY" and "RTP" becomes
  // "RT".
  const size_t letters = w.Dimension >= 3 ? 3 : 2;
  const std::string a = item.polynomialFlag ? std::string("XYZ", letters) : "";
  const std::string b = item.periodicFlag ? std::string("RTP", letters) : "";
  std::string c = item.flag49 ? "//" : "";
  // With both groups present in the plane, flag56 alone gives "XY/RT", flag60 alone "RT/XY", both
  // "/XYRT" and neither "XYRT". flag49 puts "//" in front, as in "//XY/RT".
  if (item.flag56 && item.flag60) c += "/" + a + b;
  else if (item.flag56) c += a + "/" + b;
  else if (item.flag60) c += b + "/" + a;
  else c += a + b;
  char text[32];
  CopyBounded(text, sizeof text, c.c_str());
  item.opt24 = static_cast<int16_t>(EncodeAxisGroups(text));
  // Must stay behind the building of the text, which still needs the old polynomialFlag to tell
  // whether the first group is there.
  if (item.periodicFlag) item.polynomialFlag = 1;
}

// Fills texts that older formats kept as numbers. Each step has its own version limit, so a
// version 33 item goes through all that fit it, from the oldest to the newest. The order counts,
// since several steps write text 6 and the last one wins.
void UpgradeItemTexts(TPlot11Win& w, PlotItem& item, int v) {
  if (v < 34 && w.Dimension < 3 && ItemHasRangeText(item)) {
    // Here aux[7] is a length, not an end: 1 and 3 give the range from 1 to 4.
    if (item.periodicFlag) SetRangeText(w, item, 6, item.aux[6], item.aux[6] + item.aux[7]);
    else SetRangeText(w, item, 6, item.rangeLo[0], item.rangeHi[0]);
  }
  if (v < 35 && (item.derivedOp == 77 || item.derivedOp == 81)) {
    // From 65 on the two fields hold character codes: 65 and 66 give "A;B". Smaller values mean
    // that the range stands as numbers in aux.
    if (item.opt36 >= 65) {
      const char pair[4] = {static_cast<char>(item.opt36 & 0xFF), ';', static_cast<char>(item.opt38 & 0xFF), 0};
      SetItemText(item, 6, pair);
    } else {
      SetRangeText(w, item, 6, item.aux[0], item.aux[1]);
    }
  }
  if (v < 36 && item.derivedOp == 73) {
    // 1 to 23 stand for the letters A to W; otherwise the number in aux[0] becomes the text.
    if (item.opt24 >= 1 && item.opt24 <= 23) {
      const char letter[2] = {static_cast<char>(item.opt24 + 64), 0};
      SetItemText(item, 0, letter);
    } else {
      SetItemText(item, 0, Formatted(w, item.aux[0]).c_str());
    }
  }
  if (v < 37 && item.polarFlag && (item.kind == ItemKind::Parametric || item.kind == ItemKind::SpaceCurve))
    SetItemText(item, 5, Formatted(w, item.aux[9]).c_str());
  if (v < 52 && (item.derivedOp == 76 || item.kind == ItemKind::SpaceCurve))
    SetRangeText(w, item, w.Dimension >= 3 ? 4 : 6, item.rangeLo[0], item.rangeHi[0]);
}

int IvpSlot(uint16_t kind) {
  // Works on the last two digits, so kinds 210 and 310 share slot 0. -1 means that the kind has no
  // slot.
  switch (kind % 100) {
    case 10: return 0;
    case 11: return 1;
    case 12: return 2;
    case 20: return 3;
    default: return -1;
  }
}

}  // namespace

// Reads the items 0 to last into an inventory that is already large enough, and returns 0, or 6 to
// refuse the document. For each item come the record, its checks, the buffers, the lists, the
// texts and the name, then the repairs that need those texts. After a refusal the items read so
// far remain in the inventory for the caller to clear.
int TPlot11Win::ReadDocumentItems(int32_t v, int16_t last, int16_t nameLength) {
  std::FILE* f = DocFile;
  const bool mapper = DomainWindow || RangeWindow || LinearRangeWindow;
  // The mapper and the logarithmic-axes windows keep no group marks.
  const bool clearsMarks = mapper || LogAxesMode != 0;
  for (int i = 0; i <= last; ++i) {
    PlotItem& item = Inv->Items[i];
    if (!ReadPlotItem(f, &item)) return 6;
    // From here the slot is the inventory's, so a refusal frees it.
    Inv->LastUsedIndex = static_cast<int16_t>(i);
    // The order matters: the last test looks up both source items and relies on the one before it
    // having checked their indices.
    if (!KindStorable(item.kind) || !PlotItemRecordUsable(item, last) || !ItemSourcesUsable(item, i) ||
        !IntersectionSourcesUsable(*Inv, item))
      return 6;
    // 1012 gives a mark and colour 12. The colour is reduced even in windows that drop the mark,
    // because it is used for the palette later.
    if (item.pen.color > 999) {
      Inv->Marks[i] = clearsMarks ? 0 : 1;
      item.pen.color = static_cast<int16_t>(item.pen.color % kGroupMarkOffset);
    }
    if (IsPolynomialItem(*this, i)) {
      // A polynomial is stored as an explicit function. The kind is changed just for the
      // allocation, so that the item gets a polynomial's buffers, and set back at once.
      item.kind = ItemKind::Polynomial;
      AllocPlotItemBuffers(&item);
      item.kind = ItemKind::Explicit;
    } else {
      AllocPlotItemBuffers(&item);
    }
    if (item.kind == ItemKind::IndefiniteIntegral) item.tree[4] = NewNumberNode(1);
    if (v < 11 && (item.kind == ItemKind::Implicit || item.kind == ItemKind::ImplicitSurface)) item.flag50 = 0;
    // The list is hung on the item before it is judged, so a list that is refused still has an
    // owner.
    if (!LoadOrbitList(*this, &item.orbits) || !OrbitListUsable(item)) return 6;
    if (!LoadMarkedPoints(*this, &item.marks)) return 6;
    // With several items of the same slot the last one read is kept.
    if (const int slot = IvpSlot(item.kind); slot >= 0) IvpItems[slot] = static_cast<int16_t>(i);
    for (int t = 0; t < kItemTextCount; ++t)
      if (!ReadCountedString(item.text[t], kItemTextSize)) return 6;
    // Length 0 means that the document has no names. Otherwise one byte more than the length is
    // read; the limit checked in ReadDocumentBody makes it fit the buffer, and the last byte is
    // set to zero in case the stored name has no end.
    if (nameLength > 0) {
      char name[kDocNameLength + 1] = {};
      if (!ReadBytes(f, name, static_cast<size_t>(nameLength) + 1)) return 6;
      name[kDocNameLength] = 0;
      CopyBounded(Inv->Names[i], kItemNameSize, name);
    }
    if (item.kind >= 401 && item.kind <= 403) MappingItemIndex = static_cast<int16_t>(i);
    if (item.kind == ItemKind::Implicit || item.kind == ItemKind::ImplicitSurface) item.polarFlag = 1;
    // The count is taken from the text just parsed, not from the record, so it agrees with what
    // stands in the numbers buffer.
    if (item.kind == ItemKind::PointList && item.numbers)
      item.opt36 = static_cast<int16_t>(ParseNumberList(item.text[3], item.numbers));
    if (item.kind == ItemKind::OrbitSystem) {
      // The system uses its first opt8 + 1 bodies, each with its formulas.
      int k = 0;
      // With opt8 = 2 three bodies are needed: three records leave k at 3 and pass, two leave it
      // at 2 and the test after the loop refuses them. Both checks come before PrepareOrbitSystem,
      // which works on these records.
      for (const OrbitRecord* rec = item.orbits; rec && k <= item.opt8; rec = rec->next, ++k)
        if (!OrbitKindHasFormulas(rec->orbitKind)) return 6;
      if (k <= item.opt8) return 6;
      if (!PrepareOrbitSystem(static_cast<int16_t>(i))) return 6;
    }
    if (v < 30 && item.kind % 100 == 9) RebuildPointAxisGroups(*this, item);
    if (i == 0 && mapper && LogAxesMode == 0) SetItemText(item, 1, "t");
    // Must follow the reading of the texts, or the stored ones would overwrite the upgraded ones.
    UpgradeItemTexts(*this, item, v);
  }
  return 0;
}

// Reads the labels together with their evaluation records. The records live in EvalTexts and a
// label refers to its own by number. Returns 0, also for a count of zero or less, or 6.
int TPlot11Win::ReadEvalTextLabels() {
  std::FILE* f = DocFile;
  int16_t n;
  if (!ReadInt16LE(f, &n)) return 6;
  if (n <= 0) return 0;
  // Calculated in long, so that a large count cannot overflow before it is compared.
  if (static_cast<long>(n) * kEvalLabelBytes > block_io::BytesLeft(f)) return 6;
  // Grown once before the loop, with some room to spare, so that no record moves while labels are
  // being read.
  if (static_cast<int>(EvalTexts.size()) < n) AllocEvalTexts(n + kEvalTextGrowth);
  EvalTextCurrent = -1;
  TextLabel* tail = nullptr;
  for (int i = 0; i < n; ++i) {
    const int c = ++EvalTextCurrent;
    uint8_t bytes[kTextLabelBytes];
    uint8_t recBytes[kEvalTextRecordBytes];
    if (!ReadBytes(f, bytes, sizeof bytes) || !ReadBytes(f, recBytes, sizeof recBytes)) return 6;
    auto* label = new TextLabel;
    TextLabelFromBytes(bytes, label);
    label->next = nullptr;
    // The record's index plus 1000: the first label gets 1000, the second 1001. The writer finds
    // the record again through EvalTextRecordOf.
    label->evalLink = static_cast<int16_t>(c + 1000);
    (tail ? tail->next : EvalTextList) = label;
    // The label is in the window's list before its texts are read, so a refusal further down does
    // not lose it.
    tail = label;
    EvalTextRecord options;
    EvalTextRecordFromBytes(recBytes, &options);
    EvalTextRecord& rec = EvalTexts[c];
    CopyEvalTextOptions(&rec, options);
    if (!ReadBytes(f, rec.texts, sizeof rec.texts)) return 6;
    // Stored texts need not have an end, so one is forced into the last byte.
    for (auto& text : rec.texts) text[kEvalTextSize - 1] = 0;
  }
  RenumberTextLabels(EvalTextList, 0);
  return 0;
}

// What a document brings is not added to what the window held before: the
// layers below clear only their shading lists.
void TPlot11Win::ClearDocumentBody() {
  ::ClearSketch(*this);
  FreeMouseTexts();
  FreeEquationLabels();
  PictureList.reset();
  ClearProtection();
  if (Notebook) Notebook->ClearText();
  PictureFileName[0] = 0;
  // The inventory is about to be replaced, and an index kept from before would point at some other
  // item. -1 means none.
  MappingItemIndex = -1;
  for (int16_t& item : IvpItems) item = -1;
}

// Reads the body in the order WriteDocumentBody wrote it, with a version test where older formats
// lack a block. Returns 0, 6 for a refusal, or the code AcceptStoredView gave. The window is
// changed while reading, so after another result than 0 it holds parts of a document and the
// caller has to clear or restore it.
int TPlot11Win::ReadDocumentBody(int32_t v) {
  std::FILE* f = DocFile;
  FileFormatVersion = v;
  ClearDocumentBody();
  DocSettings s;
  if (!ReadDocSettings(f, &s)) return 6;
  // Both flags are inverted against each other, so equal truth values mean different syntaxes: a
  // complex window needs a stored 0.
  if ((s.flags[12] != 0) == (Interp.ComplexSyntax != 0)) return 6;
  if (!PrepareDocValues(s, v)) return 6;
  // No window has a log-axes mode outside 0..3; which of them it may take
  // is the window's to say (AcceptStoredView).
  if (v > 32 && (s.words[51] < 0 || s.words[51] > 3)) return 6;
  // Up to version 31 the sliders are not in the file, and ApplyDocSettings then leaves the
  // window's alone.
  if (v > 31) {
    for (int32_t& u : s.sliderU)
      if (!ReadInt32LE(f, &u)) return 6;
    for (int32_t& p : s.sliderP)
      if (!ReadInt32LE(f, &p)) return 6;
  }
  const int16_t last = s.words[9], nameLength = s.words[41];
  // -1 is a valid last index and means no items. These bounds protect the size calculation, the
  // name buffer and the inventory below.
  if (last < -1 || last > kMaxLastAllowedIndex || nameLength < 0 || nameLength > kDocNameLength || s.words[42] < 0)
    return 6;
  // A 2D window never writes the companions it cannot have: time window 3
  // and the phase windows.
  if (Dimension < 3 && v >= 25 && (s.words[53] & (8 | 128 | 256 | 512))) return 6;
  const long least = kLeastItemBytes + (nameLength > 0 ? nameLength + 1 : 0);
  // The smallest size the promised items could have. A last index of 9 asks for ten times that
  // many bytes, and a shorter file is refused before the inventory is enlarged.
  if ((last + 1L) * least > block_io::BytesLeft(f)) return 6;
  // Gets the mode and the four box values starting at value 3. It is asked before the settings are
  // applied, and its own code is passed on.
  if (int code = AcceptStoredView(v, s.words[51], &s.values[3])) return code;
  ApplyDocSettings(*this, s, v);
  // Some spare entries are added, up to the highest permitted index. This has to precede
  // ReadDocumentItems, which writes straight into the slots.
  if (!ResizeInventory(std::min(last + 10, kMaxLastAllowedIndex), false)) return 6;
  if (int code = ReadDocumentItems(v, last, nameLength)) return code;
  if (!ToolDialogStateUsable(s.words[54], s.words[55], v >= 25 ? s.words[56] : 0)) return 6;
  for (auto& axisName : AxisNames)
    if (!ReadCountedString(axisName, sizeof axisName)) return 6;
  if (s.words[42] > 0) {
    if (!ReadProtection()) return 6;
    // Reading the window's own copy back must not change whether it is unlocked.
    // RestoreDocumentBytes puts the state here; a negative value means an ordinary load.
    if (keepUnlocked_ >= 0) Unlocked = static_cast<uint8_t>(keepUnlocked_);
  }
  for (Complex* table : {Interp.ParameterLowBounds, Interp.VariableTable, Interp.ParameterHighBounds}) {
    for (int p = 0; p < kVariableCount; ++p) {
      if (!ReadExtended(f, &table[p].re) || !IsUsableExtended(table[p].re)) return 6;
      // Cleared in real syntax too, so that no imaginary part of an earlier document remains.
      table[p].im = 0;
      if (Interp.ComplexSyntax && (!ReadExtended(f, &table[p].im) || !IsUsableExtended(table[p].im))) return 6;
    }
  }
  uint8_t reserved[kParameterTableCount * kReservedSlotBytes];
  if (!ReadBytes(f, reserved, sizeof reserved)) return 6;
  if (ReadUserFunctions(Interp, f, v) != 0) return 6;
  MouseTextList = ReadTextLabels(false);
  ClearLabelEvalLinks(MouseTextList);
  // ReadTextLabels returns the list and not a result; a failure shows in DocumentDamaged and has
  // to be asked for after each call.
  if (DocumentDamaged) return 6;
  if (s.words[45] > 0)
    if (int code = ReadEvalTextLabels()) return code;
  if (!ReadPictures(PictureList)) return 6;
  EquationLabelList = ReadTextLabels(true);
  if (DocumentDamaged) return 6;
  // Must come before the labels of older formats are upgraded, which take their colours from this
  // table.
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) ItemColours[i] = PaletteColor(Inv->Items[i].pen.color);
  if (v < 45) {
    // Labels past the last item keep their own colour.
    int k = 0;
    // Up to version 44 the labels go by position: label k gets the colour of item k.
    for (TextLabel* l = EquationLabelList; l; l = l->next, ++k) {
      l->font = FontTable.Fonts[2];
      l->evalLink = -1;
      l->colour = k <= Inv->LastUsedIndex ? ItemColours[k] : l->colour;
    }
  }
  if (v > 53) {
    bool ok = ReadExtended(f, &MapGrid.Cartesian.xmin) && ReadExtended(f, &MapGrid.Cartesian.xmax) &&
              ReadExtended(f, &MapGrid.Cartesian.ymin) && ReadExtended(f, &MapGrid.Cartesian.ymax) &&
              ReadExtended(f, &MapGrid.Polar.xmin) && ReadExtended(f, &MapGrid.Polar.xmax) &&
              ReadExtended(f, &MapGrid.Polar.ymin) && ReadExtended(f, &MapGrid.Polar.ymax);
    for (const long double x : {MapGrid.Cartesian.xmin, MapGrid.Cartesian.xmax, MapGrid.Cartesian.ymin,
                                MapGrid.Cartesian.ymax, MapGrid.Polar.xmin, MapGrid.Polar.xmax, MapGrid.Polar.ymin,
                                MapGrid.Polar.ymax})
      ok = ok && IsUsableExtended(x);
    // Here "ok &&" stands before the read, so nothing more is read after the first failure.
    for (int16_t& c : MapGrid.LineCounts) ok = ok && ReadInt16LE(f, &c);
    ok = ok && ReadUInt8(f, &MapGrid.GridOn);
    if (!ok) return 6;
  }
  uint16_t shadeCount;
  // Looks at the count and steps back two bytes, because ReadShadeList reads it again itself. From
  // 32768 on it would be negative as a signed number.
  if (!block_io::ReadUInt16LE(f, &shadeCount) || shadeCount >= 32768 || std::fseek(f, -2, SEEK_CUR) != 0) return 6;
  if (ReadShadeList(*this, v) != 0) return 6;
  if (v > 46) {
    if (ReadRegionList(*this) != 0) return 6;
  } else {
    // Up to version 46 there is no region list; the regions are derived from the items' signs,
    // with word 50 as the centroid setting.
    ConvertImplicitSigns(*this, s.words[50]);
  }
  if (v > 23 && !LoadSketch(*this)) return 6;
  if (s.flags[17] == 0) {
    ReadNotebook();
    // A text cut short shows only as the end of the file reached.
    if (DocumentDamaged || std::feof(f)) return 6;
  }
  if (s.words[29] == kBlockPresent) {
    char name[kPictureNameBytes];
    // Without a zero byte in the field the copy below would run past its end.
    if (!ReadBytes(f, name, sizeof name) || !std::memchr(name, 0, sizeof name)) return 6;
    CopyBounded(PictureFileName, name);
    // Its failure is not the document's.
    if (IsRegularFileName(PictureFileName)) LoadBackgroundBitmap();
  }
  // The end-of-file mark is set only when a read asks for more than there is. A document ending
  // exactly at its last byte therefore passes, a shorter one does not.
  if (DocumentDamaged || std::feof(f) || std::ferror(f)) return 6;
  if (!ReadBodyUsable(v)) return 6;
  CloseDocFile();
  // The file is closed before this step, which compiles items and opens windows and can no longer
  // refuse the document.
  AfterDocumentLoad(s);
  return 0;
}

// Turns the stored items into a working window. Own formulas are compiled first, derived items are
// rebuilt from them, then the view is refreshed, and dialogs and companion windows come last
// because they show the finished items.
void TPlot11Win::AfterDocumentLoad(const DocSettings& s) {
  // In this mode the load opens no dialogs or companion windows, and it hides the inventory.
  const bool quiet = Simultaneous;
  const int v = FileFormatVersion;
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    // The mode is saved and put back around each item, so that one item's need for complex
    // arithmetic does not carry over to the next.
    const uint8_t complexArithmetic = Interp.ComplexArithmetic;
    EnableComplexForItem(*this, i);
    // Items with a derivedOp of 1 or more have no compilation of their own here;
    // RebuildDerivedItem makes them below, when their sources are ready.
    if (Inv->Items[i].derivedOp < 1) CompileItem(*this, i);
    Interp.ComplexArithmetic = complexArithmetic;
    const bool polynomial = IsPolynomialItem(*this, i);
    if (polynomial) RestoreItemPoints(static_cast<int16_t>(i));
    if (polynomial || Inv->Items[i].derivedOp == 190) {
      CompileItemRangeTrees(*this, i);
      CompileArrowParameter(*this, i);
    }
  }
  // Set just around the rebuild, so that code called from there can tell a load from a change by
  // the user.
  LoadingDocument = 1;
  RebuildDerivedItem(-1);
  LoadingDocument = 0;
  AfterLoad();
  ViewHistory(0);
  if (GridDialog && GridDialog->GetHandle()) GridDialog->LoadFromWindow();
  InvalidateLayers(kItemLayer);
  UpdateView();
  UpdateMenuChecks(true);

  const bool showInventory = s.flags[1] != 0 && !quiet;
  if (InventoryDialog && InventoryDialog->GetHandle()) {
    if ((ProtectionFlags & 2) || quiet) InventoryDialog->Show(SW_HIDE);
    if (auto* list = dynamic_cast<TFnListDlg*>(InventoryDialog)) {
      list->Refresh(0);
      list->UpdateCaption();
    }
  }
  if (showInventory) ShowInventoryDialog();

  // The dialogs of the previous document are hidden first; then those the new one had open are
  // shown.
  for (int k = 0; k < kParameterDialogCount; ++k) {
    if (ParameterDialogs[k] && ParameterDialogs[k]->GetHandle()) ParameterDialogs[k]->Show(SW_HIDE);
  }
  if (!quiet) {
    for (int k = 0; k < kParameterDialogCount && k < 25; ++k)
      if (s.flags[22 + k] == 0) OpenParameterDialog(k);
  }
  MarkAllUsedSymbols(*this);
  // Comes after the rebuilding and the dialogs, so that a change they may have noted does not
  // count as an edit.
  Modified = 0;
  if (!quiet && s.flags[47] == 0 && !(ProtectionFlags & 4) && Notebook && Notebook->GetHandle())
    Notebook->Show(SW_SHOW);
  EvaluateParameters = s.flags[48] == 0;
  if (!quiet) {
    // Before version 25 the word is not used as a mask. A value of 33 opens time window 0 and the
    // second Ivp window; 256 opens phase window 1.
    const int mask = v >= 25 ? s.words[53] : 0;
    for (int k = 0; k < kTimeWindowCount; ++k)
      if (mask & (1 << k)) OpenTimeWindow(k);
    if (mask & 16) OpenIvp10();
    if (mask & 32) OpenIvp11();
    if (mask & 64) OpenIvp12();
    for (int k = 0; k < kPhaseWindowCount; ++k)
      if (mask & (128 << k)) OpenPhaseWindow(k);
    if (mask & 1024) OpenIvp20();
    RestoreToolDialog(s.words[54], s.words[55], v >= 25 ? s.words[56] : 0);
  }
  if (FuncDialog && FuncDialog->GetHandle()) FuncDialog->FillUserFunctionList();
  RefreshSettingsDialog();
}

// Takes over f and closes it on each way out. Returns 0, 11 for a missing file or an unreadable
// header, 8 for a version above kPlotDocumentVersion, or the code of the body.
int TPlot11Win::ReadDocumentFrom(std::FILE* f) {
  AbandonDocFile();
  CloseDocFile();
  if (!f) return 11;
  DocFile = f;
  const int32_t v = ReadDocHeader(this);
  if (v == 0) {
    CloseDocFile();
    return 11;
  }
  DeleteBackground();
  if (v > kPlotDocumentVersion) {
    CloseDocFile();
    return 8;
  }
  // Reset before the body is read, since the block readers report through this flag and an old
  // value would refuse a good document.
  DocumentDamaged = 0;
  int code = ReadDocumentBody(v);
  // The body closes the file itself when it succeeds and leaves it open when it refuses, so this
  // call covers the second case.
  CloseDocFile();
  if (code == 0 && DocumentDamaged) code = 6;
  return code;
}

int TPlot11Win::ReadDocument() {
  std::FILE* f = FileData ? OpenUserFile(FileData->FileName) : nullptr;
  // A null file, also when there is no FileData, gives code 11 there.
  return ReadDocumentFrom(f);
}

// Puts back a copy made by DocumentBytes through the ordinary reader. An empty copy leaves the
// window cleared.
void TPlot11Win::RestoreDocumentBytes(const std::string& bytes) {
  ClearDocument();
  if (bytes.empty()) return;
  // The stream reads directly from the string, which must outlive it. It is opened for reading, so
  // the const_cast leads to no write.
  std::FILE* m = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  // A successful read ends with Modified at 0, so the flag is carried across it.
  const uint8_t modified = Modified;
  keepUnlocked_ = Unlocked;
  ReadDocumentFrom(m);
  keepUnlocked_ = -1;
  Modified = modified;
}

int TPlot11Win::LoadDocument() {
  // Taken before the base class starts, because the load overwrites the window as it goes.
  const std::string before = DocumentBytes();
  const int code = TPlot1Win::LoadDocument();
  if (code != 0) RestoreDocumentBytes(before);
  return code;
}

// Loads a document by name without reporting a result: after a failure the earlier content is read
// back. Either way the window counts as unmodified and its layers are redrawn.
void TPlot11Win::LoadDocumentQuietly(const char* name) {
  // Made before the file name changes, since the writer may form the name of the background bitmap
  // from it.
  const std::string before = DocumentBytes();
  if (!FileData) InitFileData("", "");
  CopyBounded(FileData->FileName, name ? name : "");
  ClearDocument();
  if (ReadDocument() != 0) {
    RestoreDocumentBytes(before);
  }
  Modified = 0;
  InvalidateLayers(LayerLevel);
}
