/*
 * Fills the Planets entry of the shell's window-kind table with a factory for TPlotXWin.
 */
#include "traject/register_windows.h"

#include "shell/doc_window_kinds.h"
#include "traject/planets_win.h"

void RegisterTrajectWindows() {
  DocWindowKinds().Planets = [](TWindow* parent, const char* title) -> TDvkWin* {
    return new TPlotXWin(parent, title);
  };
}
