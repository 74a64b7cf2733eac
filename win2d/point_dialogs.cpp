#include "win2d/point_dialogs.h"

#include "graph/dvk_wing.h"
#include "items/item_text.h"
#include "items/plot_win.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

constexpr int kItemTextBuffer = 255;
constexpr int kCoordinateBuffer = 50;
constexpr int kCoordinatesCaption = 121;
constexpr int16_t kOutOfRange = 17;

}  // namespace

DEFINE_RESPONSE_TABLE(TLBDatDlg, TDlg)
  EV_CBN_SELCHANGE(295, Changed),
  EV_COMMAND(251, Changed),
  EV_COMMAND(252, Changed),
END_RESPONSE_TABLE;

TLBDatDlg::TLBDatDlg(TPlotWin& window, const char* templateName, int16_t& clickItem)
    : TDlg(&window, templateName), Window(window), ClickItem(clickItem), Items(new TComboBox(this, 295)),
      NoItem(new TRadioButton(this, 251)), ChosenItem(new TRadioButton(this, 252)) {}

void TLBDatDlg::SetupWindow() {
  TDlg::SetupWindow();
  Items->ClearList();
  char text[kItemTextBuffer];
  for (int i = 0; i <= Window.Inv->LastUsedIndex; ++i) {
    ItemText(Window, i, text, sizeof text, false);
    Items->AddString(text);
  }
  Items->SetSelIndex(0);
  // An index the inventory does not hold is no item.
  if (!Window.IsUsedItem(ClickItem)) ClickItem = -1;
  if (ClickItem < 0) {
    NoItem->Check();
    ChosenItem->Uncheck();
  } else {
    NoItem->Uncheck();
    ChosenItem->Check();
    Items->SetSelIndex(ClickItem);
  }
}

void TLBDatDlg::Changed() {
  ClickItem = NoItem->GetCheck() == BF_CHECKED ? -1 : static_cast<int16_t>(Items->GetSelIndex());
}

DEFINE_RESPONSE_TABLE(TEditCoorDlg, TDlg)
  EV_COMMAND(52, CmDelete),
END_RESPONSE_TABLE;

TEditCoorDlg::TEditCoorDlg(TDvkWing& window, const char* templateName, LdVec2& point, bool deleteButton,
                           bool inView)
    : TDlg(&window, templateName), Window(window), Point(point), DeleteButton(deleteButton ? 1 : 0),
      InView(inView ? 1 : 0), XEdit(new TEdit(this, 211, kCoordinateBuffer)),
      YEdit(new TEdit(this, 212, kCoordinateBuffer)), DeletePoint(new TButton(this, 52)) {}

void TEditCoorDlg::SetupWindow() {
  TDlg::SetupWindow();
  const int d = Window.Decimals;
  char text[128];
  FormatFixed(Point.x, d + 2, d, text, sizeof text);
  XEdit->SetText(text);
  FormatFixed(Point.y, d + 2, d, text, sizeof text);
  YEdit->SetText(text);
  if (!DeleteButton) DeletePoint->Show(SW_HIDE);
  SetCaption(StringResource(kCoordinatesCaption).c_str());
}

void TEditCoorDlg::CmDelete() { Destroy(kDeletePoint); }

bool TEditCoorDlg::CanClose() {
  long double x = 0, y = 0;
  char text[kCoordinateBuffer];
  XEdit->GetText(text, sizeof text);
  int code = Window.EvaluateText(text, &x);
  YEdit->GetText(text, sizeof text);
  if (code == 0) code = Window.EvaluateText(text, &y);
  if (code == 0 && InView && !Window.IsInView({x, y})) code = kOutOfRange;
  if (code != 0) {
    Window.ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  Point = {x, y};
  return true;
}
