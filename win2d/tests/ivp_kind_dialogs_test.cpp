// The four initial-value dialogs on their own templates in a real 2D
// window: flows in both directions with start formulas, durations and the
// end point; sequences and their terms; equations of order n and their
// values in derivative order; slope equations with parameters; the
// controls each template hides and closing every one of them.
#include "traject/windows/ivp_kind_dialogs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "interp/interpreter.h"
#include "items/orbit_record.h"
#include "services/table_win.h"
#include "traject/orbit_records.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Each of these lists ends in -1. Open gives the first entry to the item it adds and hands the
// whole list to the dialog.
constexpr int16_t kFlowKinds[] = {210, -1};
constexpr int16_t kSlopeKinds[] = {211, -1};
constexpr int16_t kSequenceKinds[] = {212, -1};
constexpr int16_t kXdotKinds[] = {220, -1};
// Variable indexes for Interp.SetVariable count the letters from 1, so A is 1 and B is 2.
constexpr int kLetterA = 1, kLetterB = 2;

// strtold stops at the first character it cannot use and gives 0 when the text holds no number at
// all.
long double Number(const std::string& s) { return std::strtold(s.c_str(), nullptr); }

// Counts the pixels that differ from the background; each comparison adds 0 or 1. Two counts,
// before and after a trace, show whether something was drawn.
int Ink(const TBitmap& b, TColor background) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) != background;
  return n;
}

}  // namespace

// Holds one dialog at a time together with the driver that types and clicks in it. The tests reach
// the controls through the driver and read the outcome from the item's orbit records and from the
// message texts in boxes.
class IvpKindDialogTest : public Plot2Test {
 protected:
  void TearDown() override {
    // The dialog was built on the fixture's window and holds the address of remembered, so it goes
    // first, before the base class tears down its part.
    if (dlg && dlg->GetHandle()) dlg->Destroy();
    dlg.reset();
    Plot2Test::TearDown();
  }
  // Replaces the current dialog by a new one on a new window that holds one item. The texts are
  // pairs of text index and formula, and an order above 0 is only needed for equations of order n.
  template <class Dialog>
  Dialog& Open(const char* templateName, const int16_t* kinds, std::vector<std::pair<int, std::string>> texts,
               int order = 0) {
    // The old dialog belongs to the previous window, so its native window is closed before Make
    // provides the next one.
    if (dlg && dlg->GetHandle()) dlg->Destroy();
    Make();
    const int i = AddItem(static_cast<uint16_t>(kinds[0]), texts);
    if (order > 0) {
      Win().Item(i).order = static_cast<int16_t>(order);
      // AddItem ran before the order was set, so the item is compiled again with it.
      CompileItem(Win(), i);
    }
    // Clears what an earlier dialog may have left here, so that a test calling Open twice starts
    // the second time as it did the first.
    remembered = -1;
    auto* d = new Dialog(Win(), templateName, kinds, &remembered);
    dlg.reset(d);
    EXPECT_TRUE(dlg->Create());
    // The driver keeps a raw pointer to the dialog. Until this line the old driver still refers to
    // the dialog just replaced.
    driver = std::make_unique<testhooks::DialogDriver>(dlg.get());
    return *d;
  }
  // The head of the selected item's record list, null while there is none. The newest record comes
  // first, which later checks rely on.
  OrbitRecord* Orbits() { return Win().Item(dlg->SelectedItem).orbits; }

  std::unique_ptr<TIvp0Dlg> dlg;
  std::unique_ptr<testhooks::DialogDriver> driver;
  int16_t remembered = -1;
};

// ---- flows ------------------------------------------------------------------------------

TEST_F(IvpKindDialogTest, BothDirectionsAddOneRecordOnAClosedOrbitAndTwoOnAnOpenOne) {
  struct Case {
    const char* fx;
    const char* fy;
    const char* x;
    const char* y;
    // From (1, 0) the field (-y, x) runs round the unit circle and closes, so one record covers
    // both directions. The constant field (1, 0) leaves the view on both sides of the origin and
    // needs one record for each.
    int records;
  } cases[] = {{"-y", "x", "1", "0", 1}, {"1", "0", "0", "0", 2}};
  for (const Case& c : cases) {
    Open<TIvp10Dlg>("IVP10", kFlowKinds, {{0, c.fx}, {1, c.fy}});
    EXPECT_TRUE(driver->IsChecked(kIvpBoth));
    // Direction 0 stands for both ways at once.
    EXPECT_EQ(static_cast<TIvp10Dlg&>(*dlg).ReadDirection(), 0);
    driver->Type(kIvpX, c.x);
    driver->Type(kIvpY, c.y);
    driver->Type(kIvpT0, "0");
    driver->Click(kIvpSaveAsText);
    driver->Click(kIvpTrace);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    ASSERT_EQ(CountOrbitRecords(Orbits()), c.records) << c.fx;
    for (OrbitRecord* r = Orbits(); r; r = r->next) {
      // Saving as text adds 1000 to the kind, so 210 becomes 1210, and keeps the start as typed: x
      // in text 0, y in text 1 and the start time in text 3.
      EXPECT_EQ(r->orbitKind, 1210) << c.fx;
      EXPECT_STREQ(r->orbitText[0], c.x);
      EXPECT_STREQ(r->orbitText[1], c.y);
      EXPECT_STREQ(r->orbitText[3], "0");
    }
    EXPECT_EQ(driver->Items(kIvpTrajectoryList).size(), static_cast<size_t>(c.records));
    EXPECT_FALSE(Win().Trajectory.LiveDrawing);
  }
}

TEST_F(IvpKindDialogTest, ADurationEndsTheFlowAndTheEndPointBecomesTheStart) {
  Open<TIvp10Dlg>("IVP10", kFlowKinds, {{0, "1"}, {1, "0"}});
  // Unlimited: the record keeps the time it reached (the right edge).
  driver->Click(kIvpForward);
  // The field has speed 1 to the right, so the time reached equals the distance covered: about 10
  // from x = 0 to the edge.
  driver->Type(kIvpX, "0");
  driver->Type(kIvpY, "0");
  driver->Click(kIvpTrace);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 1);
  EXPECT_GT(Orbits()->endT, 9);
  EXPECT_LT(Orbits()->endT, 11);

  Open<TIvp10Dlg>("IVP10", kFlowKinds, {{0, "-y"}, {1, "x"}});
  EXPECT_FALSE(driver->IsEnabled(kIvpEndPoint));
  driver->Click(kIvpForward);
  driver->Type(kIvpX, "1");
  driver->Type(kIvpY, "0");
  driver->Type(kIvpT0, "0");
  driver->Click(kIvpDurationLimited);
  struct Refused {
    const char* duration;
  } refused[] = {{"0"}, {"-1"}, {"10^(-17)"}};
  // The last value is positive but still refused, so the test for a positive duration has a
  // threshold above zero. It also shows that the edit takes formulas.
  for (const Refused& r : refused) {
    boxes.clear();
    driver->Type(kIvpDuration, r.duration);
    driver->Click(kIvpTrace);
    EXPECT_EQ(boxes, std::vector<std::string>{"valor positivo?"}) << r.duration;
  }
  // None of the three refusals may leave a record behind.
  EXPECT_EQ(Orbits(), nullptr);
  boxes.clear();
  // A quarter turn: the field (-y, x) takes (1, 0) to (0, 1) in the time pi/2. The end point
  // button must then put 0, 1 and pi/2 into the three start edits.
  driver->Type(kIvpDuration, "pi/2");
  driver->Click(kIvpTrace);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 1);
  ASSERT_TRUE(driver->IsEnabled(kIvpEndPoint));
  driver->Click(kIvpEndPoint);
  EXPECT_NEAR(static_cast<double>(Number(driver->Text(kIvpX))), 0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Number(driver->Text(kIvpY))), 1, 1e-3);
  EXPECT_NEAR(static_cast<double>(Number(driver->Text(kIvpT0))), M_PI / 2, 1e-3);
  // "traçar" goes on from there.
  driver->Click(kIvpTrace);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 2);
  // The newest record is at the head, so this is the continued orbit, which starts at y = 1.
  EXPECT_NEAR(static_cast<double>(Orbits()->startY), 1, 1e-3);
  EXPECT_TRUE(boxes.empty());
}

// The duration edit of a flow shares its id with the steps edit of the
// other kinds: the table must neither demand nor take a number from it.
TEST_F(IvpKindDialogTest, TheTableOfAFlowKeepsItsEndTime) {
  Open<TIvp10Dlg>("IVP10", kFlowKinds, {{0, "-y"}, {1, "x"}});
  driver->Type(kIvpX, "1");
  driver->Type(kIvpY, "0");
  driver->Click(kIvpTrace);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 1);
  const long double end = Orbits()->endT;
  // One full turn on the unit circle takes 2 pi, and the flow stops where the orbit closes.
  EXPECT_NEAR(static_cast<double>(end), 2 * M_PI, 0.05);
  // An empty edit would bring up a message if it were read, and a 2 would replace the end time of
  // about 6.28. Both must pass without a trace.
  for (const char* duration : {"", "2"}) {
    // Both are reset in each round, so that the checks below see only what this click did.
    Win().Modified = 0;
    Win().TableWin->Show(SW_HIDE);
    driver->Type(kIvpDuration, duration);
    driver->Click(kIvpTable);
    EXPECT_TRUE(boxes.empty()) << duration << ": " << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(Orbits()->endT, end) << duration;
    EXPECT_FALSE(Win().Modified) << duration;
    EXPECT_TRUE(Win().TableWin->IsWindowVisible()) << duration;
  }
}

TEST_F(IvpKindDialogTest, LookingReadsTheDelayAndDrawsWithTheEcho) {
  Open<TIvp10Dlg>("IVP10", kFlowKinds, {{0, "1"}, {1, "0"}});
  driver->Type(kIvpX, "0");
  driver->Type(kIvpY, "0");
  driver->Type(kIvpDelay, "0");
  driver->Click(kIvpLook);
  EXPECT_EQ(boxes, std::vector<std::string>{"valor positivo?"});
  EXPECT_EQ(Orbits(), nullptr);
  driver->Type(kIvpDelay, "1");
  driver->Click(kIvpLook);
  // The straight flow is open on both sides, so looking stores two records, just as tracing does.
  EXPECT_EQ(CountOrbitRecords(Orbits()), 2);
  EXPECT_EQ(Win().Tools.IvpDelay, 1);
  EXPECT_FALSE(Win().Trajectory.LiveDrawing);
  // A start outside the view is refused.
  boxes.clear();
  driver->Type(kIvpX, "100");
  driver->Click(kIvpTrace);
  EXPECT_EQ(boxes, std::vector<std::string>{"fora dos limites"});
}

// ---- sequences --------------------------------------------------------------------------------

TEST_F(IvpKindDialogTest, TermsGiveTheEndValueAndTheListLine) {
  TIvp12Dlg& d = Open<TIvp12Dlg>("IVP12", kSequenceKinds, {{0, "x/2"}, {1, "y/2"}});
  EXPECT_EQ(driver->Text(kIvpTerms), "512");
  driver->Type(kIvpX, "1");
  driver->Type(kIvpY, "1");
  for (const char* n : {"0", "-3"}) {
    boxes.clear();
    driver->Type(kIvpTerms, n);
    // -17 is the reader's answer for a count it refuses; zero and negative counts both get it.
    EXPECT_EQ(d.ReadTermCount(), -17);
    driver->Click(kIvpTrace);
    EXPECT_EQ(boxes, std::vector<std::string>{"fora dos limites"}) << n;
  }
  boxes.clear();
  driver->Type(kIvpTerms, "10");
  driver->Click(kIvpTrace);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 1);
  // The start itself is term 0, so 10 terms end at index 9, and the 3 terms further down end at
  // index 2.
  EXPECT_EQ(Orbits()->endT, 9);
  const std::string line = driver->Items(kIvpTrajectoryList).at(0);
  EXPECT_NE(line.find("--> 10 termos"), std::string::npos) << line;
  EXPECT_EQ(driver->Text(kIvpTerms), "10");
  // "olhar" reads no delay: the hidden edit may hold anything.
  driver->Type(kIvpDelay, "0");
  driver->Type(kIvpTerms, "3");
  driver->Click(kIvpSaveAsText);
  driver->Click(kIvpLook);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(CountOrbitRecords(Orbits()), 2);
  EXPECT_EQ(Orbits()->endT, 2);
  // The head is the newest record, saved as text, with 1000 added to 212. The one behind it was
  // traced before that button was clicked and keeps the plain kind.
  EXPECT_EQ(Orbits()->orbitKind, 1212);
  EXPECT_EQ(Orbits()->next->orbitKind, 212);
}

// ---- equations of order n ----------------------------------------------------------------------

TEST_F(IvpKindDialogTest, ValuesAreJoinedInDerivativeOrder) {
  TIvp20Dlg& d = Open<TIvp20Dlg>("IVP20", kXdotKinds, {{2, "-xdot(2)"}}, 3);
  EXPECT_EQ(d.Order, 3);
  EXPECT_EQ(driver->Items(kIvpDerivativeList), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(driver->Selection(kIvpDerivativeList), 0);
  EXPECT_TRUE(driver->IsChecked(kIvpMethod1));
  const struct {
    int index;
    const char* value;
  } typed[] = {{2, "0.5"}, {0, "1"}, {1, "2*A"}};
  Win().Interp.SetVariable(kLetterA, 3);
  for (const auto& t : typed) {
    // One edit serves all the derivatives, so the list entry must be chosen first; the text then
    // belongs to that derivative.
    driver->Select(kIvpDerivativeList, t.index);
    driver->Type(kIvpX, t.value);
  }
  // Going back shows what was typed for each.
  driver->Select(kIvpDerivativeList, 2);
  EXPECT_EQ(driver->Text(kIvpX), "0.5");
  driver->Type(kIvpStepSize, "0.1");
  driver->Type(kIvpT0, "0");
  const TColor background = Paint().GetPixel(1, 1);
  // The count before the trace is the baseline. The margin of 100 pixels below asks for a real
  // curve, not a stray dot.
  const int before = Ink(*Win().Layer(kItemLayer), background);
  driver->Click(kIvpTrace);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 1);
  // The formula 2*A is stored as typed, not as its value 6, and each value is closed by a
  // semicolon, the last one too.
  EXPECT_STREQ(Orbits()->orbitText[0], "1;2*A;0.5;");
  EXPECT_EQ(Orbits()->paramLetter, 3);
  EXPECT_EQ(Orbits()->axisCode, 0);
  // For this kind endT counts steps, not time: 50 steps of 0.1 cover a time of 5.
  EXPECT_EQ(Orbits()->endT, 50);
  // Drawn live and again at every repaint.
  EXPECT_GT(Ink(*Win().Layer(kItemLayer), background), before + 100);
  EXPECT_GT(Ink(Paint(), background), before + 100);
  // Shown, it has 50 steps.
  d.ShowTrajectory();
  EXPECT_EQ(driver->Text(kIvpSteps), "50");
  // A step the dialog refuses adds nothing.
  driver->Type(kIvpStepSize, "0");
  driver->Click(kIvpTrace);
  EXPECT_EQ(boxes, std::vector<std::string>{"dados inconsistentes"});
  EXPECT_EQ(CountOrbitRecords(Orbits()), 1);
}

TEST_F(IvpKindDialogTest, TenLongValuesFitTheListAndItsLine) {
  Open<TIvp20Dlg>("IVP20", kXdotKinds, {{2, "-xdot(0)"}}, 10);
  for (int k = 0; k < 10; ++k) {
    driver->Select(kIvpDerivativeList, k);
    // 255 characters: "0+0+...+0".
    std::string value(255, '0');
    // The odd places from 1 to 253 turn into plus signs. That leaves 128 zeros joined by 127
    // signs, a valid formula that ends in a digit.
    for (size_t i = 1; i < value.size(); i += 2) value[i] = '+';
    driver->Type(kIvpX, value);
  }
  driver->Click(kIvpTrace);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 1);
  // Ten values of 255 characters, each with its semicolon, make 10 * 256 = 2560.
  EXPECT_EQ(std::strlen(Orbits()->orbitText[0]), 2560u);
  const std::string line = driver->Items(kIvpTrajectoryList).at(0);
  // The stored text is longer than a list line may be, so the line is cut just below 2000
  // characters while the record keeps everything.
  EXPECT_GE(line.size(), 1990u);
  EXPECT_LT(line.size(), 2000u);
  // The time edit takes 31 characters, all of them read.
  driver->Type(kIvpT0, std::string(40, '1'));
  EXPECT_EQ(driver->Text(kIvpT0).size(), 31u);
}

// ---- slope equations ----------------------------------------------------------------------

TEST_F(IvpKindDialogTest, SlopeStartsAreEvaluatedWithTheirParameters) {
  TIvp11Dlg& d = Open<TIvp11Dlg>("IVP11", kSlopeKinds, {{2, "x-y"}});
  EXPECT_TRUE(driver->IsChecked(kIvpMethod1));
  Win().Interp.SetVariable(kLetterA, 1);
  Win().Interp.SetVariable(kLetterB, 2);
  driver->Type(kIvpX, "A");
  // A number before a letter multiplies, so with B = 2 this gives 4.
  driver->Type(kIvpY, "2B");
  LdVec3 p;
  // The reader returns 0 when both coordinates were evaluated.
  ASSERT_EQ(d.ReadInitialPoint(p), 0);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 4);
  driver->Type(kIvpStepSize, "0.25");
  driver->Click(kIvpMethod3);
  driver->Click(kIvpTrace);
  ASSERT_EQ(CountOrbitRecords(Orbits()), 1);
  EXPECT_EQ(Orbits()->startX, 1);
  EXPECT_EQ(Orbits()->startY, 4);
  // 0.25 has an exact binary form, so plain equality is sound here.
  EXPECT_EQ(Orbits()->stepSize, 0.25L);
  // The method is stored counting from 0: the third button gives 2, where the first gave 0 for the
  // equation of order 3.
  EXPECT_EQ(Orbits()->axisCode, 2);
  // Far outside the view is no error here.
  driver->Type(kIvpX, "1000");
  driver->Click(kIvpTrace);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(CountOrbitRecords(Orbits()), 2);
  // The steps are read only for the table.
  EXPECT_EQ(driver->Text(kIvpSteps), "20");
}

// ---- every template ---------------------------------------------------------------------------

TEST_F(IvpKindDialogTest, EachTemplateHidesWhatItsKindLacksAndClosingRestoresCoordinates) {
  struct Case {
    const char* name;
    const int16_t* kinds;
    std::vector<int> hidden;
    std::vector<int> shown;
    const char* caption;
  } cases[] = {
      {"IVP10", kFlowKinds, {296, kIvpZ, kIvpZLabel}, {kIvpX, kIvpY, kIvpT0, kIvpDuration, kIvpEndPoint}, "ivps [semnome1]"},
      {"IVP12", kSequenceKinds, {215, 216, 296, kIvpZ}, {kIvpX, kIvpY, kIvpTerms, kIvpWidth}, "ivps [semnome1]"},
      {"IVP20", kXdotKinds, {}, {kIvpX, kIvpT0, kIvpStepSize, kIvpSteps, kIvpDerivativeList}, "ivps [semnome1]"},
      {"IVP11", kSlopeKinds, {213, 216, 233, 275, 296}, {kIvpX, kIvpY, kIvpStepSize, kIvpSteps}, "ivps [semnome1]"},
  };
  for (const Case& c : cases) {
    // The dialog class is a template argument and must be known at compile time, so the kind picks
    // one of four calls. Kind 211 takes the default branch.
    switch (c.kinds[0]) {
      case 210: Open<TIvp10Dlg>(c.name, c.kinds, {{0, "y"}, {1, "-x"}}); break;
      case 212: Open<TIvp12Dlg>(c.name, c.kinds, {{0, "y"}, {1, "-x"}}); break;
      case 220: Open<TIvp20Dlg>(c.name, c.kinds, {{2, "-xdot(0)"}}, 2); break;
      default: Open<TIvp11Dlg>(c.name, c.kinds, {{2, "x-y"}}); break;
    }
    for (int id : c.hidden) EXPECT_FALSE(driver->IsVisible(id)) << c.name << " " << id;
    for (int id : c.shown) EXPECT_TRUE(driver->IsVisible(id)) << c.name << " " << id;
    EXPECT_STREQ(dlg->GetCaption(), c.caption);
    EXPECT_EQ(driver->Text(kIvpWidth), "1") << c.name;
    // A new item has no records yet, so there is nothing to delete or tabulate.
    for (int id : {kIvpDeleteOne, kIvpDeleteAll, kIvpTable}) EXPECT_FALSE(driver->IsEnabled(id)) << c.name;
    // Starts from another mode, so that the 125 found afterwards must come from closing the
    // dialog.
    Win().SetMouseMode(122);
    driver->Click(2);
    EXPECT_EQ(Win().MouseMode, 125) << c.name;
    EXPECT_TRUE(dlg->DialogHidden) << c.name;
    // Cancelling only hid the dialog. Its window is destroyed here, and the next Open finds no
    // handle and skips that step.
    dlg->Destroy();
  }
}
