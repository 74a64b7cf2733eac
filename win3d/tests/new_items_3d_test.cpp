// The "&Equação" commands on the real 3D window: each kind's example in
// its editor, cancel and OK, the box dialog after the kinds that ask for
// it, the meridian, the intrinsic curve's presets and the initial-value
// dialogs.
#include <cmath>
#include <functional>
#include <map>

#include "items/inventory/fn_list_dlg.h"
#include "platform/keys.h"
#include "shell/constants.h"
#include "shell/helpers.h"
#include "traject/intrinsic_curves.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr long double kPi = PiD;  // double pi, as the commands take it

// One row describes what a command's editor must show before anything is typed. Only the text
// indexes listed in texts are compared, so a text that is left out is not checked.
struct NewItemRow {
  int command;
  int key;  // 0: none
  uint16_t kind;
  std::map<int, std::string> texts;  // item text index 0..6 -> text
  // Slot k reads range[2k] as the low end and range[2k+1] as the high end. Only the low end is
  // tested for NaN, so a NaN there skips both ends of that range.
  long double range[4];              // first lo, hi, second lo, hi; NaN: not set
  std::function<void(const TPlot3Win&, const PlotItem&)> fields;
  const char* boxTemplate;  // the box dialog after OK, or null
};

// Each test gets a fresh window with an empty inventory, where LastUsedIndex is -1 and
// NewItem.Counter is 0. Indexes such as Item(0) in the tests below rely on that.
class NewItems3DTest : public Plot3Test {
 protected:
  void SetUp() override {
    Plot3Test::SetUp();
    win = &Make();
  }
  // Runs the command (or presses its key), answering its editor with
  // answer and then the button.
  bool Run(int command, int button, const std::function<void(testhooks::DialogDriver&)>& answer = nullptr,
           int key = 0) {
    // The three point commands 1009, 1013 and 1014 share kind 309 and so one editor template.
    // Elsewhere the kind is the command less 700: 1001 gives 301 and the template EQUA301.
    const uint16_t kind = command == 1013 || command == 1014 ? 309 : static_cast<uint16_t>(command - 700);
    const std::string name = "EQUA" + std::to_string(kind);
    bool opened = false;
    // The answer is registered before the command is sent because the editor opens and closes
    // inside that call. The lambda holds opened and answer by reference, which is sound because
    // the answers are cleared before this function returns.
    testhooks::AnswerDialog(name, [&, button](testhooks::DialogDriver& d) {
      opened = true;
      // The callback runs before the button is clicked, so its checks see the item while it is
      // still being edited.
      if (answer) answer(d);
      d.Click(button);
    });
    if (key)
      testhooks::PressKey(win, key);
    else
      EXPECT_TRUE(testhooks::SendCommand(win, command));
    // If the editor did not open, its answer is still waiting and could answer a dialog of a later
    // step. The result false tells the caller that no editor appeared.
    testhooks::ClearDialogAnswers();
    return opened;
  }
  // While an editor runs this is the item being made; after Cancel it is again the one before it.
  // It needs at least one item, since an empty inventory would give index -1.
  const PlotItem& Last() { return win->Item(win->Inv->LastUsedIndex); }
  TPlot3Win* win = nullptr;
};

const long double kNaN = std::nanl("");

// 1 and 0 written with n characters.
std::string One(size_t n) { return "1." + std::string(n - 2, '0'); }
// Both helpers need n of at least 2, because n - 2 is unsigned and would wrap. The value stays 1
// or 0 whatever the length, so only the length of the composed text changes.
std::string Zero(size_t n) { return "0." + std::string(n - 2, '0'); }

TEST_F(NewItems3DTest, EachCommandShowsItsExampleAndCancelChangesNothing) {
  // These settings are given recognisable values so that the rows can tell where a new item takes
  // them from: 4 and 7 come back in opt30 of kinds 304 and 308, 12 and 25 in opt14 and opt18 of
  // kind 310.
  win->NewItem.ArrowSize[kSpaceCurveArrowSlot] = 4;
  win->NewItem.ArrowSize[kSpaceLineArrowSlot] = 7;
  win->NewItem.FieldColumns3D = 12;
  win->NewItem.FieldLength = 25;
  win->NewItem.SequenceArrows = 1;
  win->NewItem.SequenceConnect = 1;
  win->NewItem.Counter = 3;
  const LdVec3 lorenzLo{-30, -30, -10}, lorenzHi{30, 30, 50};
  // The rows run in order on one window and each OK leaves its item behind, so the inventory grows
  // from row to row.
  const NewItemRow rows[] = {
      {1001, VK_F1, 301, {{2, "sin(xx+yy)/(xx+yy)"}}, {-3.14158265358979L, kPi, -3.14158265358979L, kPi},
       nullptr, nullptr},
      {1003, VK_F2, 303, {{0, "sin(u)cos(t)"}, {1, "sin(u)sin(t)"}, {2, "cos(u)"}}, {0, 2 * kPi, 0, kPi}, nullptr,
       nullptr},
      {1005, VK_F3, 305, {{4, "xx+yy+zz=4"}}, {0, 1, kNaN, kNaN},
       [](const TPlot3Win&, const PlotItem& it) {
         // The size of all twelve coordinates is checked first, then one low and one high corner
         // fix the signs.
         for (const LdVec3& c : {it.boxMin, it.boxMin2, it.boxMax, it.boxMax2})
           for (long double v : {c.x, c.y, c.z}) EXPECT_EQ(std::fabs(v), 2.1L);
         EXPECT_EQ(it.boxMin.x, -2.1L);
         EXPECT_EQ(it.boxMax2.z, 2.1L);
       },
       "AUTOBOXb"},
      {1002, VK_F4, 302, {{2, "rrrcos(3t)/(1+rrrr)"}}, {0, 1.2L, 0, 2 * kPi},
       [](const TPlot3Win&, const PlotItem& it) {
         EXPECT_EQ(it.gridU, 36);
         EXPECT_EQ(it.gridV, 70);
       },
       nullptr},
      {1016, VK_F5, 316, {{3, "1.0+0.25sin(3u)"}}, {0, 2 * kPi, 0, kPi}, nullptr, nullptr},
      {1004, 0, 304, {{0, "cos(7t)"}, {1, "sin(7t)"}, {2, "t"}, {4, "0.0;2pi"}}, {0, 2 * kPi, kNaN, kNaN},
       [](const TPlot3Win&, const PlotItem& it) { EXPECT_EQ(it.opt30, 4); }, nullptr},
      {1006, 0, 306, {{0, "cos(7t)"}, {1, "sin(7t)"}, {2, "t"}, {3, "0.3"}}, {0, 2 * kPi, 0, 2 * kPi},
       [](const TPlot3Win&, const PlotItem& it) {
         EXPECT_EQ(it.gridU, 120);
         EXPECT_EQ(it.gridV, 16);
         EXPECT_EQ(it.flag51, 1);
         EXPECT_EQ(it.frontColor, 6);
         EXPECT_EQ(it.backColor, 11);
       },
       nullptr},
      {1008, 0, 308,
       {{0, "2.54"}, {1, "1.732"}, {2, "2.718"}, {3, "1.618"}, {4, ""}, {5, "3.142"}, {6, "0.577"}},
       {0, 1, kNaN, kNaN}, [](const TPlot3Win&, const PlotItem& it) { EXPECT_EQ(it.opt30, 7); }, nullptr},
      {1015, 0, 315, {{0, "2.54"}, {1, "1.732"}, {2, "2.718"}, {3, "1.618,3.142,1.414"}, {5, "2.0"}},
       {-1, 1, -1, 1},
       [](const TPlot3Win& w, const PlotItem& it) { EXPECT_EQ(it.opt34, w.DefaultItemColor(w.NewItem.Counter)); }, nullptr},
      {1012, 0, 312, {{0, "0.96x-0.28y"}, {1, "0.28x+0.96y"}, {2, "z+0.01"}}, {0, 1, kNaN, kNaN},
       [&](const TPlot3Win&, const PlotItem& it) {
         EXPECT_EQ(it.polynomialFlag, 1);
         EXPECT_EQ(it.flag60, 1);
         // One sum covers the three coordinates of a corner: -30 - 30 - 10 = -70 and 30 + 30 + 50
         // = 110.
         EXPECT_EQ(it.boxMin.x + it.boxMin.y + it.boxMin.z, -70);
         EXPECT_EQ(it.boxMax.x + it.boxMax.y + it.boxMax.z, 110);
       },
       "AUTOBOXb"},
      {1010, 0, 310, {{0, "10y-10x"}, {1, "28x-y-xz"}, {2, "xy-8z/3"}}, {0, 1, kNaN, kNaN},
       [&](const TPlot3Win&, const PlotItem& it) {
         EXPECT_EQ(it.opt14, 12);
         EXPECT_EQ(it.opt18, 25);
         EXPECT_EQ(it.boxMin.z, lorenzLo.z);
         EXPECT_EQ(it.boxMax.z, lorenzHi.z);
         EXPECT_EQ(it.boxMin.x, lorenzLo.x);
       },
       "AUTOBOXb"},
  };
  for (const NewItemRow& r : rows) {
    for (bool byKey : {false, true}) {
      if (byKey && !r.key) continue;
      SCOPED_TRACE(std::to_string(r.command) + (byKey ? " key" : ""));
      // The starting values are read again on each pass, because the OK of an earlier row has
      // already moved both.
      const int last = win->Inv->LastUsedIndex;
      const int counter = win->NewItem.Counter;
      bool seen = false;
      EXPECT_TRUE(Run(
          r.command, kCancel,
          [&](testhooks::DialogDriver&) {
            seen = true;
            // The inventory dialog is locked while the editor runs.
            EXPECT_EQ(win->OpenItemDialogs, 1);
            // The new item is already in the inventory while its editor is open, so it can be
            // inspected here and Cancel has to take it out again.
            const PlotItem& it = Last();
            EXPECT_EQ(it.kind, r.kind);
            for (const auto& [k, text] : r.texts) EXPECT_STREQ(it.text[k], text.c_str()) << k;
            for (int k = 0; k < 2; ++k) {
              if (std::isnan(r.range[2 * k])) continue;
              // The tolerance is tight enough to tell the two spellings of pi apart:
              // 3.14159265358979 and double pi differ by about 3.2e-15, so the first row's low end
              // must really be the shorter number.
              EXPECT_NEAR(static_cast<double>(it.rangeLo[k]), static_cast<double>(r.range[2 * k]), 1e-15) << k;
              EXPECT_NEAR(static_cast<double>(it.rangeHi[k]), static_cast<double>(r.range[2 * k + 1]), 1e-15) << k;
            }
            if (r.fields) r.fields(*win, it);
          },
          byKey ? r.key : 0));
      EXPECT_TRUE(seen);
      EXPECT_EQ(win->Inv->LastUsedIndex, last);
      EXPECT_EQ(win->NewItem.Counter, counter);
    }
    // OK adds one, compiled, with the box dialog where the kind asks for it.
    SCOPED_TRACE(std::to_string(r.command) + " ok");
    const int last = win->Inv->LastUsedIndex;
    const int counter = win->NewItem.Counter;
    bool boxShown = false;
    // The box answer is registered only for kinds that should ask. Answers are matched by template
    // name, so it may be registered before the editor's even though it is used after it.
    if (r.boxTemplate)
      testhooks::AnswerDialog(r.boxTemplate, [&](testhooks::DialogDriver& d) {
        boxShown = true;
        d.Click(kOk);
      });
    testhooks::AnswerDialog("EQUA" + std::to_string(r.kind), [](testhooks::DialogDriver& d) { d.Click(kOk); });
    ASSERT_TRUE(testhooks::SendCommand(win, r.command));
    // Zero pending answers proves that each expected dialog really opened and used its answer.
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    testhooks::ClearDialogAnswers();
    EXPECT_EQ(boxShown, r.boxTemplate != nullptr);
    ASSERT_EQ(win->Inv->LastUsedIndex, last + 1);
    EXPECT_EQ(win->NewItem.Counter, counter + 1);
    EXPECT_EQ(Last().kind, r.kind);
    // Which tree slot is filled depends on the kind, for example slot 4 for the implicit surface,
    // so any non-null slot counts as compiled.
    bool compiled = false;
    for (ExprNode* t : Last().tree) compiled = compiled || t != nullptr;
    EXPECT_TRUE(compiled);
    EXPECT_TRUE(win->Modified);
  }
  // The streamed boxes[0] is evaluated only when the expectation fails, that is when there is a
  // first message to print.
  EXPECT_TRUE(boxes.empty()) << boxes[0];
}

// At the origin sin(xx+yy)/(xx+yy) has no value, so the mesh must pass slightly beside it and
// still reach the peak of 1.
TEST_F(NewItems3DTest, TheFirstExplicitSurfaceMissesTheOriginsZeroOverZero) {
  testhooks::AnswerDialog("EQUA301", [](testhooks::DialogDriver& d) { d.Click(kOk); });
  testhooks::PressKey(win, VK_F1);
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  const PlotItem& it = win->Item(0);
  ASSERT_NE(it.meshPoints, nullptr);
  // A mesh line has gridV + 1 points, one more than its cells, so point (18, 18) lies at 18 *
  // (gridV + 1) + 18. It is the point nearest the origin.
  const LdVec3 p = it.meshPoints[18 * (it.gridV + 1) + 18];
  EXPECT_NEAR(static_cast<double>(p.x), 0.000005, 1e-14);
  EXPECT_NEAR(static_cast<double>(p.y), 0.000005, 1e-14);
  // With x = y = 0.000005 the argument is 5e-11, and sin(a)/a falls short of 1 by about a*a/6, or
  // 4e-22, far below the tolerance.
  EXPECT_NEAR(static_cast<double>(p.z), 1.0, 1e-15);
  // The level curves start over the item's box.
  for (auto [level, box] : {std::pair{it.boxMin2, it.boxMin}, {it.boxMax2, it.boxMax}}) {
    EXPECT_EQ(level.x, box.x);
    EXPECT_EQ(level.y, box.y);
    EXPECT_EQ(level.z, box.z);
  }
  EXPECT_GT(it.boxMax2.z, 1.0L);
}

TEST_F(NewItems3DTest, TheImplicitSurfacesBoxDialogShowsTheExampleAndRecomputesUnchanged) {
  testhooks::AnswerDialog("EQUA305", [](testhooks::DialogDriver& d) { d.Click(kOk); });
  std::vector<std::string> shown;
  testhooks::AnswerDialog("AUTOBOXb", [&](testhooks::DialogDriver& d) {
    for (int id = 211; id <= 216; ++id) shown.push_back(d.Text(id));
    EXPECT_FALSE(d.IsChecked(272));
    d.Click(kOk);
  });
  // The key press returns only after both dialogs have closed, so shown is complete on the next
  // line.
  testhooks::PressKey(win, VK_F3);
  ASSERT_EQ(shown.size(), 6u);
  // The fields alternate low and high for each axis, so even positions hold -2.1 and odd ones 2.1.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(std::stold(shown[k]), k % 2 ? 2.1L : -2.1L) << k;
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  // Forced: the window box now frames the sphere of radius 2.
  EXPECT_NEAR(static_cast<double>(win->Camera.boxMax.x), 2.0, 0.3);
  EXPECT_NEAR(static_cast<double>(win->Camera.boxMin.z), -2.0, 0.3);
  EXPECT_NE(win->Item(0).tree[4], nullptr);
}

TEST_F(NewItems3DTest, OnlyTheImplicitSurfaceIsListedBeforeItsBoxDialog) {
  // The implicit surface refills the inventory dialog first; the direction
  // field and the sequence after their box.
  const struct {
    int command;
    int listed;
  } rows[] = {{1005, 1}, {1010, 1}, {1012, 2}};
  // The expected counts build up on one window. The implicit surface sees itself listed, 1. The
  // direction field sees only that earlier item, 1, and the sequence sees the two before it, 2.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.command);
    testhooks::AnswerDialog("EQUA" + std::to_string(r.command - 700), [](testhooks::DialogDriver& d) { d.Click(kOk); });
    // The value -1 cannot be a list count, so it shows that the box dialog never opened.
    int listed = -1;
    testhooks::AnswerDialog("AUTOBOXb", [&](testhooks::DialogDriver& d) {
      listed = win->InventoryList()->List->GetCount();
      d.Click(kOk);
    });
    ASSERT_TRUE(testhooks::SendCommand(win, r.command));
    EXPECT_EQ(listed, r.listed);
    EXPECT_EQ(win->InventoryList()->List->GetCount(), win->Inv->LastUsedIndex + 1);
  }
}

TEST_F(NewItems3DTest, ADirectionFieldsLengthBoundToALetterSetsIt) {
  // Letter A starts at 7, a value the dialog does not offer, so finding 1.5 afterwards proves that
  // the dialog wrote it.
  win->Interp.SetVariable(1, 7);
  testhooks::AnswerDialog("EQUA310", [](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Text(225), "1.5");
    EXPECT_EQ(d.Text(226), "9");
    d.Type(225, "1.5@A");
    d.Click(kOk);
  });
  testhooks::AnswerDialog("AUTOBOXb", [](testhooks::DialogDriver& d) { d.Click(kOk); });
  ASSERT_TRUE(testhooks::SendCommand(win, 1010));
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(win->Item(0).opt32, 1);
  // The comparison is exact, so the expected value is written as the product 15 * 0.1L, with
  // whatever rounding that product carries in long double.
  EXPECT_EQ(win->Interp.GetVariable(1), 15 * 0.1L);
  EXPECT_EQ(win->IvpItems[0], 0);
}

TEST_F(NewItems3DTest, TheMeridianIsAHalfCircleFromPoleToPole) {
  testhooks::AnswerDialog("MERID", [](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "1.00");
    EXPECT_EQ(d.Text(212), "0.00");
    d.Type(211, "2");
    d.Type(212, "pi/2");
    d.Click(kOk);
  });
  ASSERT_TRUE(testhooks::SendCommand(win, 795));
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(win->NewItem.Counter, 1);
  PlotItem& it = win->Item(0);
  EXPECT_EQ(it.kind, 304);
  // The typed texts are put into the formulas unevaluated. The parentheses keep a typed sum such
  // as 1+1 together when it is multiplied.
  EXPECT_STREQ(it.text[0], "(2)sin(t)cos(pi/2)");
  EXPECT_STREQ(it.text[1], "(2)sin(t)sin(pi/2)");
  EXPECT_STREQ(it.text[2], "(2)cos(t)");
  EXPECT_EQ(it.rangeLo[0], 0);
  EXPECT_NEAR(static_cast<double>(it.rangeHi[0]), 3.14159265358979, 1e-14);
  // With radius 2 and longitude pi/2 the curve lies in the plane x = 0 with y = 2 sin(t) and z = 2
  // cos(t), so y*y + z*z must be 4 at each sample.
  for (long double t : {0.0L, 0.3L, 1.0L, 2.0L, static_cast<long double>(kPi)}) {
    // Variables are numbered by letter, A being 1, so 20 is the T that the three texts use.
    win->Interp.SetVariable(20, t);
    long double x = 0, y = 0, z = 0;
    ASSERT_EQ(win->EvaluateText(it.text[0], &x), 0);
    ASSERT_EQ(win->EvaluateText(it.text[1], &y), 0);
    ASSERT_EQ(win->EvaluateText(it.text[2], &z), 0);
    EXPECT_NEAR(static_cast<double>(x), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(y * y + z * z), 4, 1e-15);
    // The circle equation alone would also hold for a curve run backwards. The two ends fix the
    // direction, from z = 2 down to z = -2.
    if (t == 0) EXPECT_NEAR(static_cast<double>(z), 2, 1e-15);
    if (t == kPi) EXPECT_NEAR(static_cast<double>(z), -2, 1e-15);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(NewItems3DTest, MeridianTextsThatFailOrDoNotFitAddNothing) {
  struct Row {
    std::string radius, longitude, message;
  } const rows[] = {
      {"2+", "0", ""},  // the compiler's own message
      {"1", "2+", ""},
      {One(121), Zero(122), "muito grande"},
      {One(200), Zero(200), "muito grande"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.radius.size());
    // Clearing per row makes the later count of one message belong to this row alone.
    boxes.clear();
    testhooks::AnswerDialog("MERID", [&](testhooks::DialogDriver& d) {
      d.Type(211, r.radius);
      d.Type(212, r.longitude);
      d.Click(kOk);
    });
    ASSERT_TRUE(testhooks::SendCommand(win, 795));
    EXPECT_EQ(win->Inv->LastUsedIndex, -1);
    EXPECT_EQ(win->NewItem.Counter, 0);
    ASSERT_EQ(boxes.size(), 1u);
    // An empty message in the table means that a message must appear but its wording is not
    // compared.
    if (!r.message.empty()) EXPECT_EQ(boxes[0], r.message);
  }
  // Exactly 255 characters in x still fit.
  testhooks::AnswerDialog("MERID", [&](testhooks::DialogDriver& d) {
    // The x text is (radius)sin(t)cos(longitude), which adds 13 characters of its own: 121 + 121 +
    // 13 = 255. The refused row with 122 zeros comes to 256.
    d.Type(211, One(121));
    d.Type(212, Zero(121));
    d.Click(kOk);
  });
  boxes.clear();
  ASSERT_TRUE(testhooks::SendCommand(win, 795));
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(std::string(win->Item(0).text[0]).size(), 255u);
  // Cancel adds nothing.
  testhooks::AnswerDialog("MERID", [](testhooks::DialogDriver& d) { d.Click(kCancel); });
  ASSERT_TRUE(testhooks::SendCommand(win, 795));
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
}

TEST_F(NewItems3DTest, AFullInventoryGreysTheCommandsAndTheMeridianRefusesBeforeItsDialog) {
  const int commands[] = {1001, 1002, 1003, 1004, 1005, 1006, 1008, 1009, 1010,
                          1012, 1013, 1014, 1015, 1016, 1025, 795};
  for (int c : commands) EXPECT_TRUE(testhooks::GetMenuItemState(win, c).enabled) << c;
  // The argument acts as the highest index, not a count: two items still go in after it, at
  // indexes 0 and 1, and only then is the inventory full.
  ASSERT_TRUE(win->ResizeInventory(1, true));
  ASSERT_TRUE(win->AddItem(309, 0, 1));
  ASSERT_TRUE(win->AddItem(309, 0, 1));
  // Command 795 is left out because it does its own refusing: the command is still handled and
  // answers with a message.
  for (int c : commands)
    if (c != 795) EXPECT_FALSE(testhooks::GetMenuItemState(win, c).enabled) << c;
  // The shortcut must be stopped as well as the menu entry, so no item may appear.
  testhooks::PressKey(win, VK_F1);
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  bool opened = false;
  // This answer is here only to notice a dialog that should not open. It stays unused and is
  // cleared after the command.
  testhooks::AnswerDialog("MERID", [&](testhooks::DialogDriver& d) {
    opened = true;
    d.Click(kOk);
  });
  ASSERT_TRUE(testhooks::SendCommand(win, 795));
  testhooks::ClearDialogAnswers();
  EXPECT_FALSE(opened);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "não há mais espaço");
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
}

TEST_F(NewItems3DTest, ThePointCommandsMakePointsInTheirCoordinateSystems) {
  const int commands[] = {1009, 1013, 1014};
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(Run(commands[k], kOk));
    ASSERT_EQ(win->Inv->LastUsedIndex, k);
    EXPECT_EQ(Last().kind, 309);
    // The position in the list doubles as the expected coordinate system: 1009 gives 0, 1013 gives
    // 1 and 1014 gives 2, with polarFlag set for the last two.
    EXPECT_EQ(Last().opt32, k);
    EXPECT_EQ(Last().polarFlag, k > 0);
  }
  EXPECT_EQ(win->NewItem.Counter, 3);
  // No idle check of their own: they open while the inventory dialog edits.
  win->LockInventoryDialog(false);
  EXPECT_TRUE(Run(1009, kCancel));
  win->LockInventoryDialog(true);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(win->Inv->LastUsedIndex, 2);
}

TEST_F(NewItems3DTest, TheIntrinsicCurveTakesOneOfFourPresets) {
  // The rows sit on both sides of the limits 20, 40 and 60, so a limit moved by one would pick the
  // wrong preset.
  struct Row {
    int r;
    long double q, turns;
  } const rows[] = {{0, 1.5318495355L, 4},  {19, 1.5318495355L, 4},  {20, 6.0696011642L, 5},
                    {39, 6.0696011642L, 5}, {40, 14.0942863951L, 7}, {59, 14.0942863951L, 7},
                    {60, 1.0084472774L, 2}, {99, 1.0084472774L, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.r);
    // Q is reset so that the value left by the row before, which often has the same preset, cannot
    // pass for a fresh one.
    win->Interp.SetVariable(17, 0);
    // Adding 300 must not change the choice: 319 has to act like 19, as a remainder by 100 would.
    QueueRandomValues({r.r + 300});
    const int last = win->Inv->LastUsedIndex;
    EXPECT_TRUE(Run(1025, kCancel, [&](testhooks::DialogDriver& d) {
      EXPECT_EQ(d.Text(211), "1.0");
      EXPECT_EQ(d.Text(212), "q*sin(s)");
      EXPECT_EQ(d.Text(218), "0,0,0");
      EXPECT_EQ(d.Text(225), "1,0,0");
      EXPECT_EQ(d.Text(226), "0,1,0");
      EXPECT_EQ(d.Text(215), "50");
      EXPECT_EQ(Last().rangeLo[0], 0);
      // The curve's length is given in turns of 2 pi, so 4 turns end at about 25.13.
      EXPECT_NEAR(static_cast<double>(Last().rangeHi[0]), static_cast<double>(r.turns * 2 * kPi), 1e-14);
    }));
    // The preset puts its number into Q before the editor opens, since the shown text uses q, and
    // Cancel does not take it back.
    EXPECT_EQ(win->Interp.GetVariable(17), r.q);
    EXPECT_EQ(win->Inv->LastUsedIndex, last);
  }
  QueueRandomValues({5});
  EXPECT_TRUE(Run(1025, kOk));
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(Last().kind, 325);
  EXPECT_EQ(Last().density, 50);
  EXPECT_NE(Last().tree[1], nullptr);
  EXPECT_EQ(win->NewItem.Counter, 1);
  // While the inventory dialog edits: 111 and Q as it was.
  win->Interp.SetVariable(17, 3);
  win->LockInventoryDialog(false);
  boxes.clear();
  // A value of 50 would choose the third preset and set Q to about 14.09. Q still being 3 shows
  // that the command refuses before it touches the variable.
  QueueRandomValues({50});
  EXPECT_FALSE(Run(1025, kOk));
  // The queue is emptied so that a 50 left over from the refused command cannot reach a later
  // draw.
  QueueRandomValues({});
  win->LockInventoryDialog(true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "edição em progresso");
  EXPECT_EQ(win->Interp.GetVariable(17), 3);
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
}

// The curves start at 0,0,0, so the distance of the end point from the origin measures how well
// each one closes. Each preset has its own tolerance.
TEST_F(NewItems3DTest, TheIntrinsicPresetsCloseTheirCurves) {
  struct Row {
    int r;
    double tolerance;
  } const rows[] = {{0, 1e-5}, {20, 1e-3}, {40, 0.05}, {60, 1e-5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.r);
    QueueRandomValues({r.r});
    EXPECT_TRUE(Run(1025, kOk));
    // The index is read after OK because each row adds another curve to the same window.
    const int i = win->Inv->LastUsedIndex;
    long double kappa = 0, tau = 0;
    LdVec3 p, t, n;
    IntrinsicPointAt3D(*win, i, win->Item(i).rangeHi[0], kappa, tau, p, t, n);
    EXPECT_LT(std::hypot(static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)), r.tolerance);
    // Not a curve that never left: halfway it is well away.
    IntrinsicPointAt3D(*win, i, win->Item(i).rangeHi[0] / 2, kappa, tau, p, t, n);
    EXPECT_GT(std::hypot(static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)), 0.1);
  }
}

TEST_F(NewItems3DTest, TheInitialValueDialogsHideEachOther) {
  AddItem(310, {{0, "y"}, {1, "-x"}, {2, "0"}});
  AddItem(312, {{0, "y"}, {1, "-x"}, {2, "z"}});
  win->InventoryChanged(1);
  // The mode starts at 0 so that the change to 122 can be put down to the command 780. Opening the
  // sequence dialog leaves it alone.
  win->MouseMode = 0;
  ASSERT_TRUE(testhooks::SendCommand(win, 782));
  TDlg* sequence = win->Tool(ToolDialog::Ivp12);
  ASSERT_NE(sequence, nullptr);
  EXPECT_TRUE(sequence->IsWindowVisible());
  EXPECT_EQ(win->MouseMode, 0);
  ASSERT_TRUE(testhooks::SendCommand(win, 780));
  TDlg* flow = win->Tool(ToolDialog::Ivp10);
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->IsWindowVisible());
  EXPECT_FALSE(sequence->IsWindowVisible());
  EXPECT_EQ(win->MouseMode, 122);
  win->OpenIvp12();
  // The same pointer as before means the hidden dialog is shown again and not built a second time.
  EXPECT_EQ(win->Tool(ToolDialog::Ivp12), sequence);
  EXPECT_TRUE(sequence->IsWindowVisible());
  EXPECT_FALSE(flow->IsWindowVisible());
  EXPECT_EQ(flow->DialogHidden, 1);
  EXPECT_EQ(sequence->DialogHidden, 0);
}

TEST_F(NewItems3DTest, AnOpenTrajectoryDialogComesBackWithItsDocument) {
  AddItem(310, {{0, "y"}, {1, "-x"}, {2, "0"}});
  win->InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(win, 780));
  const std::string file = Path("ivp.kv3");
  // The file name and the Named flag are set directly here, before saving, in place of choosing a
  // name in a dialog.
  CopyBounded(win->FileData->FileName, file.c_str());
  win->Named = 1;
  ASSERT_TRUE(win->SaveDocument());
  TPlot3Win& again = Make(file);
  ASSERT_EQ(again.Inv->LastUsedIndex, 0);
  // No command is sent to the second window, so the dialog can only have come back through the
  // saved document. The sequence dialog was not open and stays null.
  TDlg* flow = again.Tool(ToolDialog::Ivp10);
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->IsWindowVisible());
  EXPECT_EQ(again.Tool(ToolDialog::Ivp12), nullptr);
  EXPECT_EQ(again.MouseMode, 122);
}

}  // namespace
