// PicTeX shading: the grid of shade symbols of a pattern, and a polygon
// written as shade commands between a lower and an upper boundary.
#include <cmath>
#include <string>
#include <vector>

#include "graph/dvk_wing.h"

namespace {

// Spacing entries by (k - 2) mod 23: a span of 1.96 - 0.04 e points.
constexpr int16_t kShadeSpacing[23] = {5, 1, 7, 8, 14, 17, 11, 9, 19, 4, 6, 18,
                                       3, 11, 12, 22, 2, 13, 15, 20, 21, 23, 16};
constexpr long double kEps = 1e-13L;
// Nodes closer than this in x end one shade command and start the next.
constexpr long double kBreakGap = 0.0001L;

struct ShadeNode {
  long double x, lower, upper;
  bool breakAfter;
};

}  // namespace

bool TDvkWing::TeXSetShadeGrid(int32_t k) {
  if (k == 1) return false;
  std::string span = "0.2";
  if (k != 0) {
    const int e = k >= 2 ? kShadeSpacing[(k - 2) % 23] : 24;
    span = FixedText(1.96L - 0.04L * e, 9, 7);
  }
  ExportWriteLine("\\setshadegrid span <" + span + "pt>");
  return true;
}

bool TDvkWing::TeXShade(const LdVec2* points, int n, bool vertical, int32_t k) {
  if (k == 1 || n < 3) return false;
  std::vector<LdVec2> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const LdVec2 q = FramePoint(points[i]);
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    p[i] = vertical ? q : LdVec2{q.y, q.x};
  }
  int i0 = 0;
  long double xmax = p[0].x;
  for (int i = 1; i < n; ++i) {
    if (p[i].x < p[i0].x) i0 = i;
    if (p[i].x > xmax) xmax = p[i].x;
  }
  const long double xmin = p[i0].x;
  if (xmax < xmin + kEps) return false;
  // The points three times round, forward and backward.
  auto C = [&](int j) -> const LdVec2& { return p[((j % n) + n) % n]; };
  auto R = [&](int j) -> const LdVec2& { return C(3 * n - 1 - j); };

  // A band rises from its left end to its right end along one side and
  // falls back along the other.
  int j = i0, rising = 0;
  while (rising < n && C(j).x < C(j + 1).x + kEps) ++j, ++rising;
  if (std::fabs(C(j).x - xmax) >= kEps) return false;
  int m = j, falling = 0;
  while (falling < n && C(m + 1).x < C(m).x + kEps) ++m, ++falling;
  for (int q = 0; q < n - rising - falling; ++q)
    if (std::fabs(C(m + q).x - xmin) > kEps) return false;

  // The two chains from the left end to the right end, past the vertical
  // edges at either end.
  int s = i0, steps = 0;
  while (steps++ < n && C(s + 1).x < C(s).x + kEps) ++s;
  int e = j;
  steps = 0;
  while (steps++ < n && e > s && C(e).x < C(e - 1).x + kEps) --e;
  int r = 2 * n - 1 - s;
  steps = 0;
  while (steps++ < n && R(r + 1).x < R(r).x + kEps) ++r;
  int qEnd = 3 * n - 1 - e;
  steps = 0;
  while (steps++ < n && qEnd > r && R(qEnd).x < R(qEnd - 1).x + kEps) --qEnd;
  if (e <= s || qEnd <= r) return false;
  std::vector<LdVec2> F, B;
  for (int i = s; i <= e; ++i) F.push_back(C(i));
  for (int i = r; i <= qEnd; ++i) B.push_back(R(i));
  const bool backwardUpper = R(r + 1).y > C(s).y;
  const std::vector<LdVec2>& U = backwardUpper ? B : F;
  const std::vector<LdVec2>& L = backwardUpper ? F : B;
  const int nL = static_cast<int>(L.size()) - 1, nU = static_cast<int>(U.size()) - 1;

  // Merged by x into nodes of a lower and an upper y.
  std::vector<ShadeNode> nodes{{L[0].x, L[0].y, U[0].y, false}};
  bool crossed = L[0].y > U[0].y + kEps;
  int iL = 0, iU = 0;
  for (int guard = 0; !crossed && (iL < nL || iU < nU) && guard <= nL + nU; ++guard) {
    const int nextL = iL < nL ? iL + 1 : nL, nextU = iU < nU ? iU + 1 : nU;
    const LdVec2 dL{L[nextL].x - L[iL].x, L[nextL].y - L[iL].y};
    const LdVec2 dU{U[nextU].x - U[iU].x, U[nextU].y - U[iU].y};
    ShadeNode node{};
    if (U[nextU].x > L[nextL].x) {
      iL = nextL;
      const long double yU = dU.x < kEps ? U[nextU].y : U[iU].y + (L[iL].x - U[iU].x) * dU.y / dU.x;
      node = {L[iL].x, L[iL].y, yU, false};
    } else if (L[nextL].x > U[nextU].x) {
      iU = nextU;
      const long double yL = dL.x < kEps ? L[nextL].y : L[iL].y + (U[iU].x - L[iL].x) * dL.y / dL.x;
      node = {U[iU].x, yL, U[iU].y, false};
    } else {
      iL = nextL;
      iU = nextU;
      node = {L[iL].x, L[iL].y, U[iU].y, false};
    }
    if (node.lower > node.upper + kEps) {
      crossed = true;
      break;
    }
    nodes.push_back(node);
  }
  for (size_t i = 0; i + 1 < nodes.size(); ++i)
    if (nodes[i + 1].x < nodes[i].x + kBreakGap) nodes[i].breakAfter = true;

  TeXSetShadeGrid(k);
  if (crossed) return false;
  const char* command = vertical ? "\\vshade" : "\\hshade";
  size_t first = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].breakAfter && i + 1 < nodes.size()) continue;
    if (i > first) {
      std::string text = std::string(command) + "\r\n";
      for (size_t q = first; q <= i; ++q) {
        text += FixedText(nodes[q].x, 8, 6) + " " + FixedText(nodes[q].lower, 8, 6) + " " +
                FixedText(nodes[q].upper, 8, 6);
        text += q == i ? " /\r\n" : "\r\n";
      }
      ExportWrite(text);
    }
    first = i + 1;
  }
  return true;
}
