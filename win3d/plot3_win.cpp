/*
 * Sets up the 3D document window and keeps a linked second window in step with its variables. The
 * linked window receives the whole variable table once, when it is made, and afterwards the single
 * entry that each parameter change names.
 */
#include "win3d/plot3_win.h"

#include <cstring>

#include "platform/resources.h"
#include "shell/helpers.h"
#include "win3d/plot_s_win.h"

namespace {

constexpr int kLinkedNameString = 272;  // "animlink.kv2"

}  // namespace

DEFINE_RESPONSE_TABLE(TPlot3Win, TPlotRWin)
  EV_COMMAND(874, CmLinkedWindow),
END_RESPONSE_TABLE;

TPlot3Win::TPlot3Win(TWindow* parent, const char* title) : TPlotRWin(parent, title) {}

void TPlot3Win::SetupWindow() {
  TPlotRWin::SetupWindow();
  if (OpenInitialDocument() != 0) {
    // A failed opening may leave parts of a document behind, so it is cleared before the defaults
    // go in.
    ClearDocument();
    StartFromDefaults3D(*this);
  }
  FinishSetup3D(*this, false);
}

void TPlot3Win::CmLinkedWindow() {
  if (LinkedWindow) {
    if (LinkedWindow->Hidden) {
      LinkedWindow->Hidden = 0;
      LinkedWindow->Show(SW_SHOWNORMAL);
    }
    return;
  }
  char name[64] = "";
  LoadString(kLinkedNameString, name, sizeof name);
  char title[80] = "";
  std::snprintf(title, sizeof title, "%s.kv3", name);
  auto* w = new TPlotSWin(this, title);
  w->Linked = 1;
  w->ReadDefaultsFlag = ReadDefaultsFlag;
  w->FormatVersion = FormatVersion;
  // The window must not be shown or used when the desktop refuses it.
  if (!w->Create()) {
    delete w;
    return;
  }
  for (int k = 0; k < kVariableCount; ++k) w->Interp.VariableTable[k] = Interp.VariableTable[k];
  // The version is set again because clearing a document during creation can overwrite the one
  // given above.
  w->FormatVersion = FormatVersion;
  w->Show(SW_SHOWNORMAL);
  // The pointer is stored last, so a parameter change before this point is not passed on.
  LinkedWindow = w;
}

void TPlot3Win::ParameterChanged(int parameterIndex) {
  TPlotRWin::ParameterChanged(parameterIndex);
  TPlotSWin* w = LinkedWindow;
  if (!w || !w->GetHandle()) return;
  // Restored without taking the activation from this window.
  if (w->IsWindowVisible() && w->IsIconic()) w->Show(SW_SHOWNOACTIVATE);
  // An index outside the table copies nothing, but the notification below is still passed on.
  if (parameterIndex >= 0 && parameterIndex < kVariableCount)
    w->Interp.VariableTable[parameterIndex] = Interp.VariableTable[parameterIndex];
  w->ParameterChanged(parameterIndex);
}
