// The plane window of a 3D window that shows the level curves x = c,
// y = c or z = c of one of its surfaces (or, as the intersection window,
// the branches of a surface-intersection item) in the plane of the other
// two coordinates. It works on the 3D window's items and owns none. For z
// levels of z = f(x,y) its point tool shows the level curve through a
// point, the gradient and a directional derivative there.
//
// Files: level_win.cpp (the window, its set-up and drawing),
// level_point_tool.cpp (the point tool).
#pragma once

#include <cstdint>

#include "items/plot_item.h"
#include "shell/ldvec.h"
#include "win3d/plot_q_win.h"

class TDlg;
class TPlotRWin;

inline constexpr uint16_t kLevelCursorMode = 128;
inline constexpr uint16_t kLevelCoordinatesMode = 125;
// The letter indices of X, Y and Z, which tag the level curves by axis.
inline constexpr int16_t kLevelAxisX = 24;
inline constexpr int16_t kLevelAxisY = 25;
inline constexpr int16_t kLevelAxisZ = 26;
// Intersection items from this derived code on hold their branches in a
// surface's parameter plane (t, u).
inline constexpr int16_t kParameterPlaneOp = 152;

class TLevelWin : public TPlotQWin {
 public:
  TLevelWin(TPlotRWin& parent, const char* title);
  ~TLevelWin() override;

  // ---- the window (level_win.cpp) ---------------------------------------------------
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // Nothing to save: the window is no document of its own.
  bool CanClose() override { return true; }
  // The angle dialog too; the 3D view drops the tool's point.
  void HideWindow() override;
  // The desktop's close box hides the window too: the 3D window owns it.
  void EvClose() override { HideWindow(); }
  // The item, the axis and level, and the item's search switches; the
  // parent's state the window follows; the view from the item.
  void SetupFromParent(int16_t itemIndex, int16_t axis, long double level, bool slow, bool untilS, bool now,
                       bool currentOnly);
  // The window drawn at once, the search watched as it runs; the layers
  // stay out of date. The drawing's result.
  int DrawLevels();
  int DrawAllItems(TDC& dc) override;
  int PaintOverlays(TDC& dc) override;
  // Exported frames show the stored branches only.
  void DrawBMPFrame() override;
  void UpdateMenuChecks(bool redraw) override;
  void NumberFormatChanged() override;
  // The item the window may work on: a used item of a kind with level or
  // intersection curves. An index the inventory no longer holds is none.
  bool ItemUsable() const;

  // ---- the point tool (level_point_tool.cpp) -----------------------------------------
  void SetMouseMode(int16_t mode) override;
  void AngleChanged() override;
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;
  // f, the point on the surface and the derivatives at cursor; only in the
  // point tool's mode.
  void UpdateCursor();
  void DragCursor(const TPoint& pixel);
  void EditCursorPoint(const TPoint& pixel);
  // The tool's point moved: the 3D view's mark and this window's top layer.
  void CursorMoved();
  bool CursorModeUsable() const;
  void CeCursorMode(TCommandEnabler& ce) { ce.Enable(CursorModeUsable()); }
  void CeToolSwitch(TCommandEnabler& ce) { ce.Enable(MouseMode == kLevelCursorMode); }
  void CmGradient();
  void CmDirectional();
  void DrawCursorLevel(TDC& dc);
  void DrawDirectional(TDC& dc);
  void DrawGradient(TDC& dc);
  // The overlays' inset from the drawing area's border.
  int OverlayMargin() const;

  // ---- fields ---------------------------------------------------------------------------
  TPlotRWin& parent;
  // The angle of the directional derivative; null until it can be made.
  TDlg* angleDialog = nullptr;
  int16_t item = -1;
  bool showDirectional = false;
  bool showGradient = false;
  LdVec2 gradient{0, 0};
  LdVec2 direction{0, 0};
  long double angle = 2.0L;
  long double directionalDerivative = 0;
  PlotItem cursorItem;
  LdVec2 cursor{0, 0};
  LdVec3 cursorPoint{0, 0, 0};

 private:
  DECLARE_RESPONSE_TABLE(TLevelWin);
};

// The hidden angle dialog of the directional derivative; null when it
// cannot be made.
TDlg* MakeLevelAngleDialog(TLevelWin& w);

// Whether the level window can serve the item: a used item of an accepted
// kind (surfaces and intersection curves).
bool LevelItemKind(uint16_t kind);
