// The start of the process: the entry, the application object, and the
// hand-over of the command line's file to an instance that already runs.
#pragma once

#include <cstddef>

#include "platform/application.h"
#include "platform/single_instance.h"

// The document named on the first instance's command line; opened and
// emptied by the main frame's first paint. Room for any name the system
// allows, so that one too long to open is refused rather than cut.
extern char StartFileName[kLongestHandedName + 1];

// The arguments after the program's name joined with single blanks (a path
// with blanks arrives in pieces); cut to fit out.
void JoinArgs(int argc, char* argv[], char* out, size_t cap);
template <size_t N> void JoinArgs(int argc, char* argv[], char (&out)[N]) { JoinArgs(argc, argv, out, N); }

// out = name, a relative name taken from the working folder of this
// process (a running instance that gets it has another); cut to fit out.
void MakeAbsoluteName(const char* name, char* out, size_t cap);

// 0 when the file went to a running instance, else the message loop's result.
int ProgramMain(int argc, char* argv[]);

class TPlot : public TApplication {
 public:
  TPlot(int& argc, char** argv) : TApplication(argc, argv) {}
  // The main frame "Kurvata".
  void InitMainWindow() override;
};
