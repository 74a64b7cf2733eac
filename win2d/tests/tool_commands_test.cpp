// The 2D window's command enablers on small inventories.
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/response_table.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Each row builds a small inventory, sets the log-axes mode and asks ToolCommandEnabled about two
// lists of command ids. An id in neither list is not checked, so a row states only what matters to
// its case. The plain tests after the table put the same rule to an internal item and a full
// inventory, then read it back through the menu state.
struct EnablerCase {
  const char* name;
  std::vector<uint16_t> kinds;  // the inventory, one item of each
  // Goes straight into LogAxesMode. On an explicit curve 707 is greyed under 2 yet offered under
  // 1, while 911 is greyed under both.
  int logAxes;
  std::vector<int> enabled;
  std::vector<int> disabled;
};

class ToolCommandEnablers : public Plot2Test, public ::testing::WithParamInterface<EnablerCase> {};

TEST_P(ToolCommandEnablers, FollowTheInventory) {
  const EnablerCase& c = GetParam();
  TPlot2Win& w = Make();
  for (uint16_t k : c.kinds) AddItem(k, {{1, "x^2"}});
  w.LogAxesMode = c.logAxes;
  for (int id : c.enabled) EXPECT_TRUE(w.ToolCommandEnabled(id)) << id;
  for (int id : c.disabled) EXPECT_FALSE(w.ToolCommandEnabled(id)) << id;
}

// Expected on in an empty inventory and off in a full one: these ids need a free slot, not an
// existing item.
const std::vector<int> kNewItems = {901, 902, 903, 904, 905, 908, 909, 910, 912, 914, 916, 920, 925};

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolCommandEnablers,
    ::testing::Values(
        EnablerCase{"Empty", {}, 0, kNewItems, {809, 735, 721, 704, 707, 708, 710, 769, 122, 825}},
        EnablerCase{"Explicit",
                    {201},
                    0,
                    {721, 722, 786, 812, 713, 707, 789, 792, 716, 709, 746, 784, 708, 747, 710, 704, 705, 706, 809,
                     735},
                    {769, 122, 825}},
        EnablerCase{"Implicit", {204}, 0, {769, 747, 710, 704, 705, 706}, {721, 707, 709, 708}},
        EnablerCase{"Intrinsic", {225}, 0, {708}, {704, 705, 706, 709, 710}},
        EnablerCase{"Flow", {210}, 0, {704, 705}, {706, 710}},
        EnablerCase{"Point", {209}, 0, {704, 705, 706}, {710, 709}},
        EnablerCase{"LogY", {201}, 2, {721}, {707, 911}},
        EnablerCase{"LogX", {201}, 1, {707}, {911}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Plot2Test, InternalAndFullInventories) {
  TPlot2Win& w = Make();
  const int i = AddItem(201, {{1, "x"}});
  w.Item(i).opt26 = -1;  // internal: found by no test
  // 809 is off in an empty inventory, so its being on here shows that it counts the internal item.
  // The other two, on for an ordinary explicit curve, do not.
  EXPECT_TRUE(w.ToolCommandEnabled(809));
  EXPECT_FALSE(w.ToolCommandEnabled(721));
  EXPECT_FALSE(w.ToolCommandEnabled(704));
  while (w.Inv->LastUsedIndex < w.Inv->LastAllowedIndex) ASSERT_TRUE(w.AddItem(201, 0, 1));
  EXPECT_TRUE(w.ToolCommandEnabled(809));
  for (int id : kNewItems) EXPECT_FALSE(w.ToolCommandEnabled(id)) << id;
  EXPECT_FALSE(w.ToolCommandEnabled(911));
}

// What the menu shows: the rule, for commands the window handles.
TEST_F(Plot2Test, TheMenuGreysWhatCannotWork) {
  TPlot2Win& w = Make();
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 809).enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 911).enabled);
  AddItem(201, {{1, "x^2"}});
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 809).enabled);
  // No notice follows the change of mode, so the menu state has to be worked out when it is asked
  // for.
  w.LogAxesMode = 1;
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 911).enabled);
}


// The tool commands of the "&Um" and "&Dois" menus: greyed in an empty
// window, offered on y = x^2.
TEST_F(Plot2Test, TheToolMenusOfferWhatTheCurveAllows) {
  TPlot2Win& w = Make();
  const int tools[] = {704, 705, 706, 707, 708, 709, 710, 713, 716, 746, 747, 784, 786, 789, 792, 812};
  for (int id : tools) EXPECT_FALSE(testhooks::GetMenuItemState(&w, id).enabled) << id;
  AddItem(201, {{1, "x^2"}});
  w.InventoryChanged(1);
  for (int id : tools) EXPECT_TRUE(testhooks::GetMenuItemState(&w, id).enabled) << id;
}

// Every entry of the 2D window's menu bar reaches a handler.
TEST_F(Plot2Test, EveryMenuCommandHasAHandler) {
  TPlot2Win& w = Make();
  const MenuRes* menu = FindMenuResource("PLOT2MENU");
  ASSERT_NE(menu, nullptr);
  // A stack takes the place of recursion: each node pushes its children, and only nodes of kind
  // Item are looked up, so popups need no handler.
  std::vector<const MenuItemRes*> pending;
  for (const MenuItemRes& m : menu->items) pending.push_back(&m);
  int seen = 0;
  while (!pending.empty()) {
    const MenuItemRes* m = pending.back();
    pending.pop_back();
    for (const MenuItemRes& c : m->children) pending.push_back(&c);
    if (m->kind != MenuItemRes::Item) continue;
    ++seen;
    EXPECT_NE(w.GetResponseTable().FindCommand(m->id), nullptr) << m->id << " " << m->text;
  }
  // Guards against an empty pass: with no entries reached, the loop would check nothing and still
  // succeed.
  EXPECT_GT(seen, 100);
}

}  // namespace
