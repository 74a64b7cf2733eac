// The tool dialogs' item lists: which items they list, the map from list
// position to item, the hooks and the colour slot on a selection, the
// selections after a refresh, and cancel hiding the dialog.
#include <cstdio>
#include <cstring>

#include "items/item_pickers.h"
#include "items/tests/plot_win_fixture.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/resources.h"

namespace {

// Each test fills the window's inventory through Add, opens a small two-list dialog from an
// in-memory template, and works it through DialogDriver as a user would. CountingPicker records
// hook calls, so a test can tell a changed selection from a reported one. The template must be
// registered before a dialog is created, and the dialog must be gone before the templates and the
// window are. The kind lists that choose what a picker shows end with -1.
constexpr int16_t kCurves[] = {201, 202, -1};
constexpr int16_t kLines[] = {208, -1};
constexpr int16_t kExplicit[] = {201, -1};

DialogControlRes Control(const char* kind, int id, int y) {
  DialogControlRes c;
  c.kind = kind;
  c.id = id;
  c.x = 4;
  c.y = y;
  c.cx = 150;
  // The first letter tells the two combo boxes from the two buttons. A drop-down's height includes
  // its opened list, so it needs more than the one row a button has.
  c.cy = kind[0] == 'C' ? 60 : 14;
  if (kind[0] == 'C') c.styles = {"CBS_DROPDOWNLIST", "WS_VSCROLL"};
  c.text = id == 1 ? "ok" : id == 2 ? "fechar" : "";
  return c;
}

DialogRes PickerTemplate() {
  DialogRes d;
  d.name = "TESTPICK";
  d.cx = 160;
  d.cy = 90;
  d.caption = "teste";
  d.fontFace = "MS Sans Serif";
  d.styles = {"WS_POPUP", "WS_CAPTION", "WS_SYSMENU"};
  d.controls = {Control("COMBOBOX", kFirstPickerId, 4), Control("COMBOBOX", kSecondPickerId, 24),
                Control("DEFPUSHBUTTON", 1, 60), Control("PUSHBUTTON", 2, 76)};
  return d;
}

class CountingPicker : public T2ComboDlg {
 public:
  CountingPicker(TPlotWin& w, const int16_t* kinds1, const int16_t* kinds2, bool derived = false)
      : T2ComboDlg(w, "TESTPICK", kinds1, kinds2) {
    // Set before Create runs, so the setting is in place when the lists are filled.
    AcceptDerived = derived ? 1 : 0;
  }
  void InitControls() override { ++inits; }
  // Records the inventory index rather than the list position; the vector's size doubles as the
  // number of hook calls.
  void ItemSelected() override { selected.push_back(SelectedItem); }
  void SecondItemSelected() override { secondSelected.push_back(SecondItem); }
  void CmOk() override { ++oks; }
  int inits = 0, oks = 0;
  std::vector<int> selected, secondSelected;
};

class PickerTest : public PlotWinTest {
 protected:
  void SetUp() override {
    PlotWinTest::SetUp();
    testhooks::AddDialogTemplate(PickerTemplate());
  }
  void TearDown() override {
    // The dialog keeps a reference to the plotting window, so it goes before the base TearDown. A
    // test that never opened one leaves picker null.
    if (picker && picker->GetHandle()) picker->Destroy();
    picker.reset();
    testhooks::RemoveDialogTemplates();
    PlotWinTest::TearDown();
  }
  // Appends at the next inventory index and returns it. A derivedOp of 0 makes a typed item, any
  // other value a tool's item.
  int Add(uint16_t kind, int16_t colour, const char* name, int16_t derivedOp = 0) {
    const int i = ++win->Inv->LastUsedIndex;
    InitPlotItem(&win->Item(i), static_cast<int16_t>(kind), colour, 0);
    win->Item(i).derivedOp = derivedOp;
    std::snprintf(win->Inv->Names[i], kItemNameSize, "%s", name);
    return i;
  }
  // Replaces the picker held so far; a caller that opens a second one destroys the first one's
  // window beforehand.
  CountingPicker& Open(const int16_t* kinds1, const int16_t* kinds2, bool derived = false) {
    picker = std::make_unique<CountingPicker>(*win, kinds1, kinds2, derived);
    EXPECT_TRUE(picker->Create());
    return *picker;
  }
  testhooks::DialogDriver Driver() { return testhooks::DialogDriver(picker.get()); }

  std::unique_ptr<CountingPicker> picker;
};

TEST_F(PickerTest, NoAcceptedItemSelectsNothing) {
  Add(204, 3, "c");
  // 11 differs from the only item's colour, 3, so a stray write to the slot would show.
  win->ColourIndexTable[8] = 11;
  CountingPicker& p = Open(kCurves, kCurves);
  EXPECT_EQ(p.inits, 1);
  EXPECT_EQ(p.SelectedPosition, -1);
  EXPECT_EQ(p.SelectedItem, -1);
  EXPECT_EQ(p.SecondPosition, -1);
  EXPECT_EQ(p.SecondItem, -1);
  EXPECT_TRUE(p.selected.empty());
  EXPECT_TRUE(p.secondSelected.empty());
  EXPECT_EQ(win->ColourIndexTable[8], 11);
  EXPECT_TRUE(Driver().Items(kFirstPickerId).empty());
}

TEST_F(PickerTest, PositionsMapToTheAcceptedItemsInInventoryOrder) {
  Add(204, 3, "c");
  Add(201, 6, "f");
  Add(202, 7, "r");
  CountingPicker& p = Open(kCurves, kCurves);
  testhooks::DialogDriver d = Driver();
  // Item 0 is of kind 204 and is filtered out, so position 0 is item 1 and position 1 is item 2.
  EXPECT_EQ(d.Items(kFirstPickerId), (std::vector<std::string>{"f", "r"}));
  EXPECT_EQ(d.Selection(kFirstPickerId), 0);
  EXPECT_EQ(d.Selection(kSecondPickerId), 1);  // the second list starts at its end
  EXPECT_EQ(p.selected, std::vector<int>{1});
  EXPECT_EQ(p.secondSelected, std::vector<int>{2});
  // The slot holds the colour of item 1, the first list's choice, and not the 7 of item 2 that the
  // second list starts on.
  EXPECT_EQ(win->ColourIndexTable[8], 6);

  d.Select(kFirstPickerId, 1);
  EXPECT_EQ(p.SelectedItem, 2);
  EXPECT_EQ(p.SelectedKind, 202);
  EXPECT_EQ(win->ColourIndexTable[8], 7);
  // The second list leaves the colour slot alone.
  d.Select(kSecondPickerId, 0);
  EXPECT_EQ(p.SecondItem, 1);
  EXPECT_EQ(win->ColourIndexTable[8], 7);

  // Choosing no entry: no item, no hook, the slot kept.
  d.Select(kFirstPickerId, -1);
  EXPECT_EQ(p.SelectedPosition, -1);
  EXPECT_EQ(p.SelectedItem, -1);
  EXPECT_EQ(p.selected, (std::vector<int>{1, 2}));
  EXPECT_EQ(win->ColourIndexTable[8], 7);

  EXPECT_EQ(p.ComboIndexOfItem(2), 1);
  EXPECT_EQ(p.ComboIndexOfItem(0), -1);  // filtered out
  EXPECT_EQ(p.SecondComboIndexOfItem(0), -1);
  EXPECT_EQ(p.SecondComboIndexOfItem(1), 0);
}

TEST_F(PickerTest, DerivedItemsOnlyWhereAcceptedAndOperation190Never) {
  Add(208, 3, "reta");
  Add(208, 3, "tangente", 3);
  Add(208, 3, "oculta", 190);
  Add(208, 3, "fora", 0);
  // Item 3 is a typed item of an accepted kind, so opt26 is what keeps it out of both listings
  // below.
  win->Item(3).opt26 = -1;
  struct Case {
    bool derived;
    std::vector<std::string> listed;
  };
  for (const Case& c : {Case{false, {"reta"}}, Case{true, {"reta", "tangente"}}}) {
    // The second round replaces the picker, so the first round's window is closed here.
    if (picker) picker->Destroy();
    Open(kLines, kLines, c.derived);
    EXPECT_EQ(Driver().Items(kFirstPickerId), c.listed) << c.derived;
    EXPECT_EQ(Driver().Items(kSecondPickerId), c.listed) << c.derived;
  }
}

TEST_F(PickerTest, ARefreshKeepsSelectionsThatAreStillPositions) {
  for (const char* n : {"a", "b", "c", "d", "e"}) Add(201, 3, n);
  CountingPicker& p = Open(kExplicit, kExplicit);
  Driver().Select(kFirstPickerId, 4);
  EXPECT_EQ(p.SelectedItem, 4);
  // Nothing was chosen in the second list: 4 is its starting position, the last of five.
  EXPECT_EQ(p.SecondPosition, 4);

  // One more item: both keep their positions.
  Add(201, 3, "f");
  p.RefreshFromWindow();
  EXPECT_EQ(p.SelectedPosition, 4);
  EXPECT_EQ(p.SecondPosition, 4);
  EXPECT_EQ(Driver().Items(kFirstPickerId).size(), 6u);

  // The last two go while position 4 is chosen in both.
  for (int k = 0; k < 2; ++k) FreePlotItem(&win->Item(win->Inv->LastUsedIndex--));
  // Taken just before the refresh, so the later count shows exactly one hook call for the first
  // list's forced move.
  const size_t hooks = p.selected.size();
  p.RefreshFromWindow();
  // Four items remain at positions 0 to 3, so 4 is no longer valid. The first list falls back to
  // its start and the second to its end, the same places they open at.
  EXPECT_EQ(p.SelectedPosition, 0);
  EXPECT_EQ(p.SelectedItem, 0);
  EXPECT_EQ(p.SecondPosition, 3);
  EXPECT_EQ(p.SecondItem, 3);
  EXPECT_EQ(Driver().Selection(kFirstPickerId), 0);
  EXPECT_EQ(Driver().Selection(kSecondPickerId), 3);
  EXPECT_EQ(p.selected.size(), hooks + 1);

  // Nothing left to list.
  while (win->Inv->LastUsedIndex >= 0) FreePlotItem(&win->Item(win->Inv->LastUsedIndex--));
  p.RefreshFromWindow();
  EXPECT_EQ(p.SelectedItem, -1);
  EXPECT_EQ(p.SecondItem, -1);
  // Losing the selection altogether calls no hook, so the count stands where the earlier refresh
  // left it.
  EXPECT_EQ(p.selected.size(), hooks + 1);
}

TEST_F(PickerTest, CancelEscapeAndTheCloseBoxHideTheDialog) {
  Add(201, 3, "a");
  Add(201, 4, "b");
  CountingPicker& p = Open(kExplicit, kExplicit);
  Driver().Select(kFirstPickerId, 1);
  Driver().Click(1);
  EXPECT_EQ(p.oks, 1);
  for (int how = 0; how < 3; ++how) {
    // Each round shows the dialog again and clears the flag, so that what is checked below comes
    // from this way of closing alone.
    p.Show(SW_SHOW);
    p.DialogHidden = 0;
    testhooks::DialogDriver d = Driver();
    if (how == 0) d.Click(2);
    if (how == 1) d.PressKey(VK_ESCAPE);
    if (how == 2) d.Close();
    testhooks::ProcessMessages();
    // The handle must outlive the cancel: the dialog is hidden, not destroyed, and so keeps item 1
    // selected for the next time it is shown.
    EXPECT_NE(p.GetHandle(), 0u) << how;
    EXPECT_EQ(p.DialogHidden, 1) << how;
    EXPECT_FALSE(p.IsWindowVisible()) << how;
    EXPECT_EQ(p.SelectedItem, 1) << how;
  }
}

}  // namespace
