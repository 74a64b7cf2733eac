// The modeless dialogs of the parameters: @ alone (index 0), one of A .. W
// with a slider between its low and high value (1 .. 23), and all of
// A .. W with a letter chooser (24). A slider position p stands for
// L + p * (R - L) / slides; moving it sets the parameter and repaints what
// uses it at once.
//
// The window's slide counts and page steps (Tools.BarPositions and
// Tools.BarPages, by letter) come from documents, so a zero is taken as 1
// wherever one divides.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TPlotWin;
class TSlideDlg;

// One parameter dialog for each letter, and one (24) for all of them.
inline constexpr int kParameterDialogCount = 25;
inline constexpr int kAllLettersDialog = 24;
inline constexpr int kSlideDlgErrorUnreadable = 1;

// What the dialogs' "auto" buttons start; the window's animation layer
// does it. Each returns when the animation has ended (S, or the end of the
// frames).
class ParameterAnimator {
 public:
  virtual ~ParameterAnimator() = default;
  // Every parameter moving with letter steps until stopped; bounce turns at
  // the ends, else it wraps; the stop value only for @ in real time.
  virtual void AnimateParams(int letter, bool bounce, bool stopAtValue, long double stopValue) = 0;
  // letter alone over L + 0 .. L + n in whole steps.
  virtual void AnimateIntegerParam(int letter, bool bounce, int n) = 0;
  // lastFrame + 1 frames rendered first, then played.
  virtual void AnimateFrames(int letter, bool bounce, int lastFrame) = 0;
  // The next animation of @ follows the clock.
  virtual void SetRealTimeAnimation() = 0;
};

// The slider of a letter. Every move, by the user or by the program,
// arrives at SetPosition.
class TParamBar : public TScrollBar {
 public:
  TParamBar(TSlideDlg* dialog, int id, TPlotWin& window, TEdit* valueEdit, int letter);

  void SetPosition(int position, bool redraw = true) override;
  // Page Up and Page Down move by page, and the thumb shows that much.
  void SetPage(int page);
  // Moves to position without touching the parameter (the edit follows).
  void MoveQuietly(int position);

  TPlotWin& Window;
  TSlideDlg* Dialog;
  TEdit* ValueEdit;
  int Letter;
  int32_t Slides;
  int32_t Decimals;
  bool SettingUp = true;
  bool Programmatic = false;
};

class TSlideDlg : public TDlg {
 public:
  // index 0 .. 24; templateName "TPARAM", "SPARAM" or "PARAMS".
  TSlideDlg(TPlotWin& window, const char* templateName, int index, ParameterAnimator* animator);
  ~TSlideDlg() override;

  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // Enter in the value edit.
  void CmOk() override;
  // "fechar", Escape and the close box: hidden, never destroyed.
  void CmCancel() override;

  // The edit (and the slider) show the letter's current value.
  void ShowValue();
  // The slider's range, steps and place for the letter's L, R and value.
  void SetupSlider();
  void UpdateCaption();

  void CmDefineLow();
  void CmDefineHigh();
  void CmAutoReverse() { Animate(true); }
  void CmAutoCycle() { Animate(false); }
  void LetterChanged();
  // After the number format changed: the slider shows the window's decimals.
  virtual void SetSliderDecimals(int decimals);

  TPlotWin& Window;
  ParameterAnimator* Animator;
  int Letter;
  bool AllLetters;
  bool IntegerMode = false;
  bool StopAtValue = false;
  long double StopValue = 0;
  int32_t Slides;
  int16_t FrameCount = 23;
  TEdit* ValueEdit;
  TParamBar* Slider = nullptr;
  TComboBox* LetterList = nullptr;
  TEdit* FrameEdit;
  TCheckBox* FrameCheck;
  TStatic* SlidesStatic = nullptr;

 private:
  // The slide count and page step the window keeps for the letter, at least 1.
  int32_t WindowSlides() const;
  int32_t WindowPage() const;
  // The slider position of value between L and R; the span 1 when L = R.
  int32_t PositionOf(long double value) const;
  void ShowIntegerControls(bool show);
  // "def L" (low) and "def R": the edit's value becomes that end and the
  // current value; no repaint.
  void DefineEnd(bool low);
  void Animate(bool bounce);

  // Cleared when the object goes, so that a command that ran an animation
  // can tell whether the window (and this dialog) was closed meanwhile.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  DECLARE_RESPONSE_TABLE(TSlideDlg);
};

// OpenParameterDialog: makes the dialog of index (0 .. 24) in dialogs when
// there is none, shows it with the current value and raises it. The
// all-letters dialog and the single-letter ones hide each other; @ is
// apart. Null when index is out of range or the dialog could not be made.
TSlideDlg* OpenParameterDialog(TPlotWin& window, TSlideDlg* (&dialogs)[kParameterDialogCount], int index,
                               ParameterAnimator* animator);
