// The number-format dialog of tables: decimals, field width, scientific
// notation, fixed widths or tabs. Which of them a window offers follows
// from its NumberFormatKind, a set of bits: 1 decimals, 2 field width,
// 4 scientific notation, 8 an option no template shows, 16 fixed widths or
// tabs.
#pragma once

#include <cstdint>

#include "shell/generic_dialogs.h"

class TFileMsgWin;

// The widest field a table number may take: the defaults files keep no
// wider one, and the tables' cell buffers hold it with room to spare.
inline constexpr int kMaxFieldWidth = 100;

// The template of a NumberFormatKind: "DP", "FW", "FWDP", "DPSN", "FWDPSN"
// or "FWDPTAB"; "DP" for any kind not listed.
const char* NumberFormatTemplate(int32_t kind);

// Edits the window's number format on the template; refuses what is out of
// range (17) or inconsistent (6) with the dialog left open.
class TFWDlg : public TDlg {
 public:
  TFWDlg(TFileMsgWin* window, const char* templateName);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  TFileMsgWin* window_;
  TEdit* decimals_;
  TEdit* width_;
  TCheckBox* scientific_;
  TCheckBox* option_;
  TRadioButton* fixedWidth_;
  TRadioButton* tabs_;
};
