// The parameter animations: a continuous one (with @ in real time on the
// timer), one in whole steps and one that renders its frames first and then
// plays them. Each runs inside its command: the input queue holds every
// message meanwhile, the loop takes the keys and the window events it
// steers by, and the rest runs once the animation has returned (a close
// then asks to save as usual).
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/dc.h"
#include "platform/input_queue.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "traject/drawing_aborted.h"

namespace {

constexpr int kOutOfMemory = 3;
constexpr int kStatusStopOnly = 1;    // "pressione S para sair"
constexpr int kStatusSteering = 5;    // "S=sair P=pausa R=rápido L=lento"
constexpr int kSlideNumberString = 607;  // "slide # "
constexpr unsigned kTimerPeriodMs = 50;
// 24 * 60 * 60 * 100, the span by which the clock falls back at midnight.
constexpr int32_t kCentisecondsPerDay = 8640000;
constexpr long double kSpeedUp = 1.25L, kSlowDown = 0.8L;
constexpr int kStepDelayChange = 50;
constexpr int kFrameDelayChange = 5;
// How long a pause sleeps before it looks for a lost activation again.
constexpr int kPauseWaitMs = 100;
// What ends a pause's sleep early: a key, a close, a size change or a right click. Other messages
// do not wake it.
constexpr unsigned kPauseWakeKinds = kKeyMessageKinds | MessageKindBit(TMessage::Close) |
                                     MessageKindBit(TMessage::Size) | MessageKindBit(TMessage::RButtonDown);

// The end steps every exit runs: on S, on a window event, on an exception.
// The mouse is not grabbed: the input queue already holds every click until
// the animation has returned, and a grab would keep the window manager from
// seeing a click on the close box.
struct AnimationRun {
  // The animations declare the run before their device contexts, so it is destroyed after them.
  // The bitmaps in frames therefore outlive the context they are selected into, also when an
  // exception unwinds the function.
  explicit AnimationRun(TPlot0Win& w, bool quick) : w(w) {
    w.SetFocus();
    if (quick) w.QuickRedraw = 1;
  }
  ~AnimationRun() {
    w.ReleaseCapture();
    w.KillTimer(kAnimationTimerId);
    w.QuickRedraw = 0;
    frames.clear();
    w.UpdateCaption(false, nullptr);
  }
  AnimationRun(const AnimationRun&) = delete;
  AnimationRun& operator=(const AnimationRun&) = delete;
  TPlot0Win& w;
  std::vector<std::unique_ptr<TBitmap>> frames;
};

int SlidesOf(const TPlot0Win& w, int p) {
  // Counts come from documents: below 1 would divide by zero.
  const int32_t n = w.SlideCounts[p];
  return n >= 1 ? n : kDefaultSlideCount;
}

}  // namespace

// Marks what moves together with p and gives the index span that covers it. With parameters 1 and
// 3 linked and p = 3, both are selected, first is 1 and last is 3, so loops over the span must
// still skip 2. If p itself is not linked, it moves alone.
void TPlot0Win::SelectAnimatedParams(bool selected[kLinkedParameterCount], int& first, int p, int& last) const {
  first = -1;
  last = -1;
  for (int i = 0; i < kLinkedParameterCount; ++i) {
    // @ is never linked: it always moves alone.
    selected[i] = i == p || (i > 0 && p > 0 && LinkedParameters[i] && LinkedParameters[p]);
    if (!selected[i]) continue;
    if (first < 0) first = i;
    last = i;
  }
}

// Draws one frame for the current parameter values. Ranges are evaluated again and implicit traces
// dropped before the items are drawn, because both may depend on the values just changed. The
// result is that of DrawAllItems, and callers compare it with kStopKey. After a stop the overlays
// are drawn only if overlaysAfterStop asks for them.
int TPlot0Win::DrawAnimationFrame(TDC& dc, int p, bool overlaysAfterStop, bool companions) {
  PaintBackground(dc);
  ReevaluateAllRanges();
  InvalidateImplicitTraces(p);
  const int r = DrawAllItems(dc);
  if (r != kStopKey || overlaysAfterStop) PaintOverlays(dc);
  if (companions) RepaintCompanions();
  return r;
}

// Folds an abort by a window event into kStopKey, so the loops need a single test for both ways to
// end. A waiting key is returned before the abort is looked at.
int TPlot0Win::AnimationKey() {
  const int key = PollKey();
  if (key) return key;
  return DrawingAborted(this) ? kStopKey : 0;
}

// Returns true when P resumes the animation and false when it must end. The frame is finished with
// its overlays and copied first, since the main loop copies it to the window only after its key
// handling and the pause would otherwise show the previous frame.
bool TPlot0Win::PauseAnimation(TDC& window, TDC& frame) {
  PaintOverlays(frame);
  window.BitBlt(0, 0, ClientWidth, ClientHeight, frame, 0, 0, SRCCOPY);
  for (;;) {
    if (PollKey() == 'P') return true;
    if (DrawingAborted(this)) return false;
    WaitForWindowMessage(this, kPauseWakeKinds, kPauseWaitMs);
  }
}

// Moves the selected parameters step by step, draws each state into an off-screen bitmap and
// copies that to the window. It writes straight into the variable table and restores nothing, so
// the parameters keep the values at which the animation stopped.
void TPlot0Win::AutoAnimateParams(int p, bool bounce, bool stopAtValue, long double stopValue) {
  if (p < 0 || p >= kLinkedParameterCount) return;
  Complex* current = Interp.VariableTable;
  const Complex* low = Interp.ParameterLowBounds;
  const Complex* high = Interp.ParameterHighBounds;
  if (RealTimeAnimation && stopAtValue && current[0].re + 1e-13L > stopValue) {
    // Already there; the mode would otherwise stay on for the next animation.
    RealTimeAnimation = 0;
    return;
  }
  try {
    AnimationRun run(*this, true);
    // Without a timer the animation still runs, but in plain steps and with the steering keys.
    if (RealTimeAnimation && !SetTimer(kAnimationTimerId, kTimerPeriodMs)) RealTimeAnimation = 0;
    const bool realTime = RealTimeAnimation != 0;
    long double start = current[0].re;
    const int slides = SlidesOf(*this, p);
    long double step[kLinkedParameterCount];
    for (int i = 1; i < kLinkedParameterCount; ++i) {
      // A range of 0 to 10 with 50 slides and SpeedFactor 1 gives a step of 0.2. An empty or
      // reversed range gives no usable step, so the next line falls back to 1 / slides, here 0.02.
      step[i] = SpeedFactor * (high[i].re - low[i].re) / slides;
      if (step[i] < 1e-16L) step[i] = 1.0L / slides;
    }
    // The imaginary part of @ holds the step that an earlier real-time run measured, stored at its
    // end. Before any calibration the step starts at 0.1.
    step[0] = Calibrated ? current[0].im : 0.1L;
    bool selected[kLinkedParameterCount];
    int first, last;
    SelectAnimatedParams(selected, first, p, last);
    run.frames.push_back(MakeBitmap(ClientWidth, ClientHeight));
    if (!run.frames.back()) throw std::bad_alloc();
    TClientDC window(*this);
    TMemoryDC frame(window);
    frame.SelectObject(*run.frames.back());
    frame.SetBkColor(BackgroundColor());
    ShowAnimationStatus(realTime ? kStatusStopOnly : kStatusSteering, 0, 0);
    int32_t t0 = ClockCentiseconds();
    for (bool stop = false; !stop;) {
      for (int i = first; i <= last; ++i) {
        if (!selected[i]) continue;
        long double v = current[i].re + step[i];
        // @ has no bounds here and runs on. The other parameters turn back or jump to the opposite
        // end.
        if (i > 0) {
          // At a bounce the value stays for one frame.
          if (v > high[i].re) {
            if (bounce) {
              v -= step[i];
              step[i] = -step[i];
            } else {
              v = low[i].re;
            }
          }
          if (v < low[i].re) {
            if (bounce) {
              v -= step[i];
              step[i] = -step[i];
            } else {
              v = high[i].re;
            }
          }
        }
        current[i].re = v;
      }
      bool reached = false;
      if (Calibrated && stopAtValue && realTime && current[0].re > stopValue) {
        current[0].re = stopValue;
        start = stopValue;
        reached = stop = true;
      }
      TMessage tick;
      // The last frame stays at the stop value.
      if (realTime && !reached && PeekWindowMessage(this, MessageKindBit(TMessage::Timer), &tick, true) &&
          tick.code == static_cast<int>(kAnimationTimerId)) {
        const int32_t t = ClockCentiseconds();
        // Started one second before midnight, t0 is 8639900. A tick one second after it reads t =
        // 100, t0 becomes -100 and e is 200, the two seconds that really passed.
        if (t < t0 && t0 > 0) t0 -= kCentisecondsPerDay;  // midnight passed
        const int32_t e = t - t0;
        const long double d = std::fabs(current[0].re - start);
        // Scales the step so that as many frames as before would cover the elapsed seconds. If @
        // moved 0.5 in steps of 0.1 while 2 seconds passed, the step becomes 0.1 * 2 / 0.5 = 0.4.
        // The test on d keeps a still @ from dividing by zero.
        if (d > 1e-16L) step[0] = step[0] * e * 0.01L / d;
        Calibrated = 1;
        // Puts @ on the clock itself. The calibrated step merely carries it between ticks, so its
        // errors do not add up.
        current[0].re = start + e * 0.01L;
      }
      if (DrawAnimationFrame(frame, p, true, true) == kStopKey) stop = true;
      {
        bool moved[kLinkedParameterCount];
        for (int i = 0; i < kLinkedParameterCount; ++i) moved[i] = selected[i];
        // The clock moves @ even when another parameter is the animated one.
        if (realTime) moved[0] = true;
        AnimatedParametersMoved(moved, true);
      }
      const int key = AnimationKey();
      if (key == kStopKey) {
        // In real time the stop is the one key that counts. Reversing, pausing or changing the
        // speed would break the tie to the clock.
        stop = true;
      } else if (!realTime) {
        if (key == ' ') {
          for (int i = first; i <= last; ++i) step[i] = -step[i];
        } else if (key == 'R' || key == 'L') {
          const long double f = key == 'R' ? kSpeedUp : kSlowDown;
          // SpeedFactor is a member, so the chosen speed carries over to the next animation, while
          // the current steps are scaled separately. The factors 1.25 and 0.8 cancel: R followed
          // by L returns to the old speed.
          SpeedFactor *= f;
          for (int i = first; i <= last; ++i) step[i] *= f;
        } else if (key == 'P' && !PauseAnimation(window, frame)) {
          stop = true;
        }
      }
      // In real time nothing is shown until a first tick has calibrated the step, so frames at a
      // guessed speed stay off the screen.
      if (!realTime || Calibrated) window.BitBlt(0, 0, ClientWidth, ClientHeight, frame, 0, 0, SRCCOPY);
    }
    frame.RestoreBitmap();
    if (realTime) {
      KillTimer(kAnimationTimerId);
      // Kept for the next run's first step. The absolute value makes that run start forwards.
      current[0].im = std::fabs(step[0]);
    }
  } catch (const std::bad_alloc&) {
    RealTimeAnimation = 0;
    ErrorBox(kOutOfMemory);
  }
  RealTimeAnimation = 0;
  // The run has been destroyed by now, which cleared QuickRedraw, so this last drawing is not a
  // quick one.
  InvalidateLayers(kItemLayer);
  TClientDC dc(*this);
  PaintLayers(dc);
  UpdateCaption(false, nullptr);
  UpdateMenuChecks(false);
}

// Steps p through low + k with k from 0 to n. Linked parameters do not follow here. As in the
// continuous animation, p keeps its last value.
void TPlot0Win::AutoAnimateIntegerParam(int p, bool bounce, int n) {
  if (p < 0 || p >= kLinkedParameterCount) return;
  Complex* current = Interp.VariableTable;
  const long double low = Interp.ParameterLowBounds[p].re;
  try {
    AnimationRun run(*this, true);
    // Starts from the whole step nearest to the current value. A value outside the range is
    // brought back by the tests in the first pass.
    int k = RoundToInt(current[p].re - low);
    int direction = 1;
    run.frames.push_back(MakeBitmap(ClientWidth, ClientHeight));
    if (!run.frames.back()) throw std::bad_alloc();
    TClientDC window(*this);
    TMemoryDC frame(window);
    frame.SelectObject(*run.frames.back());
    frame.SetBkColor(BackgroundColor());
    ShowAnimationStatus(kStatusSteering, 0, 0);
    for (bool stop = false; !stop;) {
      k += direction;
      if (k > n) {
        // With n = 3 a bounce runs 0 1 2 3 2 1 0 1, without showing an end twice, and a wrap runs
        // 0 1 2 3 0 1.
        k = bounce ? n - 1 : 0;
        if (bounce) direction = -1;
      } else if (k < 0) {
        k = bounce ? 1 : n;
        if (bounce) direction = 1;
      }
      // Fewer than two values: the parameter stays at L.
      if (n < 1) k = 0;
      current[p].re = low + k;
      if (DrawAnimationFrame(frame, p, true, true) == kStopKey) stop = true;
      {
        bool moved[kLinkedParameterCount] = {};
        moved[p] = true;
        AnimatedParametersMoved(moved, true);
      }
      const int key = AnimationKey();
      if (key == kStopKey) {
        stop = true;
      } else if (key == ' ') {
        direction = -direction;
      } else if (key == 'R') {
        // The delay stops at 0: three presses take 120 to 70, 20 and 0. It is a member and stays
        // set for later animations.
        AnimationDelay = AnimationDelay > kStepDelayChange ? AnimationDelay - kStepDelayChange : 0;
      } else if (key == 'L') {
        AnimationDelay += kStepDelayChange;
      } else if (key == 'P' && !PauseAnimation(window, frame)) {
        stop = true;
      }
      BusyDelay(AnimationDelay);
      window.BitBlt(0, 0, ClientWidth, ClientHeight, frame, 0, 0, SRCCOPY);
    }
    frame.RestoreBitmap();
  } catch (const std::bad_alloc&) {
    ErrorBox(kOutOfMemory);
  }
  InvalidateLayers(kItemLayer);
  TClientDC dc(*this);
  PaintLayers(dc);
  UpdateCaption(false, nullptr);
  UpdateMenuChecks(false);
}

// Returns as many bitmaps as memory allows, which may be fewer than count or none, so callers must
// go by the size of the result. The caller owns them.
std::vector<std::unique_ptr<TBitmap>> TPlot0Win::MakeAnimationFrames(int count) {
  std::vector<std::unique_ptr<TBitmap>> frames;
  // Four bytes for each pixel, widened before multiplying so that a large window cannot overflow
  // an int. At 1000 by 500 a frame takes 2000000 bytes, and a budget of 64000000 holds 32 of them.
  const unsigned long long bytes =
      static_cast<unsigned long long>(ClientWidth > 0 ? ClientWidth : 1) * (ClientHeight > 0 ? ClientHeight : 1) * 4;
  const unsigned long long budget = DrawingMemoryBudget();
  unsigned long long used = 0;
  for (int f = 0; f < count; ++f) {
    // A frame past the budget counts as one that cannot be made.
    if (used + bytes > budget) break;
    std::unique_ptr<TBitmap> b = MakeBitmap(ClientWidth, ClientHeight);
    if (!b) break;
    frames.push_back(std::move(b));
    used += bytes;
  }
  return frames;
}

// Shows frames 0 to n until stopped, where n must be a valid index. The delay is a reference, so
// changes by L and R reach the caller's setting.
void TPlot0Win::PlayAnimationFrames(TDC& window, TMemoryDC& frame, const std::vector<std::unique_ptr<TBitmap>>& frames,
                                    int n, bool bounce, int32_t& delay, bool ctrlEnds) {
  int index = 0, direction = 1;
  for (;;) {
    frame.SelectObject(*frames[index]);
    window.BitBlt(0, 0, ClientWidth, ClientHeight, frame, 0, 0, SRCCOPY);
    frame.RestoreBitmap();
    // Sends the copied frame to the screen before the delay, so that it is seen for the whole
    // wait.
    if (auto* screen = dynamic_cast<TClientDC*>(&window)) screen->Flush();
    // One frame: it stays until S.
    if (n > 0) {
      index += direction;
      if (index < 0) {
        index = bounce ? 1 : n;
        if (bounce) direction = 1;
      } else if (index > n) {
        index = bounce ? n - 1 : 0;
        if (bounce) direction = -1;
      }
    }
    if (delay > 0) BusyDelay(delay);
    const int key = AnimationKey();
    if (key == kStopKey || (ctrlEnds && key == VK_CONTROL)) break;
    if (key == ' ') direction = -direction;
    if (key == 'L') delay += kFrameDelayChange;
    // Never lowers the delay to zero or below: 12 goes to 7, then 2, and stays there.
    if (key == 'R' && delay > kFrameDelayChange) delay -= kFrameDelayChange;
  }
}

// Renders one bitmap per state from the low to the high bounds, then plays them. Unlike the live
// animations it works on saved variables and puts them back at the end, also after a stop or an
// exception.
void TPlot0Win::AutoAnimateFrames(int p, bool bounce, int lastFrame) {
  if (p < 0 || p >= kLinkedParameterCount || lastFrame < 0) return;
  Complex* current = Interp.VariableTable;
  const Complex* low = Interp.ParameterLowBounds;
  const Complex* high = Interp.ParameterHighBounds;
  bool saved = false;
  bool moved[kLinkedParameterCount] = {};
  try {
    AnimationRun run(*this, false);
    run.frames = MakeAnimationFrames(lastFrame + 1);
    // Fewer frames than asked for may exist. The steps below divide by this n, so the whole range
    // is still covered, only more coarsely.
    const int n = static_cast<int>(run.frames.size()) - 1;
    if (n < 0) return;
    bool selected[kLinkedParameterCount];
    int first, last;
    SelectAnimatedParams(selected, first, p, last);
    for (int i = 0; i < kLinkedParameterCount; ++i) moved[i] = selected[i];
    // Saves nest: the item drawers save and restore around every item.
    Interp.SaveVariables();
    // Tells the code after the try block that there are values to restore. An exit before this
    // point must not restore, as it would undo a save it did not make.
    saved = true;
    long double step[kLinkedParameterCount] = {};
    // A single frame keeps step 0 and shows the low bounds, which also avoids a division by zero.
    for (int i = first; i <= last && n > 0; ++i) {
      step[i] = (high[i].re - low[i].re) / n;
      if (step[i] < 1e-16L) step[i] = 1.0L / n;
    }
    TClientDC window(*this);
    TMemoryDC frame(window);
    frame.SetBkColor(BackgroundColor());
    bool play = true;
    for (int f = 0; f <= n && play; ++f) {
      for (int i = first; i <= last; ++i)
        if (selected[i]) current[i].re = low[i].re + step[i] * f;
      frame.SelectObject(*run.frames[f]);
      char caption[64] = "";
      LoadString(kSlideNumberString, caption, sizeof caption);
      char numbers[32];
      std::snprintf(numbers, sizeof numbers, "%d/%d", f + 1, n + 1);
      AppendBounded(caption, sizeof caption, numbers);
      SetCaption(caption);
      if (DrawAnimationFrame(frame, p, false, false) == kStopKey) play = false;
      // The drawers take S themselves; a window event ends it here.
      if (play && AnimationKey() == kStopKey) play = false;
      frame.RestoreBitmap();
    }
    if (play) {
      ShowAnimationStatus(kStatusStopOnly, 0, 0);
      PlayAnimationFrames(window, frame, run.frames, n, bounce, FrameDelay, false);
    }
  } catch (const std::bad_alloc&) {
    ErrorBox(kOutOfMemory);
  }
  if (!saved) return;
  // Must come before the ranges are evaluated again, or they would follow the last frame's values.
  Interp.RestoreVariables();
  // Ranges and implicit traces follow the restored values again.
  ReevaluateAllRanges();
  InvalidateImplicitTraces(p);
  AnimatedParametersMoved(moved, false);
  InvalidateLayers(kTopLayer);
  TClientDC dc(*this);
  PaintLayers(dc);
  UpdateCaption(false, nullptr);
  UpdateMenuChecks(false);
}
