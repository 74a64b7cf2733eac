// The modeless grid dialog of a graph window: axes, ticks, tick numbers and
// the grid, applied with "aplicar" through the window's view history, so
// "Janela anterior" undoes an applied change. The log-axes window hides
// what does not apply to its axes.
#pragma once

#include <cstdint>

#include "graph/view_record.h"
#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TGridWin;

class TGridDlg : public TDlg {
 public:
  TGridDlg(TGridWin* window, const char* templateName);

  void SetupWindow() override;
  // Every control from the window's settings, the sector count included.
  void LoadFromWindow();
  void FillDecimalsFields();
  void FillMarkSizeField();
  void FillIntervalFields();
  // The visibility rules of "eixos", "marcas" and the two grid kinds.
  void AxesToggled();
  void TicksToggled();
  void GridKindToggled();
  // The controls' settings into rec; what they do not set keeps rec's.
  void ReadControls(ViewRecord& rec);
  // Whether rec changes what the window shows.
  bool DiffersFromWindow(const ViewRecord& rec) const;
  // "aplicar".
  void ApplyCommand();
  // "fechar", Escape and the close box: hidden.
  void CmCancel() override;
  // Enter: nothing, the dialog has no ok button.
  void CmOk() override {}

  TGridWin* Window;
  // HORZRES of the screen, measured at each LoadFromWindow.
  int32_t ScreenHorzRes = 800;
  int32_t GridLogMode;

 private:
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  void ShowControl(int id, bool show);
  // The control's text, at most chars characters.
  void ReadText(int id, char* text, int chars) const;

  DECLARE_RESPONSE_TABLE(TGridDlg);
};
