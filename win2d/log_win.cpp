/*
 * Runs a plot window whose X axis, Y axis or both are logarithmic. On such an axis the box holds
 * base-10 exponents, and the natural ranges are derived from them as powers of ten. AltViewBox is
 * the box the grid fills; the view proper is that box widened by margins measured from its corner
 * labels. Loading, stepping back and resizing therefore end in FitLabelMargins, which itself calls
 * UpdateView; LayingOut and LaidOutSize keep the two from calling each other without end.
 */
#include "win2d/log_win.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/dc.h"
#include "platform/resources.h"
#include "shell/constants.h"
#include "shell/helpers.h"

namespace {

constexpr int kFilterString = 290;
constexpr int kFilterBufferSize = 80;
constexpr const char* kMenuName = "LOGMENU";
constexpr const char* kHelpName = "KVLHELP";
constexpr int kWindowVersion = 1;
constexpr long double kBelowBox = 1e-13L;

bool LogsX(int mode) { return mode == 1 || mode == 3; }
bool LogsY(int mode) { return mode == 2 || mode == 3; }

// An exponent of 2 gives 100 up to rounding; a very large one overflows to infinity and a very
// negative one sinks to 0, which AxisUsable checks for.
long double PowerOfTen(long double e) { return std::exp(e * std::log(10.0L)); }

// A stored box axis the window can draw: finite increasing ends, and on a
// logarithmic axis powers of ten that are finite and positive.
bool AxisUsable(long double lo, long double hi, bool log) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) return false;
  if (!log) return true;
  const long double a = PowerOfTen(lo), b = PowerOfTen(hi);
  // The last test also refuses ends so close that their powers round to the same number. The pair
  // 0 and 5000 passes on a linear axis but fails here, as its upper power overflows.
  return std::isfinite(b) && a > 0 && a < b;
}

}  // namespace

DEFINE_RESPONSE_TABLE(TLogWin, TPlotEWin)
END_RESPONSE_TABLE;

TLogWin::TLogWin(TWindow* parent, const char* title, int16_t mode) : TPlotEWin(parent, title) {
  AssignMenu(kMenuName);
  LoadAcceleratorTable(kMenuName);
  CopyBounded(DefaultsFileName, "kvlog.ini");
  std::snprintf(MetafileDescription, sizeof MetafileDescription, "kvlog v.%d", kWindowVersion);
  InitFileData("lkv", title);
  char filter[kFilterBufferSize] = "";
  LoadString(kFilterString, filter, sizeof filter);
  FileData->Filter = filter;

  AxesShown = 0;
  ViewDialogKind = 1;
  LogAxesMode = mode;
  // Modes 1 and 2 keep their number, while 3, both axes, becomes 0.
  AxisChoice = static_cast<int16_t>(mode % 3);
  const long double ln10 = std::log(10.0L);
  // Zero has no logarithm, so entry 0 holds a substitute; the grid reads entries 1 to 10. Entry 2
  // is about 0.301, and entry 10 is 1, the start of the next decade.
  DecadeTable[0] = -Exp42;
  for (int j = 1; j <= 10; ++j) DecadeTable[j] = std::log(static_cast<long double>(j)) / ln10;
  BoxMode = 1;
  UseAltViewBox = 1;
  // On a logarithmic axis this spans 0.1 to 100, on a linear one plainly -1 to 2. Box and mode
  // must both be set before the natural ranges are taken from them.
  AltViewBox = {-1.0L, 2.0L, -1.0L, 2.0L};
  SetNaturalRanges();
  NumberOptions = 7;
  GridFlags = 31;
  // Entries 0 and 1 are not the mapper's here; the range evaluation and
  // the inventory dialog tell the two apart by the log mode.
  FirstTwoFixed = 1;
}

void TLogWin::SetNaturalRanges() {
  const LdBox& b = AltViewBox;
  const bool lx = LogsX(LogAxesMode), ly = LogsY(LogAxesMode);
  LogRangeX = {lx ? PowerOfTen(b.xmin) : b.xmin, lx ? PowerOfTen(b.xmax) : b.xmax};
  LogRangeY = {ly ? PowerOfTen(b.ymin) : b.ymin, ly ? PowerOfTen(b.ymax) : b.ymax};
}

void TLogWin::SetupWindow() {
  TPlotEWin::SetupWindow();
  // The 2D layer names its own pictures at set-up.
  std::snprintf(MetafileDescription, sizeof MetafileDescription, "kvlog v.%d", kWindowVersion);
  CopyBounded(HelpNames.General, kHelpName);
  // A nonzero result takes the fallback: an empty document with the window's stored settings and
  // placement.
  if (OpenInitialDocument() != 0) {
    ClearDocument();
    UnpackWindowSettings();
    // Never restored in Lagrange editing, drawing or box dragging.
    if (MouseMode < 122 || MouseMode > 125) MouseMode = 125;
    KeepPlacementOnScreen();
    SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height, SWP_NOZORDER);
  }
  // Until this is set, UpdateView leaves the margins alone. The first fit comes next, before the
  // layers are made.
  SetupDone = true;
  FitLabelMargins();
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  UpdateMenuChecks(true);
  BringWindowToTop();
}

void TLogWin::Destroy(int retVal) { TPlotEWin::Destroy(retVal); }

void TLogWin::FontChanged(int index) {
  // Font 1 is the one the tick labels are measured with.
  if (index == 1) ApplyAxisSettings();
  TPlotEWin::FontChanged(index);
}

int TLogWin::PaintOverlays(TDC& dc) {
  TPlotEWin::PaintOverlays(dc);
  // The base class's result is dropped, so the caller gets 0 whatever happened there.
  return 0;
}

// Judges a stored view before it is taken over: 0 accepts it, 6 refuses it. The corners come as
// xmin, xmax, ymin, ymax. The log mode itself is not changed here.
int TLogWin::AcceptStoredView(int32_t version, int16_t logMode, const long double corners[4]) {
  constexpr int kInconsistent = 6;
  int mode = LogAxesMode;
  // Up to version 32 the logMode argument is ignored and the box is judged by the window's own
  // mode.
  if (version > 32) {
    if (logMode < 1 || logMode > 3) return kInconsistent;
    mode = logMode;
  }
  if (!AxisUsable(corners[0], corners[1], LogsX(mode)) || !AxisUsable(corners[2], corners[3], LogsY(mode)))
    return kInconsistent;
  if (mode != LogAxesMode) CloseViewAndGridDialogs();
  return 0;
}

void TLogWin::AfterLoad() {
  TPlotEWin::AfterLoad();
  // Copied before the margins are fitted, because fitting widens the view; copying afterwards
  // would count the margins as part of the box.
  AltViewBox = ViewBox;
  AxisChoice = static_cast<int16_t>(LogAxesMode % 3);
  SetNaturalRanges();
  // A document opened into a set-up window gets its margins here.
  FitLabelMargins();
}

void TLogWin::FitLabelMargins() {
  // Without a window there is no client area to measure labels or sizes in.
  if (!GetHandle()) return;
  int w1, w2, w3, w4, h;
  {
    TClientDC dc(*this);
    const TFont previous = dc.GetFont();
    dc.SelectObject(MakeFont(1));
    char text[LabelTextMax];
    auto measure = [&](bool x, long double value, int* height) {
      if (x)
        XTickLabel(text, sizeof text, value);
      else
        YTickLabel(text, sizeof text, value);
      const TSize s = dc.GetTextExtent(text);
      if (height) *height = s.cy;
      return s.cx;
    };
    const LdBox& b = AltViewBox;
    // The height is taken once, since all four labels share one font.
    w1 = measure(false, b.ymin, &h);
    w2 = measure(false, b.ymax, nullptr);
    w3 = measure(true, b.xmin, nullptr);
    w4 = measure(true, b.xmax, nullptr);
    dc.SelectObject(previous);
  }
  int L = std::max(w1, w2);
  // Leaves room for half of the leftmost X label if that is wider than the Y labels: with w1 = 30,
  // w2 = 24 and w3 = 80, L becomes 40.
  if (2 * L < w3) L = w3 / 2;
  const int R = w4 / 2;
  const TRect client = GetClientRect();
  const int W = client.Width(), H = client.Height();
  LaidOutSize = {W, H};
  // A narrow window or a large font leaves no room: one pixel at least, so
  // that the view stays finite and increasing.
  const long double ux = (AltViewBox.xmax - AltViewBox.xmin) / std::max(1, W - L - R - 6);
  // With h = 16 the margins are 26 pixels below and 8 above, together the 34 taken off H.
  const long double uy = (AltViewBox.ymax - AltViewBox.ymin) / std::max(1, H - 2 - 2 * h);
  const long double xmin = AltViewBox.xmin - (L + 3) * ux;
  const long double xmax = AltViewBox.xmax + (R + 3) * ux;
  const long double ymin = AltViewBox.ymin - ((3 * h) / 2 + 2) * uy;
  const long double ymax = AltViewBox.ymax + h * uy / 2;
  BoxMode = 1;
  SetViewExtents((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2, (ymax - ymin) / 2, true);
  // Stops UpdateView from starting another fit while this one is applying its view.
  LayingOut = true;
  UpdateView();
  LayingOut = false;
  TickLabelGap.x = h / 2.0L;
}

void TLogWin::DrawRectGrid(TDC& dc, const TPen& gridPen, const TPen&, PenSpec gridSpec, PenSpec) {
  if (!(GridFlags & GridRect)) return;
  const LdBox& b = AltViewBox;
  const TPen previousPen = dc.GetPen();
  dc.SelectObject(gridPen);
  auto line = [&](LdVec2 p1, LdVec2 p2) {
    if (TeXMode)
      TeXRule(p1, p2, true);
    else if (EpsMode)
      EpsLineWorld(p1, p2, gridSpec);
    else if (SvgMode)
      SvgLineWorld(p1, p2, gridSpec);
    else
      DrawWorldLine(dc, p1, p2, false);
  };
  // The decades from lo to hi, ten lines each; the boundary between two
  // decades comes twice, which shows nothing more.
  auto decades = [&](long double lo, long double hi, auto draw) {
    // A box from -1 to 2 gives k = -1, 0 and 1; for k = 0 the lines stand at the values 1 to 10.
    for (int64_t k = RoundToInt(lo); k <= static_cast<int64_t>(RoundToInt(hi)) - 1; ++k)
      for (int j = 1; j <= 10; ++j) draw(k + DecadeTable[j]);
  };
  // The ordinary grid over the box: the indices truncate toward zero, so
  // the first and last lines may lie just outside it.
  auto linear = [&](int64_t first, int64_t last, long double spacing, long double lo, long double hi, auto draw) {
    for (int64_t i = first; i <= last; ++i) {
      const long double v = i * spacing;
      // The slack keeps a line that rounding has put just past an edge. With spacing 0.5 on a box
      // from 0 to 2, index 5 gives 2.5 and is dropped.
      if (v > lo - kBelowBox && v < hi + kBelowBox) draw(v);
    }
  };
  auto horizontal = [&](long double y) { line({b.xmin, y}, {b.xmax, y}); };
  auto vertical = [&](long double x) { line({x, b.ymin}, {x, b.ymax}); };
  if (LogsY(LogAxesMode))
    decades(b.ymin, b.ymax, horizontal);
  else
    linear(TickFirstY, TickLastY, TickSpacing.y, b.ymin, b.ymax, horizontal);
  if (LogsX(LogAxesMode))
    decades(b.xmin, b.xmax, vertical);
  else
    linear(TickFirstX, TickLastX, TickSpacing.x, b.xmin, b.xmax, vertical);
  dc.SelectObject(previousPen);
}

void TLogWin::PreviousView() {
  TPlotEWin::PreviousView();
  FitLabelMargins();
}

void TLogWin::CmEndLagrangeMode() {
  // Read first, because ending the mode resets LagrangeItem to -1. It also installs a 2D menu,
  // which the log menu then replaces.
  const bool editing = LagrangeItem >= 0;
  TPlotEWin::CmEndLagrangeMode();
  if (editing) SwitchMenu(kMenuName);
}

void TLogWin::UpdateView() {
  TPlotEWin::UpdateView();
  if (!SetupDone || LayingOut) return;
  const TRect client = GetClientRect();
  // Margins depend on the client size in pixels, so an update at the size last laid out needs no
  // new fit.
  if (client.Width() != LaidOutSize.cx || client.Height() != LaidOutSize.cy) FitLabelMargins();
}
