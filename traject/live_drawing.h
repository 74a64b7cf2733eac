// New trajectories drawn straight into the cached item layer and shown at
// once, without a full repaint.
#pragma once

#include "shell/ldvec.h"

class TPlotWin;
struct OrbitRecord;

// The window's live-drawing flag holds slow while a click adds its
// trajectory and is clear however the click ends.
class LiveWhileClicked {
 public:
  LiveWhileClicked(TPlotWin& w, bool slow);
  ~LiveWhileClicked();
  LiveWhileClicked(const LiveWhileClicked&) = delete;
  LiveWhileClicked& operator=(const LiveWhileClicked&) = delete;

 private:
  TPlotWin& w_;
};

// An existing record traced again into the item layer.
int DrawOrbitLive(TPlotWin& win, int itemIndex, OrbitRecord& rec);
// A new flow record of the item's first three formulas from start.
int AddFlowOrbitLive(TPlotWin& win, int itemIndex, LdVec3 start, long double t0, int direction,
                     long double duration, int width);
// A new sequence orbit of the given number of terms.
int AddSequenceOrbitLive(TPlotWin& win, int itemIndex, LdVec3 start, int width, int terms);
// A new solution of an n-th order item from its initial-value list (each
// value ended by ";"), drawn at once; the drawing's result.
int AddXdotOrbitLive(TPlotWin& win, int itemIndex, const char* values, long double t0, long double h, int order,
                     int method, int width);
// A new dy/dx solution from start (its z only kept in the record) by h.
// After a key the top layer gets no overlays.
int AddSlopeOrbitLive(TPlotWin& win, int itemIndex, LdVec3 start, long double h, int method, int width);
