// Base of every plot window. Its defaults file, settings block, companion
// windows and colour roles come with the layers above; here it holds what
// the main frame sets before creating a window.
#pragma once

#include "shell/file_msg_win.h"

class TDvkWin : public TFileMsgWin {
 public:
  TDvkWin(TWindow* parent, const char* title);

  void SetupWindow() override;
  bool CanClose() override;
  void ShowHelp(const char* resName, const char* findText) override;

  bool ReadDefaultsFlag = true;   // read the defaults file at set-up (not UseDefault)
  bool WriteDefaultsFlag = true;  // write it when the window is destroyed
  char DefaultsFileName[20] = ""; // named by the window class
};
