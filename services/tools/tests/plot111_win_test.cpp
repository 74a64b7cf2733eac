// The trace commands and the calibration of the scroll bars: CALIB's
// bounds, what it writes, and which bars take the new units.
#include <algorithm>
#include <cstring>

#include "items/orbit_record.h"
#include "services/slide_dlg.h"
#include "services/tools/tests/traced_test_win.h"

namespace K = ItemKind;

namespace {

// Sends an enabler for the command through the window's own routing and returns what the handlers
// decided.
bool Enabled(TWindow& w, int command) {
  TCommandEnabler ce(command);
  w.RouteCommandEnable(ce);
  return ce.IsEnabled();
}

}  // namespace

// The answer has to be registered before the command is sent, because the dialog is answered while
// the command runs.
class BarUnitsTest : public TracedFixture {
 protected:
  // CALIB answered with the two texts (ok) or cancelled; what it showed is
  // kept.
  void AnswerCalib(const char* positions, const char* page, bool ok = true) {
    // The texts are captured as pointers and read later, when the dialog opens. Callers must pass
    // strings that live that long, as literals do.
    testhooks::AnswerDialog("CALIB", [=, this](testhooks::DialogDriver& d) {
      // Read before anything is typed, so these are the values that the dialog itself put in its
      // fields.
      shown = {d.Text(211), d.Text(212)};
      caption = d.Caption();
      d.Type(211, positions);
      d.Type(212, page);
      d.Click(ok ? 1 : 2);
    });
  }
  std::pair<std::string, std::string> shown;
  std::string caption;
};

TEST_F(BarUnitsTest, CalibrationBoundsAndWhatItWrites) {
  // The first number is the count of positions and the second divides it into the stored page
  // step: 200 / 10 = 20. Values are rounded, so 7.6 becomes 8 positions with a step of 4. Accepted
  // are a second number of at least 1 and a first one of at least twice that, up to 2147483647.
  // The first row group also holds not-a-number, infinity and an empty text, which are refused.
  struct Row {
    const char* a;
    const char* b;
    bool ok;
    int32_t units, page;
  } rows[] = {
      {"200", "10", true, 200, 20},
      {"4", "2", true, 4, 2},
      {"3", "2", false, 100, 10},      // 3 < 2 x 2
      {"1", "1", false, 100, 10},
      {"2147483648", "1", false, 100, 10},
      {"2147483647", "1", true, 2147483647, 2147483647},
      {"100", "0.5", false, 100, 10},
      {"nan", "1", false, 100, 10},
      {"100", "nan", false, 100, 10},
      {"inf", "1", false, 100, 10},
      {"", "1", false, 100, 10},
      {"7.6", "2", true, 8, 4},
  };
  for (const Row& r : rows) {
    // A fresh window returns the units to 100 and 10, which are also the values that a refused row
    // must leave behind.
    Open();
    win->Modified = 0;
    boxes.clear();
    AnswerCalib(r.a, r.b);
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 1169));
    EXPECT_EQ(shown, (std::pair<std::string, std::string>{"100", "10"})) << r.a;
    EXPECT_EQ(caption, "cliques na barra de rolagem");
    EXPECT_EQ(win->Tools.BarPositions[0], r.units) << r.a << " " << r.b;
    EXPECT_EQ(win->Tools.BarPages[0], r.page) << r.a << " " << r.b;
    // The document is marked as changed only when the values were accepted.
    EXPECT_EQ(win->Modified, r.ok ? 1 : 0) << r.a;
    EXPECT_EQ(boxes, r.ok ? std::vector<std::string>{} : std::vector<std::string>{"fora dos limites"}) << r.a;
  }
}

TEST_F(BarUnitsTest, TheDialogShowsThePageStepItselfAndCancelKeepsEverything) {
  Open();
  AnswerCalib("200", "10");
  testhooks::SendCommand(win.get(), 1169);
  // The first answer stored the step 200 / 10 = 20, and the dialog shows that step and not the
  // typed 10. Confirmed as shown, 20 is taken as the divisor, which gives 200 / 20 = 10.
  AnswerCalib("200", "20");  // confirmed as shown
  testhooks::SendCommand(win.get(), 1169);
  EXPECT_EQ(shown, (std::pair<std::string, std::string>{"200", "20"}));
  EXPECT_EQ(win->Tools.BarPages[0], 10);
  win->Modified = 0;
  AnswerCalib("400", "10", false);
  testhooks::SendCommand(win.get(), 1169);
  EXPECT_EQ(win->Tools.BarPositions[0], 200);
  EXPECT_EQ(win->Tools.BarPages[0], 10);
  EXPECT_EQ(win->Modified, 0);
}

TEST_F(BarUnitsTest, AProtectedDocumentNeedsItsPassword) {
  Open();
  win->ProtectionFlags = 2;
  win->Unlocked = 0;
  // The stored text matches neither answer below, so both a wrong password and a cancelled
  // question must stop the command before CALIB opens.
  CopyBounded(win->Password, sizeof win->Password, "not a hash");
  for (bool answer : {true, false}) {
    bool calibAsked = false;
    testhooks::AnswerDialog("ASKPW", [answer](testhooks::DialogDriver& d) {
      d.Type(211, "errada");
      d.Click(answer ? 1 : 2);
    });
    testhooks::AnswerDialog("CALIB", [&](testhooks::DialogDriver& d) {
      calibAsked = true;
      d.Click(2);
    });
    testhooks::SendCommand(win.get(), 1169);
    EXPECT_FALSE(calibAsked) << answer;
    EXPECT_EQ(win->Tools.BarPositions[0], 100);
    // The answer registered for CALIB was not used up. It has to be cleared so that it does not
    // carry over into the next turn or another test.
    testhooks::ClearDialogAnswers();
  }
}

TEST_F(BarUnitsTest, UnitsReachTheShownBarsOnly) {
  Open();
  // Four cases are set up: a visible slider, a hidden one, one in integer mode and a dialog
  // without a slider. Among them just the visible slider may take the new units.
  win->OpenParameterDialog(2);   // B
  win->OpenParameterDialog(3);   // C, then hidden
  win->ParameterDialogs[3]->HideDialog();
  win->OpenParameterDialog(4);   // D in integer mode
  win->ParameterDialogs[4]->IntegerMode = true;
  win->OpenParameterDialog(0);   // @ has no slider
  testhooks::SendCommand(win.get(), 708);
  EXPECT_EQ(win->traceOpened, 1);
  testhooks::SendCommand(win.get(), 882);
  AnswerCalib("300", "6");
  testhooks::SendCommand(win.get(), 1169);
  const int32_t* u = win->Tools.BarPositions;
  const int32_t* p = win->Tools.BarPages;
  EXPECT_EQ(u[0], 300);
  // 300 positions with a divisor of 6 give the step 50.
  EXPECT_EQ(p[0], 50);
  EXPECT_EQ(u[2], 300);
  EXPECT_EQ(p[2], 50);
  EXPECT_EQ(win->ParameterDialogs[2]->Slider->Slides, 300);
  EXPECT_EQ(u[3], 100);
  EXPECT_EQ(u[4], 100);
  // Entries 27 and 28 belong to the two trace dialogs opened above; the entries listed in the loop
  // below belong to nothing that is shown and keep 100.
  EXPECT_EQ(u[27], 300);
  EXPECT_EQ(p[28], 50);
  for (int i : {1, 5, 23, 24, 25, 26, 29, 30, 39}) EXPECT_EQ(u[i], 100) << i;
  // Both trace bars take the new range, the thumb at the middle (no value typed).
  EXPECT_EQ(testhooks::DialogDriver(win->TraceDialog).ScrollPosition(297), 150);
  EXPECT_EQ(testhooks::DialogDriver(win->TrajectoryTraceDialog).ScrollPosition(297), 150);
  // The all-letters dialog on C sets C's entry (and hides B).
  win->OpenParameterDialog(kAllLettersDialog);
  TSlideDlg* all = win->ParameterDialogs[kAllLettersDialog];
  // The dialog for all letters writes to the entry of its current letter, here 3. B was hidden
  // when it opened, so its entry keeps the earlier 300.
  all->Letter = 3;
  AnswerCalib("40", "4");
  testhooks::SendCommand(win.get(), 1169);
  EXPECT_EQ(u[3], 40);
  EXPECT_EQ(p[3], 10);
  EXPECT_EQ(u[2], 300);
  EXPECT_EQ(u[24], 100);
  // Hidden trace dialogs are left alone.
  win->TraceDialog->HideDialog();
  win->TrajectoryTraceDialog->HideDialog();
  // Entry 0 is changed directly and then passed on. The hidden trace dialogs keep 40 positions and
  // their thumb at 20, the middle of 40.
  win->Tools.BarPositions[0] = 500;
  win->PropagateBarUnits();
  EXPECT_EQ(u[27], 40);
  EXPECT_EQ(u[28], 40);
  EXPECT_EQ(testhooks::DialogDriver(win->TraceDialog).ScrollPosition(297), 20);
  EXPECT_EQ(testhooks::DialogDriver(win->TrajectoryTraceDialog).ScrollPosition(297), 20);
}

TEST_F(TracedFixture, TrajectoryTraceCommandAndItsDialog) {
  for (int16_t dimension : {2, 3}) {
    Open(dimension);
    // The same steps run in 2D and 3D; only the kinds of the flow and of the curve differ.
    const uint16_t flow = dimension == 3 ? K::SpaceFlow : K::Flow;
    EXPECT_FALSE(Enabled(*win, 882));
    const int f = Add(flow, 0, 1, "1", "0", "0");
    EXPECT_FALSE(Enabled(*win, 882));  // a flow without trajectories
    Add(dimension == 3 ? K::SpaceCurve : K::Parametric, 0, 1, "t", "t", "t");
    win->Item(f + 1).orbits = new OrbitRecord;  // trajectories of another kind do not count
    EXPECT_FALSE(Enabled(*win, 882));
    FreeItemOrbits(&win->Item(f + 1));
    win->Item(f).orbits = new OrbitRecord;
    // The command needs an item of a flow kind that owns at least one trajectory record. A flow
    // alone, or a record on a curve, was not enough.
    InitOrbitRecord(win->Item(f).orbits, flow, 0, 1, 2, 0, 0, 1);
    EXPECT_TRUE(Enabled(*win, 882));
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 882));
    ASSERT_NE(win->TrajectoryTraceDialog, nullptr);
    EXPECT_TRUE(win->TrajectoryTraceDialog->IsWindowVisible());
    testhooks::DialogDriver d(win->TrajectoryTraceDialog);
    EXPECT_EQ(d.TemplateName(), "TRACETRAJ");
    EXPECT_TRUE(win->TrajectoryTraceDialog->Mask[flow]);
    EXPECT_EQ(d.Items(294).size(), 1u);
    // Hidden, it hears nothing of changed trajectories; shown again, it does.
    win->TrajectoryTraceDialog->HideDialog();
    // The single trajectory is replaced by a list of two while the dialog is hidden. The unchanged
    // row count of 1 shows that the notice was ignored.
    FreeItemOrbits(&win->Item(f));
    win->Item(f).orbits = new OrbitRecord;
    InitOrbitRecord(win->Item(f).orbits, flow, 0, 1, 2, 0, 0, 1);
    win->Item(f).orbits->next = new OrbitRecord;
    InitOrbitRecord(win->Item(f).orbits->next, flow, 0, 1, 2, 0, 0, 1);
    win->NotifyTrajectoryChanged();
    EXPECT_EQ(d.Items(294).size(), 1u);
    TTraceTrajDlg* first = win->TrajectoryTraceDialog;
    testhooks::SendCommand(win.get(), 882);
    // The command reuses the hidden dialog instead of making a second one, and it clears the flag
    // that shut out the notices. The next notice then brings the list to two rows.
    EXPECT_EQ(win->TrajectoryTraceDialog, first);
    EXPECT_FALSE(win->TrajectoryTraceDialog->DialogHidden);
    win->NotifyTrajectoryChanged();
    EXPECT_EQ(d.Items(294).size(), 2u);
    // Closing the window closes and deletes it (the leak checker sees the rest).
    win->Destroy();
    EXPECT_EQ(win->TrajectoryTraceDialog, nullptr);
  }
}
