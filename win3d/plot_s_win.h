// The 3D companion window of a 2D window, in which its surfaces of
// revolution and cross-section solids are shown: its own inventory,
// variables and user functions. Until the 3D window proper exists this
// stands in for it as a plot window of dimension 3 whose 3D operations
// record that they were called.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/plot11_win.h"

class TPlotSWin : public TPlot11Win {
 public:
  TPlotSWin(TWindow* parent, const char* title);

  // Set while the window is hidden by its user; the 2D window shows it
  // again and clears the flag.
  uint8_t HiddenByUser = 0;

  virtual void AutoBox3D() { Calls.push_back("AutoBox3D"); }
  virtual void FitViewToBox() { Calls.push_back("FitViewToBox"); }
  virtual void ItemBoxDialog(int item, int mode);
  virtual void OpenLevelCurves(int item);
  void ItemEdited(int16_t item, bool recompute) override;
  // Appends a parametric surface (x, y, z) over ranges t low, t high, u
  // low, u high with the grid counts, compiled; false when it has no room.
  virtual bool AddParametricSurface(const char* x, const char* y, const char* z, const long double ranges[4],
                                    const uint16_t grid[2]);

  // The 3D operations called, in order, with their item where they take one.
  std::vector<std::string> Calls;
};
