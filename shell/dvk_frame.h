// What any main frame of this design holds: its placement and start-up
// options in "<base>.ini", the tips flag file, dropped files, and the option
// commands with their check marks.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "shell/helpers.h"

class TTipsDlg;

// The settings folder with its trailing '/'; every settings file is this
// path followed by its name. Empty when the folder's name does not fit (then
// no settings file is read or written).
extern char WindowsDirectory[256];

// The frame's client: a plain area in the frame's background colour.
class TBackGrnd : public TWindow {
 public:
  explicit TBackGrnd(TWindow* parent);
};

class TDvkFrame : public TFrameWindow {
 public:
  TDvkFrame(TWindow* parent, const char* title, const char* menuName, const char* baseName);

  void SetupWindow() override;
  // Writes "<base>.ini" whole, then destroys the window.
  void Destroy(int retVal = 0) override;
  // Runs on every paint; the first applies the stored maximised state and
  // opens the file named on the command line.
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  virtual void OpenFileByExtension(const char* name) {}
  virtual void UpdateOptionChecks();
  virtual void AddRecentFile(int slot, const char* name, bool atSetup) {}
  virtual void RefreshRecentMenus() {}
  void EvDropFiles(TDropInfo drop) override;

  void CmOpenLastFile();
  void CmUseDefault();
  void CmShowRecentFiles();
  // Shows the tips dialog with its next tip; the about box.
  void CmTips();
  void CmAbout();

  Placement FramePlacement;
  uint8_t MaximizeAtFirstPaint = 0;
  uint8_t AboutOpen = 0;
  char IniFileName[20] = "";
  char TipFileName[20] = "";
  uint8_t UseDefault = 1;       // new windows start with built-in settings
  uint8_t OpenLastFile = 0;     // new windows open the newest file of their list
  uint8_t ShowRecentFiles = 1;  // the windows' menus list the recent files
  TTipsDlg* TipsDialog = nullptr;
  int32_t TipsPosition[2] = {0, 0};
  uint8_t FirstPaint = 1;
  int32_t FirstTipId = 0;
  int32_t LastTipId = 0;  // negative: the tips are not shown at start

  DECLARE_RESPONSE_TABLE(TDvkFrame);
};
