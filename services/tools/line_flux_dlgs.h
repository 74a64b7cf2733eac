// The line integral of a vector field along a curve and its flux through a
// parametric surface: two modeless dialogs on one template that pick the
// field and the curve or surface, read the parameter intervals and counts,
// show the integral and record it on both items.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"
#include "items/marked_points.h"

class TPlot11Win;

class TLineDlg : public T2ComboDlg {
 public:
  // fieldKinds and curveKinds end in -1.
  TLineDlg(TPlot11Win& window, const char* templateName, const int16_t* fieldKinds, const int16_t* curveKinds);

  // ---- operations, in slot order ------------------------------------------------------
  // Reads and checks the interval and count into the window; the error
  // code, the state unchanged on an error.
  virtual int ReadInputs();
  virtual void RegisterRequest();

  void SetupWindow() override;
  void CmValue();

  TPlot11Win& Plot;
  TEdit* MinEdit;
  TEdit* MaxEdit;
  TEdit* CountEdit;
  TStatic* ResultText;
  char Label[kMarkLabelSize] = "";
  long double Result = 0;
  uint16_t RequestKind;

 protected:
  TLineDlg(TPlot11Win& window, const char* templateName, const int16_t* fieldKinds, const int16_t* secondKinds,
           uint16_t requestKind);
  // The line integral, or the flux in the derived dialog: the key.
  virtual int Integrate(bool* defined);
  // The record (v[0] .. v[3]) on both picked items.
  void RecordOnBoth(const long double (&v)[kMarkValueCount]);

  DECLARE_RESPONSE_TABLE(TLineDlg);
};

class TFluxDlg : public TLineDlg {
 public:
  TFluxDlg(TPlot11Win& window, const char* templateName, const int16_t* fieldKinds, const int16_t* surfaceKinds);

  int ReadInputs() override;
  void RegisterRequest() override;
  void SetupWindow() override;

  TEdit* UMinEdit;
  TEdit* UMaxEdit;
  TEdit* UCountEdit;
  TStatic* UMinLabel;
  TStatic* UMaxLabel;
  TStatic* UCountLabel;

 protected:
  int Integrate(bool* defined) override;
};

// An interval and count read from three edits of the dialog as typed text
// (at most 48 characters each): 0 or the first error; 6 when max is not
// above min + 1e-16, 17 for a count outside 1 .. 2147483647.
int ReadIntervalEdits(TPlot11Win& plot, TEdit& minEdit, TEdit& maxEdit, TEdit& countEdit, long double* lo,
                      long double* hi, int32_t* count);
