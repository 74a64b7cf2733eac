#include "traject/item_trajectories.h"

#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "traject/orbit_tracer.h"
#include "traject/recursive_sequences.h"
#include "traject/xdot_equations.h"

namespace {

// Items the mapper's domain window excludes are not shown where mapped
// images are.
bool HiddenInMappedWindow(const TPlotWin& win, const PlotItem& item) {
  return (win.RangeWindow || win.LogAxesMode != 0) && item.opt34 >= 30000;
}

// Members 0 .. |count| while the result is 0, the family letter from the
// first value by (last - first) / |count|; it ends one step past the last.
template <class Member>
int ForEachMember(TPlotWin& win, const PlotItem& item, Member member) {
  if (HiddenInMappedWindow(win, item)) return 0;
  int members = 0;
  long double step = 0;
  if (item.familyOn) {
    win.Interp.SetVariable(item.familyLetter, item.familyFrom);
    members = item.familySteps < 0 ? -item.familySteps : item.familySteps;
    if (members > 0) step = (item.familyTo - item.familyFrom) / members;
  }
  int result = 0;
  for (int k = 0; k <= members && result == 0; ++k) {
    result = member();
    if (item.familyOn) win.Interp.AddToVariable(item.familyLetter, step);
  }
  return result;
}

}  // namespace

int DrawXdotOrbits(TPlotWin& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  for (OrbitRecord* r = win.Item(itemIndex).orbits; r; r = r->next)
    if (const int result = DrawXdotTrajectory(win, dc, itemIndex, *r, nullptr, 10, 5)) return result;
  return 0;
}

int DrawSequenceItem(TPlotWin& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  return ForEachMember(win, win.Item(itemIndex), [&] {
    for (OrbitRecord* r = win.Item(itemIndex).orbits; r; r = r->next)
      if (const int result = DrawRecursiveOrbit(win, dc, itemIndex, *r, nullptr, 8, 4)) return result;
    return 0;
  });
}

int DrawFlowItem(TPlotWin& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  return ForEachMember(win, win.Item(itemIndex), [&] {
    const int result = win.DrawDirectionField(dc, itemIndex);
    return result != 0 ? result : DrawOrbitList(win, dc, itemIndex);
  });
}

int DrawXdotItem(TPlotWin& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  // Not a family; only the mapped windows' exclusion applies.
  if (HiddenInMappedWindow(win, win.Item(itemIndex))) return 0;
  return DrawXdotOrbits(win, dc, itemIndex);
}
