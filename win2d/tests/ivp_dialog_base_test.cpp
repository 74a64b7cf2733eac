// What every initial-value dialog shares, on the program's templates
// in a real 2D window: the fields it reads, the list of
// trajectories and the buttons that need one selected, deleting them,
// the table's steps, start points in and out of the view and on log
// axes, start formulas that follow a parameter, and the n-th order
// values.
#include "traject/windows/ivp_dialogs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "interp/interpreter.h"
#include "items/orbit_record.h"
#include "services/table_win.h"
#include "traject/orbit_records.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// A list of kinds ends with -1. Its first entry also decides which item Open adds and which
// template it loads.
constexpr int16_t kFlowKinds[] = {210, -1};
constexpr int16_t kSlopeKinds[] = {211, -1};
constexpr int16_t kXdotKinds[] = {220, -1};
constexpr int kLetterA = 1;

// Text that does not start with a number gives 0, so an empty field cannot be told from a field
// that shows 0.
long double Number(const std::string& s) { return std::strtold(s.c_str(), nullptr); }

// The lead byte tells how many continuation bytes must follow: é is C3 A9, so C3 asks for one and
// A9 has the required top bits 10. A continuation byte in the lead position is refused. Text cut
// inside a character fails at its closing zero byte, so nothing is read past the end.
bool ValidUtf8(const char* s) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p;) {
    const int extra = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : *p >= 0x80 ? -1 : 0;
    if (extra < 0) return false;
    ++p;
    for (int k = 0; k < extra; ++k, ++p)
      if ((*p & 0xC0) != 0x80) return false;
  }
  return true;
}

// The program's own template of the dialog of the kind.
const char* TemplateOf(const int16_t* kinds) {
  switch (kinds[0]) {
    case 210: return "IVP10";
    case 211: return "IVP11";
    case 212: return "IVP12";
    default: return "IVP20";
  }
}

}  // namespace

class IvpDialogTest : public Plot2Test {
 protected:
  // The dialog was built on the window, so it has to go before the base class clears up.
  void TearDown() override {
    if (dlg && dlg->GetHandle()) dlg->Destroy();
    dlg.reset();
    Plot2Test::TearDown();
  }
  // A window with one item of the kind and a dialog for it.
  TIvpDlg& Open(const int16_t* kinds, std::vector<std::pair<int, std::string>> texts) {
    Make();
    AddItem(static_cast<uint16_t>(kinds[0]), texts);
    remembered = -1;
    dlg = std::make_unique<TIvpDlg>(Win(), TemplateOf(kinds), kinds, &remembered);
    // EXPECT is needed here because ASSERT can only be used in functions that return void, and
    // this one returns the dialog.
    EXPECT_TRUE(dlg->Create());
    driver = std::make_unique<testhooks::DialogDriver>(dlg.get());
    return *dlg;
  }
  TIvpDlg& OpenFlow() { return Open(kFlowKinds, {{0, "y"}, {1, "-x"}}); }
  // The record joins the orbits of item 0, so an item must have been opened first. The dialog does
  // not learn of it by itself; its list changes only after RefreshFromWindow.
  OrbitRecord* AddFlowRecord(LdVec3 start) {
    return NewFlowOrbit(Win(), 0, start, 0, 1, 0, 1, 2, 0, 0, 1, 2);
  }

  std::unique_ptr<TIvpDlg> dlg;
  std::unique_ptr<testhooks::DialogDriver> driver;
  // The dialog keeps a pointer to this variable and writes the chosen item into it, so the
  // variable has to outlive the dialog. TearDown makes sure of that by resetting dlg.
  int16_t remembered = -1;
};

TEST_F(IvpDialogTest, TheDialogOpensOnTheRememberedItemAndWritesTheChoiceBack) {
  Make();
  AddItem(ItemKind::Flow, {{0, "y"}, {1, "-x"}});
  AddItem(ItemKind::Explicit, {{1, "x"}});
  AddItem(ItemKind::Flow, {{0, "x"}, {1, "y"}});
  remembered = 2;
  dlg = std::make_unique<TIvpDlg>(Win(), TemplateOf(kFlowKinds), kFlowKinds, &remembered);
  ASSERT_TRUE(dlg->Create());
  driver = std::make_unique<testhooks::DialogDriver>(dlg.get());
  EXPECT_EQ(dlg->SelectedItem, 2);
  // The list holds only items of the dialog's kind. Items 0 and 2 are flows and item 1 is not, so
  // item 2 stands in row 1, and choosing row 0 brings back item 0.
  EXPECT_EQ(driver->Selection(295), 1);
  EXPECT_EQ(remembered, 2);
  driver->Select(295, 0);
  EXPECT_EQ(remembered, 0);
}

TEST_F(IvpDialogTest, TheStepSizeMustNotBeTooSmallAndKeepsItsSign) {
  TIvpDlg& d = Open(kSlopeKinds, {{2, "x-y"}});
  struct Row {
    const char* text;
    int code;
    long double h;
  } rows[] = {// Formulas have no exponent notation: this is 1 E - 17.
              {"1e-17", 0, 2.718281828459045L - 17},
              {"10^(-17)", 6, 0.5L}, {"0", 6, 0.5L}, {"-0.1", 0, -0.1L}, {"10^(-16)", 0, 1e-16L}, {"0.25", 0, 0.25L}};
  for (const Row& r : rows) {
    // Starting from 0.5 in each row shows that a refused text leaves the caller's step as it was.
    long double h = 0.5L;
    driver->Type(kIvpStepSize, r.text);
    EXPECT_EQ(d.ReadStepSize(h), r.code) << r.text;
    // The tolerance is relative to the expected value. A fixed one of, say, 1e-14 would let 0 pass
    // for the step 1e-16, the smallest size tried that is accepted.
    EXPECT_NEAR(static_cast<double>(h), static_cast<double>(r.h), 1e-14 * std::fabs(static_cast<double>(r.h)))
        << r.text;
  }
}

TEST_F(IvpDialogTest, DelayAndLineWidthAreReadWithTheirLimits) {
  TIvpDlg& d = OpenFlow();
  struct Delay {
    const char* text;
    int code;
    int32_t factor;
  } delays[] = {{"0", 14, 400}, {"-3", 14, 400}, {"7", 0, 7}};
  for (const Delay& r : delays) {
    // The delay is put back to 400 before each text, so a refused 0 or -3 can be seen to leave it
    // alone.
    Win().Tools.IvpDelay = 400;
    driver->Type(kIvpDelay, r.text);
    EXPECT_EQ(d.ReadDelay(), r.code) << r.text;
    EXPECT_EQ(Win().Tools.IvpDelay, r.factor) << r.text;
  }
  struct Width {
    const char* text;
    int width;
  } widths[] = {{"30", 1}, {"0", 1}, {"25", 25}, {"3", 3}, {"x", 1}};
  // The width has no error code: anything outside 1 to 25, or not a number at all, quietly becomes
  // 1. So 25 is kept while 30 gives 1.
  for (const Width& r : widths) {
    driver->Type(kIvpWidth, r.text);
    EXPECT_EQ(d.ReadLineWidth(), r.width) << r.text;
  }
  EXPECT_EQ(d.ReadMethod(), -1);  // a flow dialog has no method buttons
}

TEST_F(IvpDialogTest, ControlsFollowTheEquationKind) {
  struct Row {
    const int16_t* kinds;
    bool method;
    bool yz;
  } rows[] = {{kFlowKinds, false, true}, {kSlopeKinds, true, true}, {kXdotKinds, true, false}};
  for (const Row& r : rows) {
    TIvpDlg& d = Open(r.kinds, {{0, "y"}, {1, "-x"}, {2, "x-y"}});
    EXPECT_EQ(d.ReadMethod() >= 0, r.method) << r.kinds[0];
    // In a 2D window z is hidden where the dialog has it (the n-th order
    // dialogs' templates hold neither y nor z).
    if (r.yz) {
      EXPECT_FALSE(driver->IsVisible(kIvpZ)) << r.kinds[0];
      EXPECT_TRUE(driver->IsVisible(kIvpY)) << r.kinds[0];
    }
    EXPECT_EQ(driver->Text(kIvpWidth), "1");
    EXPECT_STREQ(d.GetCaption(), "ivps [semnome1]");
    // The dialog is closed before the next Open makes a new window and replaces it.
    dlg->Destroy();
  }
}

TEST_F(IvpDialogTest, RecordButtonsNeedASelectedTrajectory) {
  TIvpDlg& d = OpenFlow();
  for (int id : {kIvpDeleteOne, kIvpDeleteAll, kIvpTable}) EXPECT_FALSE(driver->IsEnabled(id)) << id;
  AddFlowRecord({1, 1, 0});
  AddFlowRecord({2, 1, 0});
  d.RefreshFromWindow();
  EXPECT_EQ(driver->Items(kIvpTrajectoryList).size(), 2u);
  // The newest is selected and shown.
  EXPECT_EQ(driver->Selection(kIvpTrajectoryList), 0);
  EXPECT_EQ(Number(driver->Text(kIvpX)), 2);
  for (int id : {kIvpDeleteOne, kIvpDeleteAll, kIvpTable}) EXPECT_TRUE(driver->IsEnabled(id)) << id;
  driver->Select(kIvpTrajectoryList, 1);
  EXPECT_EQ(Number(driver->Text(kIvpX)), 1);
  // Choosing a row also moves the marked start point, not just the text in the fields.
  EXPECT_EQ(d.MarkedStart.x, 1);
  driver->Select(kIvpTrajectoryList, -1);
  for (int id : {kIvpDeleteOne, kIvpDeleteAll, kIvpTable}) EXPECT_FALSE(driver->IsEnabled(id)) << id;
}

TEST_F(IvpDialogTest, DeletingOneOrAllAsksForAllOnly) {
  TIvpDlg& d = OpenFlow();
  for (int k = 0; k < 3; ++k) AddFlowRecord({k * 1.0L, 1, 0});
  d.RefreshFromWindow();
  Win().Modified = 0;
  driver->Select(kIvpTrajectoryList, 1);
  driver->Click(kIvpDeleteOne);
  EXPECT_EQ(CountOrbitRecords(Win().Item(0).orbits), 2);
  EXPECT_TRUE(Win().Modified);
  EXPECT_EQ(driver->Items(kIvpTrajectoryList).size(), 2u);

  for (bool yes : {false, true}) {
    std::string caption, text;
    // The answer has to be arranged before the click, because the question opens and closes inside
    // it. The row with the answer no comes first, while there are still two records that must
    // survive.
    testhooks::AnswerDialog("YNMBOX", [&, yes](testhooks::DialogDriver& m) {
      caption = m.Caption();
      text = m.Text(231);
      m.Click(yes ? 88 : 89);
    });
    driver->Click(kIvpDeleteAll);
    EXPECT_EQ(caption, "cuidado!");
    EXPECT_EQ(text, "deletar toda ivp?");
    EXPECT_EQ(CountOrbitRecords(Win().Item(0).orbits), yes ? 0 : 2) << yes;
  }
  EXPECT_TRUE(driver->Items(kIvpTrajectoryList).empty());
  EXPECT_FALSE(driver->IsEnabled(kIvpDeleteAll));
}

TEST_F(IvpDialogTest, TheTableTakesItsStepsAndMarksTheDocument) {
  TIvpDlg& d = Open(kSlopeKinds, {{2, "x-y"}});
  OrbitRecord* r = NewSlopeOrbit(Win(), 0, {0, 1, 0}, 0.1L, 5, 1, 1);
  // For this record endT holds the number of steps in the table, which is why the steps field
  // shows 20 and takes the new value back to it.
  r->endT = 20;
  d.RefreshFromWindow();
  d.FillTrajectoryEdits();
  EXPECT_EQ(driver->Text(kIvpSteps), "20");
  Win().Modified = 0;
  driver->Type(kIvpSteps, "0");
  driver->Click(kIvpTable);
  EXPECT_EQ(boxes, std::vector<std::string>{"valor positivo?"});
  // A refused number must change nothing: the record keeps its 20 steps and the document is not
  // marked as modified.
  EXPECT_EQ(r->endT, 20);
  EXPECT_FALSE(Win().Modified);
  driver->Type(kIvpSteps, "30");
  driver->Click(kIvpTable);
  EXPECT_EQ(r->endT, 30);
  EXPECT_TRUE(Win().Modified);
  EXPECT_TRUE(Win().TableWin->IsWindowVisible());
}

TEST_F(IvpDialogTest, AStartPointOutsideTheViewIsRefused) {
  TIvpDlg& d = OpenFlow();
  struct Row {
    const char* x;
    const char* y;
    int code;
  } rows[] = {{"1", "2", 0}, {"100", "0", 17}, {"0", "-9", 17}, {"2*pi", "0", 0}, {"1+", "0", -1}};
  for (const Row& r : rows) {
    driver->Type(kIvpX, r.x);
    driver->Type(kIvpY, r.y);
    // The point starts with values that no accepted row expects, so a start that was never written
    // cannot pass for a correct one.
    LdVec3 p{-1, -1, -1};
    const int code = d.ReadStartPoint(p);
    if (r.code < 0) {
      EXPECT_GT(code, 0) << r.x;  // the compiler's own code
      continue;
    }
    EXPECT_EQ(code, r.code) << r.x << " " << r.y;
    // strtod stops at the star and would read 2*pi as 2, so that value is given in full.
    const double x = std::strcmp(r.x, "2*pi") == 0 ? 6.283185307179586 : std::strtod(r.x, nullptr);
    if (code == 0) EXPECT_NEAR(static_cast<double>(p.x), x, 1e-9);
  }
}

TEST_F(IvpDialogTest, AStartPointMayUseTheParameters) {
  TIvpDlg& d = OpenFlow();
  Win().Interp.SetVariable(kLetterA, 2);
  driver->Type(kIvpX, "A");
  driver->Type(kIvpY, "A/4+sin(0)");
  LdVec3 p;
  ASSERT_EQ(d.ReadStartPoint(p), 0);
  // With A = 2 the second formula is 2 / 4 + 0 = 0.5. Both results are exact in binary, so no
  // tolerance is needed.
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 0.5L);
}

TEST_F(IvpDialogTest, OnLogAxesTheFieldsShowValuesAndStartsBecomePlotCoordinates) {
  TIvpDlg& d = OpenFlow();
  Win().LogAxesMode = 3;
  Win().LogRangeX = {1e-5L, 1e5L};
  Win().LogRangeY = {1e-5L, 1e5L};
  // On log axes a record stores exponents while the fields show values: (1, 2) appears as 10 and
  // 100. In the other direction 1000 becomes 3 and 0.01 becomes -2.
  AddFlowRecord({1, 2, 0});
  d.RefreshFromWindow();
  EXPECT_NEAR(static_cast<double>(Number(driver->Text(kIvpX))), 10, 1e-9);
  EXPECT_NEAR(static_cast<double>(Number(driver->Text(kIvpY))), 100, 1e-9);
  driver->Type(kIvpX, "1000");
  driver->Type(kIvpY, "0.01");
  LdVec3 p;
  ASSERT_EQ(d.ReadStartPoint(p), 0);
  EXPECT_NEAR(static_cast<double>(p.x), 3, 1e-12);
  EXPECT_NEAR(static_cast<double>(p.y), -2, 1e-12);
  // A value with no logarithm has no place.
  driver->Type(kIvpX, "-1");
  EXPECT_EQ(d.ReadStartPoint(p), 6);
}

TEST_F(IvpDialogTest, StartFormulasFollowTheParameter) {
  TIvpDlg& d = OpenFlow();
  OrbitRecord* r = AddFlowRecord({1, 1, 0});
  ASSERT_EQ(r->orbitKind, 210);
  driver->Type(kIvpX, "A");
  driver->Type(kIvpY, "2*A");
  driver->Type(kIvpT0, "0");
  d.StoreStartFormulas(*r);
  // Adding 1000 to the kind, here 210 to 1210, marks a record whose start is kept as formulas.
  EXPECT_EQ(r->orbitKind, 1210);
  EXPECT_STREQ(r->orbitText[0], "A");
  EXPECT_STREQ(r->orbitText[1], "2*A");
  for (long double a : {3.0L, -0.5L}) {
    Win().Interp.SetVariable(kLetterA, a);
    // The stored texts are evaluated again with the current A: for A = 3 the start is (3, 6), and
    // for A = -0.5 it is (-0.5, -1).
    EvaluateOrbitStart(Win(), *r);
    EXPECT_EQ(r->startX, a);
    EXPECT_EQ(r->startY, 2 * a);
  }
  // The dialog shows the formulas, not their values.
  d.RefreshFromWindow();
  EXPECT_EQ(driver->Text(kIvpX), "A");
  EXPECT_EQ(driver->Text(kIvpY), "2*A");
}

TEST_F(IvpDialogTest, ClosingPutsTheMouseBackToCoordinates) {
  OpenFlow();
  Win().SetMouseMode(122);
  driver->Click(2);
  EXPECT_EQ(Win().MouseMode, 125);
  // Closing only hides the dialog. Its window still exists, so TearDown has to destroy it.
  EXPECT_TRUE(dlg->DialogHidden);
}

TEST_F(IvpDialogTest, LongNthOrderValuesAreCutAtACharacterBoundary) {
  Open(kXdotKinds, {{2, "2cos(t)-xdot(0)"}});
  std::string first;
  for (int k = 0; k < 150; ++k) first += "é";  // 300 bytes
  const std::string values = first + ";1;" + std::string(300, '7');
  NewXdotOrbit(Win(), 0, values.c_str(), 0, 0.1L, 3, 0, 1);
  dlg->RefreshFromWindow();
  ASSERT_NE(dlg->ValueTexts[0], nullptr);
  // A value keeps at most 255 bytes. Each é takes two, so byte 255 would be half a character and
  // the cut moves back to 254 bytes, or 127 characters. The third value has one byte to a digit
  // and keeps all 255.
  EXPECT_EQ(std::strlen(dlg->ValueTexts[0]), 254u);
  EXPECT_TRUE(ValidUtf8(dlg->ValueTexts[0]));
  EXPECT_STREQ(dlg->ValueTexts[1], "1");
  EXPECT_EQ(std::string(dlg->ValueTexts[2]), std::string(255, '7'));
}
