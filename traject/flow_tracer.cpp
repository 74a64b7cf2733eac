// The flow tracer: one record followed with the Heun step, each step drawn
// (or tabulated) as it comes; its invisible forms for the end point and the
// point at a time; new records traced from a start, and an item's records
// drawn again.
#include <algorithm>
#include <cmath>
#include <memory>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "traject/drawing_aborted.h"
#include "traject/flow_step.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "traject/table_rows.h"
#include "traject/trajectory_steps.h"

namespace {

using namespace NodeCode;

constexpr int kT = LetterT - LetterAt, kU = LetterU - LetterAt;

bool IsFlow(const PlotItem& item) { return item.kind == ItemKind::Flow || item.kind == ItemKind::SpaceFlow; }

long double L1Distance(const LdVec3& a, const LdVec3& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

long double& TimeOf(TPlotWin& win) { return win.Interp.VariableTable[kT].re; }

// The five trees of a trace, owned.
struct TraceTrees {
  // owned frees the trees, while trees holds the same pointers in the plain form that HeunFlowStep
  // takes. Change a slot only through Set, or the two arrays part.
  TreePtr owned[kFlowTreeCount];
  ExprNode* trees[kFlowTreeCount] = {};
  void Set(int k, ExprNode* t) {
    owned[k].reset(t);
    trees[k] = t;
  }
};

// Field from the record's selectors (in the plane the third is 0);
// condition 1 from the restriction.
void FieldAndRestriction(TPlotWin& win, const PlotItem& item, const OrbitRecord& rec, TraceTrees& t) {
  const int16_t codes[3] = {rec.link1, rec.link2, rec.link3};
  for (int k = 0; k < 3; ++k) t.Set(k, NewFieldComponent(item, codes[k]));
  // A constant 0 as third component keeps z still, so the same three-component step serves the
  // plane.
  if (win.Dimension != 3) t.Set(2, NewNumberNode(0));
  if (item.flag50 && item.tree[3]) t.Set(3, CopyTree(item.tree[3]));
}

void RewriteForLogAxes(TPlotWin& win, TraceTrees& t) {
  t.Set(0, RewriteTreeForLogAxes(win, t.trees[0], 'X'));
  t.Set(1, RewriteTreeForLogAxes(win, t.trees[1], 'Y'));
  // The conditions are rewritten as well, so this must run after all five slots are filled.
  for (int k = 3; k < kFlowTreeCount; ++k)
    if (t.trees[k]) t.Set(k, RewriteTreeForLogAxes(win, t.trees[k], 0));
}

long double StepFromDensity(TPlotWin& win, const PlotItem& item) {
  const long double base = win.Tools.TrajectoryStep;
  // A positive density divides the base step, a negative one multiplies it. With base 0.1, density
  // 2 gives 0.05 and density -3 gives 0.3; density 0 gives a step of 0.
  return item.density > 0 ? base / item.density : base * std::fabs(static_cast<long double>(item.density));
}

bool LogAxes(const TPlotWin& win) { return win.LogAxesMode != 0; }

// The record's parameter letter takes the record's value for a trace and
// gets its own back afterwards.
class ParameterScope {
 public:
  ParameterScope(TPlotWin& win, const OrbitRecord& rec) : win_(win), letter_(rec.paramLetter) {
    // Letter 0 means no parameter: neither this constructor nor the destructor then touches the
    // variable table.
    if (letter_ <= 0 || letter_ >= kVariableCount) {
      letter_ = 0;
      return;
    }
    saved_ = win_.Interp.VariableTable[letter_];
    win_.Interp.SetVariable(letter_, rec.paramValue);
  }
  ~ParameterScope() {
    if (letter_ > 0) win_.Interp.VariableTable[letter_] = saved_;
  }

 private:
  TPlotWin& win_;
  int letter_;
  Complex saved_;
};

}  // namespace

ColorRef TracerColour(TPlotWin& win, int16_t colourIndex) {
  return win.Monochrome ? win.PaletteColor(0) : win.PaletteColor(win.EffectiveColorIndex(colourIndex));
}

bool MapPlotPoint2D(TPlotWin& win, LdVec3& p) {
  LdVec2 q{p.x, p.y};
  if (!win.MapPoint2D(q)) return false;
  p.x = q.x;
  p.y = q.y;
  return true;
}

bool MapPlotPoint(TPlotWin& win, LdVec3& p) {
  // With log axes the point passes through unmapped and counts as mapped.
  if (LogAxes(win)) return true;
  if (win.Dimension == 3) return win.MapPoint3D(p);
  return MapPlotPoint2D(win, p);
}

LdVec3 EvalSurfacePointTU(TPlotWin& win, int itemIndex, LdVec3 p) {
  if (!win.IsUsedItem(itemIndex)) return {0, 0, 0};
  PlotItem& item = win.Item(itemIndex);
  Complex* v = win.Interp.VariableTable;
  // T and U are borrowed for the surface parameters and put back below, also after a failed
  // component. T is the tracer's clock as well, so a trace would lose its time without this.
  const Complex t = v[kT], u = v[kU];
  v[kT] = Complex(p.x, 0);
  v[kU] = Complex(p.y, 0);
  LdVec3 out;
  long double* c[3] = {&out.x, &out.y, &out.z};
  bool ok = true;
  for (int k = 0; k < 3 && ok; ++k) {
    long double v;
    ok = item.tree[k] && EvaluateValue(win.Interp, item.tree[k], &v);
    if (ok) *c[k] = v;
  }
  v[kT] = t;
  v[kU] = u;
  return ok ? out : LdVec3{0, 0, 0};
}

// Follows one record from its start until a condition fails, the field stops it, the curve closes,
// the end time is reached or the stop key comes. Returns the last key polled. The last point stays
// in Trajectory.LastPoint and the time in T, so callers that need their variables unchanged must
// save them first.
int DrawOdeTrajectory(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, bool* closedOut, long double* timeOut,
                      TableText* table, int width, int decimals) {
  // Set before the early return, so the caller always finds a value here; timeOut stays untouched
  // for an unused item.
  if (closedOut) *closedOut = false;
  if (!win.IsUsedItem(itemIndex)) return 0;
  PlotItem& item = win.Item(itemIndex);
  const bool threeD = win.Dimension == 3;
  const bool paramPlane =
      item.kind == ItemKind::Intersection && item.derivedOp > 151 && !win.Trajectory.LevelCurvesWindow;
  const bool strobe = win.Trajectory.Stroboscope != 0;
  const bool timeLimited = win.Trajectory.TimeLimited != 0;
  const bool showsMapped = win.RangeWindow || LogAxes(win);
  const bool componentsMode = win.PlaneCode == win.Dimension + 9;
  const int rowKind = !threeD ? 10 : item.kind == ItemKind::Intersection ? 37 : 30;

  if (strobe && !win.Printing) win.UpdateLineWidth(dc);
  const int32_t clockStart = timeLimited ? ClockCentiseconds() : 0;

  // Pen on the dc and on the echo context.
  PenSpec pen = rec.orbitPen;
  pen.color = win.Monochrome ? 0 : static_cast<int16_t>(win.EffectiveColorIndex(rec.orbitPen.color));
  const TPen tpen = win.MakePen(pen);
  // The stroboscope's dots are markers: they take the brush.
  const TBrush brush(win.EffectiveColor(pen.color));
  TClientDC echo(win);
  dc.SelectObject(tpen);
  echo.SelectObject(tpen);
  dc.SelectObject(brush);
  echo.SelectObject(brush);
  const int32_t dotSize = win.LineWidthPx;

  TraceTrees t;
  FieldAndRestriction(win, item, rec, t);
  if (item.kind == ItemKind::Implicit || item.kind == ItemKind::ImplicitSurface) {
    const ExprNode* F = item.tree[threeD ? 3 : 2];
    const long double pixel = LogAxes(win) ? std::pow(10.0L, win.UnitsPerPixel.x) : win.UnitsPerPixel.x;
    // Condition 2 holds while |F| is below one pixel's width, which ends a trace that drifts off
    // the curve. With a pixel of 0.01, F = 0.004 gives 0.006 and goes on; F = 0.02 gives -0.01 and
    // stops.
    if (F) t.Set(4, NewNode(Minus, NewNumberNode(pixel), NewNode(Abs, nullptr, CopyTree(F))));
  }
  if (paramPlane) {
    // P.x and P.y carry t and u here, so the conditions in slots 3 and 4 are built from the item's
    // two parameter ranges and replace whatever was there.
    TreePtr x(NewCodeNode(LetterX)), y(NewCodeNode(LetterY));
    t.Set(3, NewIntervalProduct(x.get(), item.rangeLo[0], item.rangeHi[0]));
    t.Set(4, NewIntervalProduct(y.get(), item.rangeLo[1], item.rangeHi[1]));
  }
  ParameterScope parameter(win, rec);
  if (LogAxes(win)) RewriteForLogAxes(win, t);

  long double h;
  if (win.RangeWindow) {
    // A range window takes the step stored by an earlier trace instead of working out its own. The
    // other branch stores it, except with log axes.
    h = item.lastStepLength;
  } else {
    h = StepFromDensity(win, item);
    if (!LogAxes(win)) item.lastStepLength = h;
  }

  EvaluateOrbitStart(win, rec);
  const LdVec3 start{rec.startX, rec.startY, rec.startZ};
  LdVec3 P = start, previous = start;
  win.Trajectory.LastPoint = start;
  TimeOf(win) = rec.startT;
  long double timeReached = rec.startT;
  const long double endTime = rec.endT;
  // The sign of h carries the direction of time from here on.
  if (rec.startT > endTime) h = -h;

  LdVec3 Q = P;
  MapPlotPoint(win, Q);
  if (paramPlane) Q = EvalSurfacePointTU(win, itemIndex, P);
  LdVec2 S, previousS;
  win.SelectPlotCoordinates(Q, S, TimeOf(win));
  previousS = S;

  long double closing = win.CompanionLengths[0];
  if (timeLimited) {
    LdVec3 f;
    EvalVectorField3D(win, P, t.trees, &f);
    // A time-limited trace that starts where the field is weaker than 0.1 may close from six times
    // the usual distance.
    if (std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z) < 0.1L) closing *= 6;
  }
  const long double minimumLength = win.CompanionLengths[2];

  bool drawn = false, closed = false, stopped = false;
  int key = 0;
  // A stored trace of an implicit curve is drawn as it was traced, whatever
  // the view now shows: it runs on through the view's edges up to its
  // stored end, and only the parts in the view are drawn. Stopped at an
  // edge, a closed trace would lose the arc beyond (nothing traced back).
  const bool storedTrace = item.kind == ItemKind::Implicit && !threeD && !rec.orbitFlag && !showsMapped;
  bool ok = (storedTrace || win.IsInView(S)) && PointSatisfiesCondition(win, P, t.trees[3]) &&
            PointSatisfiesCondition(win, P, t.trees[4]);
  // In the parameter plane P is (t, u): the box holds its surface point.
  bool visible = threeD ? win.PointVisible(paramPlane ? Q : P) : ok && win.IsInView(S);
  long double L = 0;
  long double strobeTarget = TimeOf(win);
  const long double strobeStep = h < 0 ? -std::fabs(win.Trajectory.StrobeInterval)
                                       : std::fabs(win.Trajectory.StrobeInterval);
  win.ExportPathBegin(2000);

  auto row = [&](const LdVec3& point) {
    const long double now = TimeOf(win);
    // Intersection curves have no time column.
    AppendTableRow(win, *table, rowKind, width, decimals, rowKind == 37 ? nullptr : &now, point);
  };
  // Passes a drawn step on to the export path. A step that is not drawn breaks the path, and one
  // marked as entered adds its own first point before its end.
  auto addStep = [&](const PlaneStep& step) {
    if (!step.drawn) {
      win.ExportPathBreak();
      return;
    }
    if (step.entered) win.ExportPathAddColored(step.from, pen);
    win.ExportPathAddColored(step.to, pen);
  };
  // Beyond the end value in the trace's direction (absolute when t0 is 0).
  auto beyondEnd = [&](long double target) {
    if (rec.startT == 0) return std::fabs(endTime) < std::fabs(target);
    return h < 0 ? target < endTime : target > endTime;
  };

  if (visible) {
    win.ExportPathAddColored(S, pen);
    drawn = true;
    if (paramPlane) Q = EvalSurfacePointTU(win, itemIndex, P);
    if (table) {
      row(Q);
    } else if (win.TeXMode) {
      win.TeXBeginPlot();
    } else if (strobe) {
      LdVec2 dot;
      DrawFlowStep(win, dc, &echo, Q, &dot, S, pen.color, dotSize);
    }
  }
  // No round begins whose target lies past the end. From 0 to 1 with interval 0.3 the rounds reach
  // 0.3, 0.6 and 0.9, and 1.2 is refused.
  if (strobe && beyondEnd(strobeTarget + strobeStep)) ok = false;

  const bool unitSpeed = item.flag53 != 0, boundary = item.flag52 != 0 && !storedTrace;
  while (ok && !stopped && !closed && key != kStopKey) {
    const long double previousT = TimeOf(win);
    if (strobe) {
      strobeTarget += strobeStep;
      bool going = true;
      while (going && !stopped) {
        // A copy, because HeunFlowStep shortens the step that lands on the target; the next round
        // must begin with the full h again.
        long double hs = h;
        HeunFlowStep(win, t.trees, P, hs, strobeTarget, stopped, going, unitSpeed, boundary, paramPlane);
        L += std::fabs(hs);
      }
      // A round that ends short of its target ends the trajectory there.
      if (TimeOf(win) != strobeTarget) {
        // The exact comparison works because the shortened step sets T to the target itself.
        // Leaving here skips the dot of the unfinished round.
        ok = false;
        break;
      }
    } else {
      HeunFlowStep(win, t.trees, P, h, endTime, stopped, ok, unitSpeed, boundary, paramPlane);
      L += std::fabs(h);
    }

    if (threeD) {
      Q = paramPlane ? EvalSurfacePointTU(win, itemIndex, P) : P;
      // Tested afresh at each point, so a space curve may leave the box and come back. A level
      // curves window skips both tests.
      visible = win.Trajectory.LevelCurvesWindow || (win.PointVisible(Q) && PointInItemBox(item, Q.x, Q.y, Q.z));
    } else if (storedTrace) {
      visible = win.IsPointInView(P);
    }
    if (drawn && !visible) {
      // Ends the current piece; clearing drawn makes the next visible point begin a new one
      // instead of joining across the gap.
      win.ExportPathBreak();
      if (win.TeXMode) win.TeXEndPlot();
      drawn = false;
    }
    // P stays in the field's own coordinates, since the next step starts from it. Only the copy Q
    // is mapped for drawing.
    Q = P;
    if (visible && !MapPlotPoint(win, Q)) visible = false;
    if (visible && (ok || strobe)) {
      if (paramPlane) Q = EvalSurfacePointTU(win, itemIndex, P);
      if (drawn) {
        if (table) {
          row(Q);
        } else if (!componentsMode) {
          addStep(DrawFlowStep(win, dc, &echo, Q, &S, previousS, pen.color, dotSize));
        } else {
          DrawFlowComponentStep(win, dc, &echo, previousT, Q, previous, pen);
        }
      } else {
        // The first visible point after a gap only sets S, the start of the next segment; no line
        // comes from the hidden point before it.
        win.SelectPlotCoordinates(Q, S, TimeOf(win));
        if (win.TeXMode) win.TeXBeginPlot();
      }
      drawn = true;
      if (showsMapped && !win.IsInView(S)) visible = false;
      previousS = S;
      if (win.Trajectory.LiveDrawing && IsFlow(item) && !strobe) 
        win.DrawSolutionsInCompanions(previousT, TimeOf(win), previous, P, pen);
    }

    if (!win.SuppressKeyPolling) {
      // A waiting window event counts as the stop key. A time-limited trace gives up in the same
      // way after 10 centiseconds, but only while key polling is on.
      key = DrawingAborted(&win) ? kStopKey : win.PollKey();
      if (timeLimited && ClockCentiseconds() - clockStart > 10) key = kStopKey;
    }
    if (win.Trajectory.LiveDrawing) {
      // A delay loop that slows live drawing; volatile keeps the compiler from removing the sums
      // whose result nobody reads.
      volatile long double sink = 0;
      for (long k = 0; k < 100L * win.Tools.IvpDelay; ++k) sink = sink + std::sin(0.123456789L);
    }
    // The curve must first have run minimumLength, or its first steps, still close to the start,
    // could count as closed.
    if (L > minimumLength) closed = unitSpeed && L1Distance(P, start) < closing;
    if (closed && visible && !win.Trajectory.TimeWindow) {
      // The last segment goes to the exact start, so that no gap as wide as the closing distance
      // remains.
      Q = start;
      MapPlotPoint(win, Q);
      if (table) {
        row(Q);
      } else {
        LdVec2 s0;
        win.SelectPlotCoordinates(Q, s0, 0.0L);
        const long double now = TimeOf(win);
        // T is 0 only while this segment is drawn. It must come back, because the record's end and
        // timeOut are read from it below.
        TimeOf(win) = 0;
        addStep(DrawFlowStep(win, dc, &echo, Q, &S, previousS, pen.color, dotSize));
        TimeOf(win) = now;
      }
    }
    if (strobe && beyondEnd(strobeTarget + strobeStep)) ok = false;
    timeReached = TimeOf(win);
    previous = P;
  }

  win.ExportPathFlushColor(pen);
  if (drawn && win.TeXMode) win.TeXEndPlot();
  if (rec.orbitFlag) {
    // The first trace of a record fixes its end at the time really reached: with endT 100 and a
    // stop at 7.5, later traces run to 7.5. Clearing the flag keeps them from changing it again.
    rec.endT = TimeOf(win);
    rec.orbitFlag = 0;
  }
  timeReached = TimeOf(win);
  if (timeOut) *timeOut = timeReached;
  if (closedOut) *closedOut = closed;
  // The pen and brush are locals while dc outlives this call, so they must be deselected before
  // they are destroyed.
  dc.RestorePen();
  echo.RestorePen();
  dc.RestoreBrush();
  echo.RestoreBrush();
  win.Trajectory.LastPoint = P;
  if (IsFlow(item)) win.PreviewInCompanions(itemIndex, &rec);
  return key;
}

// Runs the ordinary tracer on a memory context and takes the end point from Trajectory.LastPoint.
// time is read as the end value unless useStoredEnd is set, and returns the time reached.
int ComputeOrbitEndPoint(TPlotWin& win, int itemIndex, OrbitRecord& rec, LdVec3* out, long double* time,
                         bool useStoredEnd) {
  const long double end = rec.endT;
  const uint8_t first = rec.orbitFlag;
  if (!useStoredEnd) rec.endT = *time;
  // The tracer moves T and the coordinate variables, so they are saved around it.
  win.Interp.SaveVariables();
  TClientDC window(win);
  TMemoryDC memory(window);
  // At least 1 by 1, for a window whose client area is empty.
  std::unique_ptr<TBitmap> bitmap = MakeBitmap(std::max(1, win.ClientWidth), std::max(1, win.ClientHeight));
  if (bitmap) memory.SelectObject(*bitmap);
  bool closed = false;
  long double reached = rec.startT;
  const int key = DrawOdeTrajectory(win, memory, itemIndex, rec, &closed, &reached, nullptr, 10, 5);
  win.Interp.RestoreVariables();
  // Only a drawing that shows the record fixes its end value.
  rec.endT = end;
  rec.orbitFlag = first;
  *out = win.Trajectory.LastPoint;
  *time = reached;
  return key;
}

// Steps to the given time without drawing, moving out itself. For an unused item out stays
// untouched. T is left at the time reached; only the parameter letter gets its value back.
void OrbitPointAtTime(TPlotWin& win, int itemIndex, OrbitRecord& rec, long double time, LdVec3* out) {
  if (!win.IsUsedItem(itemIndex)) return;
  PlotItem& item = win.Item(itemIndex);
  TraceTrees t;
  FieldAndRestriction(win, item, rec, t);
  ParameterScope parameter(win, rec);
  long double h = item.lastStepLength;
  if (LogAxes(win)) RewriteForLogAxes(win, t);
  // A record not drawn yet has no stored step: the tracer's is used.
  if (LogAxes(win) || h == 0) h = StepFromDensity(win, item);
  EvaluateOrbitStart(win, rec);
  *out = {rec.startX, rec.startY, rec.startZ};
  TimeOf(win) = rec.startT;
  // The direction comes from the record's own end, so time should lie on that side of startT.
  if (rec.startT > rec.endT) h = -h;
  // With a step of 0 the time would never advance and the loop below would not end.
  if (h == 0) return;
  bool ok = PointSatisfiesCondition(win, *out, t.trees[3]), stopped = false;
  while (ok && !stopped)
    HeunFlowStep(win, t.trees, *out, h, time, stopped, ok, item.flag53 != 0, item.flag52 != 0, false);
}

// Traces forward for direction 1, backward for -1 and both ways for 0, with a new record for each
// way.
int TraceNewOrbit(TPlotWin& win, TDC& dc, int itemIndex, LdVec3 start, long double t0, int direction, int code1,
                  int code2, int code3, int levelAxis, int parameter, int width, long double duration) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  win.Interp.SaveVariables();
  auto trace = [&](int16_t dir, bool* closed) {
    OrbitRecord* rec = NewFlowOrbit(win, itemIndex, start, t0, dir, static_cast<int16_t>(code1),
                                    static_cast<int16_t>(code2), static_cast<int16_t>(code3),
                                    static_cast<int16_t>(levelAxis), static_cast<int16_t>(parameter), width, duration);
    long double reached = 0;
    return DrawOdeTrajectory(win, dc, itemIndex, *rec, closed, &reached, nullptr, 10, 5);
  };
  bool closed = false;
  int key = 0;
  if (direction >= 0) key = trace(1, &closed);
  // A closed forward trace already covers the whole curve, and a stop key cancels the rest, so
  // neither is followed by a backward one.
  if (direction <= 0 && key != kStopKey && !closed) {
    bool backClosed = false;
    key = trace(-1, &backClosed);
  }
  win.Interp.RestoreVariables();
  return key == kStopKey ? kStopKey : 0;
}

int DrawOrbitList(TPlotWin& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  PlotItem& item = win.Item(itemIndex);
  const int n = CountOrbitRecords(item.orbits);
  if (n == 0) return 0;
  // The list is newest first; drawn oldest first.
  std::unique_ptr<OrbitRecord*[]> order(new OrbitRecord*[n]);
  int k = n;
  // Filled from the back: of three records the newest goes to slot 2 and the oldest to slot 0,
  // leaving k at 0.
  for (OrbitRecord* r = item.orbits; r && k > 0; r = r->next) order[--k] = r;
  const bool levelFilter =
      win.Trajectory.LevelCurvesWindow && win.LevelAxis > 0 && !win.ShowingIntersections;
  for (int i = k; i < n; ++i) {
    OrbitRecord& rec = *order[i];
    // Only records started on the shown level along the same axis are drawn. The negated test also
    // skips a start coordinate that is not a number.
    if (levelFilter && (rec.axisCode != win.LevelAxis ||
                        !(std::fabs(OrbitStartCoordinate(rec) - win.LevelValue) < win.LevelTolerance)))
      continue;
    bool closed = false;
    long double reached = 0;
    const int key = DrawOdeTrajectory(win, dc, itemIndex, rec, &closed, &reached, nullptr, 10, 5);
    // Any key left by a trace ends the list, not only the stop key.
    if (key != 0) return key;
  }
  return 0;
}
