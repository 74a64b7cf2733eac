// The planets window through the main frame: what a new one holds, its
// documents (saved, read again, refused, and sent to the right kind of
// window) and its own defaults file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "platform/dialog_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "shell/doc_header.h"
#include "app/tests/frame_fixture.h"
#include "traject/orbit_system.h"
#include "win2d/planets_win.h"
#include "win2d/plot2_win.h"

namespace {

// Drives the planets window as a user would: commands go to the main frame by number, messages are
// pumped for a few rounds, and the resulting windows are looked up among the top-level ones by
// their class. Documents and defaults make the round trip through real files, so the tests compare
// what was written with what a later window reads. Message boxes collect in boxes, which a test
// clears just before the step whose message it checks. Opening a planets window starts a run of
// its system, so the poll hook must be in place before the frame opens.
class PlanetsWinTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Every run is stopped by S after a while: an endless system in a view
    // it never leaves would paint for ever.
    testhooks::SetPollHook([this] {
      // The counter runs on over the whole test, so a run gets at most 150 polls before the next
      // S. Stopping much sooner could break the check that a new window got past 10 positions.
      if (++polls % 150 != 0) return;
      for (TPlotXWin* w : Planets()) testhooks::PostKey(w, 'S');
      testhooks::PumpAtNextPoll();
    });
    OpenFrame();
  }
  // The hook stays until the frame is closed, so a run that is still painting can be stopped. It
  // must then go, because it holds a pointer to this fixture.
  void TearDown() override {
    CloseFrame();
    testhooks::SetPollHook(nullptr);
    FrameTest::TearDown();
  }
  std::vector<TPlotXWin*> Planets() {
    std::vector<TPlotXWin*> found;
    for (const testhooks::WindowInfo& w : testhooks::TopLevelWindows())
      if (auto* p = dynamic_cast<TPlotXWin*>(w.window)) found.push_back(p);
    return found;
  }
  // Planets windows are not counted here, since their class does not derive from TPlot2Win: one
  // open planets window still leaves this list empty.
  std::vector<TPlot2Win*> TwoD() {
    std::vector<TPlot2Win*> found;
    for (const testhooks::WindowInfo& w : testhooks::TopLevelWindows())
      if (auto* p = dynamic_cast<TPlot2Win*>(w.window)) found.push_back(p);
    return found;
  }
  // Takes the last planets window in the list as the new one, or null if there is none, which
  // callers assert before use.
  TPlotXWin* NewPlanets() {
    testhooks::SendCommand(frame, 409);
    testhooks::ProcessMessages(10);
    std::vector<TPlotXWin*> p = Planets();
    return p.empty() ? nullptr : p.back();
  }
  // Sets the name and Named directly, as no file dialog is answered here. The window keeps that
  // name afterwards, and later checks compare against it.
  static bool Save(TDvkWin* w, const std::string& file) {
    CopyBounded(w->FileData->FileName, file.c_str());
    w->Named = 1;
    return w->SaveDocument();
  }
  // "Abrir" with the file chosen; the save question answered "não".
  static void Open(TDvkWin* w, const std::string& file) {
    // The file name is captured by value. Hook and answer are both removed at the end, so they
    // cannot reply to a later dialog of the same test.
    testhooks::SetFileDialogHook([file](std::string& name) {
      name = file;
      return true;
    });
    testhooks::AnswerDialog("YNCMBOX", [](testhooks::DialogDriver& d) { d.Click(89); });
    testhooks::SendCommand(w, 59);
    testhooks::ProcessMessages(5);
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
  }
  // A file that cannot be opened gives an empty string, so a check for non-empty bytes also proves
  // that the file exists.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::string Settings(const char* name) {
    char folder[256];
    GetSettingsFolder(folder, sizeof folder);
    return std::string(folder) + name;
  }
  int polls = 0;
};

TEST_F(PlanetsWinTest, ANewWindowHoldsTheDefaultSystemAndTheHelpEntry) {
  TPlotXWin* w = NewPlanets();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DocumentKind, 842);
  EXPECT_EQ(w->AxesShown, 0);
  // Compared exactly, so the value must be set from a long double 1.1; the double 1.1 is a
  // slightly different number.
  EXPECT_EQ(w->ZoomFactor, 1.1L);
  EXPECT_EQ(w->Decimals, 14);
  EXPECT_EQ(w->MouseMode, 125);
  EXPECT_TRUE(w->IsModified());
  EXPECT_STREQ(w->HelpNames.General, "KVXHELP");
  TMenu bar = w->GetMenu();
  ASSERT_EQ(bar.GetMenuItemCount(), 9);
  EXPECT_EQ(bar.GetMenuItemID(8), 354);
  ASSERT_EQ(w->Inv->LastUsedIndex, 0);
  PlotItem& it = w->Item(0);
  ASSERT_EQ(it.kind, ItemKind::OrbitSystem);
  EXPECT_EQ(OrbitBodyCount(it), 3);
  // One record more than there are bodies: slot 0 is not in the body count, so 3 bodies use slots
  // 0 to 3.
  EXPECT_EQ(CountOrbitRecords(it.orbits), 4);
  // The paint ran the system until S: the count reached is kept.
  EXPECT_LT(OrbitPositions(it), kOrbitManyPositions);
  // The inventory dialog took the activation as the window opened: that
  // does not stop the run, S does.
  EXPECT_GT(OrbitPositions(it), 10.0L);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PlanetsWinTest, NovoStartsANewSystemAndTheEditorChangesIt) {
  TPlotXWin* w = NewPlanets();
  ASSERT_NE(w, nullptr);
  const LdVec3 first = OrbitSlot(w->Item(0), OrbitBlock::InitialPosition, 0);
  testhooks::AnswerDialog("YNCMBOX", [](testhooks::DialogDriver& d) { d.Click(89); });
  testhooks::SendCommand(w, 78);
  testhooks::ProcessMessages(5);
  testhooks::ClearDialogAnswers();
  ASSERT_EQ(w->Inv->LastUsedIndex, 0);
  PlotItem& it = w->Item(0);
  EXPECT_EQ(it.kind, ItemKind::OrbitSystem);
  EXPECT_NE(OrbitSlot(it, OrbitBlock::InitialPosition, 0), first);
  EXPECT_EQ(it.rangeLo[0], 0.0L);
  // The editor as the inventory opens it: one more body, then "traçar".
  testhooks::AnswerDialog("EQUA219", [](testhooks::DialogDriver& d) {
    d.Click(791);
    d.Type(220, "300");
    d.Click(1);
  });
  // Cleared first, so that the 1 found afterwards can only come from the edit.
  w->Modified = 0;
  w->EditOrbitSystem(0);
  testhooks::ClearDialogAnswers();
  EXPECT_EQ(OrbitBodyCount(w->Item(0)), 4);
  // With 4 bodies the slots run from 0 to 4, so the added body is in slot 4.
  EXPECT_EQ(OrbitMass(w->Item(0), 4), 6.0L);
  EXPECT_EQ(w->Modified, 1);
  testhooks::ProcessMessages(5);
  // An upper bound only, because S may stop the run before it reaches the 300 typed in the editor.
  EXPECT_LE(OrbitPositions(w->Item(0)), 300.0L);
}

TEST_F(PlanetsWinTest, ASavedSystemReadsBackTheSameWithFewDecimals) {
  TPlotXWin* w = NewPlanets();
  ASSERT_NE(w, nullptr);
  PlotItem& it = w->Item(0);
  // With 2 decimals 1e-13 would print as 0, and 0.3 has no exact binary form: both survive only if
  // the file does not use the displayed precision.
  OrbitSlot(it, OrbitBlock::InitialVelocity, 1) = {1e-13L, 0.3L, 0};
  OrbitMass(it, 2) = 2.5L;
  OrbitPositions(it) = 500;
  // The values that depend on the masses are brought up to date before the state is copied, so
  // that the copy is consistent with the new mass.
  OrbitMassFractions(*w, 0);
  OrbitCentreOfMass(*w, 0, OrbitBlock::InitialPosition);
  w->Decimals = 2;
  w->NumberFormatChanged();
  std::vector<LdVec3> state(it.meshPoints + 0, it.meshPoints + kOrbitSystemPoints);
  const std::string file = DocumentFolder() + "/sol.kv2";
  ASSERT_TRUE(Save(w, file));
  EXPECT_EQ(DocumentKindOfFile(file.c_str()), 842);
  // Another system in its place, then the document again.
  InitOrbitSystem(*w, 0);
  CopyBounded(w->FileData->FileName, file.c_str());
  ASSERT_EQ(w->LoadDocument(), 0);
  PlotItem& back = w->Item(0);
  EXPECT_EQ(OrbitPositions(back), 500.0L);
  // Compares slots 0 to 3 of three blocks in the mesh array, exactly and without a tolerance.
  for (int k : {24, 60, 72}) {
    for (int i = 0; i <= 3; ++i) {
      EXPECT_EQ(back.meshPoints[k + i].x, state[k + i].x) << k << " " << i;
      EXPECT_EQ(back.meshPoints[k + i].y, state[k + i].y) << k << " " << i;
    }
  }
  EXPECT_TRUE(boxes.empty());
}

// One way to spoil a good system. The text also becomes the test's name; spoil is a plain function
// pointer, so its lambdas cannot capture anything.
struct SpoiltRow {
  const char* what;
  void (*spoil)(PlotItem&);
};

class PlanetsSpoiltDocument : public PlanetsWinTest, public ::testing::WithParamInterface<SpoiltRow> {};

TEST_P(PlanetsSpoiltDocument, IsRefusedAndTheWindowKeepsItsSystem) {
  TPlotXWin* w = NewPlanets();
  ASSERT_NE(w, nullptr);
  const std::string file = DocumentFolder() + "/spoilt.kv2";
  {
    PlotItem& it = w->Item(0);
    const PlotItem kept = it;
    // The live item is spoilt and then saved, which must succeed: the refusal under test happens
    // on reading.
    GetParam().spoil(it);
    ASSERT_TRUE(Save(w, file));
    // Back to the usable system, saved under its own name.
    it.opt8 = kept.opt8, it.opt24 = kept.opt24, it.polarFlag = kept.polarFlag;
    // Together with the lines around it this undoes each field that the rows change, whichever row
    // is running. A new row that spoils another field needs its own line here.
    it.rangeHi[1] = kept.rangeHi[1];
    OrbitMass(it, 0) = 1;
  }
  const std::string good = DocumentFolder() + "/good.kv2";
  ASSERT_TRUE(Save(w, good));
  // Slots 60 to 83, copied from the repaired system.
  const std::vector<LdVec3> before(w->Item(0).meshPoints + 60, w->Item(0).meshPoints + 84);
  boxes.clear();
  Open(w, file);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "dados inconsistentes");
  EXPECT_STREQ(w->FileData->FileName, good.c_str());
  PlotItem& it = w->Item(0);
  EXPECT_EQ(OrbitBodyCount(it), 3);
  for (int k = 0; k < 24; ++k) EXPECT_EQ(it.meshPoints[60 + k].x, before[k].x) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PlanetsSpoiltDocument,
    ::testing::Values(SpoiltRow{"twelve bodies", [](PlotItem& it) { it.opt8 = 12; }},
                      SpoiltRow{"one body", [](PlotItem& it) { it.opt8 = 1; }},
                      SpoiltRow{"reference 5 of 3",
                                [](PlotItem& it) {
                                  // Both fields are set, and 5 lies beyond the last slot of a
                                  // system with 3 bodies.
                                  it.polarFlag = 1;
                                  it.opt24 = 5;
                                }},
                      SpoiltRow{"mass 0", [](PlotItem& it) { OrbitMass(it, 0) = 0; }},
                      SpoiltRow{"calculations 0.4", [](PlotItem& it) { it.rangeHi[1] = 0.4L; }}),
    [](const auto& info) {
      std::string s = info.param.what;
      // Test names may hold only letters, digits and underscores: "calculations 0.4" becomes
      // "calculations_0_4". The cast keeps isalnum defined for negative chars.
      for (char& c : s) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return s;
    });

TEST_F(PlanetsWinTest, EachKindOfDocumentOpensInItsOwnKindOfWindow) {
  TPlotXWin* w = NewPlanets();
  ASSERT_NE(w, nullptr);
  const std::string planets = DocumentFolder() + "/sol.kv2";
  ASSERT_TRUE(Save(w, planets));
  // With this window gone, the one found after opening the file must have come from the document.
  w->Destroy();
  delete w;
  testhooks::ProcessMessages(5);
  ASSERT_TRUE(Planets().empty());
  // By extension: the header decides.
  frame->OpenFileByExtension(planets.c_str());
  testhooks::ProcessMessages(5);
  ASSERT_EQ(Planets().size(), 1u);
  EXPECT_TRUE(TwoD().empty());
  TPlotXWin* p = Planets().front();
  EXPECT_EQ(p->Item(0).kind, ItemKind::OrbitSystem);

  // A 2D document asked of the planets window opens a 2D window; the
  // planets window keeps its system and its name.
  testhooks::SendCommand(frame, 402);
  testhooks::ProcessMessages(5);
  ASSERT_EQ(TwoD().size(), 1u);
  const std::string plain = DocumentFolder() + "/plano.kv2";
  ASSERT_TRUE(Save(TwoD().front(), plain));
  EXPECT_EQ(DocumentKindOfFile(plain.c_str()), 841);
  const LdVec3 start = OrbitSlot(p->Item(0), OrbitBlock::InitialPosition, 0);
  Open(p, plain);
  testhooks::ProcessMessages(5);
  EXPECT_EQ(TwoD().size(), 2u);
  EXPECT_EQ(Planets().size(), 1u);
  EXPECT_STREQ(p->FileData->FileName, planets.c_str());
  EXPECT_EQ(OrbitSlot(p->Item(0), OrbitBlock::InitialPosition, 0), start);

  // The other way: the 2D window hands a planets document on.
  TPlot2Win* d = TwoD().front();
  Open(d, planets);
  testhooks::ProcessMessages(5);
  EXPECT_EQ(Planets().size(), 2u);
  EXPECT_STREQ(d->FileData->FileName, plain.c_str());

  // Any other file is error 11 and changes nothing.
  const std::string other = DocumentFile("outro.kv2", std::string("\x07\x00\x00\x00", 4) + std::string(200, '\0'));
  boxes.clear();
  Open(p, other);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
  EXPECT_EQ(OrbitSlot(p->Item(0), OrbitBlock::InitialPosition, 0), start);
}

TEST_F(PlanetsWinTest, ThePlanetsDefaultsGoToTheirOwnFile) {
  frame->UseDefault = 0;
  testhooks::SendCommand(frame, 402);
  testhooks::ProcessMessages(5);
  ASSERT_EQ(TwoD().size(), 1u);
  TPlot2Win* d = TwoD().front();
  // Closing the window is what leaves kv2.ini behind, whose bytes are the reference for the
  // comparison below.
  d->Destroy();
  delete d;
  testhooks::ProcessMessages(5);
  const std::string plainIni = Bytes(Settings("kv2.ini"));
  ASSERT_FALSE(plainIni.empty());
  TPlotXWin* w = NewPlanets();
  ASSERT_NE(w, nullptr);
  // Picks a colour that differs from the present one, 9 if it is 3 and otherwise 3, so the change
  // can be recognised in the next window.
  const int background = w->ColourIndexTable[0] == 3 ? 9 : 3;
  w->ColourIndexTable[0] = static_cast<int16_t>(background);
  w->Destroy();
  delete w;
  testhooks::ProcessMessages(5);
  const std::string planetsIni = Bytes(Settings("kvx.ini"));
  ASSERT_GE(planetsIni.size(), 4u);
  // These bytes are 0x034A in little-endian order, 3 * 256 + 74 = 842, the planets document kind.
  EXPECT_EQ(planetsIni.substr(0, 4), std::string("\x4a\x03\x00\x00", 4));
  EXPECT_EQ(Bytes(Settings("kv2.ini")), plainIni);
  TPlotXWin* again = NewPlanets();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->DefaultsRead);
  EXPECT_EQ(again->ColourIndexTable[0], background);
  testhooks::SendCommand(frame, 402);
  testhooks::ProcessMessages(5);
  ASSERT_EQ(TwoD().size(), 1u);
  // The changed background must not leak into a 2D window opened after the planets defaults were
  // written.
  EXPECT_NE(TwoD().front()->ColourIndexTable[0], background);
}

}  // namespace

namespace {

// The 2D menu that Lagrange mode restores lacks the planets window's help
// entry: the window puts it back.
TEST_F(PlanetsWinTest, TheHelpEntryComesBackAfterLagrangeMode) {
  TPlotXWin* w = NewPlanets();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(testhooks::SendCommand(w, 913));
  testhooks::ProcessMessages(5);
  // The system keeps index 0, so the item of Lagrange mode comes after it at 1; -1 below means
  // that the mode has ended.
  ASSERT_EQ(w->LagrangeItem, 1);
  // The mode has a shorter menu of its own, so the nine entries found later prove that the bar was
  // put back.
  EXPECT_EQ(w->GetMenu().GetMenuItemCount(), 3);
  testhooks::PressKey(w, 'F', true);
  testhooks::ProcessMessages(5);
  EXPECT_EQ(w->LagrangeItem, -1);
  TMenu bar = w->GetMenu();
  ASSERT_EQ(bar.GetMenuItemCount(), 9);
  EXPECT_EQ(bar.GetMenuItemID(8), 354);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
