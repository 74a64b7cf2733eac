/*
 * Sets up and tears down a plot window and manages the arrays that hold its items. A window starts
 * with an inventory of its own; ShareInventoryOf swaps that for the parent's, and OwnsInventory
 * then decides who may free or resize the arrays. Destroy releases the window's other resources
 * early, while the items stay until the destructor.
 */
#include "items/plot_win.h"

#include <cstring>
#include <numbers>

#include "interp/expr_node.h"
#include "items/sketch.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

// Fonts of the font table and the captions their dialog shows.
struct FontCaption {
  int font;
  int stringId;
};
// Font 3 has no entry, so SetupWindow leaves its title alone.
constexpr FontCaption kFontCaptions[] = {{1, 115}, {2, 116}, {4, 117}, {5, 118}, {6, 119}, {7, 120}, {8, 121}};

// Help menus by their command (330 + slot).
enum HelpSlot { kFileHelp = 0, kEquationHelp, kViewHelp, kMouseHelp, kOneItemHelp, kTwoItemsHelp, kAnimationHelp,
                kOtherHelp, kEditHelp };

constexpr int kListFont = 7;

}  // namespace

// Throws std::bad_alloc when the inventory arrays cannot be had, so a constructed window has room
// for items.
TPlotWin::TPlotWin(TWindow* parent, const char* title) : TFuncWin(parent, title) {
  LayerLevel = kItemLayer;  // the view-dependent drawing is in the item layer
  HasLinkTargets = 1;
  OffersHideWithPoint = 1;
  for (auto& pair : RememberedPairs) pair[0] = pair[1] = -1;
  ConstantTree = NewNode(NodeCode::Minus, NewNumberNode(0), NewCodeNode(kTimeLeafCode));
  if (!AllocInventoryArrays(&OwnInventory, kDefaultLastAllowedIndex, &ItemColours)) throw std::bad_alloc();
  SetDefaultMapGrid();
  for (int slot : {2, 3, 4, 5}) ChangeCodes[slot] = 1;
  ChangeCodes[10] = 2;
  ChangeCodes[12] = 4;
  ChangeCodes[13] = 3;
}

TPlotWin::~TPlotWin() {
  if (OwnsInventory) {
    // Items go before the arrays that hold them. A window that shares its parent's inventory skips
    // both steps.
    for (int i = 0; i <= OwnInventory.LastUsedIndex; ++i) FreePlotItem(&OwnInventory.Items[i]);
    FreeInventoryArrays(&OwnInventory, &ItemColours);
  }
  FreeOwnedState();
}

// Runs from Destroy and again from the destructor, so each pointer is cleared once its target is
// freed. It calls the free function ::ClearSketch, not the member, which would also ask for a
// repaint.
void TPlotWin::FreeOwnedState() {
  FreeTree(ConstantTree);
  ConstantTree = nullptr;
  ::ClearSketch(*this);
  delete[] ExportPath.WorldPoints;
  delete[] ExportPath.PixelPoints;
  delete[] ExportPath.BreakFlags;
  ExportPath = ExportPathBuffer{};
  if (OwnedChild) {
    TWindow* child = OwnedChild;
    // Cleared before the child is closed, so that code running during its Destroy no longer finds
    // it here.
    OwnedChild = nullptr;
    child->Destroy();
    delete child;
  }
}

void TPlotWin::Destroy(int retVal) {
  FreeOwnedState();
  ListFont = TFont();
  TFuncWin::Destroy(retVal);
}

void TPlotWin::SetupWindow() {
  TFuncWin::SetupWindow();
  for (const FontCaption& c : kFontCaptions) FontTable.Titles[c.font] = c.stringId;
  // Dimension has to be set before this runs, as it picks the 3D or the 2D help names. The edit
  // help is named in 2D only.
  const bool space = Dimension == 3;
  CopyBounded(HelpNames.General, sizeof HelpNames.General, "PROGHELP");
  auto name = [this](int slot, const char* text) { CopyBounded(HelpNames.Menus[slot], sizeof HelpNames.Menus[slot], text); };
  name(kAnimationHelp, "KVANIMH");
  name(kFileHelp, space ? "KV3FILEH" : "KV2FILEH");
  name(kEquationHelp, space ? "KV3EQUAH" : "KV2EQUAH");
  name(kViewHelp, space ? "KV3VIEWH" : "KV2VIEWH");
  name(kMouseHelp, space ? "KV3BTNSH" : "KV2BTNSH");
  name(kOneItemHelp, space ? "KV3ONEH" : "KV2ONEH");
  name(kTwoItemsHelp, space ? "KV3TWOH" : "KV2TWOH");
  name(kOtherHelp, space ? "KV3MISCH" : "KV2MISCH");
  if (!space) name(kEditHelp, "KV2LAGH");
  ListFont = MakeFont(kListFont);
  Interp.VariableTable[0].im = 0.01L;
  // Worked out once here from RangeWindow and LogAxesMode, so a later change of either does not
  // reach it.
  LinearRangeWindow = RangeWindow && LogAxesMode == 0 ? 1 : 0;
}

// Fonts 1, 5 and 8 are handled here without the base class; 8 puts both layers out of date.
void TPlotWin::FontChanged(int index) {
  if (index == 1 || index == 5 || index == 8) {
    InvalidateLayers(kItemLayer);
    if (index == 8) InvalidateLayers(kTopLayer);
    Invalidate(false);
    return;
  }
  TFuncWin::FontChanged(index);
}

// The base class goes first because the scale is read after it. At 0.02 units per pixel the
// default tolerances of 0.7, 0.1 and 5 pixels become 0.014, 0.002 and 0.1. The x scale serves for
// all three. With a PlaneCode of 9 or more, TrajectoryStep keeps its value.
void TPlotWin::UpdateView() {
  TFuncWin::UpdateView();
  const long double scale = UnitsPerPixel.x;
  CompanionLengths[0] = LoopCloseTolerancePx * scale;
  CompanionLengths[1] = NullVectorTolerancePx * scale;
  CompanionLengths[2] = LoopTravelPx * scale;
  if (PlaneCode < 9) Tools.TrajectoryStep = scale;
}

void TPlotWin::SetDefaultMapGrid() {
  MapGrid.GridOn = 1;
  MapGrid.Cartesian = {-5, 5, -5, 5};
  // A full turn for the angle, which the member's own initializer leaves at 0.
  MapGrid.Polar = {0, 5, 0, 2 * std::numbers::pi_v<long double>};
  const int16_t counts[4] = {10, 10, 10, 12};
  for (int i = 0; i < 4; ++i) MapGrid.LineCounts[i] = counts[i];
}

// Both values are indices, not counts: with LastAllowedIndex 49 the window holds 50 items. This
// only tests for room; ResizeInventory makes it.
bool TPlotWin::CanAddItem(bool ask) {
  if (Inv->LastUsedIndex < Inv->LastAllowedIndex) return true;
  if (ask) ErrorBox(4);
  return false;
}

// Everything is copied into fresh arrays before the old ones are freed, so a failed allocation
// leaves the window as it was. References obtained from Item() before a successful call are
// dangling afterwards.
bool TPlotWin::ResizeInventory(int n, bool keep) {
  // The document reader passes a count from the file.
  if (n < 0 || n > kMaxLastAllowedIndex || n < Inv->LastUsedIndex || !OwnsInventory) return false;
  PlotInventory fresh;
  ColorRef* colours = nullptr;
  if (!AllocInventoryArrays(&fresh, n, &colours)) return false;
  PlotInventory& old = OwnInventory;
  if (keep) {
    for (int i = 0; i <= old.LastUsedIndex; ++i) {
      ClonePlotItem(&fresh.Items[i], old.Items[i], true);
      std::memcpy(fresh.Names[i], old.Names[i], kItemNameSize);
      fresh.Marks[i] = old.Marks[i];
      CopyEntryTrees(old, i, &fresh, i);
      colours[i] = ItemColours[i];
    }
    fresh.LastUsedIndex = old.LastUsedIndex;
  }
  for (int i = 0; i <= old.LastUsedIndex; ++i) FreePlotItem(&old.Items[i]);
  FreeInventoryArrays(&old, &ItemColours);
  // Overwrites the struct in place, so Inv, here and in windows that share this inventory, finds
  // the new arrays without being changed.
  old = fresh;
  ItemColours = colours;
  return true;
}

void TPlotWin::ShareInventoryOf(TPlotWin& parent) {
  if (OwnsInventory) {
    for (int i = 0; i <= OwnInventory.LastUsedIndex; ++i) FreePlotItem(&OwnInventory.Items[i]);
    FreeInventoryArrays(&OwnInventory, &ItemColours);
  }
  // Takes the parent's Inv, not its OwnInventory, so a companion of a companion still reaches the
  // real owner. That owner must outlive this window's use of the items.
  Inv = parent.Inv;
  OwnsInventory = 0;
}

void TPlotWin::ClearSketch() {
  ::ClearSketch(*this);
  InvalidateLayers(kTopLayer);
  Invalidate(false);
}
