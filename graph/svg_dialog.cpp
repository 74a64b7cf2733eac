/*
 * Asks for the picture size and, when the window allows frames, for a frame count and a parameter
 * text. SetupWindow fills the controls from the caller's width and height and from the window's
 * stored settings, then CmFramesCheck shows or hides the sequence fields to match the check box.
 * CanClose reads the fields into locals and tests them there; the references and the window's
 * settings are assigned after the last test, so a refused entry leaves them as they were.
 */
#include "graph/svg_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "graph/dvk_wing.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

constexpr unsigned kNumberField = 20;  // 19 characters
constexpr unsigned kParameterField = 41;

// The leading decimal digits of a field, 0 when there are none; clamped
// to 32 bits.
int32_t LeadingNumber(const TEdit* edit) {
  // Reading stops at the first character that is no digit: "12ab" gives 12, while "-5" and " 7"
  // give 0 and so fail the minimum checks in CanClose.
  char text[kNumberField] = "";
  edit->GetText(text, sizeof text);
  long long v = 0;
  for (const char* s = text; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    // Testing after each digit keeps v below ten times INT32_MAX plus ten, which 64 bits hold
    // easily.
    if (v > INT32_MAX) {
      v = INT32_MAX;
      break;
    }
  }
  return static_cast<int32_t>(v);
}

void ShowNumber(TEdit* edit, int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  edit->SetText(text);
}

std::string Text(int stringId) {
  char text[100] = "";
  LoadString(stringId, text);
  return text;
}

}  // namespace

DEFINE_RESPONSE_TABLE(TSVGDlg, TDlg)
  EV_COMMAND(271, CmFramesCheck),
END_RESPONSE_TABLE;

// Width and height are kept as references, so the caller's variables must outlive the dialog.
TSVGDlg::TSVGDlg(TDvkWing* window, const char* templateName, int32_t& width, int32_t& height)
    : TDlg(window, templateName),
      window_(window),
      framesAllowed_(window->FramesAllowed),
      width_(width),
      height_(height) {
  widthEdit_ = new TEdit(this, 211, kNumberField);
  heightEdit_ = new TEdit(this, 212, kNumberField);
  countEdit_ = new TEdit(this, 213, kNumberField);
  parameterEdit_ = new TEdit(this, 214);  // read up to 40 characters
  widthLabel_ = new TStatic(this, 231);
  heightLabel_ = new TStatic(this, 232);
  parameterLabel_ = new TStatic(this, 234);
  framesCheck_ = new TCheckBox(this, 271);
}

void TSVGDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetCaption(Text(41).c_str());
  // Each pair is a control id and the string resource that labels it; 1 and 2 are the standard OK
  // and Cancel buttons.
  for (const auto [id, text] : {std::pair{1, 42}, {2, 43}, {231, 27}, {232, 28}, {271, 61}, {234, 60}})
    SetDlgItemText(id, Text(text).c_str());
  framesCheck_->SetCheck(BF_UNCHECKED);
  ShowNumber(widthEdit_, width_);
  ShowNumber(heightEdit_, height_);
  ShowNumber(countEdit_, window_->SvgFrameCount);
  parameterEdit_->SetText(window_->SvgParameterText);
  parameterEdit_->Show(SW_HIDE);
  parameterLabel_->Show(SW_HIDE);
  if (framesAllowed_ == 0) {
    framesCheck_->Show(SW_HIDE);
    countEdit_->Show(SW_HIDE);
  } else {
    CmFramesCheck();
  }
}

void TSVGDlg::CmFramesCheck() {
  const int show = framesCheck_->GetCheck() == BF_CHECKED ? SW_SHOW : SW_HIDE;
  countEdit_->Show(show);
  parameterEdit_->Show(show);
  parameterLabel_->Show(show);
}

bool TSVGDlg::CanClose() {
  int code = 0;
  const int32_t width = LeadingNumber(widthEdit_), height = LeadingNumber(heightEdit_);
  // A later failure replaces an earlier code, so one error box appears however many fields are
  // wrong.
  if (width < 10 || height < 10) code = 17;
  int32_t count = 1;
  int32_t kind = 0;
  // Starting from the stored text means that a single picture copies the same text back below.
  char parameter[kParameterField];
  CopyBounded(parameter, window_->SvgParameterText);
  if (framesAllowed_ != 0 && framesCheck_->GetCheck() == BF_CHECKED) {
    count = LeadingNumber(countEdit_);
    if (count < 1) code = 6;
    if (count > 999999) code = 17;
    if (code == 0) {
      parameterEdit_->GetText(parameter, sizeof parameter);
      kind = window_->ScanParameterLetters(parameter);
      // A single frame may go without a recognised parameter letter; two or more need one.
      if (count > 1 && kind < 1) code = 2;
    }
  }
  if (code != 0) {
    window_->ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  // Without a frame sequence this stores count 1 and kind 0, replacing those of an earlier
  // sequence.
  window_->SvgFrameCount = count;
  window_->AnimationKind = kind;
  CopyBounded(window_->SvgParameterText, parameter);
  width_ = width;
  height_ = height;
  return TDlg::CanClose();
}
