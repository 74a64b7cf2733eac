/*
 * Stores in the shell's table of window kinds a function that creates a TPlot3Win and returns it
 * as a TDvkWin.
 */
#include "win3d/register_windows.h"

#include "shell/doc_window_kinds.h"
#include "win3d/plot3_win.h"

void RegisterWin3dWindows() {
  DocWindowKinds().Plot3 = [](TWindow* parent, const char* title) -> TDvkWin* { return new TPlot3Win(parent, title); };
}
