// The trace dialog of a plot window: a point run along a curve by a
// scroll bar or a typed value, with its velocity (or slope), curvature, a
// secant to a base point or the tangent, and in space the Frenet frame;
// its buttons add a marked point, a Taylor polynomial or a tangent line.
// The window keeps entry 27 of its bar-unit tables for its scroll bar, and
// its overlays draw the trace state below.
#pragma once

#include <cstdint>
#include <functional>

#include "items/item_pickers.h"
#include "platform/controls.h"
#include "shell/ldvec.h"

class TPlot111Win;
struct ExprNode;

// The scroll bar of a trace dialog: each user action moves it, then the
// dialog is refreshed. What the dialog itself moves (SetPosition) refreshes
// nothing, so a typed value stays as typed rather than at the rounded
// position.
class TTraceScrollBar : public TScrollBar {
 public:
  TTraceScrollBar(TWindow* dialog, int id, std::function<void()> refresh)
      : TScrollBar(dialog, id), refresh_(std::move(refresh)) {}

  // Whatever the action, the bar moves as any bar does, then the dialog is
  // refreshed.
  bool ScrollAction(int code, int thumbPos) override;

  // Range 0..positions, the page step, and the thumb at position.
  void Calibrate(int32_t positions, int32_t page, int32_t position);

 private:
  std::function<void()> refresh_;
};

// The position in 0..positions of value between lo and hi (rounded); 0
// when the span is below 1e-16.
int32_t TracePositionOf(long double value, long double lo, long double hi, int32_t positions);
// Whether value lies between lo and hi, in either order (a backward
// interval is an interval too).
bool WithinTraceSpan(long double value, long double lo, long double hi);
// Where the bar stands for a typed value (typed: it evaluated): at it when
// it lies in a span of at least 1e-16, else in the middle.
int32_t TypedTracePosition(bool typed, long double value, long double lo, long double hi, int32_t positions);

// What the overlays of the 2D and 3D windows draw.
struct CurveTraceState {
  // The third coordinate: z in space; for a polar curve its r, for 206 and
  // 225 the distance from the origin.
  LdVec3 Point;
  long double Parameter = 0;  // t, x or s
  LdVec3 BasePoint;
  long double BaseParameter = 0;
  long double Curvature = 0;
  long double Speed = 0;
  long double SecantLength = 0;
  LdVec3 Velocity;
  LdVec3 BaseVelocity;
  // Point minus base point; the mean velocity when the secant demonstration
  // divides it by the parameter difference.
  LdVec3 Secant;
  LdVec3 Normal;  // in space
  LdVec2 Acceleration;
  uint8_t PointValid = 0;
  uint8_t VelocityValid = 0;
  uint8_t BaseVelocityValid = 0;
  uint8_t CurvatureValid = 0;
  uint8_t NormalValid = 0;
  uint8_t SecantDegenerate = 1;
  uint8_t BasePending = 1;  // the secant demonstration takes the next point as base
  uint8_t Graph = 0;        // y = f(x): 201 and 206
};

class TTraceDlg : public TComboDlg {
 public:
  // templateName "TRACE" (2D) or "TRACE3"; kinds end in a negative value.
  TTraceDlg(TPlot111Win& window, const char* templateName, const int16_t* kinds);
  ~TTraceDlg() override;

  void InitControls() override;
  void SetupWindow() override;
  void ItemSelected() override;
  // Enter: the typed value, within the item's interval.
  void CmOk() override;

  // The point at the scroll value, shown with its vectors.
  void Refresh();
  // lo + position x (hi - lo) / U.
  long double ScrollValue() const;
  // After the window's bar units changed: range 0..U and page P of entry
  // 27, the thumb at the typed value (the middle when it is outside).
  virtual void SyncScrollBar();
  void DegreeSelected();
  void CmCheckBox();
  void CmTaylor();
  void CmMarkPoint();
  void CmBasePoint();
  void SetBasePoint();
  void CeMarkPoint(TCommandEnabler& ce);
  void CeTaylor(TCommandEnabler& ce) { CeMarkPoint(ce); }

  // The point (and its vectors) at parameter v; whether the point exists.
  bool MovePoint(long double v);
  void ShowPosition(bool ok);
  void ShowVectors();

  bool SecantShown() const;
  bool TangentShown() const;
  bool FrenetShown() const;
  const CurveTraceState& State() const { return state_; }
  // The vector text emptied, as when no demonstration is on.
  void ClearVectorText();
  int16_t TaylorDegree() const { return degree_; }

  TPlot111Win& Plot;

 private:
  // The chosen item's interval, read through the inventory at each use
  // (items move when the inventory is resized or items exchanged); false
  // with no item.
  bool Interval(long double& lo, long double& hi) const;
  int32_t Positions() const;
  // Edit 211 read into a 256-byte buffer.
  void ReadValueText(char* out);
  // For the mark and Taylor buttons: edit 211 read into text and evaluated,
  // "value@letter" naming a parameter; false (after its error box) when it
  // fails or no item takes a new one.
  bool ReadItemValue(char* text, long double& v, int& letter);
  // A value meant for a parameter letter: the letter takes it, its
  // parameter dialog opens and text becomes the letter.
  void TieToLetter(char* text, int letter, long double v);
  void UpdateButtons();
  void FreeAccelerationTrees();
  void BuildAccelerationTrees();
  bool LogAxes() const;
  // The number in the window's format; "indefinido" when !ok.
  void Format(long double v, bool ok, char* out, size_t cap) const;
  // The secant from the base point, divided (or not) by the parameter
  // difference, and its length.
  void UpdateSecant(bool divide);

  TTraceScrollBar* Bar;
  TEdit* ValueEdit;
  TStatic* ParameterLabel;
  TStatic* PositionText;
  TStatic* VectorText;
  TCheckBox* SecantCheck;
  TCheckBox* TangentCheck;
  TCheckBox* ThickCheck;
  TCheckBox* FrenetCheck = nullptr;
  TComboBox* DegreeCombo;
  TButton* TaylorButton;
  TButton* MarkButton;
  TButton* BaseButton;
  TStatic* DegreeLabel = nullptr;

  CurveTraceState state_;
  ExprNode* acceleration_[2] = {};
  int16_t degree_ = 1;
  char undefined_[64] = {};

  DECLARE_RESPONSE_TABLE(TTraceDlg);
};
