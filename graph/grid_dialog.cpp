/*
 * Shows a graph window's axis, tick and grid settings in a dialog and writes the edited ones back
 * as a single view change. LoadFromWindow fills the controls from the window; ApplyCommand goes
 * the other way, letting ReadControls overwrite a saved view record and applying it only if
 * DiffersFromWindow finds a change. Several number fields carry a second setting as a trailing
 * '@', so the Fill methods and ReadControls must agree on what the mark means in each field.
 */
#include "graph/grid_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graph/grid_win.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

constexpr int kLongField = 19;   // intervals, mark size, sector count
constexpr int kShortField = 8;   // decimals, frequencies
constexpr int kAxisCaption = 105;  // "eixo", a single axis
constexpr long double kMinSpacing = 1e-16L;
// Tick sizes the axes pass draws well; the percentage the user types is
// turned into pixels of this screen, then kept inside them.
constexpr int kMinTickPx = 1;
constexpr int kMaxTickPx = 100;

constexpr int kChecks[] = {271, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286};
constexpr int kLabels[] = {4, 5, 8, 38, 51, 231, 232, 233, 234, 235, 236};
// AxisChoice by the radios "ambos", "x", "y", "polar".
constexpr int kAxisChoices[4] = {3, 1, 2, 4};
// In the order of the checkboxes 282 to 285, so that box 282 + q stands for entry q.
constexpr int kQuadrantFlags[4] = {GridQ1, GridQ2, GridQ3, GridQ4};

// The text cut at its first '@'; whether there was one. *after points at
// what followed it.
bool CutAtMark(char* text, const char** after = nullptr) {
  // The caller's buffer is changed: "2.5@" becomes "2.5" and the result is true. Without a mark,
  // *after keeps its old value.
  char* at = std::strchr(text, '@');
  if (!at) return false;
  *at = '\0';
  if (after) *after = at + 1;
  return true;
}

}  // namespace

DEFINE_RESPONSE_TABLE(TGridDlg, TDlg)
  EV_COMMAND(91, ApplyCommand),
  EV_COMMAND(2, CmCancel),
  EV_COMMAND(1, CmOk),
  EV_COMMAND(271, AxesToggled),
  EV_COMMAND(272, TicksToggled),
  EV_COMMAND(280, GridKindToggled),
  EV_COMMAND(281, GridKindToggled),
END_RESPONSE_TABLE;

TGridDlg::TGridDlg(TGridWin* window, const char* templateName)
    : TDlg(window, templateName), Window(window), GridLogMode(window->LogAxesMode) {
  // ControlOf searches the dialog's child objects, so an id that gets no object here reads as
  // unchecked and cannot be hidden or shown.
  for (int id : kChecks) new TCheckBox(this, id);
  for (int id = 251; id <= 256; ++id) new TRadioButton(this, id);
  for (int id = 211; id <= 218; ++id) new TEdit(this, id);
  for (int id : kLabels) new TStatic(this, id);
  new TGroupBox(this, 10);
}

namespace {

TControl* ControlOf(const TWindow& dlg, int id) {
  for (TWindow* w : dlg.GetChildren())
    if (auto* c = dynamic_cast<TControl*>(w); c && c->GetId() == id) return c;
  return nullptr;
}

}  // namespace

// The radio buttons are asked through this too, which needs TRadioButton to derive from TCheckBox.
bool TGridDlg::Checked(int id) const {
  auto* c = dynamic_cast<TCheckBox*>(ControlOf(*this, id));
  return c && c->GetCheck() == BF_CHECKED;
}

void TGridDlg::SetChecked(int id, bool on) {
  if (auto* c = dynamic_cast<TCheckBox*>(ControlOf(*this, id))) c->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

void TGridDlg::ShowControl(int id, bool show) {
  if (TControl* c = ControlOf(*this, id)) c->Show(show ? SW_SHOW : SW_HIDE);
}

// The buffer must hold chars + 1 bytes, the last for the terminator.
void TGridDlg::ReadText(int id, char* text, int chars) const { GetDlgItemText(id, text, chars + 1); }

void TGridDlg::SetupWindow() {
  TDlg::SetupWindow();
  LoadFromWindow();
  if (GridLogMode > 0) {
    char caption[32];
    LoadString(kAxisCaption, caption);
    SetDlgItemText(271, caption);
    for (int id : {251, 252, 253, 254, 280, 281, 282, 283, 284, 285, 286, 274, 4, 8, 255, 256, 218})
      ShowControl(id, false);
  }
  // Mode 1 hides the number fields of x, mode 2 those of y, and mode 3 passes both tests and hides
  // both sets.
  if (GridLogMode % 2 == 1)
    for (int id : {212, 214, 213, 235, 276, 277}) ShowControl(id, false);
  if (GridLogMode > 1)
    for (int id : {215, 217, 216, 236, 278, 279}) ShowControl(id, false);
  if (GridLogMode == 3)
    for (int id : {271, 272, 273, 275, 10, 51, 231, 232, 233, 234, 38, 211}) ShowControl(id, false);
  AxesToggled();
  TicksToggled();
  GridKindToggled();
  FillIntervalFields();
}

// The sector count is refilled too: after a document read or an undone
// change the field would otherwise hold a count the next apply writes back.
void TGridDlg::LoadFromWindow() {
  const TGridWin& w = *Window;
  for (int id : kChecks) SetChecked(id, false);
  // The loop over kAxisChoices below only sets a button, so the old choice has to be cleared
  // first. An AxisChoice of 1 then selects button 252; a value not in the table selects none.
  for (int id = 251; id <= 254; ++id) SetChecked(id, false);
  SetChecked(271, w.AxesShown);
  SetChecked(272, w.TicksShown);
  SetChecked(273, w.ArrowsShown);
  SetChecked(274, w.GridDots);
  SetChecked(275, w.AxisNamesShown);
  for (int q = 0; q < 4; ++q) SetChecked(282 + q, w.GridFlags & kQuadrantFlags[q]);
  SetChecked(281, w.GridFlags & GridRect);
  SetChecked(280, w.GridFlags & GridPolar);
  SetChecked(286, w.GridFlags & GridDotted);
  // NumberOptions is a set of bits: 1 for box 276, 2 for box 278, and 4 chooses button 256 over
  // 255. ReadControls puts it together the same way.
  SetChecked(276, w.NumberOptions & 1);
  SetChecked(278, w.NumberOptions & 2);
  SetChecked(277, w.XPiLabels);
  SetChecked(279, w.YPiLabels);
  for (int i = 0; i < 4; ++i)
    if (w.AxisChoice == kAxisChoices[i]) SetChecked(251 + i, true);
  SetChecked(256, w.NumberOptions & 4);
  SetChecked(255, !(w.NumberOptions & 4));
  {
    // The width must be measured before FillMarkSizeField, which divides by it.
    TClientDC dc(*this);
    ScreenHorzRes = dc.GetDeviceCaps(HORZRES);
  }
  FillDecimalsFields();
  FillMarkSizeField();
  FillIntervalFields();
  AxesToggled();
  TicksToggled();
  GridKindToggled();
  char text[16];
  std::snprintf(text, sizeof text, "%d", w.PolarSectors);
  SetDlgItemText(218, text);
}

// Ten is added to the decimals to record the mark: 12 shows as "2@" and 2 as "2". The unit
// character that may be typed after the mark is not shown again.
void TGridDlg::FillDecimalsFields() {
  char text[16];
  std::snprintf(text, sizeof text, "%d%s", Window->XTickDecimals % 10, Window->XTickDecimals > 9 ? "@" : "");
  SetDlgItemText(213, text);
  std::snprintf(text, sizeof text, "%d%s", Window->YTickDecimals % 10, Window->YTickDecimals > 9 ? "@" : "");
  SetDlgItemText(216, text);
}

// In long double: 15 pixels of 1000 show 1.500, so the next apply keeps 15.
void TGridDlg::FillMarkSizeField() {
  char text[40];
  const long double percent = ScreenHorzRes > 0 ? Window->TickSizePx * 100.0L / ScreenHorzRes : 0.0L;
  FormatFixed(percent, 5, 3, text, sizeof text - 1);
  // Here the mark stands for OriginLabelShown.
  if (Window->OriginLabelShown) std::strncat(text, "@", sizeof text - std::strlen(text) - 1);
  SetDlgItemText(211, text);
}

void TGridDlg::FillIntervalFields() {
  const TGridWin& w = *Window;
  char text[64];
  // For the spacings the mark means the opposite of stacked, so a plain number is the stacked
  // form. In the two frequency fields below it means labels with ticks.
  auto spacing = [&](int id, long double v, bool stacked) {
    FormatFixed(v, 8, 6, text, sizeof text - 1);
    if (!stacked) std::strncat(text, "@", sizeof text - std::strlen(text) - 1);
    SetDlgItemText(id, text);
  };
  spacing(212, w.TickSpacing.x, w.XPiStacked);
  spacing(215, w.TickSpacing.y, w.YPiStacked);
  std::snprintf(text, sizeof text, "%d%s", w.XLabelEvery, w.XLabelsWithTicks ? "@" : "");
  SetDlgItemText(214, text);
  std::snprintf(text, sizeof text, "%d%s", w.YLabelEvery, w.YLabelsWithTicks ? "@" : "");
  SetDlgItemText(217, text);
}

// The mark size controls 38 and 211 depend on the ticks as well, so SetupWindow and LoadFromWindow
// call TicksToggled after this one to settle them.
void TGridDlg::AxesToggled() {
  const bool show = GridLogMode == 0 && Checked(271);
  for (int id : {251, 252, 253, 254, 272, 273, 275, 38, 211}) ShowControl(id, show);
}

void TGridDlg::TicksToggled() {
  const bool show = GridLogMode == 0 && Checked(272);
  for (int id : {38, 211}) ShowControl(id, show);
}

// The quadrant boxes belong to the rectangular grid and the sector count to the polar one; the
// dotted box serves both.
void TGridDlg::GridKindToggled() {
  const bool rect = Checked(281), polar = Checked(280);
  for (int id : {282, 283, 284, 285, 4}) ShowControl(id, rect && GridLogMode == 0);
  ShowControl(218, polar);
  ShowControl(286, rect || polar);
}

// Input that is rejected leaves the record's value as it was, so the record must already hold the
// window's settings, as ApplyCommand sees to. The window's own settings are not assigned here.
void TGridDlg::ReadControls(ViewRecord& rec) {
  TGridWin& w = *Window;
  char text[kLongField + 1];
  long double v = 0.0L;

  rec.AxesShown = Checked(271);
  // Stays 0 when no button is selected, a value that none of the buttons stands for.
  rec.AxisChoice = 0;
  for (int i = 0; i < 4; ++i)
    if (Checked(251 + i)) {
      rec.AxisChoice = static_cast<int16_t>(kAxisChoices[i]);
      break;
    }
  rec.TicksShown = Checked(272);

  // The field may hold an expression. The mark is taken over even if the number is refused; zero,
  // negative, NaN and infinite results are refused, and the old spacing stays.
  auto spacing = [&](int id, long double& target, uint8_t& stacked) {
    ReadText(id, text, kLongField);
    stacked = CutAtMark(text) ? 0 : 1;
    if (w.EvaluateText(text, &v) == 0 && v > kMinSpacing && std::isfinite(v)) target = v;
  };
  spacing(212, rec.TickSpacing.x, rec.XPiStacked);
  spacing(215, rec.TickSpacing.y, rec.YPiStacked);

  rec.NumberOptions = static_cast<int16_t>((Checked(276) ? 1 : 0) + (Checked(278) ? 2 : 0) + (Checked(256) ? 4 : 0));
  rec.XPiLabels = Checked(277);
  rec.YPiLabels = Checked(279);

  auto every = [&](int id, int16_t& target, uint8_t& withTicks) {
    ReadText(id, text, kShortField);
    withTicks = CutAtMark(text) ? 1 : 0;
    // Text that does not start with a number gives 0 and is refused like any value outside 1 to
    // 98.
    const long n = std::atol(text);
    if (n > 0 && n < 99) target = static_cast<int16_t>(n);
  };
  every(214, rec.XLabelEvery, rec.XLabelsWithTicks);
  every(217, rec.YLabelEvery, rec.YLabelsWithTicks);

  ReadText(211, text, kLongField);
  rec.OriginLabelShown = CutAtMark(text) ? 1 : 0;
  // The typed number is a percentage of the screen width. On 1000 pixels, 1.5 gives 15 pixels and
  // an arrow of 10 (105 / 10, cut); 50 would give 500, which is held to 100 with an arrow of 70.
  if (w.EvaluateText(text, &v) == 0 && v > 0.2L && v < 98.0L) {
    int px = RoundToInt(v * 0.01L * ScreenHorzRes);
    if (px < kMinTickPx) px = kMinTickPx;
    if (px > kMaxTickPx) px = kMaxTickPx;
    rec.TickSizePx = static_cast<int16_t>(px);
    rec.ArrowSizePx = static_cast<int16_t>((7 * px) / 10);
  }

  rec.ArrowsShown = Checked(273);
  rec.GridDots = Checked(274);
  // The flags are built from nothing, so a bit without a checkbox here does not survive an apply.
  int flags = 0;
  for (int q = 0; q < 4; ++q)
    if (Checked(282 + q)) flags |= kQuadrantFlags[q];
  if (Checked(281)) flags |= GridRect;
  if (Checked(280)) flags |= GridPolar;
  if (Checked(286)) flags |= GridDotted;
  rec.GridFlags = static_cast<int16_t>(flags);
  rec.AxisNamesShown = Checked(275);

  // A number after the '@' is the unit character; y's wins over x's.
  rec.UnitChar = w.UnitChar;
  // For "2@176" the decimals become 12 and the unit character 176; "2@" alone gives 12 and leaves
  // the character as it was.
  auto decimals = [&](int id, int16_t& target) {
    ReadText(id, text, kShortField);
    const char* after = nullptr;
    const bool mark = CutAtMark(text, &after);
    if (mark && std::strlen(after) > 0) rec.UnitChar = static_cast<int16_t>(std::atol(after));
    const long n = std::atol(text);
    if (n >= 0 && n <= 9) target = static_cast<int16_t>(n + (mark ? 10 : 0));
  };
  decimals(213, rec.XTickDecimals);
  decimals(216, rec.YTickDecimals);
  // Catches text after the mark that is no number, which atol turns into 0, as well as codes
  // outside 33 to 255.
  if (rec.UnitChar < 33 || rec.UnitChar > 255) rec.UnitChar = w.UnitChar;

  ReadText(218, text, kLongField);
  const long sectors = std::atol(text);
  if (sectors >= 4 && sectors <= 100 && sectors != w.PolarSectors) rec.PolarSectors = static_cast<int16_t>(sectors);
}

// The unit character and the arrow size are not compared: alone they are
// not applied, with any other change they are.
bool TGridDlg::DiffersFromWindow(const ViewRecord& rec) const {
  const TGridWin& w = *Window;
  if (rec.AxesShown != w.AxesShown || rec.TicksShown != w.TicksShown || rec.XLabelsWithTicks != w.XLabelsWithTicks ||
      rec.YLabelsWithTicks != w.YLabelsWithTicks)
    return true;
  // The x label settings count only while x numbers are switched on in the record; switching them
  // on or off is itself caught by the NumberOptions test at the end. The same holds for y below.
  if ((rec.NumberOptions & 1) &&
      (rec.XLabelEvery != w.XLabelEvery || rec.XPiLabels != w.XPiLabels || rec.XTickDecimals != w.XTickDecimals))
    return true;
  if ((rec.NumberOptions & 2) &&
      (rec.YLabelEvery != w.YLabelEvery || rec.YPiLabels != w.YPiLabels || rec.YTickDecimals != w.YTickDecimals))
    return true;
  // Settings of hidden axes do not count as a change, nor does the tick size while the ticks are
  // off.
  if (rec.AxesShown && (rec.AxisChoice != w.AxisChoice || rec.OriginLabelShown != w.OriginLabelShown ||
                        rec.ArrowsShown != w.ArrowsShown || rec.AxisNamesShown != w.AxisNamesShown ||
                        (rec.TicksShown && rec.TickSizePx != w.TickSizePx)))
    return true;
  if (rec.TickSpacing.x != w.TickSpacing.x || rec.TickSpacing.y != w.TickSpacing.y) return true;
  return rec.NumberOptions != w.NumberOptions || rec.GridDots != w.GridDots || rec.GridFlags != w.GridFlags ||
         rec.PolarSectors != w.PolarSectors || rec.XPiStacked != w.XPiStacked || rec.YPiStacked != w.YPiStacked;
}

// The record starts as a copy of the window's view, so whatever the dialog has no control for
// passes through unchanged. ViewHistory is called before RestoreViewState, while the window still
// has the old view that an undo should bring back.
void TGridDlg::ApplyCommand() {
  ViewRecord rec;
  Window->SaveViewState(rec);
  ReadControls(rec);
  if (DiffersFromWindow(rec)) {
    Window->ViewHistory(1);
    Window->RestoreViewState(rec);
    Window->ApplyAxisSettings();
    FillDecimalsFields();
  }
  // Done even without a change, so that a refused entry gives way to the value in force, and a
  // spacing the window adjusted is shown as it now stands.
  FillIntervalFields();
}

// The controls keep unapplied edits while hidden, until LoadFromWindow fills them again.
void TGridDlg::CmCancel() { HideDialog(); }
