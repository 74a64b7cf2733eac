// The layer that makes a plot window a 2D window: its tool dialogs, the
// clearing of its document, the upkeep after every change of the
// inventory, its menu check marks, the drawing of its items by kind and
// the new-item commands of its "&Equação" menu.
//
// Files: plot_c_win.cpp (this class), plot_c_drawing.cpp (the item layer,
// its steps in item_layer.cpp, guide lines in guide_lines.cpp),
// overlay_layer.cpp (the top layer), plot_c_commands.cpp (the new-item
// commands), plot_c_hooks.cpp (parameter and font changes),
// window_settings.cpp (the settings block), view_fitting.cpp (Home, the
// view hooks, redrawing), mouse_input.cpp (the mouse buttons by mode),
// lagrange_mode.cpp and lagrange_points.cpp (Lagrange polynomials).
#pragma once

#include <cstdint>
#include <memory>

#include "win2d/plot_b_win.h"

class TDlg;
class TRiemDlg;
struct PlotItem;

// The polynomial fit's work arrays.
inline constexpr int kFitSizes[4] = {81, 81, 18, 162};

class TPlotCWin : public TPlotBWin {
 public:
  TPlotCWin(TWindow* parent, const char* title);
  ~TPlotCWin() override;

  // ---- operations this layer introduces ----------------------------------------------
  virtual int DrawSeriesItem(TDC& dc, int16_t index) { return 0; }
  // Home: the view that shows every shown curve, segment and point; the
  // view stays when none is shown (view_fitting.cpp).
  virtual void FitWindowToItems();

  // ---- overrides -------------------------------------------------------------------------
  void Destroy(int retVal = 0) override;
  // This layer's tool dialogs are hidden with the window, then the lower
  // layers' companions.
  void HideWindow() override;
  void UpdateMenuChecks(bool redraw) override;
  void ClearDocument() override;
  void InventoryChanged(int selectLast) override;
  // Shades, region dots, grid and axes, the web diagonal, the curves, then
  // points and point lists above them; S ends the paint (and gives 0).
  int DrawAllItems(TDC& dc) override;
  int DrawItem(TDC& dc, int16_t item) override;
  // An integration dialog whose ends are tied to the parameter follows it
  // first; then the items (plot_c_hooks.cpp).
  void ParameterChanged(int parameterIndex) override;
  // 2: the equation labels drawn again; 7: the tool dialogs' lists refilled
  // in the new font.
  void FontChanged(int index) override;
  int DrawDirectionField(TDC& dc, int index) override;
  // The guide lines that the point's code asks for, on the active output
  // alone; none in a window that maps its points (guide_lines.cpp).
  void DrawGuideLines(TDC& dc, int16_t itemIndex, const TPen& solid, const TPen& dotted, const TPen& wide,
                      PenSpec itemPen) override;
  // closeAll: every tool dialog of the window is closed and deleted.
  void RefreshToolDialogs(bool closeAll) override;
  // The derived items that depend on item index (all when index < 0), in
  // index order, each after its sources (derived_rebuild.cpp).
  void RebuildDerivedItem(int index) override;
  void RebuildPointList(int16_t item) override;
  // Unlocked explicit and integral curves span the view's x range.
  void UpdateView() override;
  // Nothing on logarithmic axes.
  void ShiftView(long double dx, long double dy) override;
  void ZoomView(bool out) override;
  void PreviousView() override;
  void RestoreDefaultView() override;
  void SetView(LdVec2 a, LdVec2 b, bool box) override;
  // The settings in the block of the defaults file (window_settings.cpp).
  void PackWindowSettings() override;
  // Only after the file was read; each entry brought into its range.
  void UnpackWindowSettings() override;
  // In Lagrange mode the caption reads "editar polinômio"; the document
  // keeps its file name (lagrange_mode.cpp).
  void UpdateCaption(bool saving, const char* suffix) override;

  // ---- upkeep ----------------------------------------------------------------------------
  // One derived item rebuilt by the builder of its derived-op code; other
  // codes leave it as it is.
  virtual void RebuildByDerivedOp(int16_t index);
  // With toolChange clear every tool dialog that exists, shown or hidden,
  // re-reads the window; with it set only the reflection, rotation,
  // translation and distance ones.
  void RefreshOpenToolDialogs(bool toolChange);

  // ---- the view and its redrawing (view_fitting.cpp) ---------------------------------------
  void CmFitWindow() { FitWindowToItems(); }
  // The implicit curves search their branches anew at their next drawing.
  void InvalidateImplicitCurves();
  void Redraw();
  void CmToggleRedrawImplicit();

  // ---- new items ---------------------------------------------------------------------------
  // The common sequence of the commands that open the item editor: the
  // item is appended with texts, the editor runs on "EQUA" + kind, and
  // on OK it is compiled, labelled and drawn; on cancel it is dropped.
  // The item's index, or -1 when it was not kept.
  // polarSegment: the segment's ends are given as (r, t).
  int NewItemThroughEditor(uint16_t kind, long double lo, long double hi, const char* const texts[5],
                           uint8_t polarSegment = 0);
  // The kind's further texts and fields before the editor opens.
  void ApplyNewItemPresets(PlotItem& item, uint8_t polarSegment);
  // The view's x range, in plain units on a logarithmic x axis.
  LdVec2 PlainViewRangeX() const;
  void CmNewExplicit();
  void CmNewPolar();
  void CmNewParametric();
  void CmNewImplicit();
  void NewSegment(bool polar);
  void CmNewSegment() { NewSegment(false); }
  void CmNewPolarSegment() { NewSegment(true); }
  void CmNewLine();
  void CmNewPoint() { NewPoint(0); }
  void CmNewPolarPoint() { NewPoint(1); }
  void CmNewFlow();
  void CmNewSlopeEquation();
  void CmNewSequence();
  void CmNewXdot();
  void CmNewIntrinsic();

  // ---- Lagrange polynomials (lagrange_mode.cpp) -------------------------------------------
  // Command 913: a parabola through three points of the view, edited at
  // once in Lagrange mode (no item editor).
  void CmNewPolynomial();
  // Refits item i first, so that the curve shows its own points.
  void EnterLagrangeMode(int16_t item) override;
  // Command 822: the coefficients frozen into the formula, the window's
  // own menu, mouse mode and caption back. Virtual for the windows that
  // add to the restored menu.
  virtual void CmEndLagrangeMode();
  // Nothing for an item that is not a polynomial of degree 1..8.
  void FitLagrangePolynomial(int16_t item) override;
  // Command 823: the item editor on "EQUA213" for the edited polynomial.
  void CmLagrangeAttributes();
  // After a document was read: the nine stored points, the fit, and the
  // coefficients made constants of the formula.
  void RestoreItemPoints(int16_t index) override;
  // The menu bar and keys of the named resource (both carry one name).
  virtual void SwitchMenu(const char* name);

  // ---- the points of a Lagrange polynomial (lagrange_points.cpp) -----------------------------
  // The first point of the edited polynomial closer than 4 pixels to
  // (x, y) in both directions, else -1.
  int16_t FindLagrangePoint(long double x, long double y);
  // Command 825: the fitted coefficients, constant term first, in the
  // window's text window.
  void CmShowLagrangeCoefficients();
  // Command 824: whether the right button opens "LAGPT".
  void CmToggleLagrangeCoordinates();
  // The marks of item index's points in its pen colour, those in view.
  virtual void DrawItemPoints(TDC& dc, int index);

  // ---- command enablers (tool_commands.cpp) -----------------------------------------------
  // Whether the command can work on the inventory and the window's modes;
  // true for a command without a rule.
  bool ToolCommandEnabled(int command);
  void CeToolCommand(TCommandEnabler& ce);
  // The item chosen in the shown initial-value dialog (dx/dt, dy/dx,
  // sequence, xdot(n), the first shown), -1 without one; dialogKind gets
  // 10, 11, 12 or 20 (0 without one).
  virtual int16_t SelectedToolItem(int* dialogKind = nullptr);

  // ---- tool-dialog launchers (tool_launchers.cpp) -------------------------------------------
  // Made on first use; a repeated command steps to the next result.
  void CmZeros();
  void CmExtremes();
  void CmIntersections();
  void OpenTraceDialog() override;
  void OpenLineIntegral() override;
  // The dialogs a repeated command only shows again.
  void CmReflect();
  void CmRotate();
  void CmTranslate();
  void CmShade();
  void CmSectorArea();
  void CmVolumeBetween();
  void CmSurfaceOfRevolution();
  void CmSections();
  void CmRoulette();
  void CmEvolute();
  // One dialog for both measures: it follows the last command given.
  void OpenRevolutionDialog(bool volume);
  void CmVolumeOfRevolution() { OpenRevolutionDialog(true); }
  void CmAreaOfRevolution() { OpenRevolutionDialog(false); }
  void OpenIvp10() override { OpenIvpDialog(0); }
  void OpenIvp11() override { OpenIvpDialog(1); }
  void OpenIvp12() override { OpenIvpDialog(2); }
  void OpenIvp20() override { OpenIvpDialog(3); }
  // slot 0 dx/dt, 1 dy/dx, 2 sequence, 3 xdot(n): error 109 without a
  // remembered item; else shown, the others hidden (the dx/dt dialog
  // leaves the xdot(n) one), and the mouse set to trajectories (text
  // labels for xdot(n)).
  void OpenIvpDialog(int slot);
  TDlg* MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) override;
  // After a parameter changed: the shown trace, dx/dt, distance and
  // Riemann dialogs compute what they show again.
  void RecomputeToolDialogs() override;
  // Also 32 while the dy/dx dialog is shown.
  int CompanionWindowMask() override;
  // The top layer over the cached item layer: tick numbers, the three
  // label lists, pictures, the sketch and the live marks of the shown tool
  // dialogs; the item layer is never touched (overlay_layer.cpp).
  int PaintOverlays(TDC& dc) override;
  // The trace dialog's secant (mode 0) or tangent (mode 1) demonstration;
  // the osculating circle goes to the device context only.
  void DrawTraceDemo(TDC& dc, int mode);
  // The point and field vector of the trajectory-trace dialog.
  void DrawTrajectoryTrace(TDC& dc);
  // The arc of radius r about centre from angle a0 to a1 as n chords.
  void DrawArcChords(TDC& dc, LdVec2 centre, long double r, long double a0, long double a1, int n);

  // ---- the Riemann sums tool (riemann_tool.cpp) -------------------------------------------
  // 721 and 722: one dialog, in the mode of the last command.
  void CmIntegrate();
  void CmIntegrateDifference();
  // Made when missing; the mode set every time; then shown and raised, or
  // hidden (as a document that saved it hidden reopens it).
  void OpenRiemannDialog(int mode, bool show);
  // The dialog when it has a window, else null.
  TRiemDlg* Riemann() const;
  // (first item, second item, mode + 4 when shown); (-1, -1, 0) without it.
  void SaveToolDialogState(int16_t& first, int16_t& second, int16_t& code) override;
  // Only 0 and the modes 1 and 2 (+ 4) on items the dialog lists.
  bool ToolDialogStateUsable(int16_t first, int16_t second, int16_t code) const override;
  void RestoreToolDialog(int16_t first, int16_t second, int16_t code) override;
  // An explicit graph that the dialog's item lists show.
  bool ListsForRiemann(int16_t item) const;
  void RecomputeRiemannDialog();
  // While the shown dialog holds sums and "visualizar" is set.
  int PaintRiemannStrips(TDC& dc);

  // ---- the mouse (mouse_input.cpp) ----------------------------------------------------------
  // Each button does what the row of the mouse mode says; a mode without a
  // row does nothing.
  void EvLButtonDown(unsigned keys, const TPoint& point) override;
  void EvRButtonDown(unsigned keys, const TPoint& point) override;
  void EvLButtonDblClk(unsigned keys, const TPoint& point) override;
  // Nothing on logarithmic axes; else the pixel's world point becomes the
  // centre and factor times the half-width the new one, scales equal.
  virtual void RightButtonDown(const TPoint& point, long double factor);
  // A trajectory of the item of the shown initial-value dialog from the
  // clicked point; slow draws it step by step with the dialog's delay.
  void ClickInitialPoint(const TPoint& point, bool slow);
  // Command 735: the item that collects the points clicked in mode 125.
  void CmLeftButtonData();
  // Lagrange mode: the point under the mouse dragged (left) or edited
  // (right) (lagrange_points.cpp).
  virtual void DragLagrangePoint(const TPoint& point);
  virtual void EditLagrangePoint(const TPoint& point);
  // The click item follows its item, -1 when it went.
  void ItemsRenumbered(const int16_t* newIndex, int count) override;

  // ---- fields ------------------------------------------------------------------------------
  TDlg* RiemannDialog = nullptr;        // "RIEM"
  TDlg* RouletteDialog = nullptr;       // "ROUL"
  TDlg* EvoluteDialog = nullptr;        // "EVOL"
  TDlg* RevolutionDialog = nullptr;     // "REVOLVE"
  TDlg* SectorAreaDialog = nullptr;     // "AREA"
  TDlg* SectionsDialog = nullptr;       // "SECTION"
  TDlg* SurfaceDialog = nullptr;        // "SURFREV"
  TDlg* ReflectionDialog = nullptr;     // "REFLECT"
  TDlg* RotationDialog = nullptr;       // "ROTATE"
  TDlg* TranslationDialog = nullptr;    // "TRANSLATE"
  TDlg* VolumeBetweenDialog = nullptr;  // "VOLTWO"
  uint8_t CoordinatesFlag = 0;          // check mark of 824
  uint8_t RedrawImplicitFlag = 0;       // check mark of 810
  uint8_t AnglesInDegrees = 0;          // of the intersection dialog
  uint8_t MixShadeColours = 0;          // shades mix their colours
  char SavedCaptionName[256] = "";      // in Lagrange mode
  int16_t LagrangeItem = -1;
  // The mapper's windows end Lagrange mode on "DOM2MENU".
  uint8_t DomainMenuAfterLagrange = 0;
  // Set by a tool dialog's "marcar ponto" before it adds an item.
  uint8_t ToolChange = 0;
  // The inventory dialog is shown after each change.
  uint8_t ShowInventoryAlways = 0;
  std::unique_ptr<long double[]> FitArrays[4];

 private:
  // Every dialog pointer of this layer and the one below, for the upkeep.
  template <class Fn>
  void ForEachOwnDialog(Fn fn);

  DECLARE_RESPONSE_TABLE(TPlotCWin);
};
