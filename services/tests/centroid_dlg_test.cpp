// The implicit regions dialog driven as a user would: inequalities made
// from curves, intersection, hiding, deletion, the mode, the darts count's
// refusals, help, and the dialog closed and shown again.
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "services/centroid_dlg.h"
#include "services/region_records.h"
#include "services/tests/plot0_test_win.h"
#include "services/tests/shade_test_win.h"
#include "shell/helpers.h"

namespace {

// Drives the implicit regions dialog on a test plot window that records help requests instead of
// showing them. A test adds items straight into the inventory, opens the dialog through Open, and
// then clicks, types and selects by control id. It checks the list rows, the message boxes and the
// window's own region records. Items or regions added behind an open dialog appear in its lists
// only after RefreshFromWindow or RefillRegionList. The recorded boxes add up through a test, so a
// count covers everything since its start or the last clear.
class RegionsTestWin : public ShadeTestWin {
 public:
  // Both arguments are joined by "|", so one string comparison checks the resource and the search
  // text together.
  void ShowHelp(const char* resName, const char* findText) override {
    help.push_back(std::string(resName) + "|" + findText);
  }
  std::vector<std::string> help;
};

class CentroidDialogTest : public Plot0Fixture<RegionsTestWin> {
 protected:
  void SetUp() override {
    Plot0Fixture<RegionsTestWin>::SetUp();
    SeedRandom(4711);
  }
  // The dialog was built on *win, so it goes before the base fixture tears down. The tests on dlg
  // and its handle cover a test that never opened it.
  void TearDown() override {
    if (dlg && dlg->GetHandle()) dlg->Destroy();
    dlg.reset();
    Plot0Fixture<RegionsTestWin>::TearDown();
  }
  // Takes the slot after the last used one and frees it before the reset, which would otherwise
  // lose the trees it owns. The equation goes into text[4] and the compiled F into tree[2];
  // nothing compares them, so callers pass a matching pair, such as "y=x" with "y-x".
  int AddItem(const std::string& equation, const std::string& F, uint16_t kind = ItemKind::Implicit) {
    const int i = ++win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(i);
    FreePlotItem(&it);
    it = PlotItem{};
    InitPlotItem(&it, static_cast<int16_t>(kind), 3, 0);
    CopyBounded(it.text[4], kItemTextSize, equation.c_str());
    win->Interp.CompileExpression(F.c_str());
    it.tree[2] = win->Interp.TakeCompiledTree();
    return i;
  }
  // The driver keeps a plain pointer to the dialog and must not be used once dlg is reset or
  // replaced by another Open.
  testhooks::DialogDriver Open() {
    dlg = std::make_unique<TCentroidDlg>(*win);
    EXPECT_TRUE(dlg->Create());
    dlg->Show(SW_SHOW);
    return testhooks::DialogDriver(dlg.get());
  }
  // Rows of the regions list selected together, as a user ctrl-clicks them.
  void SelectRegions(std::initializer_list<int> rows) {
    // Each row is cleared first, so the selection is exactly the rows given. ReadSelection then
    // copies the list box's state into the dialog, whose commands work from that copy.
    for (int r = 0; r < dlg->RegionRowCount; ++r) dlg->RegionRows->SetSel(r, false);
    for (int r : rows) dlg->RegionRows->SetSel(r, true);
    dlg->ReadSelection();
  }
  std::unique_ptr<TCentroidDlg> dlg;
};

// Follows one region list from empty through creation, intersection, hiding and deletion; each
// step relies on the rows the previous one left.
TEST_F(CentroidDialogTest, CurvesBecomeInequalitiesAndTheRowsReadThem) {
  auto d = Open();
  EXPECT_EQ(d.Caption(), "regiões implícitas");
  d.Click(770);  // no curve
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("nada a fazer"), std::string::npos);

  const int circle = AddItem("x^2+y^2=1", "x^2+y^2-1");
  dlg->RefreshFromWindow();
  d.Click(770);  // the only curve needs no selection
  EXPECT_EQ(boxes.size(), 1u);
  ASSERT_NE(win->Regions, nullptr);
  EXPECT_EQ(win->Regions->itemIndices[0], circle);
  EXPECT_EQ(d.Items(296), std::vector<std::string>{"x^2+y^2<1"});

  AddItem("y=x", "y-x");
  AddItem("y=x^2", "y-x^2", ItemKind::Explicit);
  dlg->RefreshFromWindow();
  // The explicit curve y=x^2 is left out: only implicit items are offered as region borders.
  EXPECT_EQ(d.Items(295), (std::vector<std::string>{"x^2+y^2=1", "y=x"}));
  d.Select(295, -1);
  d.Click(771);  // two curves, none selected
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("selecione um"), std::string::npos);
  d.Select(295, 1);
  d.Click(771);
  // 771 makes the ">" side, where 770 made "<", and the new region goes to the head of the list.
  EXPECT_EQ(d.Items(296), (std::vector<std::string>{"y>x", "x^2+y^2<1"}));

  // The intersection keeps the merged regions; entries in item order.
  SelectRegions({0, 1});
  d.Click(837);
  ASSERT_EQ(d.Items(296).size(), 3u);
  // Row 0 was y>x, yet the circle is named first because it is the lower item.
  EXPECT_EQ(d.Items(296)[0], "interseção(x^2+y^2<1; y>x)");

  SelectRegions({1});
  d.Click(839);
  EXPECT_EQ(d.Items(296)[1], "escondido: y>x");
  SelectRegions({1});
  d.Click(839);
  EXPECT_EQ(d.Items(296)[1], "y>x");

  // Cleared here so that the flag checked below can only come from the deletion.
  win->Modified = 0;
  SelectRegions({0, 2});
  d.Click(52);
  EXPECT_EQ(d.Items(296), std::vector<std::string>{"y>x"});
  EXPECT_TRUE(win->Modified);
  EXPECT_EQ(CountRegions(win->Regions), 1);
}

TEST_F(CentroidDialogTest, ContradictoryRegionsAndBrokenEntries) {
  const int circle = AddItem("x^2+y^2=1", "x^2+y^2-1");
  auto d = Open();
  // 770 and 771 on the same circle give F<0 and F>0, which no point satisfies. The intersection is
  // refused with one box and the two regions stay as they were.
  d.Click(770);
  d.Click(771);
  SelectRegions({0, 1});
  d.Click(837);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("nada a mostrar"), std::string::npos);
  EXPECT_EQ(CountRegions(win->Regions), 2);
  // An entry naming an item that is no implicit curve shows as "?".
  win->Regions->itemIndices[0] = static_cast<uint16_t>(circle + 5);
  dlg->RefillRegionList();
  EXPECT_EQ(d.Items(296)[0], "?");
}

TEST_F(CentroidDialogTest, EnablersFollowTheSelection) {
  AddItem("x^2+y^2=1", "x^2+y^2-1");
  auto d = Open();
  d.Click(770);
  d.Click(771);
  // The columns are the least selection each group of buttons needs: 52 and 839 at least one row,
  // 837 at least two, 91 exactly one. With rows 0 and 1 selected, 91 is therefore off while the
  // others are on.
  struct Row {
    std::vector<int> rows;
    bool one, two, exactlyOne;
  } rows[] = {{{}, false, false, false}, {{0}, true, false, true}, {{0, 1}, true, true, false}};
  for (const Row& r : rows) {
    dlg->RegionRows->SetSel(0, false);
    dlg->RegionRows->SetSel(1, false);
    for (int k : r.rows) dlg->RegionRows->SetSel(k, true);
    dlg->ReadSelection();
    EXPECT_EQ(d.IsEnabled(52), r.one) << r.rows.size();
    EXPECT_EQ(d.IsEnabled(839), r.one) << r.rows.size();
    EXPECT_EQ(d.IsEnabled(837), r.two) << r.rows.size();
    EXPECT_EQ(d.IsEnabled(91), r.exactlyOne) << r.rows.size();
  }
}

// The list box may hold more selected rows than the dialog keeps.
TEST_F(CentroidDialogTest, ManySelectedRegionsTakeTheFirstHundred) {
  AddItem("x^2+y^2=1", "x^2+y^2-1");
  auto d = Open();
  for (int k = 0; k < 150; ++k) AddRegion(*win, 0, 1);
  dlg->RefillRegionList();
  for (int r = 0; r < 150; ++r) dlg->RegionRows->SetSel(r, true);
  // Of the 150 selected rows the dialog keeps 0 to 99, so deleting removes 100 regions and leaves
  // 50.
  dlg->ReadSelection();
  EXPECT_EQ(dlg->SelectedCount, 100);
  EXPECT_EQ(dlg->SelectedRows[99], 99);
  d.Click(52);
  EXPECT_EQ(CountRegions(win->Regions), 50);
}

TEST_F(CentroidDialogTest, TheModeAndTheDarts) {
  AddItem("x^2+y^2=1", "x^2+y^2-1");
  // Set before Open, because the check boxes tested next show the mode the window had when the
  // dialog was made.
  win->CentroidMode = 1;
  auto d = Open();
  EXPECT_TRUE(d.IsChecked(251));
  EXPECT_FALSE(d.IsChecked(272));
  EXPECT_EQ(d.Text(212), "10000");
  d.Click(770);
  SelectRegions({0});
  win->Show(SW_SHOW);
  // The order matters: a refused count leaves Darts at its last good value, so the refusals come
  // first and expect the initial 10000. The third count does not fit in 32 bits and gets the range
  // message instead of the sign message.
  struct Row {
    const char* count;
    const char* error;  // null: thrown
    int32_t darts;
  } rows[] = {{"0", "valor positivo?", 10000},
              {"-3", "valor positivo?", 10000},
              {"99999999999", "fora dos limites", 10000},
              {"25", nullptr, 25},
              {"4000", nullptr, 4000}};
  for (const Row& r : rows) {
    boxes.clear();
    d.Type(212, r.count);
    d.Click(91);
    if (r.error) {
      ASSERT_EQ(boxes.size(), 1u) << r.count;
      EXPECT_NE(boxes[0].find(r.error), std::string::npos) << r.count;
    } else {
      EXPECT_TRUE(boxes.empty()) << r.count;
    }
    EXPECT_EQ(win->Tools.Darts, r.darts) << r.count;
  }
  const std::string result = d.Text(231);
  // rfind with position 0 tests only for a prefix: the result must begin with "x = ".
  EXPECT_EQ(result.rfind("x = ", 0), 0u) << result;
  EXPECT_NE(result.find("\r\ny = "), std::string::npos) << result;

  // Shading hides the darts controls and clears the result; the document
  // changes only when the mode does.
  win->Modified = 0;
  d.Click(252);
  EXPECT_EQ(win->CentroidMode, 0);
  EXPECT_TRUE(win->Modified);
  EXPECT_EQ(d.Text(231), "");
  for (int id : {91, 232, 212, 272}) EXPECT_FALSE(d.IsVisible(id)) << id;
  win->Modified = 0;
  // Running the update with the mode unchanged must not mark the document as modified.
  dlg->UpdateMode();
  EXPECT_FALSE(win->Modified);
  d.Click(251);
  for (int id : {91, 232, 212, 272}) EXPECT_TRUE(d.IsVisible(id)) << id;
  EXPECT_FALSE(dlg->DartsShown());
  d.Click(272);
  EXPECT_TRUE(dlg->DartsShown());

  // Two selected regions: the throw is refused.
  d.Click(771);
  SelectRegions({0, 1});
  boxes.clear();
  // Called directly, since button 91 is disabled while two rows are selected and a click could not
  // reach the check inside the command.
  dlg->CmThrow();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("selecione um"), std::string::npos);
}

TEST_F(CentroidDialogTest, HelpColourAndClosing) {
  AddItem("x^2+y^2=1", "x^2+y^2-1");
  auto d = Open();
  d.Click(354);
  ASSERT_EQ(win->help.size(), 1u);
  EXPECT_EQ(win->help[0], "KV2EQUAH|centróide");
  // The search text handed to the help must really occur in that resource, or the help would open
  // without finding its paragraph.
  const std::string* text = FindDataResource("KV2EQUAH");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->find("centróide"), std::string::npos);
  d.Click(770);
  // Leaves the mode that was not chosen at the start of the loop, so each reopening shows that the
  // choice was kept.
  d.Click(252);
  struct Row {
    const char* how;
  } rows[] = {{"fechar"}, {"escape"}, {"close box"}};
  // All three ways of closing only hide the dialog: the handle survives, and Show brings back the
  // same rows and mode.
  for (const Row& r : rows) {
    const std::string how = r.how;
    if (how == "fechar") d.Click(2);
    else if (how == "escape") d.PressKey(VK_ESCAPE);
    else d.Close();
    EXPECT_FALSE(dlg->IsWindowVisible()) << how;
    ASSERT_TRUE(dlg->GetHandle()) << how;
    dlg->Show(SW_SHOW);
    EXPECT_EQ(d.Items(296), std::vector<std::string>{"x^2+y^2<1"}) << how;
    EXPECT_TRUE(d.IsChecked(252)) << how;
  }
  d.Click(211);
  EXPECT_TRUE(win->ColorWindowShown());
  d.Click(2);
  // Closing the dialog also takes down the colour window opened from it.
  EXPECT_FALSE(win->ColorWindowShown());
}

}  // namespace
