// The modeless view dialog of a graph window: the view typed as its four
// edges or as its centre and width, applied with "aplicar" while the dialog
// stays open. Edges of a logarithmic axis are typed as numbers and snap to
// whole decades.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"
#include "shell/ldvec.h"

class TGridWin;

class TViewDlg : public TDlg {
 public:
  // kind: 0 centre and width ("VIEWCEN"), 1 corners ("VIEWCOR"), 2 both
  // with a choice ("VIEWALL").
  TViewDlg(TGridWin* window, const char* templateName, int32_t kind);

  void SetupWindow() override;
  // The window's current view; selectCentre selects the text of "horiz".
  void FillFields(bool selectCentre);
  // Reads and checks the fields; true when a valid view differing from the
  // current one was typed. The first error is shown and stops the rest.
  bool ReadView(LdVec2* centre, LdVec2* halves, bool* box, LdBox* edges);
  // "aplicar": the typed view, if any; the dialog stays open.
  void CmOk() override;
  // "fechar", Escape and the close box: hidden.
  void CmCancel() override;
  void CornersCommand();
  void CentreCommand();

  TGridWin* Window;
  int32_t ViewKind;
  int32_t ViewLogMode;
  TRadioButton* CentreRadio;
  TRadioButton* CornersRadio;
  // 211 left, 212 right, 213 bottom, 214 top, 215 centre x, 216 centre y,
  // 217 width.
  TEdit* Edits[7];

 private:
  // Whether the corners are read: the dialog's own group when it shows
  // only one, else the radio.
  bool ReadsCorners() const;
  // Evaluates field id into *value; the evaluator's code, 0 on success.
  int EvaluateField(int id, long double* value);

  DECLARE_RESPONSE_TABLE(TViewDlg);
};
