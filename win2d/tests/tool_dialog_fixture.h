// A 2D window with a view of [-5, 5] x [-5, 5] and its items added
// directly, on which the tool dialogs are made as the window makes them:
// modeless, shown, and kept in the window's pointer.
#pragma once

#include <string>

#include "win2d/tests/plot2_test_fixture.h"

class ToolDialogTest : public Plot2Test {
 protected:
  void SetUp() override {
    Plot2Test::SetUp();
    Make();
    Win().ViewCentre = {0, 0};
    Win().HalfExtents = {5, 5};
    Win().UpdateView();
  }
  // A closing window writes its defaults file; the next test starts
  // without what this one set.
  void TearDown() override {
    Plot2Test::TearDown();
    std::filesystem::remove(std::string(WindowsDirectory) + "kv2.ini");
  }
  int Explicit(const std::string& f) { return AddItem(ItemKind::Explicit, {{1, f}}); }
  template <class D>
  testhooks::DialogDriver Open(D* d, TDlg*& slot) {
    slot = d;
    EXPECT_TRUE(d->Create());
    d->Show(SW_SHOW);
    return testhooks::DialogDriver(d);
  }
  long double Letter(int k) { return Win().Interp.VariableTable[k].re; }
  bool BoxSaid(const std::string& text) const {
    for (const auto& b : boxes)
      if (b.find(text) != std::string::npos) return true;
    return false;
  }
};
