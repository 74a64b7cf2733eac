// The guessing game: its generators with scripted and seeded draws, the
// guesses and their checks, the kinds dialog, "guess.ini", the drawing of
// the asymptotes and the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "interp/evaluate_entry.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"
#include "shell/dvk_frame.h"
#include "shell/help_texts.h"
#include "shell/helpers.h"
#include "win2d/guess_examples.h"
#include "win2d/guess_win.h"
#include "win2d/tests/picture_exports.h"

namespace {

// Tests the game window from its random draws to its exported pictures. A test makes the window,
// scripts or seeds the draws, and then reads the formula of item 0, the asymptote lists and the
// view; item 1 holds a wrong guess. The fixture owns one window at a time and collects the texts
// of message boxes. The settings file is shared through one folder and removed before and after
// each test, so saving and reading it takes a Close followed by another Make.
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kX = 'X' - '@';

// Keeps the list's order, so the comparisons below also check the order of the nodes.
std::vector<long double> Values(const AsymptoteList& list) {
  std::vector<long double> out;
  for (const AsymptoteNode* n = list.get(); n; n = n->next.get()) out.push_back(n->value);
  return out;
}

// Read in binary, so that metafile bytes come through unchanged. A file that cannot be opened
// gives an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// RecordAbscissa carries no state, so it finds its target vector here. Null turns recording off;
// the teardown resets it because the vector is a local of the test.
std::vector<long double>* gAbscissas = nullptr;
void RecordAbscissa(long double x) {
  if (gAbscissas) gAbscissas->push_back(x);
}

class GuessWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char* caption, unsigned) {
      boxes.push_back(text);
      // A box may come without a caption, and a string must not be built from null.
      captions.push_back(caption ? caption : "");
      return 1;
    });
    // The folder has to be known before IniPath can be formed. The file is then removed so that
    // the first window starts from its built-in settings.
    GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory);
    std::filesystem::remove(IniPath());
    dir = FreshTestFolder("kv_guess_");
  }
  void TearDown() override {
    // Clears scripted draws that a failed test left behind, so that they do not reach the next
    // one.
    QueueRandomValues({});
    gAbscissas = nullptr;
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::ProcessMessages();
    // The hook captures this fixture, so it must be taken out before the fixture ends, but only
    // after the closing window's messages have run.
    testhooks::SetMessageBoxHook(nullptr);
    std::filesystem::remove(IniPath());
    // After a failure the folder stays, with its exported pictures for inspection.
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  static std::string IniPath() { return std::string(WindowsDirectory) + "guess.ini"; }

  // Returns a reference, which rules out ASSERT here. A test that makes a second window calls
  // Close first, so that the settings are written before they are read.
  TPlotGWin& Make() {
    win = std::make_unique<TPlotGWin>(nullptr, "adivinhe");
    EXPECT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), kWidth, kHeight);
    win->UpdateView();
    return *win;
  }
  // Closed as the close box does, so that "guess.ini" is written.
  void Close() {
    // References that Make returned are invalid after this.
    win->Destroy();
    win.reset();
    testhooks::ProcessMessages();
  }
  std::string Text() const { return win->Item(0).text[1]; }
  // Item 0 compiled and evaluated at x.
  long double HiddenAt(long double x) {
    // Tests write the text directly, so the tree is rebuilt before it is evaluated. On failure y
    // stays NaN, which fails the caller's comparison too.
    CompileItem(*win, 0);
    long double y = NAN;
    EXPECT_TRUE(EvaluateTreeAt(win->Interp, win->Item(0).tree[1], kX, x, &y)) << Text() << " at " << (double)x;
    return y;
  }
  void Script(std::vector<int> draws) {
    // Empties the queue first; a draw left over from an earlier script would shift the ones that
    // follow.
    QueueRandomValues({});
    QueueRandomValues(draws);
  }
  // The generators are also called directly, and a check of the lists then needs them free of an
  // earlier example's nodes.
  void Empty() {
    FreeAsymptoteList(win->VerticalAsymptotes);
    FreeAsymptoteList(win->HorizontalAsymptotes);
  }
  const TBitmap& PaintItems() {
    // Marks the curves as out of date so that Paint draws them again. The returned bitmap belongs
    // to the window, so count its pixels before the next call.
    win->InvalidateLayers(kItemLayer);
    TClientDC dc(*win);
    TRect r{};
    win->Paint(dc, false, r);
    return *win->Layer(kItemLayer);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::string Name() const { return win->FileData->FileName; }
  // "&Adivinhar ..." answered with the text; the initial text it showed.
  std::string Guess(const std::string& text) {
    std::string shown;
    // The answer is queued before the command, which runs the dialog to its end before it returns.
    // That is why the lambda may refer to the local string, and why no answer may be pending
    // afterwards.
    testhooks::AnswerDialog("ONEINPUT", [&shown, text](testhooks::DialogDriver& d) {
      shown = d.Text(211);
      d.Type(211, text);
      d.Click(1);
    });
    EXPECT_TRUE(testhooks::SendCommand(win.get(), 404));
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    return shown;
  }

  std::unique_ptr<TPlotGWin> win;
  std::vector<std::string> boxes, captions;
  std::string dir;
};

// ---- scripted draws ------------------------------------------------------------------------

struct ScriptedRow {
  const char* name;
  // Zero is this table's own mark for MakeLineExample; the other numbers go to MakeGuessExample.
  int kind;  // 3 parabola, 4 sin, 14 power, 10 exponential, 11..13 logs, 0 line
  bool option;
  // Handed out in order, so a generator that takes one draw more or less, or in another order,
  // gives another text.
  std::vector<int> draws;
  const char* text;
  std::vector<long double> vertical, horizontal;
};

TEST_F(GuessWinTest, ScriptedDrawsGiveTheExamples) {
  TPlotGWin& w = Make();
  const ScriptedRow rows[] = {
      {"parabola", 3, false, {6, 5, 7, 1}, "1+(1/2)(x-2)(x-2)", {}, {}},
      {"sine", 4, false, {2, 0, 1, 1, 3}, "-2sin(3x)+1", {}, {}},
      {"power", 14, false, {2, 1, 1, 1, 2, 0}, "pow(3,root(2,x-1))+2", {}, {}},
      {"exponential", 10, false, {3, 1, 1, 2, 0, 1, 1}, "-2*3^(x-1)+3", {}, {3}},
      {"log", 11, false, {1, 1, 2, 1, 1, 0}, "2-log(x-1)/log(3)", {1}, {}},
      {"log abs", 13, false, {2, 0, 0, 1, 0, 1}, "0+log(abs(x+2))/log(2)", {-2}, {}},
      {"log reversed", 12, false, {3, 1, 1, 1, 0, 1}, "1+log(3-x)/log(2)", {3}, {}},
      {"line left", 0, false, {0, 1, 0, 1}, "2(x+1)", {}, {}},
      {"line", 0, false, {1, 1, 2, 2}, "x-3", {}, {}},
      {"line turned abs", 0, true, {0, 1, 0, 1, 2}, "-(3/2)abs(x-2)", {}, {}},
  };
  for (const ScriptedRow& row : rows) {
    SCOPED_TRACE(row.name);
    w.EnableFlags[0] = row.option;
    // Both lists are emptied for each row, so the expected nodes are those of this row alone.
    Empty();
    Script(row.draws);
    if (row.kind == 0)
      MakeLineExample(w);
    else
      MakeGuessExample(w, row.kind);
    EXPECT_EQ(Text(), row.text);
    EXPECT_EQ(Values(w.VerticalAsymptotes), row.vertical);
    EXPECT_EQ(Values(w.HorizontalAsymptotes), row.horizontal);
  }
  QueueRandomValues({});
}

TEST_F(GuessWinTest, TheParabolaIsCentredOnItsVertex) {
  TPlotGWin& w = Make();
  Script({6, 5, 7, 1});
  MakeVertexParabola(w);
  // The same draws as the first scripted row, "1+(1/2)(x-2)(x-2)", whose vertex is at (2, 1).
  EXPECT_EQ(w.ViewCentre.x, 2);
  EXPECT_EQ(w.ViewCentre.y, 1);
  EXPECT_EQ(w.HalfExtents.x, 9);
}

struct CompiledRow {
  const char* text;
  long double x, y;
};

// Checks how the examples' notation is read. At x = -1.3 the first row is 1 + 0.5 * 10.89 = 6.445.
// The third shows that pow takes the exponent and root the index first, and the last that the
// factor applies after the power.
TEST_F(GuessWinTest, TheExamplesCompileToTheirValues) {
  TPlotGWin& w = Make();
  // mpmath, 30 digits.
  const CompiledRow rows[] = {
      {"1+(1/2)(x-2)(x-2)", -1.3L, 6.445L},
      {"-2sin(3x)+1", -1.3L, -0.375532318367947636181776L},
      {"pow(3,root(2,x-1))+2", 4.2L, 7.72433402239946162280748L},
      {"2-log(x-1)/log(3)", 4.2L, 0.941254506432097418798932L},
      {"-2*3^(x-1)+3", 2.9L, -13.1272522771337195014915L},
  };
  for (const CompiledRow& row : rows) {
    CopyBounded(w.Item(0).text[1], kItemTextSize, row.text);
    EXPECT_NEAR(HiddenAt(row.x), row.y, 1e-12L) << row.text;
  }
}

TEST_F(GuessWinTest, ARefusedExponentialLeavesNoAsymptote) {
  TPlotGWin& w = Make();
  // d = -3, b = 3, a = 1, c = -3: the intercept 3^3 - 3 lies above the view.
  // Then d = 0, b = 2, a = -1, c = 0: "-2^x+0".
  Empty();
  // Two tries of seven draws each. The first has its intercept at 27 - 3 = 24 and would have an
  // asymptote at -3. The second has offset 0 and adds none, so an empty list shows that nothing of
  // the refused try remains.
  Script({3, 0, 1, 1, 1, 3, 0, 0, 1, 0, 1, 0, 0, 1});
  MakeGuessExample(w, 10);
  EXPECT_EQ(Text(), "-2^x+0");
  EXPECT_TRUE(Values(w.HorizontalAsymptotes).empty());
  EXPECT_TRUE(Values(w.VerticalAsymptotes).empty());
}

// ---- seeded draws ----------------------------------------------------------------------------

TEST_F(GuessWinTest, SeededRunsGiveTheModelsTexts) {
  TPlotGWin& w = Make();
  ASSERT_TRUE(testhooks::SendCommand(&w, 119));
  // Seeded once, after the window is made, so the texts are consecutive examples of one sequence.
  // A generator that changes the number or order of its draws changes the texts after it.
  SeedRandom(7);
  const char* const texts[] = {"-2csc(2x)+1", "-tan(x)-1", "sin(2x)", "tan(2x)-1",
                               "(9/32)abs( (x+4)(x+2)(x-2)(x-4)/((x+3)(x+1)(x-1)(x-3)) )"};
  for (const char* text : texts) {
    w.MakeHiddenExample();
    EXPECT_EQ(Text(), text);
  }
  // The list holds only the last formula's poles, the zeros of (x+3)(x+1)(x-1)(x-3). The poles of
  // the tangents and the cosecant before it are gone.
  EXPECT_EQ(Values(w.VerticalAsymptotes), (std::vector<long double>{-3, -1, 1, 3}));
  EXPECT_EQ(w.ViewCentre.x, 0);
  EXPECT_NEAR(w.ViewCentre.y, 1.02157738095L, 1e-10L);
  EXPECT_EQ(w.HalfExtents.x, 7);
  EXPECT_EQ(w.SimpleRoots, 0);
}

TEST_F(GuessWinTest, TheSameSeedGivesTheSameExample) {
  TPlotGWin& w = Make();
  ASSERT_TRUE(testhooks::SendCommand(&w, 119));
  // Each seed is run twice in the same window, so the second run also shows that nothing left by
  // the first affects the result. The view is compared too, as it is chosen with the example.
  for (unsigned seed : {3u, 11u, 29u, 101u}) {
    std::string texts[2];
    std::vector<long double> vertical[2], horizontal[2];
    LdBox views[2];
    for (int run = 0; run < 2; ++run) {
      SeedRandom(seed);
      ASSERT_TRUE(w.NewGuessExample());
      texts[run] = Text();
      vertical[run] = Values(w.VerticalAsymptotes);
      horizontal[run] = Values(w.HorizontalAsymptotes);
      views[run] = w.ViewBox;
      EXPECT_EQ(w.SimpleRoots, 0);
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(vertical[0], vertical[1]);
    EXPECT_EQ(horizontal[0], horizontal[1]);
    EXPECT_EQ(views[0].xmin, views[1].xmin);
    EXPECT_EQ(views[0].ymax, views[1].ymax);
  }
}

// ---- guesses ---------------------------------------------------------------------------------

class GuessCheckTest : public GuessWinTest {
 protected:
  // Puts a known formula in place of the drawn one. The view is centred on x = 3 with a half-width
  // of 7, so it has points on both sides of zero, and setting the last index to 0 drops an earlier
  // guess.
  void Hide(const char* text) {
    TPlotGWin& w = *win;
    w.SetViewExtents(3, 0, 7, 0, false);
    CopyBounded(w.Item(0).text[1], kItemTextSize, text);
    CompileItem(w, 0);
    w.Inv->LastUsedIndex = 0;
  }
  // The verdicts are compared with the program's string resources, so the tests need no copy of
  // the wording.
  std::string Loaded(int id) {
    char text[256] = "";
    LoadString(id, text, sizeof text);
    return text;
  }
};

TEST_F(GuessCheckTest, TheAbscissasLieOnTheViewsMillionthGrid) {
  TPlotGWin& w = Make();
  Hide("x-3");
  std::vector<long double> xs;
  gAbscissas = &xs;
  w.GuessAbscissaHook = RecordAbscissa;
  Guess("x-3");
  // One guess is tried at 25 points.
  ASSERT_EQ(xs.size(), 25u);
  for (long double x : xs) {
    EXPECT_GT(x, w.ViewBox.xmin);
    EXPECT_LT(x, w.ViewBox.xmax);
    // Solves x = xmin + (k + 0.5) * width / 1e6 for k, which must be whole. With a width of 14 the
    // points are 14e-6 apart and the first is 7e-6 inside the edge, so neither edge can be hit.
    const long double k = (x - w.ViewBox.xmin) * 1e6L / (2 * w.HalfExtents.x) - 0.5L;
    EXPECT_NEAR(k, std::round(k), 1e-6L);
  }
}

struct GuessRow {
  const char* guess;
  bool right;
};

TEST_F(GuessCheckTest, RightOnlyBelowAThousandthWhereBothAreDefined) {
  TPlotGWin& w = Make();
  Hide("x-3");
  // The limit is 0.001, tried just below and just above. "sqrt(x)^2-3" has no value left of zero
  // but agrees where it has one, so it is right; "sqrt(-1-x^2)" has no value anywhere, so nothing
  // can agree and it is wrong. The last row shows that a right guess also clears the wrong one
  // before it.
  const GuessRow rows[] = {
      {"x-3", true},          {"x-3+0.0009", true},     {"x-3+0.0011", false},
      {"sqrt(x)^2-3", true},  {"sqrt(-1-x^2)", false},  {"x-3+0.0009", true},
  };
  for (const GuessRow& row : rows) {
    SCOPED_TRACE(row.guess);
    Guess(row.guess);
    if (row.right) {
      EXPECT_EQ(Name(), Loaded(542));
      EXPECT_EQ(w.Inv->LastUsedIndex, 0);
    } else {
      EXPECT_EQ(Name(), Loaded(543));
      // A wrong guess is kept to be drawn beside the hidden curve: compiled, with its range
      // spanning the view. The index is asserted before item 1 is read.
      ASSERT_EQ(w.Inv->LastUsedIndex, 1);
      EXPECT_STREQ(w.Item(1).text[1], row.guess);
      EXPECT_EQ(w.Item(1).rangeLo[0], w.ViewBox.xmin);
      EXPECT_EQ(w.Item(1).rangeHi[0], w.ViewBox.xmax);
      EXPECT_NE(w.Item(1).tree[1], nullptr);
    }
  }
  // The verdict is given through the window's name and not in a message box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GuessCheckTest, AFaultyGuessCaptionsItsError) {
  TPlotGWin& w = Make();
  Hide("x-3");
  // A wrong but valid guess comes first, so that the check at the end can show that the faulty one
  // removes it.
  Guess("x-3+0.0011");
  ASSERT_EQ(w.Inv->LastUsedIndex, 1);
  // The compiler is asked directly for the error code of "2*"; the text of that error is the
  // string numbered 400 plus the code.
  const int code = w.Interp.CompileExpression("2*");
  ASSERT_NE(code, 0);
  Guess("2*");
  EXPECT_EQ(Name(), Loaded(400 + code));
  EXPECT_EQ(w.Inv->LastUsedIndex, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GuessCheckTest, TheNextGuessStartsWithTheWrongOne) {
  Make();
  Hide("x-3");
  // A wrong guess becomes the starting text of the next dialog, and a right one clears it: "x+1"
  // is offered again once, then the field is empty after "x-3".
  EXPECT_EQ(Guess("x+1"), "");
  EXPECT_EQ(Guess("x-3"), "x+1");
  EXPECT_EQ(Guess("x-2"), "");
  EXPECT_EQ(Guess("x-3"), "x-2");
  // Cancel keeps the guess that is shown.
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) { d.Click(2); });
  testhooks::SendCommand(win.get(), 404);
  // The last guess was right, and cancelling leaves that verdict in place.
  EXPECT_EQ(Name(), Loaded(542));
}

TEST_F(GuessCheckTest, TheAnswerShowsTheFormula) {
  Make();
  Hide("x-3");
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 806));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "y = x-3");
  EXPECT_EQ(captions[0], "resposta");
}

TEST_F(GuessCheckTest, ANewExampleDropsTheGuessAndNamesTheGame) {
  TPlotGWin& w = Make();
  Hide("x-3");
  Guess("x");
  ASSERT_EQ(w.Inv->LastUsedIndex, 1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 791));
  EXPECT_EQ(w.Inv->LastUsedIndex, 0);
  EXPECT_EQ(Name(), Loaded(205));
  EXPECT_NE(w.Item(0).tree[1], nullptr);
  EXPECT_EQ(w.Item(0).density, 3);
  // A new example may bring a new view, so the range of the curve has to be set again to match it.
  EXPECT_EQ(w.Item(0).rangeLo[0], w.ViewBox.xmin);
}

// ---- the window as it starts -------------------------------------------------------------------

TEST_F(GuessWinTest, AFreshWindowHoldsTheHiddenPolynomial) {
  TPlotGWin& w = Make();
  EXPECT_EQ(w.GameWindow, 1);
  EXPECT_EQ(w.ViewDialogKind, 0);
  EXPECT_EQ(w.FramesAllowed, 0);
  EXPECT_STREQ(w.EpsCreator, "Dravik Guess plotter");
  EXPECT_STREQ(w.SvgTitle, "Dravik Guess plotter");
  EXPECT_EQ(w.ColourIndexTable[0], 34);
  EXPECT_EQ(w.ColourIndexTable[11], 6);
  EXPECT_EQ(w.ColourIndexTable[13], 4);
  EXPECT_EQ(w.ChangeCodes[8], 20);
  EXPECT_EQ(w.ChangeCodes[13], 21);
  EXPECT_EQ(w.ChangeCodes[11], 22);
  EXPECT_EQ(w.CaptionIds[11], 215);
  EXPECT_EQ(w.CaptionIds[13], 214);
  EXPECT_STREQ(w.HelpNames.General, "KVGHELP");
  EXPECT_STREQ(w.HelpNames.Menus[0], "KVGFILEH");
  EXPECT_STREQ(w.HelpNames.Menus[1], "KVGEQUAH");
  EXPECT_STREQ(w.HelpNames.Menus[2], "KVGVIEWH");
  EXPECT_STREQ(w.HelpNames.Menus[3], "KVGBTNSH");
  EXPECT_STREQ(w.HelpNames.Menus[7], "KVGMISCH");
  for (const char* name : {w.HelpNames.General, w.HelpNames.Menus[0], w.HelpNames.Menus[1], w.HelpNames.Menus[2],
                           w.HelpNames.Menus[3], w.HelpNames.Menus[7]}) {
    // Static, because the buffer is large for the stack.
    static char text[100000];
    EXPECT_EQ(LoadHelpText(name, text, sizeof text), 0) << name;
    EXPECT_GT(std::strlen(text), 200u) << name;
  }
  // Slot 1 alone is set, so a fresh window draws polynomials, of degree 2 by the bounds below,
  // with the option in slot 0 off.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(w.EnableFlags[i], i == 1) << i;
  EXPECT_EQ(w.LowestDegree, 2);
  EXPECT_EQ(w.HighestDegree, 2);
  EXPECT_EQ(w.Inv->LastUsedIndex, 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(w.Item(i).kind, ItemKind::Explicit);
    EXPECT_EQ(w.Item(i).tableSteps, 50);
    EXPECT_EQ(w.Item(i).visible, 1);
  }
  EXPECT_EQ(w.Item(0).opt24, 1);
  EXPECT_EQ(w.Item(0).pen.color, w.ColourIndexTable[8]);
  EXPECT_EQ(w.Item(1).pen.color, 4);
  // The derivative's tree is not built, while the formula's own tree in slot 1 is.
  EXPECT_EQ(w.Item(0).tree[5], nullptr);  // no derivative
  EXPECT_NE(w.Item(0).tree[1], nullptr);
  EXPECT_EQ(Name(), "adivinhe minha equação");
  EXPECT_TRUE(w.CanClose());
  EXPECT_TRUE(boxes.empty());
}

// ---- "SWITCH" -------------------------------------------------------------------------------

TEST_F(GuessWinTest, BadDegreesKeepTheDialogOpenWithTheFlagsTaken) {
  TPlotGWin& w = Make();
  const std::string before = Text();
  bool stayedOpen = false, flagTaken = false;
  testhooks::AnswerDialog("SWITCH", [&](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "habilitar tipos");
    EXPECT_TRUE(d.IsChecked(271));
    EXPECT_EQ(d.Text(211), "2");
    EXPECT_EQ(d.Text(212), "2");
    EXPECT_FALSE(d.IsVisible(2));
    // The check boxes are numbered 270 plus the kind, so 284 stands for slot 14.
    d.Click(284);
    d.Type(212, "9");
    // A degree of 9 is above the limit of 8. The flags are stored before the degrees are checked,
    // so slot 14 is already set while the dialog stays open and the old degree remains.
    d.Click(1);
    stayedOpen = d.IsOpen();
    flagTaken = w.EnableFlags[14] == 1;
    // The refused dialog is still running here and has to be closed for the command to return.
    d.Close();
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 870));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(flagTaken);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "fora dos limites");
  EXPECT_EQ(w.HighestDegree, 2);
  EXPECT_EQ(Text(), before);
}

TEST_F(GuessWinTest, TheCloseBoxOfTheDialogKeepsTheChoices) {
  TPlotGWin& w = Make();
  testhooks::AnswerDialog("SWITCH", [](testhooks::DialogDriver& d) {
    d.Click(271);
    d.Click(280);
    d.Type(212, "5");
    d.Close();
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 870));
  // Leaving by the close box takes over neither the clicked kinds nor the typed degree.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(w.EnableFlags[i], i == 1) << i;
  EXPECT_EQ(w.HighestDegree, 2);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GuessWinTest, NoKindLeftGivesTheParabolaAndError25) {
  TPlotGWin& w = Make();
  testhooks::AnswerDialog("SWITCH", [&](testhooks::DialogDriver& d) {
    // This unchecks the one kind that was set. The game then enables slot 3 instead and reports
    // it, while the typed degrees 3 and 5 are valid and are kept.
    d.Click(271);
    d.Type(211, "3");
    d.Type(212, "5");
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 870));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "precisa ao menos");
  for (int i = 0; i < 15; ++i) EXPECT_EQ(w.EnableFlags[i], i == 3) << i;
  EXPECT_EQ(w.LowestDegree, 3);
  EXPECT_EQ(w.HighestDegree, 5);
}

TEST_F(GuessWinTest, SelectAllAndRestoreMakeNoNewExample) {
  TPlotGWin& w = Make();
  const std::string before = Text();
  ASSERT_TRUE(testhooks::SendCommand(&w, 119));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(w.EnableFlags[i], 1) << i;
  // Selecting the whole set also opens the degrees to their full range of 1 to 8.
  EXPECT_EQ(w.LowestDegree, 1);
  EXPECT_EQ(w.HighestDegree, 8);
  ASSERT_TRUE(testhooks::SendCommand(&w, 871));
  // Restoring leaves the parabola in slot 3, not the polynomial in slot 1 that a fresh window
  // starts with. Neither command draws an example.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(w.EnableFlags[i], i == 3) << i;
  EXPECT_EQ(w.LowestDegree, 2);
  EXPECT_EQ(w.HighestDegree, 2);
  EXPECT_EQ(Text(), before);
}

// ---- "guess.ini" ------------------------------------------------------------------------------

TEST_F(GuessWinTest, TheDefaultsFileKeepsFlagsAndDegrees) {
  TPlotGWin& w = Make();
  // Copied now, since w no longer exists when the second window is compared with it.
  const int16_t pi = w.PiChar;
  const uint8_t degrees = w.AnglesInDegrees;
  w.PackWindowSettings();
  // One letter per slot, T for set: the T in second place is slot 1.
  EXPECT_STREQ(reinterpret_cast<const char*>(w.Settings.C[0]), "FTFFFFFFFFFFFFF");
  EXPECT_EQ(w.Settings.A[2][14], 2);
  EXPECT_EQ(w.Settings.A[2][15], 2);
  Close();
  ASSERT_TRUE(std::filesystem::exists(IniPath()));
  EXPECT_NE(Bytes(IniPath()).find("FTFFFFFFFFFFFFF"), std::string::npos);

  TPlotGWin& again = Make();
  ASSERT_TRUE(again.DefaultsRead);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(again.EnableFlags[i], i == 1) << i;
  EXPECT_EQ(again.LowestDegree, 2);
  EXPECT_EQ(again.HighestDegree, 2);
  EXPECT_EQ(again.PiChar, pi);
  EXPECT_EQ(again.AnglesInDegrees, degrees);
  ASSERT_TRUE(testhooks::SendCommand(&again, 119));
  // Set after the command, which would otherwise put the degrees back to 1 and 8.
  again.LowestDegree = 3;
  again.HighestDegree = 7;
  Close();

  TPlotGWin& third = Make();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(third.EnableFlags[i], 1) << i;
  EXPECT_EQ(third.LowestDegree, 3);
  EXPECT_EQ(third.HighestDegree, 7);
  EXPECT_EQ(third.PiChar, pi);
}

TEST_F(GuessWinTest, StoredDegreesOutOfRangeReadAsTwo) {
  // The pairs are a lower bound below 1, an upper bound above 8, and bounds in the wrong order. A
  // bad pair is replaced as a whole, so even its valid member reads as 2, and a file with no kind
  // set reads as polynomials only.
  for (auto [lo, hi] : {std::pair{0, 2}, std::pair{2, 9}, std::pair{5, 4}}) {
    TPlotGWin& w = Make();
    w.LowestDegree = lo;
    w.HighestDegree = hi;
    for (uint8_t& f : w.EnableFlags) f = 0;  // and no kind at all
    Close();
    TPlotGWin& again = Make();
    EXPECT_EQ(again.LowestDegree, 2) << lo << " " << hi;
    EXPECT_EQ(again.HighestDegree, 2);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(again.EnableFlags[i], i == 1) << i;
    Close();
  }
}

// ---- drawing ------------------------------------------------------------------------------------

int CountColour(const TBitmap& b, TColor colour, int x0, int x1) {
  int n = 0;
  for (int x = std::max(0, x0); x <= std::min(b.Width() - 1, x1); ++x)
    for (int y = 0; y < b.Height(); ++y) n += b.GetPixel(x, y) == colour;
  return n;
}

TEST_F(GuessWinTest, ColourChangesRecolourTheCurvesAtOnce) {
  TPlotGWin& w = Make();
  CopyBounded(w.Item(0).text[1], kItemTextSize, "x-3");
  CopyBounded(w.Item(1).text[1], kItemTextSize, "3-x");
  CompileItem(w, 0);
  CompileItem(w, 1);
  w.Inv->LastUsedIndex = 1;
  // Each triple names a colour's slot in the table, the change code sent for it, and the item
  // whose pen must follow.
  for (auto [role, code, item] : {std::tuple{8, 20, 0}, std::tuple{13, 21, 1}}) {
    w.ColourIndexTable[role] = 12;
    w.ColorChanged(code);
    EXPECT_EQ(w.Item(item).pen.color, 12);
    // The change must mark the layer as out of date by itself; PaintItems would hide the omission,
    // so this is checked before it.
    EXPECT_FALSE(w.LayerUpToDate[kItemLayer]);
    const TBitmap& b = PaintItems();
    EXPECT_GT(CountColour(b, w.PaletteColor(12), 0, kWidth), 100) << code;
    w.ColourIndexTable[role] = 5 + role;
  }
}

TEST_F(GuessWinTest, AnAsymptoteOnTheYAxisShowsOnlyWithTheAxesHidden) {
  TPlotGWin& w = Make();
  Empty();
  Script({2, 0, 1, 1, 2});
  MakeTrigExample(w, 8);
  ASSERT_EQ(Text(), "-2csc(2x)+1");
  const std::vector<long double> nodes = Values(w.VerticalAsymptotes);
  // The poles of csc(2x) are multiples of pi / 2, four on each side of zero up to 6.283, so index
  // 4 is the one at zero and index 5 is at 1.5708.
  ASSERT_EQ(nodes.size(), 9u);
  EXPECT_NEAR(nodes[4], 0, 1e-12L);
  CompileItem(w, 0);
  const TColor dots = w.PaletteColor(w.ColourIndexTable[11]);
  // The second column is a control: its dots must show while those on the axis do not, which rules
  // out a picture without asymptotes.
  const int zero = w.WorldToScreenX(0), half = w.WorldToScreenX(nodes[5]);
  w.AxesShown = 1;
  w.AxisChoice = 3;
  const TBitmap& shown = PaintItems();
  // One column on either side is counted too, to allow for rounding of the position.
  EXPECT_EQ(CountColour(shown, dots, zero - 1, zero + 1), 0);
  EXPECT_GT(CountColour(shown, dots, half - 1, half + 1), 50);
  w.AxesShown = 0;
  const TBitmap& hidden = PaintItems();
  EXPECT_GT(CountColour(hidden, dots, zero - 1, zero + 1), 50);
  // Only the y axis lies under it: with the x axis alone, or the polar
  // half-axis, it is drawn.
  w.AxesShown = 1;
  // The choice of both axes, 3, was tried above; of the remaining ones only 2 puts the y axis over
  // the asymptote.
  for (auto [mode, drawn] : {std::pair{1, true}, std::pair{2, false}, std::pair{4, true}}) {
    w.AxisChoice = static_cast<int16_t>(mode);
    const TBitmap& b = PaintItems();
    EXPECT_EQ(CountColour(b, dots, zero - 1, zero + 1) > 50, drawn) << mode;
  }
}

// ---- pictures ---------------------------------------------------------------------------------

struct EmfFacts {
  int32_t frame[4] = {};
  std::vector<int32_t> penWidths;
};

// Puts four bytes together, lowest first, so 26 00 00 00 in hexadecimal is 38. Going through
// uint8_t keeps a byte above 127 from turning negative, and the top byte is shifted unsigned to
// avoid overflow. The caller must make sure that four bytes are there.
int32_t Le32(const std::string& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                              static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

EmfFacts ReadEmf(const std::string& path) {
  const std::string b = Bytes(path);
  EmfFacts f;
  // The frame rectangle fills bytes 24 to 39 of the header, so a shorter file gives empty facts.
  if (b.size() < 40) return f;
  for (int k = 0; k < 4; ++k) f.frame[k] = Le32(b, 24 + 4 * k);
  // Each record starts with its type and its size in bytes, and adding the size leads to the next
  // one.
  for (size_t at = 0; at + 8 <= b.size();) {
    const int32_t type = Le32(b, at), size = Le32(b, at + 4);
    // A size below the eight bytes of type and size would stall the walk or turn it back.
    if (size < 8) break;
    // In a pen record the width follows type, size, handle and style, at offset 16.
    if (type == 38 && at + 20 <= b.size()) f.penWidths.push_back(Le32(b, at + 16));  // EMR_CREATEPEN
    at += static_cast<size_t>(size);
  }
  return f;
}

TEST_F(GuessWinTest, TheMetafileIsRecordedAtWindowSizeWhateverTheOption) {
  TPlotGWin& w = Make();
  EmfFacts facts[2];
  for (int high = 0; high < 2; ++high) {
    w.HighResEmf = static_cast<uint8_t>(high);
    const std::string path = Path("g" + std::to_string(high) + ".emf");
    ChooseExportFile(path);
    ASSERT_TRUE(testhooks::SendCommand(&w, 370));
    ASSERT_TRUE(std::filesystem::exists(path));
    facts[high] = ReadEmf(path);
    const std::string svg = Path("g" + std::to_string(high) + ".svg");
    // An outside converter must be able to read the file, which checks more than the few fields
    // taken by ReadEmf.
    ASSERT_EQ(std::system(("emf2svg-conv -i " + path + " -o " + svg + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(svg));
  }
  // The export must leave the user's option as it was set.
  EXPECT_EQ(w.HighResEmf, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(facts[1].frame[k], facts[0].frame[k]) << k;
  // Two empty lists would compare equal, so at least one pen is required first.
  EXPECT_FALSE(facts[0].penWidths.empty());
  EXPECT_EQ(facts[1].penWidths, facts[0].penWidths);
}

// The tick numbers of a picture: every text placed twice at one spot would
// show as a bolder number.
template <class Matches>
std::map<std::string, int> Placements(const std::string& text, const std::regex& re, Matches key) {
  std::map<std::string, int> seen;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) ++seen[key(*it)];
  return seen;
}

TEST_F(GuessWinTest, PicturesCarryTheCreatorAndEachTickNumberOnce) {
  TPlotGWin& w = Make();
  w.AxesShown = 1;
  w.NumberOptions = 3;
  const std::string svg = Path("g.svg"), eps = Path("g.eps");
  ASSERT_TRUE(ExportSvgAtWindowSize(w, svg));
  ASSERT_TRUE(ExportEpsAtScaleOne(w, eps));
  const std::string s = Bytes(svg), e = Bytes(eps);
  EXPECT_NE(s.find("Dravik Guess plotter"), std::string::npos);
  EXPECT_NE(e.find("Dravik Guess plotter"), std::string::npos);
  EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0);
  EXPECT_EQ(std::system(("rsvg-convert -o " + Path("g.png") + " " + svg).c_str()), 0);
  EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + eps + " >/dev/null 2>&1").c_str()), 0);
  const std::regex svgText("<text[^>]*x=\"([^\"]*)\"[^>]*y=\"([^\"]*)\"[^>]*>([^<]*)</text>");
  const auto svgSeen =
      Placements(s, svgText, [](const std::smatch& m) { return m[1].str() + "," + m[2].str() + ":" + m[3].str(); });
  // At least four keys are required, as an expression that found nothing would let the loop below
  // pass unseen.
  EXPECT_GE(svgSeen.size(), 4u);
  for (const auto& [key, n] : svgSeen) EXPECT_EQ(n, 1) << key;
  // Takes the point before moveto and the string shown after it, with at most 80 characters
  // between them and no opening bracket, so that a point is not paired with a later string.
  const std::regex epsText("([-0-9.]+ [-0-9.]+) moveto[^(]{0,80}\\(([^)]*)\\) show");
  const auto epsSeen =
      Placements(e, epsText, [](const std::smatch& m) { return m[1].str() + ":" + m[2].str(); });
  EXPECT_GE(epsSeen.size(), 4u);
  for (const auto& [key, n] : epsSeen) EXPECT_EQ(n, 1) << key;

  const std::string tex = Path("g.tex");
  ChooseExportFile(tex);
  // The answer has to wait in the queue before the command below opens the dialog.
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
    d.Click(251);
    d.Click(1);
  });
  boxes.clear();
  ASSERT_TRUE(testhooks::SendCommand(&w, 70));
  EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo TeX"});
  const std::string t = Bytes(tex);
  const std::regex texPut("\\\\put \\{([^}]*)\\}[^\\n]* at ([^\\r\\n]*)");
  const auto texSeen =
      Placements(t, texPut, [](const std::smatch& m) { return m[2].str() + ":" + m[1].str(); });
  EXPECT_GE(texSeen.size(), 4u);
  for (const auto& [key, n] : texSeen) EXPECT_EQ(n, 1) << key;
}

}  // namespace
