/*
 * Starts the process: the arguments are joined into one name, made absolute and offered to a
 * running instance. Only when none takes it is the application built, the name left in
 * StartFileName and the message loop run.
 */
#include "shell/program.h"

#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/single_instance.h"
#include "shell/helpers.h"
#include "shell/plot_frame.h"

char StartFileName[kLongestHandedName + 1];

void JoinArgs(int argc, char* argv[], char* out, size_t cap) {
  if (cap == 0) return;
  out[0] = 0;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) AppendBounded(out, cap, " ");
    AppendBounded(out, cap, argv[i]);
  }
}

void MakeAbsoluteName(const char* name, char* out, size_t cap) {
  if (cap == 0) return;
  out[0] = 0;
  if (!name || !name[0]) return;
  char folder[kLongestHandedName + 1];
  // If the working folder cannot be read, the name stays relative.
  if (name[0] != '/' && getcwd(folder, sizeof folder)) {
    AppendBounded(out, cap, folder);
    // The root folder already ends in a slash: "a.kv2" there becomes "/a.kv2".
    if (std::strcmp(folder, "/") != 0) AppendBounded(out, cap, "/");
    while (name[0] == '.' && name[1] == '/') name += 2;  // "./a.kv2"
  }
  AppendBounded(out, cap, name);
}

void TPlot::InitMainWindow() { SetMainWindow(new TPlotFrame(nullptr, "Kurvata")); }

int ProgramMain(int argc, char* argv[]) {
  char joined[kLongestHandedName + 1];
  JoinArgs(argc, argv, joined);
  char name[kLongestHandedName + 1];
  MakeAbsoluteName(joined, name, sizeof name);
  if (HandOverToRunningInstance(name)) return 0;
  SeedRandom(static_cast<unsigned>(std::time(nullptr)));
  int result;
  {
    TPlot app(argc, argv);
    // Has to precede Run, whose first paint uses the name.
    CopyBounded(StartFileName, name);
    result = app.Run();
  }
  return result;
}
