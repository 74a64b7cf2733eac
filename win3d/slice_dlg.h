// The slicer of the 3D window: one surface and a value of each of its two
// parameters, which the window draws as two sections while the dialog is
// shown. Each value has a bar, an edit and two animations; two buttons add
// the tangent plane or the tangent lines at the chosen point.
#pragma once

#include "items/item_pickers.h"
#include "platform/controls.h"

class TPlotRWin;
class TSliceDlg;

// The bar-unit entry of the slicer.
inline constexpr int kSliceBarUnits = 29;

// A plain bar that tells the slicer of every notification.
class TSliceBar : public TScrollBar {
 public:
  TSliceBar(TSliceDlg* dialog, int id, int axis);
  bool ScrollAction(int code, int thumbPos) override;

 private:
  TSliceDlg* dialog_;
  int axis_;
};

class TSliceDlg : public TComboDlg {
 public:
  // kinds end in -1.
  TSliceDlg(TPlotRWin& window, const int16_t* kinds);

  void InitControls() override;
  void ItemSelected() override;
  // The list again, and the tangent buttons by the room left.
  void RefreshFromWindow() override;
  void UpdateButtons();
  void ShowValues();
  // Axis 0 is the first parameter (bar 293), 1 the second (bar 294).
  void BarScrolled(int axis);
  void XBarScrolled() { BarScrolled(0); }
  void YBarScrolled() { BarScrolled(1); }
  // Enter: the typed values, or error 1; the sections are drawn again.
  void CmOk() override;
  // Both values clamped into their ranges and the bars moved; false (and
  // nothing changed) when either does not evaluate.
  bool ReadTypedValues();
  // After the calibration: the bars' units again.
  void BarUnitsChanged();
  void CmAutoReverseX() { Animate(0, true); }
  void CmAutoCycleX() { Animate(0, false); }
  void CmAutoReverseY() { Animate(1, true); }
  void CmAutoCycleY() { Animate(1, false); }
  void CmTangentPlane() { AddTangentItems(true); }
  void CmTangentLines() { AddTangentItems(false); }
  void CeTangentPlane(TCommandEnabler& ce);
  void CeTangentLines(TCommandEnabler& ce);
  // The plane or the two lines at the point of the two typed values; a
  // value typed as "v@L" sets parameter L to v and the point follows it.
  void AddTangentItems(bool plane);

  // The bar position of the value, and the value of a position (0 for a
  // range narrower than 1e-16).
  int PositionOf(int axis, long double value) const;
  int Positions() const;

  TPlotRWin& window;
  long double low[2] = {0, 0};
  long double current[2] = {0, 0};
  long double high[2] = {0, 0};
  TSliceBar* bars[2];
  TEdit* edits[2];
  TStatic* labels[2];
  TButton* buttons[2];
  bool busy = false;

 private:
  void Animate(int axis, bool bounce);
  void Repaint();
  void ShowValue(int axis);

  DECLARE_RESPONSE_TABLE(TSliceDlg);
};

class TDC;
// The two sections of the slicer's surface: along the first parameter at
// the second value, then along the second at the first value.
void DrawSliceOverlay(TPlotRWin& w, TDC& dc);
