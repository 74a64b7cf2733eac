// The roulette and evolute dialogs, the left-button item choice and the
// point coordinates dialog on a 2D window.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "interp/evaluate_entry.h"
#include "platform/keys.h"
#include "win2d/derived_curves.h"
#include "win2d/point_dialogs.h"
#include "win2d/roulette_evolute_dlgs.h"
#include "win2d/tests/tool_dialog_fixture.h"

namespace {

// A 2D window that counts the texts it evaluates.
class CountingPlot2Win : public TPlot2Win {
 public:
  CountingPlot2Win() : TPlot2Win(nullptr, "semnome1.kv2") {}
  // Counts the call before forwarding it, so a text that fails to evaluate is counted too; value
  // and result are those of the base window.
  int EvaluateText(const char* text, long double* value) override {
    ++evaluations;
    return TPlot2Win::EvaluateText(text, value);
  }
  int evaluations = 0;
};

// The base of the dialog tests in this file. The window itself belongs to windows; counting and
// roulette are plain pointers kept so that tests can read the evaluation count and the dialog's
// own numbers, which the driver does not show.
class CurveDialogsTest : public ToolDialogTest {
 protected:
  // Goes straight to Plot2Test::SetUp and then puts its own counting window into windows. The raw
  // pointer is taken before the move, because w is empty afterwards. UpdateView comes last so that
  // it works from the new centre and half extents, a view from -5 to 5 both ways.
  void SetUp() override {
    Plot2Test::SetUp();
    auto w = std::make_unique<CountingPlot2Win>();
    w->FormatVersion = 55;
    ASSERT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    counting = w.get();
    windows.push_back(std::move(w));
    Win().ViewCentre = {0, 0};
    Win().HalfExtents = {5, 5};
    Win().UpdateView();
  }
  testhooks::DialogDriver OpenRoulette() {
    roulette = new TRoulDlg(Win());
    return Open(roulette, Win().RouletteDialog);
  }
  int Last() const { return windows.back()->Inv->LastUsedIndex; }

  CountingPlot2Win* counting = nullptr;
  TRoulDlg* roulette = nullptr;
};

// Nothing is typed, so the item shows what the dialog offers by itself: T from 0 to 2 pi, start 0,
// radius and arm 1, and button 251 chosen, which is stored as flag55 = 1.
TEST_F(CurveDialogsTest, TheRouletteDefaultsRollOneTurnOnTheLeft) {
  const int f = Explicit("0");
  auto d = OpenRoulette();
  EXPECT_EQ(d.Caption(), "cicloides");
  EXPECT_TRUE(d.IsChecked(251));
  d.Click(91);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Last(), f + 1);
  const PlotItem& r = Win().Item(f + 1);
  EXPECT_EQ(r.kind, 207);
  EXPECT_EQ(r.derivedOp, kRouletteOp);
  EXPECT_EQ(r.sourceA, f);
  EXPECT_EQ(r.rangeLo[0], 0);
  EXPECT_NEAR(static_cast<double>(r.rangeHi[0]), 2 * M_PI, 1e-15);
  EXPECT_EQ(r.aux[0], 0);
  EXPECT_EQ(r.aux[1], 1);
  EXPECT_EQ(r.aux[2], 1);
  EXPECT_EQ(r.flag55, 1);
  // The dialog stays usable after an add: with 252 chosen, the second click appends another item,
  // read through Last(), and this one has flag55 = 0.
  d.Click(252);
  d.Click(91);
  EXPECT_EQ(Win().Item(Last()).flag55, 0);
}

struct RouletteCase {
  const char* name;
  const char* tmin;
  const char* start;
  const char* tmax;
  const char* radius;
  const char* arm;
  bool added;
};

class RouletteDataTest : public CurveDialogsTest, public ::testing::WithParamInterface<RouletteCase> {};

// All five fields are typed before the click, so each case depends on its own row and not on the
// defaults. A refused row must both leave the inventory as it was and show the message; an
// accepted one adds one item and shows no box.
TEST_P(RouletteDataTest, InconsistentDataAreRefusedWith406) {
  const RouletteCase& c = GetParam();
  const int f = Explicit("0");
  auto d = OpenRoulette();
  d.Type(211, c.tmin);
  d.Type(212, c.start);
  d.Type(213, c.tmax);
  d.Type(214, c.radius);
  d.Type(215, c.arm);
  d.Click(91);
  EXPECT_EQ(Last(), c.added ? f + 1 : f);
  EXPECT_EQ(boxes.empty(), c.added);
  if (!c.added) EXPECT_TRUE(BoxSaid("dados inconsistentes"));
}

// The rows mark out the rule: t min below t max, start inside the interval with both ends allowed,
// and a radius above zero. The arm may be zero or negative. In emptyInterval the start equals both
// ends, so only the empty interval can be the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    Data, RouletteDataTest,
    ::testing::Values(RouletteCase{"emptyInterval", "1", "1", "1", "1", "1", false},
                      RouletteCase{"startBelow", "0", "-0.5", "1", "1", "1", false},
                      RouletteCase{"startAbove", "0", "1.5", "1", "1", "1", false},
                      RouletteCase{"startAtMin", "0", "0", "1", "1", "1", true},
                      RouletteCase{"startAtMax", "0", "1", "1", "1", "1", true},
                      RouletteCase{"zeroRadius", "0", "0", "1", "0", "1", false},
                      RouletteCase{"negativeRadius", "0", "0", "1", "-1", "1", false},
                      RouletteCase{"zeroArm", "0", "0", "1", "1", "0", true},
                      RouletteCase{"negativeArm", "0", "0", "1", "1", "-2", true}),
    [](const auto& info) { return info.param.name; });

// The fields are read in order and reading stops at the first that fails: "1+" costs one
// evaluation and one box, and the "7" in t max is never looked at.
TEST_F(CurveDialogsTest, ABadMinimumIsTheOnlyTextEvaluated) {
  Explicit("0");
  auto d = OpenRoulette();
  d.Type(211, "1+");
  d.Type(213, "7");
  // Reset just before the click, so that evaluations made while the dialog opened or was filled in
  // do not count.
  counting->evaluations = 0;
  d.Click(91);
  EXPECT_EQ(counting->evaluations, 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Last(), 0);
  // What was typed stays; t max keeps its last good value.
  EXPECT_EQ(d.Text(213), "7");
  EXPECT_EQ(roulette->TMax, 0);
}

// Each value goes into its member as soon as it is read, before the data are compared. Start 3
// lies outside 0.5 to 1, so the click is refused, yet the three numbers stay. Radius is still 0
// because the refusal comes before its text is read.
TEST_F(CurveDialogsTest, ReadFieldsKeepTheirNewValuesAfterAnError) {
  Explicit("0");
  auto d = OpenRoulette();
  d.Type(211, "0.5");
  d.Type(212, "3");
  d.Type(213, "1");
  d.Click(91);
  EXPECT_TRUE(BoxSaid("dados inconsistentes"));
  EXPECT_EQ(roulette->TMin, 0.5L);
  EXPECT_EQ(roulette->Start, 3);
  EXPECT_EQ(roulette->TMax, 1);
  EXPECT_EQ(roulette->Radius, 0);
}

TEST_F(CurveDialogsTest, AFullInventoryRefusesRouletteAndEvolute) {
  Explicit("x^2");
  // Lowering the limit to the last used index leaves no free slot without having to fill the
  // inventory.
  Win().Inv->LastAllowedIndex = Win().Inv->LastUsedIndex;
  auto r = OpenRoulette();
  r.Click(91);
  auto e = Open(new TEvolDlg(Win()), Win().EvoluteDialog);
  e.Click(91);
  EXPECT_EQ(Last(), 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("não há mais espaço"), std::string::npos);
  EXPECT_NE(boxes[1].find("não há mais espaço"), std::string::npos);
}

// The evolute of y = x^2 is x = -4t^3, y = 3t^2 + 1/2, so t = 1 gives (-4, 3.5). Tree 0 holds x
// and tree 1 holds y; 'T' - '@' is 20, the variable's number.
TEST_F(CurveDialogsTest, TheEvoluteOfTheParabola) {
  const int f = Explicit("x^2");
  auto e = Open(new TEvolDlg(Win()), Win().EvoluteDialog);
  EXPECT_EQ(e.Caption(), "evoluta");
  e.Click(91);
  ASSERT_EQ(Last(), f + 1);
  const PlotItem& it = Win().Item(f + 1);
  EXPECT_EQ(it.kind, ItemKind::Parametric);
  EXPECT_EQ(it.derivedOp, kEvoluteOp);
  long double x = 0, y = 0;
  ASSERT_TRUE(EvaluateTreeAt(Win().Interp, it.tree[0], 'T' - '@', 1, &x));
  ASSERT_TRUE(EvaluateTreeAt(Win().Interp, it.tree[1], 'T' - '@', 1, &y));
  EXPECT_NEAR(static_cast<double>(x), -4, 1e-15);
  EXPECT_NEAR(static_cast<double>(y), 3.5, 1e-15);
}

TEST_F(CurveDialogsTest, TheRouletteEditsKeepWhatWasTypedWhenHidden) {
  Explicit("0");
  auto d = OpenRoulette();
  d.Type(214, "2.5");
  d.PressKey(VK_ESCAPE);
  EXPECT_TRUE(roulette->DialogHidden);
  roulette->Show(SW_SHOW);
  EXPECT_EQ(d.Text(214), "2.5");
  d.Click(2);
  EXPECT_TRUE(roulette->DialogHidden);
  EXPECT_TRUE(roulette->GetHandle());
}

// ---- left-button data ----------------------------------------------------------------

struct ClickItemCase {
  const char* name;
  // The item index handed to the dialog; -1 stands for no item.
  int16_t clickItem;
  bool noItem;
  int selection;
  // What the caller's variable holds once the dialog has closed, even if the user chose nothing.
  int16_t after;
};

class ClickItemTest : public CurveDialogsTest, public ::testing::WithParamInterface<ClickItemCase> {};

// The checks are registered before Execute, which returns only after the dialog has closed. The
// dialog works on the caller's click variable, so the result is read from there and not from
// Execute.
TEST_P(ClickItemTest, OpensOnTheWindowsClickItem) {
  const ClickItemCase& c = GetParam();
  for (int k = 0; k < 5; ++k) Explicit("x+" + std::to_string(k));
  int16_t click = c.clickItem;
  testhooks::AnswerDialog("LBDATA", [&](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "dados botão esquerdo");
    EXPECT_EQ(d.Items(295).size(), 5u);
    EXPECT_EQ(d.Items(295)[1], "y = x+1");
    EXPECT_EQ(d.IsChecked(251), c.noItem);
    EXPECT_EQ(d.IsChecked(252), !c.noItem);
    EXPECT_EQ(d.Selection(295), c.selection);
    d.Close();
  });
  TLBDatDlg dlg(Win(), "LBDATA", click);
  dlg.Execute();
  EXPECT_EQ(click, c.after);
}

// With five items the valid indices are 0 to 4. Index 40 is treated as no item: the list falls
// back to entry 0, button 251 is checked and the variable becomes -1.
INSTANTIATE_TEST_SUITE_P(Items, ClickItemTest,
                         ::testing::Values(ClickItemCase{"third", 3, false, 3, 3},
                                           ClickItemCase{"none", -1, true, 0, -1},
                                           ClickItemCase{"beyondTheItems", 40, true, 0, -1}),
                         [](const auto& info) { return info.param.name; });

// With 251 chosen, selecting entry 2 leaves click at -1; choosing 252 then takes the entry
// selected at that moment. While 252 is chosen a new selection counts at once. Going back to 251
// gives -1 but keeps the list's selection, so the last click on 252 brings 4 back.
TEST_F(CurveDialogsTest, AnEntryCountsOnlyWithTheButtonBesideIt) {
  for (int k = 0; k < 5; ++k) Explicit("x+" + std::to_string(k));
  int16_t click = -1;
  testhooks::AnswerDialog("LBDATA", [&](testhooks::DialogDriver& d) {
    d.Select(295, 2);
    EXPECT_EQ(click, -1);
    d.Click(252);
    EXPECT_EQ(click, 2);
    d.Select(295, 4);
    EXPECT_EQ(click, 4);
    d.Click(251);
    EXPECT_EQ(click, -1);
    d.Click(252);
    d.Close();
  });
  TLBDatDlg dlg(Win(), "LBDATA", click);
  dlg.Execute();
  EXPECT_EQ(click, 4);
}

// ---- point coordinates ---------------------------------------------------------------

class PointCoordinatesTest : public CurveDialogsTest {
 protected:
  // Runs the dialog once on point and returns its answer: 1 for accepted, 2 for cancelled, 999 for
  // delete. The answer function must be registered first, as Execute blocks until it has closed
  // the dialog. With inView set, a point outside the window's view is refused.
  int Run(bool deleteButton, bool inView, std::function<void(testhooks::DialogDriver&)> answer) {
    testhooks::AnswerDialog("LAGPT", std::move(answer));
    TEditCoorDlg dlg(Win(), "LAGPT", point, deleteButton, inView);
    return dlg.Execute();
  }
  // Both values are exact in binary, so tests can compare with EXPECT_EQ to show that the point
  // was not touched.
  LdVec2 point{1.5L, -2.0L};
};

TEST_F(PointCoordinatesTest, ShowsThePointWithTheWindowsDecimals) {
  Win().Decimals = 4;
  const int r = Run(false, false, [](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "coordenadas");
    EXPECT_EQ(d.Text(211), "1.5000");
    EXPECT_EQ(d.Text(212), "-2.0000");
    EXPECT_FALSE(d.IsVisible(52));
    d.Type(211, "pi");
    d.Type(212, "1/4");
    d.Click(1);
  });
  EXPECT_EQ(r, 1);
  EXPECT_NEAR(static_cast<double>(point.x), M_PI, 1e-15);
  EXPECT_EQ(point.y, 0.25L);
}

// Neither text compiles, so an attempt to read them would show a box. Button 52 has to close the
// dialog without one and leave the point alone.
TEST_F(PointCoordinatesTest, DeleteAnswers999WithoutReading) {
  const int r = Run(true, false, [](testhooks::DialogDriver& d) {
    EXPECT_TRUE(d.IsVisible(52));
    d.Type(211, "1+");
    d.Type(212, "(");
    d.Click(52);
  });
  EXPECT_EQ(r, 999);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(point.x, 1.5L);
}

struct CancelCase {
  const char* name;
  bool escape;
};

class CancelTest : public PointCoordinatesTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, CancelAndEscapeLeaveThePoint) {
  const bool escape = GetParam().escape;
  const int r = Run(true, false, [escape](testhooks::DialogDriver& d) {
    d.Type(211, "7");
    if (escape)
      d.PressKey(VK_ESCAPE);
    else
      d.Click(2);
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(point.x, 1.5L);
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelTest,
                         ::testing::Values(CancelCase{"button", false}, CancelCase{"escape", true}),
                         [](const auto& info) { return info.param.name; });

struct ViewCase {
  const char* name;
  const char* x;
  const char* y;
  bool accepted;
  const char* message;
};

class PointInViewTest : public PointCoordinatesTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(PointInViewTest, AnErrorKeepsTheDialogOpenAndThePoint) {
  const ViewCase& c = GetParam();
  // The view as the window fitted it to its area, made round for the test.
  Win().ViewBox = {-5, 5, -4, 4};
  // Noted inside the answer, since an accepted point has closed the dialog by then. A refused one
  // is cancelled by hand, or Execute would not return.
  bool stayed = false;
  const int r = Run(false, true, [&](testhooks::DialogDriver& d) {
    d.Type(211, c.x);
    d.Type(212, c.y);
    d.Click(1);
    stayed = d.IsOpen();
    if (stayed) d.Click(2);
  });
  EXPECT_EQ(stayed, !c.accepted);
  EXPECT_EQ(r, c.accepted ? 1 : 2);
  if (c.accepted) {
    EXPECT_EQ(point.x, 5);
  } else {
    EXPECT_EQ(point.x, 1.5L);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
  }
}

// The border belongs to the view: (5, -4) is its lower right corner and is accepted, while
// 5.000001 is not. In badY the x text is good, yet point.x stays 1.5: the point is written only
// when both coordinates have been read.
INSTANTIATE_TEST_SUITE_P(
    Points, PointInViewTest,
    ::testing::Values(ViewCase{"onTheBorder", "5", "-4", true, ""},
                      ViewCase{"justOutside", "5.000001", "0", false, "fora dos limites"},
                      ViewCase{"badY", "5", "1+", false, ""},
                      ViewCase{"badX", "(", "1", false, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
