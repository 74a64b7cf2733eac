// TFileMsgWin::CmNumberFormat lives here, beside its dialog.
#include "shell/number_format_dlg.h"

#include <cstdio>
#include <cstdlib>

#include "shell/file_msg_win.h"

namespace {

// The leading integer of an edit's text (0 when there is none), saturated.
int EditInteger(const TEdit* edit, int cap) {
  char text[32] = "";
  edit->GetText(text, cap < static_cast<int>(sizeof text) ? cap : static_cast<int>(sizeof text));
  long long v = std::strtoll(text, nullptr, 10);
  // Clamping before the cast keeps a huge entry out of range: 4294967297 would otherwise wrap to 1
  // and could pass the checks in CanClose.
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int>(v);
}

}  // namespace

const char* NumberFormatTemplate(int32_t kind) {
  // Kinds are matched as whole values, not bit by bit: 19 is 1 + 2 + 16, while a combination
  // without a case, such as 7, falls to the default.
  switch (kind) {
    case 2: return "FW";
    case 3: return "FWDP";
    case 5: return "DPSN";
    case 15: return "FWDPSN";
    case 19: return "FWDPTAB";
    default: return "DP";
  }
}

void TFileMsgWin::CmNumberFormat() {
  TFWDlg dlg(this, NumberFormatTemplate(NumberFormatKind));
  if (dlg.Execute() != IDOK) return;
  // CanClose has already stored the new format in the window, so both calls work from the new
  // values.
  UpdateRoundingUnit();
  NumberFormatChanged();
}

TFWDlg::TFWDlg(TFileMsgWin* window, const char* templateName) : TDlg(window, templateName), window_(window) {
  // All six controls are created whatever the template; CanClose asks IsBound which of them are
  // really there.
  decimals_ = new TEdit(this, 211, 20);
  width_ = new TEdit(this, 212, 20);
  scientific_ = new TCheckBox(this, 271);
  option_ = new TCheckBox(this, 272);
  fixedWidth_ = new TRadioButton(this, 251);
  tabs_ = new TRadioButton(this, 252);
}

void TFWDlg::SetupWindow() {
  TDlg::SetupWindow();
  char text[16];
  std::snprintf(text, sizeof text, "%d", window_->Decimals);
  decimals_->SetText(text);
  std::snprintf(text, sizeof text, "%d", window_->FieldWidth);
  width_->SetText(text);
  scientific_->SetCheck(window_->ScientificNotation ? BF_CHECKED : BF_UNCHECKED);
  option_->SetCheck(window_->NumberFormatOption ? BF_CHECKED : BF_UNCHECKED);
  tabs_->SetCheck(window_->UseTabs ? BF_CHECKED : BF_UNCHECKED);
  fixedWidth_->SetCheck(window_->UseTabs ? BF_UNCHECKED : BF_CHECKED);
}

bool TFWDlg::CanClose() {
  // A value the template does not show keeps the window's.
  bool hasDecimals = decimals_->IsBound(), hasWidth = width_->IsBound();
  int decimals = hasDecimals ? EditInteger(decimals_, 20) : window_->Decimals;
  int width = hasWidth ? EditInteger(width_, 20) : window_->FieldWidth;
  int error = 0;
  if (decimals < 0 || decimals >= 16)
    error = 17;  // "fora dos limites"
  else if (width < window_->MinFieldWidth || (hasWidth && width > kMaxFieldWidth))
    error = 17;
  else if (hasDecimals && hasWidth && decimals + 2 > width)
    error = 6;  // "dados inconsistentes"
  // The checks come before the first write, so a refused entry leaves the window's format as it
  // was.
  if (error) {
    window_->ErrorBox(static_cast<int16_t>(error));
    return false;
  }
  if (scientific_->IsBound()) window_->ScientificNotation = scientific_->GetCheck() == BF_CHECKED;
  if (option_->IsBound()) window_->NumberFormatOption = option_->GetCheck() == BF_CHECKED;
  if (tabs_->IsBound()) window_->UseTabs = tabs_->GetCheck() == BF_CHECKED;
  // Raises a width the checks let through because one of the two values is not shown: 6 decimals
  // with a kept width of 5 give 8.
  if (width < decimals + 2) width = decimals + 2;
  // Relies on ScientificNotation having been stored above: 4 decimals then need a width of 13, so
  // 10 is raised to 13.
  if (window_->ScientificNotation && width < decimals + 9) width = decimals + 9;
  window_->FieldWidth = static_cast<int16_t>(width);
  window_->Decimals = static_cast<int16_t>(decimals);
  return true;
}
