// The Riemann sums dialog of the 2D window ("RIEM"): the six sums of one
// explicit graph, or of the difference of two, over an interval cut into
// n pieces; the strips of the first chosen kind drawn over the graph; the
// parabolic sum recorded on the item; the indefinite integral added as a
// new item.
#pragma once

#include <cstdint>

#include "services/tools/interval_dlgs.h"

class TCheckBox;
class TPlotAWin;

inline constexpr int kRiemannOptionCount = 7;

class TRiemDlg : public TPreRiemDlg {
 public:
  explicit TRiemDlg(TPlotAWin& window);

  // 1: one item; 2: the first minus the second.
  void SetMode(int32_t mode);

  void Destroy(int retVal = 0) override;
  void SetupWindow() override;
  void ItemSelected() override;
  // 83 when stopped with S (the statics blanked), 102 when the parabolic
  // sum is undefined (the six texts shown first).
  int ComputeValue() override;
  // The sums computed again over the window's interval, shown only when
  // they are all there to show (after a parameter change).
  void Recompute();
  void ShowResults() override;
  void RegisterRequest() override;

  void CmMore() { StepCount(+1); }
  void CmLess() { StepCount(-1); }
  void CmOptionChanged();
  void CmColour();
  void CmIndefinite();

  TPlotAWin& Win;
  int32_t Mode = 1;
  TCheckBox* Options[kRiemannOptionCount];
  TStatic* SumTexts[6];
  uint8_t (&Flags)[kRiemannOptionCount];
  uint8_t NoSums = 1;
  // The last computation gave a parabolic sum: the strips may be drawn.
  uint8_t SumsDefined = 0;

 private:
  void StepCount(int delta);
  // ComputeValue without showing anything.
  int ComputeSums();
  // The strips follow at the window's next paint.
  void RepaintStrips();
  void BlankSums();
  // The statics after a computation that ended with the code.
  void AfterCompute(int code);

  DECLARE_RESPONSE_TABLE(TRiemDlg);
};
