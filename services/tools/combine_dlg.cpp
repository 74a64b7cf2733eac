/*
 * Runs a dialog whose six buttons build a new plot item from two picked ones. Setup, a refresh and
 * either selection change lead to UpdateButtonLabels, which asks ButtonOp what each button can do
 * for the two kinds. A click asks ButtonOp again before AddCombination does the work. Button ids
 * run from 751 to 756, and an id minus 751 is its index in Buttons.
 */
#include "services/tools/combine_dlg.h"

#include <string>

#include "items/inventory/plot1_win.h"
#include "platform/resources.h"
#include "services/tools/combined_items.h"

namespace {

constexpr int kFirstButton = 751;
// No length is passed along with these lists, so the closing -1 has to stay last.
constexpr int16_t kKinds2D[] = {201, 202, 203, 210, 211, 212, 401, 402, -1};
constexpr int16_t kKinds3D[] = {301, 302, 303, 304, 310, 312, 315, 316, -1};

std::string StringOf(int id) {
  char text[64] = "";
  LoadString(id, text);
  return text;
}

}  // namespace

DEFINE_RESPONSE_TABLE(TCombineDlg, T2ComboDlg)
  EV_COMMAND(751, Cm751),
  EV_COMMAND(752, Cm752),
  EV_COMMAND(753, Cm753),
  EV_COMMAND(754, Cm754),
  EV_COMMAND(755, Cm755),
  EV_COMMAND(756, Cm756),
END_RESPONSE_TABLE;

TCombineDlg::TCombineDlg(TPlot1Win& window)
    : T2ComboDlg(window, "COMBOS", window.Dimension == 3 ? kKinds3D : kKinds2D,
                 window.Dimension == 3 ? kKinds3D : kKinds2D),
      Plot(window) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
  for (int b = 0; b < 6; ++b) Buttons[b] = new TButton(this, kFirstButton + b);
}

void TCombineDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  Buttons[755 - kFirstButton]->SetText(ThreeD ? "f X g" : StringOf(341).c_str());
  UpdateButtonLabels();
}

void TCombineDlg::RefreshFromWindow() {
  T2ComboDlg::RefreshFromWindow();
  UpdateButtonLabels();
}

int TCombineDlg::ButtonOp(int button) const {
  // Both lists must name an item; a stale index is not one.
  if (!Plot.IsUsedItem(SelectedItem) || !Plot.IsUsedItem(SecondItem)) return 0;
  return CombineButtonOp(button, Plot.Item(SelectedItem).kind, Plot.Item(SecondItem).kind);
}

void TCombineDlg::UpdateButtonLabels() {
  // A selection can change before the window exists, and then there is no control to label or
  // enable.
  if (!GetHandle()) return;
  // Projection is offered for two fields of one kind, and 756 then means Perpendicular, so this
  // single test picks both labels.
  const bool fields = ButtonOp(754) == CombineOp::Projection;
  Buttons[754 - kFirstButton]->SetText(fields ? ("f " + StringOf(347) + " g").c_str() : "f / g");
  Buttons[756 - kFirstButton]->SetText(fields ? ("f " + StringOf(348) + " g").c_str() : "f ^ g");
  for (int b = 0; b < 6; ++b) Buttons[b]->EnableWindow(ButtonOp(kFirstButton + b) != 0);
}

void TCombineDlg::Combine(int button) {
  const int op = ButtonOp(button);
  if (op) AddCombination(Plot, op, SelectedItem, SecondItem);
}
