// The 2D window's dialogs that measure what turns about a line, and the
// sector a curve sweeps: the area or volume of revolution of one curve
// ("REVOLVE"), the sector area ("AREA") and the volume between two graphs
// about a horizontal or vertical line ("VOLTWO"). Each reads the interval
// and the count, shows the value and records it on the item.
#pragma once

#include <cstdint>

#include "services/tools/interval_dlgs.h"
#include "win2d/revolution_measures.h"

class TPlotAWin;
class TRadioButton;

class TRevDlg : public TPreRiemDlg {
 public:
  explicit TRevDlg(TPlotAWin& window);

  // 0: the area of the surface; 1: the volume of the solid.
  void SetMode(uint8_t volume);

  void SetupWindow() override;
  // A segment has no interval to give: its edits are hidden.
  void ItemSelected() override;
  // The base's interval, then the axis a x + b y = c (6 when a and b vanish).
  int ReadInterval() override;
  int ComputeValue() override;

  void CmXAxis() { WriteAxis({0, 1, 0}); }
  void CmYAxis() { WriteAxis({1, 0, 0}); }

  TPlotAWin& Win;
  TEdit* AxisEdits[3];
  TStatic* IntervalLabels[3];
  TButton* ValueButton;
  RevolutionAxis Axis;
  uint8_t Volume = 0;

 private:
  void WriteAxis(const RevolutionAxis& axis);

  DECLARE_RESPONSE_TABLE(TRevDlg);
};

class TSectorDlg : public TPreRiemDlg {
 public:
  explicit TSectorDlg(TPlotAWin& window);
  void SetupWindow() override;
  int ComputeValue() override;

  TPlotAWin& Win;
};

class T2VolDlg : public TPreRiemDlg {
 public:
  explicit T2VolDlg(TPlotAWin& window);
  void SetupWindow() override;
  // Washers about y = k, or shells about x = k; the window's interval is
  // the user's again afterwards.
  int ComputeValue() override;

  TPlotAWin& Win;
  TRadioButton* HorizontalAxis;
  TRadioButton* VerticalAxis;
  TEdit* AxisValue;

 private:
  int Shells(long double k);
};
