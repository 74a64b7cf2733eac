/*
 * Turns typed text into a view of the graph window and shows the window's present view in the same
 * edit fields. FillFields copies the window's state into the fields once at set-up. CmOk goes the
 * other way: ReadView evaluates the fields, checks them and compares them with the current view,
 * and only a valid, changed result goes on to SetView or, with logarithmic axes, to
 * SetLogAxesView. The window stays the owner of the view, while the log mode is copied once at
 * construction and steers both directions.
 */
#include "graph/view_dialog.h"

#include <cmath>
#include <cstdio>

#include "graph/grid_win.h"
#include "shell/helpers.h"

namespace {

constexpr int kFieldChars = 29;  // the rest of a longer text is ignored
constexpr int kInconsistent = 6;
constexpr int kNotPositive = 14;
constexpr int kOutOfRange = 17;
constexpr long double kMinLinearSpan = 1e-13L;
constexpr long double kMinWidth = 1e-16L;
constexpr long double kSameEdge = 1e-16L;

bool Finite(long double v) { return std::isfinite(v); }

// An axis from lo to hi that the scales can divide by: finite ends at least
// the smallest span apart, which also still differ once halved about their
// centre.
bool LinearAxisUsable(long double lo, long double hi) {
  if (!Finite(lo) || !Finite(hi) || !(hi - lo >= kMinLinearSpan)) return false;
  // SetViewExtents rebuilds the edges as centre minus and plus half, so the same arithmetic is
  // tried here. Far from zero h can be smaller than the spacing of representable numbers; both
  // sums then round to one value and the scale would divide by zero.
  const long double c = (lo + hi) / 2.0L, h = (hi - lo) / 2.0L;
  return c + h > c - h;
}

}  // namespace

DEFINE_RESPONSE_TABLE(TViewDlg, TDlg)
  EV_COMMAND(1, CmOk),
  EV_COMMAND(2, CmCancel),
  EV_COMMAND(251, CentreCommand),
  EV_COMMAND(252, CornersCommand),
END_RESPONSE_TABLE;

TViewDlg::TViewDlg(TGridWin* window, const char* templateName, int32_t kind)
    : TDlg(window, templateName), Window(window), ViewKind(kind), ViewLogMode(window->LogAxesMode) {
  CentreRadio = new TRadioButton(this, 251);
  CornersRadio = new TRadioButton(this, 252);
  // Edits[i] belongs to control 211 + i; FillFields and ReadView rely on this order.
  for (int i = 0; i < 7; ++i) Edits[i] = new TEdit(this, 211 + i);
}

void TViewDlg::SetupWindow() {
  TDlg::SetupWindow();
  if (ViewKind < 2) {
    CentreRadio->Show(SW_HIDE);
    CornersRadio->Show(SW_HIDE);
  }
  if (ViewKind == 0)
    for (int i = 0; i < 4; ++i) Edits[i]->Show(SW_HIDE);
  if (ViewKind == 1)
    for (int i = 4; i < 7; ++i) Edits[i]->Show(SW_HIDE);
  FillFields(false);
}

void TViewDlg::FillFields(bool selectCentre) {
  TGridWin& w = *Window;
  CornersRadio->SetCheck(w.BoxMode ? BF_CHECKED : BF_UNCHECKED);
  CentreRadio->SetCheck(w.BoxMode ? BF_UNCHECKED : BF_CHECKED);
  const int d = w.Decimals;
  char text[64];
  auto number = [&](TEdit* e, long double v) {
    FormatFixed(v, d + 2, d, text, sizeof text);
    e->SetText(text);
  };
  // An edge of a logarithmic axis shows its decade.
  auto edge = [&](TEdit* e, long double v, bool log) {
    // On a logarithmic axis AltViewBox holds exponents: a view from 0.01 to 1000 is stored as -2
    // and 3. The linear axis of a mixed mode holds plain values there.
    if (!log) return number(e, v);
    TDvkWing::PowerOfTenLabel(static_cast<int32_t>(std::trunc(v)), text, sizeof text, true);
    e->SetText(text);
  };
  if (ViewLogMode == 0) {
    number(Edits[0], w.ViewBox.xmin);
    number(Edits[1], w.ViewBox.xmax);
    number(Edits[2], w.ViewBox.ymin);
    number(Edits[3], w.ViewBox.ymax);
  } else {
    const bool logX = ViewLogMode == 1 || ViewLogMode == 3;
    const bool logY = ViewLogMode >= 2;
    edge(Edits[0], w.AltViewBox.xmin, logX);
    edge(Edits[1], w.AltViewBox.xmax, logX);
    edge(Edits[2], w.AltViewBox.ymin, logY);
    edge(Edits[3], w.AltViewBox.ymax, logY);
  }
  number(Edits[4], w.ViewCentre.x);
  number(Edits[5], w.ViewCentre.y);
  // The window keeps half the width; ReadView halves the typed number again.
  number(Edits[6], 2.0L * w.HalfExtents.x);
  if (selectCentre) Edits[4]->SelectAll();
}

// A dialog showing one group reads that group whatever the mode of the
// window: what the user typed is what applies. The log-axes window's view
// is its edges: a centre would hand it zero edges to take logarithms of.
bool TViewDlg::ReadsCorners() const {
  if (ViewLogMode > 0) return true;
  if (ViewKind == 0) return false;
  if (ViewKind == 1) return true;
  return CornersRadio->GetCheck() == BF_CHECKED;
}

int TViewDlg::EvaluateField(int id, long double* value) {
  char text[kFieldChars + 1];
  GetDlgItemText(id, text, sizeof text);
  *value = 0.0L;
  return Window->EvaluateText(text, value);
}

// With logarithmic axes only edges is filled; linear corners also give centre and halves, and the
// centre group leaves edges untouched.
bool TViewDlg::ReadView(LdVec2* centre, LdVec2* halves, bool* box, LdBox* edges) {
  TGridWin& w = *Window;
  bool changed = false;
  int error = 0;
  *box = ReadsCorners();
  if (*box) {
    long double* targets[4] = {&edges->xmin, &edges->xmax, &edges->ymin, &edges->ymax};
    for (int i = 0; i < 4 && error == 0; ++i) error = EvaluateField(211 + i, targets[i]);
    if (error == 0 && ViewLogMode > 0) {
      const bool logX = ViewLogMode == 1 || ViewLogMode == 3;
      const bool logY = ViewLogMode >= 2;
      const long double tiny = std::exp(-5000.0L);
      // The comparison is negated so that a value that is not a number counts as too small as
      // well.
      auto tooSmall = [&](long double lo, long double hi) { return !(lo >= tiny) || !Finite(lo) || !Finite(hi); };
      // These checks do not stop at the first failure, so the last one that fails picks the
      // message: -1 to 100 gives kOutOfRange, but -1 to -20 ends as kInconsistent.
      if (logX && tooSmall(edges->xmin, edges->xmax)) error = kOutOfRange;
      if (logY && tooSmall(edges->ymin, edges->ymax)) error = kOutOfRange;
      // The edges must lie more than a decade apart, because each is later rounded to a power of
      // ten: 2 to 21 passes and becomes 1 to 10, while 2 to 15 is refused.
      if (logX && !(edges->xmax >= 10.0L * edges->xmin + 1e-13L)) error = kInconsistent;
      if (logY && !(edges->ymax >= 10.0L * edges->ymin + 1e-13L)) error = kInconsistent;
      if (!logX && !LinearAxisUsable(edges->xmin, edges->xmax)) error = kInconsistent;
      if (!logY && !LinearAxisUsable(edges->ymin, edges->ymax)) error = kInconsistent;
      // Whether anything differs is left to SetLogAxesView, which can tell only after snapping.
      changed = true;
    } else if (error == 0) {
      if (!LinearAxisUsable(edges->xmin, edges->xmax) || !LinearAxisUsable(edges->ymin, edges->ymax)) {
        error = kInconsistent;
      } else {
        // SetView takes a centre and halves even for corners: edges -2 and 6 become centre 2 and
        // half 4.
        const LdBox& v = w.ViewBox;
        changed = std::fabs(edges->xmin - v.xmin) > kSameEdge || std::fabs(edges->xmax - v.xmax) > kSameEdge ||
                  std::fabs(edges->ymin - v.ymin) > kSameEdge || std::fabs(edges->ymax - v.ymax) > kSameEdge;
        *centre = {(edges->xmin + edges->xmax) / 2.0L, (edges->ymin + edges->ymax) / 2.0L};
        *halves = {(edges->xmax - edges->xmin) / 2.0L, (edges->ymax - edges->ymin) / 2.0L};
      }
    }
  } else {
    error = EvaluateField(215, &centre->x);
    if (error == 0) error = EvaluateField(216, &centre->y);
    // The height is not asked for; SetView passes on just the half width in this mode.
    halves->y = 0.0L;
    long double width = 0.0L;
    if (error == 0) error = EvaluateField(217, &width);
    if (error == 0 && (!(width >= kMinWidth) || !Finite(width))) error = kNotPositive;
    if (error == 0) {
      const long double hx = width / 2.0L;
      // This is the half height that UpdateView will derive with an aspect of 1: a width of 8 in
      // an 800 by 600 area gives hx 4 and hy 3. It serves the check below and is not returned.
      const long double hy = w.ClientWidth > 0 ? hx * w.ClientHeight / w.ClientWidth : hx;
      if (!LinearAxisUsable(centre->x - hx, centre->x + hx) || !LinearAxisUsable(centre->y - hy, centre->y + hy))
        error = kInconsistent;
    }
    if (error == 0) {
      halves->x = width / 2.0L;
      // Leaving box mode counts as a change even with equal numbers, since SetViewCentre resets
      // the aspect to 1.
      changed = std::fabs(centre->x - w.ViewCentre.x) > kSameEdge || std::fabs(centre->y - w.ViewCentre.y) > kSameEdge ||
                std::fabs(halves->x - w.HalfExtents.x) > kSameEdge || w.BoxMode != 0;
    }
  }
  if (error != 0) w.ErrorBox(static_cast<int16_t>(error));
  // False means either an error, already shown, or an unchanged view; CmOk does nothing more in
  // both cases.
  return error == 0 && changed;
}

void TViewDlg::CmOk() {
  LdVec2 centre{0.0L, 0.0L}, halves{0.0L, 0.0L};
  LdBox edges{0.0L, 0.0L, 0.0L, 0.0L};
  bool box = false;
  if (!ReadView(&centre, &halves, &box, &edges)) return;
  if (ViewLogMode == 0)
    Window->SetView(centre, halves, box);
  else
    Window->SetLogAxesView(edges);
}

void TViewDlg::CmCancel() { HideDialog(); }

void TViewDlg::CornersCommand() {
  Edits[0]->SetFocus();
  Edits[0]->SelectAll();
}

void TViewDlg::CentreCommand() {
  Edits[4]->SetFocus();
  Edits[4]->SelectAll();
}
