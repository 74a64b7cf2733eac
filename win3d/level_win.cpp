/*
 * Runs a plane window that draws the level curves of one item belonging to its 3D window.
 * SetupFromParent must come first: it stores the item, axis and level, copies the parent's number
 * format, box and letters, and fits the view to the item. Drawing then takes one of two paths,
 * DrawAllItems for an ordinary paint or DrawLevels for an immediate one, and both end in
 * DrawLevelItem. The point tool's overlays go on the top layer above the curves. Because the item
 * is shared, its search switches are written into the parent's inventory, and the item is checked
 * again before each use.
 */
#include "win3d/level_win.h"

#include <cmath>
#include <cstdlib>

#include "interp/expr_node.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "services/implicit_curves.h"
#include "shell/generic_dialogs.h"
#include "shell/helpers.h"
#include "win3d/plot_r_win.h"

namespace {

// These role indices must match those in the point tool's source, which draws with the colours
// that are captioned and made changeable here.
constexpr int kMarkRole = 1;
constexpr int kGradientRole = 4;
constexpr int kDirectionRole = 5;
constexpr int kTrajectoryRole = 8;
constexpr int kGradientName = 648;
constexpr int kDirectionName = 354;
constexpr int kDirectionalCommand = 835;
constexpr int kGradientCommand = 834;
constexpr int kBusyPrompt = 1;
constexpr long double kBoxShare = 0.53L;
constexpr long double kLoopClosePx = 0.5L;
// Covers letter indices 0 to 26, so the last one copied is kLevelAxisZ.
constexpr int kLetterCount = 27;

}  // namespace

DEFINE_RESPONSE_TABLE(TLevelWin, TPlot111Win)
  EV_COMMAND(kGradientCommand, CmGradient),
  EV_COMMAND(kDirectionalCommand, CmDirectional),
  EV_COMMAND_ENABLE(128, CeCursorMode),
  EV_COMMAND_ENABLE(kGradientCommand, CeToolSwitch),
  EV_COMMAND_ENABLE(kDirectionalCommand, CeToolSwitch),
END_RESPONSE_TABLE;

// Judges the kind alone; callers test with IsUsedItem first that the entry is in use.
bool LevelItemKind(uint16_t kind) {
  switch (kind) {
    case ItemKind::ExplicitSurface:
    case ItemKind::CylindricalSurface:
    case ItemKind::ParametricSurface:
    case ItemKind::ImplicitSurface:
    case ItemKind::Revolution:
    case ItemKind::Tube:
    case ItemKind::Plane:
    case ItemKind::SphericalSurface:
    case ItemKind::Intersection: return true;
    default: return false;
  }
}

TLevelWin::TLevelWin(TPlotRWin& p, const char* title) : TPlotQWin(&p, title), parent(p) {
  ShareInventoryOf(p);
  SetNoSystemMenu(true);
  AssignMenu("LEVELMENU");
  LoadAcceleratorTable("LEVELMENU");
  CopyBounded(DefaultsFileName, "lev.ini");
  // The level menu has no help.
  for (auto& name : HelpNames.Menus) name[0] = 0;
  Trajectory.LevelCurvesWindow = 1;
  Camera.hiddenTests = 0;
  LevelWindow = 1;
  WinPlacement.left = std::rand() % 80;
  WinPlacement.top = std::rand() % 30 + CaptionHeight;
  WinPlacement.width = DefaultSide * 4 / 5;
  WinPlacement.height = DefaultSide * 4 / 5;
  WinPlacement.zoomed = 0;
  CaptionIds[kGradientRole] = kGradientName;
  CaptionIds[kDirectionRole] = kDirectionName;
  CopyBounded(EpsCreator, "Dravik Level plotter");
  CopyBounded(SvgTitle, "Dravik Level plotter");
  LoopCloseTolerancePx = kLoopClosePx;
  // The point's item belongs to this window, unlike the shared inventory, so the destructor has to
  // free it.
  InitPlotItem(&cursorItem, ItemKind::SpacePoint, 0, 0);
}

TLevelWin::~TLevelWin() { FreePlotItem(&cursorItem); }

bool TLevelWin::ItemUsable() const { return IsUsedItem(item) && LevelItemKind(Inv->Items[item].kind); }

void TLevelWin::SetupWindow() {
  TPlotQWin::SetupWindow();
  TPlotQWin::ClearDocument();
  TPlotQWin::UnpackWindowSettings();
  // The settings just unpacked may name another mode. Anything outside 123 to 125 becomes 123, so
  // the window never starts in the point tool (128), for which no item is set yet.
  if (MouseMode < 123 || MouseMode > 125) MouseMode = 123;
  SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height, SWP_NOZORDER);
  UpdateView();
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  UpdateMenuChecks(true);
  cursorItem.pen.width = 3;
  for (int k = 0; k < 3; ++k) {
    // Frees what an earlier set-up may have left. UpdateCursor later writes the coordinates into
    // these three number nodes instead of building new trees.
    FreeTree(cursorItem.tree[k]);
    cursorItem.tree[k] = NewNumberNode(0);
  }
  for (int role : {kMarkRole, kGradientRole, kDirectionRole}) ChangeCodes[role] = 1;
  // May be null, which is why each use of angleDialog tests it first.
  angleDialog = MakeLevelAngleDialog(*this);
  LoopCloseTolerancePx = kLoopClosePx;
}

// Without a handle there is nothing to do, so a second call is harmless.
void TLevelWin::Destroy(int retVal) {
  if (!GetHandle()) return;
  for (int k = 0; k < kItemTreeCount; ++k) {
    FreeTree(cursorItem.tree[k]);
    // Cleared so that FreePlotItem in the destructor does not free the same trees again.
    cursorItem.tree[k] = nullptr;
  }
  if (angleDialog) {
    // The dialog's window has to go before the object behind it is deleted, and both before this
    // window, their parent.
    if (angleDialog->GetHandle()) angleDialog->Destroy(2);
    delete angleDialog;
    angleDialog = nullptr;
  }
  TPlotQWin::Destroy(retVal);
}

void TLevelWin::HideWindow() {
  if (angleDialog && angleDialog->GetHandle()) angleDialog->HideDialog();
  TPlotQWin::HideWindow();
  if (MouseMode == kLevelCursorMode) RedrawNow(parent);
}

void TLevelWin::SetupFromParent(int16_t itemIndex, int16_t axis, long double level, bool slow, bool untilS, bool now,
                                bool currentOnly) {
  item = itemIndex;
  LevelValue = level;
  LevelAxis = axis;
  // An unusable item does not stop the set-up: the axis, number format and letters still follow
  // the call, but no item is touched and the view extents stay.
  const bool usable = ItemUsable();
  if (usable) {
    PlotItem& it = Item(item);
    // These switches live in the shared item and stay set after drawing, until the next set-up or
    // DrawBMPFrame changes them.
    it.flag55 = untilS ? 1 : 0;
    it.flag56 = now ? 1 : 0;
    it.periodicFlag = slow ? 1 : 0;
  }
  ColourIndexTable[kTrajectoryRole] = parent.ColourIndexTable[kTrajectoryRole];
  Decimals = parent.Decimals;
  RoundingUnit = parent.RoundingUnit;
  FieldWidth = parent.FieldWidth;
  Camera.boxMin = parent.Camera.boxMin;
  Camera.boxMax = parent.Camera.boxMax;
  Camera.boxCentre = parent.Camera.boxCentre;
  for (int k = 0; k < kLetterCount; ++k) Interp.VariableTable[k] = parent.Interp.VariableTable[k];
  const bool oneLevel = currentOnly || now;
  // The point tool is left when a single level is asked for, since its own traced curve would
  // appear beside that level.
  if (oneLevel && MouseMode == kLevelCursorMode) SetMouseMode(kLevelCoordinatesMode);

  static const char* const kNames[3][2] = {{"y", "z"}, {"z", "x"}, {"x", "y"}};
  static const int16_t kPlanes[3] = {6, 5, 3};
  // Any axis code other than X or Y is treated as Z.
  const int a = axis == kLevelAxisX ? 0 : axis == kLevelAxisY ? 1 : 2;
  PlaneCode = kPlanes[a];
  CopyBounded(AxisNames[0], kNames[a][0]);
  CopyBounded(AxisNames[1], kNames[a][1]);
  // For one level the tolerance follows the shown decimals: with 4 it is 10 * 0.0001 = 0.001.
  // Otherwise it is e^42, about 1.7e18, which is no practical bound for ordinary levels.
  LevelTolerance = oneLevel ? 10 * std::pow(0.1L, static_cast<long double>(Decimals)) : std::exp(42.0L);

  if (usable) {
    const PlotItem& it = Item(item);
    LdVec2 c, e;
    if (it.kind == ItemKind::Intersection && it.derivedOp >= kParameterPlaneOp) {
      c = {(it.rangeLo[0] + it.rangeHi[0]) / 2, (it.rangeLo[1] + it.rangeHi[1]) / 2};
      // The factor applies to the full width, so a range from -1 to 1 gives 1.06, where 1 would
      // just reach the ends; the curves thus keep a small margin.
      e = {kBoxShare * (it.rangeHi[0] - it.rangeLo[0]), kBoxShare * (it.rangeHi[1] - it.rangeLo[1])};
      CopyBounded(AxisNames[0], "t");
      CopyBounded(AxisNames[1], "u");
    } else {
      const LdVec3 lo = it.boxMin, hi = it.boxMax;
      const LdVec3 m{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
      const LdVec3 d{kBoxShare * (hi.x - lo.x), kBoxShare * (hi.y - lo.y), kBoxShare * (hi.z - lo.z)};
      // The order must match kNames: for the y axis z runs across and x upwards, so the centre and
      // extents are taken as (z, x).
      switch (a) {
        case 0: c = {m.y, m.z}, e = {d.y, d.z}; break;
        case 1: c = {m.z, m.x}, e = {d.z, d.x}; break;
        default: c = {m.x, m.y}, e = {d.x, d.y}; break;
      }
    }
    // A flat box keeps the view it had.
    SetViewExtents(c.x, c.y, e.x, e.y, true);
  }
  UpdateView();
  // Must follow UpdateView, which settles the centre for the new extents. Each set-up therefore
  // moves the tool's point back to the middle.
  cursor = ViewCentre;
  UpdateCursor();
  if (!CursorModeUsable()) {
    showDirectional = false;
    showGradient = false;
    // The tool would read another item's trees as f and its derivatives.
    if (MouseMode == kLevelCursorMode) SetMouseMode(kLevelCoordinatesMode);
  }
  // HideWindow hid the dialog along with the window, so a reused window has to bring it back while
  // the switch is on.
  if (showDirectional && angleDialog && angleDialog->GetHandle()) {
    angleDialog->DialogHidden = 0;
    angleDialog->Show(SW_SHOW);
  }
  UpdateMenuChecks(false);
}

namespace {

// The two colour entries travel in the 3D document.
void WriteColoursBack(TLevelWin& w) {
  w.parent.LevelBackground = w.ColourIndexTable[0];
  w.parent.LevelSecondColour = w.ColourIndexTable[1];
}

// Returns 0 without drawing for an unusable item or a closing parent. The letters are saved
// because drawing the curve evaluates with changed values.
int DrawLevelItem(TLevelWin& w, TDC& dc) {
  if (!w.ItemUsable() || w.parent.Closing) return 0;
  w.Interp.SaveVariables();
  const int result = DrawImplicitCurve(w, dc, w.item);
  w.Interp.RestoreVariables();
  return result;
}

}  // namespace

// The labels come after the curves so that these do not run over the tick numbers.
int TLevelWin::DrawAllItems(TDC& dc) {
  DrawGridAndAxes(dc);
  SetFocus();
  ShowAnimationStatus(kBusyPrompt, 0, 1);
  const int result = DrawLevelItem(*this, dc);
  DrawTickLabels(dc);
  UpdateCaption(false, nullptr);
  WriteColoursBack(*this);
  return result;
}

int TLevelWin::DrawLevels() {
  SetFocus();
  ShowAnimationStatus(kBusyPrompt, 0, 1);
  TClientDC dc(*this);
  // As a paint would: layers at the drawing area's present size.
  if (UpdateClientSize()) {
    // Must be read before UpdateView replaces it, since RescaleLabels needs both the old and the
    // new extents.
    const LdVec2 oldHalf = HalfExtents;
    UpdateView();
    RescaleLabels(HalfExtents, oldHalf);
    RecreateLayers(kItemLayer, dc);
  }
  TBitmap* top = Layer(kTopLayer);
  TBitmap* items = Layer(kItemLayer);
  int result = 0;
  // If either layer is missing nothing is drawn and the result is 0.
  if (top && items) {
    TMemoryDC itemDc(dc);
    itemDc.SelectObject(*items);
    PaintBackground(itemDc);
    itemDc.SetBkColor(BackgroundColor());
    DrawGridAndAxes(itemDc);
    result = DrawLevelItem(*this, itemDc);
    TMemoryDC topDc(dc);
    topDc.SelectObject(*top);
    // The finished curves are copied up before the overlays are painted, so the item layer stays
    // free of labels and tool marks.
    topDc.BitBlt(0, 0, ClientWidth, ClientHeight, itemDc, 0, 0, SRCCOPY);
    // A bitmap must be taken out of a memory DC before another DC can select it, and this copy was
    // the last use of itemDc.
    itemDc.RestoreBitmap();
    PaintOverlays(topDc);
    // On the top layer, so that copying it to the window keeps them.
    DrawTickLabels(topDc);
    dc.BitBlt(0, 0, ClientWidth, ClientHeight, topDc, 0, 0, SRCCOPY);
    topDc.RestoreBitmap();
  }
  InvalidateLayers(kItemLayer);
  InvalidateLayers(kTopLayer);
  UpdateCaption(false, nullptr);
  WriteColoursBack(*this);
  return result;
}

int TLevelWin::PaintOverlays(TDC& dc) {
  DrawTextLabels(dc, MouseTextList, false, false, 0, -1);
  DrawTextLabels(dc, EvalTextList, false, true, 0, -1);
  DrawTextLabels(dc, EquationLabelList, false, false, 0, -1);
  DrawPictures(dc);
  // The tool is drawn last, above labels and pictures. The item is tested again because the mode
  // may still be set when the inventory has changed.
  if (MouseMode == kLevelCursorMode && CursorModeUsable()) {
    DrawCursorLevel(dc);
    if (showDirectional) DrawDirectional(dc);
    if (showGradient) DrawGradient(dc);
  }
  return 0;
}

void TLevelWin::DrawBMPFrame() {
  if (ItemUsable()) {
    PlotItem& it = Item(item);
    // The switches are cleared in the item and not restored, so later paints do without them too
    // until SetupFromParent sets them again.
    it.flag55 = 0;
    it.flag56 = 0;
    it.periodicFlag = 0;
  }
  InvalidateLayers(kItemLayer);
  TClientDC dc(*this);
  PaintLayers(dc);
}

void TLevelWin::UpdateMenuChecks(bool redraw) {
  CheckMenu(kGradientCommand, showGradient);
  CheckMenu(kDirectionalCommand, showDirectional);
  TPlotQWin::UpdateMenuChecks(redraw);
}

void TLevelWin::NumberFormatChanged() {
  TPlotQWin::NumberFormatChanged();
  // The tool's corner texts are formatted while painting, so they take up the new number format
  // only through a repaint.
  InvalidatePlotLayer();
}
