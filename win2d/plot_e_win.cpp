#include "win2d/plot_e_win.h"

#include "interp/expr_node.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win2d/plot_d_win.h"

namespace {

constexpr int kLinkedNameString = 272;  // "animlink.kv2"

bool UsesLetter(const TPlotDWin& w, int parameterIndex) {
  const int code = NodeCode::LetterAt + parameterIndex;
  return code >= 0 && code < kUsageTableSize && w.UsageTable[code];
}

// A minimised linked window comes back without the activation, which the
// owner's animation needs to go on and its keys to reach it.
void RestoreQuietly(TPlotDWin& w) {
  if (w.IsWindowVisible() && w.IsIconic()) w.Show(SW_SHOWNOACTIVATE);
}

}  // namespace

DEFINE_RESPONSE_TABLE(TPlotEWin, TPlotCWin)
  EV_COMMAND(874, CmLinkedWindow),
END_RESPONSE_TABLE;

void TPlotEWin::CmLinkedWindow() {
  if (LinkedWindow) {
    if (LinkedWindow->GetHandle() && !LinkedWindow->IsWindowVisible()) {
      LinkedWindow->Show(SW_SHOW);
      LinkedWindow->Hidden = 0;
    }
    return;
  }
  // The name carries the extension twice, as the window always had it.
  char name[64] = "";
  LoadString(kLinkedNameString, name, sizeof name);
  AppendBounded(name, ".kv2");
  auto* w = new TPlotDWin(this, name);
  w->OpenLastFile = 0;
  w->Linked = 1;
  w->NotebookEnabled = true;
  w->ReadDefaultsFlag = !UseDefault;
  w->UseDefault = UseDefault;
  w->DocName[0] = 0;
  // No window slot and no recent list of its own; a document of another
  // kind still goes to the frame.
  w->Frame = Frame;
  w->SlotIndex = -1;
  if (!w->Create()) {
    delete w;
    return;
  }
  LinkedWindow = w;
  for (int i = 0; i < kVariableCount; ++i) w->Interp.VariableTable[i] = Interp.VariableTable[i];
  w->FormatVersion = FormatVersion;
  w->Show(SW_SHOW);
}

void TPlotEWin::ParameterChanged(int parameterIndex) {
  TPlotCWin::ParameterChanged(parameterIndex);
  TPlotDWin* w = LinkedWindow;
  if (!w || !w->GetHandle() || parameterIndex < 0 || parameterIndex >= kVariableCount) return;
  RestoreQuietly(*w);
  w->Interp.VariableTable[parameterIndex] = Interp.VariableTable[parameterIndex];
  w->ParameterChanged(parameterIndex);
}

void TPlotEWin::AnimatedParametersMoved(const bool moved[kLinkedParameterCount], bool live) {
  TPlotCWin::AnimatedParametersMoved(moved, live);
  TPlotDWin* w = LinkedWindow;
  if (!w || !w->GetHandle()) return;
  int used = -1;
  for (int i = 0; i < kLinkedParameterCount; ++i) {
    if (!moved[i]) continue;
    w->Interp.VariableTable[i] = Interp.VariableTable[i];
    if (used < 0 && UsesLetter(*w, i)) used = i;
  }
  // One repaint for all the letters of the frame: it re-evaluates every range.
  if (!live || used < 0) return;
  RestoreQuietly(*w);
  w->ParameterChanged(used);
}

bool TPlotEWin::CanClose() {
  if (!TPlotCWin::CanClose()) return false;
  TPlotDWin* w = LinkedWindow;
  return !w || !w->GetHandle() || w->CanDiscardChanges();
}

void TPlotEWin::Destroy(int retVal) {
  if (LinkedWindow && LinkedWindow->GetHandle()) LinkedWindow->Destroy();
  TPlotCWin::Destroy(retVal);
}
