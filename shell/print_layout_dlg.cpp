// TFileMsgWin::CmPrintSpecs lives here, beside its dialog.
#include "shell/print_layout_dlg.h"

#include <cmath>

#include "shell/file_msg_win.h"

namespace {

constexpr long double kCmPerInch = 2.54L;
// Each number field takes at most 18 characters.
constexpr unsigned kNumberFieldSize = 19;

// Shows 1 inch as 2.54; the sign is shown too, so callers strip it where it is only a marker.
void ShowCentimetres(TEdit* edit, long double inches) {
  char text[64];
  FormatFixed(inches * kCmPerInch, 4, 2, text, sizeof text);
  edit->SetText(text);
}

// The inverse of ShowCentimetres: 5.08 typed gives 2 inches. No range is checked here; CanClose
// does that for all four numbers together.
long double ReadInches(const TEdit* edit) {
  char text[kNumberFieldSize] = "";
  edit->GetText(text, sizeof text);
  long double cm;
  ParseLongDouble(&cm, text);
  return cm * (1.0L / kCmPerInch);
}

}  // namespace

void TFileMsgWin::CmPrintSpecs() {
  // CanClose writes straight into the window's layout, even when it then refuses the values, so
  // cancelling after a refused OK needs this copy to undo them.
  TPrintLayout kept = PrintLayout;
  TPrnSpecsDlg dlg(this, "PRNSPX2", PrintDialogMode);
  if (dlg.Execute() != IDOK) {
    PrintLayout = kept;
    return;
  }
  if (PrintSpecsModify) Modified = 1;
}

TPrnSpecsDlg::TPrnSpecsDlg(TFileMsgWin* window, const char* templateName, int mode)
    : TDlg(window, templateName), window_(window), mode_(mode) {
  byWidth_ = new TRadioButton(this, 251);
  byInterval_ = new TRadioButton(this, 252);
  width_ = new TEdit(this, 211, kNumberFieldSize);
  interval_ = new TEdit(this, 212, kNumberFieldSize);
  left_ = new TEdit(this, 213, kNumberFieldSize);
  top_ = new TEdit(this, 214, kNumberFieldSize);
  frame_ = new TCheckBox(this, 271);
  colour_ = new TCheckBox(this, 272);
  widthLabel_ = new TStatic(this, 231);
  intervalLabel_ = new TStatic(this, 232);
}

void TPrnSpecsDlg::SetupWindow() {
  TDlg::SetupWindow();
  const TPrintLayout& p = window_->PrintLayout;
  // The sign carries the choice: the measure in use is positive, the other is kept negated. Width
  // 4 with interval -0.5 checks the width button, and the fields show 10.16 and 1.27.
  byWidth_->SetCheck(p.PrintWidth >= 0 ? BF_CHECKED : BF_UNCHECKED);
  byInterval_->SetCheck(p.PrintInterval >= 0 ? BF_CHECKED : BF_UNCHECKED);
  ShowCentimetres(width_, std::fabs(p.PrintWidth));
  ShowCentimetres(left_, p.PrintLeft);
  ShowCentimetres(top_, p.PrintTop);
  ShowCentimetres(interval_, std::fabs(p.PrintInterval));
  frame_->SetCheck(p.PrintFrame ? BF_CHECKED : BF_UNCHECKED);
  colour_->SetCheck(p.ColourPrinter ? BF_CHECKED : BF_UNCHECKED);
  // The modes build on each other: mode 0 hides both groups, mode 1 only the second. Hidden
  // controls keep the values set above, and CanClose still reads and checks them.
  if (mode_ < 1) {
    for (TControl* c : {static_cast<TControl*>(width_), static_cast<TControl*>(widthLabel_),
                        static_cast<TControl*>(frame_), static_cast<TControl*>(colour_)})
      c->Show(SW_HIDE);
  }
  if (mode_ < 2) {
    for (TControl* c : {static_cast<TControl*>(byWidth_), static_cast<TControl*>(byInterval_),
                        static_cast<TControl*>(interval_), static_cast<TControl*>(intervalLabel_)})
      c->Show(SW_HIDE);
  }
}

// The values are stored as read, valid or not: the command restores the
// layout on cancel.
bool TPrnSpecsDlg::CanClose() {
  TPrintLayout& p = window_->PrintLayout;
  p.PrintWidth = ReadInches(width_);
  p.PrintLeft = ReadInches(left_);
  p.PrintTop = ReadInches(top_);
  p.PrintInterval = ReadInches(interval_);
  p.PrintFrame = frame_->GetCheck() == BF_CHECKED;
  p.ColourPrinter = colour_->GetCheck() == BF_CHECKED;
  // Infinity ("inf", or a number beyond the range) is no measure either.
  bool valid = std::isfinite(p.PrintWidth) && std::isfinite(p.PrintLeft) && std::isfinite(p.PrintTop) &&
               std::isfinite(p.PrintInterval) && p.PrintWidth >= 0.25L && p.PrintLeft >= 0.25L &&
               p.PrintTop >= 0.25L && p.PrintInterval >= 1e-16L;
  // The limits are in inches and apply before any sign is set: 0.25 is 0.635 cm, so 0.63 typed is
  // refused and 0.64 passes.
  if (!valid) {
    window_->ErrorBox(17);  // "fora dos limites"
    return false;
  }
  // Marks the measure not in use by negating it, after the check, which needs both positive. Width
  // 4 and interval 0.5 by width are stored as 4 and -0.5. In modes 0 and 1 the hidden button still
  // holds the earlier choice.
  if (byWidth_->GetCheck() == BF_CHECKED)
    p.PrintInterval = -p.PrintInterval;
  else
    p.PrintWidth = -p.PrintWidth;
  return true;
}
