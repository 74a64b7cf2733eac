/*
 * Connects three measuring dialogs to the integration code. The base class supplies the item
 * choice and the interval, ReadInterval adds the axis where one is needed, and ComputeValue leaves
 * its number in the window's shared Integration state and returns 0 or a code. Reading therefore
 * has to precede computing. The dialog for two graphs also changes the shared interval while it
 * works and puts it back before returning.
 */
#include "win2d/revolution_dlgs.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "interp/interpreter_host.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "services/integration.h"
#include "win2d/plot_a_win.h"

namespace {

// Item kinds handed to the base constructor; -1 ends each list, since no length is passed.
constexpr int16_t kRevolvedKinds[] = {201, 202, 203, 205, -1};
constexpr int16_t kSectorKinds[] = {201, 202, 203, -1};
constexpr int16_t kExplicitOnly[] = {201, -1};
constexpr int kInconsistent = 6;
constexpr int kCannotIntegrate = 102;
constexpr long double kDegenerateAxis = 1e-16L;
constexpr long double kSideTolerance = 1e-13L;
constexpr int kSimpson = static_cast<int>(IntegrationSum::Simpson);
constexpr int kSectorLabel = 189;
constexpr int kSectorKind = 55;
constexpr int kVolumeKind = 54;
constexpr int kAreaKind = 56;
constexpr int kEditChars = 256;

// An edit's whole text: a number written in a wide field format keeps its
// digits after the padding.
int ReadEdit(TPlotAWin& win, TEdit* edit, long double* value) {
  return EvaluateText(win.Interp, edit->GetText().c_str(), value);
}

// Rewrites the Simpson text from the number, which is needed when the sum was changed after the
// integrator finished.
void PrintSimpson(TPlotAWin& win) {
  IntegrationState& s = win.Integration;
  char text[1200];
  win.FormatValue(s.Sums[kSimpson], text, sizeof text, false);
  s.SumTexts[kSimpson] = text;
}

// Null for an unused item; the integrand builders turn a missing function into a zero integrand.
ExprNode* FunctionTree(TPlotAWin& win, int i) { return win.IsUsedItem(i) ? win.Item(i).tree[1] : nullptr; }

}  // namespace

// ---- the area or volume of revolution -------------------------------------------------------

DEFINE_RESPONSE_TABLE(TRevDlg, TPreRiemDlg)
  EV_COMMAND(714, CmXAxis),
  EV_COMMAND(715, CmYAxis),
END_RESPONSE_TABLE;

TRevDlg::TRevDlg(TPlotAWin& window) : TPreRiemDlg(window, "REVOLVE", kRevolvedKinds), Win(window) {
  for (int k = 0; k < 3; ++k) AxisEdits[k] = new TEdit(this, 214 + k, kEditChars);
  for (int k = 0; k < 3; ++k) IntervalLabels[k] = new TStatic(this, 6 - k);
  ValueButton = new TButton(this, 761);
  RequestKind = kAreaKind;
}

// Can be called before the window exists: the choice is then only remembered, and SetupWindow
// calls this again to write the texts. The old result is blanked because it belongs to the other
// measure.
void TRevDlg::SetMode(uint8_t volume) {
  Volume = volume ? 1 : 0;
  RequestKind = Volume ? kVolumeKind : kAreaKind;
  if (!GetHandle()) return;
  ResultText->SetText("");
  ValueButton->SetText(StringResource(Volume ? 199 : 189).c_str());
  SetCaption(StringResource(Volume ? 190 : 191).c_str());
}

void TRevDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  WriteAxis({0, 1, 0});
  SecondCombo->Show(SW_HIDE);
  SetMode(Volume);
}

void TRevDlg::WriteAxis(const RevolutionAxis& axis) {
  const long double v[3] = {axis.a, axis.b, axis.c};
  char text[kEditChars];
  for (int k = 0; k < 3; ++k) {
    Win.FormatValue(v[k], text, sizeof text, false);
    AxisEdits[k]->SetText(text);
  }
}

void TRevDlg::ItemSelected() {
  const bool segment = Win.IsUsedItem(SelectedItem) && Win.Item(SelectedItem).kind == ItemKind::Segment;
  if (!GetHandle()) return;
  // A segment is measured from its two end points, so neither interval nor count enters its value.
  for (TControl* c : {static_cast<TControl*>(LeftEdit), static_cast<TControl*>(RightEdit),
                      static_cast<TControl*>(CountEdit), static_cast<TControl*>(IntervalLabels[0]),
                      static_cast<TControl*>(IntervalLabels[1]), static_cast<TControl*>(IntervalLabels[2])})
    c->Show(segment ? SW_HIDE : SW_SHOW);
}

// The coefficients go into a local axis first, so a text that fails to evaluate leaves the
// previous Axis whole.
int TRevDlg::ReadInterval() {
  if (const int code = TPreRiemDlg::ReadInterval()) return code;
  RevolutionAxis axis;
  if (const int code = ReadEdit(Win, AxisEdits[0], &axis.a)) return code;
  if (const int code = ReadEdit(Win, AxisEdits[1], &axis.b)) return code;
  // Compares the squared length of the normal: a = b = 1e-9 gives 2e-18 and is refused, because no
  // direction can be taken from it.
  if (axis.a * axis.a + axis.b * axis.b < kDegenerateAxis) return kInconsistent;
  if (const int code = ReadEdit(Win, AxisEdits[2], &axis.c)) return code;
  Axis = axis;
  return 0;
}

int TRevDlg::ComputeValue() {
  return Volume ? VolumeOfRevolution(Win, SelectedItem, Axis) : SurfaceAreaOfRevolution(Win, SelectedItem, Axis);
}

// ---- the sector area ------------------------------------------------------------------------

TSectorDlg::TSectorDlg(TPlotAWin& window) : TPreRiemDlg(window, "AREA", kSectorKinds), Win(window) {
  RequestKind = kSectorKind;
  LoadLabel(kSectorLabel);
}

void TSectorDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  SecondCombo->Show(SW_HIDE);
}

int TSectorDlg::ComputeValue() { return SectorArea(Win, SelectedItem); }

// ---- the volume between two graphs ------------------------------------------------------------

T2VolDlg::T2VolDlg(TPlotAWin& window)
    : TPreRiemDlg(window, "VOLTWO", kExplicitOnly),
      Win(window),
      HorizontalAxis(new TRadioButton(this, 251)),
      VerticalAxis(new TRadioButton(this, 252)),
      AxisValue(new TEdit(this, 214, kEditChars)) {
  RequestKind = kVolumeKind;
}

void T2VolDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  // The dialog opens on the line y = 0.
  HorizontalAxis->SetCheck(BF_CHECKED);
  VerticalAxis->SetCheck(BF_UNCHECKED);
  AxisValue->SetText("0.0");
}

int T2VolDlg::ComputeValue() {
  long double k = 0;
  if (const int code = ReadEdit(Win, AxisValue, &k)) return code;
  IntegrationState& s = Win.Integration;
  // Shells integrates over intervals measured from the axis and overwrites this one, so it is
  // saved here and restored ahead of the returns that follow the integration.
  const IntegrationInterval given = s.Interval;
  int code = 0;
  if (HorizontalAxis->GetCheck() == BF_CHECKED) {
    TreePtr integrand(NewNumberNode(0));
    BuildWasherIntegrand(Win, integrand.get(), FunctionTree(Win, SelectedItem), FunctionTree(Win, SecondItem), k);
    code = IntegrateWithStatus(Win, integrand.get(), kVariableX);
    // A stop by the user takes precedence over an undefined sum.
    if (code != kStopKey && !s.SumDefined[kSimpson]) code = kCannotIntegrate;
  } else {
    code = Shells(k);
  }
  s.Interval = given;
  // Any other key that ended the integration counts as success.
  if (code == kStopKey || code == kCannotIntegrate) return code;
  PrintSimpson(Win);
  return 0;
}

// Works in X = x - k, the signed distance from the axis. With k = 1 the interval 2 to 4 becomes 1
// to 3, and the builder shifts both functions to match.
int T2VolDlg::Shells(long double k) {
  IntegrationState& s = Win.Integration;
  ExprNode* f = FunctionTree(Win, SelectedItem);
  ExprNode* g = FunctionTree(Win, SecondItem);
  const long double a = s.Interval.a - k, b = s.Interval.b - k;
  TreePtr integrand(NewNumberNode(0));
  BuildRevolutionIntegrand(Win, integrand.get(), f, g, k, false);
  // Integrates one piece and hands back its signed Simpson sum; out is untouched when the piece is
  // stopped or undefined.
  auto integrate = [&](ExprNode* tree, long double lo, long double hi, long double sign, long double* out) {
    s.Interval = {lo, hi};
    const int key = IntegrateWithStatus(Win, tree, kVariableX);
    if (key == kStopKey) return key;
    if (!s.SumDefined[kSimpson]) return kCannotIntegrate;
    *out = sign * s.Sums[kSimpson];
    return 0;
  };
  long double value = 0;
  // An axis within 1e-13 of an end counts as lying on the edge. Left of the axis X is negative and
  // so is the integrand 2 pi X D, hence the sign -1.
  if (a + kSideTolerance > 0 || b < kSideTolerance) {
    // The region lies on one side of the axis.
    if (const int code = integrate(integrand.get(), a, b, b < kSideTolerance ? -1 : 1, &value)) return code;
  } else {
    // The axis cuts the region: what lies beyond the mirrored shorter side,
    // then the overlap of the two sides once.
    const long double lo = b > -a ? -a : a, hi = b > -a ? b : -b;
    // For a = -1, b = 3 this piece runs from 1 to 3 with sign 1, and the overlap from 0 to 1. For
    // a = -3, b = 1 it runs from -3 to -1 with sign -1, and the overlap again from 0 to 1.
    if (const int code = integrate(integrand.get(), lo, hi, a + b <= 0 ? -1 : 1, &value)) return code;
    TreePtr overlap(NewNumberNode(0));
    BuildRevolutionIntegrand(Win, overlap.get(), f, g, k, true);
    long double common = 0;
    if (const int code = integrate(overlap.get(), 0, std::min(-a, b), 1, &common)) return code;
    value += common;
  }
  // The last integration left only its own piece in the shared sum, so the total replaces it; the
  // caller prints it.
  s.Sums[kSimpson] = value;
  return 0;
}
