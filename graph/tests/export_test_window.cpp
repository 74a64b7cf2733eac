#include "graph/tests/export_test_window.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dc.h"

ExportTestWin::ExportTestWin() : TDvkWinm(nullptr, "t.kv2") {
  InitFileData("KV2", "t.kv2");
  FramesAllowed = 1;
  AssignMenu("EXPORTMENU");
  Params[0] = {1, 1, 3};  // A
  UsedByScene[0] = true;
}

int ExportTestWin::ScanParameterLetters(char* text) {
  for (char* s = text; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
  for (bool& m : Marked) m = false;
  bool any = false;
  for (const char* s = text; *s; ++s) {
    const int i = *s - 'A';
    if (i >= 0 && i < 23 && UsedByScene[i]) {
      Marked[i] = any = true;
      Params[i].current = Params[i].low;
    }
  }
  const char* slash = std::strchr(text, '\\');
  if (slash && std::strstr(slash, "VTURN")) return 2;
  return any ? 1 : 0;
}

bool ExportTestWin::ExportTeXFrames() {
  const int n = TeXFrameCount;
  TClientDC dc(*this);
  if (n > 1) {
    ShowAnimationStatus(1, 0, 1);
    SetFocus();
  }
  if (AnimationKind == 2) return true;
  Parameter saved[23];
  std::copy(std::begin(Params), std::end(Params), saved);
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    if (!WriteTeXFrame(dc, i)) {
      ok = false;
      break;
    }
    if (PollKey() == 'S') {
      ok = false;
      break;
    }
    if (n > 1)
      for (int l = 0; l < 23; ++l)
        if (Marked[l]) Params[l].current = Params[l].low + (i + 1) * (Params[l].high - Params[l].low) / (n - 1);
  }
  std::copy(std::begin(saved), std::end(saved), Params);
  return ok;
}

void ExportTestWin::DrawTeXBody(TDC& dc, int frame) {
  if (TeXFrameCount > 1) FrameScale = FrameHalfSize.x / HalfExtents.x;
  DrawFrame(dc);
  if (AxesPass) {
    DrawGridAndAxes(dc);
    DrawTickLabels(dc);
  }
  const long double a = Params[0].current;
  LdVec2 curve[41];
  for (int i = 0; i <= 40; ++i) {
    const long double x = ViewBox.xmin + i * (ViewBox.xmax - ViewBox.xmin) / 40;
    curve[i] = {x, a * std::sin(x)};
  }
  TeXPolyline(curve, 40);
  TeXPutPointMark({0, a}, 3, false);
  DrawLabelText(dc, WorldToScreenX(1), WorldToScreenY(a), "A", 0, 0, 1, -1, nullptr, true);
  if (ExtraScene) ExtraScene(*this);
  if (AfterFrame) AfterFrame(frame, a);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string FreshFolder(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kv_export_" + std::to_string(getpid()) + "_" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
