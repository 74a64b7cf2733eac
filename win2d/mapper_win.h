// The mapper: a domain window holding the document and a range window that
// shows the images under the map; the pair shares one inventory and one
// interpreter, so every variable, user function and parameter is one.
//
// Files: mapper_win.cpp (the common base: placement, the range view and
// its fit, the cursor marker, the mapped sketch, the caption),
// mapper_series.cpp (the series items),
// mapper_domain.cpp (the domain window), mapper_range.cpp (the range
// window), mapper_grid.cpp (the grid items and the grid dialog).
#pragma once

#include <cstdint>
#include <string>

#include "interp/plot_records.h"
#include "shell/helpers.h"
#include "win2d/plot_e_win.h"

class TDom2Win;

// re and im fixed-point with width decimals + 2; complex: out1 is the whole
// "re+|im|i" text.
void FormatValuePair(long double re, long double im, bool complex, int decimals, std::string& out1,
                     std::string& out2);
class TCommandEnabler;

class TMap2Win : public TPlotEWin {
 public:
  // complexPlane: 0 the xy plane, 1 the complex plane.
  TMap2Win(TWindow* parent, const char* title, uint8_t complexPlane);

  // In a range window: gives back what it borrowed from its domain.
  virtual void UnlinkPartner() {}

  // Every explicit view change of either window makes later range fits
  // sample the domain's view.
  void SetViewCentre(LdVec2 centre, long double halfWidth) override;
  void SetViewBox(long double cx, long double cy, long double hx, long double hy, bool box) override;
  // A range window keeps its domain's saved range view up to date.
  void UpdateView() override;
  // The 2D overlays (the sketch among them), then the cursor marker.
  int PaintOverlays(TDC& dc) override;

  // full: the item layer too, else the top layer only; painted at once.
  void RedrawLayers(int full);
  // On the range window: the image of the domain point, hidden when the
  // map fails there.
  void ShowImageMarker(LdVec2 point, bool show);
  // On the range window: a copy of a domain sketch node, its point mapped.
  // A point without image ends the stroke; the stroke's next mapped point
  // starts again with a copy of its start node, so the pen is kept.
  void AddMappedSketchNode(const SketchNode& node);
  void AppendMappedSketchNode(const SketchNode& node);
  // On the range window: string 157 + " [" + the domain document's file name
  // (no folder; no extension when the domain's CaptionNoExtension) + "]"
  // becomes its file name and caption.
  void UpdateRangeCaption();
  // On the range window: the view frames the image of the grid box (or of
  // the domain's view once a view was set by hand).
  void FitRangeToImage();

  // The grid kind that decides how the fit samples: the domain's.
  bool CartesianGrid() const;
  // The window that holds the document: the domain itself, or a range
  // window's domain.
  TMap2Win& DomainSide();

  void CmFitRange();
  void CmNewComplexPoint() { NewPoint(4); }
  // ---- series (mapper_series.cpp) ----------------------------------------------
  // Command 918: a series item through its editor.
  void CmNewSeries();
  // The partial sums from the origin; the range draws their images. An
  // index text that is not one variable draws nothing.
  int DrawSeriesItem(TDC& dc, int16_t index) override;
  void CeComplexItem(TCommandEnabler& ce);

  TMap2Win* domainWindow = nullptr;  // in a range window
  TMap2Win* rangeWindow = nullptr;   // in a domain window
  Placement rangePlacement;          // in a domain window
  uint8_t cursorMarkShown = 0;
  LdVec2 cursorMarkPoint{0, 0};
  // The start node of the stroke being mapped, and whether its last point
  // had no image.
  SketchNode mappedStrokeStart;
  bool mappedStrokeBroken = false;

  DECLARE_RESPONSE_TABLE(TMap2Win);
};

class TRan2Win;

class TDom2Win : public TMap2Win {
 public:
  TDom2Win(TWindow* parent, const char* title, uint8_t complexPlane);
  ~TDom2Win() override;

  void SetupWindow() override;
  // The range window is unlinked, hidden, destroyed and deleted first: it
  // works on this window's items and interpreter.
  void Destroy(int retVal = 0) override;
  void HideWindow() override;
  void UpdateMenuChecks(bool redraw) override;
  void NewDocument() override;
  void PackWindowSettings() override;
  // The inventory dialog lists neither the grid items nor kinds the
  // mapper cannot draw.
  bool AcceptsItem(int index) override;
  void RepaintCompanions() override;
  void AfterEditRepaint(int kind) override;
  void SketchChanged() override;
  void SketchPointAdded(SketchNode* node) override;
  void ClearSketch() override;
  void ToggleMonochrome() override;
  // count <= 0: the first listed item becomes the map when it is a map of
  // this plane (else none); count > 0: the listed items' range visibility
  // is switched.
  void SelectItems(int count, const int16_t* items) override;
  void DrawAddedItem(int16_t item) override;
  void InventoryEdited() override;
  void AfterLoad() override;
  // The Lagrange menu's help (338) is the Função menu's outside it.
  void EnterLagrangeMode(int16_t item) override;
  void CmEndLagrangeMode() override;
  void EvLButtonDown(unsigned keys, const TPoint& point) override;
  void EvRButtonDown(unsigned keys, const TPoint& point) override;

  TRan2Win* Range() const;
  // The range window unlinked, hidden, destroyed and deleted.
  void DropRange();
  // The range window's sketch anew from this window's, not redrawn.
  void RebuildRangeSketch();
  // Both windows' map item.
  void SetMapItem(int16_t index);

  // ---- the document (mapper_packing.cpp) --------------------------------------
  // The range window's names, fonts and settings travel in the domain's
  // names, font slots 0 and 3 and the grid items' spare fields.
  bool SaveDocument() override;
  int LoadDocument() override;
  bool ReadBodyUsable(int32_t version) const override;
  // The range window's settings, size and colours into the grid items.
  void PackRangeState();
  // The range window's names, fonts, settings and colours from a document
  // of LoadedVersion (nothing below 21).
  void UnpackRangeState(TRan2Win& range);
  // A range window set up after its domain read a document gets again
  // what the document gave it.
  void RestoreLoadedRange(TRan2Win& range);
  // The range window's outer size as the grid item stores it, repaired.
  void TakeRangeSize();

  // ---- the grid (mapper_grid.cpp) ---------------------------------------------
  void CreateDomainGrid();
  void SetDomainGrid();
  void SetGridRangeTexts();
  // The item editor works in colour roles 6 to 9, two of which are the
  // cartesian grid's: the grid items' pens give the current kind's roles
  // back before the roles are read or stored.
  void TakeGridRolesFromItems();
  void TogglePolarGrid();
  // The box and counts of the current grid kind.
  LdBox& CurrentGridBox();
  int16_t* CurrentGridCounts();

  // ---- commands -----------------------------------------------------------------
  void CmNewPlaneXY();
  void CmNewPlaneZ();
  void CmNewMap();
  void CmGridDialog();
  void CmTogglePolarGrid();
  // Mouse mode 128's left button: while it is held, an X at the cursor
  // and another at its image in the range.
  void TrackCursorImage(const TPoint& point);
  // Mouse mode 128's right button: the Jacobian text at the world point.
  void JacobianAtClick(const TPoint& point);
  void ShowJacobianText(LdVec2 point);
  void CeNewMap(TCommandEnabler& ce);
  // Command 873: the images of the grid nodes in a text window.
  void CmMapTable();
  void CeMapTable(TCommandEnabler& ce);
  // The table and Jacobian windows destroyed and deleted.
  void DropTextWindows();
  // A number in the window's format.
  std::string NumberText(long double v) const;
  void CeNewPlaneXY(TCommandEnabler& ce);
  void CeNewPlaneZ(TCommandEnabler& ce);

  // The format version of the document read last; 0 for a new one.
  int32_t LoadedVersion = 0;
  // The range window's axis names as the last document read gave them.
  char rangeAxisNames[2][AxisNameSize] = {"x", "y"};
  void* jacobianWindow = nullptr;
  void* tableWindow = nullptr;

  DECLARE_RESPONSE_TABLE(TDom2Win);
};

class TRan2Win : public TMap2Win {
 public:
  // Evaluates with the domain's interpreter from construction on.
  TRan2Win(TWindow* parent, const char* title, uint8_t complexPlane, TDom2Win* domain = nullptr);
  ~TRan2Win() override;

  // Called once, after both windows are constructed and before either is
  // created: the range works on the domain's items and parameters.
  void LinkToDomain(TDom2Win* domain);
  void UnlinkPartner() override;
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  void FontChanged(int index) override;
  void ColorChanged(int role) override;
  void EvSize(unsigned sizeType, const TSize& size) override;
  // The range window has no document of its own.
  bool CanClose() override { return true; }
  // It has no close box either: a close request is refused.
  void EvClose() override {}
  int DrawAllItems(TDC& dc) override;
  int DrawItem(TDC& dc, int16_t item) override;

  uint8_t firstDraw = 0;
};
