// The 2D window's dialogs that hand a curve or a region to a 3D window:
// the surface a curve sweeps turning about a line ("SURFREV") and the
// solid of cross-sections standing on the region between two graphs
// ("SECTION"), whose volume it also gives.
#pragma once

#include <cstdint>
#include <string>

#include "items/item_pickers.h"
#include "win2d/revolution_measures.h"

class TPlotAWin;
class TRadioButton;

class TSurfDlg : public TComboDlg {
 public:
  explicit TSurfDlg(TPlotAWin& window);

  void SetupWindow() override;
  // Segments have no arc to give; implicit curves no angle either.
  void ItemSelected() override;
  // The arc and angle limits into the window (the angle cut to one turn);
  // 0 or the error code, never a box: the overlay reads them at each paint.
  int ReadSurfaceLimits();
  // 6 when a and b vanish.
  int ReadAxis();

  void CmXAxis() { WriteAxis({0, 1, 0}); }
  void CmYAxis() { WriteAxis({1, 0, 0}); }
  void CmShowArc();
  void CmShowSurface();

  TPlotAWin& Win;
  TEdit* ArcEdits[2];
  TEdit* AxisEdits[3];
  TEdit* AngleEdits[2];
  TStatic* Labels[4];
  TButton* ShowArcButton;
  RevolutionAxis Axis;

 private:
  void WriteAxis(const RevolutionAxis& axis);

  DECLARE_RESPONSE_TABLE(TSurfDlg);
};

class TSectionDlg : public T2ComboDlg {
 public:
  explicit TSectionDlg(TPlotAWin& window);

  void SetupWindow() override;
  // Every field into the dialog and the interval into the window; 0 or
  // the error code.
  int ReadSection();

  void CmTallShape();
  void CmShowSolid();
  void CmVolume();

  TPlotAWin& Win;
  TRadioButton* Shapes[6];
  TEdit* HeightEdit;
  TEdit* MinEdit;
  TEdit* MaxEdit;
  TEdit* CountEdits[3];
  TCheckBox* DoubleCheck;
  TStatic* VolumeText;
  int16_t Shape = 1;
  int16_t XSections = 1;
  int16_t ZSections = 40;
  int32_t Divisions = 1000;
  uint8_t Doubled = 0;
  std::string Height = "2.0";
  long double XMin = 0;
  long double XMax = 1;

  DECLARE_RESPONSE_TABLE(TSectionDlg);
};
