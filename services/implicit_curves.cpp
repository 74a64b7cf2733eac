#include "services/implicit_curves.h"

#include <cmath>
#include <memory>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "traject/flow_step.h"
#include "traject/implicit_seeds.h"
#include "traject/orbit_tracer.h"
#include "traject/trajectory_steps.h"

namespace {

constexpr int kAttemptsPerMember = 25;
constexpr int kTrajectoryColourRole = 8;
constexpr long double kSeedTolerance3D = 0.001L;
// Intersections from this operation on live in their parameter rectangle.
constexpr int16_t kFirstRectangleOp = 152;
// In the mapper's range window such an item is not drawn.
constexpr int16_t kUnmappedFrom = 30000;

struct SearchSetup {
  int16_t codes[3] = {-1, -1, -1};
  LdVec3 origin, size;
};

// The flow codes and the box of the search; false when the item cannot be
// searched in this window.
bool ChooseFlowAndBox(TPlotWin& win, const PlotItem& item, SearchSetup& s) {
  const LdVec3 lo = item.boxMin, extent{item.boxMax.x - lo.x, item.boxMax.y - lo.y, item.boxMax.z - lo.z};
  if (item.kind == ItemKind::Intersection) {
    if (item.derivedOp < kFirstRectangleOp) {
      s = {{4, 5, 6}, lo, extent};
    } else {
      s = {{13, 4, -1},
           {item.rangeLo[0], item.rangeLo[1], 0},
           {item.rangeHi[0] - item.rangeLo[0], item.rangeHi[1] - item.rangeLo[1], 0}};
    }
  } else {
    switch (win.PlaneCode) {
      case 3: s = {{13, 4, -1}, {lo.x, lo.y, win.LevelValue}, {extent.x, extent.y, 0}}; break;
      case 5: s = {{6, -1, 12}, {lo.x, win.LevelValue, lo.z}, {extent.x, 0, extent.z}}; break;
      case 6: s = {{-1, 14, 5}, {win.LevelValue, lo.y, lo.z}, {0, extent.y, extent.z}}; break;
      default: return false;
    }
  }
  if (win.Dimension != 3) {
    const LdBox& v = win.ViewBox;
    s.origin = {v.xmin, v.ymin, 0};
    s.size = {v.xmax - v.xmin, v.ymax - v.ymin, 0};
  }
  return true;
}

// Pixels can be read back only from a screen paint's layer; a printer
// page, a metafile or a picture file has none.
bool CanReadPixels(const TPlotWin& win) {
  return !win.Printing && !win.EmfRecording && !win.TeXMode && !win.EpsMode && !win.SvgMode;
}


ImplicitSearchProbe* probe = nullptr;

int PollKey(TPlotWin& win) {
  if (!probe) return win.PollKey();
  ++probe->polls;
  return probe->keyAt ? probe->keyAt(probe->polls) : win.PollKey();
}

}  // namespace

void SetImplicitSearchProbe(ImplicitSearchProbe* p) { probe = p; }

int DrawImplicitCurve(TPlotWin& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  PlotItem& item = win.Item(itemIndex);
  const bool mapped = win.RangeWindow || win.LogAxesMode > 0;
  if (mapped && item.opt34 >= kUnmappedFrom) return 0;

  // An intersection whose sources lacked a tree has none of its own.
  if (item.kind == ItemKind::Intersection && !item.tree[3]) return 0;
  int result = DrawOrbitList(win, dc, itemIndex);
  if (win.RangeWindow && win.LogAxesMode <= 0) return result;
  if (result > 0) return result;
  if (!item.flag56) return 0;
  if (!CanReadPixels(win)) return 0;  // the request waits for the next screen paint

  const bool threeD = win.Dimension == 3;
  ExprNode* const itemF = item.tree[threeD ? 3 : 2];
  SearchSetup setup;
  const bool traced317 = item.kind == ItemKind::Intersection;
  const int replaced = item.opt34 + 2;
  if (!itemF || !ChooseFlowAndBox(win, item, setup) || (traced317 && (replaced < 0 || replaced > 2))) {
    item.flag56 = 0;
    return 0;
  }

  const bool unlimited = item.flag55 && !win.QuickRedraw;
  const int16_t savedSlot = win.ColourIndexTable[kTrajectoryColourRole];
  if (item.kind == ItemKind::Implicit || traced317) win.ColourIndexTable[kTrajectoryColourRole] = item.pen.color;
  win.Trajectory.LiveDrawing = item.periodicFlag && !win.Printing;

  int members = 0, parameter = 0;
  long double step = 0;
  if (item.familyOn) {
    members = std::abs(static_cast<int>(item.familySteps));
    parameter = item.familyLetter;
    win.Interp.SetVariable(parameter, item.familyFrom);
    if (members > 0) step = (item.familyTo - item.familyFrom) / members;
  }
  // The tracer draws in its own colour: that is the colour a drawn branch shows.
  ColorRef drawnColour = 0;
  const ColorRef* lookFor = nullptr;
  if (!threeD && item.kind == ItemKind::Implicit) {
    drawnColour = TracerColour(win, item.pen.color);
    lookFor = &drawnColour;
  }
  TreePtr F(CopyTree(itemF));
  if (win.LogAxesMode > 0) F.reset(RewriteTreeForLogAxes(win, F.get(), 0));

  for (int k = 0; k <= members && result == 0; ++k) {
    for (int attempts = 0; attempts < kAttemptsPerMember && result != 83;) {
      if (!unlimited) ++attempts;
      if (probe) {
        ++probe->seedCalls;
        probe->parameterAtSeed.push_back(parameter > 0 ? win.Interp.GetVariable(parameter) : 0.0L);
      }
      LdVec3 seed;
      bool accepted = FindImplicitSeed(win, F.get(), setup.origin, setup.size, seed) &&
                      !IsPointAlreadyDrawn(win, dc, seed, lookFor);
      if (accepted && threeD) {
        SetPointVariables(win, seed);
        ExprNode* f3 = item.tree[3];
        accepted = EvaluateTree(win.Interp, f3) && std::fabs(f3->value.re) <= kSeedTolerance3D;
        if (accepted && traced317) {
          // The height of every intersection is tree 3, whichever coordinate it gives.
          ExprNode* fixed = item.tree[2];
          accepted = fixed && EvaluateTree(win.Interp, fixed);
          if (accepted) (replaced == 0 ? seed.x : replaced == 1 ? seed.y : seed.z) = fixed->value.re;
        }
      }
      if (accepted)
        result = TraceNewOrbit(win, dc, itemIndex, seed, 0, 0, setup.codes[0], setup.codes[1], setup.codes[2],
                               win.LevelAxis, parameter, item.pen.width, -1);
      if (!win.QuickRedraw && result != 83) result = PollKey(win);
    }
    if (item.familyOn) win.Interp.AddToVariable(parameter, step);
  }

  win.Trajectory.LiveDrawing = 0;
  item.flag56 = 0;
  win.ColourIndexTable[kTrajectoryColourRole] = savedSlot;
  return result;
}
