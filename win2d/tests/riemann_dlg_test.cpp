// The Riemann sums dialog driven as a user would: the six sums, the count
// stepped, the kinds chosen, two items, tied ends, the record, the
// indefinite integral, the key S and sums that cannot be computed.
#include "win2d/riemann_dlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "items/marked_points.h"
#include "shell/col_win.h"
#include "shell/helpers.h"
#include "win2d/derived_curves.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// A 2D window whose key polls answer from a script.
class KeyedWin : public TPlot2Win {
 public:
  KeyedWin() : TPlot2Win(nullptr, "semnome1.kv2") {}
  int PollKey() override {
    ++polls;
    auto it = keys.find(polls);
    return it == keys.end() ? 0 : it->second;
  }
  std::map<int, int> keys;
  int polls = 0;
};

class RiemannDialogTest : public Plot2Test {
 protected:
  // The view -5..5, five decimals with no padding.
  KeyedWin& MakeView() {
    auto w = std::make_unique<KeyedWin>();
    w->FormatVersion = 55;
    EXPECT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    w->UpdateView();
    w->SetViewExtents(0, 0, 5, 5, true);
    w->Decimals = 5;
    w->FieldWidth = 1;
    windows.push_back(std::move(w));
    return static_cast<KeyedWin&>(Win());
  }
  // The dialog as the window's commands will make it.
  TRiemDlg& Open(int mode) {
    TPlot2Win& w = Win();
    auto* d = new TRiemDlg(w);
    w.RiemannDialog = d;
    d->SetMode(mode);
    EXPECT_TRUE(d->Create());
    d->Show(SW_SHOW);
    return *d;
  }
  void Enter(testhooks::DialogDriver& d, const char* a, const char* b, const char* n) {
    d.Type(211, a);
    d.Type(212, b);
    d.Type(213, n);
    d.Click(761);
  }
  void CheckAll(testhooks::DialogDriver& d) {
    for (int id = 271; id <= 276; ++id)
      if (!d.IsChecked(id)) d.Click(id);
  }
  int Records(int item) {
    int n = 0;
    for (const MarkedPoint* m = Win().Item(item).marks; m; m = m->next) ++n;
    return n;
  }
  std::string Sums(testhooks::DialogDriver& d) {
    std::string s;
    for (int id = 231; id <= 236; ++id) s += (id == 236 ? "" : d.Text(id) + "|");
    return s;
  }
};

TEST_F(RiemannDialogTest, SixSumsOfASquareWithOneStrip) {
  // The random point comes from the program's one generator, which the
  // tests run before in this process have moved on: from a known state
  // the sum is the same in every run.
  SeedRandom(1);
  MakeView();
  const int item = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  TRiemDlg& dlg = Open(1);
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Caption(), "integração");
  EXPECT_FALSE(d.IsVisible(296));
  CheckAll(d);
  Enter(d, "0", "1", "1");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Sums(d), "0.00000|0.25000|1.00000|0.50000|0.33333|");
  // Whatever the point in the strip, its square shown with five decimals
  // lies in [0, 1]: a point within 0.002 of an end shows 0.00000 or 1.00000.
  const long double r = std::stold(d.Text(236));
  EXPECT_GE(r, 0.0L);
  EXPECT_LE(r, 1.0L);
  EXPECT_EQ(Win().FirstRiemannSum, 1);
  ASSERT_EQ(Records(item), 1);
  const MarkedPoint* m = Win().Item(item).marks;
  EXPECT_EQ(m->markType, 51);
  EXPECT_STREQ(m->markLabel, "");
  EXPECT_EQ(m->markValue[0], 0.0L);
  EXPECT_EQ(m->markValue[1], 1.0L);
  EXPECT_NEAR(static_cast<double>(m->markValue[2]), 1.0 / 3, 1e-15);
  EXPECT_EQ(m->markValue[3], 1.0L);

  // No kind checked: blank statics, no first kind, even with "visualizar".
  d.Click(277);
  for (int id = 271; id <= 276; ++id) d.Click(id);
  EXPECT_EQ(Sums(d) + d.Text(236), "|||||");
  EXPECT_EQ(Win().FirstRiemannSum, 0);
  EXPECT_EQ(Win().RiemannOptions[6], 1);
  // Checking one again shows its sum without a new computation.
  d.Click(273);
  EXPECT_EQ(d.Text(233), "1.00000");
  EXPECT_EQ(Win().FirstRiemannSum, 3);
  EXPECT_EQ(Records(item), 1);
}

TEST_F(RiemannDialogTest, SteppingTheCount) {
  MakeView();
  const int item = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  testhooks::DialogDriver d(&Open(1));
  CheckAll(d);
  Enter(d, "0", "1", "1");
  d.Click(751);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(213), "2");
  EXPECT_EQ(d.Text(233), "0.62500");
  EXPECT_EQ(Win().Integration.SubintervalCount, 2);
  EXPECT_EQ(Records(item), 2);
  d.Click(752);
  EXPECT_EQ(d.Text(213), "1");
  EXPECT_EQ(d.Text(233), "1.00000");
  // Below one: 14, and the edit says so.
  d.Click(752);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("valor positivo?"), std::string::npos);
  EXPECT_EQ(d.Text(213), "0");
  // At the top: 17, and the edit stays as it was.
  d.Type(213, "2147483647");
  d.Click(751);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("fora dos limites"), std::string::npos);
  EXPECT_EQ(d.Text(213), "2147483647");
  // Not a count: its error, the edit as it was.
  d.Type(213, "x+");
  d.Click(751);
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(d.Text(213), "x+");
  // Back at one strip the record repeats the first and is not added again.
  EXPECT_EQ(Records(item), 2);
}

TEST_F(RiemannDialogTest, TheDifferenceOfTwoItems) {
  MakeView();
  const int f = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  const int g = AddItem(ItemKind::Explicit, {{1, "x"}});
  TRiemDlg& dlg = Open(2);
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Caption(), "integração f - g");
  EXPECT_TRUE(d.IsVisible(296));
  CheckAll(d);
  d.Select(295, 0);
  d.Select(296, 0);
  CheckAll(d);
  Enter(d, "0", "1", "4");
  for (int id = 231; id <= 236; ++id) EXPECT_EQ(d.Text(id), "0.00000") << id;
  EXPECT_EQ(Records(f), 1);
  d.Select(296, 1);
  Enter(d, "0", "1", "4");
  EXPECT_EQ(d.Text(235), "-0.16667");
  EXPECT_EQ(Records(f), 2);
  ASSERT_EQ(Records(g), 1);
  EXPECT_EQ(Win().Item(g).marks->markType, 52);
  EXPECT_NEAR(static_cast<double>(Win().Item(g).marks->markValue[2]), -1.0 / 6, 1e-15);
  // A new first item drops the options and the sums shown.
  d.Select(295, 1);
  EXPECT_EQ(Win().FirstRiemannSum, 0);
  for (int id = 271; id <= 277; ++id) EXPECT_FALSE(d.IsChecked(id)) << id;
  EXPECT_EQ(Sums(d) + d.Text(236), "|||||");
}

TEST_F(RiemannDialogTest, TiedLowerEndAndTheIndefiniteIntegral) {
  MakeView();
  const int item = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  testhooks::DialogDriver d(&Open(1));
  Complex* v = Win().Interp.VariableTable;
  Enter(d, "2@A", "3", "10");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(v[1].re, 2.0L);
  EXPECT_EQ(testhooks::OpenDialogs("SPARAM").size(), 1u);
  EXPECT_EQ(Records(item), 1);

  const int before = Win().Inv->LastUsedIndex;
  d.Type(211, "-2.7@K");
  d.Click(760);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Win().Inv->LastUsedIndex, before + 1);
  EXPECT_EQ(Win().Item(before + 1).kind, 206);
  EXPECT_EQ(Win().Item(before + 1).derivedOp, kIntegralCurveOp);
  EXPECT_EQ(v[11].re, -2.7L);
}

TEST_F(RiemannDialogTest, StoppedAndUndefinedSums) {
  KeyedWin& w = MakeView();
  const int square = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  const int hyperbola = AddItem(ItemKind::Explicit, {{1, "1/x"}});
  testhooks::DialogDriver d(&Open(1));
  CheckAll(d);
  Enter(d, "0", "1", "1");
  ASSERT_EQ(Records(square), 1);
  // S: no box, no sums, no record.
  w.polls = 0;
  w.keys = {{1, 'S'}};
  Enter(d, "0", "1", "1000");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Sums(d) + d.Text(236), "|||||");
  EXPECT_EQ(Records(square), 1);
  w.keys.clear();

  d.Select(295, 1);
  CheckAll(d);
  Enter(d, "-1", "1", "2");
  EXPECT_EQ(d.Text(231), "indefinido");
  EXPECT_EQ(d.Text(232), "0.00000");
  EXPECT_EQ(d.Text(233), "indefinido");
  EXPECT_EQ(d.Text(234), "indefinido");
  EXPECT_EQ(d.Text(235), "indefinido");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("não é possível integar"), std::string::npos);
  EXPECT_EQ(Records(hyperbola), 0);
}

TEST_F(RiemannDialogTest, TheColourWindowGoesWithTheDialog) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  TRiemDlg& dlg = Open(1);
  testhooks::DialogDriver d(&dlg);
  d.Click(208);
  EXPECT_TRUE(Win().ColorWindowShown());
  EXPECT_EQ(Win().ColorWindow->CurrentIndex, &Win().ColourIndexTable[13]);
  dlg.Destroy();
  EXPECT_FALSE(Win().ColorWindowShown());
}

}  // namespace
