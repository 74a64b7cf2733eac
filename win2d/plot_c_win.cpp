/*
 * Keeps the 2D window's tool dialogs and remembered items in step with its inventory. Commands
 * arrive through the response table; after a change InventoryChanged refreshes the list and the
 * open dialogs and repairs the remembered initial-value items, while RefreshToolDialogs closes
 * dialogs whose kinds of item are gone. ClearDocument frees the items before it resets their
 * count, and only then lets the dialogs look at the window again. Dialog pointers are passed by
 * reference throughout, so that closing a dialog also nulls the member that held it.
 */
#include "win2d/plot_c_win.h"

#include <cmath>

#include "interp/user_functions.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/item_pickers.h"
#include "items/plot_item.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/trace_traj_dlg.h"
#include "traject/windows/ivp_dialogs.h"
#include "win2d/intersections_dlg.h"

namespace {

constexpr int kProgramFormatVersion = 55;
// Letters count from 1 in the variable table, so E, the fifth, has index 5.
constexpr int kLetterE = 5;
// Protection bit 2 hides the inventory.
constexpr uint16_t kInventoryProtection = 2;
// The kinds of the four remembered initial-value items, in IvpItems order.
constexpr uint16_t kIvpKinds[kIvpDialogCount] = {210, 211, 212, 220};

// Takes the pointer by reference and nulls it, so a second call does nothing and the launcher can
// make the dialog anew. The window is destroyed before the object is deleted.
template <class D>
void CloseAndDelete(D*& d) {
  if (!d) return;
  d->Destroy(2);
  delete d;
  d = nullptr;
}

}  // namespace

// Messages without an entry here go on to the table of TPlotBWin. Commands 122, 708 and 769 have
// only an enabler in this table, so their rules are applied here while their handlers are looked
// for in the lower layers.
DEFINE_RESPONSE_TABLE(TPlotCWin, TPlotBWin)
  EV_COMMAND(901, CmNewExplicit),
  EV_COMMAND(902, CmNewPolar),
  EV_COMMAND(903, CmNewParametric),
  EV_COMMAND(904, CmNewImplicit),
  EV_COMMAND(905, CmNewSegment),
  EV_COMMAND(916, CmNewPolarSegment),
  EV_COMMAND(908, CmNewLine),
  EV_COMMAND(909, CmNewPoint),
  EV_COMMAND(914, CmNewPolarPoint),
  EV_COMMAND(910, CmNewFlow),
  EV_COMMAND(911, CmNewSlopeEquation),
  EV_COMMAND(912, CmNewSequence),
  EV_COMMAND(920, CmNewXdot),
  EV_COMMAND(925, CmNewIntrinsic),
  EV_COMMAND(913, CmNewPolynomial),
  EV_COMMAND(822, CmEndLagrangeMode),
  EV_COMMAND(823, CmLagrangeAttributes),
  EV_COMMAND(824, CmToggleLagrangeCoordinates),
  EV_COMMAND(825, CmShowLagrangeCoefficients),
  EV_COMMAND(765, CmFitWindow),
  EV_COMMAND(809, Redraw),
  EV_COMMAND(810, CmToggleRedrawImplicit),
  EV_COMMAND(707, CmZeros),
  EV_COMMAND(709, CmExtremes),
  EV_COMMAND(710, CmIntersections),
  EV_COMMAND(735, CmLeftButtonData),
  EV_COMMAND(704, CmReflect),
  EV_COMMAND(705, CmRotate),
  EV_COMMAND(706, CmTranslate),
  EV_COMMAND(713, CmShade),
  EV_COMMAND(716, CmSectorArea),
  EV_COMMAND(746, CmVolumeOfRevolution),
  EV_COMMAND(784, CmAreaOfRevolution),
  EV_COMMAND(812, CmVolumeBetween),
  EV_COMMAND(747, CmSurfaceOfRevolution),
  EV_COMMAND(786, CmSections),
  EV_COMMAND(789, CmRoulette),
  EV_COMMAND(792, CmEvolute),
  EV_COMMAND(721, CmIntegrate),
  EV_COMMAND(722, CmIntegrateDifference),
  EV_COMMAND_ENABLE(901, CeToolCommand),
  EV_COMMAND_ENABLE(902, CeToolCommand),
  EV_COMMAND_ENABLE(903, CeToolCommand),
  EV_COMMAND_ENABLE(904, CeToolCommand),
  EV_COMMAND_ENABLE(905, CeToolCommand),
  EV_COMMAND_ENABLE(908, CeToolCommand),
  EV_COMMAND_ENABLE(909, CeToolCommand),
  EV_COMMAND_ENABLE(910, CeToolCommand),
  EV_COMMAND_ENABLE(912, CeToolCommand),
  EV_COMMAND_ENABLE(913, CeToolCommand),
  EV_COMMAND_ENABLE(914, CeToolCommand),
  EV_COMMAND_ENABLE(916, CeToolCommand),
  EV_COMMAND_ENABLE(920, CeToolCommand),
  EV_COMMAND_ENABLE(925, CeToolCommand),
  EV_COMMAND_ENABLE(911, CeToolCommand),
  EV_COMMAND_ENABLE(809, CeToolCommand),
  EV_COMMAND_ENABLE(735, CeToolCommand),
  EV_COMMAND_ENABLE(825, CeToolCommand),
  EV_COMMAND_ENABLE(122, CeToolCommand),
  EV_COMMAND_ENABLE(721, CeToolCommand),
  EV_COMMAND_ENABLE(722, CeToolCommand),
  EV_COMMAND_ENABLE(786, CeToolCommand),
  EV_COMMAND_ENABLE(812, CeToolCommand),
  EV_COMMAND_ENABLE(713, CeToolCommand),
  EV_COMMAND_ENABLE(707, CeToolCommand),
  EV_COMMAND_ENABLE(769, CeToolCommand),
  EV_COMMAND_ENABLE(789, CeToolCommand),
  EV_COMMAND_ENABLE(792, CeToolCommand),
  EV_COMMAND_ENABLE(716, CeToolCommand),
  EV_COMMAND_ENABLE(709, CeToolCommand),
  EV_COMMAND_ENABLE(746, CeToolCommand),
  EV_COMMAND_ENABLE(784, CeToolCommand),
  EV_COMMAND_ENABLE(708, CeToolCommand),
  EV_COMMAND_ENABLE(747, CeToolCommand),
  EV_COMMAND_ENABLE(710, CeToolCommand),
  EV_COMMAND_ENABLE(704, CeToolCommand),
  EV_COMMAND_ENABLE(705, CeToolCommand),
  EV_COMMAND_ENABLE(706, CeToolCommand),
END_RESPONSE_TABLE;

TPlotCWin::TPlotCWin(TWindow* parent, const char* title) : TPlotBWin(parent, title) {
  // make_unique sets the elements to zero, so the work arrays start out defined.
  for (int k = 0; k < 4; ++k) FitArrays[k] = std::make_unique<long double[]>(kFitSizes[k]);
  PrintDialogMode = 2;
}

TPlotCWin::~TPlotCWin() = default;

// Hands over the pointers themselves, so that fn may null them. SlopeIvpDialog, TraceDialog and
// TrajectoryTraceDialog are not among them; a caller that needs those handles them separately. A
// new dialog member of this layer must be added here, or it is neither closed, hidden nor
// refreshed with the others.
template <class Fn>
void TPlotCWin::ForEachOwnDialog(Fn fn) {
  fn(ZerosDialog);
  fn(IntersectionsDialog);
  fn(ExtremesDialog);
  fn(ShadeDialog);
  for (TDlg** d : {&RiemannDialog, &RouletteDialog, &EvoluteDialog, &RevolutionDialog, &SectorAreaDialog,
                   &SectionsDialog, &SurfaceDialog, &ReflectionDialog, &RotationDialog, &TranslationDialog,
                   &VolumeBetweenDialog})
    fn(*d);
}

void TPlotCWin::Destroy(int retVal) {
  // Without a window there is nothing to close, which also makes a repeated call harmless.
  if (!GetHandle()) return;
  // The fit arrays go with the object; the dialogs go without a question.
  RefreshToolDialogs(true);
  // RefreshToolDialogs(true) leaves the reflection, rotation, translation and two-graph volume
  // dialogs alive; this pass removes them and skips the pointers that are already null.
  ForEachOwnDialog([](TDlg*& d) { CloseAndDelete(d); });
  TPlotBWin::Destroy(retVal);
}

void TPlotCWin::HideWindow() {
  auto hide = [](TDlg* d) {
    if (d && d->GetHandle() && d->IsWindowVisible()) d->HideDialog();
  };
  ForEachOwnDialog([&](TDlg*& d) { hide(d); });
  hide(SlopeIvpDialog);
  hide(TraceDialog);
  hide(TrajectoryTraceDialog);
  TPlotBWin::HideWindow();
}

void TPlotCWin::UpdateMenuChecks(bool redraw) {
  CheckMenu(735, ClickItem >= 0);
  CheckMenu(824, CoordinatesFlag != 0);
  CheckMenu(810, RedrawImplicitFlag != 0);
  TPlotBWin::UpdateMenuChecks(redraw);
}

void TPlotCWin::RefreshToolDialogs(bool closeAll) {
  TPlotBWin::RefreshToolDialogs(closeAll);
  // Once the inventory changed the intersections dialog searches only on
  // request, until it is made anew.
  if (auto* inter = dynamic_cast<TInterCCDlg*>(IntersectionsDialog)) inter->Ready = 0;
  // FindItemOfTypes takes exactly seven kinds. Shorter lists are filled up with 0, and a list
  // longer than seven would write past the array.
  auto has = [this](std::initializer_list<uint16_t> kinds) {
    uint16_t k[7] = {};
    int n = 0;
    for (uint16_t kind : kinds) k[n++] = kind;
    return FindItemOfTypes(k[0], k[1], k[2], k[3], k[4], k[5], k[6]) >= 0;
  };
  // A dialog goes when everything is to be closed or when no item it can work on is left. With
  // only an item of kind 202 in the document, the zeros, shade, Riemann, sections and dy/dx
  // dialogs close, while the extremes and intersections dialogs stay.
  auto closeUnless = [closeAll](bool served, auto*& d) {
    if (closeAll || !served) CloseAndDelete(d);
  };
  const bool graphs = has({201});
  for (TDlg** d : {&ZerosDialog, &ShadeDialog, &RiemannDialog, &SectionsDialog}) closeUnless(graphs, *d);
  const bool curves = has({201, 202, 203});
  for (TDlg** d : {&ExtremesDialog, &RouletteDialog, &EvoluteDialog, &SectorAreaDialog}) closeUnless(curves, *d);
  // These three keep while an item their launchers offer is left.
  closeUnless(has({201, 202, 203, 206, 225}), TraceDialog);
  closeUnless(has({201, 202, 203, 204, 205}), SurfaceDialog);
  closeUnless(has({201, 202, 203, 205}), RevolutionDialog);
  closeUnless(has({201, 202, 203, 204, 205, 208}), IntersectionsDialog);
  closeUnless(has({211}), SlopeIvpDialog);
  if (closeAll || !has({210, 203})) CloseToolDialog(ToolDialog::LineIntegral);
  if (closeAll) {
    CloseAndDelete(TrajectoryTraceDialog);
    for (int k = 0; k < static_cast<int>(ToolDialog::Count); ++k) CloseToolDialog(static_cast<ToolDialog>(k));
  }
  // The transform and two-graph volume dialogs stay with the window and
  // list what is left.
  for (TDlg* d : {ReflectionDialog, RotationDialog, TranslationDialog, VolumeBetweenDialog})
    if (auto* combo = dynamic_cast<TComboDlg*>(d); combo && combo->GetHandle()) combo->RefreshFromWindow();
}

void TPlotCWin::RefreshOpenToolDialogs(bool toolChange) {
  // Hidden ones too: shown again by their command, they work on what is
  // there now.
  auto refresh = [](TDlg* d) {
    if (!d || !d->GetHandle()) return;
    // Dialogs that are not combo dialogs have no item list to read again and are passed over.
    if (auto* combo = dynamic_cast<TComboDlg*>(d)) combo->RefreshFromWindow();
  };
  if (toolChange) {
    for (TDlg* d : {ReflectionDialog, RotationDialog, TranslationDialog, Tool(ToolDialog::Distance)}) refresh(d);
    return;
  }
  ForEachOwnDialog([&](TDlg*& d) { refresh(d); });
  refresh(SlopeIvpDialog);
  refresh(TraceDialog);
  refresh(TrajectoryTraceDialog);
  for (TDlg* d : ToolDialogs) refresh(d);
}

void TPlotCWin::ClearDocument() {
  DeleteBackground();
  DetachColourWindowFromItems();
  // The items must be freed while LastUsedIndex still tells how many there are; it is set to -1
  // further down.
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) FreePlotItem(&Item(i));
  FreePictureList(PictureList);
  FreeMouseTexts();
  FreeEquationLabels();
  // The shades and regions, through the lower layers.
  TPlotBWin::ClearDocument();
  FreeUserFunctions(Interp);
  Inv->LastUsedIndex = -1;
  for (int16_t& r : IvpItems) r = -1;
  // Clicks of a new document do not add to an item of the old one.
  ClickItem = -1;
  // Comes after the inventory and the remembered items are emptied, because the dialogs that
  // survive read their lists from the window again.
  RefreshToolDialogs(true);
  ViewCentre = {0, 0};
  // Half-extents of 10 about (0, 0) ask for a view from -10 to 10 in both directions.
  HalfExtents = {10, 10};
  UpdateView();
  Named = 0;
  // Cleared after the view is reset, so that a mark set by the steps above does not pass to the
  // new document.
  Modified = 0;
  PolynomialCounter = 0;
  MappingItemIndex = -1;
  NewItem.Counter = 0;
  ClearProtection();
  // The old document may have given the letter E another value; a new one starts with e, about
  // 2.718.
  Interp.VariableTable[kLetterE] = Complex(std::exp(1.0L), 0.0L);
  FormatVersion = kProgramFormatVersion;
  ClearSketch();
  Monochrome = false;
  ViewMoved = 0;
}

void TPlotCWin::InventoryChanged(int selectLast) {
  if (auto* list = dynamic_cast<TFnListDlg*>(InventoryDialog))
    if (list->GetHandle()) list->Refresh(selectLast ? Inv->LastUsedIndex : -1);
  RefreshOpenToolDialogs(ToolChange != 0);
  // A change made by a tool dialog leaves the remembered items alone; after any other change each
  // of the four is checked.
  if (!ToolChange) {
    for (int k = 0; k < kIvpDialogCount; ++k) {
      int16_t& r = IvpItems[k];
      const uint16_t kind = kIvpKinds[k];
      // A choice that still names a listed item of its kind stays.
      if (IsUsedItem(r) && Item(r).kind == kind && Item(r).opt26 >= 0) continue;
      // The one kind fills all seven places of the search. A negative result means that no such
      // item is left, and the dialog's launcher then reports an error.
      r = static_cast<int16_t>(FindItemOfTypes(kind, kind, kind, kind, kind, kind, kind));
    }
  }
  const bool inventoryHidden = (ProtectionFlags & kInventoryProtection) && !Unlocked;
  if (inventoryHidden) return;
  // An inventory dialog the user has hidden comes back only with ShowInventoryAlways set, and one
  // that was never made is not made here.
  if (InventoryDialog && InventoryDialog->GetHandle() && (ShowInventoryAlways || !InventoryDialog->DialogHidden))
    ShowInventoryDialog();
  ToolChange = 0;
}
