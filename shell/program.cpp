#include "shell/program.h"

#include <ctime>

#include "platform/single_instance.h"
#include "shell/helpers.h"
#include "shell/plot_frame.h"

char StartFileName[256];

void JoinArgs(int argc, char* argv[], char* out, size_t cap) {
  if (cap == 0) return;
  out[0] = 0;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) AppendBounded(out, cap, " ");
    AppendBounded(out, cap, argv[i]);
  }
}

void TPlot::InitMainWindow() { SetMainWindow(new TPlotFrame(nullptr, "Kurvata")); }

int ProgramMain(int argc, char* argv[]) {
  char name[256];
  JoinArgs(argc, argv, name);
  if (HandOverToRunningInstance(name)) return 0;
  SeedRandom(static_cast<unsigned>(std::time(nullptr)));
  int result;
  {
    TPlot app(argc, argv);
    CopyBounded(StartFileName, name);
    result = app.Run();
  }
  return result;
}
