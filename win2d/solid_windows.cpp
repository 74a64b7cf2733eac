/*
 * Opens or reuses the two 3D windows that belong to a 2D window and adds surfaces to them.
 * SolidsWindow supplies the window from the slot it is given. Both builders then replace its user
 * functions with those of the 2D window and carry over parameter values before the new items go
 * in, because the formulas may use either. RevolutionSurfaceWindow adds one item made from a
 * curve, and SectionSolidWindow adds one parametric surface for each face.
 */
#include "win2d/solid_windows.h"

#include <cstring>
#include <vector>

#include "interp/expr_node.h"
#include "interp/user_functions.h"
#include "items/item_compiler.h"
#include "items/item_routines.h"
#include "items/plot_item.h"
#include "items/usage_table.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "win2d/plot_a_win.h"
#include "win2d/revolution_measures.h"
#include "win2d/section_solids.h"
#include "win3d/plot_s_win.h"

namespace {

constexpr int kNotUnderstood = 1;
constexpr int kNoRoom = 4;
constexpr int kSurfaceDocument = 271;
constexpr int kSectionDocument = 179;
constexpr int kFirstParameter = 1;
constexpr int kLastParameter = 23;

// The target ends with exactly the source's functions, in the same order. Its old ones go first,
// or a second call would append them again, and the protected words are rebuilt once the list is
// complete.
void CopyUserFunctions(const Interpreter& from, Interpreter& to) {
  FreeUserFunctions(to);
  for (int k = 0; k < UserFunctionCount(from); ++k) {
    const UserFunctionRecord* r = UserFunctionAt(from, k);
    AppendUserFunction(to, r->name, r->body, r->arity);
  }
  RebuildProtectedWords(to);
}

// With 50 as the last allowed index and 47 as the last used there is room for 3 items, not 4.
bool HasRoomFor(TPlotSWin& w, int n) { return w.Inv->LastAllowedIndex - w.Inv->LastUsedIndex >= n; }

}  // namespace

TPlotSWin* SolidsWindow(TPlotAWin& win, TPlotSWin*& slot, int nameId) {
  if (!slot) {
    char name[64] = "";
    LoadString(nameId, name, sizeof name);
    auto* w = new TPlotSWin(nullptr, name);
    CopyBounded(w->DocName, name);
    w->ReadDefaultsFlag = win.ReadDefaultsFlag;
    w->FormatVersion = win.FormatVersion;
    if (!w->Create()) {
      delete w;
      return nullptr;
    }
    w->Show(SW_SHOWNORMAL);
    // The slot is filled only after Create succeeds, so a failure leaves it null and the next call
    // tries again.
    slot = w;
  } else if (slot->Hidden) {
    slot->Hidden = 0;
    slot->Show(SW_SHOWNORMAL);
  }
  return slot;
}

int RevolutionSurfaceWindow(TPlotAWin& win, int s, const RevolutionSettings& settings) {
  if (!win.IsUsedItem(s)) return kNotUnderstood;
  TPlotSWin* sw = SolidsWindow(win, win.SurfaceWindow, kSurfaceDocument);
  if (!sw) return kNoRoom;
  sw->Monochrome = win.Monochrome;
  if (!sw->CanAddItem(false)) return kNoRoom;
  CopyUserFunctions(win.Interp, sw->Interp);
  const PlotItem& src = win.Item(s);
  std::vector<uint8_t> used(kUsageTableSize, 0);
  bool failed = false;
  // Each text is compiled only to learn which symbols it uses; the tree is freed at the end of its
  // turn. Empty texts are skipped.
  for (int k = 0; k < 3; ++k) {
    if (!src.text[k] || !src.text[k][0]) continue;
    TreePtr tree(CompileItemText(win.Interp, src.text[k]));
    if (!tree) {
      failed = true;
      continue;
    }
    MarkTreeSymbols(tree.get(), used.data(), kUsageTableSize);
  }
  if (failed) return kNotUnderstood;
  // Only the parameters the curve uses are copied, so the others keep the values they have in the
  // surface window.
  for (int p = kFirstParameter; p <= kLastParameter; ++p)
    if (used[NodeCode::LetterAt + p]) sw->Interp.VariableTable[p] = win.Interp.VariableTable[p];
  if (!sw->AddItem(ItemKind::Revolution, 0, 1, src.text[0], src.text[1], src.text[2], src.text[3])) return kNoRoom;
  // The item just added is taken to be the last used one.
  const int n = sw->Inv->LastUsedIndex;
  PlotItem& it = sw->Item(n);
  FillRevolutionSurfaceItem(win, s, settings, &it);
  it.userGridU = it.gridU;
  LoadItemParameterRanges(*sw, n);
  const bool implicit = src.kind == ItemKind::Implicit;
  // An implicit curve's third text moves to the fourth place of the surface item, with null
  // written as empty. This has to precede CompileItem, which works on the item's texts.
  if (implicit) CopyBounded(it.text[3], kItemTextSize, src.text[2] ? src.text[2] : "");
  CompileItem(*sw, n);
  if (implicit) {
    sw->AutoBox3D();
    sw->FitViewToBox();
    sw->ItemBoxDialog(n, 0);
  }
  sw->ItemEdited(static_cast<int16_t>(n), true);
  AddItemLabel(sw);
  sw->InventoryChanged(true);
  if (implicit) sw->OpenLevelCurves(n);
  return 0;
}

int SectionSolidWindow(TPlotAWin& win, int f, int g, int shape, const char* height, bool mirrored,
                       const SectionBounds& bounds, const uint16_t grid[2]) {
  std::vector<SectionFace> faces;
  // The faces are built before any window is opened, so a bad shape or item brings up no empty
  // window.
  if (const int e = SectionSolidFaces(win, f, g, shape, height, mirrored, bounds, grid, &faces)) return e;
  TPlotSWin* sw = SolidsWindow(win, win.SectionWindow, kSectionDocument);
  if (!sw || !HasRoomFor(*sw, static_cast<int>(faces.size()))) return kNoRoom;
  CopyUserFunctions(win.Interp, sw->Interp);
  // A tied end's slider there moves that end.
  const struct {
    int letter;
    long double value;
  } ends[2] = {{bounds.lowLetter, bounds.xMin}, {bounds.highLetter, bounds.xMax}};
  for (const auto& e : ends) {
    // Letter 0 means an end that is not tied. A tied letter ranges over the whole interval and
    // starts at its own end: for 0 to 2 with C at the upper end, C runs from 0 to 2 and starts at
    // 2. If both ends name the same letter, the upper value is written last.
    if (e.letter < kFirstParameter || e.letter > kLastParameter) continue;
    sw->Interp.ParameterLowBounds[e.letter] = Complex(bounds.xMin, 0);
    sw->Interp.ParameterHighBounds[e.letter] = Complex(bounds.xMax, 0);
    sw->Interp.VariableTable[e.letter] = Complex(e.value, 0);
  }
  for (const SectionFace& face : faces) {
    // The order is t before u, low before high.
    const long double ranges[4] = {face.tLow, face.tHigh, face.uLow, face.uHigh};
    sw->AddParametricSurface(face.x.c_str(), face.y.c_str(), face.z.c_str(), ranges, face.grid);
  }
  // Comes after the last face, so that adding the solid does not leave the window marked as
  // modified.
  sw->ClearModified();
  return 0;
}
