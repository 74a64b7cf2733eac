// libFuzzer target: a plot window's defaults file of any bytes leaves the
// window with fonts and a placement the window can use: sizes the font
// dialog offers, font fields that make a desktop font without overflow.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/dc.h"

#include "platform/fuzz/headless.h"
#include "shell/dvk_frame.h"
#include "shell/dvk_win.h"

namespace {

class FuzzPlotWin : public TDvkWin {
 public:
  FuzzPlotWin() : TDvkWin(nullptr, "f.kv2") {
    DocumentKind = 841;
    FormatVersion = 55;
    CopyBounded(DefaultsFileName, "kv2.ini");
    InitFileData("KV2", "f.kv2");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzing::StartHeadless();
  static FuzzPlotWin* w = new FuzzPlotWin;
  CopyBounded(WindowsDirectory, folder.c_str());
  fuzzing::WriteFile(folder + "kv2.ini", data, size);
  w->BuildDefaultFonts(ScreenDeviceCaps(LOGPIXELSY));
  const TFontTable builtIn = w->FontTable;
  if (!w->ReadDefaults()) std::abort();
  for (int i = 0; i < kFontCount; ++i) {
    if (w->FontTable.Sizes[i] < 1 || w->FontTable.Sizes[i] > kMaxFontPoints) std::abort();
    // Desktop fonts are slow to make: only those the file changed.
    if (std::memcmp(&w->FontTable.Fonts[i], &builtIn.Fonts[i], sizeof(LOGFONT)) != 0) {
      TFont font = w->MakeFont(i);
      (void)font;
    }
  }
  w->KeepPlacementOnScreen();
  const Placement& p = w->WinPlacement;
  if (p.left < 0 || p.top < 0 || int64_t{p.left} + p.width > w->ScreenWidth ||
      int64_t{p.top} + p.height > w->ScreenHeight)
    std::abort();
  return 0;
}
