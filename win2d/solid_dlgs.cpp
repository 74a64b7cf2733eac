/*
 * Reads and checks the input of two dialogs and hands it to the code that builds a 3D surface or
 * solid or computes a volume. Each command first runs the read methods, which return 0 or an error
 * code, and only the command itself shows the error box. Accepted limits go into the 2D window
 * (Win.Revolution, Win.Sections, Win.Integration), from which the later steps take them. A read
 * method fills its values into locals first and stores them once its own checks have passed.
 */
#include "win2d/solid_dlgs.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/interpreter_host.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "services/integration.h"
#include "win2d/plot_a_win.h"
#include "win2d/section_solids.h"
#include "win2d/solid_windows.h"

namespace {

// The item kinds offered for turning about a line; -1 ends the list.
constexpr int16_t kCurveKinds[] = {201, 202, 203, 204, 205, -1};
constexpr int16_t kExplicitOnly[] = {201, -1};
constexpr int kInconsistent = 6;
constexpr int kPositive = 14;
constexpr int kOutOfBounds = 17;
constexpr int kSameItem = 23;
constexpr int kTooManyArguments = 101;
// Serves both as the least distance between two limits and as the floor of a² + b² for an axis.
constexpr long double kMinSpan = 1e-16L;
constexpr long double kMinWidth = 1e-13L;
constexpr long double kTurn = 6.283185307179586476925286766559005768L;
constexpr int kMaxGridPoints = 6000;
constexpr int kEditChars = 256;

// The edit's whole text evaluated, "value@letter" allowed.
int ReadWithLetter(TPlotAWin& win, TEdit* edit, long double* value, int* letter) {
  std::string text = edit->GetText();
  return EvaluateTextWithParam(win.Interp, text.data(), value, letter);
}

void WriteNumber(TPlotAWin& win, TEdit* edit, long double v) {
  char text[kEditChars];
  win.FormatValue(v, text, sizeof text, false);
  edit->SetText(text);
}

// A decimal count in 64 bits: a long text saturates instead of wrapping.
long long ReadCount(TEdit* edit) {
  const std::string text = edit->GetText();
  // Text that does not begin with a number gives 0, which ReadSection refuses as not positive;
  // digits followed by other text count up to that text.
  return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

// ---- the surface of revolution ----------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TSurfDlg, TComboDlg)
  EV_COMMAND(714, CmXAxis),
  EV_COMMAND(715, CmYAxis),
  EV_COMMAND(779, CmShowArc),
  EV_COMMAND(91, CmShowSurface),
END_RESPONSE_TABLE;

TSurfDlg::TSurfDlg(TPlotAWin& window) : TComboDlg(window, "SURFREV", kCurveKinds), Win(window) {
  ArcEdits[0] = new TEdit(this, 211, kEditChars);
  ArcEdits[1] = new TEdit(this, 212, kEditChars);
  for (int k = 0; k < 3; ++k) AxisEdits[k] = new TEdit(this, 214 + k, kEditChars);
  AngleEdits[0] = new TEdit(this, 217, kEditChars);
  AngleEdits[1] = new TEdit(this, 218, kEditChars);
  for (int k = 0; k < 4; ++k) Labels[k] = new TStatic(this, 231 + k);
  ShowArcButton = new TButton(this, 779);
}

void TSurfDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  // The edits start from the limits last accepted, since ReadSurfaceLimits stores them in the
  // window.
  const RevolutionSettings& r = Win.Revolution;
  WriteNumber(Win, ArcEdits[0], r.arcStart);
  WriteNumber(Win, ArcEdits[1], r.arcEnd);
  WriteNumber(Win, AngleEdits[0], r.angleStart);
  WriteNumber(Win, AngleEdits[1], r.angleEnd);
  WriteAxis(r.axis);
}

// Keeps Axis and the three edits equal. The axis buttons come here with c = 0: (0, 1, 0) is y = 0,
// the x axis, and (1, 0, 0) is x = 0, the y axis.
void TSurfDlg::WriteAxis(const RevolutionAxis& axis) {
  Axis = axis;
  WriteNumber(Win, AxisEdits[0], axis.a);
  WriteNumber(Win, AxisEdits[1], axis.b);
  WriteNumber(Win, AxisEdits[2], axis.c);
}

void TSurfDlg::ItemSelected() {
  // A selection can be reported before the dialog has a window or while no item is listed; then
  // there is nothing to adapt.
  if (!GetHandle() || !Win.IsUsedItem(SelectedItem)) return;
  const uint16_t kind = Win.Item(SelectedItem).kind;
  const bool implicit = kind == ItemKind::Implicit;
  // Despite their names, both hold the command given to Show: SW_HIDE to hide, SW_SHOW to show.
  const int noArc = implicit || kind == ItemKind::Segment ? SW_HIDE : SW_SHOW;
  const int noAngle = implicit ? SW_HIDE : SW_SHOW;
  for (TControl* c : {static_cast<TControl*>(ArcEdits[0]), static_cast<TControl*>(ArcEdits[1]),
                      static_cast<TControl*>(Labels[0]), static_cast<TControl*>(Labels[1])})
    c->Show(noArc);
  // The arc button goes with the angle controls, so a segment keeps it while its arc edits are
  // hidden.
  for (TControl* c : {static_cast<TControl*>(AngleEdits[0]), static_cast<TControl*>(AngleEdits[1]),
                      static_cast<TControl*>(Labels[2]), static_cast<TControl*>(Labels[3]),
                      static_cast<TControl*>(ShowArcButton)})
    c->Show(noAngle);
}

// Nothing reaches the window until all four limits are read and in order, so a failed read leaves
// the earlier settings whole.
int TSurfDlg::ReadSurfaceLimits() {
  long double s0 = 0, s1 = 0, t0 = 0, t1 = 0;
  int l[4] = {};
  if (const int code = ReadWithLetter(Win, ArcEdits[0], &s0, &l[0])) return code;
  if (const int code = ReadWithLetter(Win, ArcEdits[1], &s1, &l[1])) return code;
  // Written as a negation so that a NaN is refused too. Equal ends such as 0 and 0 also fail.
  if (!(s1 >= s0 + kMinSpan)) return kInconsistent;
  if (const int code = ReadWithLetter(Win, AngleEdits[0], &t0, &l[2])) return code;
  if (const int code = ReadWithLetter(Win, AngleEdits[1], &t1, &l[3])) return code;
  if (!(t1 >= t0 + kMinSpan)) return kInconsistent;
  RevolutionSettings& r = Win.Revolution;
  r.arcStart = s0;
  r.arcEnd = s1;
  r.angleStart = t0;
  // A span beyond one turn would cover the surface twice: 0 to 10 is cut to 0 to about 6.283.
  r.angleEnd = t1 > t0 + kTurn ? t0 + kTurn : t1;
  r.arcStartLetter = l[0];
  r.arcEndLetter = l[1];
  r.angleStartLetter = l[2];
  r.angleEndLetter = l[3];
  return 0;
}

// A letter after a value is accepted but dropped, so the axis keeps only the numbers. Axis changes
// only when all three are good.
int TSurfDlg::ReadAxis() {
  RevolutionAxis axis;
  int letter = 0;
  if (const int code = ReadWithLetter(Win, AxisEdits[0], &axis.a, &letter)) return code;
  if (const int code = ReadWithLetter(Win, AxisEdits[1], &axis.b, &letter)) return code;
  // Without a and b there is no line. The test is on squares, so a = 1e-9 with b = 0 gives 1e-18
  // and is refused.
  if (axis.a * axis.a + axis.b * axis.b < kMinSpan) return kInconsistent;
  if (const int code = ReadWithLetter(Win, AxisEdits[2], &axis.c, &letter)) return code;
  Axis = axis;
  return 0;
}

// Only asks for a repaint; the limits are not checked here, so a bad one brings no message.
void TSurfDlg::CmShowArc() {
  Win.InvalidateLayers(kTopLayer);
  Win.Invalidate();
}

void TSurfDlg::CmShowSurface() {
  if (!Win.IsUsedItem(SelectedItem)) return;
  int code = ReadSurfaceLimits();
  if (code == 0) code = ReadAxis();
  if (code == 0) {
    // The axis enters the window's settings only after both reads succeed. Limits accepted before
    // a bad axis are already stored and stay.
    Win.Revolution.axis = Axis;
    code = RevolutionSurfaceWindow(Win, SelectedItem, Win.Revolution);
  }
  if (code > 0) Win.ErrorBox(static_cast<int16_t>(code));
}

// ---- the cross-section solid ----------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TSectionDlg, T2ComboDlg)
  EV_COMMAND(254, CmTallShape),
  EV_COMMAND(255, CmTallShape),
  EV_COMMAND(256, CmTallShape),
  EV_COMMAND(91, CmShowSolid),
  EV_COMMAND(785, CmVolume),
END_RESPONSE_TABLE;

TSectionDlg::TSectionDlg(TPlotAWin& window)
    : T2ComboDlg(window, "SECTION", kExplicitOnly, kExplicitOnly), Win(window) {
  // Button 251 + k stands for shape k + 1, the numbering of SectionShape. Buttons 254 to 256,
  // wired to CmTallShape, are thus shapes 4 to 6, the ones that use a height.
  for (int k = 0; k < 6; ++k) Shapes[k] = new TRadioButton(this, 251 + k);
  HeightEdit = new TEdit(this, 211, kEditChars);
  MinEdit = new TEdit(this, 212, kEditChars);
  MaxEdit = new TEdit(this, 213, kEditChars);
  for (int k = 0; k < 3; ++k) CountEdits[k] = new TEdit(this, 214 + k, kEditChars);
  DoubleCheck = new TCheckBox(this, 271);
  VolumeText = new TStatic(this, 231);
}

void TSectionDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  CountEdits[0]->SetText("1");
  CountEdits[1]->SetText("40");
  // Starts from the window's own subinterval count, which CmVolume writes back.
  CountEdits[2]->SetText(std::to_string(Win.Integration.SubintervalCount).c_str());
  Shapes[0]->SetCheck(BF_CHECKED);
  HeightEdit->SetText("2.0");
  WriteNumber(Win, MinEdit, Win.ViewBox.xmin);
  WriteNumber(Win, MaxEdit, Win.ViewBox.xmax);
}

// Choosing a shape that needs a height leads straight to that field, with the old value selected
// for overtyping.
void TSectionDlg::CmTallShape() {
  HeightEdit->SetFocus();
  HeightEdit->SelectAll();
}

// The dialog's fields and the window's bounds are written only after the last check, so an error
// code means that nothing changed. The height stays a text and is not checked here.
int TSectionDlg::ReadSection() {
  long double lo = 0, hi = 0;
  int lowLetter = 0, highLetter = 0;
  if (const int code = ReadWithLetter(Win, MinEdit, &lo, &lowLetter)) return code;
  if (const int code = ReadWithLetter(Win, MaxEdit, &hi, &highLetter)) return code;
  // The negated test refuses reversed ends, ends closer than kMinWidth and a NaN.
  if (!(hi >= lo + kMinWidth)) return kInconsistent;
  if (SelectedItem == SecondItem) return kSameItem;
  if (!Win.IsUsedItem(SelectedItem) || !Win.IsUsedItem(SecondItem)) return kInconsistent;
  if (ItemHasJoin(Win, SelectedItem) || ItemHasJoin(Win, SecondItem)) return kTooManyArguments;
  const long long x = ReadCount(CountEdits[0]), z = ReadCount(CountEdits[1]), n = ReadCount(CountEdits[2]);
  if (x < 1 || z < 1 || n < 1) return kPositive;
  // Counts beyond their fields are refused, never wrapped.
  if (x > INT16_MAX || z > INT16_MAX || n > INT32_MAX) return kOutOfBounds;
  // n sections need n + 1 points each way: 100 by 58 gives 101 * 59 = 5959 and passes, 100 by 59
  // gives 6060 and is refused. After the checks above the 64-bit product cannot overflow.
  if ((x + 1) * (z + 1) > kMaxGridPoints) return kOutOfBounds;
  XSections = static_cast<int16_t>(x);
  ZSections = static_cast<int16_t>(z);
  Divisions = static_cast<int32_t>(n);
  // With no button checked the shape stays 1, the square.
  Shape = 1;
  for (int k = 0; k < 6; ++k)
    if (Shapes[k]->GetCheck() == BF_CHECKED) Shape = static_cast<int16_t>(k + 1);
  Doubled = DoubleCheck->GetCheck() == BF_CHECKED ? 1 : 0;
  Height = HeightEdit->GetText();
  XMin = lo;
  XMax = hi;
  // The window's copy also keeps the letters, which the 3D window needs for its sliders; XMin and
  // XMax serve the volume.
  SectionBounds& b = Win.Sections;
  b.xMin = lo;
  b.xMax = hi;
  b.lowLetter = lowLetter;
  b.highLetter = highLetter;
  return 0;
}

void TSectionDlg::CmShowSolid() {
  int code = ReadSection();
  if (code == 0) {
    // ReadSection has limited both counts to 1..32767, so the casts lose nothing.
    const uint16_t grid[2] = {static_cast<uint16_t>(XSections), static_cast<uint16_t>(ZSections)};
    code = SectionSolidWindow(Win, SelectedItem, SecondItem, Shape, Height.c_str(), Doubled != 0, Win.Sections, grid);
  }
  if (code > 0) Win.ErrorBox(static_cast<int16_t>(code));
}

void TSectionDlg::CmVolume() {
  int code = ReadSection();
  if (code == 0) {
    // SectionSolidVolume takes the interval and the count from the window, so both must be set
    // before the call.
    Win.Integration.SubintervalCount = Divisions;
    Win.Integration.Interval = {XMin, XMax};
    code = SectionSolidVolume(Win, SelectedItem, SecondItem, Shape, Height.c_str(), Doubled != 0);
    // A stopped computation is no error: no box appears and the volume shown before stays.
    if (code == kStopKey) return;
  }
  if (code > 0) {
    Win.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  VolumeText->SetText(Win.Integration.Text(IntegrationSum::Simpson).c_str());
}
