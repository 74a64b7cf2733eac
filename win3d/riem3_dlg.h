// The double integral of an explicit or cylindrical surface's formula and
// the area of a surface over a rectangle of its two parameters: one
// modeless dialog per mode, each made once by its command of the 3D window.
// The result is shown and kept as a marked point of the surface.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"

class TPlotRWin;
class TEdit;
class TStatic;

class TRiem3Dlg : public TComboDlg {
 public:
  enum Mode : uint8_t { kDoubleIntegral = 0, kSurfaceArea = 1, kPolarIntegral = 2 };

  TRiem3Dlg(TPlotRWin& window, uint8_t mode);

  // Divisions 100 x 100, the caption of the mode, then the list with its
  // first surface's ranges and labels.
  void SetupWindow() override;
  // The ranges from the newly chosen surface; the labels follow its kind.
  void ItemSelected() override;
  // The list again at the remembered position; a list now too short for
  // it leaves the dialog without a surface.
  void RefreshFromWindow() override;
  // Command 91: the inputs read, the quantity computed, shown and kept.
  void CmValue();

  // The two ranges and counts from the edits: 0 or the first error code.
  int ReadInputs(long double range[4], int32_t count[2]);
  // The quantity of the mode over the ranges: the key that stopped it.
  int Compute(const long double range[4], const int32_t count[2], long double* out, bool* defined);

  TPlotRWin& Plot;
  const uint8_t DialogMode;
  TEdit* RangeEdits[4];
  TEdit* CountEdits[2];
  TStatic* RangeLabels[4];
  TStatic* ResultText;
  // The kind whose letters the labels show; 0 before the first.
  uint16_t LabelKind = 0;
  uint8_t ListFilled = 0;
  // The position last chosen, kept while a refresh lists too few.
  int16_t RememberedPosition = 0;

 private:
  void ShowRanges();
  void ShowLabels();

  DECLARE_RESPONSE_TABLE(TRiem3Dlg);
};
