/*
 * Builds one integrand tree for the integrator and, separately, draws strips by sampling the
 * items' own trees again. DrawRiemannOverlay walks the interval from left to right, fills a
 * RiemannStrip and hands it to DrawRiemannStrip, and each right end becomes the next left end.
 * Both entry points depend on the interval and count in win.Integration, so these must be set
 * first. Lines go to the device context and, as pixels, to EPS or SVG output; TeX receives world
 * coordinates instead.
 */
#include "win2d/riemann_sums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "services/integration.h"
#include "services/region_shading.h"
#include "shell/helpers.h"
#include "win2d/plot_a_win.h"

namespace {

constexpr int kStripColourRole = 13;
constexpr int kSolid = 0;
// Indices of the four points of a strip.
constexpr int kX0 = 0, kX1 = 1, kXr = 2, kXm = 3;

// The tree still belongs to the item: copy it before building on it, and never free it.
ExprNode* FunctionTree(TPlotAWin& win, int i) { return win.IsUsedItem(i) ? win.Item(i).tree[1] : nullptr; }

// Infinities and NaN count as undefined, which keeps them out of the pixel conversions. *v may
// hold such a value when the result is false, so the flag must be tested first.
bool ValueAt(TPlotAWin& win, ExprNode* tree, long double x, long double* v) {
  if (!tree) return false;
  return EvaluateValueAt(win.Interp, tree, kVariableX, x, v) && std::isfinite(*v);
}

struct Corner {
  long double value;
  bool defined;
};

// A line between two pixels on the screen and the picture files.
void PixelLine(TPlotAWin& win, TDC& dc, int x1, int y1, int x2, int y2, const PenSpec& pen) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  if (win.EpsMode) win.EpsLinePixels(x1, y1, x2, y2, pen);
  if (win.SvgMode) win.SvgLinePixels(x1, y1, x2, y2, pen);
}

}  // namespace

// The sums are signed: with f = x^2 and g = x the integrand is x^2 - x, whose integral over [0, 1]
// is -1/6.
int ComputeRiemannSums(TPlotAWin& win, int f, int g) {
  ExprNode* ft = FunctionTree(win, f);
  ExprNode* gt = g >= 0 ? FunctionTree(win, g) : nullptr;
  // A missing tree stays missing: the integrator counts it as undefined.
  TreePtr F(g < 0 ? CopyTree(ft) : (ft && gt ? NewNode(NodeCode::Minus, CopyTree(ft), CopyTree(gt)) : nullptr));
  win.SetFocus();
  win.ShowAnimationStatus(1, 0, 1);
  const int key = IntegrateAlongItem(win, F.get(), kVariableX);
  win.UpdateCaption(false, nullptr);
  return key;
}

void DrawParabolaArc(TPlotAWin& win, TDC& dc, long double h, long double xL, long double xM, long double yL,
                     long double yR, long double yM, const PenSpec& pen) {
  if (win.TeXMode || !(h > 0)) return;
  // With d = x - xM the parabola is A d^2 + B d + yM, and d = -h/2 and h/2 give A and B. This
  // needs xM to be the exact middle. For h = 2, yL = yR = 1, yM = 0: A = 2 * 2 / 4 = 1 and B = 0,
  // so y = d^2.
  const long double A = (yL + yR - 2 * yM) * 2 / (h * h);
  const long double B = (yR - yL) / h;
  auto y = [&](long double x) { return (A * (x - xM) + B) * (x - xM) + yM; };
  const int W = win.DrawOffsetX + win.ClientWidth, H = win.DrawOffsetY + win.ClientHeight;
  auto inside = [&](int px, int py) { return px >= 0 && px <= W && py >= 0 && py <= H; };
  // About one chord for each 8 pixels: a strip 100 pixels wide gives 6, doubled to 12. The count
  // is even and at least 2, so one sample falls on xM; the cap keeps it within an int.
  const long double chords = std::round(0.06L * h / win.UnitsPerPixel.x);
  const long double m = std::max(2.0L, 2 * std::min(chords, 1e6L));
  int px = win.WorldToScreenX(xL), py = win.WorldToScreenY(y(xL));
  // An arc that starts outside is dropped whole, even if it would enter the drawing later.
  if (!inside(px, py)) return;
  dc.MoveTo(px, py);
  const int count = static_cast<int>(m);
  for (int j = 1; j <= count; ++j) {
    const long double x = xL + j * h / m;
    const int qx = win.WorldToScreenX(x), qy = win.WorldToScreenY(y(x));
    if (!inside(qx, qy)) return;
    dc.LineTo(qx, qy);
    if (win.EpsMode) win.EpsLinePixels(px, py, qx, qy, pen);
    if (win.SvgMode) win.SvgLinePixels(px, py, qx, qy, pen);
    px = qx;
    py = qy;
  }
}

void DrawRiemannStrip(TPlotAWin& win, TDC& dc, int kind, int pixels[2], const RiemannStrip& s, long double h,
                      const PenSpec& pen) {
  // Set before any early return, because the caller shifts this column into pixels[0] even when
  // the strip is skipped. pixels[0] must already hold the column of x[0].
  pixels[1] = win.WorldToScreenX(s.x[kX1]);
  const int W = win.DrawOffsetX + win.ClientWidth, H = win.DrawOffsetY + win.ClientHeight;
  // The point each end of the strip takes its heights from.
  int left = kX0, right = kX0;
  // For f = x^2 on [0, 1] the midpoint strip has a flat top at 0.25, while the trapezoid runs from
  // 0 to 1.
  switch (kind) {
    case RiemannKind::Left: break;
    case RiemannKind::Midpoint: left = right = kXm; break;
    case RiemannKind::Right: left = right = kX1; break;
    case RiemannKind::Random: left = right = kXr; break;
    default: right = kX1; break;  // trapezoid, parabolic
  }
  const bool parabolic = kind == RiemannKind::Parabolic;
  const Corner top[2] = {{s.f[left], s.fDefined[left]}, {s.f[right], s.fDefined[right]}};
  const Corner bottom[2] = {{s.g[left], s.gDefined[left]}, {s.g[right], s.gDefined[right]}};
  if (!top[0].defined || !top[1].defined || !bottom[0].defined || !bottom[1].defined) return;
  // The corners of a parabolic strip are its two ends, so the middle value its arcs need is
  // checked apart.
  if (parabolic && (!s.fDefined[kXm] || !s.gDefined[kXm])) return;
  bool topClipped = false, bottomClipped = false;
  // Clamping lets the vertical edges run to the border, while the flag drops the whole side, which
  // would otherwise be drawn to a false height. With H = 400, row -50 becomes 0 and sets the flag.
  auto row = [&](long double v, bool* clipped) {
    const int r = win.WorldToScreenY(v);
    if (r < 0 || r > H) *clipped = true;
    return std::clamp(r, 0, H);
  };
  const int topRow[2] = {row(top[0].value, &topClipped), row(top[1].value, &topClipped)};
  const int bottomRow[2] = {row(bottom[0].value, &bottomClipped), row(bottom[1].value, &bottomClipped)};
  const long double xs[2] = {s.x[kX0], s.x[kX1]};
  auto edge = [&](int e) {
    if (win.TeXMode) {
      win.TeXRule({xs[e], bottom[e].value}, {xs[e], top[e].value}, true);
    } else {
      // Drawn downwards: a line leaves out its last pixel, and a top clamped
      // to row 0 must still reach it.
      PixelLine(win, dc, pixels[e], topRow[e], pixels[e], bottomRow[e], pen);
    }
  };
  // Each strip draws both of its edges, since neighbours sharing a column can have different
  // heights there.
  if (pixels[0] > -1) edge(0);
  if (pixels[1] < W) edge(1);
  auto side = [&](const Corner c[2], const int rows[2], const long double* values) {
    if (parabolic) {
      DrawParabolaArc(win, dc, h, s.x[kX0], s.x[kXm], values[kX0], values[kX1], values[kXm], pen);
    } else if (win.TeXMode) {
      win.TeXRule({xs[0], c[0].value}, {xs[1], c[1].value}, true);
    } else {
      PixelLine(win, dc, pixels[0], rows[0], pixels[1], rows[1], pen);
    }
  };
  if (!topClipped) side(top, topRow, s.f);
  if (!bottomClipped) side(bottom, bottomRow, s.g);
}

int DrawRiemannOverlay(TPlotAWin& win, TDC& dc, int f, int g) {
  const int kind = win.FirstRiemannSum;
  if (kind < 1 || kind > RiemannKind::Random) return 0;
  if (win.EpsMode) win.ExportComment("begin Riemann overlay");
  ExprNode* F = FunctionTree(win, f);
  // A zero function stands for the x axis, so the strip code needs no special case. G only borrows
  // this tree, which must outlive the loop.
  TreePtr zero(g < 0 ? NewNumberNode(0) : nullptr);
  ExprNode* G = g < 0 ? zero.get() : FunctionTree(win, g);
  const int16_t stored = win.ColourIndexTable[kStripColourRole];
  const PenSpec pen{static_cast<int16_t>(win.Monochrome ? 0 : win.EffectiveColorIndex(stored)), 1, kSolid};
  const TPen saved = dc.GetPen();
  dc.SelectObject(win.MakePen(pen));
  const IntegrationState& is = win.Integration;
  const long double a = is.Interval.a, b = is.Interval.b;
  // In 64 bits: 4 N does not fit an int for the largest counts.
  int64_t n = is.SubintervalCount;
  const int64_t width = win.ClientWidth;
  // With 1000 pieces in a width of 800, 200 strips are drawn; the computed sums keep their own
  // count.
  if (4 * n > width) n = width / 4;
  int key = 0;
  // The test n >= 1 also protects the division below: a width under 4 leaves n at 0.
  const bool strips = n >= 1 && static_cast<int64_t>(win.WorldToScreenX(b)) - win.WorldToScreenX(a) > 3 * n;
  if (strips) {
    const long double h = (b - a) / static_cast<long double>(n);
    RiemannStrip s{};
    s.x[kX0] = a;
    int pixels[2] = {win.WorldToScreenX(a), 0};
    s.fDefined[kX0] = ValueAt(win, F, a, &s.f[kX0]);
    s.gDefined[kX0] = ValueAt(win, G, a, &s.g[kX0]);
    for (int64_t i = 1; i <= n && key != kStopKey; ++i) {
      // The last end is b itself, so rounding in the repeated additions leaves no gap or overrun.
      s.x[kX1] = i == n ? b : s.x[kX0] + h;
      s.x[kXm] = (s.x[kX0] + s.x[kX1]) * 0.5L;
      // Drawn anew here, not taken from the computed sums.
      s.x[kXr] = RandomBetween(0, 1) * h + s.x[kX0];
      for (int p : {kXr, kXm, kX1}) {
        s.fDefined[p] = ValueAt(win, F, s.x[p], &s.f[p]);
        s.gDefined[p] = ValueAt(win, G, s.x[p], &s.g[p]);
      }
      DrawRiemannStrip(win, dc, kind, pixels, s, h, pen);
      // Carrying values and flags over saves evaluating the shared end twice; an undefined end
      // stays undefined for the next strip.
      s.x[kX0] = s.x[kX1];
      s.f[kX0] = s.f[kX1];
      s.g[kX0] = s.g[kX1];
      s.fDefined[kX0] = s.fDefined[kX1];
      s.gDefined[kX0] = s.gDefined[kX1];
      pixels[0] = pixels[1];
      key = win.PollKey();
    }
  } else {
    ShadeRecord shade;
    shade.firstItem = static_cast<uint16_t>(f);
    shade.secondBound = g < 0 ? kShadeToAxis : static_cast<uint16_t>(g);
    shade.restricted = 1;
    shade.leftEnd = a;
    shade.rightEnd = b;
    // The shading gets the stored colour index, not the effective one the pen uses.
    shade.color = static_cast<uint16_t>(stored);
    FillShadeBands(win, dc, &shade);
  }
  dc.SelectObject(saved);
  return key;
}
