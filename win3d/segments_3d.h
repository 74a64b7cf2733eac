// Straight 3D lines on every output: a segment whose hidden parts are left
// out, and an arrow of fixed screen length.
#pragma once

#include <cstdint>

#include "win3d/plot_q_win.h"

inline constexpr int kStopKeyS = 83;

// P-Q with the pen. Plain (plain set, or neither hideSegments nor boxTest):
// one projected line clipped to the view. Else n + 1 samples, those out of
// the box (boxTest) or behind surfaces (hideSegments) left out. The key
// read last: 83 when S stopped it.
int DrawSegment3D(TPlotQWin& w, TDC& dc, LdVec3 p, LdVec3 q, PenSpec pen, bool plain, bool boxTest, int n,
                  int32_t dotting);
// An arrow of screen length l (view units) ending at P, pointing along the
// projection of V; nothing when that direction has no length or P is out
// of view.
void DrawArrow3D(TPlotQWin& w, TDC& dc, LdVec3 p, LdVec3 v, long double l, int16_t colour, int16_t width);
// The key unless the window draws without polling (animation, quick redraw).
int PollKey3D(TPlotQWin& w);
