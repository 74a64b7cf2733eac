/*
 * Integrates over a rectangle of a surface's two parameters, in one of three modes fixed when the
 * dialog is made. Choosing a surface fills the range edits and labels; command 91 reads the edits,
 * passes them to the integration routine of the mode, shows the number and attaches it to the
 * surface as a marked point. The 3D window holds one dialog per mode in a member of its own, which
 * the openers at the end fill on first use and show again later.
 */
#include "win3d/riem3_dlg.h"

#include <string>

#include "items/marked_points.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "services/integration.h"
#include "services/tools/line_flux_dlgs.h"
#include "shell/helpers.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kTextChars = 30;
constexpr int kStopS = 83;
constexpr int kCannotIntegrate = 102;
constexpr int kAreaText = 189;         // "área"
constexpr int kIntegrationText = 194;  // "integração"
constexpr int kLowLabel = 368;         // "x mín"
constexpr int kHighLabel = 369;        // "x máx"
constexpr int kFormulaTree = 2;
constexpr uint16_t kIntegralMark = 54;
constexpr uint16_t kAreaMark = 56;

// Each list of surface kinds ends in -1. The double integral takes explicit surfaces and the polar
// one cylindrical surfaces, since each evaluates the formula in its own pair of variables; the
// area takes both and parametric surfaces too.
constexpr int16_t kExplicitKinds[] = {301, -1};
constexpr int16_t kAreaKinds[] = {301, 302, 303, -1};
constexpr int16_t kCylindricalKinds[] = {302, -1};

const int16_t* KindsOf(uint8_t mode) {
  return mode == TRiem3Dlg::kSurfaceArea ? kAreaKinds
         : mode == TRiem3Dlg::kPolarIntegral ? kCylindricalKinds
                                              : kExplicitKinds;
}

// The letters of the two variables of a surface kind.
const char* LettersOf(uint16_t kind) {
  if (kind == ItemKind::CylindricalSurface) return "rt";
  if (kind == ItemKind::ParametricSurface) return "tu";
  return "xy";
}

// The letter and the label text after its first character.
std::string Label(char letter, int textId) {
  // The letter r turns "x mín" into "r mín". An empty string must be caught first, because
  // substr(1) on it would throw.
  const std::string text = StringResource(textId);
  return std::string(1, letter) + (text.empty() ? "" : text.substr(1));
}

}  // namespace

DEFINE_RESPONSE_TABLE(TRiem3Dlg, TComboDlg)
  EV_COMMAND(91, CmValue),
END_RESPONSE_TABLE;

TRiem3Dlg::TRiem3Dlg(TPlotRWin& window, uint8_t mode)
    : TComboDlg(window, "RIEM3", KindsOf(mode)), Plot(window), DialogMode(mode),
      RangeEdits{new TEdit(this, 211, kTextChars + 1), new TEdit(this, 212, kTextChars + 1),
                 new TEdit(this, 214, kTextChars + 1), new TEdit(this, 215, kTextChars + 1)},
      CountEdits{new TEdit(this, 213, kTextChars + 1), new TEdit(this, 216, kTextChars + 1)},
      RangeLabels{new TStatic(this, 13), new TStatic(this, 4), new TStatic(this, 6), new TStatic(this, 9)},
      ResultText(new TStatic(this, 231)) {
  AcceptDerived = 1;
}

void TRiem3Dlg::SetupWindow() {
  // Names TDlg's setup rather than the direct base's; the list is filled further down, after the
  // counts and the caption.
  TDlg::SetupWindow();
  for (TEdit* e : CountEdits) e->SetText("100");
  if (DialogMode == kSurfaceArea) {
    SetCaption(StringResource(kAreaText).c_str());
  } else {
    const std::string caption =
        std::string(GetCaption()) + (DialogMode == kPolarIntegral ? " r dr dt" : " dx dy");
    SetCaption(caption.c_str());
  }
  FillList(*Combo, Mask, PositionMap, LastPosition);
  // ItemSelected returns at once while this is 0, so it has to be set before the first selection
  // or the ranges and labels would stay unfilled.
  ListFilled = 1;
  Combo->SetSelIndex(0);
  SelectionChanged();
}

void TRiem3Dlg::ItemSelected() {
  if (!ListFilled) return;
  RememberedPosition = SelectedPosition;
  ShowRanges();
  // LabelKind starts at 0, which makes the first surface write the labels; later they change only
  // with the kind.
  if (SelectedKind != LabelKind) ShowLabels();
}

void TRiem3Dlg::RefreshFromWindow() {
  const int16_t remembered = RememberedPosition;
  FillList(*Combo, Mask, PositionMap, LastPosition);
  // The window shows the dialog only with a listed surface; a refresh may
  // take it away.
  Combo->SetSelIndex(remembered >= 0 && remembered <= LastPosition ? remembered : -1);
  SelectionChanged();
}

void TRiem3Dlg::ShowRanges() {
  const PlotItem& it = Plot.Item(SelectedItem);
  // Low and high of the first parameter, then of the second: RangeEdits, RangeLabels and the range
  // array of ReadInputs keep this same order.
  const long double v[4] = {it.rangeLo[0], it.rangeHi[0], it.rangeLo[1], it.rangeHi[1]};
  for (int k = 0; k < 4; ++k) {
    char text[kTextChars * 2] = "";
    Plot.FormatValue(v[k], text, sizeof text, false);
    RangeEdits[k]->SetText(text);
  }
}

void TRiem3Dlg::ShowLabels() {
  LabelKind = SelectedKind;
  // In the loop k / 2 picks the letter and k % 2 the end: for a cylindrical surface k = 2 gives t
  // with the low label.
  const char* letters = LettersOf(SelectedKind);
  for (int k = 0; k < 4; ++k)
    RangeLabels[k]->SetText(Label(letters[k / 2], k % 2 ? kHighLabel : kLowLabel).c_str());
}

// An error in the first range or count returns before the second pair is read, so a single message
// is shown at a time.
int TRiem3Dlg::ReadInputs(long double range[4], int32_t count[2]) {
  if (const int code = ReadIntervalEdits(Plot, *RangeEdits[0], *RangeEdits[1], *CountEdits[0], &range[0], &range[1],
                                         &count[0]))
    return code;
  return ReadIntervalEdits(Plot, *RangeEdits[2], *RangeEdits[3], *CountEdits[1], &range[2], &range[3], &count[1]);
}

int TRiem3Dlg::Compute(const long double r[4], const int32_t n[2], long double* out, bool* defined) {
  // The two integrals work on this formula tree, while the area is given the item itself.
  ExprNode* tree = Plot.Item(SelectedItem).tree[kFormulaTree];
  switch (DialogMode) {
    case kSurfaceArea:
      return SurfaceAreaIntegral(Plot, SelectedItem, n[0], n[1], r[0], r[1], r[2], r[3], out, defined);
    case kPolarIntegral: return PolarDoubleIntegral(Plot, tree, n[0], n[1], r[0], r[1], r[2], r[3], out, defined);
    default:
      return SimpsonDouble(Plot, tree, kVariableX, kVariableY, n[0], n[1], r[0], r[1], r[2], r[3], out, defined);
  }
}

void TRiem3Dlg::CmValue() {
  // A refresh can leave the dialog with no surface selected, and the command then does nothing.
  if (!Plot.IsUsedItem(SelectedItem) || SelectedPosition < 0) return;
  long double range[4] = {};
  int32_t count[2] = {};
  if (const int code = ReadInputs(range, count)) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  long double value = 0;
  bool defined = false;
  // Another key than S stops nothing.
  if (Compute(range, count, &value, &defined) == kStopS) return;
  // The computation can run to its end without giving a value; then nothing is shown or marked.
  if (!defined) {
    Plot.ErrorBox(kCannotIntegrate);
    return;
  }
  char text[kTextChars * 2] = "";
  Plot.FormatValue(value, text, sizeof text, false);
  ResultText->SetText(text);
  const bool area = DialogMode == kSurfaceArea;
  // The mark's label tells the divisions and the quantity, for example "100x100 área".
  const std::string label = std::to_string(count[0]) + "x" + std::to_string(count[1]) + " " +
                            StringResource(area ? kAreaText : kIntegrationText);
  const long double mark[kMarkValueCount] = {value, range[0], range[1], range[2]};
  AddMarkedPoint(Plot, SelectedItem, area ? kAreaMark : kIntegralMark, mark, kMarkValueCount, label.c_str());
}

// ---- the openers of the 3D window ------------------------------------------------------

namespace {

// The member is taken by reference and set only once Create has succeeded, so after a failure it
// stays null and the next command tries again.
void OpenIntegralDialog(TPlotRWin& w, TDlg*& member, uint8_t mode) {
  if (!member) {
    auto* d = new TRiem3Dlg(w, mode);
    if (!d->Create()) {
      delete d;
      return;
    }
    member = d;
  }
  member->Show(SW_SHOW);
  member->DialogHidden = 0;
  member->BringWindowToTop();
}

}  // namespace

void TPlotRWin::CmDoubleIntegral() { OpenIntegralDialog(*this, DoubleIntegralDialog, TRiem3Dlg::kDoubleIntegral); }
void TPlotRWin::CmSurfaceArea() { OpenIntegralDialog(*this, SurfaceAreaDialog, TRiem3Dlg::kSurfaceArea); }
void TPlotRWin::CmPolarIntegral() { OpenIntegralDialog(*this, PolarIntegralDialog, TRiem3Dlg::kPolarIntegral); }
