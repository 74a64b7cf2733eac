/*
 * Gives the mapper's two windows, domain and range, their common behaviour; RangeWindow and
 * domainWindow tell an object which side it is on. State that concerns both sides, such as the
 * grid kind, the view flag and the saved range view, lives in the domain and is reached from the
 * range through domainWindow. Cursor marks, sketch strokes and the fitting of the view all send
 * points through MapPoint2D. The interpreter's variables are saved before such calls and restored
 * after them, because evaluating the map overwrites them.
 */
#include "win2d/mapper_win.h"

#include <cmath>
#include <cstring>

#include "items/plot_item.h"
#include "interp/number_lists.h"
#include "items/sketch.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "shell/constants.h"
#include "shell/vectors.h"

namespace {

constexpr int kGridCaption = 112;  // "linhas de grade"
constexpr int kRangeCaption = 157;
constexpr int kCursorRole = 1;
constexpr int kCursorMarkShape = 8;
constexpr int kCursorMarkHalfSize = 7;
constexpr long double kFlatExtent = 1e-13L;
// Half of the extent would touch the edges; 0.53 leaves a margin of 3 percent on each side.
constexpr long double kFitShare = 0.53L;

}  // namespace

DEFINE_RESPONSE_TABLE(TMap2Win, TPlotEWin)
  EV_COMMAND(764, CmFitRange),
  EV_COMMAND(917, CmNewComplexPoint),
  EV_COMMAND_ENABLE(917, CeComplexItem),
  EV_COMMAND(918, CmNewSeries),
  EV_COMMAND_ENABLE(918, CeComplexItem),
END_RESPONSE_TABLE;

TMap2Win::TMap2Win(TWindow* parent, const char* title, uint8_t complexPlane) : TPlotEWin(parent, title) {
  Interp.ComplexSyntax = complexPlane ? 1 : 0;
  DomainMenuAfterLagrange = 1;
  // Two windows of side 4s/5 side by side, the range s to the right.
  const int32_t s = DefaultSide;
  // With a side s of 500 both windows are 400 wide and the range starts 500 to the right, a gap of
  // 100. The placement is copied after the random offset is drawn, so both windows share it.
  SetPlacement(&WinPlacement, RandomBelow(50), CaptionHeight + RandomBelow(30), s * 4 / 5, s * 4 / 5, 0);
  rangePlacement = WinPlacement;
  rangePlacement.left += s;
  AxesShown = 0;
  ViewDialogKind = 0;
  ColourIndexTable[0] = 18;
  ColourIndexTable[6] = ColourIndexTable[11] = 16;
  ColourIndexTable[7] = ColourIndexTable[12] = 5;
  ColourIndexTable[13] = 0;
  for (int role : {6, 7, 11, 12}) CaptionIds[role] = kGridCaption;
  MapGrid.GridOn = 1;
  FirstTwoFixed = 1;
}

// A range window without a domain counts as its own domain side, so callers need no null check.
TMap2Win& TMap2Win::DomainSide() { return RangeWindow && domainWindow ? *domainWindow : *this; }

bool TMap2Win::CartesianGrid() const {
  const TMap2Win* owner = RangeWindow && domainWindow ? domainWindow : this;
  return owner->MapGrid.GridOn != 0;
}

// A view set in either window raises the domain's flag, after which a fit of the range sweeps the
// visible domain box instead of the whole grid.
void TMap2Win::SetViewCentre(LdVec2 centre, long double halfWidth) {
  DomainSide().MapperViewFlag = 1;
  TPlotEWin::SetViewCentre(centre, halfWidth);
}

void TMap2Win::SetViewBox(long double cx, long double cy, long double hx, long double hy, bool box) {
  DomainSide().MapperViewFlag = 1;
  TPlotEWin::SetViewBox(cx, cy, hx, hy, box);
}

void TMap2Win::UpdateView() {
  TPlotEWin::UpdateView();
  // Copied after the base class has updated the view, so that the domain's document saves the
  // current one.
  if (RangeWindow && domainWindow) domainWindow->RangeView = {ViewCentre.x, ViewCentre.y, HalfExtents.x};
}

int TMap2Win::PaintOverlays(TDC& dc) {
  // The 2D overlays draw the sketch already; it is drawn once.
  TPlotEWin::PaintOverlays(dc);
  if (cursorMarkShown) {
    dc.SelectObject(TPen(EffectiveColor(ColourIndexTable[kCursorRole]), 1, PS_SOLID));
    TPoint pixel;
    if (WorldToScreen(cursorMarkPoint, &pixel)) DrawMarker(dc, pixel.x, pixel.y, kCursorMarkShape, kCursorMarkHalfSize);
    dc.RestorePen();
  }
  return 0;
}

void TMap2Win::RedrawLayers(int full) {
  InvalidateLayers(full ? kItemLayer : kTopLayer);
  if (RangeWindow) SuppressKeyPolling = true;
  // The layer stays marked as invalid when there is no window yet to paint on.
  if (!GetHandle()) return;
  TClientDC dc(*this);
  PaintLayers(dc);
}

// The point arrives in domain coordinates and is mapped in place. Where the map fails the mark is
// hidden, even if show is true.
void TMap2Win::ShowImageMarker(LdVec2 point, bool show) {
  Interp.SaveVariables();
  const bool mapped = MapPoint2D(point);
  Interp.RestoreVariables();
  if (!mapped) {
    cursorMarkShown = 0;
  } else {
    cursorMarkPoint = point;
    cursorMarkShown = show ? 1 : 0;
  }
  RedrawLayers(0);
}

// Nodes must come in stroke order, since the start node and the broken state are kept between
// calls. If the second of three points cannot be mapped, the list gets the start, the first image,
// an end node, the start again and the third image.
void TMap2Win::AddMappedSketchNode(const SketchNode& node) {
  auto append = [this](const SketchNode& copy) {
    auto* n = new SketchNode(copy);
    // The copied link points into the source list and must be cut before the node joins this one.
    n->next = nullptr;
    if (!SketchHead) {
      SketchHead = n;
    } else {
      SketchNode* tail = SketchTail ? SketchTail : LastSketchNode(SketchHead);
      tail->next = n;
    }
    SketchTail = n;
  };
  if (node.sketchCode == kSketchStart) {
    mappedStrokeStart = node;
    mappedStrokeStart.next = nullptr;
    mappedStrokeBroken = false;
    append(node);
    return;
  }
  if (node.sketchCode != kSketchPoint) {
    append(node);
    return;
  }
  LdVec2 p = SketchNodePoint(node);
  Interp.SaveVariables();
  const bool mapped = MapPoint2D(p);
  Interp.RestoreVariables();
  SketchNode copy = node;
  if (!mapped) {
    copy.sketchCode = kSketchLast;
    mappedStrokeBroken = true;
    append(copy);
    return;
  }
  // The stroke goes on after a gap with its own pen, not the default one.
  if (mappedStrokeBroken) append(mappedStrokeStart);
  mappedStrokeBroken = false;
  SetSketchNodePoint(copy, p);
  append(copy);
}

void TMap2Win::AppendMappedSketchNode(const SketchNode& node) {
  AddMappedSketchNode(node);
  RedrawLayers(0);
}

void TMap2Win::UpdateRangeCaption() {
  char caption[256] = "";
  LoadString(kRangeCaption, caption, 31);  // at most 30 characters
  char domainName[256] = "";
  if (domainWindow && domainWindow->FileData)
    FileNameOfPath(domainName, sizeof domainName, domainWindow->FileData->FileName,
                   domainWindow->CaptionNoExtension != 0);
  StrCatMany(caption, " [", domainName, "]");
  if (!FileData) InitFileData("", "");
  CopyBounded(FileData->FileName, caption);
  SetCaption(caption);
}

void TMap2Win::FitRangeToImage() {
  if (Inv->LastUsedIndex < 1) return;
  TMap2Win& owner = DomainSide();
  // The bounds start inverted, so the first point sets both. The loops visit at least node (0,0),
  // even with counts of 0.
  LdVec2 lo{Exp42, Exp42}, hi{-Exp42, -Exp42};
  const PlotItem& g0 = Item(0);
  const PlotItem& g1 = Item(1);
  const int nx = std::abs(static_cast<int>(g0.familySteps));
  const int ny = std::abs(static_cast<int>(g1.familySteps));
  const bool domainView = RangeWindow && owner.MapperViewFlag == 1;
  long double a0, a1, b0, b1;
  if (domainView) {
    a0 = owner.ViewBox.xmin, a1 = owner.ViewBox.xmax, b0 = owner.ViewBox.ymin, b1 = owner.ViewBox.ymax;
  } else {
    a0 = g0.familyFrom, a1 = g0.familyTo, b0 = g0.rangeLo[0], b1 = g0.rangeHi[0];
  }
  const bool plain = domainView || CartesianGrid();
  // Counts of 0 never come from the dialog; a document may still hold them.
  const long double da = nx > 0 ? (a1 - a0) / nx : 0, db = ny > 0 ? (b1 - b0) / ny : 0;
  Interp.SaveVariables();
  for (int i = 0; i <= nx; ++i) {
    for (int j = 0; j <= ny; ++j) {
      const long double a = a0 + i * da, b = b0 + j * db;
      // On a polar grid a is the radius and b the angle: a = 2 and b = pi/2 give (0,2). The
      // visible domain box is always Cartesian.
      LdVec2 p = plain ? LdVec2{a, b} : LdVec2{a * std::cos(b), a * std::sin(b)};
      // The map works on a copy, so a node where it fails still counts with its unmapped position.
      LdVec2 image = p;
      if (MapPoint2D(image)) p = image;
      ExtendBoundsVec2(lo, p, hi);
    }
  }
  Interp.RestoreVariables();
  const LdVec2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  LdVec2 extent{hi.x - lo.x, hi.y - lo.y};
  // The negated comparison also catches NaN. A constant map has no extent and gets 1, hence a half
  // width of 0.53.
  if (!(std::fabs(extent.x) >= kFlatExtent)) extent.x = 1;
  if (!(std::fabs(extent.y) >= kFlatExtent)) extent.y = 1;
  SetViewExtents(centre.x, centre.y, kFitShare * extent.x, kFitShare * extent.y, false);
}

void TMap2Win::CmFitRange() {
  if (!RangeWindow) return;
  // Cleared before the fit, so that the whole grid is swept and not just the part the domain
  // shows.
  DomainSide().MapperViewFlag = 0;
  FitRangeToImage();
  RedrawLayers(1);
}

void TMap2Win::CeComplexItem(TCommandEnabler& ce) {
  // A new item needs complex syntax and a free place in the inventory.
  ce.Enable(Interp.ComplexSyntax != 0 && Inv->LastUsedIndex < Inv->LastAllowedIndex);
}
