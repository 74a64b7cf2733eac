// 2D windows with a view of [-5, 5] x [-5, 5] and their items added
// directly, on which the tool dialogs are made as the window makes them:
// modeless, shown, and kept in the window's pointer.
#pragma once

#include <string>

#include "win2d/tests/plot2_test_fixture.h"

template <class D>
D& ShowToolDialog(D* d, TDlg*& slot) {
  slot = d;
  EXPECT_TRUE(d->Create());
  d->Show(SW_SHOW);
  return *d;
}

// The window made at set-up.
class ToolDialogTest : public Plot2Test {
 protected:
  void SetUp() override {
    Plot2Test::SetUp();
    Make();
    Win().ViewCentre = {0, 0};
    Win().HalfExtents = {5, 5};
    Win().UpdateView();
  }
  int Explicit(const std::string& f) { return AddItem(ItemKind::Explicit, {{1, f}}); }
  template <class D>
  testhooks::DialogDriver Open(D* d, TDlg*& slot) {
    return testhooks::DialogDriver(&ShowToolDialog(d, slot));
  }
  long double Letter(int k) { return Win().Interp.VariableTable[k].re; }
  bool BoxSaid(const std::string& text) const {
    for (const auto& b : boxes)
      if (b.find(text) != std::string::npos) return true;
    return false;
  }
};

// The window made by the test, with five decimals and no padding.
class IntervalToolTest : public Plot2Test {
 protected:
  TPlot2Win& MakeView() {
    TPlot2Win& w = Make();
    w.SetViewExtents(0, 0, 5, 5, true);
    w.Decimals = 5;
    w.FieldWidth = 1;
    return w;
  }
  template <class Dlg>
  Dlg& Open(TDlg*& slot) {
    return ShowToolDialog(new Dlg(Win()), slot);
  }
};
