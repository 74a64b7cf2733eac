// The view-commands layer of the plot windows: between the graph layer and
// the text labels. It keeps the world lengths of the tick, dot and arrow
// sizes in step with the view.
#pragma once

#include "graph/dvk_wing.h"

class TGridWin : public TDvkWing {
 public:
  TGridWin(TWindow* parent, const char* title);

  // The base's, then ComputeTickLengths.
  void UpdateView() override;
  // TickHalfLength, DotHalfSize and ArrowLen from their pixel sizes and the
  // current scales.
  void ComputeTickLengths();
};
