// What the curve renderers of the 2D window share: the window state they
// ask about, the sample count, the stroke (pen up and down on every output)
// and the family loop with its member-by-member display.
#pragma once

#include <cstdint>

#include "interp/interpreter_host.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "shell/ldvec.h"

class TPlot0Win;

// The sample count never passes this, so that N + 11 stays an int.
inline constexpr int32_t kMaxCurveSteps = 2147483547;
// The export polyline holds at most this many points; a longer stroke is
// written in pieces.
inline constexpr int32_t kMaxExportPathPoints = 1000000;


// The log-axes window and the mapper's range window carry every point
// through their coordinate map.
bool IsMappingWindow(const TPlot0Win& win);
// Every 2D window but the guessing game keeps the derivative trees.
bool KeepsDerivativeTrees(const TPlot0Win& win);
// The key polled between samples: 0 while polling is suspended.
int PollUnlessSuspended(TPlot0Win& win);
bool KeyPollingSuspended(const TPlot0Win& win);
// The excluded mark of the mapper's domain window on an item.
inline bool ExcludedFromRange(const PlotItem& item) { return item.opt34 >= 30000; }
// A marker size as stored: the long double truncated toward zero.
int32_t MarkerSize(long double stored);
// N0 of the density: d (W + 1) for d > 0, (W + 1) div |d| for d < 0, at
// least 1 and at most kMaxCurveSteps.
int32_t DensitySteps(const TPlot0Win& win, int16_t density);
// The curve's pen: the effective colour index (0 in monochrome), the
// item's width and style.
PenSpec CurvePen(const TPlot0Win& win, const PlotItem& item);

// One member's strokes: samples that pass go to the active output, a
// failing one ends the stroke. On EPS and SVG the points gather in the
// export polyline, written at End.
class CurveStroke {
 public:
  // dotColour >= 0: the samples are dots of that colour (not on PicTeX).
  CurveStroke(TPlot0Win& win, TDC& dc, PenSpec pen, int16_t dotColour);
  // Opens the polyline for steps + 1 samples, at most maxPoints.
  void Begin(int64_t steps, int32_t maxPoints = kMaxExportPathPoints - 1);
  // The pen goes down at a mapped point drawn on no output: the next
  // sample is joined to it on the device only.
  void StartAt(LdVec2 mapped);
  // The unmapped point of a sample that evaluated: mapped, tested against
  // the view and drawn, or the stroke ends.
  void Add(LdVec2 point);
  // The stroke ends before the next passing sample.
  void Break();
  // Writes the polyline with the pen and closes the PicTeX plot.
  void End();

 private:
  void Export(LdVec2 world, TPoint pixel);
  TPlot0Win& win_;
  TDC& dc_;
  PenSpec pen_;
  int16_t dotColour_;
  bool down_ = false;
  TPoint previous_{};  // the pixel of the last point drawn
  bool previousInside_ = false;
  int32_t capacity_ = 0;
};

// The family of the item: member k = 0 .. |steps| with the family letter
// stepped from its start, each drawn while the key is 0; after each, a
// family shown member by member is copied to the window and waits.
template <class Member>
void ForEachFamilyMember(TPlot0Win& win, TDC& dc, const PlotItem& item, int& key, Member member);
// A family with negative steps shows each member: the drawing is copied to
// the window's client area (only when dc is its item layer) and the family
// delay waited.
void ShowFamilyMember(TPlot0Win& win, TDC& dc, const PlotItem& item);
void StartFamily(TPlot0Win& win, const PlotItem& item, int* members, long double* step);
void StepFamily(TPlot0Win& win, const PlotItem& item, long double step);

template <class Member>
void ForEachFamilyMember(TPlot0Win& win, TDC& dc, const PlotItem& item, int& key, Member member) {
  int members = 0;
  long double step = 0;
  StartFamily(win, item, &members, &step);
  for (int k = 0; k <= members && key == 0; ++k) {
    member();
    StepFamily(win, item, step);
    if (item.familyOn && item.familySteps < 0 && key != kStopKey) ShowFamilyMember(win, dc, item);
  }
}
