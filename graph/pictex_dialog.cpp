/*
 * Shows the export options in two dialog layers and writes them back through references to the
 * caller's variables. The base layer handles the kind and the width; the derived one adds the box
 * number and the frame sequence, reusing the base's set-up, CheckedKind and ReadWidth. Checks
 * yield a code, 0 for success, which CanClose passes to the window's ErrorBox before refusing to
 * close. The window also evaluates the width text, scans the parameter and receives the resulting
 * AnimationKind.
 */
#include "graph/pictex_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graph/dvk_wing.h"
#include "shell/helpers.h"

namespace {

constexpr unsigned kNumberField = 21;  // 20 characters
constexpr unsigned kParameterField = 41;

// The leading whole number of a field, 0 when there is none; clamped to 32
// bits.
int32_t WholeNumberOf(const TEdit* edit) {
  char text[kNumberField] = "";
  edit->GetText(text, sizeof text);
  // Twenty digits can exceed even 64 bits; strtoll then returns its limit, which the clamp brings
  // into range, so 99999999999999999999 becomes INT32_MAX.
  long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int32_t>(v);
}

void ShowNumber(TEdit* edit, int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  edit->SetText(text);
}

}  // namespace

TPreTeXDlg::TPreTeXDlg(TDvkWing* window, const char* templateName, int32_t& kind, long double& width)
    : TDlg(window, templateName), window_(window), kind_(kind), width_(width) {
  widthEdit_ = new TEdit(this, 211, kNumberField);
  // Radio buttons 251 to 254 stand for kinds 0 to 3, so the array index is the kind itself.
  for (int i = 0; i < 4; ++i) kinds_[i] = new TRadioButton(this, 251 + i);
}

void TPreTeXDlg::SetupWindow() {
  TDlg::SetupWindow();
  char text[64];
  FormatFixed(width_, 4, 2, text, sizeof text);
  widthEdit_->SetText(text);
  // A stored kind outside 0 to 3 selects the first button, so one is always checked at the start.
  const int kind = kind_ >= 0 && kind_ <= 3 ? kind_ : 0;
  for (int i = 0; i < 4; ++i) kinds_[i]->SetCheck(i == kind ? BF_CHECKED : BF_UNCHECKED);
}

int TPreTeXDlg::CheckedKind() const {
  for (int i = 0; i < 4; ++i)
    if (kinds_[i]->GetCheck() == BF_CHECKED) return i;
  return 0;
}

int TPreTeXDlg::ReadWidth(long double* width) const {
  char text[kNumberField] = "";
  widthEdit_->GetText(text, sizeof text);
  long double w = 0;
  // The negated comparison also refuses a NaN, which w < 0.1 would let through.
  if (const int code = window_->EvaluateText(text, &w)) return code;
  // An infinite width gives no picture either.
  if (!(w >= 0.1L) || std::isinf(w)) return 6;
  *width = w;
  return 0;
}

bool TPreTeXDlg::CanClose() {
  long double width = 0;
  if (const int code = ReadWidth(&width)) {
    window_->ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  kind_ = CheckedKind();
  width_ = width;
  return true;
}

DEFINE_RESPONSE_TABLE(TTeXDlg, TDlg)
  EV_COMMAND(271, PagesClicked),
END_RESPONSE_TABLE;

TTeXDlg::TTeXDlg(TDvkWing* window, const char* templateName, int32_t& kind, int32_t& box, int32_t& pages,
                 long double& width, char* parameterText)
    : TPreTeXDlg(window, templateName, kind, width), box_(box), pages_(pages), parameterText_(parameterText) {
  boxEdit_ = new TEdit(this, 212, kNumberField);
  blankEdit_ = new TEdit(this, 213, kNumberField);
  pagesEdit_ = new TEdit(this, 214, kNumberField);
  parameterEdit_ = new TEdit(this, 215, kParameterField);
  pagesCheck_ = new TCheckBox(this, 271);
  blankLabel_ = new TStatic(this, 231);
  parameterLabel_ = new TStatic(this, 232);
}

void TTeXDlg::SetupWindow() {
  TPreTeXDlg::SetupWindow();
  pagesCheck_->SetCheck(BF_UNCHECKED);
  ShowNumber(boxEdit_, box_);
  ShowNumber(pagesEdit_, pages_);
  parameterEdit_->SetText(parameterText_);
  // Called by hand after the box is unchecked, so the page fields start hidden without waiting for
  // a click.
  PagesClicked();
  if (window_->FramesAllowed == 0) pagesCheck_->Show(SW_HIDE);
  blankLabel_->Show(SW_HIDE);
  blankEdit_->Show(SW_HIDE);
  blankEdit_->SetText("0.0");
}

void TTeXDlg::PagesClicked() {
  const int show = pagesCheck_->GetCheck() == BF_CHECKED ? SW_SHOW : SW_HIDE;
  pagesEdit_->Show(show);
  parameterLabel_->Show(show);
  parameterEdit_->Show(show);
}

// Every value is checked before any is stored, so a refused OK followed by
// cancel leaves the export as it was.
bool TTeXDlg::CanClose() {
  int code = 0;
  const int kind = CheckedKind();
  const int32_t box = WholeNumberOf(boxEdit_);
  // The box number is checked for kinds 0 and 1 only; 256 is refused there but accepted for kinds
  // 2 and 3.
  if ((kind == 0 || kind == 1) && (box < 0 || box > 255)) code = 17;
  int32_t pages = 1;
  int32_t animation = 0;
  char parameter[kParameterField];
  // Starting from the caller's text means that an OK without a sequence writes the same parameter
  // back.
  CopyBounded(parameter, parameterText_);
  const bool sequence = window_->FramesAllowed != 0 && pagesCheck_->GetCheck() == BF_CHECKED;
  if (sequence) {
    pages = WholeNumberOf(pagesEdit_);
    if (pages < 1) code = 6;
    if (pages > 999999) code = 17;
    parameterEdit_->GetText(parameter, sizeof parameter);
    // The letters are scanned only if the numbers passed, so an earlier code is not replaced; a
    // result of 0 counts as failure.
    if (code == 0) {
      animation = window_->ScanParameterLetters(parameter);
      if (animation == 0) code = 2;
    }
  }
  long double width = 0;
  if (code == 0) code = ReadWidth(&width);
  if (code != 0) {
    window_->ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  // The base CanClose is not called, as it would do its own width check and store; this method
  // stores all the values together. Without a sequence, pages is 1 and the animation 0.
  kind_ = kind;
  width_ = width;
  box_ = box;
  pages_ = pages;
  CopyBounded(parameterText_, kParameterField, parameter);
  window_->AnimationKind = animation;
  return true;
}
