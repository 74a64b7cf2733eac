// The item editor's OK through the dialog hook: each refusal with its
// message and the dialog left open on the user's text, the change code,
// what reaches the item, the window's new-item defaults, and cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "items/inventory/tests/item_editor_fixture.h"
#include "items/orbit_record.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "shell/col_win.h"
#include "shell/palette.h"

namespace {

using testhooks::DialogDriver;
using ItemEditorOkTest = EditorFixture<EditorTestWin>;

// Loads string 400 + code, so code 6 reads string 406. The tests compare a shown box with this
// text instead of repeating the wording in each row.
std::string Message(int code) {
  char text[128] = "";
  LoadString(400 + code, text);
  return text;
}

// Kind 209 is edited in template EQUA309 and kind 226 shares EQUA208. Every other kind uses its
// own number, so 201 gives "EQUA201".
std::string TemplateOf(int kind) {
  return "EQUA" + std::to_string(kind == 209 ? 309 : kind == 226 ? 208 : kind);
}

// What the editor may write into an item, to see that a refusal or a
// cancel wrote nothing.
struct Snapshot {
  // The texts are copied as strings because an item's buffers can be written in place. A stored
  // pointer would then compare equal even after its characters had changed.
  std::vector<std::string> texts;
  std::vector<long double> values;
  std::vector<int> ints;
  explicit Snapshot(const PlotItem& it) {
    // A text without a buffer is recorded as empty, so a null text and an empty one count as the
    // same.
    for (const char* t : it.text) texts.emplace_back(t ? t : "");
    values = {it.rangeLo[0], it.rangeLo[1], it.rangeHi[0], it.rangeHi[1], it.tableFrom, it.tableTo};
    for (long double a : it.aux) values.push_back(a);
    // A refusal or cancel is judged only by the fields gathered here. A new field that the
    // editor's OK writes has to be added, or a stray write to it goes unnoticed.
    ints = {it.density, it.gridU, it.gridV, it.opt14, it.opt16, it.opt18, it.opt24, it.opt26, it.opt30, it.opt32,
            it.opt36, it.opt117, it.opt119, it.order, it.frontColor, it.backColor, it.pen.color, it.pen.width,
            it.pen.style, it.visible, it.rangeLocked, it.flag49, it.flag50, it.flag51, it.flag52, it.flag53,
            it.flag55, it.flag56, it.periodicFlag, it.polarFlag, it.polynomialFlag, it.flag60};
  }
  // The long doubles are compared exactly, with no tolerance: an untouched item must give back the
  // very same values. A NaN in any of them would make even an untouched item differ.
  bool operator==(const Snapshot& o) const { return texts == o.texts && values == o.values && ints == o.ints; }
};

// Writes into the item's existing buffer, so text k must already have one. Longer strings are cut
// to kItemTextSize - 1 characters.
void SetText(PlotItem& it, int k, const std::string& s) { std::snprintf(it.text[k], kItemTextSize, "%s", s.c_str()); }

// A text of n characters that evaluates to 0 (digit runs are one number).
std::string Zeros(size_t n) { return std::string(n, '0'); }
// n characters summing ones: "1+1+...".
std::string Ones(size_t n) {
  // Each "+1" adds two characters, so the start fixes the parity: Ones(5) is "1+1+1" and Ones(4)
  // is "11+1". The exact length holds from n = 1 on; n = 0 still returns "11".
  std::string s = n % 2 ? "1" : "11";
  while (s.size() < n) s += "+1";
  return s;
}

using ItemSetup = std::function<void(EditorTestWin&, PlotItem&)>;
using Actions = std::function<void(DialogDriver&)>;

// Items that open valid, by kind; a row changes what it needs.
void Defaults(PlotItem& it) {
  // Kinds without a case keep what InitPlotItem left. Their rows supply the rest, as the 220 rows
  // do with text 2 and the change-code test does with the interval of 206.
  switch (it.kind) {
    case 201:
      // Text 1 is the formula shown in edit 212. Text 6 is the interval, its two halves joined by
      // a semicolon and shown in edits 221 and 223.
      SetText(it, 1, "x^2");
      SetText(it, 6, "-1;1");
      break;
    case 203:
      SetText(it, 0, "cos(t)");
      SetText(it, 1, "sin(t)");
      SetText(it, 6, "0;1");
      break;
    case 204:
      // Text 4 keeps the equation as typed, with its equals sign. On OK the editor derives the
      // difference it puts in text 2.
      SetText(it, 4, "x^2+y^2=1");
      break;
    case 205:
      for (int k = 0; k < 4; ++k) SetText(it, k, std::to_string(k));
      break;
    case 207:
      SetText(it, 6, "0;6");
      // These are the values behind edits 235 and 236. The first must be positive, since a typed 0
      // is refused with code 14.
      it.aux[1] = 1;
      it.aux[2] = 1;
      break;
    case 208:
      SetText(it, 0, "1");
      SetText(it, 1, "1");
      SetText(it, 2, "0");
      break;
    case 210:
      SetText(it, 0, "y");
      SetText(it, 1, "-x");
      break;
    case 218:
      SetText(it, 0, "N");
      SetText(it, 1, "1/N^2");
      it.gridU = 1;
      it.gridV = 10;
      it.opt24 = 3;
      break;
    case 304:
      SetText(it, 0, "cos(t)");
      SetText(it, 1, "sin(t)");
      SetText(it, 2, "t");
      // A space curve needs text 2 for its third coordinate and keeps its interval in text 4, not
      // in text 6 as the plane curves do.
      SetText(it, 4, "0;1");
      break;
    case 225:
      SetText(it, 0, "1");
      SetText(it, 4, "0,0");
      SetText(it, 5, "1,0");
      SetText(it, 6, "0;1");
      break;
    case 301:
    case 302:
      SetText(it, 2, "1");
      // Both parameters run from -2 to 2. The refusal row that types -3 into edit 224 relies on
      // this: -3 lies below the start -2, so the bounds are reversed.
      for (int p = 0; p < 2; ++p) it.rangeLo[p] = -2, it.rangeHi[p] = 2;
      break;
    case 307:
      // opt24 tells what sort of profile is turned: 205 is a segment given by four texts, while
      // kImplicitProfile, used further down, takes an equation in text 3.
      it.opt24 = 205;
      for (int k = 0; k < 4; ++k) SetText(it, k, std::to_string(k));
      break;
    case 316:
      SetText(it, 3, "1");
      break;
    case 401:
      SetText(it, 0, "z^2");
      break;
    default:
      break;
  }
}

struct Refusal {
  const char* what;
  int kind;
  // Runs after Defaults and before the dialog opens, so what it sets is part of the state that the
  // refusal must leave alone.
  ItemSetup setup;
  Actions act;
  // The box is compared with this message only when the code is above 0. With 0 or less, a row
  // would check just that both OKs show the same text.
  int code;
  int keptId;  // an edit whose typed text must still be there
};

TEST_F(ItemEditorOkTest, EachRefusalShowsOneMessageAndKeepsTheDialogAndTheItem) {
  // A 201 that is not locked is drawn over the window's own x range whatever interval is typed.
  // The rows about end marks and interval order therefore lock it first.
  auto locked = [](EditorTestWin&, PlotItem& it) { it.rangeLocked = 1; };
  auto none = [](EditorTestWin&, PlotItem&) {};
  // Several rows hold two faults at once to fix which one is reported. A bad formula wins over a
  // count of 0, and a pen width that cannot be read wins over that count too. In the roulette
  // block the later edit's error replaces the earlier one, so 108 is shown and not 14.
  const std::vector<Refusal> rows = {
      {"circle, size empty", 201, locked, [](DialogDriver& d) { d.Click(252); d.Type(216, ""); }, 6, 212},
      {"circle, size 20", 201, locked, [](DialogDriver& d) { d.Click(252); d.Type(216, "20"); }, 17, 216},
      {"end arrow, size 0", 201, locked, [](DialogDriver& d) { d.Click(256); d.Type(217, "0"); }, 17, 217},
      {"end equals start", 201, locked, [](DialogDriver& d) { d.Type(221, "1"); d.Type(223, "1"); }, 6, 223},
      {"end below start", 203, none, [](DialogDriver& d) { d.Type(221, "2"); d.Type(223, "1"); }, 6, 221},
      {"start below the log x range", 201,
       [](EditorTestWin& w, PlotItem& it) {
         // With log axes on, a start of 0.01 is refused although it lies below the end 1, because
         // it falls under the window's log range. The loop puts the mode back to 0 for the next
         // row.
         w.LogAxesMode = 1;
         it.rangeLocked = 1;
       },
       [](DialogDriver& d) { d.Type(221, "0.01"); }, 6, 221},
      {"empty formula", 201, none, [](DialogDriver& d) { d.Type(212, ""); }, 9, 212},
      {"bad formula", 201, none, [](DialogDriver& d) { d.Type(212, "x+(2"); }, 108, 212},
      {"formula before a bad count", 201, none,
       [](DialogDriver& d) {
         d.Type(212, "x+(2");
         d.Type(215, "0");
       },
       108, 215},
      {"density 0", 201, none, [](DialogDriver& d) { d.Type(215, "0"); }, 17, 215},
      {"density above 10000", 203, none, [](DialogDriver& d) { d.Type(215, "10001@"); }, 17, 215},
      {"density saturating", 201, none, [](DialogDriver& d) { d.Type(215, "99999999999999999999"); }, 17, 215},
      {"pen width's own error first", 201, none,
       [](DialogDriver& d) {
         d.Type(215, "0");
         d.Type(227, "(");
       },
       108, 227},
      {"pen width 31", 201, none, [](DialogDriver& d) { d.Type(227, "31"); }, 17, 227},
      {"surface of 100 x 100", 301, none,
       [](DialogDriver& d) {
         d.Type(216, "100");
         d.Type(217, "100");
       },
       17, 216},
      {"surface, v-bounds reversed", 301, none, [](DialogDriver& d) { d.Type(224, "-3"); }, 6, 224},
      {"integral in a surface", 301, none, [](DialogDriver& d) { d.Type(213, "intt(x*t,0,1)"); }, 17, 213},
      {"series term a+b", 218, none, [](DialogDriver& d) { d.Type(211, "a+b"); }, 1, 211},
      {"series 100..200", 218, none,
       [](DialogDriver& d) {
         d.Type(216, "100");
         d.Type(217, "200");
       },
       17, 217},
      {"series 5..3", 218, none,
       [](DialogDriver& d) {
         d.Type(216, "5");
         d.Type(217, "3");
       },
       6, 216},
      {"implicit curve without =", 204, none, [](DialogDriver& d) { d.Type(218, "x^2+y^2"); }, 112, 218},
      {"implicit curve with nothing after =", 204, none, [](DialogDriver& d) { d.Type(218, "x^2+y^2="); }, 112, 218},
      {"field length [2", 210, none, [](DialogDriver& d) { d.Type(225, "[2"); }, 6, 225},
      {"field length 0.1", 210, none, [](DialogDriver& d) { d.Type(225, "0.1"); }, 17, 225},
      {"field length 4000", 210, none, [](DialogDriver& d) { d.Type(225, "4000"); }, 17, 225},
      {"field length with a bad letter", 210, none, [](DialogDriver& d) { d.Type(225, "2@z"); }, 1, 225},
      {"roulette radius 0", 207, none, [](DialogDriver& d) { d.Type(235, "0"); }, 14, 235},
      {"roulette: the block's last failure", 207, none,
       [](DialogDriver& d) {
         d.Type(235, "0");
         d.Type(236, "(");
       },
       108, 235},
      {"intrinsic start of one part, held to the end of the values", 225, none,
       [](DialogDriver& d) { d.Type(225, "1"); }, 9, 225},
      {"segment profile without a comma", 307, none, [](DialogDriver& d) { d.Type(211, "max(1;2)"); }, 6, 211},
      {"segment profile part too long", 307, none,
       [](DialogDriver& d) { d.Type(212, Zeros(256) + "," + "1"); }, 17, 212},
      {"316 radius of 250 characters", 316, none, [](DialogDriver& d) { d.Type(214, Ones(250)); }, 17, 214},
      {"implicit equation of 255 characters", 204, none,
       [](DialogDriver& d) { d.Type(218, "x=" + Ones(253)); }, 17, 218},
      {"interval halves of 200 characters", 203, none,
       [](DialogDriver& d) {
         // The second half ends in 1, so the interval runs from 0 to 1 and its order is right.
         // Only the length can be refused: 200 + 1 + 200 = 401 characters once the halves are
         // joined.
         d.Type(221, Zeros(200));
         d.Type(223, Zeros(199) + "1");
       },
       17, 221},
      {"revolution count 0", 307, none, [](DialogDriver& d) { d.Type(216, "0@2"); }, 17, 216},
      {"decorated revolution too fine", 307, none,
       [](DialogDriver& d) {
         d.Type(216, "40@2");  // (2 x 40 + 3)(80 + 1) > 6000; (40 + 1)(80 + 1) is not
         // The two products are 83 x 81 = 6723 and 41 x 81 = 3321, so the pair is refused only
         // because the decoration more than doubles the first count.
         d.Type(217, "80");
       },
       17, 217},
  };
  // All rows share one window. Each adds an item of its own, and the window fields a row may
  // change are set again at the top of the loop.
  for (const Refusal& r : rows) {
    SCOPED_TRACE(r.what);
    win->LogAxesMode = 0;
    win->Dimension = r.kind > 300 ? 3 : 2;
    boxes.clear();
    const int i = Add(r.kind);
    Defaults(It(i));
    r.setup(*win, It(i));
    // Taken after Defaults and the row's setup, so that any later difference comes from the
    // dialog.
    const Snapshot before(It(i));
    std::string typed;
    bool stayed = false;
    Open(i, TemplateOf(r.kind), [&](DialogDriver& d, TEditExmpDlg&) {
      r.act(d);
      // Read after the row's typing and before OK. The kept edit need not be the faulty one: some
      // rows watch a neighbouring edit to see that a refusal does not refill the other fields.
      typed = d.Text(r.keptId);
      d.Click(1);
      stayed = d.IsOpen();
      EXPECT_EQ(d.Text(r.keptId), typed);
      // Again: the same refusal, read afresh.
      d.Click(1);
      EXPECT_TRUE(d.IsOpen());
    });
    EXPECT_TRUE(stayed);
    // Two OKs must give exactly two boxes, one for each refusal. This is an ASSERT because the
    // next lines index boxes; a failure here ends the whole test, not just the row.
    ASSERT_EQ(boxes.size(), 2u);
    if (r.code > 0) EXPECT_EQ(boxes[0], Message(r.code));
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_TRUE(Snapshot(It(i)) == before);
    // 99 is the fixture's starting value and is not set again in this loop, so a change code
    // written by any earlier row would show up here as well.
    EXPECT_EQ(result, 99u);
    // Reading the fields compiles expressions in the window's interpreter. A refusal part of the
    // way through must not leave a tree behind there.
    EXPECT_EQ(win->Interp.CompiledTree, nullptr);
  }
}

// The refusal test reads its expected texts from the same string table as the program, so it
// cannot notice a wrong entry. These literals pin the wording itself.
TEST_F(ItemEditorOkTest, StringsOfTheEditorsErrors) {
  const std::pair<int, const char*> rows[] = {{1, "não foi possível compreender"},
                                              {6, "dados inconsistentes"},
                                              {9, "nada a fazer"},
                                              {14, "valor positivo?"},
                                              {17, "fora dos limites"},
                                              {112, "faltam ="}};
  for (const auto& [code, text] : rows) EXPECT_EQ(Message(code), text) << code;
}

// Two faults are met one after the other in a single dialog: the first OK stops at the formula,
// the second at the count 0, and the third goes through. The two boxes counted afterwards belong
// to the first two.
TEST_F(ItemEditorOkTest, ACorrectedFieldIsAcceptedOnTheNextOk) {
  const int i = Add(201);
  Defaults(It(i));
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
    d.Type(212, "sin(");
    d.Click(1);
    ASSERT_TRUE(d.IsOpen());
    d.Type(212, "sin(x)");
    d.Type(215, "0");
    d.Click(1);
    ASSERT_TRUE(d.IsOpen());
    d.Type(215, "30");
    d.Click(1);
    EXPECT_FALSE(d.IsOpen());
  });
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_STREQ(It(i).text[1], "sin(x)");
  EXPECT_EQ(It(i).density, 30);
  // The codes combine as bits. A formula alone gives 5 and a density alone gives 4, and together
  // they give 5 | 4 = 5, where a sum would be 9.
  EXPECT_EQ(result, 5u);
  EXPECT_EQ(win->Interp.CompiledTree, nullptr);
}

// The codes are sums of bits: a new pen width is 2, a new density 4, a new formula 4 + 1 = 5, and
// end points added to a segment 8 + 4 = 12. A code of 0 means that OK changed nothing.
TEST_F(ItemEditorOkTest, ChangeCodesOfSingleEdits) {
  struct Row {
    const char* what;
    int kind;
    Actions act;
    uint32_t code;
  };
  const std::vector<Row> rows = {
      {"nothing", 201, [](DialogDriver&) {}, 0},
      {"formula", 201, [](DialogDriver& d) { d.Type(212, "x^3"); }, 5},
      {"density", 201, [](DialogDriver& d) { d.Type(215, "40"); }, 4},
      {"pen width", 201, [](DialogDriver& d) { d.Type(227, "3"); }, 2},
      {"pen width with @", 201, [](DialogDriver& d) { d.Type(227, "4@"); }, 2},
      {"periodic", 201, [](DialogDriver& d) { d.Click(272); }, 7},
      {"locked, same interval", 201, [](DialogDriver& d) { d.Click(271); }, 4},
      {"segment with end points", 205, [](DialogDriver& d) { d.Click(275); }, 12},
      {"segment style", 205, [](DialogDriver& d) { d.Click(253); }, 2},
      {"line unchanged", 208, [](DialogDriver&) {}, 0},
      {"parametric polar", 203, [](DialogDriver& d) { d.Click(276); }, 7},
      {"parametric arrow size", 203, [](DialogDriver& d) { d.Type(235, "30"); }, 4},
      {"integral's interval, never 1", 206,
       [](DialogDriver& d) {
         // Check 271 locks the interval and the next line moves its end from 1 to 2. Both edits
         // together still give just 4, without the bit 1 that a new formula brings.
         d.Click(271);
         d.Type(223, "2");
       },
       4},
      {"intrinsic start, 4 only", 225, [](DialogDriver& d) { d.Type(225, "1,1"); }, 4},
      {"field style", 210, [](DialogDriver& d) { d.Click(253); }, 4},
      {"field length's letter", 210, [](DialogDriver& d) { d.Type(225, "1.5@B"); }, 5},
      {"surface whole bounds, sombrear", 301, [](DialogDriver& d) { d.Click(272); }, 2},
      {"surface grid", 301, [](DialogDriver& d) { d.Click(276); }, 6},
      {"surface bound", 301, [](DialogDriver& d) { d.Type(222, "-1"); }, 4},
      {"surface formula", 301, [](DialogDriver& d) { d.Type(213, "x*y"); }, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    win->Dimension = r.kind > 300 ? 3 : 2;
    boxes.clear();
    // Set again for each row so that a 0 written by OK can be told from a result that was not
    // written at all.
    result = 99;
    const int i = Add(r.kind);
    Defaults(It(i));
    // Defaults has no case for 206, and the row needs a start and an end to edit.
    if (r.kind == 206) SetText(It(i), 6, "-1;1");
    // The item starts hidden. A confirmed change must show it again, while an OK that changed
    // nothing must leave it hidden.
    It(i).visible = 0;
    EXPECT_EQ(Open(i, TemplateOf(r.kind), [&](DialogDriver& d, TEditExmpDlg&) {
                r.act(d);
                d.Click(1);
              }),
              IDOK);
    // If OK is refused, the fixture cancels the dialog and the return value is no longer IDOK.
    // Printing the first box then tells which refusal it was.
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(result, r.code);
    EXPECT_EQ(It(i).visible, r.code != 0 ? 1 : 0);
    EXPECT_EQ(win->Interp.CompiledTree, nullptr);
  }
}

TEST_F(ItemEditorOkTest, PenWidthWithAtBecomesTheDefaultWidth) {
  const int i = Add(201);
  Defaults(It(i));
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
    d.Type(227, "3");
    d.Click(1);
  });
  // A plain number changes this item only, so the window's default is still 1 after the item took
  // 3.
  EXPECT_EQ(win->NewItem.PenWidth, 1);
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
    // The number goes to the item, the @ also makes it the default width, and the question mark
    // after it switches on the item's polarFlag. All three are checked below.
    d.Type(227, "4@?");
    d.Click(1);
  });
  EXPECT_EQ(It(i).pen.width, 4);
  EXPECT_EQ(It(i).polarFlag, 1);
  EXPECT_EQ(win->NewItem.PenWidth, 4);
}

TEST_F(ItemEditorOkTest, PenColourAndTheDefaultColour) {
  const int i = Add(201);
  Defaults(It(i));
  It(i).pen.color = 9;
  // Picked and the colour window left open: the colour becomes the default.
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
    d.Click(208);
    win->ColorWindow->PickCell(2, 3);
    d.Click(1);
  });
  EXPECT_EQ(result, 2u);
  // Kept for the second session, which has to end on another colour while the default returns to
  // -1, meaning that no colour is fixed.
  const int16_t picked = It(i).pen.color;
  EXPECT_NE(picked, 9);
  EXPECT_EQ(win->NewItem.FixedColor, picked);
  // Picked and the window closed: new items take the rotating colours again.
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
    d.Click(208);
    win->ColorWindow->PickCell(4, 1);
    win->HideColorWindow();
    d.Click(1);
  });
  EXPECT_EQ(result, 2u);
  EXPECT_NE(It(i).pen.color, picked);
  EXPECT_EQ(win->NewItem.FixedColor, -1);
  // The same index with another palette colour counts as a change.
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
    // Inverting all 24 colour bits is certain to give another colour while the item's index stays
    // the same. It is done with the dialog open, so the change falls between opening and OK.
    win->Palette[PaletteSlot(It(i).pen.color)] ^= 0x00FFFFFF;
    d.Click(1);
  });
  EXPECT_EQ(result, 2u);
}

TEST_F(ItemEditorOkTest, WhatReachesTheItem) {
  struct Row {
    const char* what;
    int kind;
    ItemSetup setup;
    Actions act;
    std::function<void(EditorTestWin&, PlotItem&)> check;
  };
  // Each row's check runs after the dialog has closed. Interpreter variables and new-item defaults
  // carry over from row to row, so rows that test a linked letter first set its variable to 0.
  const std::vector<Row> rows = {
      {"a new free curve takes the window's x range", 201, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) { d.Type(221, "-1"); },
       [](EditorTestWin& w, PlotItem& it) {
         // The typed interval survives only as text: the range really drawn is that of the view
         // box, because the curve is not locked.
         EXPECT_EQ(it.rangeLo[0], w.ViewBox.xmin);
         EXPECT_EQ(it.rangeHi[0], w.ViewBox.xmax);
         EXPECT_STREQ(it.text[6], "-1;1");
       }},
      {"a locked curve's interval text and table", 201, [](EditorTestWin&, PlotItem& it) { it.rangeLocked = 1; },
       [](DialogDriver& d) {
         d.Type(221, "-pi");
         d.Type(223, "2*pi");
         d.Click(252);
         d.Type(216, "4");
         d.Click(273);
       },
       [](EditorTestWin&, PlotItem& it) {
         EXPECT_STREQ(it.text[6], "-pi;2*pi");
         EXPECT_NEAR(static_cast<double>(it.tableFrom), -3.14159265, 1e-8);
         EXPECT_NEAR(static_cast<double>(it.rangeHi[0]), 6.2831853, 1e-6);
         EXPECT_EQ(it.aux[15], 4);  // solid: check 273 was off and got clicked
       }},
      {"hollow end arrow", 201, [](EditorTestWin&, PlotItem& it) { it.rangeLocked = 1; },
       [](DialogDriver& d) {
         d.Click(256);
         d.Type(217, "5");
       },
       [](EditorTestWin&, PlotItem& it) {
         // The sign of the stored size carries the filling. Here check 273 stays off and 5 is
         // stored as -5, while the row before clicks it and stores its 4 as positive.
         EXPECT_EQ(it.aux[4], -5);
         EXPECT_EQ(it.aux[16], 0);
       }},
      {"nenhuma: the size is not read", 201, [](EditorTestWin&, PlotItem& it) { it.rangeLocked = 1; },
       [](DialogDriver& d) {
         d.Click(251);
         // This text would be refused if it were read. No box appears, which shows that edit 216
         // is skipped while radio 251 is on.
         d.Type(216, "junk(");
       },
       [](EditorTestWin&, PlotItem& it) { EXPECT_EQ(it.aux[15], 0); }},
      {"periodic start 2@A", 201,
       [](EditorTestWin& w, PlotItem& it) {
         it.periodicFlag = it.flag51 = 1;
         w.Interp.SetVariable(1, 0);
       },
       [](DialogDriver& d) {
         // The part before the @ is the value and the letter after it is the parameter that
         // receives it. A becomes 2 and the interval text keeps the letter, giving "A;5" and not
         // "2;5".
         d.Type(221, "2@A");
         d.Type(223, "5");
       },
       [](EditorTestWin& w, PlotItem& it) {
         EXPECT_STREQ(it.text[6], "A;5");
         EXPECT_EQ(w.Interp.GetVariable(1), 2);
         EXPECT_EQ(it.rangeLo[0], w.ViewBox.xmin);  // drawn over the whole view
       }},
      {"implicit curve as a difference, traces out of date", 204, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) { d.Type(218, "x^2=y"); },
       [](EditorTestWin&, PlotItem& it) {
         EXPECT_STREQ(it.text[4], "x^2=y");
         // The equation is turned into right side minus left side, with the left in brackets so
         // that the minus applies to the whole of it.
         EXPECT_STREQ(it.text[2], "y-(x^2)");
         EXPECT_EQ(it.flag56, 1);
       }},
      {"a 302 gets its turns", 302, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) {
         // From 0 to 20 is 20 / 6.283 = 3.18 turns, stored as 3.
         d.Type(221, "0");
         d.Type(223, "20");
       },
       [](EditorTestWin&, PlotItem& it) { EXPECT_EQ(it.opt24, 3); }},
      {"a 302 from 0 to 1e7 clamps its turns", 302, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) {
         // 10000000 / 6.283 is about 1.59 million turns. The stored count stops at 32767, the
         // largest signed 16-bit value.
         d.Type(221, "0");
         d.Type(223, "10000000");
       },
       [](EditorTestWin&, PlotItem& it) { EXPECT_EQ(it.opt24, 32767); }},
      {"a map kind gets opt26 4", 401, [](EditorTestWin&, PlotItem&) {}, [](DialogDriver&) {},
       [](EditorTestWin&, PlotItem& it) { EXPECT_EQ(it.opt26, 4); }},
      {"a point list counts its numbers", 215, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) { d.Type(214, "1 2 -3.5 x 4"); },
       [](EditorTestWin&, PlotItem& it) {
         // The x is passed over without an error and the reading goes on, so the 4 behind it is
         // counted: 1, 2, -3.5 and 4.
         EXPECT_EQ(it.opt36, 4);
         EXPECT_EQ(it.numbers[2], -3.5L);
       }},
      {"segment profile with commas in brackets", 307, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) {
         // Only a comma outside brackets divides the two parts, so this gives "max(1,2)" and "3".
         // Cutting at the first comma would leave "max(1".
         d.Type(211, "max(1,2),3");
         d.Type(212, "0,min(4,5)");
       },
       [](EditorTestWin&, PlotItem& it) {
         EXPECT_STREQ(it.text[0], "max(1,2)");
         EXPECT_STREQ(it.text[1], "3");
         EXPECT_STREQ(it.text[2], "0");
         EXPECT_STREQ(it.text[3], "min(4,5)");
         EXPECT_EQ(it.flag56, 1);
       }},
      {"revolution count, decoration and linked bound", 307,
       [](EditorTestWin& w, PlotItem&) { w.Interp.SetVariable(2, 0); },
       [](DialogDriver& d) {
         // The number before the @ is the user's count and the one after it the decoration, stored
         // separately as 20 and 12.
         d.Type(216, "20@12");
         d.Type(221, "0.5@B");
       },
       [](EditorTestWin& w, PlotItem& it) {
         EXPECT_EQ(it.userGridU, 20);
         EXPECT_EQ(it.opt26, 12);
         EXPECT_EQ(it.aux[6], 0.5L);
         // The last two decimal digits of aux[3] hold the number of the linked parameter, 2 for B.
         // The test leaves the higher digits open.
         EXPECT_EQ(static_cast<int>(it.aux[3]) % 100, 2);
         EXPECT_EQ(w.Interp.GetVariable(2), 0.5L);  // the linked parameter takes the bound
       }},
      {"316 radius into the three coordinates", 316, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) { d.Type(214, "2+u"); },
       [](EditorTestWin&, PlotItem& it) {
         // The radius is put in brackets before it is multiplied in. Without them
         // "2+usin(u)cos(t)" would scale only the second term.
         EXPECT_STREQ(it.text[0], "(2+u)sin(u)cos(t)");
         EXPECT_STREQ(it.text[2], "(2+u)cos(u)");
       }},
      {"parametric interval moves the table", 203, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) { d.Type(223, "3"); },
       [](EditorTestWin&, PlotItem& it) {
         EXPECT_EQ(it.tableFrom, 0);
         EXPECT_EQ(it.tableTo, 3);
         EXPECT_STREQ(it.text[6], "0;3");
       }},
      {"roulette's derived values", 207, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) {
         d.Type(235, "2");
         d.Type(236, "3");
       },
       [](EditorTestWin&, PlotItem& it) {
         // Edits 235 and 236 hold 2 and 3, and the item also keeps the values worked out from
         // them: 1/2 = 0.5 and 3/2 = 1.5.
         EXPECT_EQ(it.aux[3], 0.5L);
         EXPECT_EQ(it.aux[4], 1.5L);
       }},
      {"field length in brackets with its letter", 210,
       [](EditorTestWin& w, PlotItem&) { w.Interp.SetVariable(3, 0); },
       [](DialogDriver& d) {
         d.Type(225, "[2.5@C]");
         d.Type(226, "12");
       },
       [](EditorTestWin& w, PlotItem& it) {
         // The length is stored in tenths, so 2.5 becomes 25. The letter C is stored as 3 in
         // opt32, and the brackets are remembered in flag55.
         EXPECT_EQ(it.opt18, 25);
         EXPECT_EQ(it.opt32, 3);
         EXPECT_EQ(it.flag55, 1);
         EXPECT_EQ(it.opt14, 12);
         EXPECT_EQ(w.NewItem.FieldLength, 25);
         EXPECT_EQ(w.NewItem.FieldColumns2D, 12);
       }},
      {"n-th order and its default", 220, [](EditorTestWin&, PlotItem& it) { it.order = 3; SetText(it, 2, "x"); },
       [](DialogDriver& d) { d.Click(256); },
       [](EditorTestWin& w, PlotItem& it) {
         EXPECT_EQ(it.order, 6);
         EXPECT_EQ(w.NewItem.NthOrder, 6);
       }},
      {"n-th order with no radio on keeps its order", 220,
       [](EditorTestWin&, PlotItem& it) { it.order = 0; SetText(it, 2, "x"); }, [](DialogDriver&) {},
       [](EditorTestWin&, PlotItem& it) { EXPECT_EQ(it.order, 0); }},
      {"segment arrows with no radio on keep theirs", 205, [](EditorTestWin&, PlotItem& it) { it.opt32 = 9; },
       [](DialogDriver&) {}, [](EditorTestWin&, PlotItem& it) { EXPECT_EQ(it.opt32, 9); }},
      {"segment arrows and their size default", 205, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) {
         d.Click(257);
         d.Type(235, "25");
       },
       [](EditorTestWin& w, PlotItem& it) {
         EXPECT_EQ(it.opt32, 3);
         // The stored size differs from the typed one: 25 arrives as 15, and that same 15 becomes
         // the window's default.
         EXPECT_EQ(it.opt30, 15);
         EXPECT_EQ(w.NewItem.ArrowSize[1], 15);
       }},
      {"polynomial point size and its points shown", 213, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) {
         d.Type(225, "7");
         d.Click(272);
       },
       [](EditorTestWin&, PlotItem& it) {
         EXPECT_EQ(it.opt14, 7);
         EXPECT_EQ(it.flag55, 1);
         EXPECT_EQ(it.polynomialFlag, 1);
         // OK turns the item from a 213 into a 201, and polynomialFlag is what still marks it as a
         // polynomial. Code that looks at the kind alone sees an ordinary curve.
         EXPECT_EQ(it.kind, 201);
       }},
      {"space curve's interval text in a 3D window", 304, [](EditorTestWin&, PlotItem&) {},
       [](DialogDriver& d) {
         d.Type(223, "2*pi");
         d.Type(219, "300");
       },
       [](EditorTestWin&, PlotItem& it) {
         EXPECT_STREQ(it.text[4], "0;2*pi");
         EXPECT_STREQ(it.text[6], "");
         EXPECT_EQ(it.opt117, 300);
         EXPECT_NEAR(static_cast<double>(it.tableTo), 6.2831853, 1e-6);
       }},
      {"point anchors, size and style defaults", 209,
       [](EditorTestWin&, PlotItem& it) { SetText(it, 0, "1"), SetText(it, 1, "2"); },
       [](DialogDriver& d) {
         d.Type(214, "x/y");
         d.Type(227, "5");
         d.Click(252);
       },
       [](EditorTestWin& w, PlotItem& it) {
         // Each coordinate's anchor takes two bits: x is 1 in the low pair and y is 2 in the next
         // pair, so "x/y" gives 1 + 8 = 9.
         EXPECT_EQ(it.opt24, 1 | (2 << 2));
         EXPECT_EQ(it.pen.style, 1);
         EXPECT_EQ(w.NewItem.PointSize, 5);
         EXPECT_EQ(w.NewItem.PointStyle, 1);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    win->Dimension = r.kind > 300 ? 3 : 2;
    boxes.clear();
    const int i = Add(r.kind);
    Defaults(It(i));
    r.setup(*win, It(i));
    EXPECT_EQ(Open(i, TemplateOf(r.kind), [&](DialogDriver& d, TEditExmpDlg&) {
                r.act(d);
                d.Click(1);
              }),
              IDOK);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    r.check(*win, It(i));
  }
}

// A profile point is stored as two texts but shown as one, joined by a comma. Confirming the shown
// text unread by the user must split it back into the same texts, or the second OK would report a
// change.
TEST_F(ItemEditorOkTest, SegmentProfileShowsWhatItStored) {
  win->Dimension = 3;
  const int i = Add(307);
  Defaults(It(i));
  Open(i, "EQUA307", [&](DialogDriver& d, TEditExmpDlg&) {
    d.Type(211, "max(1,2),3");
    d.Click(1);
  });
  Open(i, "EQUA307", [&](DialogDriver& d, TEditExmpDlg&) {
    EXPECT_EQ(d.Text(211), "max(1,2),3");
    d.Click(1);
  });
  EXPECT_STREQ(It(i).text[0], "max(1,2)");
  EXPECT_EQ(result, 0u);
}

TEST_F(ItemEditorOkTest, SurfacesOfRevolutionConfirmedUnchanged) {
  win->Dimension = 3;
  struct Row {
    const char* what;
    std::function<void(PlotItem&)> set;
    uint32_t code;
  };
  const Row rows[] = {
      // The stored count is the compiled one; the dialog shows the user's,
      // which differs from it, so the surface is compiled again.
      {"decorated",
       [](PlotItem& it) {
         it.opt26 = 2;
         it.userGridU = 20;
         it.gridU = 39;
       },
       1u},
      // Only "0 =" shows: the hidden profile edits are not read.
      {"implicit profile",
       [](PlotItem& it) {
         it.opt24 = kImplicitProfile;
         // Empty texts would be refused if their edits were read, so the accepted OK shows that
         // the hidden edits are skipped.
         SetText(it, 1, "");
         SetText(it, 2, "");
         SetText(it, 3, "x^2+y^2-1");
       },
       0u},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    boxes.clear();
    const int i = Add(307);
    Defaults(It(i));
    r.set(It(i));
    It(i).flag56 = 1;  // bounds in aux: t 0..1, u 0..2
    It(i).aux[7] = 1;
    It(i).aux[10] = 2;
    EXPECT_EQ(Open(i, "EQUA307", [&](DialogDriver& d, TEditExmpDlg&) { d.Click(1); }), IDOK);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(result, r.code);
  }
}

using ItemEditorOk3DTest = EditorFixture<EditorTest3DWin>;

TEST_F(ItemEditorOk3DTest, FrontColourOfASurface) {
  const int i = Add(301);
  Defaults(It(i));
  It(i).frontColor = 14;
  Open(i, "EQUA301", [&](DialogDriver& d, TEditExmpDlg&) {
    d.Click(206);
    win->ColorWindow->PickCell(2, 2);
    d.Click(1);
  });
  EXPECT_EQ(result, 2u);
  EXPECT_NE(It(i).frontColor, 14);
  // The colour picked for role 6 is looked up in entry 6 of the window's index table, and the item
  // must store that same index.
  EXPECT_EQ(It(i).frontColor, win->ColourIndexTable[6]);
  EXPECT_FALSE(win->ColorWindowShown());  // opened by this dialog: hidden with it
  // The test window turns role 6 into 9 unless the editor has raised its request. A single 6
  // therefore shows that the request was raised before the pick, and that there was only one pick.
  EXPECT_EQ(win->picks, (std::vector<int>{6}));
}

TEST_F(ItemEditorOkTest, ImplicitCurvesNewPenReachesItsTraces) {
  const int i = Add(204);
  Defaults(It(i));
  for (int n = 0; n < 3; ++n) {
    auto* rec = new OrbitRecord;
    // Each trace starts with a copy of the item's pen, so a match after OK can only come from the
    // editor writing the new pen into every record.
    rec->orbitPen = It(i).pen;
    rec->next = It(i).orbits;
    It(i).orbits = rec;
  }
  Open(i, "EQUA204", [&](DialogDriver& d, TEditExmpDlg&) {
    d.Click(208);
    win->ColorWindow->PickCell(3, 3);
    d.Type(227, "6");
    d.Click(1);
  });
  // The equation is not retyped here, yet the new pen gives 7, where the same kind of edit on a
  // 201 gives just 2.
  EXPECT_EQ(result, 2u | 1u | 4u);
  int traces = 0;
  for (const OrbitRecord* r = It(i).orbits; r; r = r->next, ++traces) {
    EXPECT_EQ(r->orbitPen.color, It(i).pen.color);
    EXPECT_EQ(r->orbitPen.width, 6);
  }
  // Without this count the loop would also pass if OK had dropped the traces and left an empty
  // list.
  EXPECT_EQ(traces, 3);
}

TEST_F(ItemEditorOkTest, DerivedItemsKeepTheirTexts) {
  struct Row {
    int kind;
    int16_t op;
    int text;  // the one text the item takes
    int edit;
  };
  // Each row names the edit that a derived item still takes and the text it lands in. Everything
  // else typed must be ignored.
  for (const Row r : {Row{201, 110, 6, 221}, Row{203, 76, 5, 234}, Row{203, 12, 6, 221}}) {
    SCOPED_TRACE(r.kind);
    const int i = Add(r.kind);
    Defaults(It(i));
    It(i).derivedOp = r.op;
    It(i).rangeLocked = r.kind == 201;
    SetText(It(i), 0, "1");
    SetText(It(i), 1, "2");
    Open(i, TemplateOf(r.kind), [&](DialogDriver& d, TEditExmpDlg&) {
      if (r.edit == 234) d.Click(271);  // the arrow position is read with its check on
      d.Type(r.edit, "0.5");
      // Not every template has a formula edit for these items. Where there is one, the typed
      // formula must not reach text 1, which has to stay "2".
      if (d.HasControl(212)) d.Type(212, "x+1");
      d.Click(1);
    });
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_STREQ(It(i).text[1], "2");
    // Only the beginning is compared, because an interval text goes on with a semicolon and its
    // other half after the typed 0.5.
    EXPECT_EQ(std::string(It(i).text[r.text]).find("0.5"), 0u) << It(i).text[r.text];
  }
}

TEST_F(ItemEditorOkTest, CancelEscapeAndCloseBoxChangeNothing) {
  const std::vector<std::function<void(DialogDriver&)>> ends = {
      [](DialogDriver& d) { d.Click(2); },
      [](DialogDriver& d) { d.PressKey(VK_ESCAPE); },
      [](DialogDriver& d) { d.Close(); },
  };
  const int i = Add(201);
  Defaults(It(i));
  It(i).rangeLocked = 1;
  // Taken once for all three ways of leaving, so a write by an earlier one would also fail the
  // later passes.
  const Snapshot before(It(i));
  for (const auto& end : ends) {
    result = 99;
    const int16_t fixed = win->NewItem.FixedColor, width = win->NewItem.PenWidth;
    EXPECT_EQ(Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
                d.Type(212, "x^5");
                d.Type(221, "3@A");
                // The @ would make 7 the default width on OK, and the colour pick below would fix
                // the default colour. This is why the defaults are compared as well as the item.
                d.Type(227, "7@");
                d.Click(252);
                d.Type(216, "3");
                d.Click(208);
                win->ColorWindow->PickCell(1, 2);
                end(d);
              }),
              IDCANCEL);
    EXPECT_TRUE(Snapshot(It(i)) == before);
    EXPECT_EQ(result, 99u);
    EXPECT_EQ(win->NewItem.FixedColor, fixed);
    EXPECT_EQ(win->NewItem.PenWidth, width);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(ItemEditorOkTest, ItemReachedByItsIndexAtOk) {
  // The inventory grows while the dialog is open: the item is found again
  // by its index, wherever its record now lives.
  const int i = Add(201);
  Defaults(It(i));
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
    // Growing the inventory may move its records, so a PlotItem reference taken before this call
    // must not be used after it. The test calls It(i) afresh once the dialog has closed.
    ASSERT_TRUE(win->ResizeInventory(win->Inv->LastAllowedIndex + 40, true));
    d.Type(212, "x+7");
    d.Click(1);
  });
  EXPECT_STREQ(It(i).text[1], "x+7");
}

}  // namespace
