// The 3D plot window proper: its camera operations (the view fitted to the
// projected box, the observer kept usable), the boxes of its items and
// their surface meshes, the window box, the command enablers of its menu,
// the inventory hooks and the tool dialogs it owns.
//
// Files: plot_r_win.cpp (this class: life, enablers, small overrides),
// camera_view.cpp (fitting the view, axis ends, the observer's range),
// item_boxes.cpp (item boxes, meshes, the window box), inventory_hooks.cpp
// (edits, clearing, tool dialogs), reevaluation.cpp (after a parameter
// change or a load; surfaces added from outside).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "win3d/plot_q_win.h"

class TDlg;
class TLevelWin;
struct SurfaceFacet;

class TPlotRWin : public TPlotQWin {
 public:
  TPlotRWin(TWindow* parent, const char* title);

  // ---- operations this layer introduces -------------------------------------------
  // Rebuilds the window box from the shown items' boxes: false, with
  // nothing changed, when it came out as it was (item_boxes.cpp).
  virtual bool AutoBox3D();
  // The 2D view framing the projected box (camera_view.cpp).
  virtual void FitViewToBox();
  // The level dialog on a surface; a shown dialog keeps its item
  // (level_openers.cpp).
  void OpenLevelCurves(int16_t item) override;
  bool OpenLevelWindow(int16_t item, int16_t axis, long double level, bool slow, bool untilS, bool now,
                       bool currentOnly) override;
  // The angle dialog, then the level window.
  void CloseLevelWindow() override;
  // After a clearing: the level dialog (its saved list dropped), the level
  // window and the angle dialog hidden, the inventory dialog free.
  void DropLevelTools();
  // A level window named by string `nameId` with this window's defaults,
  // drawing every stored branch for the intersections, else placed beside
  // a 3D window of the default size; nullptr, with error 3 shown, when it
  // cannot be made.
  TLevelWin* MakeLevelWindow(int nameId, bool intersections);
  // Shown and raised, its curves searched now or drawn at the next paint.
  static void ShowLevelWindow(TLevelWin& w, bool now);
  // A parametric surface (x, y, z) over t min, t max, u min, u max with
  // the grid counts nu, nv, appended as a family, compiled, labelled and
  // drawn; false when it has no room (reevaluation.cpp).
  virtual bool AddParametricSurface(const char* x, const char* y, const char* z, const long double ranges[4],
                                    const uint16_t grid[2]);

  // The item box typed and locked, or left to the item; force recomputes
  // even when nothing changed (item_box_dialog.cpp).
  void ItemBoxDialog(int16_t item, int force) override;

  // ---- the camera (camera_view.cpp) ---------------------------------------------------
  void ComputeViewDirection() { Camera.ComputeViewDirection(); }
  // The axis end points from the box: x 1.3, ends too short become +-1.
  void ComputeAxisEnds();
  // Halves E about the origin while too far, then doubles it while too
  // near, at most 16 times each.
  void KeepObserverInRange();

  // ---- the view commands (view_commands.cpp) ------------------------------------------
  // E = C + (E - C) x factor.
  void ScaleObserverDistance(long double factor);
  // A turn by the step angle about the vertical through C, +1 right, -1 left.
  void RotateObserverAboutZ(int direction);
  // The elevation raised or lowered by 2.5% of what is left to the pole.
  void TiltObserver(bool up);
  // Moves that changed only E: the view direction, modified, repainted.
  void ObserverMoved();
  void AutoFitView() override;
  void ToggleAxes() override;
  void CmDrawFastAll() { SetSlowDrawing(0); }
  void CmDrawSlowAll() { SetSlowDrawing(1); }
  void SetSlowDrawing(uint8_t slow);
  void CmAxisNamesShown();
  void CmArrowsShown();
  void CmBoxShown();
  void CmBoxCoordinates();
  void CmCubeMode();
  void CmHideSegments();
  void CmHideParametric();
  void CmFitWindow() { AutoFitView(); }
  void CmTiltUp() { TiltObserver(true); }
  void CmTiltDown() { TiltObserver(false); }
  void CmTurnRight() { RotateObserverAboutZ(1); }
  void CmTurnLeft() { RotateObserverAboutZ(-1); }
  void CmTurnStep();
  void CmTurnFrames();
  void CmApproach() { MoveObserver(0.8L); }
  void CmRetreat() { MoveObserver(1.25L); }
  void CmFarAway();
  void CmIsometric();
  void MoveObserver(long double factor);
  // Command 830, "AXLEN": the axis ends typed and locked, or left to the box.
  void CmAxisLength();
  // Command 981: the observer dialog shown with the current place.
  void CmObserverDialog();
  // The shown observer dialog writes the observer again.
  void RefreshObserverDialog();
  // The item layer redrawn at the next paint.
  void RepaintItems();

  // ---- the new-item commands of "&Equação" (new_items_3d.cpp) ------------------------
  // The idle check, the example through its editor, then the kind's
  // closing steps: the item's index, or -1 when none was made.
  int NewSpaceItem(uint16_t kind, long double lo, long double hi, const char* const texts[5],
                   const std::function<void(PlotItem&)>& presets);
  void CmNewExplicitSurface();
  void CmNewCylindricalSurface();
  void CmNewParametricSurface();
  void CmNewSphericalSurface();
  void CmNewSpaceCurve();
  void CmNewImplicitSurface();
  void CmNewTube();
  void CmNewSpaceSegment();
  void CmNewPlane();
  void CmNewSpaceFlow();
  void CmNewSpaceSequence();
  void CmNewCartesianPoint() { NewPoint(0); }
  void CmNewCylindricalPoint() { NewPoint(1); }
  void CmNewSphericalPoint() { NewPoint(2); }
  // Command 795, "MERID": a half circle from pole to pole at a longitude.
  void CmNewMeridian();
  // Command 1025: kappa 1, tau q sin(s), with Q and the end of s drawn at
  // random from four presets.
  void CmNewIntrinsicCurve();
  // The trajectory (false) or sequence dialog shown, the other hidden.
  void OpenSpaceIvpDialog(bool sequence);
  void OpenIvp10() override { OpenSpaceIvpDialog(false); }
  void OpenIvp12() override { OpenSpaceIvpDialog(true); }

  // ---- tool openers (riem3_dlg.cpp, stereogram_win.cpp) -------------------------------
  // Commands 774, 836 and 777: the mode's dialog made once, shown, raised.
  void CmDoubleIntegral();
  void CmSurfaceArea();
  void CmPolarIntegral();
  // Command 783: the stereogram dialog and window, made once.
  void CmStereogram();
  void ShowStereogramWindow() override;
  void CloseStereogramWindow() override;

  // ---- overrides ---------------------------------------------------------------------
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // The observer dialog goes with the window.
  void HideWindow() override;
  // Role 6 only for the item editor; any other request for it edits 9.
  void PickColor(int role) override;
  void CameraChanged(bool refit) override;
  bool ResizeInventory(int n, bool keep) override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void PropagateBarUnits() override;
  void RecomputeItem(int index) override;
  void FontChanged(int index) override;
  void ClearDocument() override;
  void InventoryChanged(int selectLast) override;
  bool AcceptsItem(int index) override;
  void RefreshToolDialogs(bool closing) override;
  // The point-list and combination dialogs, as the 2D window makes them.
  TDlg* MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) override;
  void ItemEdited(int16_t item, bool recompute) override;
  void ReevaluateAllRanges() override;
  void AfterLoad() override;
  // A document whose observer, or from the version that keeps the box,
  // whose box is not usable would make every projection fail.
  bool ReadBodyUsable(int32_t version) const override;

  // ---- inventory upkeep (inventory_hooks.cpp) -----------------------------------------
  // The open tool dialogs re-read the inventory; quiet asks only the
  // distances dialog.
  void RefreshToolDialogLists(bool quiet);
  // The axes the defaults asked for come on now.
  void ShowDeferredAxes();

  // ---- item boxes and meshes (item_boxes.cpp) -----------------------------------------
  void ComputeItemBox3D(int index);
  void IntrinsicCurveBoxes(int index);
  void IntrinsicCurveBox(int index, long double sEnd);
  void ComputeSurfaceMesh(int index);
  // False when it cut the item box.
  bool LimitBoxAspect(int index);
  // The item's geometry: the mesh of a mesh surface, else its box.
  void ComputeItemGeometry(int index);

  // ---- painted surfaces (surface_painter.cpp) ------------------------------------------
  // The fast-drawn surfaces as facets, farthest first: 0, or 4 when the
  // facet arrays cannot be had (nothing painted).
  int PaintSurfaces(TDC& dc);
  // The pixel points of a surface's mesh; x = -1 outside the item's box
  // (unless box-free) or off the drawing area.
  void ProjectSurfacePixels(int index);
  // Pixel points, then the surface's facets and depths appended at count,
  // and its side flags.
  void BuildSurfaceFacets(int index, int32_t& count, SurfaceFacet* facets, long double* depths);
  // Until the items are drawn by kind: focus, prompt, the painted surfaces,
  // caption; the painter's code.
  int DrawAllItems(TDC& dc) override;

  // ---- hidden-point tests (hidden_points.cpp) ------------------------------------------
  bool RayHitsCylindricalSurface(int index, const LdVec3& point) override;
  bool RayHitsImplicitSurface(int index, const LdVec3& point) override;
  bool PointBehindParametricSurface(int index, const LdVec3& point) override;
  bool PointBehindPlane(int index, const LdVec3& point) override;
  bool RayHitsExplicitSurface(int index, const LdVec3& point) override;
  // The line of sight from p to the observer over the item's x-y
  // rectangle (as a whole line with asLine): false when it misses.
  bool ClipViewRayToBox(int index, LdVec3 p, LdVec3& nearEnd, LdVec3& farEnd, bool asLine);
  // The line of sight inside the cylinder of a cylindrical surface.
  bool ClipViewRayToCylinder(int index, LdVec3 p, LdVec3& nearEnd, LdVec3& farEnd);
  // a and b cut to the item box's z range; d = a - b. False when both lie
  // above or both below.
  bool ClipSegmentToItemBox(int index, LdVec3& a, LdVec3& b, LdVec3& d);
  // -1, 0 (failed or smaller than 1e-16) or +1.
  int ImplicitSignAt(int index, LdVec3 q);
  int ExplicitSignAt(int index, LdVec3 q);
  int CylindricalSignAt(int index, LdVec3 q, int turn);

  // ---- items by kind (item_drawing.cpp) ----------------------------------------------
  // 0, or the key that stopped the drawing (83 for S).
  int DrawItem(TDC& dc, int16_t item) override;
  // A space curve or segment with its family and pen.
  int DrawSpaceCurve(TDC& dc, int item);
  // One family member at the current parameter values: 0.
  int TraceSpaceCurve(TDC& dc, int item);
  int DrawIntrinsicItem3D(TDC& dc, int item);

  // ---- direction fields of 3D equations (direction_field_3d.cpp) ----------------------
  // The arrows of a 310 on its lattice: always 0, no key is polled.
  int DrawDirectionField(TDC& dc, int index) override;
  // The largest |F| over the lattice of step h.
  long double MaxFieldMagnitude(int index, long double h);
  // One arrow at p in the colour; with largest its length follows |F|.
  void DrawFieldArrow(TDC& dc, int index, LdVec3 p, const long double* largest, int16_t colour);

  // ---- axes and view box (view_box_decor.cpp) ------------------------------------------
  // Axes, box and corner labels: 0, or 83 when S stopped a sampled line.
  int DrawFrameDecor(TDC& dc) override;
  // The twelve edges, front ones plain; builds the two corner labels.
  int DrawViewBox(TDC& dc, int n, PenSpec pen);
  int DrawAxis3D(TDC& dc, LdVec3 minus, LdVec3 plus, PenSpec pen, int n, int axis, const TPen& gdiPen);
  // Upper corner first; no length limit, as a locked box may be huge.
  std::string BoxLabelText[2];
  TRect BoxLabelRect[2]{};

  // ---- guide lines of points (guide_lines_3d.cpp) --------------------------------------
  // The point's lines to the planes, the origin or the z axis and its
  // angle arcs; the item's own pen stays as it was.
  void DrawGuideLines(TDC& dc, int16_t itemIndex, const TPen& solid, const TPen& dotted, const TPen& wide,
                      PenSpec itemPen) override;

  // ---- intersections and integrals of fields (surface_intersection.cpp,
  // intersection_openers.cpp, flow_integral_openers.cpp) -------------------------------
  // Rebuilds the derived items that follow item index (all when negative).
  void RebuildDerivedItem(int index) override;
  // One item rebuilt by its derived-op code; a code without a builder
  // leaves it as it is (derived_rebuild_3d.cpp).
  virtual void RebuildByDerivedOp(int16_t index);
  // Command 787: the pair chosen, its item found or made, its dialog opened.
  void CmSurfaceIntersection();
  // Command 710: the curve-surface dialog shown, and the next point sought.
  void CmCurveSurfaceIntersection();
  // The intersection dialog on a 317 item; a shown dialog keeps its item.
  void OpenSurfaceIntersection(int16_t item) override;
  bool OpenIntersectionWindow(int16_t item, bool now, bool untilS, bool slow) override;
  // Hidden; its hidden flag stays as it was.
  void CloseIntersectionWindow() override;
  // After a clearing: the intersection dialog (its saved list dropped) and
  // the intersection window hidden.
  void DropIntersectionTools();
  // Command 832 through the base's handler; command 833.
  void OpenLineIntegral() override;
  void CmSurfaceIntegral();

  // ---- the mouse and picking (picking.cpp) ---------------------------------------------
  void EvLButtonDown(unsigned keys, const TPoint& point) override;
  void EvRButtonDown(unsigned keys, const TPoint& point) override;
  // The nearest point of a shown surface under the pixel, in front of the
  // observer: 0, or 9 (point untouched) when the line of sight hits none.
  int PickPoint3D(const TPoint& pixel, LdVec3& point);
  // A trajectory of the dx/dt dialog's equation from the picked point,
  // step by step when animated: 0, or 9 when nothing was picked or chosen.
  int TrajectoryFromClick(const TPoint& pixel, bool animated);

  // ---- full turns (turn_slides.cpp) ------------------------------------------------------
  // 725: the turn drawn frame by frame, then played until S.
  void CmTurnSlides();
  void PlayTurnSlides(TDC& dc);
  bool ExportTurnFrames(TDC& dc) override;
  bool ExportTurnBitmaps() override;
  bool ExportTurnMetafiles() override;
  // The observer turned by the step about the vertical through C (+1
  // right), nothing else (view_commands.cpp).
  void TurnObserver(int direction);

  // ---- the slicer, the trace dialog and the overlays (slicer_commands.cpp) ---------------
  // 766
  void CmSlicer();
  void OpenTraceDialog() override;
  int PaintOverlays(TDC& dc) override;
  // The level window's point with its level curve over the top layer, in
  // cursor mode (tool_overlays.cpp).
  void DrawWindowOverlay(TDC& dc) override;

  // ---- command enablers (plot_r_win.cpp) -----------------------------------------------
  // The rule of the command's enabler; the menu greys a command without a
  // handler anyway.
  bool CommandEnabled(int command);
  void CeCommand(TCommandEnabler& ce);
  // The item chosen in the shown dx/dt dialog, else -1.
  virtual int16_t SelectedToolItem();

  // ---- fields ------------------------------------------------------------------------
  // The modeless dialogs and companion windows, null until first opened.
  TDlg* CurveSurfaceDialog = nullptr;
  TDlg* DoubleIntegralDialog = nullptr;
  TDlg* SurfaceAreaDialog = nullptr;
  TDlg* PolarIntegralDialog = nullptr;
  TDlg* SliceDialog = nullptr;
  TDlg* LevelDialog = nullptr;
  TDlg* SurfaceIntersectionDialog = nullptr;
  TDlg* StereogramDialog = nullptr;
  TPlotQWin* StereogramWindow = nullptr;
  TDlg* ObserverDialog = nullptr;
  TPlotQWin* LevelWindow = nullptr;
  TPlotQWin* IntersectionWindow = nullptr;
  // Only the view moved: the next paint leaves the companion windows.
  uint8_t ViewOnlyChange = 0;
  long double aspectLimit = 3.0L;
  long double rayStepFactor = 0.001L;

 private:
  // n frames of a turn to the right through write(k) (turn_slides.cpp).
  template <class Write>
  bool RunTurnExport(int32_t n, Write write);

  DECLARE_RESPONSE_TABLE(TPlotRWin);
};

// The code 0..19 of the observer's side of the box and the corners that
// carry the labels (lower at zmin, upper at zmax).
int ObserverSector(const CameraState& c, LdVec3& lower, LdVec3& upper);
// "(x,y,z)" with each number at width 4 and 2 decimals.
std::string BoxCornerLabel(LdVec3 p);

// The item box grown by a tenth of its extent on each side.
void GrowBox(LdVec3& lo, LdVec3& hi);
// An extent below 1e-13 widened by margin on both sides.
void EnsureBoxExtent(long double& lo, long double& hi, long double margin);
// Surfaces with a vertex grid: the surfaces but the implicit ones.
bool IsMeshSurface(const PlotItem& item);

// A tool dialog or companion closed with the cancel code, deleted and
// forgotten.
template <class W>
void CloseAndForget(W*& w) {
  if (!w) return;
  w->Destroy(2);
  delete w;
  w = nullptr;
}
