// Two modal dialogs on one inventory item, which they edit in place: the
// family ("FAM") draws the item once for each of a number of values of a
// parameter; the web ("WEB") draws the cobweb of the iteration x -> f(x) of
// an explicit curve. Both close with 1 on "definir" and on the undo button,
// with 2 on cancel; Enter does nothing.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TPlot1Win;
struct PlotItem;

class TFamDlg : public TDlg {
 public:
  TFamDlg(TPlot1Win* window, const char* templateName, int16_t itemIndex);

  void SetupWindow() override;
  // The fields checked and, when all pass, written into the item; else the
  // error of the last failing check is shown and the item stays.
  bool Apply();
  void CmDefine();
  void CmUndo();
  void CmOk() override {}

  TPlot1Win* Window;
  int16_t ItemIndex;
  TEdit* MinEdit;
  TEdit* MaxEdit;
  TEdit* StepsEdit;
  TEdit* LetterEdit;
  TEdit* DelayEdit;
  TCheckBox* LookCheck;

 private:
  PlotItem& Item();

  DECLARE_RESPONSE_TABLE(TFamDlg);
};

class TWebDlg : public TDlg {
 public:
  TWebDlg(TPlot1Win* window, const char* templateName, int16_t itemIndex);

  void SetupWindow() override;
  bool Apply();
  void CmDefine();
  void CmUndo();
  // The colour window on the web colour; a pick changes the item at once.
  void CmColor();
  void ShowWebColor();
  void CmOk() override {}
  // Every close lets go of a colour window aimed at the item.
  void Destroy(int retVal = 0) override;

  TPlot1Win* Window;
  int16_t ItemIndex;
  uint8_t OpenedColorWindow = 0;
  TEdit* StartEdit;
  TEdit* StepsEdit;
  TEdit* ArrowEdit;
  TCheckBox* ArrowsCheck;
  TCheckBox* InitialSegmentCheck;
  TComboBox* LetterBox;
  TRadioButton* ConstantRadio;
  TRadioButton* ParameterRadio;

 private:
  PlotItem& Item();

  DECLARE_RESPONSE_TABLE(TWebDlg);
};

// The command of the web dialog's colour button.
inline constexpr int kWebColourButton = 220;
