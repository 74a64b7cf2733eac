// The dialogs that integrate over an interval of an item's parameter: the
// user picks the item, types the two ends (either may be tied to a
// parameter as "value@A") and the count, and presses the value button; the
// result is shown and recorded on the item. The arc-length dialog is one
// of them; the 2D window's area and volume tools derive from the base.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"
#include "items/marked_points.h"

class TPlot11Win;

class TPreRiemDlg : public T2ComboDlg {
 public:
  // kinds (ended by -1) serve both pickers.
  TPreRiemDlg(TPlot11Win& window, const char* templateName, const int16_t* kinds);

  // ---- operations, in slot order ------------------------------------------------------
  // Reads and checks the ends and the count into the window's interval;
  // the error code, the state unchanged on an error.
  virtual int ReadInterval();
  // The value from the window's interval: 0, an error code (102 when it
  // cannot be computed) or 83 when the user stopped it. Other keys are
  // not errors.
  virtual int ComputeValue() { return 0; }
  virtual void ShowResults();
  virtual void RegisterRequest();
  virtual void CmValue();

  void SetupWindow() override;
  // The window's interval and count into the edits.
  void ShowInterval();
  // The value button: unlinked, then computed.
  void CmValuePressed();

  TPlot11Win& Plot;
  int32_t LeftLetter = 0;
  int32_t RightLetter = 0;
  uint8_t Linked = 0;
  TEdit* LeftEdit;
  TEdit* RightEdit;
  TEdit* CountEdit;
  TStatic* ResultText;
  char Label[kMarkLabelSize] = "";
  uint16_t RequestKind = 0;

 protected:
  // The string when it fits a record's label, else an empty label.
  void LoadLabel(int stringId);
  // Whether the picked item is an explicit graph, whose x is held to the
  // view's range.
  bool PickedExplicitGraph() const;

  DECLARE_RESPONSE_TABLE(TPreRiemDlg);
};

class TArcLenDlg : public TPreRiemDlg {
 public:
  TArcLenDlg(TPlot11Win& window, const char* templateName, const int16_t* kinds);
  void SetupWindow() override;
  int ComputeValue() override;
};

// Fills a record's label from the string table: empty when the string does
// not fit (documents carry such empty labels).
void LoadRecordLabel(int stringId, char (&label)[kMarkLabelSize]);
