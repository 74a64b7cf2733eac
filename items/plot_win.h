// The plotting layer of every plot window: the inventory of items with its
// companion arrays, the usage table, the tool settings that the later
// layers and the document keep, and the operations through which the item
// code calls the layers above it.
//
// Files: plot_item.* (the record and its kinds), plot_item_codec.*,
// orbit_record.*, marked_points.*, orbit_list_codec.* (the two lists and
// their stored form), inventory.* (the arrays), usage_table.*,
// equation_difference.*, item_compiler.* (texts to trees) and
// derived_expressions.* (the trees built from them), item_text.* (the line
// of an item), eval_text_labels.cpp (evaluated labels, the point list),
// item_routines.* (small routines the tools share), projection.cpp (item
// coordinates to the view's world), layered_paint.cpp (the item and top
// layers), point_visibility.cpp, segment_output.cpp (segments, polylines
// and the coordinate readout), sketch.* (the freehand sketch), plot_win.cpp
// (this class).
#pragma once

#include <cstdint>

#include "interp/plot_records.h"
#include "interp/ui/func_win.h"
#include "items/camera_state.h"
#include "items/integration_state.h"
#include "items/inventory.h"
#include "items/usage_table.h"
#include "platform/gdi_objects.h"
#include "platform/types.h"

struct OrbitRecord;
class TableText;
struct SketchNode;
struct ShadeRecord;
struct RegionRecord;

inline constexpr int kRememberedPairCount = 100;
inline constexpr int kBarCount = 40;
// The node code of the trajectory engine's time leaf.
inline constexpr uint16_t kTimeLeafCode = 139;

// The mapper's domain grid.
struct MapGridSettings {
  uint8_t GridOn = 1;
  LdBox Cartesian{-5, 5, -5, 5};
  LdBox Polar{0, 5, 0, 0};  // radius, then angle
  int16_t LineCounts[4] = {10, 10, 10, 12};
};

// Points of a curve collected while EPS or SVG is written, so that each
// unbroken run becomes one path. The arrays exist only between the begin
// and the flush of the segment output.
struct ExportPathBuffer {
  LdVec2* WorldPoints = nullptr;  // while EPS is on
  TPoint* PixelPoints = nullptr;  // while SVG is on
  uint8_t* BreakFlags = nullptr;  // 1: the stroke ends after this point
  int32_t Capacity = 0;           // the arrays hold Capacity + 1 entries
  int32_t Last = -1;              // -1: empty or not begun
};

// Entries of NewItemDefaults::ArrowSize; explicit curves share the web
// diagram's.
enum NewItemArrowSlot : int {
  kParametricArrowSlot = 0,
  kSegmentArrowSlot = 1,
  kSpaceCurveArrowSlot = 2,
  kSpaceLineArrowSlot = 3,
  kExplicitArrowSlot = 4,
};

// What a new item gets; the item editor and the family dialogs update it.
struct NewItemDefaults {
  int16_t Counter = 0;  // DefaultItemColor turns it into the next colour
  int16_t FixedColor = -1;
  int16_t PenWidth = 1;
  int16_t PointSize = 2;
  int16_t PointStyle = 1;
  int16_t FieldLength = 15;  // tenths
  int16_t FieldColumns2D = 20;
  int16_t FieldColumns3D = 9;
  int16_t ArrowSize[5] = {};  // 203, 205, 304, 308, web; size - 10
  int16_t NthOrder = 5;
  uint8_t SequenceArrows = 0;
  uint8_t SequenceConnect = 0;
  int16_t FamilySteps = 20;
};

// Settings of the tools that the document keeps.
struct ToolSettings {
  long double TrajectoryStep = 0.1L;
  int32_t Darts = 10000;
  int32_t IvpDelay = 400;
  int16_t SketchPenWidth = 1;
  int32_t BarPositions[kBarCount];
  int32_t BarPages[kBarCount];
  ToolSettings() {
    for (int i = 0; i < kBarCount; ++i) {
      BarPositions[i] = 100;
      BarPages[i] = 10;
    }
  }
};

// How trajectories are traced and drawn in this window (the settings
// dialog and the trajectory menus change them).
struct TrajectorySettings {
  uint8_t StopOnReversal = 0;
  // The x(t), y(t), z(t) companions: no null-vector or reversal stop there.
  uint8_t TimeWindow = 0;
  uint8_t Stroboscope = 0;
  long double StrobeInterval = 6.283185307179586476925286766559L;
  // Slow drawing: each step also goes to the echo context.
  uint8_t LiveDrawing = 0;
  // Level-curve drawing and the 3D overlay: a trace gets a tenth of a second.
  uint8_t TimeLimited = 0;
  uint8_t LevelCurvesWindow = 0;
  // Where the last trace ended.
  LdVec3 LastPoint;
};

class TPlotWin : public TFuncWin {
 public:
  TPlotWin(TWindow* parent, const char* title);
  ~TPlotWin() override;

  void Destroy(int retVal = 0) override;
  void SetupWindow() override;
  void FontChanged(int index) override;
  void UpdateView() override;
  // Every plotting window copies and exports its picture as a metafile.
  bool CanCopyPicture() override { return true; }
  // ItemColours belongs to the own inventory; a shared one leaves it null.
  int ItemColourCount() const override {
    return OwnsInventory && ItemColours ? OwnInventory.LastAllowedIndex + 1 : 0;
  }

  // ---- the inventory ----------------------------------------------------------
  PlotItem& Item(int i) { return Inv->Items[i]; }
  // Indices stored in items and labels come from documents.
  bool IsUsedItem(int i) const { return i >= 0 && i <= Inv->LastUsedIndex; }
  // True while an item can be appended; else false, and with ask error 4.
  bool CanAddItem(bool ask);
  // A companion window works on its parent's items and frees none of them.
  void ShareInventoryOf(TPlotWin& parent);
  void SetDefaultMapGrid();

  // ---- operations the layers above fill in, in their slot order -----------------
  virtual void InventoryChanged(int all) {}
  virtual bool AcceptsItem(int index) { return true; }
  // Draws grid, axes and the shown items; non-zero when cut short.
  virtual int DrawAllItems(TDC& dc) { return 0; }
  // Redraws the layers that are out of date, then copies the top layer.
  virtual void PaintLayers(TDC& dc);
  virtual void DrawWindowOverlay(TDC& dc) {}
  virtual bool RayHitsCylindricalSurface(int index, const LdVec3& point) { return false; }
  virtual bool RayHitsImplicitSurface(int index, const LdVec3& point) { return false; }
  virtual bool PointBehindParametricSurface(int index, const LdVec3& point) { return false; }
  virtual bool PointBehindPlane(int index, const LdVec3& point) { return false; }
  virtual bool RayHitsExplicitSurface(int index, const LdVec3& point) { return false; }
  // A traced step from (previousT, previous) to (t, p), echoed into the
  // companion time and phase windows; and a traced record shown there.
  virtual void DrawSolutionsInCompanions(long double previousT, long double t, LdVec3 previous, LdVec3 p,
                                         PenSpec pen) {}
  virtual void PreviewInCompanions(int index, OrbitRecord* record) {}
  virtual void RepaintCompanions() {}
  virtual void RecomputeToolDialogs() {}
  virtual void RebuildDerivedItem(int index) {}
  virtual void ReevaluateAllRanges();
  // Draws what lies above the items; returns 0.
  virtual int PaintOverlays(TDC& dc) { return 0; }
  virtual void BeforeEditRepaint(int kind) {}
  virtual void AfterEditRepaint(int kind) {}
  virtual void SketchChanged() {}
  // The item's direction field on dc; 0, or what stopped it.
  virtual int DrawDirectionField(TDC& dc, int index) { return 0; }
  virtual void CameraChanged(bool fromDialog) {}
  virtual void MarkedPointsChanged() {}
  // Repaints at once when some item uses the parameter.
  virtual void ParameterChanged(int parameterIndex);
  // One stored dy/dx solution drawn on dc, or with a table its rows; the
  // last key read.
  virtual int DrawIvpSolution(TDC& dc, int itemIndex, OrbitRecord& record, TableText* table, int width,
                              int decimals) {
    return 0;
  }
  // Room for items 0 .. n; with keep every item, name, mark, per-item tree
  // and label colour is carried over as a deep copy. False, with nothing
  // changed, for n below 0 or the last used index, above 32000, when the
  // window shares another's items, or when memory fails.
  virtual bool ResizeInventory(int n, bool keep);
  virtual void RecomputeItem(int index) {}
  virtual void SketchPointAdded(SketchNode* node) {}
  // Frees the sketch, marks the top layer out of date and repaints without
  // erasing.
  virtual void ClearSketch();
  // The shading after after in list order (after null: the first); null at
  // the end.
  virtual const ShadeRecord* NextShade(const ShadeRecord* after) { return after ? after->next : Shades; }

  // ---- evaluated-text labels and the point list of the label dialogs (eval_text_labels.cpp)
  int ListPointItems(TListBox* list, int anchor) override;
  void LabelText(const TextLabel& label, char* out, size_t cap) override;
  bool GetEvalText(EvalTextRecord* out, int link) override;
  int SetEvalText(const EvalTextRecord& record, int16_t* link, bool validate) override;
  // The record of a link among those in use; null for any other link.
  EvalTextRecord* UsedEvalTextRecord(int link);

  // ---- the two layers and what marks them out of date (layered_paint.cpp) --------
  void ColorChanged(int role) override;
  // Also true when only the notebook's text was edited.
  bool IsModified() override;
  int CountItemsOfKind(uint16_t kind) const;
  // Centres the view on the pixel's world point at factor times the
  // current half-width.
  void CenterViewAtPixel(const TPoint& pixel, long double factor);
  // The text of a point: open, x, ",", y, close (x and y apart by a blank
  // without a close); complex windows write x + yi without brackets.
  // out holds at least 64 bytes.
  void FormatCoordinatePair(long double x, long double y, char* out, int openChar, int closeChar);
  // True when no explicit curve draws a web diagram.
  bool NoWebItems() const;
  // flag49 of one surface item, or of all items for -1: set when both its
  // colours are the background's. An index beyond the items does nothing.
  void MarkBackgroundColoredSurfaces(int index);
  // Frees the traces of implicit curves, except those drawn as a family
  // over the parameter, so that they are searched for again.
  void InvalidateImplicitTraces(int parameterIndex);

  // ---- overlays and the zoom box (plot_layer_ops.cpp) --------------------------------
  // Marks the top layer out of date and repaints without erasing: labels,
  // sketch and tool overlays are drawn again over the cached items.
  void InvalidatePlotLayer();
  // Drags a rectangle from corner while the left button is held (the
  // caller holds the capture) and zooms the view to it; corner becomes the
  // rectangle's upper-left corner. A release at the start or on a line, a
  // lost capture before any move, change nothing.
  void RubberBandBox(TPoint& corner);

  // ---- segments on every output, the export polyline, the readout (segment_output.cpp)
  // a-b and/or a head at b on the active output. Odd mode draws the segment
  // (with clip cut one pixel inside the view), mode 2 or more a head of
  // arrowLength at the unclipped b when b is in view. The DC draws with the
  // pen selected in it; pen serves the picture files and the head.
  void DrawWorldSegment(TDC& dc, LdVec2 a, LdVec2 b, long double arrowLength, PenSpec pen, bool clip, int mode);
  // While EPS or SVG is written, a curve's points gather here and each
  // unbroken run becomes one path; on any other output these do nothing
  // (ExportPathAdd answers true). Begin holds capacity + 1 points (a
  // capacity below 0 counts as 0). Add answers false, storing nothing, when
  // the buffer is full or was not begun.
  void ExportPathBegin(int capacity);
  bool ExportPathAdd(const LdVec2& world, const TPoint& pixel);
  bool ExportPathBegun() const { return ExportPath.BreakFlags != nullptr; }
  void ExportPathBreak();
  // Writes the runs and frees the arrays.
  void ExportPathFlush(ColorRef colour, int16_t width, int16_t style = 0);
  void ExportPathFlushColor(PenSpec pen);
  // Appends, beginning a buffer of 2000 when none is begun; a full buffer
  // is written and restarted at its own capacity from its last point.
  void ExportPathAddWorld(const LdVec2& world, ColorRef colour, int16_t width);
  void ExportPathAddColored(const LdVec2& world, PenSpec pen);
  // The clicked point's coordinates beside the cursor until the left
  // button is released (or the capture lost); the next paint removes them.
  void ShowCoordinatesAtMouse(unsigned keys, const TPoint& pixel);
  // Its text (64 bytes) and where a text of that extent is drawn (bottom
  // left, the text aligned to its bottom).
  void CoordinateReadoutText(unsigned keys, const TPoint& pixel, char* out);
  TPoint CoordinateReadoutOrigin(const TPoint& pixel, TSize extent) const;

  // ---- point visibility (point_visibility.cpp) ------------------------------------
  // True when a shown, not see-through surface lies between p and the
  // observer; tested one ray step towards the observer, so that the surface
  // p lies on does not hide it.
  bool PointHiddenBySurfaces(LdVec3 p);
  bool PointInViewBox(LdVec3 p) const;  // bounds included
  // 2D: strictly inside the view; 3D: in the box and not hidden.
  bool PointVisible(LdVec3 p);
  virtual void ComputeWorldTickSize();
  // Clips a-b to the circle: 1 no crossing (a, b kept), -1 tangent (both
  // become the foot), 0 crossing; without replaceBoth only an end more than
  // 0.001 outside moves onto the circle.
  int CircleLineIntersection(LdVec2 centre, long double radius, LdVec2& a, LdVec2& b, bool replaceBoth) const;

  // ---- from item coordinates to the view's world (projection.cpp) ---------------
  // In place; false when the point cannot be shown: a log coordinate outside
  // its interval or not positive, or a mapping item that is missing, did not
  // compile or fails to evaluate.
  bool MapPoint2D(LdVec2& p);
  bool MapPoint3D(LdVec3& p);
  void LogAxisToValue(LdVec2& p) const;
  // A direction at point, in the log plot; false with d unchanged when a log
  // coordinate of the point is not positive.
  bool TangentToLogAxes(LdVec2 point, LdVec2& d) const;
  void NormalizeBoxPoint(LdVec3& p) const;
  void DenormalizeBoxPoint(LdVec3& p) const;
  // An axis whose extent is not finite and positive keeps its scale.
  void ComputeBoxScale();
  void ProjectPoint3D(LdVec3 p, LdVec2& out);
  // H keeps its value while the view is vertical.
  const LdVec3& SetViewHorizontalAxis();
  // out.x = -1 off screen; out.y keeps the clamped value.
  void ProjectToPixel(LdVec3 p, TPoint& out);
  void SelectPlotCoordinates(LdVec3 state, LdVec2& out, long double t);
  // The state's plane point (t = 0) lies in the view; the 3D window tests
  // its projection instead.
  virtual bool IsPointInView(LdVec3 state);

  // ---- fields ------------------------------------------------------------------
  PlotInventory* Inv = &OwnInventory;
  PlotInventory OwnInventory;
  uint8_t OwnsInventory = 1;
  int16_t Dimension = 2;
  int16_t PlaneCode = 3;  // which coordinates the view shows
  uint8_t UsageTable[kUsageTableSize] = {};
  SketchNode* SketchHead = nullptr;
  SketchNode* SketchTail = nullptr;
  ShadeRecord* Shades = nullptr;
  RegionRecord* Regions = nullptr;
  uint8_t CentroidMode = 0;  // the regions show their centroids, not their shading
  ExportPathBuffer ExportPath;
  int16_t RememberedPairs[kRememberedPairCount][2];
  ExprNode* ConstantTree = nullptr;  // 0 - t, for the trajectory engine
  IntegrationState Integration;
  TFont ListFont;
  TWindow* OwnedChild = nullptr;  // closed and deleted with the window
  NewItemDefaults NewItem;
  uint8_t GameWindow = 0;
  uint8_t FirstTwoFixed = 0;
  uint8_t RangeWindow = 0;
  uint8_t DomainWindow = 0;
  uint8_t LinearRangeWindow = 0;
  MapGridSettings MapGrid;
  ToolSettings Tools;
  TrajectorySettings Trajectory;
  // The mapper's range window: RangeWindow is the mapping flag.
  int16_t MappingItemIndex = -1;
  // The 3D box and camera, set by the 3D windows.
  CameraState Camera;
  // The level-curve window's cutting plane: the axis code and its value.
  int16_t LevelAxis = 0;
  long double LevelValue = 0;
  long double LevelTolerance = 0;
  uint8_t ShowingIntersections = 0;
  uint8_t LongRayStep = 0;  // while a parametric surface is shown
  long double WorldTickSize = 0.2L;
  // Left, middle, right, trapezoid, parabolic, random, shown; and the
  // first of the six sums that is on (1..6, 0 none).
  uint8_t RiemannOptions[7] = {};
  int32_t FirstRiemannSum = 0;
  // The pixel tolerances below in world lengths, following the view's
  // scale; the time and phase companions take their parent's.
  long double CompanionLengths[3] = {0.7L, 0.1L, 5.0L};
  // Window kinds the settings dialog tells apart (the time companion is
  // Trajectory.TimeWindow).
  uint8_t LevelWindow = 0;
  uint8_t StereogramWindow = 0;
  uint8_t PhaseWindow = 0;
  // Settings of the settings dialog that the document keeps.
  int16_t SecondScreenThickness = 1;   // grid lines outside the plain 2D window; the 3D box
  int16_t SecondPrinterThickness = 3;
  int16_t PlanarityTolerance = 100;    // of 3D polygons, in thousandths
  long double PlanarityWorld = 0.1L;   // PlanarityTolerance / 1000
  long double LoopCloseTolerancePx = 0.7L;
  long double NullVectorTolerancePx = 0.1L;
  long double LoopTravelPx = 5.0L;  // travel before a trace may close a loop
  uint8_t AbruptAngles = 1;
  uint8_t InfiniteSlope = 0;
  uint8_t OverlayFlag = 0;
  uint8_t DottedBox = 0;  // 3D

 private:
  void FreeOwnedState();
};
