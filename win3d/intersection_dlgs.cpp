/*
 * Finds where a space curve meets a surface, and picks a pair of surfaces for a derived curve. The
 * first dialog puts the curve's coordinate trees into an equation of the surface, looks for a root
 * in the parameter, and keeps the result in point and found. Its store and mark commands work only
 * while found is set, and searchIndex carries the position from one search to the next. The second
 * dialog maps list positions to item indices and writes an ordered pair with its operation code to
 * the caller's record.
 */
#include "win3d/intersection_dlgs.h"

#include <cmath>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/root_search.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/intersection_pairs.h"
#include "items/item_text.h"
#include "items/marked_points.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "services/tools/traced_items.h"
#include "win3d/plot_r_win.h"

namespace {

using namespace NodeCode;

constexpr int kVarT = LetterT - LetterAt;
constexpr int kSubintervals = 101;
// This is 1/101, so kSubintervals steps of this share cover the parameter range exactly once.
constexpr long double kStepShare = 0.009900990099009901L;
constexpr uint16_t kCurveSurfaceMark = 60;
constexpr const char* kMarkLabel = "int(x,y,z,t)";
constexpr const char* kLineEnd = "\r\n";
constexpr int kNotUnderstood = 1, kSelectTwo = 23;
constexpr int kItemTextLimit = 999;

bool Usable(TPlotWin& w, int i) { return w.IsUsedItem(i); }

// F of X, Y, Z that vanishes on the surface; null when it cannot be had.
ExprNode* SurfaceFunction(TPlotRWin& w, int s) {
  // The result is a new tree that the caller must free. Copies are needed because the caller
  // replaces letters inside it, which would otherwise change the surface item itself.
  const PlotItem& it = w.Item(s);
  if (it.kind == ItemKind::ImplicitSurface) return CopyTree(it.tree[3]);
  // z = f(x, y) becomes z - f(x, y), which is zero on the surface.
  if (it.kind == ItemKind::ExplicitSurface)
    return it.tree[2] ? NewNode(Minus, NewCodeNode(LetterZ), CopyTree(it.tree[2])) : nullptr;
  int mode = 0;
  return PlaneThroughItemPoints(w, s, &mode);
}

}  // namespace

// ---- TIntCSDlg ---------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TIntCSDlg, T2ComboDlg)
  EV_COMMAND(743, CmNextIntersection),
  EV_COMMAND(57, CmStore),
  EV_COMMAND(712, CmMarkPoint),
  EV_COMMAND_ENABLE(57, CeStore),
  EV_COMMAND_ENABLE(712, CeMarkPoint),
  EV_CBN_SELCHANGE(297, CoordinateSelected),
  EV_CBN_SELCHANGE(298, LetterSelected),
END_RESPONSE_TABLE;

TIntCSDlg::TIntCSDlg(TPlotRWin& window, const char* templateName, const int16_t* surfaceKinds,
                     const int16_t* curveKinds)
    : T2ComboDlg(window, templateName, surfaceKinds, curveKinds), Plot(window),
      CoordinateCombo(new TComboBox(this, 297)), LetterCombo(new TComboBox(this, 298)),
      Result(new TStatic(this, 231)), AngleBox(new TCheckBox(this, 271)),
      StoreButton(new TButton(this, 57)), PointButton(new TButton(this, 712)) {
  AcceptDerived = 1;
}

void TIntCSDlg::InitControls() {
  FillComboWithLetters(*CoordinateCombo, "XYZT");
  FillComboWithLetters(*LetterCombo, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // Letters are numbered from A = 1, so 24 is X, and the stored value goes to A by default.
  coordinate = 24;
  letter = 1;
  AngleBox->Show(SW_HIDE);
}

void TIntCSDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  searchIndex = 0;
  FindCurveSurfaceIntersections();
}

void TIntCSDlg::CmCancel() {
  HideDialog();
  Plot.InvalidateLayers(kTopLayer);
  Plot.Invalidate(false);
}

void TIntCSDlg::CoordinateSelected() {
  // Positions 0 to 2 give 24 to 26 for X, Y and Z; position 3 gives 27, which is turned into 20,
  // the number of T.
  const int k = CoordinateCombo->GetSelIndex() + 24;
  coordinate = static_cast<int16_t>(k > 26 ? 20 : k);
}

void TIntCSDlg::LetterSelected() { letter = static_cast<int16_t>(LetterCombo->GetSelIndex() + 1); }

void TIntCSDlg::CmStore() {
  if (!found || letter < 1 || letter > 26) return;
  // Turns the letter number into an index of point, where T comes last: Y is 25 and gives 1, T is
  // 20 and gives 3. With no selection coordinate is 23, which gives -1 and stores nothing.
  const int k = coordinate == 20 ? 3 : coordinate - 24;
  if (k < 0 || k > 3) return;
  Plot.Interp.VariableTable[letter].re = point[k];
}

void TIntCSDlg::CeStore(TCommandEnabler& ce) { ce.Enable(found); }

void TIntCSDlg::CmMarkPoint() {
  if (!found || Plot.Inv->LastUsedIndex >= Plot.Inv->LastAllowedIndex) return;
  // Set before the point is added, because InventoryChanged reads this flag to leave most tool
  // dialogs alone, and then clears it.
  Plot.AddedPoint = 1;
  AddPoint3D(Plot, point[0], point[1], point[2]);
  // The new point may have filled the inventory, in which case marking must be disabled.
  UpdateButtons();
}

void TIntCSDlg::CeMarkPoint(TCommandEnabler& ce) {
  ce.Enable(found && Plot.Inv->LastUsedIndex < Plot.Inv->LastAllowedIndex);
}

void TIntCSDlg::RefreshFromWindow() {
  T2ComboDlg::RefreshFromWindow();
  UpdateButtons();
}

void TIntCSDlg::UpdateButtons() {
  for (TButton* b : {StoreButton, PointButton}) {
    if (!b->GetHandle()) continue;
    // The buttons ask the same enablers as the commands, so the conditions are kept in one place.
    TCommandEnabler ce(b->GetId());
    RouteCommandEnable(ce);
    b->EnableWindow(ce.IsEnabled());
  }
}

void TIntCSDlg::FindCurveSurfaceIntersections() {
  const int s = SelectedItem, c = SecondItem;
  bool accepted = false;
  if (Usable(Plot, s) && Usable(Plot, c)) {
    const PlotItem& curve = Plot.Item(c);
    TreePtr f(SurfaceFunction(Plot, s));
    // A curve or surface whose rebuild failed holds no trees: nothing to seek.
    if (f && curve.tree[0] && curve.tree[1] && curve.tree[2]) {
      // With X, Y and Z replaced by the curve's x(t), y(t) and z(t), the surface equation depends
      // on t, and its roots are the meeting points.
      ReplaceCode(f.get(), LetterX, curve.tree[0]);
      ReplaceCode(f.get(), LetterY, curve.tree[1]);
      ReplaceCode(f.get(), LetterZ, curve.tree[2]);
      Interpreter& in = Plot.Interp;
      const long double lo = curve.rangeLo[0], range = curve.rangeHi[0] - lo;
      // The tolerance is scaled to the parameter range, so short and long curves are searched with
      // the same relative precision.
      in.RootTolerance = range * 1e-16L;
      const long double h = range * kStepShare;
      long double t = 0;
      bool root = false;
      // Tries each subinterval at most once, starting at searchIndex and wrapping at the end. The
      // index moves on even after a hit, so the next call continues behind it: a root found in
      // subinterval 100 makes the next search start at 0.
      for (int n = 0; n < kSubintervals && !root; ++n) {
        const long double a = lo + searchIndex * h;
        root = BisectRoot(in, f.get(), kVarT, a, a + h, &t) == RootResult::Found;
        if (++searchIndex >= kSubintervals) searchIndex = 0;
      }
      if (root) {
        // T is overwritten to evaluate the curve at the root, so the user's variables are saved
        // first and restored once the coordinates have been copied out.
        in.SaveVariables();
        in.VariableTable[kVarT].re = t;
        long double xyz[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
          EvaluateTree(in, curve.tree[k]);
          xyz[k] = curve.tree[k]->value.re;
        }
        in.RestoreVariables();
        point[0] = xyz[0];
        point[1] = xyz[1];
        point[2] = xyz[2];
        point[3] = t;
        // The equation may also hold outside the part of the surface that the item covers, so a
        // root counts only inside the item's box.
        accepted = PointInItemBox(Plot.Item(s), xyz[0], xyz[1], xyz[2]);
      }
    }
  }
  ShowIntersectionPoint(accepted);
}

void TIntCSDlg::ShowIntersectionPoint(bool accepted) {
  // Cleared first, so that a failed search also disables storing and marking through UpdateButtons
  // below.
  found = false;
  if (!accepted) {
    Text = "?";
  } else {
    static const char* const kNames[4] = {"t = ", "x = ", "y = ", "z = "};
    // Shown with t first, although point keeps it last.
    const long double shown[4] = {point[3], point[0], point[1], point[2]};
    Text.clear();
    for (int k = 0; k < 4; ++k) {
      char value[128];
      Plot.FormatValue(shown[k], value, sizeof value, false);
      Text += kNames[k];
      Text += value;
      Text += kLineEnd;
    }
    // The same point is recorded on both the surface and the curve.
    AddMarkedPoint(Plot, SelectedItem, kCurveSurfaceMark, point, 4, kMarkLabel);
    AddMarkedPoint(Plot, SecondItem, kCurveSurfaceMark, point, 4, kMarkLabel);
    Plot.MarkedPointsChanged();
    found = true;
  }
  Plot.InvalidatePlotLayer();
  if (Result->GetHandle()) Result->SetText(Text.c_str());
  UpdateButtons();
}

// ---- TSurfSelDlg --------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TSurfSelDlg, TDlg)
  EV_COMMAND(1, CmOk),
END_RESPONSE_TABLE;

TSurfSelDlg::TSurfSelDlg(TPlotRWin& window, const char* templateName, int16_t* record)
    : TDlg(&window, templateName), Plot(window), Record(record), First(new TComboBox(this, kFirstPickerId)),
      Second(new TComboBox(this, kSecondPickerId)) {
  Indices.reserve(static_cast<size_t>(window.Inv->LastAllowedIndex) + 2);
}

void TSurfSelDlg::SetupWindow() {
  TDlg::SetupWindow();
  // Both lists receive the same entries in the same order as Indices, so a position in either one
  // is also a position there.
  for (TComboBox* box : {First, Second}) {
    box->SetWindowFont(Plot.ListFont, false);
    box->ClearList();
  }
  Indices.clear();
  char text[kItemTextLimit + 1];
  for (int i = 0; i <= Plot.Inv->LastUsedIndex; ++i) {
    const uint16_t k = Plot.Item(i).kind;
    if (k != 301 && k != 303 && k != 305 && k != 315) continue;
    ItemText(Plot, i, text, kItemTextLimit, false);
    First->AddString(text);
    Second->AddString(text);
    Indices.push_back(static_cast<int16_t>(i));
  }
  // Preselects the first and the last surface. A single surface is thus selected twice, which CmOk
  // refuses; with none, the second index is -1.
  First->SetSelIndex(0);
  Second->SetSelIndex(static_cast<int>(Indices.size()) - 1);
}

void TSurfSelDlg::CmOk() {
  const int p = First->GetSelIndex(), q = Second->GetSelIndex();
  const int n = static_cast<int>(Indices.size());
  if (p < 0 || q < 0 || p >= n || q >= n) {
    Plot.ErrorBox(kSelectTwo);
    return;
  }
  int16_t a = Indices[p], b = Indices[q];
  const uint16_t ka = Plot.Item(a).kind, kb = Plot.Item(b).kind;
  if (a == b) {
    Plot.ErrorBox(kSelectTwo);
    return;
  }
  // Two parametric or two implicit surfaces are refused; two of another listed kind may be
  // combined.
  if (ka == kb && (ka == ItemKind::ParametricSurface || ka == ItemKind::ImplicitSurface)) {
    Plot.ErrorBox(kNotUnderstood);
    return;
  }
  // Brings mixed pairs into one order, whichever list each came from: an implicit surface goes
  // first, a plane before an explicit surface, a parametric surface last. Explicit with plane is
  // swapped; plane with explicit stays.
  if (kb == ItemKind::ImplicitSurface || (ka == ItemKind::ExplicitSurface && kb == ItemKind::Plane) ||
      ka == ItemKind::ParametricSurface)
    std::swap(a, b);
  // Written only after all checks, so a refused choice leaves the caller's record as it was.
  Record[0] = a;
  Record[1] = b;
  Record[2] = IntersectionOpOfOrderedKinds(Plot.Item(a).kind, Plot.Item(b).kind);
  CloseWindow(IDOK);
}
