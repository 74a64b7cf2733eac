// Lines between world points and point markers on a device context.
#include "graph/dvk_wing.h"
#include "shell/helpers.h"

// Returns false only when clipping was asked for and nothing of the segment is left; the clipped
// ends are local copies, so the caller's points stay unchanged.
bool TDvkWing::DrawWorldLine(TDC& dc, LdVec2 a, LdVec2 b, bool clip) {
  if (clip && !ClipSegmentToView(&a, &b)) return false;
  TPoint pa, pb;
  WorldToScreen(a, &pa);
  WorldToScreen(b, &pb);
  dc.MoveTo(pa.x, pa.y);
  dc.LineTo(pb.x, pb.y);
  return true;
}

namespace {

void Line(TDC& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

void Triangle(TDC& dc, TPoint a, TPoint b, TPoint c) {
  const TPoint points[3] = {a, b, c};
  dc.Polygon(points, 3);
}

// Returns to its first corner to close the outline; no brush is used, so what lies inside stays
// visible.
void OpenSquare(TDC& dc, int x, int y, int s) {
  dc.MoveTo(x - s, y - s);
  dc.LineTo(x + s, y - s);
  dc.LineTo(x + s, y + s);
  dc.LineTo(x - s, y + s);
  dc.LineTo(x - s, y - s);
}

}  // namespace

void TDvkWing::DrawMarker(TDC& dc, int x, int y, int shape, int s) {
  // The cast turns negative shapes into huge values, so one comparison rejects both sides of 0 to
  // 13.
  if (static_cast<unsigned>(shape) > 13) return;
  // A printed marker keeps its size relative to the picture.
  if (Printing) s = RoundToInt(s * PrintScale);
  switch (shape) {
    case 0:
      // Rectangle and Ellipse exclude the right and bottom edges; with x = 100 and s = 5 the added
      // 1 makes the marker cover columns 95 to 105.
      dc.Rectangle(x - s, y - s, x + s + 1, y + s + 1);
      break;
    case 1:
      dc.Ellipse(x - s, y - s, x + s + 1, y + s + 1);
      break;
    case 2:
      Triangle(dc, {x - s, y + s}, {x + s, y + s}, {x, y - s});
      break;
    case 3:
      Triangle(dc, {x - s, y - s}, {x + s, y - s}, {x, y + s});
      break;
    case 4:
      Triangle(dc, {x - s, y - s}, {x - s, y + s}, {x + s, y});
      break;
    case 5:
      Triangle(dc, {x + s, y - s}, {x + s, y + s}, {x - s, y});
      break;
    case 6:
      Line(dc, x, y - s, x, y + s + 1);
      Line(dc, x - s, y, x + s + 1, y);
      OpenSquare(dc, x, y, s);
      break;
    case 7:
      OpenSquare(dc, x, y, s);
      break;
    case 8:
      Line(dc, x - s, y - s, x + s + 1, y + s + 1);
      Line(dc, x - s, y + s, x + s + 1, y - s - 1);
      break;
    case 9:
      Line(dc, x, y - s, x, y + s);
      Line(dc, x - s, y, x + s, y);
      break;
    case 10:
      // The second diagonal ends at the upper right corner, and the four LineTo calls continue
      // from there round the square, so their order matters.
      Line(dc, x - s, y - s, x + s, y + s);
      Line(dc, x - s, y + s, x + s, y - s);
      dc.LineTo(x - s, y - s);
      dc.LineTo(x - s, y + s);
      dc.LineTo(x + s, y + s);
      dc.LineTo(x + s, y - s);
      break;
    case 11:
      // The tip of this arrow is the marked point itself: the shaft rises 3 * s above it, so the
      // arrow points down. Shape 12 mirrors it.
      Line(dc, x, y, x, y - 3 * s);
      Line(dc, x, y, x + s, y - s);
      Line(dc, x, y, x - s, y - s);
      break;
    case 12:
      Line(dc, x, y, x, y + 3 * s);
      Line(dc, x, y, x + s, y + s);
      Line(dc, x, y, x - s, y + s);
      break;
    case 13:
      // Across the whole drawing area, as the picture files draw it.
      Line(dc, x, DrawOffsetY, x, DrawOffsetY + ClientHeight);
      Line(dc, DrawOffsetX, y, DrawOffsetX + ClientWidth, y);
      break;
  }
}

void TDvkWing::DrawMarkerAtWorld(TDC& dc, LdVec2 p, int shape, int s) {
  TPoint at;
  WorldToScreen(p, &at);
  DrawMarker(dc, at.x, at.y, shape, s);
}

// Outlines the parallelogram with one corner at (x, y) and the edge vectors (ax, ay) and (bx, by):
// from (0, 0) with (4, 0) and (1, 3) it visits (4, 0), (5, 3), (1, 3) and returns.
void TDvkWing::DrawQuadrilateral(TDC& dc, int x, int y, int ax, int ay, int bx, int by) {
  dc.MoveTo(x, y);
  dc.LineTo(x + ax, y + ay);
  dc.LineTo(x + ax + bx, y + ay + by);
  dc.LineTo(x + bx, y + by);
  dc.LineTo(x, y);
}
