// The sample loop the polar and parametric renderers share: trees 1 and 0
// over [t min, t max], the families, the end circles.
#pragma once

#include <functional>

#include "platform/dc.h"
#include "shell/ldvec.h"

class TPlot0Win;
struct PlotItem;

struct ParameterCurve {
  int variable = 0;               // set with SetVariable for each sample
  bool writeRealPart = false;     // only the real part of the variable is written
  bool positiveRadius = false;    // tree 2 must be above 0
  bool readCircles = true;
  bool circlesOnlyInView = false;
  int16_t penWidth = 0;           // the width of this call
  bool dots = false;
  // After each member's strokes are written.
  std::function<void(int key)> afterMember;
};

int DrawParameterCurve(TPlot0Win& win, TDC& dc, int index, const ParameterCurve& curve);
