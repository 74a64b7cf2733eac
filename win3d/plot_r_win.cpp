/*
 * Runs the life of the 3D plot window, routes its menu commands and keeps its dialogs and
 * companion windows in step with it. Set-up makes the observer dialog hidden, and Destroy takes
 * down the dialogs and companions before the base window goes. The companions draw from this
 * window's inventory, so a resize hands it to them again. Menu state comes from one rule function,
 * which reads the inventory and the open dialogs and which the enabler combines with a check for a
 * handler.
 */
#include "win3d/plot_r_win.h"

#include "items/item_pickers.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "win3d/cycle_bar.h"
#include "win3d/level_win.h"
#include "win3d/observer_dlg.h"
#include "win3d/slice_dlg.h"

namespace {

// String ids for the captions of roles 4, 5 and 9, set in the constructor.
constexpr int kTangentCaption = 333;
constexpr int kSecantCaption = 332;
constexpr int kFrenetCaption = 353;
constexpr int kItemColourRole = 6;
constexpr int kFrenetRole = 9;
// Indexes into the tools' bar arrays; both entries are kept as copies of entry 0.
constexpr int kSliceBarEntry = 29;
constexpr int kAngleBarEntry = 30;

}  // namespace

DEFINE_RESPONSE_TABLE(TPlotRWin, TPlotQWin)
  EV_COMMAND_ENABLE(764, CeCommand),
  EV_COMMAND_ENABLE(725, CeCommand),
  EV_COMMAND_ENABLE(122, CeCommand),
  EV_COMMAND_ENABLE(780, CeCommand),
  EV_COMMAND_ENABLE(782, CeCommand),
  EV_COMMAND_ENABLE(1001, CeCommand),
  EV_COMMAND_ENABLE(1002, CeCommand),
  EV_COMMAND_ENABLE(1003, CeCommand),
  EV_COMMAND_ENABLE(1004, CeCommand),
  EV_COMMAND_ENABLE(1005, CeCommand),
  EV_COMMAND_ENABLE(1006, CeCommand),
  EV_COMMAND_ENABLE(1008, CeCommand),
  EV_COMMAND_ENABLE(1009, CeCommand),
  EV_COMMAND_ENABLE(1010, CeCommand),
  EV_COMMAND_ENABLE(1012, CeCommand),
  EV_COMMAND_ENABLE(1013, CeCommand),
  EV_COMMAND_ENABLE(1014, CeCommand),
  EV_COMMAND_ENABLE(1015, CeCommand),
  EV_COMMAND_ENABLE(1016, CeCommand),
  EV_COMMAND_ENABLE(1025, CeCommand),
  EV_COMMAND_ENABLE(833, CeCommand),
  EV_COMMAND_ENABLE(710, CeCommand),
  EV_COMMAND_ENABLE(783, CeCommand),
  EV_COMMAND_ENABLE(774, CeCommand),
  EV_COMMAND_ENABLE(777, CeCommand),
  EV_COMMAND_ENABLE(836, CeCommand),
  EV_COMMAND_ENABLE(766, CeCommand),
  EV_COMMAND_ENABLE(826, CeCommand),
  EV_COMMAND_ENABLE(827, CeCommand),
  EV_COMMAND_ENABLE(787, CeCommand),
  EV_COMMAND_ENABLE(708, CeCommand),
  EV_COMMAND(826, CmDrawFastAll),
  EV_COMMAND(827, CmDrawSlowAll),
  EV_COMMAND(116, CmAxisNamesShown),
  EV_COMMAND(118, CmArrowsShown),
  EV_COMMAND(773, CmBoxShown),
  EV_COMMAND(775, CmBoxCoordinates),
  EV_COMMAND(700, CmCubeMode),
  EV_COMMAND(776, CmHideSegments),
  EV_COMMAND(764, CmFitWindow),
  EV_COMMAND(987, CmTiltUp),
  EV_COMMAND(988, CmTiltDown),
  EV_COMMAND(984, CmTurnRight),
  EV_COMMAND(985, CmTurnLeft),
  EV_COMMAND(989, CmTurnStep),
  EV_COMMAND(748, CmTurnFrames),
  EV_COMMAND(982, CmApproach),
  EV_COMMAND(983, CmRetreat),
  EV_COMMAND(986, CmFarAway),
  EV_COMMAND(990, CmIsometric),
  EV_COMMAND(788, CmHideParametric),
  EV_COMMAND(981, CmObserverDialog),
  EV_COMMAND(830, CmAxisLength),
  EV_COMMAND(1001, CmNewExplicitSurface),
  EV_COMMAND(1002, CmNewCylindricalSurface),
  EV_COMMAND(1003, CmNewParametricSurface),
  EV_COMMAND(1004, CmNewSpaceCurve),
  EV_COMMAND(1005, CmNewImplicitSurface),
  EV_COMMAND(1006, CmNewTube),
  EV_COMMAND(1008, CmNewSpaceSegment),
  EV_COMMAND(1009, CmNewCartesianPoint),
  EV_COMMAND(1010, CmNewSpaceFlow),
  EV_COMMAND(1012, CmNewSpaceSequence),
  EV_COMMAND(1013, CmNewCylindricalPoint),
  EV_COMMAND(1014, CmNewSphericalPoint),
  EV_COMMAND(1015, CmNewPlane),
  EV_COMMAND(1016, CmNewSphericalSurface),
  EV_COMMAND(1025, CmNewIntrinsicCurve),
  EV_COMMAND(795, CmNewMeridian),
  EV_COMMAND(774, CmDoubleIntegral),
  EV_COMMAND(836, CmSurfaceArea),
  EV_COMMAND(777, CmPolarIntegral),
  EV_COMMAND(783, CmStereogram),
  EV_COMMAND(787, CmSurfaceIntersection),
  EV_COMMAND(710, CmCurveSurfaceIntersection),
  EV_COMMAND(833, CmSurfaceIntegral),
  EV_COMMAND(725, CmTurnSlides),
  EV_COMMAND(766, CmSlicer),
END_RESPONSE_TABLE;

TPlotRWin::TPlotRWin(TWindow* parent, const char* title) : TPlotQWin(parent, title) {
  CaptionIds[4] = kTangentCaption;
  CaptionIds[5] = kSecantCaption;
  CaptionIds[kFrenetRole] = kFrenetCaption;
  ChangeCodes[kFrenetRole] = 1;
  // The direction is derived from the camera's place, so it is computed here to be valid before
  // anything projects.
  Camera.ComputeViewDirection();
}

void TPlotRWin::SetupWindow() {
  TPlotQWin::SetupWindow();
  auto* d = new TObsDlg(*this);
  if (d->Create()) {
    d->Show(SW_HIDE);
    // The flag is kept apart from the window's real visibility, so hiding the dialog has to set it
    // as well.
    d->DialogHidden = 1;
    ObserverDialog = d;
  } else {
    // ObserverDialog stays null when creation fails, which is why its users test the pointer
    // first.
    delete d;
  }
}

void TPlotRWin::Destroy(int retVal) {
  // Without a handle there is nothing to take down, so a repeated call does nothing.
  if (!GetHandle()) return;
  RefreshToolDialogs(true);
  CloseAndForget(ObserverDialog);
  CloseAndForget(LevelDialog);
  CloseAndForget(SurfaceIntersectionDialog);
  // The loop runs over the addresses of the members, so that CloseAndForget nulls the members
  // themselves and not copies of them.
  for (TPlotQWin** w : {&LevelWindow, &IntersectionWindow, &StereogramWindow}) CloseAndForget(*w);
  TPlotQWin::Destroy(retVal);
}

void TPlotRWin::HideWindow() {
  if (ObserverDialog && ObserverDialog->GetHandle() && ObserverDialog->IsWindowVisible()) ObserverDialog->HideDialog();
  TPlotQWin::HideWindow();
}

void TPlotRWin::PickColor(int role) {
  // A request for role 6 counts as the item editor's only while the flag is set: with the flag 0
  // it becomes 9, with the flag 1 it stays 6. The flag serves one call and is cleared before the
  // base runs, whatever the role.
  if (role == kItemColourRole && !EditorColourRequest) role = kFrenetRole;
  EditorColourRequest = 0;
  TPlotQWin::PickColor(role);
}

void TPlotRWin::CameraChanged(bool refit) {
  TClientDC dc(*this);
  // The fit has to come before the painting, which happens at once through a client DC instead of
  // waiting for a paint message.
  if (refit) FitViewToBox();
  InvalidateLayers(kItemLayer);
  PaintLayers(dc);
}

bool TPlotRWin::ResizeInventory(int n, bool keep) {
  const bool ok = TPlotQWin::ResizeInventory(n, keep);
  // After a failed resize the companions keep the inventory they already share.
  if (ok)
    for (TPlotQWin* w : {StereogramWindow, LevelWindow, IntersectionWindow})
      if (w) w->ShareInventoryOf(*this);
  return ok;
}

void TPlotRWin::Paint(TDC& dc, bool, TRect&) {
  if (Printing) return;
  ComputeWorldTickSize();
  PaintView(dc);
  UpdateCaption(false, nullptr);
  if (InventoryNoticePending) {
    // Cleared before the call, so a paint set off by InventoryChanged does not deliver the notice
    // a second time.
    InventoryNoticePending = 0;
    InventoryChanged(true);
  }
}

void TPlotRWin::PropagateBarUnits() {
  TPlotQWin::PropagateBarUnits();
  int32_t* units = Tools.BarPositions;
  int32_t* pages = Tools.BarPages;
  if (IsDialogShown(SliceDialog)) {
    units[kSliceBarEntry] = units[0];
    pages[kSliceBarEntry] = pages[0];
    if (auto* slicer = dynamic_cast<TSliceDlg*>(SliceDialog)) slicer->BarUnitsChanged();
  }
  // The level window has its own bar arrays, so the angle entry is written both here and there
  // before the dialog resets its bar.
  auto* level = dynamic_cast<TLevelWin*>(LevelWindow);
  if (level && IsDialogShown(level->angleDialog)) {
    units[kAngleBarEntry] = units[0];
    pages[kAngleBarEntry] = pages[0];
    level->Tools.BarPositions[kAngleBarEntry] = units[0];
    level->Tools.BarPages[kAngleBarEntry] = pages[0];
    if (auto* angle = dynamic_cast<TPctDlg*>(level->angleDialog)) angle->ResetBar();
  }
}

int16_t TPlotRWin::SelectedToolItem() {
  auto* d = dynamic_cast<TComboDlg*>(Tool(ToolDialog::Ivp10));
  // Gives -1 when the dialog is missing, has no window or is hidden, which also greys command 122.
  return d && d->GetHandle() && !d->DialogHidden ? d->SelectedItem : int16_t{-1};
}

bool TPlotRWin::CommandEnabled(int command) {
  // FindItemOfTypes takes exactly seven kinds, so a shorter list is padded with its first: {301,
  // 305, 315} is passed as 301, 305, 315, 301, 301, 301, 301. A list must hold one to seven kinds.
  auto has = [this](std::initializer_list<uint16_t> kinds) {
    uint16_t k[7] = {};
    int n = 0;
    for (uint16_t kind : kinds) k[n++] = kind;
    for (int i = n; i < 7; ++i) k[i] = k[0];
    return FindItemOfTypes(k[0], k[1], k[2], k[3], k[4], k[5], k[6]) >= 0;
  };
  const bool meshKinds = has({301, 302, 303, 306, 307, 315, 316});
  switch (command) {
    case 764:
    case 725: return Inv->LastUsedIndex >= 0;
    case 122: return SelectedToolItem() >= 0;
    case 780: return IvpItems[0] >= 0;
    case 782: return IvpItems[2] >= 0;
    // Both kinds must be present, unlike a single list, where one of its kinds is enough.
    case 833: return has({303}) && has({310});
    case 710: return has({301, 305, 315}) && has({304});
    case 783: return has({301, 302});
    case 774: return has({301});
    case 777: return has({302});
    case 836: return has({301, 302, 303});
    case 766:
    case 826:
    case 827: return meshKinds;
    // Needs two surfaces that are not all 303 and not all 305. Two 303 items give n = 2 and p = 2,
    // so the command is off; one 303 and one 305 give n = 2, p = 1 and i = 1, so it is on, as it
    // is for two 301 items.
    case 787: {
      const int p = CountItemsOfKind(303), i = CountItemsOfKind(305);
      const int n = CountItemsOfKind(301) + p + i + CountItemsOfKind(315);
      return n >= 2 && n > p && n > i;
    }
    case 708: return has({304, 325});
    default: break;
  }
  // The new-item commands of "&Equação".
  if ((command >= 1001 && command <= 1016) || command == 1025) return Inv->LastUsedIndex < Inv->LastAllowedIndex;
  // A command without a rule counts as enabled here; CeCommand still greys it when no handler is
  // found.
  return true;
}

void TPlotRWin::CeCommand(TCommandEnabler& ce) {
  // A command that nothing handles yet stays greyed whatever its rule says.
  const int id = ce.GetId();
  // The rule alone is not enough: 708 has a rule but no handler entry in the table above, so it is
  // enabled only if the lookup finds one.
  ce.Enable(CommandEnabled(id) && GetResponseTable().FindCommand(id) != nullptr);
}
