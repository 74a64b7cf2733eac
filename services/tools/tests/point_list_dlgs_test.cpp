// The point-list, numbered-points, distance and combination dialogs driven
// as a user would: their texts, refusals and the items they make.
#include <cmath>
#include <memory>

#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "services/tools/combine_dlg.h"
#include "services/tools/point_list_dlgs.h"
#include "services/point_items.h"
#include "shell/vectors.h"
#include "services/tools/tests/combine_test_win.h"
#include "shell/font_win.h"

namespace K = ItemKind;

// Holds one dialog of each type on top of the window and message record that CombineFixture
// supplies. A test calls Open first and then fills the member it needs through Make, because each
// dialog is constructed on *win.
class PointDialogFixture : public CombineFixture {
 protected:
  // The member is passed by reference so that the fixture keeps ownership, while the driver is
  // handed a bare pointer. The driver must not be used after that member is reset.
  template <class D>
  testhooks::DialogDriver Make(std::unique_ptr<D>& d) {
    d = std::make_unique<D>(*win);
    EXPECT_TRUE(d->Create());
    d->Show(SW_SHOW);
    return testhooks::DialogDriver(d.get());
  }
  void TearDown() override {
    // The dialogs go before the base fixture takes down the window they were built on. The checks
    // skip members the test left empty and a dialog it has already destroyed itself.
    for (TDialog* d : {static_cast<TDialog*>(ptList.get()), static_cast<TDialog*>(many.get()),
                       static_cast<TDialog*>(dist.get()), static_cast<TDialog*>(combos.get())})
      if (d && d->GetHandle()) d->Destroy();
    ptList.reset();
    many.reset();
    dist.reset();
    combos.reset();
    CombineFixture::TearDown();
  }
  std::unique_ptr<TPtListDlg> ptList;
  std::unique_ptr<TManyPtDlg> many;
  std::unique_ptr<TDistDlg> dist;
  std::unique_ptr<TCombineDlg> combos;
};

TEST_F(PointDialogFixture, PointListDialog) {
  Open();
  Add(K::Flow, 0, 1, "1", "1");
  // The curve is item 1, yet list 295 has a single row because the flow is not offered. The later
  // check on sourceA shows that the chosen row is turned back into the item's index.
  const int curve = Add(K::Explicit, -5, 5, "", "x^2");
  auto d = Make(ptList);
  EXPECT_EQ(d.Caption(), "plotar lista");
  EXPECT_EQ(d.Items(295).size(), 1u);
  EXPECT_EQ(d.Text(212), "2");
  EXPECT_EQ(d.Text(231), "x =");
  d.Type(211, "1, 2, 3");
  // The rows share one dialog, so lastItem and boxes are running totals. 101 and -1 each add a box
  // and no item; 4 and 100 then add items 2 and 3 with no further box, so 100 is still accepted.
  struct Row {
    const char* size;
    int lastItem;
    size_t boxes;
  } rows[] = {{"101", 1, 1}, {"-1", 1, 2}, {"4", 2, 2}, {"100", 3, 2}};
  for (const Row& r : rows) {
    d.Type(212, r.size);
    d.Click(91);
    EXPECT_EQ(win->Inv->LastUsedIndex, r.lastItem) << r.size;
    EXPECT_EQ(boxes.size(), r.boxes) << r.size;
  }
  EXPECT_NE(boxes[0].find("fora dos limites"), std::string::npos);
  EXPECT_EQ(win->Item(2).sourceA, curve);
  EXPECT_EQ(win->Item(2).pen.width, 4);
  EXPECT_EQ(win->Item(2).opt36, 3);
  // Button 2 hides the window but must leave its handle alive.
  d.Click(2);
  EXPECT_FALSE(ptList->IsWindowVisible());
  EXPECT_TRUE(ptList->GetHandle());
}

TEST_F(PointDialogFixture, PointListDialogWithoutACurveAddsNothing) {
  Open();
  auto d = Make(ptList);
  // With no curve to pick, the click is ignored without a message; -1 is the last index of an
  // empty inventory.
  d.Click(91);
  EXPECT_EQ(win->Inv->LastUsedIndex, -1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PointDialogFixture, NumberedPointsDialog) {
  Open();
  auto d = Make(many);
  EXPECT_EQ(d.Caption(), "pontos [t]");
  EXPECT_EQ(d.Text(253), "(x,y)");
  EXPECT_EQ(d.Text(254), "(r,t)");
  EXPECT_FALSE(d.IsVisible(255));
  EXPECT_FALSE(d.IsVisible(214));
  EXPECT_TRUE(d.IsChecked(257));
  EXPECT_EQ(d.Text(295), "N");
  d.Click(254);
  EXPECT_EQ(d.Text(281), "r =");
  EXPECT_EQ(d.Text(282), "theta =");
  d.Click(253);
  EXPECT_EQ(d.Text(281), "x =");
  // 257, checked at the start, plots from the clipboard. 256 switches to the typed formulas, which
  // the rows below depend on.
  d.Click(256);
  d.Type(212, "N");
  d.Type(213, "N^2");
  // Plot is called directly to see its code, and a refused row must leave the inventory empty. A
  // range of 3 to 1 gives 6. A start of 40000, above the int16_t limit of 32767, gives 17, as do
  // sizes 65536 and 0. The last row makes three points, items 0 to 2.
  struct Row {
    const char *from, *to, *size;
    int error;
    int lastItem;
  } rows[] = {
      {"3", "1", "2", 6, -1},  {"40000", "40001", "2", 17, -1}, {"1", "3", "65536", 17, -1},
      {"1", "3", "0", 17, -1}, {"1", "3", "65535", 0, 2},
  };
  for (const Row& r : rows) {
    d.Type(215, r.from);
    d.Type(216, r.to);
    d.Type(211, r.size);
    EXPECT_EQ(many->Plot(), r.error) << r.from << " " << r.to << " " << r.size;
    EXPECT_EQ(win->Inv->LastUsedIndex, r.lastItem);
  }
  // N is replaced as text, with its value in brackets, so N^2 at N = 3 reads (3)^2.
  EXPECT_EQ(std::string(win->Item(2).text[1]), "(3)^2");
  // The cast compares the low 16 bits without sign, since 65535 held in a signed 16-bit field
  // would read as -1.
  EXPECT_EQ(static_cast<uint16_t>(win->Item(2).pen.width), 65535);
  d.Click(91);  // the error goes to a box
  // The start is still 1 from the last row, so an end of 0 turns the range backwards, the case
  // that returned 6 above. Through the button it shows as text in a box.
  d.Type(216, "0");
  d.Click(91);
  EXPECT_NE(boxes.back().find("dados inconsistentes"), std::string::npos);
  d.Click(2);
  EXPECT_FALSE(many->IsWindowVisible());
}

TEST_F(PointDialogFixture, PastePlotIsGreyedWithoutClipboardText) {
  Open();
  auto d = Make(many);
  TFontWin::CopyTextToClipboard("");
  TCommandEnabler ce(91);
  many->CePlot(ce);
  EXPECT_FALSE(ce.IsEnabled());
  // Typed formulas need no clipboard text, so the same command is enabled again.
  d.Click(256);
  TCommandEnabler list(91);
  many->CePlot(list);
  EXPECT_TRUE(list.IsEnabled());
  d.Click(257);
  // Four numbers make two points, (1,5) and (2,6), hence a last index of 1.
  TFontWin::CopyTextToClipboard("1,5;2,6");
  d.Click(91);
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
}

TEST_F(PointDialogFixture, SpaceNumberedPointsDialogLabels) {
  Open(3);
  auto d = Make(many);
  EXPECT_EQ(d.Text(253), "Cartesiano");
  EXPECT_EQ(d.Text(254), "cilíndrica");
  EXPECT_EQ(d.Text(255), "esférico");
  EXPECT_TRUE(d.IsVisible(214));
  d.Click(255);
  EXPECT_EQ(d.Text(281), "rho =");
  EXPECT_EQ(d.Text(282), "theta =");
  EXPECT_EQ(d.Text(283), "phi =");
}

TEST_F(PointDialogFixture, DistanceDialog) {
  Open();
  win->Decimals = 4;
  Add(K::Point, 0, 1, "0", "0");
  Add(K::Point, 0, 1, "3", "4");
  const int p = Add(K::Point, 0, 1, "2", "0");
  const int q = Add(K::Point, 0, 1, "2", "pi/2");
  // With the flag set, the texts are read as radius and angle: the points lie at (2,0) and (0,2),
  // which are 2*sqrt(2) = 2.8284 apart to the four decimals set above.
  win->Item(p).polarFlag = win->Item(q).polarFlag = 1;
  auto d = Make(dist);
  EXPECT_EQ(d.Caption(), "distância");
  d.Select(295, 0);
  d.Select(296, 1);
  d.Click(91);
  char five[64];
  // The window's own formatter supplies the expected text, so the test does not depend on how 5 is
  // written.
  win->FormatValue(5, five, sizeof five, false);
  EXPECT_EQ(d.Text(231), five);
  d.Select(295, 2);
  d.Select(296, 3);
  d.Click(91);
  EXPECT_NE(d.Text(231).find("2.8284"), std::string::npos) << d.Text(231);
}

TEST_F(PointDialogFixture, DistanceOfOnePointIsUnknown) {
  Open();
  Add(K::Point, 0, 1, "0", "0");
  auto d = Make(dist);
  // Clearing the second list leaves one point, and the result shows a question mark instead of a
  // number.
  d.Select(296, -1);
  d.Click(91);
  EXPECT_EQ(d.Text(231), "?");
}

TEST_F(PointDialogFixture, CombinationDialog) {
  Open();
  Add(K::Explicit, 0, 3, "", "x^2");
  Add(K::Flow, 0, 1, "1", "1");
  Add(K::Flow, 0, 1, "1", "0");
  Add(K::Parametric, 0, 1, "t", "t");
  auto d = Make(combos);
  EXPECT_EQ(d.Caption(), "combinações");
  EXPECT_EQ(d.Text(755), "f <-- g");
  // enabled[b] belongs to button 751 + b. Two flows relabel 754 and 756 and lose 755; two
  // parametric curves keep just 751 to 753; a function with a flow has no combination at all. The
  // third row also checks that the labels change back after the flows.
  struct Row {
    int f, g;
    const char *b754, *b756;
    bool enabled[6];
  } rows[] = {
      {0, 0, "f / g", "f ^ g", {true, true, true, true, true, true}},
      {1, 2, "f proj g", "f perp g", {true, true, true, true, false, true}},
      {3, 3, "f / g", "f ^ g", {true, true, true, false, false, false}},
      {0, 1, "f / g", "f ^ g", {false, false, false, false, false, false}},
  };
  for (const Row& r : rows) {
    d.Select(295, r.f);
    d.Select(296, r.g);
    EXPECT_EQ(d.Text(754), r.b754);
    EXPECT_EQ(d.Text(756), r.b756);
    for (int b = 0; b < 6; ++b) EXPECT_EQ(d.IsEnabled(751 + b), r.enabled[b]) << r.f << r.g << " " << 751 + b;
  }
  d.Select(295, 1);
  d.Select(296, 2);
  d.Click(756);
  ASSERT_EQ(win->Inv->LastUsedIndex, 4);
  EXPECT_EQ(win->Item(4).derivedOp, CombineOp::Perpendicular);
  d.Click(2);
  EXPECT_FALSE(combos->IsWindowVisible());
}

TEST_F(PointDialogFixture, SpaceCombinationDialog) {
  Open(3);
  Add(K::SpaceFlow, 0, 1, "1", "0", "0");
  Add(K::SpaceFlow, 0, 1, "0", "1", "0");
  auto d = Make(combos);
  EXPECT_EQ(d.Text(755), "f X g");
  d.Select(295, 0);
  d.Select(296, 1);
  d.Click(755);
  ASSERT_EQ(win->Inv->LastUsedIndex, 2);
  // (1,0,0) X (0,1,0) is (0,0,1), so the third component must be 1.
  EXPECT_NEAR(Value(win->Item(2).tree[2], {}), 1, 1e-15L);
}

TEST_F(PointDialogFixture, DialogsByTemplate) {
  Open();
  for (const char* name : {"PTLIST", "MANYPTS", "DIST", "COMBOS"}) {
    std::unique_ptr<TDlg> d(MakePointOrCombineDialog(*win, name));
    ASSERT_NE(d, nullptr) << name;
    EXPECT_EQ(d->GetTemplateName(), name);
  }
  // A template name outside this group yields null, not a default dialog.
  EXPECT_EQ(MakePointOrCombineDialog(*win, "ARCLEN"), nullptr);
}

TEST_F(PointDialogFixture, EscapeAndCloseBoxKeepThePoints) {
  Open();
  auto d = Make(many);
  d.Click(256);
  d.Type(212, "N");
  d.Type(213, "1");
  d.Type(216, "2");
  d.PressKey(VK_ESCAPE);
  EXPECT_FALSE(many->IsWindowVisible());
  many->Show(SW_SHOW);
  // Escape only hid the dialog, so its texts are still there to plot. The start was not typed:
  // item 1 reading (2) shows that it was 1.
  d.Click(91);
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  d.Close();
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(std::string(win->Item(1).text[0]), "(2)");
}

// Distances take each point where it is drawn, not its raw coordinates.
TEST_F(PointDialogFixture, DistanceOfPointsInOtherCoordinates) {
  // The first row is polar: radius 2 at angles 0 and pi gives (2,0) and (-2,0), distance 4, where
  // raw coordinates would give pi. In the spherical row the third value is the angle from the
  // vertical axis, so 0 and pi put the points at heights 3 and -3, distance 6.
  struct Row {
    int16_t dimension;
    int16_t system;  // 0 Cartesian, 1 polar or cylindrical, 2 spherical
    const char *a[3], *b[3];
    long double distance;
  } rows[] = {
      {2, 1, {"2", "0", ""}, {"2", "pi", ""}, 4},
      {3, 1, {"1", "0", "5"}, {"1", "pi/2", "5"}, std::sqrt(2.0L)},
      {3, 2, {"3", "0", "0"}, {"3", "0", "pi"}, 6},
      {3, 0, {"1", "2", "3"}, {"1", "2", "5"}, 2},
  };
  for (const Row& r : rows) {
    Open(r.dimension);
    const uint16_t kind = r.dimension == 3 ? K::SpacePoint : K::Point;
    // A braced list is evaluated left to right, so point a becomes item 0 and b item 1, the
    // indices read below.
    for (int n : {Add(kind, 0, 1, r.a[0], r.a[1], r.a[2]), Add(kind, 0, 1, r.b[0], r.b[1], r.b[2])}) {
      win->Item(n).opt32 = r.system;
      win->Item(n).polarFlag = r.dimension == 2 && r.system > 0;
    }
    LdVec3 p, q;
    ASSERT_TRUE(PointItemPosition(*win, 0, p));
    ASSERT_TRUE(PointItemPosition(*win, 1, q));
    EXPECT_NEAR(DistanceVec3(p, q), r.distance, 1e-15L) << r.dimension << " " << r.system;
  }
}

TEST_F(PointDialogFixture, PointListColourWindowGoesWithTheDialog) {
  Open();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = Make(ptList);
  d.Click(208);
  EXPECT_TRUE(win->ColorWindowShown());
  EXPECT_EQ(win->CaptionIds[8], 110);
  // Destroy is used here because button 2 would merely hide the dialog.
  ptList->Destroy();
  EXPECT_FALSE(win->ColorWindowShown());
}
