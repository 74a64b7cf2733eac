// The trajectory trace dialog of a plot window: the point of a chosen
// trajectory of a flow at a time moved by a scroll bar or typed, and the
// field vector there; its button adds the point as an item. The window
// keeps entry 28 of its bar-unit tables for its scroll bar, and its
// overlay draws the trace state below.
//
// The chosen trajectory is held by its record's serial, since the item
// frees its records when its trajectories change and a new record may get
// the old one's address; every use looks the serial up in the item's list
// and chooses again when it is gone.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"
#include "platform/controls.h"
#include "shell/ldvec.h"

class TPlot111Win;
class TTraceScrollBar;
struct OrbitRecord;

// What the overlays draw.
struct TrajectoryTraceState {
  LdVec3 Point;  // at the time; x and y as values on log axes
  long double Time = 0;
  LdVec3 Field;  // the item's field there (on log axes x and y as plotted)
  // The field, or the field scaled to the asked length.
  LdVec3 DrawnVector;
  LdVec2 PlottedPoint;
  LdVec2 PlottedField;
  long double Speed = 0;
  long double Length = 0;
  uint8_t PointValid = 0;
  // Cleared when a field component does not evaluate at the point: the
  // vector is then not shown or drawn.
  uint8_t FieldValid = 0;
};

class TTraceTrajDlg : public TComboDlg {
 public:
  // templateName "TRACETRAJ"; kinds end in a negative value.
  TTraceTrajDlg(TPlot111Win& window, const char* templateName, const int16_t* kinds);

  void InitControls() override;
  void SetupWindow() override;
  void ItemSelected() override;
  // Enter: the typed time, within the trajectory's time span.
  void CmOk() override;
  // The trajectories changed: nothing visible changes while the chosen one
  // is still listed.
  void RefreshFromWindow() override;

  void TrajectorySelected();
  // The point at the scroll value, shown when it moved.
  void Refresh();
  // t0 + position x (t1 - t0) / U.
  long double ScrollValue() const;
  // After the window's bar units changed or another trajectory was chosen:
  // range 0..U and page P of entry 28, the thumb at the typed time (the
  // middle when it is outside the span).
  virtual void SyncScrollBar();
  void CmThick();
  // -1 with the length switch off, else the evaluator's code, 17 for a
  // length below 1e-13, or 0 with the length read.
  int ReadLength();
  void CmPoint();
  void CmVector();
  void CmLine();
  void CePoint(TCommandEnabler& ce);

  bool MovePoint(long double t);
  void ShowPosition();

  const TrajectoryTraceState& State() const { return state_; }
  // The chosen record when the item still holds it; else null.
  const OrbitRecord* Record() const;

  TPlot111Win& Plot;

 private:
  // The chosen record, looked up in the item's list; when it is gone the
  // list is refilled as on a new item choice. Null when none is left.
  OrbitRecord* CurrentRecord();
  OrbitRecord* Listed() const;
  // The time span the scroll bar runs over: the record's start and end
  // time, else the view's x extent.
  void Span(long double& t0, long double& t1);
  int32_t Positions() const;
  void ShowTimeControls(bool show);
  void AddItemAtTime(int op);
  void UpdateButtons();
  void Format(long double v, char* out, size_t cap) const;

  TListBox* Records;
  TTraceScrollBar* Bar;
  TEdit* TimeEdit;
  TEdit* LengthEdit;
  TStatic* TimeLabel;
  TStatic* Text;
  TCheckBox* ThickCheck;
  TCheckBox* LengthCheck;
  TButton* PointButton;
  TButton* VectorButton;
  TButton* LineButton;

  uint64_t recordSerial_ = 0;  // 0: none chosen
  TrajectoryTraceState state_;

  DECLARE_RESPONSE_TABLE(TTraceTrajDlg);
};
