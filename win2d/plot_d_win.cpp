#include "win2d/plot_d_win.h"

#include "platform/menu.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win2d/plot_e_win.h"
#include "win2d/window_start.h"

namespace {

constexpr int kCloseText = 700;  // "&Fechar"
constexpr int kCloseCommand = 357;
// The eight entries of the 2D bar: "&Fechar" goes after them, "A&nim" is
// the seventh.
constexpr int kClosePosition = 8;
constexpr int kAnimPosition = 6;

}  // namespace

DEFINE_RESPONSE_TABLE(TPlotDWin, TPlotCWin)
  EV_COMMAND(357, CmCloseLinked),
END_RESPONSE_TABLE;

TPlotDWin::TPlotDWin(TWindow* parent, const char* title) : TPlotCWin(parent, title) {
  SetNoSystemMenu();
  Linked = 0;
}

TPlotDWin::~TPlotDWin() {
  // Deleted on its own, the owner must not keep it (during the owner's own
  // deletion the cast finds no 2D window any more).
  if (auto* owner = dynamic_cast<TPlotEWin*>(GetParent()); owner && owner->LinkedWindow == this)
    owner->LinkedWindow = nullptr;
}

void TPlotDWin::AdjustMenuBar() {
  TMenu bar = GetMenu();
  char text[64] = "";
  LoadString(kCloseText, text, sizeof text);
  bar.InsertMenu(kClosePosition, MF_BYPOSITION | MF_STRING, kCloseCommand, text);
  if (Linked) bar.DeleteMenu(kAnimPosition, MF_BYPOSITION);
  DrawMenuBar();
}

void TPlotDWin::SetupWindow() {
  TPlotCWin::SetupWindow();
  AdjustMenuBar();
  if (FileData) CopyBounded(FileData->FileName, GetCaption());
  StartEmptyDocument(*this);
  ShowNewView(*this);
}

void TPlotDWin::Destroy(int retVal) { TPlotCWin::Destroy(retVal); }

void TPlotDWin::HideWindow() {
  RefreshToolDialogs(true);
  NewDocument();
  TPlot1Win::HideWindow();
}

void TPlotDWin::CmCloseLinked() {
  // Hiding empties the document: the user decides about its changes first.
  if (!CanDiscardChanges()) return;
  HideWindow();
}

void TPlotDWin::EvClose() { CmCloseLinked(); }

void TPlotDWin::CmEndLagrangeMode() {
  const bool editing = LagrangeItem >= 0;
  TPlotCWin::CmEndLagrangeMode();
  if (editing) AdjustMenuBar();
}
