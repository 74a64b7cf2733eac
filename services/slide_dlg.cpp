/*
 * Shows and changes a plot window's parameter values through typed text, a scroll bar or an
 * animation. The window's interpreter holds the value and both bounds of each letter, and the
 * dialog maps them to bar positions from 0 to Slides. A user's move runs from the bar to the value
 * and then to the window, whereas moves made by the code go through MoveQuietly and leave the
 * value alone. Opened dialogs stay in the caller's array and are hidden and shown again. A flag
 * shared with running animations tells them whether the dialog still exists.
 */
#include "services/slide_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "interp/evaluate_entry.h"
#include "items/plot_win.h"
#include "platform/keys.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"

namespace {

inline constexpr long double kMinSpan = 1e-16L;
inline constexpr long double kMinIntegerSpan = 0.1L;
// The largest signed 32-bit integer, so an accepted span still fits Slides.
inline constexpr long double kMaxIntegerSpan = 2147483647.0L;

// The span that positions divide by: 1 for L = R, which calibrations and
// documents can leave behind.
long double SafeSpan(long double low, long double high) {
  // The sign is kept, so a descending range still maps correctly: low 5 and high 1 give -4, and
  // the value 3 lands halfway.
  const long double d = high - low;
  return std::fabs(d) < kMinSpan || !std::isfinite(d) ? 1.0L : d;
}

// Integer mode's rounding: the integer part, + 1 when the fraction exceeds
// one half; a negative value is truncated towards zero.
long double RoundForIntegerMode(long double v) {
  // For example 2.5 gives 2, 2.6 gives 3 and -2.6 gives -2, because the fraction of a negative
  // value is never above one half.
  long double t = std::trunc(v);
  if (v - t > 0.5L) t += 1.0L;
  return t;
}

void SetFixed(TEdit* edit, long double v, int width, int decimals) {
  char text[128];
  FormatFixed(v, width, decimals, text, sizeof text);
  edit->SetText(text);
}

}  // namespace

// ---- TParamBar ------------------------------------------------------------------------

TParamBar::TParamBar(TSlideDlg* dialog, int id, TPlotWin& window, TEdit* valueEdit, int letter)
    : TScrollBar(dialog, id),
      Window(window),
      Dialog(dialog),
      ValueEdit(valueEdit),
      Letter(letter),
      Slides(std::max<int32_t>(1, window.Tools.BarPositions[letter])),
      Decimals(window.Decimals) {}

// Turns a bar position into a value unless the move is quiet or setup is still running. With
// bounds 0 and 10, 200 slides and position 50, the value becomes 10 / 200 * 50 = 2.5. Quiet moves
// skip this because a value lying between two positions would otherwise be replaced by the step's
// value. The text is taken from the stored value in either case, so it can be finer than the bar.
void TParamBar::SetPosition(int position, bool redraw) {
  TScrollBar::SetPosition(position, redraw);
  Complex& current = Window.Interp.VariableTable[Letter];
  if (!Programmatic && !SettingUp) {
    const long double low = Window.Interp.ParameterLowBounds[Letter].re;
    const long double high = Window.Interp.ParameterHighBounds[Letter].re;
    current.re = low + (high - low) / std::max<int32_t>(1, Slides) * GetPosition();
    Window.ParameterChanged(Letter);
  }
  SetFixed(ValueEdit, current.re, Decimals + 1, Decimals);
  Window.Modified = 1;
}

void TParamBar::SetPage(int page) {
  PageMagnitude = page;
  SetPageSize(page);
}

void TParamBar::MoveQuietly(int position) {
  Programmatic = true;
  SetPosition(position);
  Programmatic = false;
}

// ---- TSlideDlg ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TSlideDlg, TDlg)
  EV_COMMAND(804, CmDefineLow),
  EV_COMMAND(805, CmDefineHigh),
  EV_COMMAND(738, CmAutoReverse),
  EV_COMMAND(740, CmAutoCycle),
  EV_CBN_SELCHANGE(296, LetterChanged),
END_RESPONSE_TABLE;

// Index 0 gets no bar, 1 to 23 stay with that letter, and anything higher starts at letter 1 and
// adds the letter list. ValueEdit has to exist before the bar, which keeps the pointer to write
// its text.
TSlideDlg::TSlideDlg(TPlotWin& window, const char* templateName, int index, ParameterAnimator* animator)
    : TDlg(&window, templateName),
      Window(window),
      Animator(animator),
      Letter(index > 23 ? 1 : std::max(0, index)),
      AllLetters(index > 23) {
  Slides = std::max<int32_t>(1, window.Tools.BarPositions[Letter]);
  ValueEdit = new TEdit(this, 211, 256);
  if (Letter != 0) Slider = new TParamBar(this, 295, window, ValueEdit, Letter);
  if (AllLetters) LetterList = new TComboBox(this, 296);
  FrameEdit = new TEdit(this, 212, 121);
  FrameCheck = new TCheckBox(this, 271);
  if (index != 0) SlidesStatic = new TStatic(this, 7);
}

// Animate holds its own reference to this flag and can read it after the dialog is gone.
TSlideDlg::~TSlideDlg() { *alive_ = false; }

int32_t TSlideDlg::WindowSlides() const { return std::max<int32_t>(1, Window.Tools.BarPositions[Letter]); }
int32_t TSlideDlg::WindowPage() const { return std::max<int32_t>(1, Window.Tools.BarPages[Letter]); }

// The inverse of the bar's calculation: with bounds -1 and 1 and 100 slides, the value 0 gives 1 /
// 2 * 100 = 50.
int32_t TSlideDlg::PositionOf(long double value) const {
  const long double low = Window.Interp.ParameterLowBounds[Letter].re;
  const long double high = Window.Interp.ParameterHighBounds[Letter].re;
  return RoundToInt((value - low) / SafeSpan(low, high) * Slides);
}

void TSlideDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetupSlider();
  UpdateCaption();
  FrameCheck->SetCheck(BF_UNCHECKED);
  if (Letter == 0 && !AllLetters) {
    FrameEdit->SetText("");
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "%d", FrameCount);
    FrameEdit->SetText(text);
  }
  if (LetterList) TPlot0Win::FillParameterLetters(*LetterList, 0);
  // Cleared last, so that bar moves during setup cannot write a rounded value back to the
  // interpreter.
  if (Slider) Slider->SettingUp = false;
}

void TSlideDlg::Destroy(int retVal) { TDlg::Destroy(retVal); }

void TSlideDlg::UpdateCaption() {
  char label[64];
  // Letter 1 becomes 'A' and 23 becomes 'W'; 0 becomes '@'.
  Window.CurrentValueLabel(label, static_cast<char>('@' + Letter), sizeof label);
  char name[256];
  FileNameOfPath(name, sizeof name, Window.FileData ? Window.FileData->FileName : "", Window.CaptionNoExtension != 0);
  char caption[400];
  std::snprintf(caption, sizeof caption, "%s  [%s]", label, name);
  SetCaption(caption);
}

// Slides and the range are set before the move, because PositionOf scales by Slides and the
// position has to lie within the new range.
void TSlideDlg::SetupSlider() {
  if (!Slider) return;
  Slides = WindowSlides();
  Slider->SetRange(0, Slides);
  Slider->Slides = Slides;
  Slider->SetPage(WindowPage());
  Slider->MoveQuietly(PositionOf(Window.Interp.VariableTable[Letter].re));
}

void TSlideDlg::ShowValue() {
  if (!Slider) {
    SetFixed(ValueEdit, Window.Interp.VariableTable[0].re, Window.Decimals + 2, Window.Decimals);
    return;
  }
  Slider->MoveQuietly(PositionOf(Window.Interp.VariableTable[Letter].re));
}

void TSlideDlg::ShowIntegerControls(bool show) {
  const int how = show ? SW_SHOW : SW_HIDE;
  if (SlidesStatic) SlidesStatic->Show(how);
  FrameCheck->Show(how);
  FrameEdit->Show(how);
}

// Takes the typed expression as the new value; square brackets around it also toggle integer mode.
// The text is evaluated before any state changes, so an unreadable one leaves mode, bounds and
// value alone. Entering with "[7.6]" and bounds 0.5 and 12.2 rounds the value to 8 and the span
// 11.7 to 12, sets the bounds to 0 and 12, and puts the bar at 8.
void TSlideDlg::CmOk() {
  char text[256];
  ValueEdit->GetText(text, sizeof text);
  bool switchMode = false;
  if (text[0] == '[') {
    const size_t n = std::strlen(text);
    if (!Slider || AllLetters || n < 2 || text[n - 1] != ']') {
      Window.ErrorBox(kSlideDlgErrorUnreadable);
      return;
    }
    text[n - 1] = 0;
    // The n - 1 bytes include the new terminator: "[7]" has length 3, and the two bytes moved are
    // '7' and the zero.
    std::memmove(text, text + 1, n - 1);
    switchMode = true;
  }
  long double value = 0;
  if (const int code = Window.EvaluateText(text, &value); code != 0) {
    Window.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  if (switchMode) IntegerMode = !IntegerMode;
  if (IntegerMode) {
    value = RoundForIntegerMode(value);
    FormatFixed(value, 1, 0, text, sizeof text);
  }
  Complex& low = Window.Interp.ParameterLowBounds[Letter];
  Complex& high = Window.Interp.ParameterHighBounds[Letter];
  if (Slider) {
    // A value outside the range widens it instead of being refused.
    if (value < low.re) low.re = value;
    if (value > high.re) high.re = value;
  }
  if (switchMode && IntegerMode) {
    int32_t n = RoundToInt(high.re - low.re);
    if (n < 1) n = WindowSlides();
    Slides = n;
    low.re = std::trunc(low.re);
    high.re = low.re + n;
    Slider->SetRange(0, n);
    Slider->Slides = n;
    Slider->SetPage(std::max<int32_t>(1, n / WindowPage()));
    Slider->Decimals = 0;
    // One slide is one unit here, so the distance from the low bound is already the position.
    Slider->MoveQuietly(RoundToInt(value - low.re));
    ShowIntegerControls(false);
  } else if (switchMode) {
    Slides = WindowSlides();
    Slider->Slides = Slides;
    Slider->SetRange(0, Slides);
    Slider->SetPage(WindowPage());
    Slider->Decimals = Window.Decimals;
    FormatFixed(value, Window.Decimals + 2, Window.Decimals, text, sizeof text);
    ShowIntegerControls(true);
  }
  if (Slider && !IntegerMode) Slider->MoveQuietly(PositionOf(value));
  Window.Interp.VariableTable[Letter].re = value;
  Window.ParameterChanged(Letter);
  // Written last because the quiet moves above put the previous value into the edit, the table not
  // having been updated yet. Outside integer mode, a plain entry keeps the expression as it was
  // typed.
  ValueEdit->SetText(text);
}

void TSlideDlg::CmCancel() {
  HideDialog();
  Window.Modified = 1;
}

// Makes the typed value the low or high end and also the current value. With bounds 0 and 10, a
// new low of 4 leaves a span of 6 and is taken; a low of 12 leaves -2 and is dropped without a
// message.
void TSlideDlg::DefineEnd(bool low) {
  if (!Slider) return;
  char text[31];
  ValueEdit->GetText(text, sizeof text);
  long double v = 0;
  if (Window.EvaluateText(text, &v) != 0) return;
  Complex& lowEnd = Window.Interp.ParameterLowBounds[Letter];
  Complex& highEnd = Window.Interp.ParameterHighBounds[Letter];
  // The span the new end leaves, positive when it is on the right side.
  if (IntegerMode) {
    v = RoundForIntegerMode(v);
    const long double span = low ? highEnd.re - v : v - lowEnd.re;
    // Written as a negated test so that a NaN span is refused as well.
    if (!(span >= kMinIntegerSpan && span <= kMaxIntegerSpan)) return;
    SetFixed(ValueEdit, v, 1, 0);
    Slides = RoundToInt(span);
    Slider->Slides = Slides;
    Slider->SetRange(0, Slides);
  } else {
    const long double span = low ? highEnd.re - v : v - lowEnd.re;
    if (!(span >= kMinSpan)) return;
  }
  (low ? lowEnd : highEnd).re = v;
  // Stored before the bar moves, since the quiet move prints the value from the table.
  Window.Interp.VariableTable[Letter].re = v;
  Slider->MoveQuietly(low ? 0 : Slides);
}

void TSlideDlg::CmDefineLow() { DefineEnd(true); }
void TSlideDlg::CmDefineHigh() { DefineEnd(false); }

void TSlideDlg::SetSliderDecimals(int decimals) {
  if (Slider) Slider->Decimals = decimals;
}

void TSlideDlg::LetterChanged() {
  if (!LetterList || !Slider) return;
  // List entries count from 0 and letters from 1, so a selection of -1 becomes 0 and is ignored
  // below.
  const int chosen = LetterList->GetSelIndex() + 1;
  if (chosen < 1 || chosen > 23 || chosen == Letter) return;
  Letter = chosen;
  // The bar reads the table through its own letter, so both must change before SetupSlider moves
  // it.
  Slider->Letter = chosen;
  SetupSlider();
  ShowValue();
  UpdateCaption();
}

// Hides the dialog, runs the animation that its controls ask for and shows it again. With a bar,
// the checked box selects a run by frame count; without one, the same box and edit give a value to
// stop at, used only when not bouncing.
void TSlideDlg::Animate(bool bounce) {
  if (!Animator) return;
  const bool atDialog = !Slider;
  const bool frames = !atDialog && FrameCheck->GetCheck() == BF_CHECKED;
  if (frames) {
    char text[16];
    FrameEdit->GetText(text, sizeof text);
    int16_t n = 0;
    // Checked before the dialog is hidden, so a refused count leaves it on screen for correction.
    if (const int code = EvaluateShortInRange(Window.Interp, text, 3, 200, &n); code != 0) {
      Window.ErrorBox(static_cast<int16_t>(code));
      return;
    }
    FrameCount = static_cast<int16_t>(n - 1);
  }
  Show(SW_HIDE);
  // The keys that steer and stop the animation go to the window, as they
  // do when a hidden dialog hands the activation back to its owner.
  Window.BringWindowToTop();
  Window.SetFocus();
  // This copy keeps the flag itself in memory if the dialog is deleted during the calls below.
  const std::shared_ptr<bool> alive = alive_;
  if (frames) {
    Animator->AnimateFrames(Letter, bounce, FrameCount);
  } else {
    // The stop value belongs to this start only: an unchecked box or an
    // unreadable value runs without one.
    StopAtValue = false;
    if (!bounce && atDialog) {
      Animator->SetRealTimeAnimation();
      if (FrameCheck->GetCheck() == BF_CHECKED) {
        char text[121];
        FrameEdit->GetText(text, sizeof text);
        long double stop = 0;
        if (Window.EvaluateText(text, &stop) == 0) {
          StopValue = stop;
          StopAtValue = true;
        } else {
          Window.ErrorBox(kSlideDlgErrorUnreadable);
          // The dialog may have been destroyed while the error box was open, and its members must
          // not be touched then.
          if (!*alive) return;
        }
      }
    }
    if (IntegerMode)
      Animator->AnimateIntegerParam(Letter, bounce, Slides);
    else
      Animator->AnimateParams(Letter, bounce, StopAtValue, StopValue);
  }
  // Closing the window during the animation took this dialog with it.
  if (!*alive || !Window.GetHandle()) return;
  Show(SW_SHOW);
  // Brings the bar and the text to the value the animation left behind.
  ShowValue();
}

// ---- opening ---------------------------------------------------------------------------

TSlideDlg* OpenParameterDialog(TPlotWin& window, TSlideDlg* (&dialogs)[kParameterDialogCount], int index,
                               ParameterAnimator* animator) {
  if (index < 0 || index >= kParameterDialogCount) return nullptr;
  const char* name = index == kAllLettersDialog ? "PARAMS" : index == 0 ? "TPARAM" : "SPARAM";
  // A reference to the caller's slot, so a new dialog is found again at the next opening. If
  // Create fails, the object stays there and creation is tried again next time.
  TSlideDlg*& d = dialogs[index];
  if (!d) d = new TSlideDlg(window, name, index, animator);
  if (!d->GetHandle() && !d->Create()) return nullptr;
  d->Show(SW_SHOW);
  // The value may have changed while the dialog was hidden.
  d->ShowValue();
  d->BringWindowToTop();
  d->DialogHidden = 0;
  if (index == kAllLettersDialog) {
    // The all-letters dialog and the single-letter ones replace each other on screen; the dialog
    // at index 0 is left as it is.
    for (int i = 1; i < kAllLettersDialog; ++i)
      if (dialogs[i] && dialogs[i]->GetHandle()) dialogs[i]->HideDialog();
  } else if (index != 0) {
    TSlideDlg* all = dialogs[kAllLettersDialog];
    if (all && all->GetHandle()) all->HideDialog();
  }
  return d;
}
