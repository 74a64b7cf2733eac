// The orbit-system editor answered by template name: what it shows, the
// initial and current state, new and deleted bodies, the reference body,
// the run settings it accepts or refuses, cancel, help and the colour
// window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "items/inventory/plot1_win.h"
#include "items/tests/window_fixture.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "shell/col_win.h"
#include "shell/helpers.h"
#include "traject/windows/body_dlg.h"
#include "traject/orbit_system.h"

namespace {

using testhooks::DialogDriver;

// Help requests and inventory locks are recorded instead of carried out, so the tests can check
// which calls the editor made and in what order.
class BodyTestWin : public TPlot1Win {
 public:
  BodyTestWin() : TPlot1Win(nullptr, "sol.kv2") {
    Dimension = 2;
    InitFileData("KV2", "sol.kv2");
  }
  void ShowHelp(const char* resName, const char*) override { helpShown.push_back(resName ? resName : ""); }
  void LockInventoryDialog(bool release) override { locks.push_back(release); }
  std::vector<std::string> helpShown;
  std::vector<bool> locks;
};

class BodyDlgTest : public WindowFixture<BodyTestWin> {
 protected:
  // Leaves one orbit system of three bodies in slot 0, where It() and the editor call expect it.
  // The fixed seed makes any random values the same in each run, and 14 decimals keep the shown
  // numbers detailed.
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(501, 501);
    // A fatal failure inside OpenWindow returns only from that helper, so without this check the
    // set-up would go on without a usable window.
    if (HasFatalFailure()) return;
    win->Decimals = 14;
    win->NumberFormatChanged();
    SeedRandom(11);
    PlotItem& it = win->Item(++win->Inv->LastUsedIndex);
    InitPlotItem(&it, ItemKind::OrbitSystem, 3, 0);
    InitOrbitSystem(*win, 0);
  }
  PlotItem& It() { return win->Item(0); }
  // Formats as the window does, so expected texts follow the decimals in force instead of being
  // written out by hand.
  std::string Formatted(long double v) {
    char text[64];
    win->FormatValue(v, text, sizeof text, false);
    return text;
  }
  std::string Name(int k) { return OrbitSystemRecord(It(), k)->orbitText[3]; }
  // The editor run with answer; true when confirmed.
  bool Edit(const std::function<void(DialogDriver&)>& answer) {
    // The answer has to be registered before the editor opens, because the call below returns only
    // once the dialog has closed. Tests therefore copy what they want to see into locals inside
    // the answer and compare afterwards.
    testhooks::AnswerDialog("EQUA219", answer);
    return EditOrbitSystemItem(*win, 0);
  }
};

TEST_F(BodyDlgTest, ShowsTheBodiesTheFirstBodysInitialStateAndTheRunSettings) {
  bool zHidden = false, newEnabled = false, deleteEnabled = false;
  std::vector<std::string> names;
  std::string x, y, vx, vy, mass, g, interval, positions, calculations, size, width, name;
  bool initial = false, live = false, boundary = false, marks = false;
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    names = d.Items(295);
    EXPECT_EQ(d.Selection(295), 0);
    // The window has two dimensions, so the z controls must be hidden; 212 is checked as visible
    // to show that the y edit is not hidden with them.
    zHidden = !d.IsVisible(213) && !d.IsVisible(216) && !d.IsVisible(283) && !d.IsVisible(286) && d.IsVisible(212);
    x = d.Text(211), y = d.Text(212), vx = d.Text(214), vy = d.Text(215), mass = d.Text(217);
    g = d.Text(218), interval = d.Text(219), positions = d.Text(220), calculations = d.Text(224);
    size = d.Text(223), width = d.Text(221), name = d.Text(222);
    initial = d.IsChecked(251) && !d.IsChecked(252);
    live = d.IsChecked(271), boundary = d.IsChecked(272), marks = d.IsChecked(274);
    newEnabled = d.IsEnabled(791), deleteEnabled = d.IsEnabled(52);
    d.Click(1);
  }));
  // The centre of gravity is an extra row after the bodies, so with three bodies it has index 3 in
  // the list, the slots and the records.
  EXPECT_EQ(names, (std::vector<std::string>{"corpo 0", "corpo 1", "corpo 2", "centro de gravidade"}));
  EXPECT_TRUE(zHidden);
  const LdVec3 p = OrbitSlot(It(), OrbitBlock::InitialPosition, 0);
  const LdVec3 v = OrbitSlot(It(), OrbitBlock::InitialVelocity, 0);
  EXPECT_EQ(x, Formatted(p.x));
  EXPECT_EQ(y, Formatted(p.y));
  EXPECT_EQ(vx, Formatted(v.x));
  EXPECT_EQ(vy, Formatted(v.y));
  EXPECT_EQ(mass, Formatted(1));
  EXPECT_EQ(g, Formatted(1));
  EXPECT_EQ(interval, Formatted(0.002L));
  EXPECT_EQ(positions, "2147483647");
  EXPECT_EQ(calculations, "100");
  EXPECT_EQ(size, "3");
  EXPECT_EQ(width, "1");
  EXPECT_EQ(name, "corpo 0");
  EXPECT_TRUE(initial && live && boundary && marks);
  EXPECT_TRUE(newEnabled);
  EXPECT_TRUE(deleteEnabled);
  // The inventory is locked once on opening and released once on closing.
  EXPECT_EQ(win->locks, (std::vector<bool>{false, true}));
  // Confirming marks the document even though no field was changed.
  EXPECT_EQ(win->Modified, 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BodyDlgTest, TypedStateIsStoredUnderInicialAndNotUnderCorrente) {
  // Values set by hand, so that what appears under 252 can be traced to the current state and not
  // to the initial one.
  OrbitSlot(It(), OrbitBlock::Position, 0) = {7, 8, 0};
  OrbitSlot(It(), OrbitBlock::Velocity, 0) = {0.5L, -0.5L, 0};
  const LdVec3 before = OrbitSlot(It(), OrbitBlock::InitialPosition, 0);
  std::string shownX, shownVy;
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    d.Click(252);
    shownX = d.Text(211), shownVy = d.Text(215);
    d.Type(211, "1.5");
    d.Type(214, "2.5");
    // Leaving the body and coming back is another moment at which the edits could be stored, so
    // the typed values must be dropped here as well as on confirmation.
    d.Select(295, 1);
    d.Select(295, 0);
    d.Click(1);
  }));
  EXPECT_EQ(shownX, Formatted(7));
  EXPECT_EQ(shownVy, Formatted(-0.5L));
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialPosition, 0), before);

  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    d.Type(211, "1.5");
    // Text that is not a number reads as 0, which is the y expected below.
    d.Type(212, "abc");
    d.Type(214, "2.5");
    d.Type(215, "-0.25");
    d.Click(1);
  }));
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialPosition, 0), LdVec3(1.5L, 0, 0));
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialVelocity, 0), LdVec3(2.5L, -0.25L, 0));
  // The centre follows the new state on confirmation.
  LdVec3 centre{};
  // The three masses are all 1, so each body weighs 1/3 in the centre. The comparison allows a
  // small difference because the sum may be rounded in another order.
  for (int i = 0; i < 3; ++i) centre = centre + (1.0L / 3) * OrbitSlot(It(), OrbitBlock::InitialPosition, i);
  EXPECT_NEAR(static_cast<double>(OrbitSlot(It(), OrbitBlock::InitialPosition, 3).x), static_cast<double>(centre.x),
              1e-15);
}

TEST_F(BodyDlgTest, TheCentreOfGravityShowsTheCentreOfMassAndCanBeTheOrigin) {
  std::string x, vy, mass;
  bool deleteEnabled = true;
  std::vector<std::string> names;
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    d.Select(295, 3);
    x = d.Text(211), vy = d.Text(215), mass = d.Text(217);
    deleteEnabled = d.IsEnabled(52);
    // Button 880 makes the selected row the origin, which the list marks with an asterisk; 881
    // takes it back in the second run.
    d.Click(880);
    names = d.Items(295);
    d.Click(1);
  }));
  EXPECT_EQ(x, Formatted(OrbitSlot(It(), OrbitBlock::InitialPosition, 3).x));
  EXPECT_EQ(vy, Formatted(OrbitSlot(It(), OrbitBlock::InitialVelocity, 3).y));
  // The centre carries the total mass, 1 + 1 + 1 = 3, and cannot be deleted.
  EXPECT_EQ(mass, Formatted(3));
  EXPECT_FALSE(deleteEnabled);
  EXPECT_EQ(names.back(), "centro de gravidade *");
  EXPECT_EQ(OrbitReferenceMode(It()), 1);
  EXPECT_EQ(OrbitReference(It()), 3);
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    d.Click(881);
    names = d.Items(295);
    d.Click(1);
  }));
  EXPECT_EQ(names.back(), "centro de gravidade");
  EXPECT_EQ(OrbitReferenceMode(It()), 0);
}

TEST_F(BodyDlgTest, NovoMakesTheCentreABodyAndAFreshCentreFollows) {
  // Kept because the old centre row turns into body 3 and must do so with its position, velocity
  // and mass of 3 unchanged.
  const LdVec3 centre = OrbitSlot(It(), OrbitBlock::InitialPosition, 3);
  const LdVec3 mean = OrbitSlot(It(), OrbitBlock::InitialVelocity, 3);
  std::vector<std::string> names;
  std::string name, mass;
  int selected = -1;
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    d.Type(211, "9");  // dropped: the selected body's edits are not read
    d.Click(791);
    names = d.Items(295);
    selected = d.Selection(295);
    name = d.Text(222), mass = d.Text(217);
    d.Click(1);
  }));
  EXPECT_EQ(names, (std::vector<std::string>{"corpo 0", "corpo 1", "corpo 2", "corpo 3", "centro de gravidade"}));
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(name, "corpo 3");
  EXPECT_EQ(mass, Formatted(3));
  ASSERT_EQ(OrbitBodyCount(It()), 4);
  EXPECT_NE(OrbitSlot(It(), OrbitBlock::InitialPosition, 0).x, 9.0L);
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialPosition, 3), centre);
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialVelocity, 3), mean);
  EXPECT_EQ(OrbitMass(It(), 3), 3.0L);
  EXPECT_EQ(OrbitSystemRecord(It(), 3)->orbitPen.color, 7);
  const OrbitRecord* fresh = OrbitSystemRecord(It(), 4);
  // Fatal, since the lines below read through the pointer.
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->orbitKind, 1219);
  EXPECT_EQ(fresh->orbitPen.color, 7);
  EXPECT_EQ(fresh->stepSize, 1.0L);
  EXPECT_EQ(std::string(fresh->orbitText[0]), "0.0");
  // The new centre must be the last record, as the bodies come before it in the list.
  EXPECT_EQ(fresh->next, nullptr);
  // Confirmed: the centre of the four bodies, of total mass 6.
  EXPECT_EQ(OrbitMass(It(), 4), 6.0L);
}

TEST_F(BodyDlgTest, NovoStopsAtElevenBodies) {
  bool enabled = true;
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    // Eight clicks take the three bodies to eleven; the last two find the button disabled and must
    // add nothing. The twelfth record is the centre.
    for (int k = 0; k < 10; ++k) d.Click(791);
    enabled = d.IsEnabled(791);
    d.Click(1);
  }));
  EXPECT_FALSE(enabled);
  EXPECT_EQ(OrbitBodyCount(It()), 11);
  EXPECT_EQ(CountOrbitRecords(It().orbits), 12);
}

TEST_F(BodyDlgTest, DeletarKeepsTheOtherBodiesDataAndNames) {
  const LdVec3 p2 = OrbitSlot(It(), OrbitBlock::InitialPosition, 2);
  const LdVec3 v2 = OrbitSlot(It(), OrbitBlock::InitialVelocity, 2);
  // Body 0 is the origin and is not the one deleted, yet the deletion must still switch the
  // reference off.
  OrbitReferenceMode(It()) = 1;
  OrbitReference(It()) = 0;
  std::vector<std::string> names;
  bool enabledWithTwo = true;
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    d.Select(295, 1);
    d.Click(52);
    names = d.Items(295);
    EXPECT_EQ(d.Selection(295), 0);
    enabledWithTwo = d.IsEnabled(52);
    d.Click(1);
  }));
  EXPECT_EQ(names, (std::vector<std::string>{"corpo 0", "corpo 2", "centro de gravidade"}));
  EXPECT_FALSE(enabledWithTwo);
  EXPECT_EQ(OrbitBodyCount(It()), 2);
  EXPECT_EQ(OrbitReferenceMode(It()), 0);
  // The old body 2 moves down to index 1 and brings its state, name and colour along; the name is
  // not renumbered.
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialPosition, 1), p2);
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialVelocity, 1), v2);
  EXPECT_EQ(Name(1), "corpo 2");
  EXPECT_EQ(OrbitSystemRecord(It(), 1)->orbitPen.color, 6);
  // Two bodies of mass 1 remain, and the centre's mass is computed again to match.
  EXPECT_EQ(OrbitMass(It(), 2), 2.0L);
  EXPECT_EQ(CountOrbitRecords(It().orbits), 3);
}

// One text typed into one edit, and whether the editor then closes on confirmation.
struct SettingRow {
  int id;
  const char* text;
  bool accepted;
};

class BodyDlgSettings : public BodyDlgTest, public ::testing::WithParamInterface<SettingRow> {};

TEST_P(BodyDlgSettings, BadRunSettingsKeepTheEditorOpenSilently) {
  const SettingRow& row = GetParam();
  bool stayed = false;
  const bool confirmed = Edit([&](DialogDriver& d) {
    d.Type(row.id, row.text);
    d.Click(1);
    stayed = d.IsOpen();
    // A refused confirmation leaves the dialog open, so it has to be cancelled here for the editor
    // call to return.
    if (stayed) d.Click(2);
  });
  EXPECT_EQ(confirmed, row.accepted);
  EXPECT_EQ(stayed, !row.accepted);
  EXPECT_TRUE(boxes.empty());
}

// The rows lie close to the limits: 0.5 positions are refused and 0.6 accepted, and a gravity of
// 1e-17 is refused while 1e-16 passes. The nan and inf rows check that values which are not finite
// are refused too.
INSTANTIATE_TEST_SUITE_P(Fields, BodyDlgSettings,
                         ::testing::Values(SettingRow{220, "0.4", false}, SettingRow{220, "0.5", false},
                                           SettingRow{220, "0.6", true}, SettingRow{220, "nan", false},
                                           SettingRow{224, "0.4", false}, SettingRow{224, "1", true},
                                           SettingRow{218, "1e-17", false}, SettingRow{218, "0", false},
                                           SettingRow{218, "1e-16", true}, SettingRow{219, "1e-17", false},
                                           SettingRow{219, "inf", false}, SettingRow{219, "0.01", true}));

TEST_F(BodyDlgTest, TracarStoresTheSettingsAsTyped) {
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    // Kept as 0.6 and not rounded to a whole number of positions.
    d.Type(220, "0.6");
    d.Type(224, "50");
    d.Type(218, "2");
    d.Type(219, "0.002");
    d.Type(223, "9");
    // Boxes 271, 272 and 274 start checked, so one click switches each of them off.
    d.Click(271);
    d.Click(272);
    d.Click(274);
    d.Type(217, "0");     // ignored: the mass stays
    d.Type(221, "-2");    // ignored: the width stays
    d.Type(222, "Terra");
    d.Click(1);
  }));
  EXPECT_EQ(OrbitPositions(It()), 0.6L);
  EXPECT_EQ(OrbitCalculations(It()), 50.0L);
  // The interval is split over the calculations: 0.002 / 50 = 0.00004.
  EXPECT_EQ(OrbitTimeStep(It()), 0.002L / 50);
  EXPECT_EQ(OrbitTimeStep(It()), 0.00004L);
  EXPECT_EQ(OrbitGravity(It()), 2.0L);
  EXPECT_EQ(OrbitMarkSize(It()), 9);
  EXPECT_EQ(OrbitLive(It()), 0);
  EXPECT_EQ(OrbitStopsAtBoundary(It()), 0);
  EXPECT_EQ(OrbitMarksShown(It()), 0);
  EXPECT_EQ(OrbitMass(It(), 0), 1.0L);
  EXPECT_EQ(OrbitSystemRecord(It(), 0)->orbitPen.width, 1);
  EXPECT_EQ(Name(0), "Terra");
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    // A mark size of 0 is ignored and the 9 from the first run stays, while the valid mass and
    // width typed beside it are taken.
    d.Type(223, "0");
    d.Type(217, "2.5");
    d.Type(221, "3");
    // Button 779 puts the largest 32-bit integer back into the positions edit, replacing the 0.6
    // stored before.
    d.Click(779);
    EXPECT_EQ(d.Text(220), "2147483647");
    d.Click(1);
  }));
  EXPECT_EQ(OrbitMarkSize(It()), 9);
  EXPECT_EQ(OrbitMass(It(), 0), 2.5L);
  EXPECT_EQ(OrbitSystemRecord(It(), 0)->orbitPen.width, 3);
  EXPECT_EQ(OrbitPositions(It()), 2147483647.0L);
}

TEST_F(BodyDlgTest, ACancelLeavesTheItemAndItsRecordsAsTheyWere) {
  PlotItem before;
  // A copy with its own records, so that the edit cannot change what it is compared with; it is
  // freed at the end of the test.
  ClonePlotItem(&before, It(), true);
  EXPECT_FALSE(Edit([&](DialogDriver& d) {
    d.Type(211, "4");
    d.Type(222, "Marte");
    d.Click(791);
    d.Click(880);
    d.Select(295, 0);
    d.Click(52);
    d.Type(220, "17");
    d.Click(871);
    d.Click(2);
  }));
  PlotItem& it = It();
  // One body is added and one deleted, so the count would be 3 even if the cancel had restored
  // nothing. The comparisons of points and records below are what show that it did.
  EXPECT_EQ(OrbitBodyCount(it), 3);
  EXPECT_EQ(OrbitReferenceMode(it), 0);
  EXPECT_EQ(OrbitPositions(it), OrbitPositions(before));
  EXPECT_EQ(OrbitMarksShown(it), 1);
  for (int k = 0; k < kOrbitSystemPoints; ++k) EXPECT_EQ(it.meshPoints[k], before.meshPoints[k]) << k;
  ASSERT_EQ(CountOrbitRecords(it.orbits), 4);
  for (int k = 0; k < 4; ++k) {
    const OrbitRecord* a = OrbitSystemRecord(it, k);
    const OrbitRecord* b = OrbitSystemRecord(before, k);
    EXPECT_EQ(a->startX, b->startX);
    EXPECT_EQ(a->stepSize, b->stepSize);
    EXPECT_EQ(a->orbitPen.color, b->orbitPen.color);
    for (int t = 0; t < 4; ++t) EXPECT_STREQ(a->orbitText[t], b->orbitText[t]) << k << " " << t;
  }
  EXPECT_EQ(win->Modified, 0);
  FreePlotItem(&before);
}

// The colour window writes through a pointer into the record being edited. It has to let go of it
// whether the editor is confirmed or cancelled, and must move to another record when its own is
// deleted.
TEST_F(BodyDlgTest, TheColourWindowIsLetGoAtEveryEndAndFollowsADeletion) {
  TColWin* cw = win->ColorWindow;
  ASSERT_NE(cw, nullptr);
  for (int closing : {1, 2}) {
    // Set again in each pass, because the confirmed pass leaves 14 behind and the cancelled one
    // must be seen to return to 5.
    OrbitSystemRecord(It(), 1)->orbitPen.color = 5;
    bool aimed = false;
    Edit([&](DialogDriver& d) {
      d.Select(295, 1);
      d.Click(208);
      aimed = win->ColorWindowShown() &&
              cw->CurrentIndex == reinterpret_cast<int16_t*>(&OrbitSystemRecord(It(), 1)->orbitPen.color);
      cw->PickCell(2, 3);  // palette index 14
      d.Click(closing);
    });
    EXPECT_TRUE(aimed) << closing;
    EXPECT_EQ(OrbitSystemRecord(It(), 1)->orbitPen.color, closing == 1 ? 14 : 5) << closing;
    EXPECT_EQ(cw->CurrentIndex, nullptr) << closing;
    EXPECT_FALSE(win->ColorWindowShown()) << closing;
    // A pick now writes nowhere (the cancelled records are freed).
    cw->PickCell(1, 1);
  }
  bool followed = false;
  Edit([&](DialogDriver& d) {
    d.Select(295, 1);
    d.Click(208);
    d.Click(52);
    // Deleting body 1 selects body 0, so the window must now point at the colour of body 0.
    followed = win->ColorWindowShown() &&
               cw->CurrentIndex == reinterpret_cast<int16_t*>(&OrbitSystemRecord(It(), 0)->orbitPen.color);
    d.Click(2);
  });
  EXPECT_TRUE(followed);
  EXPECT_EQ(cw->CurrentIndex, nullptr);
}

// Numbers left as shown keep their precision: at 2 decimals the interval
// 0.002 shows as "0.00" and a body's position as two decimals.
TEST_F(BodyDlgTest, NumbersLeftAsShownKeepTheirValues) {
  win->Decimals = 2;
  win->NumberFormatChanged();
  const LdVec3 p = OrbitSlot(It(), OrbitBlock::InitialPosition, 0);
  const LdVec3 v = OrbitSlot(It(), OrbitBlock::InitialVelocity, 0);
  std::string interval;
  EXPECT_TRUE(Edit([&](DialogDriver& d) {
    interval = d.Text(219);
    // Only y is typed. The x and velocity edits hold rounded texts, and the exact comparisons
    // below would fail if those were read back; the interval would even turn from 0.002 into 0.
    d.Type(212, "1.25");
    d.Click(1);
  }));
  EXPECT_EQ(interval, Formatted(0.002L));
  EXPECT_EQ(OrbitInterval(It()), 0.002L);
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialPosition, 0), LdVec3(p.x, 1.25L, 0));
  EXPECT_EQ(OrbitSlot(It(), OrbitBlock::InitialVelocity, 0), v);
}

TEST_F(BodyDlgTest, AjudaShowsThePlanetsHelp) {
  Edit([&](DialogDriver& d) {
    d.Click(354);
    // Help does not close the editor, so the dialog still has to be cancelled.
    d.Click(2);
  });
  EXPECT_EQ(win->helpShown, (std::vector<std::string>{"KVXHELP"}));
}

}  // namespace
