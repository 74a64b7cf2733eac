// The modeless dialog that combines two items f and g into a new one.
#pragma once

#include "items/item_pickers.h"

class TPlot1Win;

class TCombineDlg : public T2ComboDlg {
 public:
  explicit TCombineDlg(TPlot1Win& window);
  void SetupWindow() override;
  void ItemSelected() override { UpdateButtonLabels(); }
  void SecondItemSelected() override { UpdateButtonLabels(); }
  void RefreshFromWindow() override;
  // The labels of 754 and 756 for f and g, and which buttons may run.
  void UpdateButtonLabels();
  // The op of the button for the chosen items; 0 when it cannot run.
  int ButtonOp(int button) const;
  void Combine(int button);
  void Cm751() { Combine(751); }
  void Cm752() { Combine(752); }
  void Cm753() { Combine(753); }
  void Cm754() { Combine(754); }
  void Cm755() { Combine(755); }
  void Cm756() { Combine(756); }

  TPlot1Win& Plot;
  TButton* Buttons[6];

  DECLARE_RESPONSE_TABLE(TCombineDlg);
};
