/*
 * Prepares and paints what lies under the items of a 2D window. Shades first copy their
 * parameter-bound ends from the variable table into their records, then are drawn; regions are
 * filled by testing a sparse lattice of pixels, each region on its own offset. Transform frames
 * are computed by running three reference points through each item's map trees. All of this works
 * through the interpreter's X and Y slots, which the dot fill saves and restores and the frame
 * update does not.
 */
#include "win2d/item_layer.h"

#include "interp/expr_node.h"
#include "interp/number_lists.h"
#include "interp/plot_records.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "services/darts.h"
#include "services/plot0_win.h"
#include "services/region_shading.h"
#include "win2d/transformed_items.h"

namespace {

// Slots of the variable table are letter codes counted from LetterAt.
constexpr int kX = NodeCode::LetterX - NodeCode::LetterAt, kY = NodeCode::LetterY - NodeCode::LetterAt;

// The start cell of region n in the 3 x 3 block: no two of nine coincide.
constexpr int kColumnOffsets[9] = {0, 2, 0, 1, 2, 0, 2, 1, 1};
// Read with kColumnOffsets at the same index: region 4 starts at column 2, row 2.
constexpr int kRowOffsets[9] = {0, 1, 2, 0, 2, 1, 0, 2, 1};

// Overwrites the ends stored in the records, so it has to run before any shade is drawn. A letter
// of 0 or less leaves that end as it was.
void FollowParameters(TPlot0Win& win) {
  for (ShadeRecord* s = win.Shades; s; s = s->next) {
    if (!s->restricted || s->packedLetters <= 8) continue;
    ShadeLetters letters;
    UnpackShadeLetters(&letters, s);
    if (letters.first > 0) s->leftEnd = win.Interp.VariableTable[letters.first].re;
    if (letters.second > 0) s->rightEnd = win.Interp.VariableTable[letters.second].re;
  }
}

int RasterOpOfMixingMode(uint16_t mode) {
  switch (mode) {
    case 892: return R2_NOTXORPEN;
    case 893: return R2_XORPEN;
    default: return R2_COPYPEN;
  }
}

bool IsFramedTransform(int16_t op) {
  return op == TransformOp::Line || op == TransformOp::HalfTurn || op == TransformOp::Rotation ||
         op == TransformOp::Translation;
}

// The frame is kept in the box fields, which a plane curve does not use;
// the drawing of the axes image reads it from there.
LdVec2 FramePoint(const PlotItem& it, int k) {
  switch (k) {
    case 0: return {it.boxMin.x, it.boxMin.y};
    case 1: return {it.boxMin.z, it.boxMax.x};
    default: return {it.boxMax.y, it.boxMax.z};
  }
}

// Must mirror FramePoint: the six coordinates fill the box fields in sequence, so point 1
// straddles boxMin.z and boxMax.x.
void SetFramePoint(PlotItem& it, int k, LdVec2 p) {
  switch (k) {
    case 0: it.boxMin.x = p.x, it.boxMin.y = p.y; break;
    case 1: it.boxMin.z = p.x, it.boxMax.x = p.y; break;
    default: it.boxMax.y = p.x, it.boxMax.z = p.y; break;
  }
}

}  // namespace

void DrawShades(TPlot0Win& win, TDC& dc) {
  FollowParameters(win);
  if (win.ShadeIntersection) {
    if (win.FilledShading)
      DrawShadeIntersectionBands(win, dc);
    else
      DrawShadeIntersection(win, dc);
    return;
  }
  if (win.FilledShading) dc.SetROP2(RasterOpOfMixingMode(win.ShadeMode));
  for (ShadeRecord* s = win.Shades; s; s = s->next)
    if (DrawShadeRecord(win, dc, s) != 0) break;
  // Also reached when a shade broke off the loop, so the mixing mode does not carry over to later
  // drawing.
  if (win.FilledShading) dc.SetROP2(R2_COPYPEN);
}

void DrawRegions(TPlot0Win& win, TDC& dc) {
  if (win.CentroidMode) return;
  int n = 0;
  // Hidden regions are counted too, so hiding one does not shift the dots of those after it.
  for (const RegionRecord* r = win.Regions; r; r = r->next, ++n)
    if (r->shown) FillRegionDots(win, dc, *r, n);
}

void FillRegionDots(TPlot0Win& win, TDC& dc, const RegionRecord& region, int n) {
  win.Interp.SaveVariables();
  // A new region takes the spare colour entry, which starts as the
  // background: such dots are drawn in the colour that shows instead.
  const ColorRef colour = win.PaletteColor(win.VisibleColorIndex(region.pen.color));
  // The second modulo brings a negative n into 0 to 8: -1 gives -1 + 9 = 8.
  const int cell = ((n % 9) + 9) % 9;
  // A metafile scale of 4 makes the step 12. The floor of 1 matters: a step of 0 would never end
  // the loops below.
  const int step = 3 * (win.EmfRecording ? std::max<int>(1, win.EmfScale) : 1);
  LdVec2 origin, corner;
  win.ScreenToWorld({0, 0}, &origin);
  // The world distance of one lattice step is measured once; x and y then advance by addition, in
  // step with px and py.
  win.ScreenToWorld({step, step}, &corner);
  const long double dx = corner.x - origin.x, dy = corner.y - origin.y;
  const int right = win.DrawOffsetX + win.ClientWidth, bottom = win.DrawOffsetY + win.ClientHeight;
  const int epsColour = win.VisibleColorIndex(win.ColourIndexTable[11]);
  const bool doubled = win.Printing && win.PrinterPenExtra > 0;
  LdVec2 first;
  win.ScreenToWorld({kColumnOffsets[cell], kRowOffsets[cell]}, &first);
  long double x = first.x;
  for (int px = kColumnOffsets[cell]; px < right; px += step, x += dx) {
    win.Interp.SetVariable(kX, x);
    long double y = first.y;
    for (int py = kRowOffsets[cell]; py < bottom; py += step, y += dy) {
      win.Interp.SetVariable(kY, y);
      if (!PointInRegion(win, x, y, 0, &region)) continue;
      if (win.EpsMode) {
        win.EpsCircle({x, y}, 0.2L * win.UnitsPerPixel.x, 0, epsColour, epsColour, 0);
        continue;
      }
      // Unlike the EPS branch, this one goes on to set the pixel as well.
      if (win.SvgMode) win.SvgEllipse(px, py, 1, colour, colour);
      dc.SetPixel(px, py, colour);
      if (doubled) dc.SetPixel(px + 1, py + 1, colour);
    }
  }
  win.Interp.RestoreVariables();
}

void UpdateTransformFrames(TPlot0Win& win) {
  static const LdVec2 kUnitFrame[3] = {{0, 0}, {1, 0}, {0, 1}};
  for (int i = 0; i <= win.Inv->LastUsedIndex; ++i) {
    PlotItem& it = win.Item(i);
    if (!IsFramedTransform(it.derivedOp)) continue;
    ExprNode* map = win.Inv->TransformTrees ? win.Inv->TransformTrees[i] : nullptr;
    if (!map || !map->child[0] || !map->child[1]) continue;
    // A source with a lower index has had its frame refreshed earlier in this same pass, so
    // chained copies build on current values.
    const bool chained = win.IsUsedItem(it.sourceA) && IsFramedTransform(win.Item(it.sourceA).derivedOp);
    for (int k = 0; k < 3; ++k) {
      const LdVec2 p = chained ? FramePoint(win.Item(it.sourceA), k) : kUnitFrame[k];
      win.Interp.SetVariable(kX, p.x);
      win.Interp.SetVariable(kY, p.y);
      // Starts from the stored image, so a coordinate whose tree fails to evaluate keeps its
      // previous value.
      LdVec2 image = FramePoint(it, k);
      long double v = 0;
      if (EvaluateItemTree(win.Interp, map->child[0], &v)) image.x = v;
      if (EvaluateItemTree(win.Interp, map->child[1], &v)) image.y = v;
      SetFramePoint(it, k, image);
    }
  }
}
