// Random-dot stereograms of the 3D window's explicit and cylindrical
// surfaces: the dialog that chooses the surfaces and the four settings
// (density, strips, dot size, depth), and the window that shares the 3D
// window's items and draws nothing but the dots. The 3D window owns both.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/generic_dialogs.h"
#include "win3d/plot_q_win.h"

class TPlotRWin;
class TEdit;
class TListBox;
class TPlot11Win;

// The four settings as the stereogram uses them: a value the files
// brought outside the dialog's bounds counts as its initial value.
struct StereogramSettings {
  int16_t density = 60;
  int16_t strips = 8;
  int16_t dotSize = 1;
  long double depth = 0.75L;
};
StereogramSettings EffectiveStereogramSettings(const TPlot11Win& w);

class TRDSDlg : public TDlg {
 public:
  TRDSDlg(TPlotRWin& window, const char* templateName);

  void SetupWindow() override;
  // The 301 and 302 surfaces in inventory order, none selected.
  void FillStereogramList();
  // Command 91: the settings stored, the chosen surfaces marked and drawn.
  void CmDrawStereogram();
  // The four edits read and checked: 0 and the values stored in the 3D
  // window, or the first error with nothing stored.
  int ReadStereogramSettings();
  // "fechar": the window hidden, then the dialog.
  void CmCancel() override;
  void CmOk() override {}

  TPlotRWin& Plot;
  TListBox* List;
  TEdit* Edits[4];
  std::vector<int16_t> ListItems;
  int16_t LastEntry = -1;

 private:
  DECLARE_RESPONSE_TABLE(TRDSDlg);
};

class TRDSWin : public TPlotQWin {
 public:
  TRDSWin(TPlotRWin& parent, const char* title);

  void SetupWindow() override;
  bool CanClose() override { return true; }
  bool CanExportTeX() override { return false; }
  // The close box hides the window like "&Fechar": the 3D window keeps it.
  void EvClose() override { HideWindow(); }
  // The whole stereogram: 0, or 83 when S stopped it.
  int DrawAllItems(TDC& dc) override;

  // The settings, the box of the marked surfaces, the view and the sizes.
  void PrepareStereogram();
  // The partner of the dot at x on the row at height y.
  long double StereoLinkX(int item, long double x, long double y);
  int DrawSurfaceStereogram(TDC& dc, int item);
  // True when the dot lies outside the picture (nothing drawn).
  bool DrawStereoDot(TDC& dc, int py, long double x, ColorRef colour);
  void ShowStereogramProgress(const char* itemText, int row);

  TPlotRWin& Owner;
  StereogramSettings Current;
  int Cell = 2;
  int Columns = 0;
  int Rows = -1;
  LdVec3 BoxMin{}, BoxMax{}, Centre{};
  long double CellWidth = 0;
  long double PixelsPerUnit = 0;
  long double StripWidth = 0;
  long double HalfStrip = 0;
  int ChainLength = 24;
  long double RowHeight = 0;
  long double DepthScale = 0;

 private:
  void CmOthersHelp();
  bool Marked(int item) const;

  DECLARE_RESPONSE_TABLE(TRDSWin);
};
