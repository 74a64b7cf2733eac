// Picture exports as frame sequences: the parameters the user names step
// from their low value (frame 0) to their high value (the last frame), or
// the 3D view turns; afterwards every parameter is back where it was.
#include <cctype>
#include <cstring>

#include "interp/expr_node.h"
#include "platform/dc.h"
#include "services/plot0_win.h"

namespace {


}  // namespace

int TPlot0Win::ScanParameterLetters(char* text) {
  for (char* s = text; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
  char* lastSlash = std::strrchr(text, '\\');
  const bool turning = lastSlash && std::strstr(lastSlash + 1, "VTURN");
  for (uint8_t& flag : FrameParameters) flag = 0;
  // The letters of the turning request itself name no parameters.
  const char* end = turning ? lastSlash : text + std::strlen(text);
  bool any = false;
  for (const char* s = text; s < end; ++s) {
    if (*s < 'A' || *s > 'W') continue;
    const int p = *s - '@';
    if (!UsageTable[NodeCode::LetterAt + p]) continue;
    FrameParameters[p] = 1;
    any = true;
  }
  // The values stay: the frame loop saves them before it sets the low ends.
  return turning ? 2 : any ? 1 : 0;
}

template <class Write, class Turn>
bool TPlot0Win::RunFrameExport(int32_t count, Write write, Turn turn) {
  const bool sequence = count > 1;
  if (sequence) {
    ShowAnimationStatus(1, 0, 1);
    SetFocus();
    QuickRedraw = 1;
  }
  bool ok = true;
  bool stepped = false;
  // Saves nest: the item drawers save and restore around every item.
  Interp.SaveVariables();
  if (sequence) {
    // The first frame (or the turn) is drawn at the low values.
    for (int p = 1; p <= 23; ++p) {
      if (!FrameParameters[p]) continue;
      Interp.VariableTable[p] = Interp.ParameterLowBounds[p];
      InvalidateImplicitTraces(p);
      stepped = true;
    }
    if (stepped) ReevaluateAllRanges();
  }
  if (AnimationKind == 2) {
    ok = turn();
  } else {
    for (int k = 0; k < count && ok; ++k) {
      ok = write(k);
      if (!ok) break;
      if (PollKey() == 'S') ok = false;
      if (!sequence) continue;
      for (int p = 1; p <= 23; ++p) {
        if (!FrameParameters[p]) continue;
        const long double low = Interp.ParameterLowBounds[p].re, high = Interp.ParameterHighBounds[p].re;
        Interp.VariableTable[p].re = low + (high - low) / (count - 1) * (k + 1);
        // Implicit curves cache their traces for one value.
        InvalidateImplicitTraces(p);
        stepped = true;
      }
      ReevaluateAllRanges();
    }
  }
  Interp.RestoreVariables();
  if (stepped) {
    // Ranges, traces and the item layer were left at the last frame's values.
    ReevaluateAllRanges();
    for (int p = 1; p <= 23; ++p)
      if (FrameParameters[p]) InvalidateImplicitTraces(p);
    InvalidateLayers(kItemLayer);
    Invalidate(false);
  }
  if (sequence) QuickRedraw = 0;
  return ok;
}

bool TPlot0Win::ExportSVGFrames() {
  TClientDC window(*this);
  TMemoryDC dc(window);
  return RunFrameExport(
      SvgFrameCount, [&](int k) { return WriteSvgFrame(dc, k); }, [&] { return ExportTurnFrames(dc); });
}

bool TPlot0Win::ExportTeXFrames() {
  TClientDC window(*this);
  TMemoryDC dc(window);
  return RunFrameExport(
      TeXFrameCount, [&](int k) { return WriteTeXFrame(dc, k); }, [&] { return ExportTurnFrames(dc); });
}

bool TPlot0Win::ExportEPSFrames() {
  TClientDC window(*this);
  TMemoryDC dc(window);
  return RunFrameExport(
      EpsFrameCount, [&](int k) { return WriteEpsFrame(dc, k); }, [&] { return ExportTurnFrames(dc); });
}

bool TPlot0Win::ExportBMPFrames() {
  return RunFrameExport(
      BmpFrameCount, [&](int k) { return WriteBmpFrame(k); }, [&] { return ExportTurnBitmaps(); });
}

bool TPlot0Win::ExportEMFFrames() {
  return RunFrameExport(
      EmfFrameCount, [&](int k) { return WriteEmfFrame(k); }, [&] { return ExportTurnMetafiles(); });
}
