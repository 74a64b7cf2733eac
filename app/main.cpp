// The program: the document-window kinds of the subsystems are made known to
// the main frame, then the shell's entry runs.
#include "shell/program.h"
#include "win2d/register_windows.h"
#include "win3d/register_windows.h"

int main(int argc, char** argv) {
  RegisterWin2dWindows();
  RegisterWin3dWindows();
  return ProgramMain(argc, argv);
}
