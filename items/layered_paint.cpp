// The two cached layers of a plotting window: the item layer (background,
// grid, axes, items) and the top layer (a copy of it with labels, sketch
// and tool overlays), and the changes that mark them out of date.
#include <cmath>
#include <cstdio>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/plot_win.h"
#include "platform/text_edit.h"
#include "platform/dc.h"
#include "shell/helpers.h"
#include "shell/note_win.h"

namespace {

// ColorChanged compares GridFlags with this: at 15 or below, and with GridDots off, a change of
// colour role 2 repaints nothing.
constexpr int16_t kDefaultGridFlags = 15;

}  // namespace

// Takes the cheapest of three routes: copy the finished top layer, rebuild only the top layer over
// a valid item layer, or redraw both.
void TPlotWin::PaintLayers(TDC& dc) {
  // Comes before the flags are tested, because a cached layer of the old view would otherwise be
  // copied out by the next test.
  if (AxisRedrawPending || !ViewLayerValid) InvalidateLayers(kItemLayer);
  if (LayerUpToDate[kItemLayer] && LayerUpToDate[kTopLayer]) {
    BlitLayer(kTopLayer, dc);
    return;
  }
  TBitmap* top = Layer(kTopLayer);
  TBitmap* items = Layer(kItemLayer);
  if (!top || !items) return;  // no layers before the first size
  TMemoryDC topDc(dc);
  topDc.SelectObject(*top);
  // Labels and overlays changed but the items did not, so the costly item drawing is skipped.
  if (LayerUpToDate[kItemLayer]) {
    BlitLayer(kItemLayer, topDc);
  } else {
    TMemoryDC itemDc(dc);
    itemDc.SelectObject(*items);
    PaintBackground(itemDc);
    itemDc.SetBkColor(BackgroundColor());
    // A drawing stopped by the user stays cached as it is.
    DrawAllItems(itemDc);
    topDc.BitBlt(0, 0, ClientWidth, ClientHeight, itemDc, 0, 0, SRCCOPY);
    // GDI allows a bitmap in only one memory DC at a time, so the layer is released here for the
    // next paint to select.
    itemDc.RestoreBitmap();
    LayerUpToDate[kItemLayer] = true;
  }
  PaintOverlays(topDc);
  LayerUpToDate[kTopLayer] = true;
  // Without this the test at the top would invalidate both layers again on the next call.
  ViewLayerValid = 1;
  dc.BitBlt(0, 0, ClientWidth, ClientHeight, topDc, 0, 0, SRCCOPY);
  topDc.RestoreBitmap();
  // Goes straight to dc after the copy, so it never becomes part of the cached top layer.
  DrawWindowOverlay(dc);
}

// The role decides which layer goes stale. Roles 2 and 4 return early when nothing on screen uses
// the colour, which also skips the final Invalidate; unknown roles do nothing.
void TPlotWin::ColorChanged(int role) {
  switch (role) {
    case 0:
      InvalidateLayers(kItemLayer);
      SetBkgndColor(BackgroundColor());
      if (Dimension == 3) MarkBackgroundColoredSurfaces(-1);
      break;
    case 1:
      InvalidateLayers(kItemLayer);
      break;
    case 2:
      if (!GridDots && GridFlags <= kDefaultGridFlags) return;
      InvalidateLayers(kItemLayer);
      break;
    case 3:
      InvalidateLayers(kTopLayer);
      break;
    case 4:
      if (NoWebItems()) return;
      InvalidateLayers(kItemLayer);
      break;
    default:
      return;
  }
  // No background erase is requested, since PaintLayers copies over the whole client area.
  Invalidate(false);
}

int TPlotWin::CountItemsOfKind(uint16_t kind) const {
  int n = 0;
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) n += Inv->Items[i].kind == kind;
  return n;
}

// A web counts only on an explicit item with flag60 set; the search stops at the first one.
bool TPlotWin::NoWebItems() const {
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    const PlotItem& it = Inv->Items[i];
    if (it.kind == ItemKind::Explicit && it.flag60) return false;
  }
  return true;
}

// An index of -1 means every item: with LastUsedIndex 4 it runs 0..4, while index 2 runs 2..2.
void TPlotWin::MarkBackgroundColoredSurfaces(int index) {
  if (index > Inv->LastUsedIndex || index < -1) return;
  const int from = index < 0 ? 0 : index, to = index < 0 ? Inv->LastUsedIndex : index;
  const int16_t background = ColourIndexTable[0];
  for (int i = from; i <= to; ++i) {
    PlotItem& it = Item(i);
    if (!IsSurfaceItem(it, true) || IsImplicitSurfaceItem(it)) continue;
    // The flag is recomputed both ways, so a surface loses it once either colour differs from the
    // background.
    it.flag49 = it.frontColor == background && it.backColor == background;
  }
}

void TPlotWin::InvalidateImplicitTraces(int parameterIndex) {
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    PlotItem& it = Item(i);
    if (it.kind != ItemKind::Implicit) continue;
    // An item whose family runs over this same letter keeps its orbits and flags.
    if (it.familyOn && it.familyLetter == parameterIndex) continue;
    FreeItemOrbits(&it);
    it.flag56 = 1;
    it.flag55 = 0;
    it.periodicFlag = 0;
  }
}

void TPlotWin::ReevaluateAllRanges() {
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    PlotItem& it = Item(i);
    // The result is dropped, so the tree is run for its effect, and that has to happen before the
    // item's range is evaluated.
    if (it.derivedOp == 73 && it.tree[0]) EvaluateTree(Interp, it.tree[0]);
    EvaluateItemRange(*this, i);
    EvaluateArrowParameter(*this, i);
  }
}

void TPlotWin::ParameterChanged(int parameterIndex) {
  const int letter = NodeCode::LetterAt + parameterIndex;
  // Bounds are checked before the table is read, so a bad index is harmless; a letter with no
  // usage mark costs no recalculation.
  if (letter < 0 || letter >= kUsageTableSize || !UsageTable[letter]) return;
  ReevaluateAllRanges();
  RecomputeToolDialogs();
  InvalidateImplicitTraces(parameterIndex);
  // Set only while PaintLayers runs and cleared before the companions repaint. Painting through a
  // client DC shows the change at once instead of waiting for a paint message.
  QuickRedraw = 1;
  {
    TClientDC dc(*this);
    InvalidateLayers(kItemLayer);
    PaintLayers(dc);
    QuickRedraw = 0;
    RepaintCompanions();
  }
}

bool TPlotWin::IsModified() {
  if (Modified) return true;
  // The window may have no notebook, or a notebook without an edit control; both count as
  // unmodified.
  return Notebook && Notebook->Edit && Notebook->Edit->IsModified();
}

void TPlotWin::CenterViewAtPixel(const TPoint& pixel, long double factor) {
  LdVec2 centre;
  ScreenToWorld(pixel, &centre);
  // The factor scales the half-width: 10 with a factor of 0.5 passes 5.
  SetViewCentre(centre, HalfExtents.x * factor);
}

// out must hold 64 bytes, whichever form is chosen.
void TPlotWin::FormatCoordinatePair(long double x, long double y, char* out, int openChar, int closeChar) {
  constexpr size_t kOut = 64;
  char xs[kOut], ys[kOut];
  if (Interp.ComplexSyntax) {
    FormatValue(x, xs, sizeof xs, false);
    FormatValue(std::fabs(y), ys, sizeof ys, false);
    // The sign is written apart from the magnitude, so 3 and -2 give "3 - 2i" rather than "3 +
    // -2i".
    std::snprintf(out, kOut, "%s%s%si", xs, y < 0 ? " - " : " + ", ys);
    return;
  }
  FormatSmallNumber(x, xs, sizeof xs, Decimals);
  FormatSmallNumber(y, ys, sizeof ys, Decimals);
  char open[2] = {openChar > 0 ? static_cast<char>(openChar) : '\0', '\0'};
  // With "(" and ")" the pair reads "(1,2)"; without a closing character it becomes "1 2",
  // separated by a space.
  if (closeChar > 0) {
    std::snprintf(out, kOut, "%s%s,%s%c", open, xs, ys, static_cast<char>(closeChar));
  } else {
    std::snprintf(out, kOut, "%s%s %s", open, xs, ys);
  }
}
