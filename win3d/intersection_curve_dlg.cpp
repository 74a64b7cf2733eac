/*
 * Lets the user inspect and extend the branches of one intersection curve. The list itself comes
 * from the base dialog; Refresh adds the source texts and the pen colour, and runs once at setup.
 * Showing and searching are passed to the plot window, which owns the intersection window, and a
 * search that could be started is followed by a refilled list. Confirming, cancelling and deleting
 * first hide that window, then let the base act.
 */
#include "win3d/intersection_curve_dlg.h"

#include "items/item_text.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kCurveColourRole = 8;
constexpr int kItemTextLimit = 999;

}  // namespace

DEFINE_RESPONSE_TABLE(TIntSSDlg, T3DIvpDlg)
  EV_COMMAND(779, CmShow),
  EV_COMMAND(353, CmSearch),
  EV_COMMAND(1, CmOk),
  EV_COMMAND(2, CmCancel),
END_RESPONSE_TABLE;

TIntSSDlg::TIntSSDlg(TPlotRWin& w, const char* templateName, int16_t itemIndex)
    : T3DIvpDlg(w, templateName, itemIndex), FirstSource(new TStatic(this, 281)),
      SecondSource(new TStatic(this, 282)) {}

void TIntSSDlg::SetupWindow() {
  T3DIvpDlg::SetupWindow();
  Refresh();
}

void TIntSSDlg::Refresh() {
  char text[kItemTextLimit + 1] = "";
  const bool usable = ItemUsable();
  for (int k = 0; k < 2; ++k) {
    // Cleared on each pass, so an unusable source shows an empty line and not the text of the one
    // before.
    text[0] = 0;
    if (usable) {
      const PlotItem& it = window.Item(item);
      const int source = k == 0 ? it.sourceA : it.sourceB;
      if (window.IsUsedItem(source)) ItemText(window, source, text, kItemTextLimit, false);
    }
    TStatic* s = k == 0 ? FirstSource : SecondSource;
    if (s->GetHandle()) s->SetText(text);
  }
  FillList();
  if (usable) window.ColourIndexTable[kCurveColourRole] = window.Item(item).pen.color;
  changed = false;
}

void TIntSSDlg::CmShow() {
  if (ItemUsable()) window.OpenIntersectionWindow(item, false, false, false);
}

void TIntSSDlg::CmSearch() {
  if (!ItemUsable()) return;
  // The chosen colour goes into the item's pen before the search starts, since Refresh copies it
  // only the other way, from pen to slot.
  window.Item(item).pen.color = window.ColourIndexTable[kCurveColourRole];
  if (!window.OpenIntersectionWindow(item, true, true, true)) return;
  FillList();
  // The new branches show in the 3D view too.
  window.RepaintItems();
}

void TIntSSDlg::CmOk() {
  window.CloseIntersectionWindow();
  T3DIvpDlg::CmOk();
}

void TIntSSDlg::CmCancel() {
  window.CloseIntersectionWindow();
  T3DIvpDlg::CmCancel();
}

void TIntSSDlg::DeleteOne() {
  window.CloseIntersectionWindow();
  T3DIvpDlg::DeleteOne();
}

void TIntSSDlg::DeleteAll() {
  window.CloseIntersectionWindow();
  T3DIvpDlg::DeleteAll();
}
