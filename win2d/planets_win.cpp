/*
 * Runs a 2D plot window built around an orbit-system item. Setup opens the initial document or,
 * failing that, starts a cleared one with a new system, and a new document gets one too. Drawing
 * sends such items to their screen or export renderer and leaves other kinds to the base window.
 * Loading accepts the planets kind, passes plain 2D documents to the frame and refuses the rest.
 */
#include "win2d/planets_win.h"

#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "shell/doc_header.h"
#include "shell/helpers.h"
#include "shell/plot_frame.h"
#include "traject/windows/body_dlg.h"
#include "traject/orbit_system.h"
#include "traject/orbit_system_run.h"

namespace {

constexpr int kHelpMenuText = 289;
constexpr int kHelpCommand = 354;
// After the eight entries of the 2D menu bar.
constexpr int kHelpMenuPosition = 8;
constexpr int kCannotOpen = 11;
constexpr const char* kHelpName = "KVXHELP";

}  // namespace

TPlotXWin::TPlotXWin(TWindow* parent, const char* title) : TPlotEWin(parent, title) {
  DocumentKind = kPlanetsDocumentKind;
  CopyBounded(DefaultsFileName, "kvx.ini");
}

void TPlotXWin::InsertHelpMenu() {
  TMenu bar = GetMenu();
  char text[64] = "";
  LoadString(kHelpMenuText, text, sizeof text);
  bar.InsertMenu(kHelpMenuPosition, MF_BYPOSITION | MF_STRING, kHelpCommand, text);
  DrawMenuBar();
}

void TPlotXWin::CmEndLagrangeMode() {
  // Read before the base call so that it tells the state on entry; the help entry is put back only
  // when an item was being edited, or it would appear twice.
  const bool editing = LagrangeItem >= 0;
  TPlotEWin::CmEndLagrangeMode();
  if (editing) InsertHelpMenu();
}

void TPlotXWin::NewOrbitSystem() {
  // When no item can be added, nothing is initialised, since LastUsedIndex would then name some
  // other item.
  if (!AddItem(ItemKind::OrbitSystem, 0, 1)) return;
  InitOrbitSystem(*this, Inv->LastUsedIndex);
}

void TPlotXWin::SetupWindow() {
  TPlotEWin::SetupWindow();
  InsertHelpMenu();
  // Set after the base setup and before the initial document is opened, so they do not overwrite
  // what it loads.
  AxesShown = 0;
  ZoomFactor = 1.1L;
  Decimals = 14;
  NumberFormatChanged();
  if (OpenInitialDocument() != 0) {
    ClearDocument();
    MouseMode = 125;
    NewOrbitSystem();
    KeepPlacementOnScreen();
    SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height, SWP_NOZORDER);
  }
  CopyBounded(HelpNames.General, kHelpName);
  UpdateView();
  AddItemLabel(this);
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  UpdateMenuChecks(true);
  InventoryChanged(true);
  BringWindowToTop();
}

void TPlotXWin::NewDocument() {
  // Tested before the background is painted, so a refusal leaves the picture as it was.
  if (!CheckInventoryIdle()) return;
  {
    TClientDC dc(*this);
    PaintBackground(dc);
  }
  TPlotEWin::NewDocument();
  NewOrbitSystem();
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

int TPlotXWin::DrawItem(TDC& dc, int16_t item) {
  if (!IsUsedItem(item) || Item(item).kind != ItemKind::OrbitSystem) return TPlotEWin::DrawItem(dc, item);
  if (!Item(item).visible) return 0;
  Interp.SaveVariables();
  const int result =
      EpsMode || SvgMode || TeXMode ? DrawOrbitSystemForExport(*this, dc, item) : DrawOrbitSystemOnScreen(*this, dc, item);
  Interp.RestoreVariables();
  return result;
}

void TPlotXWin::EditOrbitSystem(int16_t item) { EditOrbitSystemItem(*this, item); }

bool TPlotXWin::PrepareOrbitSystem(int16_t item) { return RebuildOrbitSystemFromRecords(*this, item); }

int TPlotXWin::LoadDocument() {
  const int32_t kind = FileData ? DocumentKindOfFile(FileData->FileName) : -1;
  if (kind == kPlot2DocumentKind) {
    // While the window is being set up it starts with a new system instead.
    if (!Loading && Frame) {
      // A copy, so that the frame does not work on a name inside this window's own FileData.
      char name[sizeof FileData->FileName];
      CopyBounded(name, FileData->FileName);
      Frame->OpenFileByExtension(name);
    }
    return kLoadedElsewhere;
  }
  if (kind != kPlanetsDocumentKind) return kCannotOpen;
  // The 2D layer's own routing would send this very kind away.
  return TPlot111Win::LoadDocument();
}
