/*
 * Adds items at the end of the window's inventory, either one list item holding copies of its
 * curve's trees or many separate points cloned from a template. Each append raises LastUsedIndex
 * without a check of its own, so CanAddItem must be asked first. The bulk functions write each
 * point's formulas into the template before cloning it, and send InventoryChanged once when the
 * loop is over.
 */
#include "services/tools/point_lists.h"

#include <cstdio>
#include <cstring>

#include "interp/expr_node.h"
#include "interp/number_lists.h"
#include "interp/substitute.h"
#include "items/item_compiler.h"
#include "items/inventory/plot1_win.h"
#include "items/plot_item.h"
#include "services/plot0_win.h"
#include "shell/font_win.h"
#include "shell/helpers.h"

namespace {

namespace K = ItemKind;
constexpr int kInventoryFull = 4;
constexpr int kOutOfBounds = 17;
constexpr int kVariableIndexX = 24;
constexpr int kVariableIndexT = 20;
constexpr size_t kFormulaChars = kItemTextSize - 1;

int PointDimension(const TPlotWin& w) { return w.Dimension == 3 ? 3 : 2; }

// A plus sign, a comma and an exponent letter all end a run, so 1e5 reads as 1 and 5, while 3-4
// stays one run.
bool IsNumberChar(char c) { return c == '.' || c == '-' || (c >= '0' && c <= '9'); }

// The next character that may begin a number, or null.
const char* FindNumberStart(const char* p) {
  while (*p && !IsNumberChar(*p)) ++p;
  return *p ? p : nullptr;
}

// Past the run of number characters; whether it held a digit.
const char* ScanNumber(const char* p, bool* hasDigit) {
  *hasDigit = false;
  while (*p && IsNumberChar(*p)) {
    if (*p >= '0' && *p <= '9') *hasDigit = true;
    ++p;
  }
  return p;
}

// The text's length once every marked byte is the replacement.
size_t ReplacedLength(const char* text, size_t replacementLength) {
  size_t n = 0;
  // The byte 1 marks a place for the index: five bytes with one mark become eight once (10)
  // replaces it.
  for (const char* p = text; *p; ++p) n += *p == 1 ? replacementLength : 1;
  return n;
}

}  // namespace

bool IsPointListCurveKind(int kind) {
  return kind == K::Explicit || kind == K::Polar || kind == K::Parametric || kind == K::SpaceCurve;
}

bool RebuildPointList(TPlotWin& w, int index) {
  if (!w.IsUsedItem(index)) return false;
  PlotItem& it = w.Item(index);
  const int s = it.sourceA;
  // The source must come before the list, so a rebuild in index order meets the curve first; this
  // also rules out an item that names itself.
  const bool sourceOk = w.IsUsedItem(s) && s < index && IsPointListCurveKind(w.Item(s).kind);
  for (int t = 0; t < 3; ++t) {
    FreeTree(it.tree[t]);
    // Cleared before the source is judged, so a failed rebuild keeps no old tree and a later one
    // cannot free it twice.
    it.tree[t] = nullptr;
  }
  if (!sourceOk) return false;
  const PlotItem& curve = w.Item(s);
  if (it.numbers && it.text[3]) {
    it.opt36 = static_cast<int16_t>(ParseNumberList(it.text[3], it.numbers));
  } else {
    it.opt36 = 0;
  }
  it.opt24 = static_cast<int16_t>(curve.kind);
  it.opt38 = curve.kind == K::Explicit ? kVariableIndexX : kVariableIndexT;
  it.aux[3] = curve.rangeLo[0];
  it.aux[4] = curve.rangeHi[0];
  it.rangeLocked = curve.rangeLocked;
  // The list needs its own copies because it frees its trees at every rebuild.
  for (int t = 0; t < 3; ++t) it.tree[t] = CopyTree(curve.tree[t]);
  return true;
}

bool AddPointList(TPlot1Win& w, int curve, const char* text, int16_t pointSize) {
  if (!w.IsUsedItem(curve) || !IsPointListCurveKind(w.Item(curve).kind)) return false;
  if (w.RefuseWhileEditing() || !w.CanAddItem(true)) return false;
  PlotInventory& inv = *w.Inv;
  const int n = ++inv.LastUsedIndex;
  PlotItem& it = inv.Items[n];
  InitPlotItem(&it, K::PointList, 0, 50);
  inv.Names[n][0] = 0;
  inv.Marks[n] = 0;
  FreeEntryTrees(&inv, n);
  it.derivedOp = kPointListOp;
  it.sourceA = static_cast<int16_t>(curve);
  // There is no second source, and 0 would be a real index.
  it.sourceB = -1;
  if (it.text[3]) CopyBounded(it.text[3], kItemTextSize, text ? text : "");
  it.pen.width = pointSize;
  it.pen.color = w.ColourIndexTable[kPointListColourSlot];  // the dialog's "cor"
  // Must follow the source and the list text, since the rebuild reads both.
  RebuildPointList(w, n);
  AddItemLabel(&w);
  w.Modified = 1;
  w.InventoryChanged(1);
  w.BringWindowToTop();
  return true;
}

void AppendPointItem(TPlot1Win& w, const PlotItem& pointTemplate) {
  PlotInventory& inv = *w.Inv;
  const int n = ++inv.LastUsedIndex;
  PlotItem& it = inv.Items[n];
  ClonePlotItem(&it, pointTemplate, true);
  inv.Names[n][0] = 0;
  inv.Marks[n] = 0;
  FreeEntryTrees(&inv, n);
  CompileItem(w, n);
  AddItemLabel(&w);
  it.visible = 1;
  w.Modified = 1;
  if (w.Dimension == 3) {
    // The first item of a 3D window brings the axes with it.
    if (n == 0) w.AxesShown = 1;
    w.ItemEdited(static_cast<int16_t>(n), true);
  } else {
    w.DrawAddedItem(static_cast<int16_t>(n));
  }
}

int AddIndexedPoints(TPlot1Win& w, PlotItem& pointTemplate) {
  const int dim = PointDimension(w);
  char marked[3][kItemTextSize];
  for (int i = 0; i < dim; ++i) {
    CopyBounded(marked[i], kItemTextSize, pointTemplate.text[i] ? pointTemplate.text[i] : "");
    const int error = w.Interp.CompileExpression(marked[i]);
    // The tree is taken and freed even after an error, as this compile only tests the formula
    // before anything is added.
    FreeTree(w.Interp.TakeCompiledTree());
    if (error) return error;
    MarkLetterInText(w.Interp, marked[i], pointTemplate.familyLetter);
  }
  int result = 0;
  for (int k = pointTemplate.opt36; k <= pointTemplate.opt38 && result == 0; ++k) {
    if (!w.CanAddItem(false)) break;
    char replacement[16];
    // The brackets keep a negative index whole: with -2, n^2 becomes (-2)^2 and not -2^2. The
    // longest case, (-32768), fits easily.
    std::snprintf(replacement, sizeof replacement, "(%d)", k);
    // Every coordinate is measured before the template is changed, so a point that does not fit is
    // not half written; earlier points stay.
    const size_t length = std::strlen(replacement);
    for (int i = 0; i < dim && result == 0; ++i)
      if (ReplacedLength(marked[i], length) > kFormulaChars) result = kOutOfBounds;
    if (result) break;
    for (int i = 0; i < dim; ++i) {
      char text[kItemTextSize];
      CopyBounded(text, kItemTextSize, marked[i]);
      ReplaceMarkedBytes(text, replacement, kFormulaChars);
      CopyBounded(pointTemplate.text[i], kItemTextSize, text);
    }
    AppendPointItem(w, pointTemplate);
  }
  // This covers both a loop stopped for lack of room and a last point that took the final slot.
  if (result == 0 && !w.CanAddItem(false)) result = kInventoryFull;
  w.InventoryChanged(1);
  return result;
}

int PastePointsFromClipboard(TPlot1Win& w, PlotItem& pointTemplate) {
  char* text = nullptr;
  uint32_t size = 0;
  if (TFontWin::PasteTextFromClipboard(&text, &size) != 0 || !text) {
    delete[] text;
    return 0;
  }
  const int dim = PointDimension(w);
  int k = 0;
  int result = 0;
  const char* p = text;
  while (w.CanAddItem(false) && (p = FindNumberStart(p)) != nullptr) {
    bool digit = false;
    const char* end = ScanNumber(p, &digit);
    // A run without a digit, such as a lone dash between numbers, is skipped and does not use up a
    // coordinate.
    if (digit) {
      const size_t length = static_cast<size_t>(end - p);
      if (length > kFormulaChars) {
        result = kOutOfBounds;
        break;
      }
      std::memcpy(pointTemplate.text[k], p, length);
      pointTemplate.text[k][length] = 0;
      // k counts the coordinates gathered so far. In 2D, 1 2 3 makes the point (1, 2), and the
      // leftover 3 makes none.
      if (++k == dim) {
        AppendPointItem(w, pointTemplate);
        k = 0;
      }
    }
    // The run holds at least one character, so the scan always moves forward.
    p = end;
  }
  delete[] text;
  w.InventoryChanged(1);
  if (result) return result;
  return w.CanAddItem(false) ? 0 : kInventoryFull;
}
