// What the 3D window does when its items are added, edited, removed or
// cleared: the geometry and the picture, the inventory dialog, the tool
// dialogs and the items the trajectory tools work on.
#include <cmath>
#include <initializer_list>

#include "interp/user_functions.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/item_pickers.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "services/tools/point_list_dlgs.h"
#include "services/tools/trace_dlg.h"
#include "win3d/plot_r_win.h"
#include "win3d/stereogram_win.h"

namespace {

constexpr int kListFont = 7;
constexpr int kLabelFont = 2;
constexpr int kLetterE = 5;
constexpr uint16_t kInventoryMask = 2;

// Each cast picks out one dialog family and gives null for another type or a null pointer, so
// callers may pass tools that were never opened.
void Refresh(TDlg* d) {
  if (auto* combo = dynamic_cast<TComboDlg*>(d); combo && combo->GetHandle()) combo->RefreshFromWindow();
  if (auto* rds = dynamic_cast<TRDSDlg*>(d); rds && rds->GetHandle()) rds->FillStereogramList();
}

}  // namespace

void TPlotRWin::FontChanged(int index) {
  if (index == kListFont) {
    // The font must be remade before the lists refresh. The early return keeps the base class from
    // handling this index, while the label font below goes on to it.
    ListFont = MakeFont(kListFont);
    if (TFnListDlg* list = InventoryList(); list && list->GetHandle()) list->Refresh(-1);
    RefreshToolDialogLists(AddedPoint != 0);
    return;
  }
  if (index == kLabelFont) {
    InvalidateLayers(kTopLayer);
    Invalidate(false);
  }
  TPlotQWin::FontChanged(index);
}

void TPlotRWin::RefreshToolDialogLists(bool quiet) {
  Refresh(Tool(ToolDialog::Distance));
  // In the quiet case only the distance dialog is refreshed, so the other tools keep their lists
  // and selections when a point has just been added.
  if (quiet) return;
  for (TDlg* d : {Tool(ToolDialog::Ivp10), Tool(ToolDialog::Ivp12), SliceDialog, static_cast<TDlg*>(TraceDialog),
                  DoubleIntegralDialog, PolarIntegralDialog, Tool(ToolDialog::LineIntegral),
                  Tool(ToolDialog::SurfaceIntegral), CurveSurfaceDialog, Tool(ToolDialog::ArcLength),
                  SurfaceAreaDialog, StereogramDialog, Tool(ToolDialog::Combinations)})
    Refresh(d);
}

void TPlotRWin::ShowDeferredAxes() {
  if (!DeferredAxes) return;
  // Cleared at once, so the axes are switched on a single time; later calls return above.
  DeferredAxes = 0;
  AxesShown = 1;
  UpdateMenuChecks(true);
  ComputeWorldTickSize();
  InvalidateLayers(kItemLayer);
  TClientDC dc(*this);
  PaintLayers(dc);
}

void TPlotRWin::ItemEdited(int16_t item, bool recompute) {
  ShowAnimationStatus(1, 0, 0);
  if (recompute) RecomputeItem(item);
  SetFocus();
  InvalidateLayers(kItemLayer);
  {
    // The inner block releases this device context before ShowDeferredAxes, which may take its own
    // and paint again.
    TClientDC dc(*this);
    PaintLayers(dc);
  }
  Modified = 1;
  UpdateCaption(false, nullptr);
  ShowDeferredAxes();
}

void TPlotRWin::InventoryChanged(int selectLast) {
  RefreshInventoryDialog(selectLast);
  RefreshToolDialogLists(AddedPoint != 0);
  if (!AddedPoint) {
    // FindItemOfTypes takes seven kinds; repeating one kind restricts the search to it. A negative
    // result means that no such item exists.
    auto first = [this](uint16_t k) { return static_cast<int16_t>(FindItemOfTypes(k, k, k, k, k, k, k)); };
    IvpItems[0] = first(ItemKind::SpaceFlow);
    IvpItems[2] = first(ItemKind::SpaceSequence);
  }
  // The flag covers one change only. It is cleared after both uses above and before the protection
  // check, whose return would otherwise leave it set for the next change.
  AddedPoint = 0;
  if ((ProtectionFlags & kInventoryMask) && !Unlocked) return;
  if (InventoryDialog && InventoryDialog->GetHandle() && (PlaceInventory || !InventoryDialog->DialogHidden))
    ShowInventoryDialog();
}

bool TPlotRWin::AcceptsItem(int index) {
  if (!IsUsedItem(index)) return false;
  const PlotItem& it = Item(index);
  if (it.kind == ItemKind::PointList) return true;
  // Besides point lists, items need a kind from 301 to 398 and an opt26 that is not negative.
  return it.kind >= 301 && it.kind <= 398 && it.opt26 >= 0;
}

void TPlotRWin::RefreshToolDialogs(bool closing) {
  TPlotQWin::RefreshToolDialogs(closing);
  auto has = [this](std::initializer_list<uint16_t> kinds) {
    for (uint16_t k : kinds)
      if (FindItemOfTypes(k, k, k, k, k, k, k) >= 0) return true;
    return false;
  };
  // Closes a tool when everything is closing or no item is left that it can work on. The pointer
  // is passed by reference so that the member itself can be updated.
  auto keep = [closing](bool served, auto*& d) {
    if (closing || !served) CloseAndForget(d);
  };
  keep(has({301, 302, 303, 306, 315, 316}), SliceDialog);
  keep(has({301, 302}), StereogramDialog);
  keep(has({304, 325}), TraceDialog);
  keep(has({301}), DoubleIntegralDialog);
  keep(has({302}), PolarIntegralDialog);
  keep(has({303}), SurfaceAreaDialog);
  // This tool needs a surface and a curve together: removing the last item of kind 304 closes it
  // even if one of kind 301 remains.
  keep(has({301, 305}) && has({304}), CurveSurfaceDialog);
  if (closing || !has({310, 304})) CloseToolDialog(ToolDialog::LineIntegral);
  if (closing || !has({310, 303})) CloseToolDialog(ToolDialog::SurfaceIntegral);
}

void TPlotRWin::ClearDocument() {
  // The lower layers free the shades and regions; this layer's parent's
  // clearing is replaced as a whole.
  TPlot111Win::ClearDocument();
  // The items must be freed before LastUsedIndex becomes -1, because that index is the bound of
  // this loop.
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) FreePlotItem(&Item(i));
  FreePictureList(PictureList);
  FreeMouseTexts();
  FreeEquationLabels();
  FreeUserFunctions(Interp);
  Inv->LastUsedIndex = -1;
  AxesShown = 0;
  for (int16_t& r : IvpItems) r = -1;
  // With true, the tools handled there close whatever the inventory holds, so none keeps an index
  // of a freed item.
  RefreshToolDialogs(true);
  DropLevelTools();
  DropIntersectionTools();
  ViewCentre = {0, 0};
  // The centre and extents are reset before UpdateView, so that it works from the new values.
  HalfExtents = {5, 5};
  UpdateView();
  Named = 0;
  Modified = 0;
  Camera.cubeMode = 0;
  ClearProtection();
  // The letter E may have been given another value, so it is set back to the base of natural
  // logarithms, with a zero imaginary part.
  Interp.VariableTable[kLetterE] = Complex(std::exp(1.0L), 0.0L);
  FormatVersion = kProgramFormatVersion3D;
  ViewMoved = 0;
  Monochrome = false;
  // A new document starts without the old one's sketch.
  ClearSketch();
}

TDlg* TPlotRWin::MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) {
  // Four tools share one factory for this window; the others are left to the base class, the only
  // branch that uses kinds.
  switch (which) {
    case ToolDialog::PointList:
    case ToolDialog::ManyPoints:
    case ToolDialog::Distance:
    case ToolDialog::Combinations: return MakePointOrCombineDialog(*this, templateName);
    default: return TPlotQWin::MakeToolDialog(which, templateName, kinds);
  }
}
