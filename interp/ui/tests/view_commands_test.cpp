// The view and axes commands of a plot window as a user reaches them: keys,
// menu entries and their prompts, what the window shows afterwards and
// whether the document counts as changed.
#include <cmath>
#include <string>

#include "interp/ui/tests/view_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"

namespace {

// Drives the view and axes commands of a plot window by key presses and command ids, then checks
// the window's fields, the menu states, the message boxes and whether the item layer was drawn
// anew. A prompt's answer has to be queued before the command that opens the prompt is sent;
// Answer and Confirm also record what the prompt showed. Key notes the redraw counter before the
// key goes out, and ItemLayerRedrawn paints and compares with it. Fields, boxes and records carry
// over from step to step, so the tests reset them by hand, and many case tables rely on what the
// row before stored.
class ViewCommandsTest : public ViewWindowTest {
 protected:
  // The queued answers hold a pointer to this fixture, so one that no prompt took has to go before
  // the fixture does.
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    ViewWindowTest::TearDown();
  }
  // Answers the next one-line prompt with typed; remembers what it showed.
  void Answer(const std::string& typed) {
    // The typed text is captured by copy, because the answer runs later, when the argument may be
    // gone. The prompt is recorded before anything is typed, so the record holds the value it
    // opened with, as caption, label and edit text joined by bars.
    testhooks::AnswerDialog("ONEINPUT", [this, typed](testhooks::DialogDriver& d) {
      shown.push_back(d.Caption() + "|" + d.Text(231) + "|" + d.Text(211));
      d.Type(211, typed);
      d.Click(1);
    });
  }
  // Confirms the next prompt as it stands.
  void Confirm() {
    // Records the edit text alone, without the caption and label that Answer puts in front.
    testhooks::AnswerDialog("ONEINPUT", [this](testhooks::DialogDriver& d) {
      shown.push_back(d.Text(211));
      d.Click(1);
    });
  }
  void Cancel() {
    testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) { d.Click(2); });
  }
  // The window may repaint itself from the loop after the key.
  void Key(int vk, bool ctrl = false) {
    redrawsBeforeKey = win.ItemRedraws;
    testhooks::PressKey(&win, vk, ctrl);
    testhooks::ProcessMessages();
  }
  // Paints the window and tells whether its item layer was drawn anew
  // since the last key, or else since now.
  bool ItemLayerRedrawn() {
    // A key's repaint may already have happened in the message loop: with the counter at 7 before
    // the key and 8 after it, the baseline must be 7. With no key since the last call the field is
    // -1, and only a redraw made by the painting below counts.
    const int before = redrawsBeforeKey >= 0 ? redrawsBeforeKey : win.ItemRedraws;
    redrawsBeforeKey = -1;
    testhooks::PaintToBitmap(&win);
    return win.ItemRedraws != before;
  }
  int redrawsBeforeKey = -1;
  testhooks::MenuItemState Item(int id) { return testhooks::GetMenuItemState(&win, id); }

  std::vector<std::string> shown;
};

// ---- moving and zooming ---------------------------------------------------------------------

TEST_F(ViewCommandsTest, ArrowKeysMoveTheViewByTheStep) {
  Make(501, 401);
  const long double hy = win.HalfExtents.y;
  Key(VK_RIGHT);
  // The step is a fraction of the whole width, not of the half-extent: 1 percent of 10 units is
  // 0.1.
  EXPECT_NEAR(static_cast<double>(win.ViewCentre.x), 0.1, 1e-17);
  EXPECT_EQ(win.ViewCentre.y, 0);
  EXPECT_EQ(win.Modified, 1);

  Answer("50");
  ASSERT_TRUE(testhooks::SendCommand(&win, 321));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "entrada|porcentagem de deslocamento|1.00");
  EXPECT_EQ(win.MoveStep, 0.5L);

  struct Case {
    int key;
    long double dx, dy;
  };
  // At a step of one half a move covers half the view: 0.5 x 10 = 5 across, and 0.5 x 2hy = hy up
  // or down, about 4.002 in this window.
  const Case cases[] = {
      {VK_RIGHT, 5, 0},
      {VK_LEFT, -5, 0},
      {VK_UP, 0, hy},
      {VK_DOWN, 0, -hy},
  };
  for (const Case& c : cases) {
    const LdVec2 before = win.ViewCentre;
    Key(c.key);
    EXPECT_NEAR(static_cast<double>(win.ViewCentre.x - before.x), static_cast<double>(c.dx), 1e-15) << c.key;
    EXPECT_NEAR(static_cast<double>(win.ViewCentre.y - before.y), static_cast<double>(c.dy), 1e-15) << c.key;
    EXPECT_NEAR(static_cast<double>(win.HalfExtents.x), 5, 1e-15);
  }

  // With moving switched off the keys and entries do nothing.
  win.MoveEnabled = 0;
  for (int id : {322, 323, 324, 325}) EXPECT_FALSE(Item(id).enabled) << id;
  const LdVec2 before = win.ViewCentre;
  Key(VK_RIGHT);
  EXPECT_EQ(win.ViewCentre.x, before.x);
}

TEST_F(ViewCommandsTest, PageKeysZoomAndThePreviousViewUndoesThem) {
  Make(501, 401);
  EXPECT_FALSE(Item(111).enabled);
  Key(VK_NEXT);
  EXPECT_NEAR(static_cast<double>(win.HalfExtents.x), 5.5, 1e-15);
  EXPECT_EQ(win.ViewCentre.x, 0);
  EXPECT_TRUE(ItemLayerRedrawn());
  Key(VK_PRIOR);
  // Doubles near 5 lie about 9e-16 apart, so this tolerance demands the same double. The cast
  // rounds away the smaller long double error that zooming out and in by 1.1 may leave.
  EXPECT_NEAR(static_cast<double>(win.HalfExtents.x), 5, 1e-17);
  EXPECT_NEAR(static_cast<double>(win.HalfExtents.y), 5.0 * 401 / 501, 1e-17);
  EXPECT_TRUE(Item(111).enabled);

  win.Modified = 0;
  // Each zoom saved the view it replaced, so the first step back gives 5.5 and the second the
  // original 5. That one is a stored value rather than a computed one, hence the exact comparison.
  // Going back must not mark the document.
  Key('L', true);
  EXPECT_NEAR(static_cast<double>(win.HalfExtents.x), 5.5, 1e-15);
  Key('L', true);
  EXPECT_EQ(win.HalfExtents.x, 5);
  EXPECT_FALSE(Item(111).enabled);
  EXPECT_EQ(win.Modified, 0);
  // A further Ctrl+L is refused by its enabler.
  Key('L', true);
  EXPECT_EQ(win.HalfExtents.x, 5);
}

TEST_F(ViewCommandsTest, ZoomingSquaresCentredViewsAndKeepsBoxScales) {
  Make(400, 200);
  win.SetViewExtents(0, 0, 4, 0, false);
  win.AspectFactor = 2;  // a non-square view by its centre
  win.UpdateView();
  Key(VK_NEXT);
  EXPECT_EQ(win.AspectFactor, 1);
  // Zooming out from 4 gives a half width of 4.4, and the height follows from the window's shape:
  // 4.4 x 200 / 400 = 2.2.
  EXPECT_EQ(win.HalfExtents.y, win.HalfExtents.x * 200 / 400);

  win.SetViewBox(0, 0, 4, 1, true);  // x four times coarser than a square view
  const long double ratio = win.UnitsPerPixel.y / win.UnitsPerPixel.x;
  Key(VK_PRIOR);
  EXPECT_EQ(win.BoxMode, 1);
  // In box mode both half-extents are divided by the same 1.1, so xmax goes from 4 to about 3.636
  // while the ratio of the two scales stays.
  EXPECT_NEAR(static_cast<double>(win.ViewBox.xmax), 4 / 1.1, 1e-15);
  EXPECT_NEAR(static_cast<double>(win.UnitsPerPixel.y / win.UnitsPerPixel.x), static_cast<double>(ratio), 1e-15);
}

TEST_F(ViewCommandsTest, TheZoomFactorPromptTakesFormulas) {
  Make(300, 200);
  struct Case {
    const char* typed;
    long double factor;  // afterwards
    const char* box;     // shown, or ""
  };
  const long double halfPi = std::acos(0.0L);
  // The rows run in order: every refused entry must leave the pi/2 stored by the first one. A tiny
  // positive number such as 1e-17 is refused just as zero is.
  const Case cases[] = {
      {"pi/2", halfPi, ""},
      {"0", halfPi, "valor positivo?"},
      {"-3", halfPi, "valor positivo?"},
      {"1e-17", halfPi, "valor positivo?"},
      {"sin(", halfPi, nullptr},  // the compiler's own message
      {"2", 2, ""},
  };
  for (const Case& c : cases) {
    boxes.clear();
    win.Modified = 0;
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(&win, 108));
    EXPECT_NEAR(static_cast<double>(win.ZoomFactor), static_cast<double>(c.factor), 1e-18) << c.typed;
    // Confirming marks the document even when the value is refused; only the cancelled prompt at
    // the end leaves it unmarked.
    EXPECT_EQ(win.Modified, 1) << c.typed;
    if (!c.box) {
      EXPECT_EQ(boxes.size(), 1u) << c.typed;
    } else if (*c.box) {
      ASSERT_EQ(boxes.size(), 1u) << c.typed;
      EXPECT_EQ(boxes[0], c.box);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.typed;
    }
  }
  EXPECT_EQ(shown[0], "entrada|fator de dilatação|1.10000");

  // Cancelling changes nothing, not even the document.
  win.Modified = 0;
  Cancel();
  ASSERT_TRUE(testhooks::SendCommand(&win, 108));
  EXPECT_EQ(win.ZoomFactor, 2);
  EXPECT_EQ(win.Modified, 0);
}

// The prompts show the whole value, so confirming one unchanged keeps it.
TEST_F(ViewCommandsTest, ConfirmingAPromptUnchangedKeepsLongValues) {
  Make(300, 200);
  struct Case {
    int command;
    int decimals;
    long double value;
    const char* text;
  };
  // 123456789012345678 lies above 2^53 and is no exact double, so showing or reading it through a
  // double would change it. The move step is stored as a fraction but shown as a percentage, with
  // two decimals even though the window's setting is 5.
  const Case cases[] = {
      {108, 15, 100, "100.000000000000000"},
      {108, 5, 1e13L, "10000000000000.00000"},
      {108, 0, 123456789012345678.0L, "123456789012345678"},
      {321, 5, 1e16L, "10000000000000000.00"},
  };
  for (const Case& c : cases) {
    shown.clear();
    win.Decimals = static_cast<int16_t>(c.decimals);
    if (c.command == 108)
      win.ZoomFactor = c.value;
    else
      win.MoveStep = c.value / 100;
    Confirm();
    ASSERT_TRUE(testhooks::SendCommand(&win, c.command));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.text);
    EXPECT_EQ(c.command == 108 ? win.ZoomFactor : win.MoveStep * 100, c.value) << c.text;
  }
  EXPECT_TRUE(boxes.empty());
}

// ---- the look of the axes ---------------------------------------------------------------------

TEST_F(ViewCommandsTest, CtrlEFlipsTheAxesAndThePreviousViewBringsThemBack) {
  Make(300, 200);
  win.AxesShown = 1;
  // The flag was written directly, so the check mark has to be brought in line before it can be
  // tested.
  win.UpdateMenuChecks(false);
  EXPECT_TRUE(Item(109).checked);
  // Brings the item layer up to date, so that a redraw counted later stems from the command and
  // not from the window's first painting.
  testhooks::PaintToBitmap(&win);
  win.Modified = 0;
  Key('E', true);
  EXPECT_EQ(win.AxesShown, 0);
  EXPECT_FALSE(Item(109).checked);
  EXPECT_EQ(win.Modified, 1);
  EXPECT_TRUE(ItemLayerRedrawn());
  // The saved view carries the axes flag with it, so going back sets it to 1 again.
  Key('L', true);
  EXPECT_EQ(win.AxesShown, 1);
  EXPECT_TRUE(Item(109).checked);
  EXPECT_TRUE(ItemLayerRedrawn());
}

TEST_F(ViewCommandsTest, OpaqueTextsAndArrowStyle) {
  Make(300, 200);
  testhooks::PaintToBitmap(&win);
  // Opaque texts: the item layer is redrawn only while it holds axes.
  for (uint8_t axes : {0, 1}) {
    win.AxesShown = axes;
    win.Modified = 0;
    const uint8_t before = win.OpaqueAxisText;
    ASSERT_TRUE(testhooks::SendCommand(&win, 220));
    EXPECT_NE(win.OpaqueAxisText, before);
    EXPECT_EQ(Item(220).checked, win.OpaqueAxisText != 0);
    EXPECT_EQ(win.Modified, 1);
    // The layer with index 0 goes stale in both rounds, while the item layer is redrawn only in
    // the second, so a text change without axes must not cost a redraw of the items.
    EXPECT_FALSE(win.LayerUpToDate[0]);
    EXPECT_EQ(ItemLayerRedrawn(), axes == 1);
  }
  // The arrow style, greyed only when both axes are logarithmic.
  struct Case {
    int32_t logMode;
    bool enabled;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    win.LogAxesMode = c.logMode;
    TCommandEnabler ce(110);
    win.CeAxisArrowFlag(ce);
    EXPECT_EQ(ce.IsEnabled(), c.enabled) << c.logMode;
  }
  // The last case left both axes logarithmic, which disables the arrow entry; the command below
  // needs it enabled.
  win.LogAxesMode = 0;
  win.Modified = 0;
  ASSERT_TRUE(testhooks::SendCommand(&win, 110));
  EXPECT_EQ(win.AxisArrowFlag, 1);
  EXPECT_EQ(win.Modified, 1);
  EXPECT_TRUE(ItemLayerRedrawn());
}

TEST_F(ViewCommandsTest, PenWidthsAreAskedAndChecked) {
  Make(300, 200);
  struct Case {
    int command;
    const char* typed;
    // A pointer to member lets one loop check four different width fields.
    int16_t TDvkWing::*field;
    int16_t expected;
    const char* box;
    bool modified;
  };
  // A screen width may be 0, while a printer width of 0 is stored as 1. The limit is the largest
  // 16-bit value, and it has to be checked before narrowing: 70000 would otherwise wrap to 4464
  // and pass as a width. Refused rows expect what an earlier row stored, such as the 3 for command
  // 150.
  const Case cases[] = {
      {100, "0", &TDvkWing::AxisPenWidth, 0, "", true},
      {100, "0", &TDvkWing::AxisPenWidth, 0, "", false},  // no change
      {101, "0", &TDvkWing::AxisPenWidthPrint, 1, "", true},
      {150, "3", &TDvkWing::GridPenWidth, 3, "", true},
      {151, "0", &TDvkWing::GridPenWidthPrint, 1, "", true},
      {151, "32767", &TDvkWing::GridPenWidthPrint, 32767, "", true},
      {100, "70000", &TDvkWing::AxisPenWidth, 0, "fora dos limites", false},
      {100, "40000", &TDvkWing::AxisPenWidth, 0, "fora dos limites", false},
      {150, "32768", &TDvkWing::GridPenWidth, 3, "fora dos limites", false},
      {101, "-2", &TDvkWing::AxisPenWidthPrint, 1, "valor positivo?", false},
  };
  for (const Case& c : cases) {
    boxes.clear();
    shown.clear();
    win.Modified = 0;
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(&win, c.command));
    EXPECT_EQ(win.*c.field, c.expected) << c.command << " " << c.typed;
    EXPECT_EQ(win.Modified, c.modified ? 1 : 0) << c.command << " " << c.typed;
    if (*c.box) {
      ASSERT_EQ(boxes.size(), 1u) << c.typed;
      EXPECT_EQ(boxes[0], c.box);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.typed;
    }
  }
  // The 5 is typed after the prompt has been recorded, so the record shows the width in force
  // before it.
  Answer("5");
  ASSERT_TRUE(testhooks::SendCommand(&win, 101));
  EXPECT_EQ(shown.back(), "entrada|espessura impressora|1");
  Answer("5");
  ASSERT_TRUE(testhooks::SendCommand(&win, 100));
  EXPECT_EQ(shown.back(), "entrada|espessura tela|0");
}

// The screen widths repaint what shows them: axes only while shown, the
// grid always.
TEST_F(ViewCommandsTest, ScreenWidthsRedrawTheLayerThatShowsThem) {
  Make(300, 200);
  testhooks::PaintToBitmap(&win);
  struct Case {
    int command;
    uint8_t axes;
    const char* typed;
    bool redrawn;
  };
  // The second 150 row expects no redraw because the row before it already stored 4. Command 101
  // sets a printer width, which the screen does not show.
  const Case cases[] = {
      {100, 0, "4", false}, {100, 1, "5", true}, {150, 0, "4", true}, {150, 1, "4", false},  // unchanged
      {101, 1, "6", false},
  };
  for (const Case& c : cases) {
    win.AxesShown = c.axes;
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(&win, c.command));
    EXPECT_EQ(ItemLayerRedrawn(), c.redrawn) << c.command << " " << c.typed;
  }
}

// ---- characters of axis texts -------------------------------------------------------------------

TEST_F(ViewCommandsTest, TheMinusSignPrompt) {
  Make(300, 200);
  testhooks::PaintToBitmap(&win);
  struct Case {
    const char* typed;  // null: cancelled
    uint8_t replaceBefore;
    uint8_t replaceAfter;
    int16_t charAfter;
    bool redrawn;  // and the document modified
    const char* box;
  };
  // Cancelling here is a choice of its own: it switches the replacement off but keeps the code,
  // and changes nothing if it was off already. Retyping 151 after that counts as a change, since
  // the switch goes from 0 to 1. A refused code leaves both the switch and the code alone.
  const Case cases[] = {
      {"150", 0, 1, 150, true, ""},
      {"150", 1, 1, 150, false, ""},
      {"151", 1, 1, 151, true, ""},
      {nullptr, 1, 0, 151, true, ""},
      {nullptr, 0, 0, 151, false, ""},
      {"151", 0, 1, 151, true, ""},  // the same code switched on again
      {"300", 1, 1, 151, false, "fora dos limites"},
      {"31", 0, 0, 151, false, "fora dos limites"},
  };
  for (const Case& c : cases) {
    const std::string name = c.typed ? c.typed : "cancel";
    boxes.clear();
    // Only the switch is set for each row; the code carries over from the row before, which is why
    // the later rows all end with 151.
    win.MinusReplace = c.replaceBefore;
    win.UpdateMenuChecks(false);
    win.Modified = 0;
    if (c.typed)
      Answer(c.typed);
    else
      Cancel();
    ASSERT_TRUE(testhooks::SendCommand(&win, 92));
    EXPECT_EQ(win.MinusReplace, c.replaceAfter) << name;
    EXPECT_EQ(win.MinusChar, c.charAfter) << name;
    EXPECT_EQ(Item(92).checked, c.replaceAfter != 0) << name;
    EXPECT_EQ(win.Modified, c.redrawn ? 1 : 0) << name;
    EXPECT_EQ(ItemLayerRedrawn(), c.redrawn) << name;
    if (*c.box) {
      ASSERT_EQ(boxes.size(), 1u) << name;
      EXPECT_EQ(boxes[0], c.box);
    } else {
      EXPECT_TRUE(boxes.empty()) << name;
    }
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "hifen longo|valor ASCII do novo sinal de menos|150");
}

TEST_F(ViewCommandsTest, ThePiCharacterPrompt) {
  Make(300, 200);
  testhooks::PaintToBitmap(&win);
  struct Case {
    const char* typed;
    int16_t after;
    bool modified;
    bool redrawn;
    const char* box;
  };
  // Retyping the same code leaves the document unmarked but still redraws the item layer. Text
  // that is no number is reported as out of range, and 32 is accepted.
  const Case cases[] = {
      {"227", 227, true, true, ""},
      {"227", 227, false, true, ""},
      {"300", 227, false, false, "fora dos limites"},
      {"abc", 227, false, false, "fora dos limites"},
      {"32", 32, true, true, ""},
  };
  for (const Case& c : cases) {
    boxes.clear();
    win.Modified = 0;
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(&win, 73));
    EXPECT_EQ(win.PiChar, c.after) << c.typed;
    EXPECT_EQ(win.Modified, c.modified ? 1 : 0) << c.typed;
    EXPECT_EQ(ItemLayerRedrawn(), c.redrawn) << c.typed;
    EXPECT_EQ(boxes.size(), *c.box ? 1u : 0u) << c.typed;
  }
  EXPECT_EQ(shown[0], "símbolo pi|usa valores ASCII|112");
  // Unlike the minus sign prompt, cancelling this one keeps the character in use.
  Cancel();
  ASSERT_TRUE(testhooks::SendCommand(&win, 73));
  EXPECT_EQ(win.PiChar, 32);
}

// ---- square units and the standard view -------------------------------------------------------------

TEST_F(ViewCommandsTest, CtrlQSquaresABoxWithTheCoarserScale) {
  struct Case {
    LdBox box;
    LdBox squared;
  };
  const Case cases[] = {
      {{-10, 10, -1, 1}, {-10, 10, -10, 10}},  // x coarser: the width stays
      {{-1, 1, -10, 10}, {-10, 10, -10, 10}},  // y coarser: the width grows
      {{2, 4, 0, 2}, {2, 4, 0, 2}},            // already square
  };
  Make(400, 400);
  for (const Case& c : cases) {
    // Ctrl+Q leaves box mode, so each round has to enter it again. The box is passed as centre and
    // half-extents: -1 to 1 by -10 to 10 becomes centre (0, 0) with halves 1 and 10, and the
    // larger scale of y then widens x to 10.
    win.SetViewBox((c.box.xmin + c.box.xmax) / 2, (c.box.ymin + c.box.ymax) / 2, (c.box.xmax - c.box.xmin) / 2,
                   (c.box.ymax - c.box.ymin) / 2, true);
    EXPECT_TRUE(Item(117).enabled);
    Key('Q', true);
    EXPECT_EQ(win.BoxMode, 0);
    EXPECT_EQ(win.AspectFactor, 1);
    EXPECT_NEAR(static_cast<double>(win.ViewBox.xmin), static_cast<double>(c.squared.xmin), 1e-15);
    EXPECT_NEAR(static_cast<double>(win.ViewBox.xmax), static_cast<double>(c.squared.xmax), 1e-15);
    EXPECT_NEAR(static_cast<double>(win.ViewBox.ymin), static_cast<double>(c.squared.ymin), 1e-15);
    EXPECT_NEAR(static_cast<double>(win.ViewBox.ymax), static_cast<double>(c.squared.ymax), 1e-15);
    EXPECT_FALSE(Item(117).enabled);
  }
  // Greyed in centre mode, even for units that are not square.
  win.AspectFactor = 3;
  win.UpdateView();
  const long double hx = win.HalfExtents.x;
  // The entry is disabled in centre mode, so the key must change neither the factor nor the width.
  Key('Q', true);
  EXPECT_EQ(win.AspectFactor, 3);
  EXPECT_EQ(win.HalfExtents.x, hx);
}

TEST_F(ViewCommandsTest, CtrlRRestoresTheStandardView) {
  Make(800, 200);
  // The settings from here on are mostly given values that differ from the standard ones, so that
  // a field the command forgets, or one it should not touch, shows up below.
  win.SetViewBox(30, 40, 2, 9, true);
  win.AxesShown = 0;
  win.UpdateMenuChecks(false);
  win.PolarSectors = 7;
  win.UnitChar = 100;
  win.DotSizePx = 9;
  win.AxisPenWidth = 4;
  win.GridPenWidthPrint = 6;
  win.TickSizePx = 3;
  win.TickSpacing = {0.5L, 2};
  win.NumberOptions = 4;
  win.XTickDecimals = 13;
  win.GridFlags = GridRect | GridQ1;
  win.XLabelEvery = 3;
  win.XPiLabels = 1;
  win.XPiStacked = 0;
  win.OriginLabelShown = 1;
  win.XLabelsWithTicks = 1;
  testhooks::PaintToBitmap(&win);
  win.Modified = 0;
  Key('R', true);

  EXPECT_EQ(win.ViewBox.xmin, -5);
  EXPECT_EQ(win.ViewBox.xmax, 5);
  // The standard half width is 5, and the height follows from the window's shape: 5 x 200 / 800 =
  // 1.25.
  EXPECT_EQ(win.ViewBox.ymin, -1.25L);
  EXPECT_EQ(win.ViewBox.ymax, 1.25L);
  EXPECT_EQ(win.BoxMode, 0);
  // The history is emptied rather than extended, so the view that was replaced cannot be brought
  // back.
  EXPECT_EQ(win.ViewHistoryHead, nullptr);
  EXPECT_FALSE(Item(111).enabled);
  EXPECT_EQ(win.Modified, 1);
  EXPECT_TRUE(ItemLayerRedrawn());
  // The standard axis settings, and the axes' check mark with them.
  EXPECT_EQ(win.AxesShown, 1);
  EXPECT_TRUE(Item(109).checked);
  EXPECT_EQ(win.TicksShown, 1);
  EXPECT_EQ(win.ArrowsShown, 1);
  EXPECT_EQ(win.AxisNamesShown, 1);
  EXPECT_EQ(win.TickSizePx, 10);
  // A tick of 10 pixels reaches 5 to each side of the axis. The length is kept in world units, so
  // it has to be worked out again from the restored scale.
  EXPECT_EQ(win.TickHalfLength.x, 5 * win.UnitsPerPixel.x);
  EXPECT_EQ(win.TickSpacing.x, 1);
  EXPECT_EQ(win.TickSpacing.y, 1);
  EXPECT_EQ(win.NumberOptions, 3);
  EXPECT_EQ(win.XTickDecimals, 0);
  EXPECT_EQ(win.GridFlags, GridQ1 | GridQ2 | GridQ3 | GridQ4);
  EXPECT_EQ(win.XLabelEvery, 1);
  EXPECT_EQ(win.XPiLabels, 0);
  EXPECT_EQ(win.XPiStacked, 1);
  // What the user chose beyond the view stays.
  EXPECT_EQ(win.PolarSectors, 7);
  EXPECT_EQ(win.UnitChar, 100);
  EXPECT_EQ(win.DotSizePx, 9);
  EXPECT_EQ(win.AxisPenWidth, 4);
  EXPECT_EQ(win.GridPenWidthPrint, 6);
  EXPECT_EQ(win.OriginLabelShown, 1);
  EXPECT_EQ(win.XLabelsWithTicks, 1);

  // The standard view alone neither repaints nor marks the document.
  testhooks::PaintToBitmap(&win);
  win.Modified = 0;
  win.SetViewCentre({1, 1}, 1);
  testhooks::PaintToBitmap(&win);
  // Cleared again after the view was moved, so that a 1 found below could only come from
  // RestoreDefaultView itself.
  win.Modified = 0;
  win.RestoreDefaultView();
  EXPECT_EQ(win.Modified, 0);
  EXPECT_EQ(win.ViewHistoryHead, nullptr);
}

// The menu texts carry the keys that run them.
TEST_F(ViewCommandsTest, TheMenuShowsTheKeys) {
  Make(300, 200);
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {
      {109, "&Eixos\tCtrl+E"},        {106, "&Afastar\tPgDn"},          {107, "A&proximar\tPgUp"},
      {117, "&Quadrado\tCtrl+Q"},     {322, "&Esquerda\tSeta esquerda"}, {323, "&Direita\tSeta direita"},
      {324, "Para &baixo\tSeta para baixo"}, {325, "Para &cima\tSeta para cima"},
      {111, "&Janela anterior\tCtrl+L"}, {103, "&Restaurar\tCtrl+R"},
  };
  // The whole text is compared, the access letter after the ampersand and the key name after the
  // tab included, so a changed key binding needs its menu text and this table changed with it.
  for (const Case& c : cases) EXPECT_EQ(Item(c.id).text, c.text) << c.id;
}

}  // namespace
