// The full turns of the 3D view: the slide show of command 725 (every frame
// drawn once into the animations' frame pool, then played until S) and the
// frame sequences of the picture exports, which turn the other way. Both
// put the camera back exactly as it was.
#include <cstdio>
#include <string>

#include "platform/dc.h"
#include "platform/gdi_objects.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
constexpr int kOutOfMemory = 3;
constexpr int kSlideString = 607;      // "slide # "
constexpr int kStopPromptString = 601;  // "pressione S para sair"
constexpr int kSteeringStatus = 3;     // "S=sair L=lento R=rápido"
// The bounds of command 748's frame count.
constexpr int kMinTurnFrames = 2;
constexpr int kMaxTurnFrames = 200;
constexpr int kDefaultTurnFrames = 30;

// The camera a turn starts from, put back whatever way the turn ends.
class TurnCamera {
 public:
  explicit TurnCamera(TPlotRWin& w)
      : w_(w), step_(w.Camera.turnStep), observer_(w.Camera.observer), boxObserver_(w.Camera.boxObserver) {}
  ~TurnCamera() {
    w_.Camera.turnStep = step_;
    w_.Camera.observer = observer_;
    w_.Camera.boxObserver = boxObserver_;
    w_.ComputeViewDirection();
  }
  TurnCamera(const TurnCamera&) = delete;
  TurnCamera& operator=(const TurnCamera&) = delete;

 private:
  TPlotRWin& w_;
  long double step_;
  LdVec3 observer_, boxObserver_;
};

// The busy flag (no key polls inside the drawing) for the turn's duration.
class BusyWhileTurning {
 public:
  explicit BusyWhileTurning(TPlotRWin& w) : w_(w), saved_(w.QuickRedraw) { w_.QuickRedraw = 1; }
  ~BusyWhileTurning() { w_.QuickRedraw = saved_; }
  BusyWhileTurning(const BusyWhileTurning&) = delete;
  BusyWhileTurning& operator=(const BusyWhileTurning&) = delete;

 private:
  TPlotRWin& w_;
  uint8_t saved_;
};

std::string SlideCaption(int i, int n) {
  char slide[64] = "";
  char prompt[64] = "";
  LoadString(kSlideString, slide);
  LoadString(kStopPromptString, prompt);
  return std::string(slide) + std::to_string(i + 1) + "/" + std::to_string(n) + " " + prompt;
}

}  // namespace

void TPlotRWin::CmTurnSlides() {
  TClientDC dc(*this);
  PlayTurnSlides(dc);
}

void TPlotRWin::PlayTurnSlides(TDC& dc) {
  int n = Camera.turnFrames;
  if (n < kMinTurnFrames || n > kMaxTurnFrames) n = kDefaultTurnFrames;
  std::vector<std::unique_ptr<TBitmap>> frames = MakeAnimationFrames(n);
  if (frames.empty()) {
    ErrorBox(kOutOfMemory);
    return;
  }
  n = static_cast<int>(frames.size());
  Camera.turnFrames = static_cast<int16_t>(n);
  {
    TurnCamera camera(*this);
    BusyWhileTurning busy(*this);
    Camera.turnStep = kTwoPi / n;
    // No mouse grab: the input queue holds the clicks until the show ends,
    // and a grab would hide the close box from the window manager.
    SetFocus();
    TMemoryDC frame(dc);
    frame.SetBkColor(BackgroundColor());
    int last = -1;
    for (int i = 0; i < n; ++i) {
      frame.SelectObject(*frames[i]);
      TurnObserver(-1);
      ComputeViewDirection();
      PaintBackground(frame);
      const int r = DrawAllItems(frame);
      frame.RestoreBitmap();
      SetCaption(SlideCaption(i, n).c_str());
      last = i;
      if (r == kStopKey || PollKey() == kStopKey) break;
    }
    ShowAnimationStatus(kSteeringStatus, 0, 0);
    PlayAnimationFrames(dc, frame, frames, last, false, Tools.IvpDelay, true);
    UpdateCaption(false, nullptr);
    frames.clear();
  }
  InvalidateLayers(kTopLayer);
  PaintLayers(dc);
  UpdateCaption(false, nullptr);
  UpdateMenuChecks(false);
}

template <class Write>
bool TPlotRWin::RunTurnExport(int32_t n, Write write) {
  if (n < 1) n = 1;
  TurnCamera camera(*this);
  BusyWhileTurning busy(*this);
  Camera.turnStep = kTwoPi / n;
  bool ok = true;
  for (int k = 0; k < n && ok; ++k) {
    ok = write(k);
    if (ok && PollKey() == kStopKey) ok = false;
    TurnObserver(1);
    ComputeViewDirection();
    InvalidateLayers(kItemLayer);
  }
  // The screen's layers were drawn at the turned camera.
  InvalidateLayers(kItemLayer);
  return ok;
}

bool TPlotRWin::ExportTurnFrames(TDC& dc) {
  if (TeXMode) return RunTurnExport(TeXFrameCount, [&](int k) { return WriteTeXFrame(dc, k); });
  if (EpsMode) return RunTurnExport(EpsFrameCount, [&](int k) { return WriteEpsFrame(dc, k); });
  if (SvgMode) return RunTurnExport(SvgFrameCount, [&](int k) { return WriteSvgFrame(dc, k); });
  return true;
}

bool TPlotRWin::ExportTurnBitmaps() {
  return RunTurnExport(BmpFrameCount, [&](int k) { return WriteBmpFrame(k); });
}

bool TPlotRWin::ExportTurnMetafiles() {
  return RunTurnExport(EmfFrameCount, [&](int k) { return WriteEmfFrame(k); });
}
