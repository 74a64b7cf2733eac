// The start of the process: the entry, the application object, and the
// hand-over of the command line's file to an instance that already runs.
#pragma once

#include <cstddef>

#include "platform/application.h"

// The document named on the first instance's command line; opened and
// emptied by the main frame's first paint.
extern char StartFileName[256];

// The arguments after the program's name joined with single blanks (a path
// with blanks arrives in pieces); cut to fit out.
void JoinArgs(int argc, char* argv[], char* out, size_t cap);
template <size_t N> void JoinArgs(int argc, char* argv[], char (&out)[N]) { JoinArgs(argc, argv, out, N); }

// 0 when the file went to a running instance, else the message loop's result.
int ProgramMain(int argc, char* argv[]);

class TPlot : public TApplication {
 public:
  TPlot(int& argc, char** argv) : TApplication(argc, argv) {}
  // The main frame "Kurvata".
  void InitMainWindow() override;
};
