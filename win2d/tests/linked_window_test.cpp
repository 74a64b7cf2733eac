// The linked window: made once by command 874 with its owner's parameter
// values, its frame and bar, the owner's parameter changes and animations
// passed on without the owner losing the activation, closing it (asked,
// emptied, hidden, shown again), the end of Lagrange mode there, and the
// owner's destruction.
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "interp/interpreter.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "shell/dvk_frame.h"
#include "shell/settings_block.h"
#include "win2d/plot_d_win.h"
#include "win2d/riemann_dlg.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Slots in VariableTable and letters for ParameterChanged, with the at sign at 0.
constexpr int kA = 1, kB = 2, kE = 5;
// The buttons of the save prompt.
constexpr int kNo = 89, kCancel = 2;

// Gives an empty record for a window that is not among the top-level ones, so a caller has to
// check a field that a real entry sets.
testhooks::WindowInfo InfoOf(TWindow* w) {
  for (const testhooks::WindowInfo& info : testhooks::TopLevelWindows())
    if (info.window == w) return info;
  return {};
}

// Counts by type, as the owner may have children of other kinds among its windows.
int LinkedChildren(TWindow& owner) {
  int n = 0;
  for (TWindow* c : owner.GetChildren())
    if (dynamic_cast<TPlotDWin*>(c)) ++n;
  return n;
}

// A Riemann dialog that counts its computations.
class CountingRiemDlg : public TRiemDlg {
 public:
  using TRiemDlg::TRiemDlg;
  // Counts the call and then computes as usual, so the dialog behaves the same with the counter in
  // it.
  int ComputeValue() override {
    ++computed;
    return TRiemDlg::ComputeValue();
  }
  int computed = 0;
};

// Owner and linked window are driven through their real commands; the helpers make the linked
// window, give it one line and look for that line in its layer.
class LinkedTest : public Plot2Test {
 protected:
  void TearDown() override {
    // The hooks refer to local variables of the test body, so they must be gone before the windows
    // are taken down.
    testhooks::SetPollHook(nullptr);
    Plot2Test::TearDown();
  }
  // The owner with its linked window, both of the fixture's size.
  TPlotDWin& OpenLinked(TPlot2Win& w) {
    EXPECT_TRUE(testhooks::SendCommand(&w, 874));
    TPlotDWin* d = w.LinkedWindow;
    EXPECT_NE(d, nullptr);
    testhooks::SetClientSize(d, kWidth, kHeight);
    // The size has just changed, so the view is computed anew before a test turns world points
    // into pixels.
    d->UpdateView();
    return *d;
  }
  // "A*x" in the linked window, as the editor makes it.
  void LinkedLine(TPlotDWin& d) {
    // The answer is registered first, because the editor opens and closes inside the command
    // below.
    testhooks::AnswerDialog("EQUA201", [](testhooks::DialogDriver& dd) {
      dd.Type(212, "A*x");
      dd.Click(1);
    });
    ASSERT_TRUE(testhooks::SendCommand(&d, 901));
    // The line must be item 0, since LineNear takes its colour from there. The linked window
    // therefore has to be empty before this call.
    ASSERT_EQ(d.Inv->LastUsedIndex, 0);
  }
  // Whether the line's colour is at the point's pixel or next to it.
  static bool LineNear(TPlotDWin& d, long double x, long double y) {
    TPoint p;
    // A point outside the view counts as not drawn.
    if (!d.WorldToScreen({x, y}, &p)) return false;
    // Reads the layer's bitmap and not the screen, so a window that is covered or minimised can be
    // checked too.
    const TBitmap* layer = d.Layer(kItemLayer);
    const ColorRef colour = d.PaletteColor(d.Item(0).pen.color);
    // One pixel of play each way allows for rounding of the line and of the point.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (layer->GetPixel(p.x + dx, p.y + dy) == colour) return true;
    return false;
  }
  // The answer of the next save prompt.
  void Answer(int button) {
    // The prompt is noted in boxes along with the message boxes, so a test can tell that it came
    // and how often. The button is kept by value, as the answer is used after this function has
    // returned.
    testhooks::AnswerDialog("YNCMBOX", [this, button](testhooks::DialogDriver& d) {
      boxes.push_back("YNCMBOX");
      d.Click(button);
    });
  }
};

// ---- the command ------------------------------------------------------------------------------

TEST_F(LinkedTest, TwoCommandsGiveOneLinkedWindowWithTheOwnersValues) {
  TPlot2Win& w = Make();
  // An imaginary part in the slot of the at sign shows that the whole complex value is handed
  // over, and that the first slot is not passed by.
  w.Interp.VariableTable[0] = Complex(0, 0.01L);
  ASSERT_TRUE(testhooks::GetMenuItemState(&w, 874).enabled);
  ASSERT_TRUE(testhooks::SendCommand(&w, 874));
  // The second command has to find the window that exists already; the count of children below
  // would otherwise be 2.
  ASSERT_TRUE(testhooks::SendCommand(&w, 874));
  EXPECT_EQ(LinkedChildren(w), 1);
  TPlotDWin* d = w.LinkedWindow;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetParent(), &w);
  for (int i = 0; i < kVariableCount; ++i) {
    EXPECT_EQ(d->Interp.VariableTable[i].re, w.Interp.VariableTable[i].re) << i;
    EXPECT_EQ(d->Interp.VariableTable[i].im, w.Interp.VariableTable[i].im) << i;
  }
  EXPECT_EQ(d->Interp.VariableTable[0].im, 0.01L);
  EXPECT_NEAR(static_cast<double>(d->Interp.VariableTable[kE].re), std::exp(1.0), 1e-15);
  EXPECT_EQ(d->FormatVersion, 55);
  EXPECT_STREQ(d->FileData->FileName, "animlink.kv2.kv2");
  EXPECT_NE(d->Notebook, nullptr);
  EXPECT_EQ(d->SlotIndex, -1);
  EXPECT_TRUE(d->Linked);
  EXPECT_GE(d->MouseMode, 121);
  EXPECT_LE(d->MouseMode, 126);
  // Its frame: owned, no title buttons; its bar without "A&nim".
  const testhooks::WindowInfo info = InfoOf(d);
  EXPECT_TRUE(info.visible);
  EXPECT_EQ(info.owner, &w);
  EXPECT_FALSE(info.closeButton);
  EXPECT_FALSE(info.minimizeButton);
  EXPECT_EQ(testhooks::MenuBarTexts(d), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                  "&Dois", "&Outros", "&Fechar"}));
  // It cannot own a linked window itself.
  EXPECT_EQ(d->GetResponseTable().FindCommand(874), nullptr);
  // Neither the command's handler nor its menu item may be there.
  EXPECT_FALSE(testhooks::GetMenuItemState(d, 874).found);
}

TEST_F(LinkedTest, TheLinkedWindowReadsTheDefaultsFileUnlessTheOwnerUsesTheDefaults) {
  struct Row {
    const char* name;
    uint8_t useDefault;
    bool read;
  } rows[] = {{"own settings", 0, true}, {"defaults", 1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TPlot2Win& w = Make();
    // The file is written in both rows. Without it the second row would pass merely because there
    // was nothing to read.
    ASSERT_TRUE(w.WriteDefaults());
    w.UseDefault = r.useDefault;
    TPlotDWin& d = OpenLinked(w);
    EXPECT_EQ(d.DefaultsRead, r.read);
    EXPECT_EQ(d.ReadDefaultsFlag, r.read);
    // Ends this owner together with its linked window, so the next row starts with a pair of its
    // own.
    w.Destroy();
  }
}

// ---- parameters passed on ---------------------------------------------------------------------

TEST_F(LinkedTest, AParameterChangeReachesTheLinkedWindowShownMinimisedOrHidden) {
  TPlot2Win& w = Make();
  w.Show(SW_SHOW);
  TPlotDWin& d = OpenLinked(w);
  LinkedLine(d);
  // One full paint before the rows, so what they find afterwards comes from the parameter changes.
  d.InvalidateLayers(kItemLayer);
  {
    TClientDC dc(d);
    d.PaintLayers(dc);
  }
  struct Row {
    const char* name;
    int state;
    // The new value of A, which is also the height of the line \"A*x\" at x = 1.
    long double a;
  } rows[] = {{"shown", SW_SHOWNOACTIVATE, 2}, {"minimised", SW_MINIMIZE, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    d.Show(r.state);
    testhooks::ProcessMessages(20);
    // The headless desktop gives the activation to windows it maps or
    // minimises: the owner takes it back, as on a desktop it keeps it.
    w.BringWindowToTop();
    ASSERT_TRUE(testhooks::WaitUntilActive(&w));
    w.Interp.VariableTable[kA] = Complex(r.a, 0);
    // The value is stored first and announced second: the call gives only the letter, and the
    // value is taken from the owner's table.
    w.ParameterChanged(kA);
    testhooks::ProcessMessages(50);
    EXPECT_EQ(d.Interp.VariableTable[kA].re, r.a);
    EXPECT_EQ(d.Interp.VariableTable[kA].im, 0);
    EXPECT_TRUE(LineNear(d, 1, r.a));
    // The old line must be gone. In the second row a - 1 is 2, the slope drawn in the first.
    EXPECT_FALSE(LineNear(d, 1, r.a - 1));
    // A minimised window has to come back by itself, yet without taking the activation from its
    // owner.
    EXPECT_FALSE(d.IsIconic());
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_TRUE(InfoOf(&w).active);
    EXPECT_FALSE(d.QuickRedraw);
  }
  // Hidden: the value still comes, nothing is shown.
  d.Modified = 0;
  // Modified was cleared so that no save prompt comes up. Closing only hides the window, so d can
  // still be used.
  d.CmCloseLinked();
  ASSERT_FALSE(d.IsWindowVisible());
  w.Interp.VariableTable[kA] = Complex(4, 0);
  w.ParameterChanged(kA);
  EXPECT_EQ(d.Interp.VariableTable[kA].re, 4);
  EXPECT_FALSE(d.IsWindowVisible());
}

TEST_F(LinkedTest, ALetterTheLinkedItemsDoNotUseRepaintsNothingThere) {
  TPlot2Win& w = Make();
  TPlotDWin& d = OpenLinked(w);
  LinkedLine(d);
  struct Row {
    const char* name;
    int letter;
    bool repainted;
  } rows[] = {{"B, unused", kB, false}, {"A, used", kA, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The layer must be up to date before the mark is set. If it were not, the next paint would
    // wipe the mark out whether or not the letter is used.
    d.InvalidateLayers(kItemLayer);
    {
      TClientDC dc(d);
      d.PaintLayers(dc);
    }
    // A mark that only a new paint of the layer takes away.
    const ColorRef mark = RGB(1, 2, 3);
    {
      TMemoryDC dc(*d.Layer(kItemLayer));
      dc.SetPixel(5, 5, mark);
    }
    w.Interp.VariableTable[r.letter] = Complex(1.5L, 0);
    // Both rows change a value in the same way; only the use of the letter in \"A*x\" differs.
    w.ParameterChanged(r.letter);
    EXPECT_EQ(d.Interp.VariableTable[r.letter].re, 1.5L);
    // The value arrives in both rows, but the mark may vanish only where the line depends on the
    // letter.
    EXPECT_EQ(d.Layer(kItemLayer)->GetPixel(5, 5) != mark, r.repainted);
  }
}

TEST_F(LinkedTest, ALiveAnimationRepaintsTheLinkedWindowAtEveryFrameUntilTheOwnersS) {
  TPlot2Win& w = Make();
  w.Show(SW_SHOW);
  TPlotDWin& d = OpenLinked(w);
  LinkedLine(d);
  w.BringWindowToTop();
  ASSERT_TRUE(testhooks::WaitUntilActive(&w));
  // From 0 to 4 in 10 steps, A grows by 0.4 with each frame: 0.4, 0.8, 1.2, 1.6.
  w.Interp.ParameterLowBounds[kA] = Complex(0, 0);
  w.Interp.ParameterHighBounds[kA] = Complex(4, 0);
  w.Interp.VariableTable[kA] = Complex(0, 0);
  w.SlideCounts[kA] = 10;
  struct Frame {
    long double owner, linked;
    bool drawn, ownerActive;
  };
  std::vector<Frame> frames;
  bool posted = false;
  // Each poll of the loop looks once per new value of A.
  testhooks::SetPollHook([&] {
    const long double a = w.Interp.VariableTable[kA].re;
    // Leaves out the starting value and further polls within the same frame, so each value is
    // recorded once.
    if (a == 0 || (!frames.empty() && frames.back().owner == a)) return;
    frames.push_back({a, d.Interp.VariableTable[kA].re, LineNear(d, 1, a), InfoOf(&w).active});
    // The key is posted at the fourth frame and let in at the next poll. The flag keeps it from
    // being posted again.
    if (frames.size() == 4 && !posted) {
      posted = true;
      testhooks::PostKey(&w, 'S');
      testhooks::PumpAtNextPoll();
    }
  });
  // Runs the whole animation and returns only when the key has stopped it, so the hook can be
  // removed right after.
  w.AutoAnimateParams(kA, true, false, 0);
  testhooks::SetPollHook(nullptr);
  // Exactly four: after the key no further value may come.
  ASSERT_EQ(frames.size(), 4u);
  for (size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(static_cast<double>(frames[k].owner), 0.4 * static_cast<double>(k + 1), 1e-12);
    EXPECT_EQ(frames[k].linked, frames[k].owner);
    EXPECT_TRUE(frames[k].drawn);
    EXPECT_TRUE(frames[k].ownerActive);
  }
  EXPECT_FALSE(d.QuickRedraw);

  // A frame sequence leaves the linked window at the values from before.
  const long double before = w.Interp.VariableTable[kA].re;
  bool stopped = false;
  testhooks::SetPollHook([&] {
    // Waits until the sequence has really changed A. Stopping any sooner would make the comparison
    // with the old value worthless.
    if (stopped || w.Interp.VariableTable[kA].re == before) return;
    stopped = true;
    testhooks::PostKey(&w, 'S');
    testhooks::PumpAtNextPoll();
  });
  w.AutoAnimateFrames(kA, false, 3);
  testhooks::SetPollHook(nullptr);
  // Without this the two checks below would also pass if no frame had been made.
  EXPECT_TRUE(stopped);
  EXPECT_EQ(w.Interp.VariableTable[kA].re, before);
  EXPECT_EQ(d.Interp.VariableTable[kA].re, before);
}

// ---- the tied integration dialog ----------------------------------------------------------------

TEST_F(LinkedTest, AnIntervalTiedAtOneEndFollowsItsLetterAndNotTheAtSign) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  auto* dlg = new CountingRiemDlg(w);
  // The window gets the counting dialog as its own, so its parameter changes arrive there and can
  // be counted.
  w.RiemannDialog = dlg;
  dlg->SetMode(1);
  ASSERT_TRUE(dlg->Create());
  dlg->Show(SW_SHOW);
  testhooks::DialogDriver dd(dlg);
  // The left end is tied to B and the right end is the plain number 3.
  dd.Type(211, "0@B");
  dd.Type(212, "3");
  dd.Type(213, "10");
  dd.Click(761);
  ASSERT_TRUE(dlg->Linked);
  // An untied end has letter 0, which is also the slot of the at sign. The first row shows that a
  // change of that sign is not mistaken for one of the missing tie.
  ASSERT_EQ(dlg->RightLetter, 0);
  struct Row {
    const char* name;
    int letter;
    int computed;
  } rows[] = {{"@", 0, 0}, {"B", kB, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Setting up the dialog may already have computed, so each row counts from 0.
    dlg->computed = 0;
    w.Interp.VariableTable[r.letter] = Complex(0.5L, 0);
    w.ParameterChanged(r.letter);
    EXPECT_EQ(dlg->computed, r.computed);
  }
}

// ---- closing --------------------------------------------------------------------------------------

TEST_F(LinkedTest, FecharAsksThenEmptiesAndHidesAndTheCommandShowsItAgainEmpty) {
  TPlot2Win& w = Make();
  TPlotDWin& d = OpenLinked(w);
  // Both rows use the same window. The first ends with it shown again and empty, which is what
  // LinkedLine needs to start the second.
  struct Row {
    const char* name;
    bool closeBox;
  } rows[] = {{"&Fechar", false}, {"close request", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LinkedLine(d);
    // Closed as the row says, the save prompt answered with button.
    const auto close = [&](int button) {
      // The prompt's answer has to be in place before the close is asked for. Messages are
      // processed afterwards, so a close request that waits in the queue is dealt with as well.
      boxes.clear();
      Answer(button);
      if (r.closeBox)
        testhooks::RequestClose(&d);
      else
        EXPECT_TRUE(testhooks::SendCommand(&d, 357));
      testhooks::ProcessMessages();
      EXPECT_FALSE(boxes.empty());
    };
    // Cancel comes first and must leave window and item untouched, so that the second close still
    // has something to ask about.
    close(kCancel);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(d.Inv->LastUsedIndex, 0);
    ASSERT_EQ(w.LinkedWindow, &d);
    close(kNo);
    EXPECT_FALSE(d.IsWindowVisible());
    EXPECT_TRUE(d.Hidden);
    EXPECT_EQ(d.Inv->LastUsedIndex, -1);
    ASSERT_TRUE(testhooks::SendCommand(&w, 874));
    // The same object as before, emptied and shown again, and not a new window.
    EXPECT_EQ(w.LinkedWindow, &d);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_FALSE(d.Hidden);
    EXPECT_EQ(LinkedChildren(w), 1);
  }
}

TEST_F(LinkedTest, ClosingTheOwnerAsksForTheLinkedWindowsItems) {
  TPlot2Win& w = Make();
  // The owner itself has nothing to save, so the single prompt counted below can only be for the
  // linked window.
  w.Modified = 0;
  TPlotDWin& d = OpenLinked(w);
  LinkedLine(d);
  boxes.clear();
  Answer(kCancel);
  EXPECT_FALSE(w.CanClose());
  EXPECT_EQ(boxes.size(), 1u);
  boxes.clear();
  Answer(kNo);
  EXPECT_TRUE(w.CanClose());
  // One prompt per attempt: the refused close has not answered for the second one.
  EXPECT_EQ(boxes.size(), 1u);
}

// ---- Lagrange mode ----------------------------------------------------------------------------------

TEST_F(LinkedTest, TheEndOfLagrangeModeGivesTheLinkedWindowItsOwnBarBack) {
  TPlot2Win& w = Make();
  TPlotDWin& d = OpenLinked(w);
  // The command goes to the linked window, which enters the mode by itself with its own
  // LagrangeItem.
  ASSERT_TRUE(testhooks::SendCommand(&d, 913));
  ASSERT_GE(d.LagrangeItem, 0);
  testhooks::PressKey(&d, 'F', true);
  testhooks::ProcessMessages(20);
  EXPECT_EQ(d.LagrangeItem, -1);
  EXPECT_EQ(testhooks::MenuBarTexts(&d), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                   "&Dois", "&Outros", "&Fechar"}));
  // And Terminar in a window without a polynomial changes nothing.
  d.CmEndLagrangeMode();
  // Still the eight menus listed above, neither replaced nor doubled.
  EXPECT_EQ(testhooks::MenuBarTexts(&d).size(), 8u);
}

// ---- its help ------------------------------------------------------------------------------------------

TEST(LinkedWindowHelp, TheAnimationHelpTellsWhatTheLinkedWindowIsAndThatFecharEmptiesIt) {
  const std::string* text = FindDataResource("KVANIMH");
  ASSERT_NE(text, nullptr);
  const size_t section = text->find("JANELA LIGADA");
  // The phrases are looked for from this place on, so a mention earlier in the text does not
  // count; without the heading there would be no place to start.
  ASSERT_NE(section, std::string::npos);
  for (const char* phrase : {"Janela ligada", "parâmetros", "esvazia", "Fechar"})
    EXPECT_NE(text->find(phrase, section), std::string::npos) << phrase;
}

// ---- the owner's destruction --------------------------------------------------------------------------

TEST_F(LinkedTest, TheOwnerGoesWithItsLinkedWindowAndTheDefaultsFileKeepsTheOwnersSettings) {
  TPlot2Win& w = Make();
  w.Decimals = 5;
  TPlotDWin& d = OpenLinked(w);
  // A value other than the owner's 5, so the number read back tells whose settings were written
  // last.
  d.Decimals = 3;
  d.Modified = 0;
  w.Modified = 0;
  // Takes the linked window along, so d must not be used after this.
  w.Destroy();
  EXPECT_TRUE(testhooks::TopLevelWindows().empty());
  // A new window reads what the last writer left.
  TPlot2Win& next = Make();
  // A 3 here would mean that the linked window had written its settings after its owner.
  EXPECT_EQ(next.Decimals, 5);
}

}  // namespace
