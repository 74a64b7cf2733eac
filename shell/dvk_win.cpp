#include "shell/dvk_win.h"

TDvkWin::TDvkWin(TWindow* parent, const char* title) : TFileMsgWin(parent, title) {}

void TDvkWin::SetupWindow() {
  TFileMsgWin::SetupWindow();
  SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TDvkWin::CanClose() { return CanDiscardChanges(); }

// The help window arrives with the text windows.
void TDvkWin::ShowHelp(const char*, const char*) {}
