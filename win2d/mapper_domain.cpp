// The mapper's domain window: the document, the grid, the map items and
// the user's figures; every change is followed by a repaint of the range
// window, which draws the same items through the map.
#include <cstdio>
#include <cstring>

#include "items/plot_item.h"
#include "items/sketch.h"
#include "platform/dc.h"
#include "platform/input_queue.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win2d/mapper_win.h"

namespace {

// Drives one half of a window pair: the domain keeps the other half in rangeWindow, deletes it,
// and pushes the map index, sketch nodes and redraws to it. Set-up opens the initial document or
// builds an empty one from the settings, then prepares the view, the grid's range texts, the
// layers and the menu. PackWindowSettings and SetupWindow share slots of Settings.A[2], B[2] and
// C[0], so both must change together. Range() can return null, so its result is tested before use.
// Mouse clicks are split by MouseMode, and mode 128 runs its own message loop until the drag ends.
constexpr uint16_t kCursorMode = 128;
constexpr uint16_t kCoordinatesMode = 125;
constexpr int kMouseHelpSlot = 3;
constexpr int kMapHelpSlot = 8;
constexpr int kMapFilter = 268;
constexpr int kComplexMapFilter = 273;
constexpr int kMinRangeSide = 50, kMaxRangeSide = 800, kFallbackRangeSide = 300;
constexpr int kMinGridCount = 1, kMaxGridCount = 200;
constexpr long double kFlatExtent = 1e-13L;
constexpr int16_t kHiddenInRange = 30000;
// A word of 2768 .. 29999 would overflow 16 bits when marked.
constexpr int16_t kLargestMarkable = 32767 - kHiddenInRange;
constexpr size_t kAxisNamesField = 20;
constexpr const char* kPlainAxisNames = "x,y,x,y,";

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

DEFINE_RESPONSE_TABLE(TDom2Win, TMap2Win)
  EV_COMMAND(410, CmNewPlaneXY),
  EV_COMMAND(411, CmNewPlaneZ),
  EV_COMMAND(1102, CmNewMap),
  EV_COMMAND(758, CmGridDialog),
  EV_COMMAND(1170, CmTogglePolarGrid),
  EV_COMMAND(873, CmMapTable),
  EV_COMMAND_ENABLE(873, CeMapTable),
  EV_COMMAND_ENABLE(410, CeNewPlaneXY),
  EV_COMMAND_ENABLE(411, CeNewPlaneZ),
  EV_COMMAND_ENABLE(1102, CeNewMap),
END_RESPONSE_TABLE;

// The default grid is set here already, so MapGrid holds a box and counts for CreateDomainGrid
// even when SetupWindow finds no settings.
TDom2Win::TDom2Win(TWindow* parent, const char* title, uint8_t complexPlane)
    : TMap2Win(parent, title, complexPlane) {
  CopyBounded(DefaultsFileName, "dom2.ini");
  AssignMenu("DOM2MENU");
  LoadAcceleratorTable("DOM2MENU");
  InitFileData(complexPlane ? "maz" : "ma2", title);
  char filter[80] = "";
  LoadString(complexPlane ? kComplexMapFilter : kMapFilter, filter, sizeof filter);
  FileData->Filter = filter;
  SetDefaultMapGrid();
  // The settings dialog shows its mapper variant ("SETTDOM").
  DomainWindow = 1;
}

// Destroy takes the same two steps. When both run, the second DropRange finds rangeWindow null and
// returns.
TDom2Win::~TDom2Win() {
  DropTextWindows();
  DropRange();
}

TRan2Win* TDom2Win::Range() const { return static_cast<TRan2Win*>(rangeWindow); }

void TDom2Win::DropRange() {
  TRan2Win* range = Range();
  if (!range) return;
  // The links are cut in both directions before the range is hidden and destroyed, so a call to
  // Range() made while it closes gets null instead of a dying window.
  rangeWindow = nullptr;
  range->UnlinkPartner();
  range->domainWindow = nullptr;
  if (range->GetHandle()) {
    range->HideWindow();
    range->Destroy();
  }
  // The domain owns the range object: it is deleted even if its window was never created.
  delete range;
}

void TDom2Win::SetupWindow() {
  // The frame gives the window its format version after constructing it.
  std::snprintf(MetafileDescription, sizeof MetafileDescription, "kurvatam v.%d", static_cast<int>(FormatVersion));
  TMap2Win::SetupWindow();
  MouseMode = kCursorMode;
  CopyBounded(HelpNames.Menus[kMouseHelpSlot], "KVMBTNSH");
  CopyBounded(HelpNames.Menus[kMapHelpSlot], "KV2MAPH");
  // Zero means a document was opened, and the whole block is skipped: neither the stored settings
  // nor a fresh grid then replace what was read.
  if (OpenInitialDocument() != 0) {
    ClearDocument();
    UnpackWindowSettings();
    if (DefaultsRead) {
      const int32_t* a2 = Settings.A[2];
      const long double* b2 = Settings.B[2];
      // A palette index outside the table leaves the range's colour 0 as it was.
      if (TRan2Win* range = Range(); range && InRange(a2[18], 0, kPaletteSize - 1))
        range->ColourIndexTable[0] = static_cast<int16_t>(a2[18]);
      MapGrid.Cartesian = {b2[0], b2[1], b2[2], b2[3]};
      // A count outside 1..200 becomes 0, which the test below turns into a reset of the whole
      // grid. One bad count therefore also discards the box and the other count.
      MapGrid.LineCounts[0] = static_cast<int16_t>(InRange(a2[4], kMinGridCount, kMaxGridCount) ? a2[4] : 0);
      MapGrid.LineCounts[1] = static_cast<int16_t>(InRange(a2[5], kMinGridCount, kMaxGridCount) ? a2[5] : 0);
      const LdBox& c = MapGrid.Cartesian;
      // A box that is not a number fails these tests too.
      if (MapGrid.LineCounts[0] == 0 || MapGrid.LineCounts[1] == 0 || !(c.xmax >= c.xmin + kFlatExtent) ||
          !(c.ymax >= c.ymin + kFlatExtent))
        SetDefaultMapGrid();
      // The settings block need not end in a zero byte, so it is copied into a buffer one byte
      // longer and terminated there.
      char names[kSettingsEntries + 1] = "";
      std::memcpy(names, Settings.C[0], kSettingsEntries);
      names[kSettingsEntries] = 0;
      // Four one-letter names with their commas, as in "x,y,x,y,", take 8 characters and pass. A
      // shorter text, such as an unset block, leaves the present names alone. The first two names
      // belong to the domain, the last two to the range.
      if (std::strlen(names) > 7) {
        char parts[4][AxisNameSize] = {};
        char* const out[4] = {parts[0], parts[1], parts[2], parts[3]};
        SplitCommaList(names, 4, out, AxisNameSize);
        CopyBounded(AxisNames[0], parts[0]);
        CopyBounded(AxisNames[1], parts[1]);
        if (TRan2Win* range = Range()) {
          CopyBounded(range->AxisNames[0], parts[2]);
          CopyBounded(range->AxisNames[1], parts[3]);
        }
      }
      // A side outside 50..800 is replaced, not clamped: 900 gives 300, not 800.
      rangePlacement.width = InRange(a2[6], kMinRangeSide, kMaxRangeSide) ? a2[6] : kFallbackRangeSide;
      rangePlacement.height = InRange(a2[7], kMinRangeSide, kMaxRangeSide) ? a2[7] : kFallbackRangeSide;
    }
    // Must follow the settings, because the grid items and the view are built from MapGrid.
    CreateDomainGrid();
    // The cursor mode 128 set above lies outside 121..126, so an empty document starts in mode 125
    // unless unpacking the settings gave a mode within those bounds.
    if (MouseMode < 121 || MouseMode > 126) MouseMode = kCoordinatesMode;
    SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height, SWP_NOZORDER);
  }
  UpdateView();
  SetGridRangeTexts();
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  // The command is removed from the menu itself, so it has to be removed again whenever the menu
  // is rebuilt; CmEndLagrangeMode does that.
  if (!Interp.ComplexSyntax) GetMenu().DeleteMenu(917, MF_BYCOMMAND);
  UpdateMenuChecks(true);
  BringWindowToTop();
}

void TDom2Win::Destroy(int retVal) {
  DropTextWindows();
  DropRange();
  TMap2Win::Destroy(retVal);
}

void TDom2Win::HideWindow() {
  if (TRan2Win* range = Range(); range && range->GetHandle()) range->HideWindow();
  TMap2Win::HideWindow();
}

// A nonzero GridOn selects the Cartesian grid and 0 the polar one, so the polar command is checked
// when GridOn is 0.
void TDom2Win::UpdateMenuChecks(bool redraw) {
  GetMenu().CheckMenuItem(1170, MF_BYCOMMAND | (MapGrid.GridOn ? MF_UNCHECKED : MF_CHECKED));
  TMap2Win::UpdateMenuChecks(redraw);
}

// ClearDocument comes first, since CreateDomainGrid then claims items 0 and 1 and the range texts
// are written into those items. The map index goes to -1 before the range is refitted, so the
// range no longer refers to an item of the old document.
void TDom2Win::NewDocument() {
  if (!CheckInventoryIdle()) return;
  ClearDocument();
  LoadedVersion = 0;
  CreateDomainGrid();
  SetGridRangeTexts();
  UpdateMenuChecks(true);
  SetMapItem(-1);
  RedrawLayers(1);
  UpdateCaption(false, nullptr);
  if (TRan2Win* range = Range()) {
    ::ClearSketch(*range);
    range->FitRangeToImage();
    range->UpdateRangeCaption();
    range->RedrawLayers(1);
  }
  if (InventoryDialog && InventoryDialog->GetHandle()) InventoryDialog->Show(SW_HIDE);
  PlaceInventory = 1;
}

// The syntax is tested here as well as in the enabler, so a command that arrives for the wrong
// kind of plane does nothing and asks nothing.
void TDom2Win::CmNewPlaneXY() {
  if (!Interp.ComplexSyntax && CanDiscardChanges()) NewDocument();
}

void TDom2Win::CmNewPlaneZ() {
  if (Interp.ComplexSyntax && CanDiscardChanges()) NewDocument();
}

void TDom2Win::CeNewPlaneXY(TCommandEnabler& ce) { ce.Enable(!Interp.ComplexSyntax); }
void TDom2Win::CeNewPlaneZ(TCommandEnabler& ce) { ce.Enable(Interp.ComplexSyntax != 0); }
void TDom2Win::CeNewMap(TCommandEnabler& ce) { ce.Enable(Inv->LastUsedIndex < Inv->LastAllowedIndex); }

void TDom2Win::PackWindowSettings() {
  TMap2Win::PackWindowSettings();
  // The defaults file is read before the grid exists.
  if (Inv->LastUsedIndex < 1) return;
  const PlotItem& g0 = Item(0);
  const PlotItem& g1 = Item(1);
  Settings.A[2][4] = g0.familySteps;
  Settings.A[2][5] = g1.familySteps;
  long double* b2 = Settings.B[2];
  // Item 1 supplies the first pair because SetDomainGrid runs its curve over the box's first
  // interval; item 0 runs over the second. SetupWindow reads the four values back in this order.
  b2[0] = g1.rangeLo[0];
  b2[1] = g1.rangeHi[0];
  b2[2] = g0.rangeLo[0];
  b2[3] = g0.rangeHi[0];
  char names[128] = "";
  const TRan2Win* range = Range();
  StrCatMany(names, AxisNames[0], ",", AxisNames[1], ",");
  StrCatMany(names, range ? range->AxisNames[0] : "x", ",", range ? range->AxisNames[1] : "y", ",");
  // The limit of 20 counts the commas: four names of 4 characters make 16 + 4 = 20 and are kept.
  // One character more replaces all four names by the plain ones rather than cutting the last.
  if (std::strlen(names) > kAxisNamesField) CopyBounded(names, kPlainAxisNames);
  std::memset(Settings.C[0], 0, kSettingsEntries);
  std::memcpy(Settings.C[0], names, std::strlen(names));
}

// The two grid items carry -1 in opt26, set by CreateDomainGrid, so they are refused here whatever
// their kind.
bool TDom2Win::AcceptsItem(int index) {
  if (!IsUsedItem(index)) return false;
  const PlotItem& it = Item(index);
  if (it.opt26 <= -1) return false;
  const uint16_t k = it.kind;
  return k == ItemKind::ComplexMap || k == ItemKind::PlaneMap || (k >= 201 && k <= 212) || k == ItemKind::Series;
}

// Both windows keep a copy of the index, and -1 stands for no map. Change it through this method
// so that the copies stay equal.
void TDom2Win::SetMapItem(int16_t index) {
  MappingItemIndex = index;
  if (TRan2Win* range = Range()) range->MappingItemIndex = index;
}

// The sign of count selects the action. Zero makes items[0] the map if its kind suits the syntax,
// a negative count or an unsuitable item leaves no map, and a positive count toggles the mark of
// each listed item.
void TDom2Win::SelectItems(int count, const int16_t* items) {
  TRan2Win* range = Range();
  if (count <= 0) {
    const uint16_t mapKind = Interp.ComplexSyntax ? ItemKind::ComplexMap : ItemKind::PlaneMap;
    int16_t map = -1;
    if (count == 0 && items && IsUsedItem(items[0]) && Item(items[0]).kind == mapKind) map = items[0];
    SetMapItem(map);
    RebuildRangeSketch();
    if (range) range->FitRangeToImage();
  } else if (items) {
    for (int k = 0; k < count; ++k) {
      if (!IsUsedItem(items[k])) continue;
      // The mark is 30000 added to the word, so the old value survives: 5 becomes 30005, and the
      // next call gives 5 again. Negative words and 2768..29999 stay unchanged. An index listed
      // twice is toggled twice and ends as it began.
      int16_t& w = Item(items[k]).opt34;
      if (w >= kHiddenInRange)
        w = static_cast<int16_t>(w - kHiddenInRange);
      else if (w >= 0 && w <= kLargestMarkable)
        w = static_cast<int16_t>(w + kHiddenInRange);
    }
  }
  if (range) range->RedrawLayers(1);
  Modified = 1;
}

void TDom2Win::RepaintCompanions() {
  TMap2Win::RepaintCompanions();
  if (TRan2Win* range = Range()) range->RedrawLayers(1);
}

void TDom2Win::AfterEditRepaint(int kind) {
  TMap2Win::AfterEditRepaint(kind);
  if (TRan2Win* range = Range()) range->RedrawLayers(1);
}

void TDom2Win::DrawAddedItem(int16_t item) {
  TMap2Win::DrawAddedItem(item);
  if (TRan2Win* range = Range()) range->RedrawLayers(1);
}

void TDom2Win::InventoryEdited() {
  TMap2Win::InventoryEdited();
  if (TRan2Win* range = Range()) range->RedrawLayers(1);
}

void TDom2Win::ToggleMonochrome() {
  TMap2Win::ToggleMonochrome();
  if (TRan2Win* range = Range()) {
    range->InvalidateLayers(kItemLayer);
    range->Invalidate(false);
  }
}

// One new node is mapped and appended without a rebuild; SketchChanged is the path for other edits
// and maps the whole list again.
void TDom2Win::SketchPointAdded(SketchNode* node) {
  if (TRan2Win* range = Range(); range && node) range->AppendMappedSketchNode(*node);
}

void TDom2Win::SketchChanged() {
  RebuildRangeSketch();
  if (TRan2Win* range = Range()) {
    range->InvalidateLayers(kTopLayer);
    range->Invalidate(false);
  }
}

void TDom2Win::ClearSketch() {
  // Read before the clearing, which empties the list. Without a sketch there is nothing to erase
  // and both redraws are saved.
  const bool had = SketchHead != nullptr;
  ::ClearSketch(*this);
  if (!had) return;
  RedrawLayers(0);
  if (TRan2Win* range = Range()) {
    ::ClearSketch(*range);
    range->RedrawLayers(0);
  }
}

// The images depend on the map, so callers set the map index first and then call this. The nodes
// are mapped in list order.
void TDom2Win::RebuildRangeSketch() {
  TRan2Win* range = Range();
  if (!range) return;
  ::ClearSketch(*range);
  for (const SketchNode* n = SketchHead; n; n = n->next) range->AddMappedSketchNode(*n);
}

void TDom2Win::EnterLagrangeMode(int16_t item) {
  CopyBounded(HelpNames.Menus[kMapHelpSlot], "KV2LAGH");
  TMap2Win::EnterLagrangeMode(item);
}

void TDom2Win::CmEndLagrangeMode() {
  // Taken before the base call ends the mode, because LagrangeItem may no longer tell afterwards.
  const bool editing = LagrangeItem >= 0;
  TMap2Win::CmEndLagrangeMode();
  CopyBounded(HelpNames.Menus[kMapHelpSlot], "KV2MAPH");
  // The domain's menu came back whole.
  if (editing && !Interp.ComplexSyntax) GetMenu().DeleteMenu(917, MF_BYCOMMAND);
}

void TDom2Win::CmNewMap() {
  const bool complexPlane = Interp.ComplexSyntax != 0;
  if (ColorWindowShown()) HideColorWindow();
  const char* const complexTexts[5] = {"zz", "", "", "", ""};
  const char* const planeTexts[5] = {"2x-y", "x+y", "", "", ""};
  const int n = NewItemThroughEditor(complexPlane ? ItemKind::ComplexMap : ItemKind::PlaneMap, 0, 1,
                                     complexPlane ? complexTexts : planeTexts);
  // A negative result means no item was made; the old map, sketch image and Modified flag then
  // stay as they were.
  if (n < 0) return;
  SetMapItem(static_cast<int16_t>(n));
  Modified = 1;
  RebuildRangeSketch();
  if (TRan2Win* range = Range()) {
    range->FitRangeToImage();
    range->RedrawLayers(1);
  }
}

// ---- the mouse ------------------------------------------------------------------------

void TDom2Win::EvLButtonDown(unsigned keys, const TPoint& point) {
  switch (MouseMode) {
    case 122: ClickInitialPoint(point, false); break;
    case 128: TrackCursorImage(point); break;
    case 129: break;
    default: TMap2Win::EvLButtonDown(keys, point); break;
  }
}

// Holds control from the press to the release. The first pass draws at once because moved starts
// true. A release clears cursorMarkShown, which forces one last pass that redraws without the
// marks and then leaves the loop.
void TDom2Win::TrackCursorImage(const TPoint& point) {
  SetCapture();
  cursorMarkShown = 1;
  TPoint pixel = point;
  for (bool moved = true;;) {
    if (moved || !cursorMarkShown) {
      ScreenToWorld(pixel, &cursorMarkPoint);
      // Where the map fails only the range's mark goes.
      if (TRan2Win* range = Range()) range->ShowImageMarker(cursorMarkPoint, cursorMarkShown != 0);
      RedrawLayers(0);
      if (!cursorMarkShown) break;
    }
    TMessage msg;
    if (PeekWindowMessage(this, kMouseMessageKinds, &msg, true)) {
      pixel = {static_cast<int16_t>(msg.point.x), static_cast<int16_t>(msg.point.y)};
      // A move with the button up means the release was missed.
      if (msg.kind == TMessage::LButtonUp || (msg.kind == TMessage::MouseMove && !(msg.flags & MK_LBUTTON)))
        cursorMarkShown = 0;
      else if (msg.kind == TMessage::MouseMove)
        moved = true;
      continue;
    }
    // Reached only when no mouse message is waiting, so the idle turns of the loop do not redraw.
    moved = false;
    // A capture taken away ends the tracking as a release would.
    if (!HasCapture()) cursorMarkShown = 0;
    else WaitForWindowMessage(this, kMouseMessageKinds, kDragWaitMs);
  }
  ReleaseCapture();
}

void TDom2Win::EvRButtonDown(unsigned keys, const TPoint& point) {
  switch (MouseMode) {
    case 122: ClickInitialPoint(point, true); break;
    case 128: JacobianAtClick(point); break;
    default: TMap2Win::EvRButtonDown(keys, point); break;
  }
}

// ---- after a document was read -----------------------------------------------------------

void TDom2Win::AfterLoad() {
  TMap2Win::AfterLoad();
  LoadedVersion = FileFormatVersion;
  SetDomainGrid();
  TRan2Win* range = Range();
  if (!range) return;
  // Copied before the view is updated or fitted, so the range works with the map of the document
  // just read.
  range->MappingItemIndex = MappingItemIndex;
  // Documents from version 19 on carry the range view.
  if (LoadedVersion > 18) range->SetViewExtents(RangeView.x, RangeView.y, RangeView.z, 0, false);
  // From version 21 on, its size; the edges are the ones the domain chose.
  if (LoadedVersion > 20) {
    TakeRangeSize();
    if (range->GetHandle()) range->PlaceWindow(rangePlacement);
  }
  // Version 18 has no stored view and is fitted to the image. Version 20 restores the view but
  // keeps the window's present size, and version 21 restores both.
  if (LoadedVersion > 18)
    range->UpdateView();
  else
    range->FitRangeToImage();
  range->InvalidateLayers(kItemLayer);
  range->Invalidate(false);
}
