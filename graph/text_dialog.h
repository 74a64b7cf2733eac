// The dialog in which the user edits one label: its text, background,
// anchor, hyphen replacement, angle, font and colour, and for an
// evaluated-text label its formulas, name, decimals and display options.
#pragma once

#include "graph/dvk_wint.h"
#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TTextDlg : public TDlg {
 public:
  // "NEWTEXT" without a record, "NEWTEXT1" with one; the label and record
  // are the caller's scratch copies, kept only on OK.
  TTextDlg(TDvkWint* window, const char* templateName, TextLabel* label, bool readOnlyText,
           EvalTextRecord* record);

  void SetupWindow() override;
  // Copies the controls into the label and record; false keeps it open.
  bool CanClose() override;
  void FontCommand();
  // Empties the label so that the caller deletes it, and confirms.
  void DeleteCommand();

  TDvkWint* Window;
  TextLabel* Label;
  EvalTextRecord* Record;
  bool ReadOnlyText;
  TEdit* TextEdit;
  TEdit* DashEdit;
  TEdit* AngleEdit;
  TCheckBox* Opaque;
  TCheckBox* ReplaceHyphens;
  TCheckBox* HideWithPoint;  // read only when the window offers it
  TRadioButton* WindowRadio;
  TRadioButton* FreeRadio;
  TRadioButton* LinkedRadio;
  TListBox* Items;
  // Lines 1, 2 and the name line; the decimals of lines 0..2; flags 0..4.
  TEdit* LineEdits[3] = {};
  TEdit* DecimalEdits[3] = {};
  TCheckBox* FlagBoxes[5] = {};

 private:
  // The anchor the radio buttons and list give; false refuses.
  bool ReadAnchor(int16_t* anchor);

  DECLARE_RESPONSE_TABLE(TTextDlg);
};
