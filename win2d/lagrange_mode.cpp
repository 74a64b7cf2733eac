// Lagrange polynomials: the command that makes one, the mode in which its
// points are edited (its own menu, mouse mode 126, the inventory dialog
// locked), the fit of its coefficients, its attributes, and its rebuilding
// after a document was read.
#include <cstring>

#include "interp/simplify.h"
#include "items/item_compiler.h"
#include "items/inventory/item_editor_dlg.h"
#include "items/item_routines.h"
#include "items/item_text.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "shell/plot_frame.h"
#include "win2d/plot_c_win.h"
#include "win2d/polynomial_algebra.h"
#include "win2d/polynomial_fit.h"

namespace {

constexpr int16_t kLagrangeMouseMode = 126;
constexpr int16_t kCoordinatesMouseMode = 125;
constexpr int kEditingCaption = 203;
constexpr int16_t kNewDegree = 2;
// The parabola of a new polynomial, in half-widths and half-heights of the
// view: its ends left and right of the centre, its vertex below it.
constexpr long double kEndOffset = 0.7L;
constexpr long double kVertexDrop = 0.6L;
// ItemText starts with "y = ".
constexpr size_t kItemTextPrefix = 4;

}  // namespace

void TPlotCWin::SwitchMenu(const char* name) {
  AssignMenu(name);
  LoadAcceleratorTable(name);
  DrawMenuBar();
}

void TPlotCWin::UpdateCaption(bool saving, const char* suffix) {
  if (LagrangeItem < 0 || saving) {
    TPlotBWin::UpdateCaption(saving, suffix);
    return;
  }
  char caption[256] = "";
  LoadString(kEditingCaption, caption);
  SetCaption(caption);
}

void TPlotCWin::CmNewPolynomial() {
  if (!CanAddItem(true)) return;
  const long double xmin = ViewBox.xmin, xmax = ViewBox.xmax;
  if (!AddItem(ItemKind::Polynomial, xmin, xmax)) return;
  const int16_t n = Inv->LastUsedIndex;
  PlotItem& it = Item(n);
  char lo[64] = "", hi[64] = "";
  FormatValue(xmin, lo, sizeof lo, false);
  FormatValue(xmax, hi, sizeof hi, false);
  char range[kItemTextSize] = "";
  StrCatMany(range, lo, ";", hi);
  CopyBounded(it.text[6], kItemTextSize, range);
  ++PolynomialCounter;
  ++NewItem.Counter;
  it.opt32 = kNewDegree;
  it.opt36 = PolynomialCounter;
  it.opt14 = Carry.lagrangeSetting;
  it.flag55 = Carry.lagrangeFlag;
  const LdVec2 c = ViewCentre, h = HalfExtents;
  it.meshPoints[0] = {c.x - kEndOffset * h.x, c.y, 0};
  it.meshPoints[1] = {c.x, c.y - kVertexDrop * h.y, 0};
  it.meshPoints[2] = {c.x + kEndOffset * h.x, c.y, 0};
  char line[kItemTextSize] = "";
  ItemText(*this, n, line, sizeof line, false);
  CopyBounded(it.text[1], kItemTextSize, std::strlen(line) >= kItemTextPrefix ? line + kItemTextPrefix : "");
  FitLagrangePolynomial(n);
  ResetItemRange(*this, n);
  CompileItem(*this, n);
  AddItemLabel(this);
  LockInventoryDialog(false);
  EnterLagrangeMode(n);
  DrawAddedItem(n);
  InventoryChanged(true);
  BringWindowToTop();
  SetFocus();
}

void TPlotCWin::EnterLagrangeMode(int16_t item) {
  // An item edited from the inventory shows its own points, not the
  // coefficients last fitted for another one.
  FitLagrangePolynomial(item);
  MouseMode = kLagrangeMouseMode;
  LagrangeItem = item;
  SwitchMenu("LAGMENU");
  CopyBounded(SavedCaptionName, FileData ? FileData->FileName : "");
  UpdateCaption(false, nullptr);
  UpdateMenuChecks(false);
  InvalidateLayers(kTopLayer);
  Invalidate(false);
}

void TPlotCWin::CmEndLagrangeMode() {
  const int16_t i = LagrangeItem;
  if (i < 0) return;
  MouseMode = kCoordinatesMouseMode;
  if (IsUsedItem(i)) {
    PlotItem& it = Item(i);
    Carry.lagrangeSetting = it.opt14;
    Carry.lagrangeFlag = it.flag55;
    SubstitutePolyCoefficients(*this, it.tree[1]);
    SimplifyTree(Interp, it.tree[1]);
    MakeItemDerivatives(*this, i);
    RebuildDerivedItem(i);
  }
  LagrangeItem = -1;
  LockInventoryDialog(true);
  SwitchMenu(DomainMenuAfterLagrange ? "DOM2MENU" : "PLOT2MENU");
  UpdateCaption(false, nullptr);
  if (Frame) Frame->AddRecentFile(SlotIndex, "", false);
  UpdateMenuChecks(false);
  InvalidateLayers(kItemLayer);
  Invalidate(false);
  InventoryChanged(true);
  AfterEditRepaint(ItemKind::Polynomial);
  BringWindowToTop();
  SetFocus();
}

void TPlotCWin::FitLagrangePolynomial(int16_t item) {
  if (!IsUsedItem(item) || !IsPolynomialItem(*this, item)) return;
  const PlotItem& it = Item(item);
  const int d = it.opt32;
  // The degree indexes the nine points.
  if (d < 1 || d > kMaxPolynomialDegree || !it.meshPoints) return;
  LdVec2 points[kPolynomialPoints];
  for (int k = 0; k <= d; ++k) points[k] = {it.meshPoints[k].x, it.meshPoints[k].y};
  // Points that fix no polynomial keep the curve as it was.
  SolvePolynomialFit(*this, points, d, Interp.CoefficientTable);
}

void TPlotCWin::CmLagrangeAttributes() {
  const int16_t i = LagrangeItem;
  if (!IsUsedItem(i)) return;
  const int slot = KindToIndex(ItemKind::Polynomial);
  int32_t* position = slot >= 0 && slot < kEditorPositionCount ? EditorPositions[slot] : nullptr;
  uint32_t code = 0;
  ++OpenItemDialogs;
  int result;
  {
    TEditExmpDlg editor(this, "EQUA213", i, position, &code);
    result = editor.Execute();
  }
  --OpenItemDialogs;
  if (result != IDOK || code == 0) return;
  if (code & EditorResultCode::Formulas) CompileItemRangeTrees(*this, i);
  Modified = 1;
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

void TPlotCWin::RestoreItemPoints(int16_t index) {
  if (!IsUsedItem(index)) return;
  PlotItem& it = Item(index);
  if (!it.meshPoints) return;
  for (int k = 0; k < kPolynomialPoints; ++k) it.meshPoints[k] = {it.aux[2 * k], it.aux[2 * k + 1], 0};
  FitLagrangePolynomial(index);
  SubstitutePolyCoefficients(*this, it.tree[1]);
}
