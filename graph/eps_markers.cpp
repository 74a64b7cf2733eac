// EPS point markers: the screen's marker shapes in world coordinates, with
// y upward, at the size they have on the screen.
#include "graph/dvk_wing.h"
#include "graph/eps_writer.h"

// Half the marker's size is s pixels, turned into world units by UnitsPerPixel, so the marker
// keeps its screen size at every zoom. A shape outside 0 to 13 writes nothing.
void TDvkWing::EpsMarker(LdVec2 p, int shape, int s, ColorRef colour) {
  if (shape < 0 || shape > 13) return;
  const long double dx = s * UnitsPerPixel.x, dy = s * UnitsPerPixel.y;
  const long double x = p.x, y = p.y;
  auto triangle = [&](LdVec2 a, LdVec2 b, LdVec2 c) {
    const LdVec2 pts[3] = {a, b, c};
    EpsPolygon(pts, 3, false, colour, 1, colour, 0);
  };
  // The array holds at most 12 points, and commands needs one letter for each of them: M lifts the
  // pen, L draws. The path functions take the index of the last point, not a count, hence n - 1.
  auto stroke = [&](std::initializer_list<LdVec2> points, const char* commands) {
    LdVec2 pts[12];
    int n = 0;
    for (LdVec2 q : points) pts[n++] = q;
    EpsStrokeCommandPath(pts, n - 1, colour, 2, commands);
  };
  // The corners run counter-clockwise from the lower left, since y points upward here.
  const LdVec2 sq0{x - dx, y - dy}, sq1{x + dx, y - dy}, sq2{x + dx, y + dy}, sq3{x - dx, y + dy};
  switch (shape) {
    case 0: EpsRoundRect(*this, {x - dx, y + dy}, {x + dx, y - dy}, false, colour, 1, colour, 0, 0); break;
    // The radius comes from dx alone, so it follows the horizontal pixel size.
    case 1: EpsFillStrokeCircle(p, dx, 1, colour, colour, 0); break;
    case 2: triangle({x - dx, y - dy}, {x + dx, y - dy}, {x, y + dy}); break;
    case 3: triangle({x - dx, y + dy}, {x + dx, y + dy}, {x, y - dy}); break;
    case 4: triangle({x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y}); break;
    case 5: triangle({x + dx, y - dy}, {x + dx, y + dy}, {x - dx, y}); break;
    case 6:
      stroke({{x, y - dy}, {x, y + dy}, {x - dx, y}, {x + dx, y}, sq0, sq1, sq2, sq3, sq0}, "MLMLMLLLL");
      break;
    case 7: stroke({sq0, sq1, sq2, sq3, sq0}, "MLLLL"); break;
    case 8: stroke({sq0, sq2, sq3, sq1}, "MLML"); break;
    case 9: stroke({{x, y - dy}, {x, y + dy}, {x - dx, y}, {x + dx, y}}, "MLML"); break;
    case 10: stroke({sq0, sq2, sq3, sq1, sq0, sq3, sq2, sq1, sq0}, "MLMLMLLLL"); break;
    case 11:
      stroke({{x, y}, {x, y + 3 * dy}, {x, y}, {x + dx, y + dy}, {x, y}, {x - dx, y + dy}}, "MLMLML");
      break;
    case 12:
      stroke({{x, y}, {x, y - 3 * dy}, {x, y}, {x + dx, y - dy}, {x, y}, {x - dx, y - dy}}, "MLMLML");
      break;
    // The cross hair spans the whole view box, so s has no effect on it.
    case 13: {
      const LdBox& b = ViewBox;
      stroke({{x, b.ymin}, {x, b.ymax}, {b.xmin, y}, {b.xmax, y}}, "MLML");
      break;
    }
    default: break;
  }
}
