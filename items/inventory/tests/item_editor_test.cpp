// The item editor opened on items of every kind through the dialog hook:
// which controls each kind binds, what set-up shows, the interval and
// colour commands, help, cancel and close.
#include "items/inventory/item_editor_dlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/inventory/tests/item_editor_fixture.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "platform/test_hooks.h"
#include "platform/testing/desktop_input.h"
#include "platform/text_edit.h"
#include "services/plot0_win.h"
#include "shell/col_win.h"
#include "shell/edit_rgb_dlg.h"
#include "shell/text_win.h"

namespace {

using testhooks::DialogDriver;

using ItemEditorTest = EditorFixture<EditorTestWin>;
using ItemEditor3DTest = EditorFixture<EditorTest3DWin>;

// Both ends count, so Range(271, 274) gives 271, 272, 273 and 274. When a is above b the result is
// empty.
std::vector<int> Range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

// One expected result: an item kind and the control ids its dialog must bind. The split into
// groups only helps the reader, because the test flattens them; an empty group just holds its
// place, as in row 207, which has radios but no checks.
struct BindingRow {
  int kind;
  std::vector<std::vector<int>> groups;  // edits, checks, radios, statics, extras
};

// Joins the groups in order and keeps duplicates, so an id entered twice in a row would make the
// comparison fail unless the dialog also bound it twice.
std::vector<int> Flat(const BindingRow& r) {
  std::vector<int> all;
  for (const auto& g : r.groups) all.insert(all.end(), g.begin(), g.end());
  return all;
}

// The kinds' rows: edits, checks, radios, statics, then buttons and the
// single statics.
const std::vector<BindingRow>& BindingRows() {
  // Built once, on the first call, so the returned reference stays good for the rest of the run.
  // Row 213 stands for a 201 item with its polynomial flag set, and rows 209 and 226 are tried on
  // the templates of 309 and 208.
  static const std::vector<BindingRow> rows = {
      {201, {{212, 215, 216, 217, 221, 223, 227}, Range(271, 274), Range(251, 256), Range(281, 284), {13, 14}}},
      {202, {{213, 215, 216, 217, 221, 223, 227}, {272, 273, 274}, {251, 252, 254, 255}, Range(281, 284)}},
      {203, {{211, 212, 215, 216, 217, 221, 223, 227, 234, 235}, {271, 273, 274, 276}, {251, 252, 254, 255},
             Range(281, 284), {11}}},
      {204, {{214, 218, 227}, Range(271, 274)}},
      {205, {{211, 212, 213, 214, 227, 235}, {275}, Range(251, 257), Range(281, 284), {11, 239}}},
      {206, {{212, 215, 216, 217, 221, 223, 227}, {271, 273, 274}, Range(251, 256), Range(281, 284), {13, 14}}},
      {207, {{215, 221, 223, 227, 234, 235, 236}, {}, {251, 252}}},
      {208, {{211, 212, 213, 227}, {}, {251, 252, 253}}},
      {209, {{211, 212, 213, 214, 227}, {275}, {251, 252}, {281, 282, 283}}},
      {210, {{211, 212, 214, 215, 225, 226, 227}, {272, 274, 276}, {251, 252, 253}}},
      {211, {{213, 225, 226, 227}, {274}, {251, 252}}},
      {212, {{211, 212}, {271, 274, 276}, {}, {281, 282}}},
      {213, {{212, 215, 221, 223, 225, 227}, {271, 272}}},
      {214, {}},
      {215, {{214, 227}, {}, {}, {281}}},
      {216, {}},
      {218, {{211, 212, 216, 217, 227, 235}, {272, 276}}},
      {220, {{213}, {274}, Range(252, 260)}},
      {221, {}},
      {224, {}},
      {225, {{211, 215, 221, 223, 225, 226, 227}}},
      {226, {{211, 212, 213, 227}, {}, {251, 252, 253}}},
      {301, {{213, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}}},
      {302, {{213, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}}},
      {303, {{211, 212, 213, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}}},
      {304, {{211, 212, 213, 219, 221, 223, 227, 234, 235}, {271}, {}, {}, {11}}},
      {305, {{218, 227}}},
      {306, {{211, 212, 213, 214, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}}},
      {307, {{211, 212, 213, 216, 217, 219, 220, 221, 222, 223, 224, 227, 234, 235, 236}, {272, 274, 275, 276}, {},
             Range(281, 291), {206, 207, 210}}},
      {308, {{211, 212, 213, 214, 215, 216, 219, 227, 235}, {}, Range(251, 254)}},
      {309, {{211, 212, 213, 214, 227}, {275}, {251, 252}, {281, 282, 283}}},
      {310, {{211, 212, 213, 214, 215, 225, 226, 227}, {271, 272, 276}}},
      {311, {}},
      {312, {{211, 212, 213}, {271, 276}}},
      {313, {}},
      {315, {{211, 212, 213, 214, 215, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}}},
      {316, {{214, 216, 217, 219, 220, 221, 222, 223, 224, 227}, {272, 274, 275, 276}}},
      {317, {{218, 227}, {271, 273, 274}}},
      {318, {}},
      {324, {}},
      {325, {{211, 212, 215, 218, 221, 223, 225, 226, 227}}},
      {401, {{211}}},
      {402, {{211, 212}}},
      // No lists: bound to nothing.
      {150, {}},
      {200, {}},
      {227, {}},
      {299, {}},
      {326, {}},
      {399, {}},
      {403, {}},
      {999, {}},
  };
  return rows;
}

// Kinds 209 and 226 are absent because they borrow another kind's template. A caller must map 209
// to 309 and 226 to 208 before asking, or the template checks are skipped for them.
bool HasTemplate(int kind) {
  static const std::set<int> kinds = {201, 202, 203, 204, 205, 206, 207, 208, 210, 211, 212, 213, 215, 218, 220, 225,
                                      301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 312, 315, 316, 325, 401, 402};
  return kinds.count(kind) > 0;
}

// The dialog is only constructed here, never opened: the bound ids and the template can both be
// read straight after the constructor.
TEST_F(ItemEditorTest, EachKindBindsItsRowAndItsTemplateHoldsEveryBoundId) {
  for (const BindingRow& row : BindingRows()) {
    SCOPED_TRACE(row.kind);
    // A polynomial is edited as kind 201, which is also what DialogKind must report. Only the
    // template name keeps the number 213.
    const int kind = row.kind == 213 ? 201 : row.kind;
    const int i = Add(kind);
    if (row.kind == 213) It(i).polynomialFlag = 1;
    std::string templ = "EQUA" + std::to_string(row.kind == 209 ? 309 : row.kind == 226 ? 208 : row.kind);
    // The name string is declared before the dialog and so is destroyed after it, which keeps the
    // character pointer good for the dialog's whole life.
    TEditExmpDlg dlg(win.get(), templ.c_str(), static_cast<int16_t>(i), pos, &result);
    std::vector<int> want = Flat(row), got = dlg.BoundControlIds();
    // Both lists are sorted, so the order of binding does not matter, while a missing, extra or
    // doubled id still shows.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(dlg.DialogKind, kind);
    if (HasTemplate(row.kind == 209 ? 309 : row.kind == 226 ? 208 : row.kind)) {
      const DialogRes* t = dlg.GetTemplate();
      ASSERT_NE(t, nullptr);
      std::set<int> ids;
      for (const auto& c : t->controls) ids.insert(c.id);
      for (int id : want) EXPECT_TRUE(ids.count(id)) << templ << " lacks " << id;
      // OK, Cancel and help are handled as commands and appear in no row, so their presence in
      // each template is checked separately.
      for (int id : {1, 2, 354}) EXPECT_TRUE(ids.count(id)) << templ << " lacks " << id;
    }
    // The item just added is the last one, so stepping LastUsedIndex back by one drops it and the
    // next row starts from the same inventory.
    FreePlotItem(&It(i));
    --win->Inv->LastUsedIndex;
  }
}

// The flag is set inside the hook, which tells a dialog that really opened and was cancelled from
// a call that returned IDCANCEL without showing anything.
TEST_F(ItemEditorTest, EveryTemplateOpensOnItsKindAndCancelsUntouched) {
  for (int kind : {201, 202, 203, 204, 205, 206, 207, 208, 210, 211, 212, 213, 215, 218, 220, 225, 301, 302, 303, 304,
                   305, 306, 307, 308, 309, 310, 312, 315, 316, 325, 401, 402}) {
    SCOPED_TRACE(kind);
    const int i = Add(kind == 213 ? 213 : kind);
    bool opened = false;
    EXPECT_EQ(Open(i, "EQUA" + std::to_string(kind), [&](DialogDriver& d, TEditExmpDlg&) {
                opened = d.IsOpen();
                d.PressKey(VK_ESCAPE);
              }),
              IDCANCEL);
    EXPECT_TRUE(opened);
    FreePlotItem(&It(i));
    --win->Inv->LastUsedIndex;
  }
}

// A test's own template for kinds that have none.
DialogRes PlainTemplate(const char* name) {
  DialogRes d;
  d.name = name;
  d.cx = 120;
  d.cy = 60;
  d.fontFace = "MS Sans Serif";
  d.styles = {"WS_POPUP", "WS_CAPTION", "WS_SYSMENU"};
  for (int id : {1, 2, 354}) {
    DialogControlRes c;
    c.kind = "PUSHBUTTON";
    c.id = id;
    // The three buttons sit side by side at x = 4, 44 and 84. Each is 36 wide, so the last ends at
    // 120, the full width of the dialog.
    c.x = 4 + 40 * (id == 1 ? 0 : id == 2 ? 1 : 2);
    c.y = 40;
    c.cx = 36;
    c.cy = 14;
    d.controls.push_back(c);
  }
  // 211 is an id that many kinds bind. Having it in the template shows that a kind without a list
  // leaves even a familiar control alone.
  DialogControlRes e;
  e.kind = "EDITTEXT";
  e.id = 211;
  e.x = 4;
  e.y = 4;
  e.cx = 100;
  e.cy = 12;
  d.controls.push_back(e);
  return d;
}

// The kinds are picked around the lists: 150 lies below them, 227 in the gap between the 200s and
// the 300s, 326 just past the 300s and 403 just past the 400s.
TEST_F(ItemEditorTest, KindsWithoutListsOpenAndBindNothing) {
  testhooks::AddDialogTemplate(PlainTemplate("EQUATEST"));
  for (int kind : {150, 227, 326, 403}) {
    SCOPED_TRACE(kind);
    const int i = Add(kind);
    bool open = false;
    EXPECT_EQ(Open(i, "EQUATEST", [&](DialogDriver& d, TEditExmpDlg& dlg) {
                open = d.IsOpen();
                EXPECT_TRUE(dlg.BoundControlIds().empty());
                d.Click(354);  // no help title for the kind: the help opens at its start
                d.Click(1);
              }),
              IDOK);
    EXPECT_TRUE(open);
    // OK with nothing bound still closes the dialog normally, but reports no change in result.
    EXPECT_EQ(result, 0u);
  }
}

TEST_F(ItemEditorTest, PointsOnTheSpacePointTemplate) {
  // The separator goes into the captions, as in "(x;y)", so it is fixed here before the dialog
  // builds them.
  win->ListSeparator[0] = ';';
  struct Row {
    const char* what;
    uint8_t complexPoint, polar;
    const char* caption;
    bool yShown;
    const char* firstLabel;
  };
  const Row rows[] = {
      {"cartesian", 0, 0, "ponto (x;y)", true, "x ="},
      {"polar", 0, 1, "ponto (r;t)", true, "r = "},
      {"complex", 1, 0, "ponto z", false, "z = "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const int i = Add(209);
    It(i).flag55 = r.complexPoint;
    It(i).polarFlag = r.polar;
    std::snprintf(It(i).text[0], kItemTextSize, "%s", "1");
    std::snprintf(It(i).text[1], kItemTextSize, "%s", "2");
    // Each coordinate's group takes two bits: 1 in the low pair and 2 in the next make 9, which
    // control 214 must show as "X/Y".
    It(i).opt24 = 1 | (2 << 2);  // x to group 1, y to group 2
    Open(i, "EQUA309", [&](DialogDriver& d, TEditExmpDlg&) {
      EXPECT_EQ(d.Caption(), r.caption);
      // The template is the one for points in space, so set-up has to hide the third coordinate
      // and its label. For a complex point the second pair goes too, leaving a single field for z.
      EXPECT_FALSE(d.IsVisible(213));
      EXPECT_FALSE(d.IsVisible(283));
      EXPECT_EQ(d.IsVisible(212), r.yShown);
      EXPECT_EQ(d.IsVisible(282), r.yShown);
      EXPECT_EQ(d.Text(281), r.firstLabel);
      EXPECT_EQ(d.Text(211), "1");
      EXPECT_EQ(d.Text(214), "X/Y");
    });
  }
}

// The two interval fields serve two pairs of texts: the numbers from rangeLo and rangeHi while the
// curve is free, and the halves of text[6] while it is locked or periodic. Switching must store
// what was typed in one pair before showing the other.
TEST_F(ItemEditorTest, IntervalPairsKeepTheirOwnTexts) {
  // Two decimals and no minimum width make the numbers come out exactly as "-2.00" and "3.00",
  // with no padding to strip.
  win->Decimals = 2;
  win->FieldWidth = 0;
  const int i = Add(201);
  PlotItem& it = It(i);
  it.rangeLo[0] = -2;
  it.rangeHi[0] = 3;
  std::snprintf(it.text[6], kItemTextSize, "%s", "-pi;2*pi");
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg& dlg) {
    // Free: numbers, no markers.
    EXPECT_EQ(d.Text(221), "-2.00");
    EXPECT_EQ(d.Text(223), "3.00");
    EXPECT_FALSE(d.IsVisible(216));
    EXPECT_FALSE(d.IsVisible(281));
    EXPECT_FALSE(d.IsVisible(273));
    // Locked: the two halves and the markers.
    d.Type(221, "-1.5");
    d.Click(271);
    EXPECT_EQ(d.Text(221), "-pi");
    EXPECT_EQ(d.Text(223), "2*pi");
    EXPECT_TRUE(d.IsVisible(216));
    EXPECT_TRUE(d.IsVisible(256));
    d.Type(223, "7*pi");
    // Unlocking brings back "-1.5" as it was typed, not "-1.50": the pair is kept as text and is
    // not read and formatted again. The untouched upper bound still has its set-up form, "3.00".
    d.Click(271);
    EXPECT_EQ(d.Text(221), "-1.5");
    EXPECT_EQ(d.Text(223), "3.00");
    d.Click(271);
    EXPECT_EQ(d.Text(221), "-pi");
    EXPECT_EQ(d.Text(223), "7*pi");
    // Periodic clears the lock, and the lock clears periodic.
    d.Click(272);
    EXPECT_TRUE(d.IsChecked(272));
    EXPECT_FALSE(d.IsChecked(271));
    // Going from locked to periodic stays on the same pair of texts, so the fields and the markers
    // do not change.
    EXPECT_EQ(d.Text(221), "-pi");
    EXPECT_TRUE(d.IsVisible(216));
    d.Click(271);
    EXPECT_TRUE(d.IsChecked(271));
    EXPECT_FALSE(d.IsChecked(272));
    // Starting from locked, the first click turns periodic on and the lock off. The second turns
    // periodic off, which leaves the curve free and brings the numbers back.
    d.Click(272);
    d.Click(272);
    EXPECT_FALSE(d.IsChecked(272));
    EXPECT_EQ(d.Text(221), "-1.5");
    EXPECT_FALSE(d.IsVisible(216));
    EXPECT_EQ(dlg.ShownPair, 0);
  });
  // The hook never presses OK, so the "7*pi" typed above stays in the dialog and the item's text
  // still ends in "2*pi".
  EXPECT_STREQ(It(i).text[6], "-pi;2*pi");
}

// Either flag alone is enough to open on text[6]. The text is cut at the semicolon, so "0;A" gives
// "0" and "A", with the letter shown as written and not replaced by a value.
TEST_F(ItemEditorTest, LockedAndPeriodicCurvesOpenOnTheirIntervalTexts) {
  for (int periodic = 0; periodic <= 1; ++periodic) {
    SCOPED_TRACE(periodic);
    const int i = Add(201);
    It(i).rangeLocked = periodic ? 0 : 1;
    It(i).periodicFlag = static_cast<uint8_t>(periodic);
    It(i).flag51 = static_cast<uint8_t>(periodic);
    std::snprintf(It(i).text[6], kItemTextSize, "%s", "0;A");
    Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
      EXPECT_EQ(d.IsChecked(271), !periodic);
      EXPECT_EQ(d.IsChecked(272), periodic == 1);
      EXPECT_EQ(d.Text(221), "0");
      EXPECT_EQ(d.Text(223), "A");
      EXPECT_TRUE(d.IsVisible(216));
    });
  }
}

// A marker is stored as one signed number: its magnitude is the size and its sign says solid or
// hollow, while the slot it is in says circle or arrow. The signs run opposite ways to no one's
// surprise in the table: 4 and 3 are solid, -4 and -3 are not.
TEST_F(ItemEditorTest, EndMarkersFromTheirStoredValues) {
  struct Row {
    long double circle, arrow;
    const char* size;
    int onRadio;  // of 251..253
    bool solid;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // A size that cuts down to zero counts as no marker, so 0.5 and NaN both give the first radio
  // and an empty field. Huge values are held to the 32-bit range: 1e30 shows 2147483647. With both
  // slots at -1e30 the field shows 4294967296, twice 2147483648.
  const Row rows[] = {
      {-4, 0, "4", 252, false},
      {4, 0, "4", 252, true},
      {0, 3, "3", 253, true},
      {0, -3, "3", 253, false},
      {0, 0, "", 251, false},
      {0.5L, 0, "", 251, false},
      {nan, 0, "", 251, false},
      {1e30L, 0, "2147483647", 252, true},
      {-1e30L, -1e30L, "4294967296", 252, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<double>(r.circle));
    const int i = Add(201);
    // The marker controls are hidden on a free interval, so the curve is locked to bring them into
    // use.
    It(i).rangeLocked = 1;
    It(i).aux[15] = r.circle;
    It(i).aux[3] = r.arrow;
    Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
      EXPECT_EQ(d.Text(216), r.size);
      // Both values set (only a damaged item has that): both radios on.
      const bool both = r.arrow != 0 && r.circle != 0;
      for (int id = 251; id <= 253; ++id) EXPECT_EQ(d.IsChecked(id), id == r.onRadio || (both && id == 253)) << id;
      EXPECT_EQ(d.IsChecked(273), r.solid);
      // The curve's other end has its own radios, and these must stay on their first choice
      // whatever the first end holds.
      EXPECT_TRUE(d.IsChecked(254));
    });
  }
}

// Both kinds lose their arrow controls on logarithmic axes but keep the rest, such as the
// segment's line style at 251 and its end point box at 275.
TEST_F(ItemEditorTest, LogAxesHideArrowControls) {
  win->LogAxesMode = 1;
  const int seg = Add(205);
  Open(seg, "EQUA205", [&](DialogDriver& d, TEditExmpDlg&) {
    for (int id : {11, 239, 235, 254, 255, 256, 257}) EXPECT_FALSE(d.IsVisible(id)) << id;
    EXPECT_TRUE(d.IsVisible(251));
    EXPECT_TRUE(d.IsVisible(275));
  });
  const int par = Add(203);
  Open(par, "EQUA203", [&](DialogDriver& d, TEditExmpDlg&) {
    for (int id : {271, 276, 234, 235, 11}) EXPECT_FALSE(d.IsVisible(id)) << id;
    EXPECT_TRUE(d.IsVisible(211));
  });
  // The same item is opened again on plain axes. The controls return, so hiding is decided at each
  // opening and leaves no mark on the item.
  win->LogAxesMode = 0;
  Open(par, "EQUA203", [&](DialogDriver& d, TEditExmpDlg&) {
    for (int id : {271, 276, 234, 235, 11}) EXPECT_TRUE(d.IsVisible(id)) << id;
  });
}

// A derived curve takes its interval from its source, so the fields are hidden when that source is
// locked. The first item has index 0; -1, 99 and -32768 name no item, and set-up must then treat
// the curve as having no locked source instead of reading outside the inventory.
TEST_F(ItemEditorTest, CurveDerivedFromALockedOneHidesItsInterval) {
  const int source = Add(201);
  It(source).rangeLocked = 1;
  struct Row {
    int16_t sourceA;
    bool hidden;
  };
  for (const Row r : {Row{0, true}, Row{-1, false}, Row{99, false}, Row{-32768, false}}) {
    SCOPED_TRACE(r.sourceA);
    const int i = Add(201);
    It(i).derivedOp = 110;
    It(i).sourceA = r.sourceA;
    Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg&) {
      for (int id : {271, 272, 221, 223, 13, 14}) EXPECT_EQ(d.IsVisible(id), !r.hidden) << id;
    });
  }
}

// The integral's own lock is set too, so the markers would normally show. The locked source
// overrides that: the markers and the lock box go, yet the bounds stay visible.
TEST_F(ItemEditorTest, IntegralOverALockedSourceHasNoMarkersAndAFixedInterval) {
  const int source = Add(201);
  It(source).rangeLocked = 1;
  const int i = Add(206);
  It(i).sourceA = static_cast<int16_t>(source);
  It(i).rangeLocked = 1;
  Open(i, "EQUA206", [&](DialogDriver& d, TEditExmpDlg&) {
    for (int id : {271, 273, 274, 216, 217, 251, 256, 281, 284}) EXPECT_FALSE(d.IsVisible(id)) << id;
    EXPECT_TRUE(d.IsVisible(221));
  });
}

// Help has to choose both a text and a place in it. Kind 206 leads to a different help text from
// the other three rows, and the section is marked by selecting its title.
TEST_F(ItemEditorTest, HelpOpensTheKindsSection) {
  struct Row {
    int kind;
    const char* templ;
    const char* firstLine;
    const char* section;
  };
  const Row rows[] = {
      {213, "EQUA213", "Kurvata - ajuda do menu Equação (plano)", "polinômio"},
      {206, "EQUA206", "Kurvata - ajuda do menu Um item (plano)", "indefinido"},
      {205, "EQUA205", "Kurvata - ajuda do menu Equação (plano)", "segmento"},
      {225, "EQUA225", "Kurvata - ajuda do menu Equação (plano)", "Intrínseca"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    const int i = Add(r.kind);
    Open(i, r.templ, [&](DialogDriver& d, TEditExmpDlg&) { d.Click(354); });
    // The help window outlives the dialog, which has closed by now. The check is an assertion
    // because the lines below read from the window's edit control.
    ASSERT_TRUE(win->HelpWindow->IsWindowVisible());
    const std::string text = win->HelpWindow->Edit->GetText();
    EXPECT_EQ(text.substr(0, text.find('\n')), r.firstLine);
    int s = 0, e = 0;
    // The selection runs from s up to but not including e, so e - s is the length of the selected
    // title.
    win->HelpWindow->Edit->GetSelection(s, e);
    EXPECT_EQ(text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)), r.section);
  }
}

// The point size in opt14 must reach field 225 whether the interval is free or locked. DialogKind
// says 201 here, so the Polynomial flag is what marks the item as a polynomial.
TEST_F(ItemEditorTest, PolynomialShowsItsPointSize) {
  const int i = Add(213);
  It(i).opt14 = 7;
  for (uint8_t locked : {0, 1}) {
    It(i).rangeLocked = locked;
    Open(i, "EQUA213", [&](DialogDriver& d, TEditExmpDlg& dlg) {
      EXPECT_EQ(d.Text(225), "7");
      EXPECT_EQ(dlg.DialogKind, 201);
      EXPECT_EQ(dlg.Polynomial, 1);
    });
  }
}

// The box for end points is offered only while the inventory has room for more items. With a free
// slot the segment opens silently; once it is full, the box is hidden and one message is shown,
// but the segment can still be edited.
TEST_F(ItemEditorTest, SegmentWithAFullInventoryOffersNoEndPoints) {
  const int i = Add(205);
  Open(i, "EQUA205", [&](DialogDriver& d, TEditExmpDlg&) { EXPECT_TRUE(d.IsVisible(275)); });
  EXPECT_TRUE(boxes.empty());
  while (win->Inv->LastUsedIndex < win->Inv->LastAllowedIndex) Add(201);
  Open(i, "EQUA205", [&](DialogDriver& d, TEditExmpDlg&) {
    EXPECT_FALSE(d.IsVisible(275));
    EXPECT_TRUE(d.IsVisible(211));
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "não há mais espaço");
}

TEST_F(ItemEditorTest, OptionNumbersOutsideTheirRadiosSetNone) {
  struct Row {
    int kind;
    const char* templ;
    int16_t opt32, order;
    std::vector<int> radios;
    const char* fieldLength;
  };
  // Segment options count from radio 254, so 9 and -3 would reach 263 and 251, the latter in
  // another group. Orders count from 2 at radio 252, so 0 and 11 fall just outside 252 to 260. For
  // the flow kinds opt32 names a letter; 40, -7 and 24 name none, and the plain length 1.5 is
  // shown.
  const Row rows[] = {
      {205, "EQUA205", 9, 0, Range(254, 257), nullptr},
      {205, "EQUA205", -3, 0, Range(254, 257), nullptr},
      {220, "EQUA220", 0, 0, Range(252, 260), nullptr},
      {220, "EQUA220", 0, 11, Range(252, 260), nullptr},
      {210, "EQUA210", 40, 0, {}, "1.5"},
      {210, "EQUA210", -7, 0, {}, "1.5"},
      {310, "EQUA310", 24, 0, {}, "1.5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.templ) + " " + std::to_string(r.opt32) + " " + std::to_string(r.order));
    const int i = Add(r.kind);
    It(i).opt32 = r.opt32;
    It(i).order = r.order;
    Open(i, r.templ, [&](DialogDriver& d, TEditExmpDlg&) {
      for (int id : r.radios) EXPECT_FALSE(d.IsChecked(id)) << id;
      // The field width is not set in this test, so the number may carry padding, which is trimmed
      // before comparing.
      if (r.fieldLength) EXPECT_EQ(Trim(d.Text(225)), r.fieldLength);
    });
  }
}

TEST_F(ItemEditorTest, RadiosAndFieldLengthFromTheItem) {
  // Letters are numbered from A = 1, so 'B' - '@' is 2. The value 2.375 must appear rounded, next
  // to its letter, as "2.4@B".
  win->Interp.VariableTable['B' - '@'] = 2.375L;
  const int seg = Add(205);
  It(seg).opt32 = 2;
  // The pen style is an offset from radio 251, so 1 selects 252. In the same way opt32 = 2 selects
  // 254 + 2 = 256.
  It(seg).pen.style = 1;
  It(seg).polarFlag = 1;
  Open(seg, "EQUA205", [&](DialogDriver& d, TEditExmpDlg&) {
    EXPECT_TRUE(d.IsChecked(256));
    EXPECT_TRUE(d.IsChecked(252));
    EXPECT_FALSE(d.IsChecked(251));
    EXPECT_EQ(d.Text(281), "r1 =");
    EXPECT_EQ(d.Text(284), "t2 =");
  });
  const int flow = Add(210);
  It(flow).opt32 = 'B' - '@';
  It(flow).flag55 = 1;
  Open(flow, "EQUA210", [&](DialogDriver& d, TEditExmpDlg&) { EXPECT_EQ(d.Text(225), "[2.4@B]"); });
  const int nth = Add(220);
  // Order 4 is two steps past the lowest order, 2, so it selects 252 + 2 = 254.
  It(nth).order = 4;
  Open(nth, "EQUA220", [&](DialogDriver& d, TEditExmpDlg&) {
    EXPECT_TRUE(d.IsChecked(254));
    EXPECT_FALSE(d.IsChecked(255));
  });
}

// Each bound can be a plain number or be linked to a variable. A linked one shows the variable's
// value and letter, and an unusable link falls back to the stored number.
TEST_F(ItemEditorTest, RevolutionWithLinkedBoundsAndSegmentProfile) {
  win->Decimals = 1;
  win->FieldWidth = 0;
  win->Interp.VariableTable[3] = 1.5L;  // C
  const int i = Add(307);
  PlotItem& it = It(i);
  it.opt24 = 205;
  it.flag56 = 1;
  // Two letters share one number, the upper bound's in the hundreds: 2403 splits into 24 and 3.
  // The 3 links the lower bound to C, giving "1.5@C", while 24 leaves the upper bound at its own
  // 4.0.
  it.aux[3] = 24 * 100 + 3;  // t max: a letter past W is none; t min: C
  // A link number that is NaN must count as no link, so field 222 shows the stored -1.0.
  it.aux[4] = std::numeric_limits<long double>::quiet_NaN();
  it.aux[7] = 4;
  it.aux[9] = -1;
  // The comma makes both steps part of the loop body. Each text is filled to 255 characters and
  // then ended, so two joined with a comma need 511 characters and would show a buffer sized for a
  // single text.
  for (int k = 0; k < 4; ++k) std::memset(it.text[k], 'a' + k, 255), it.text[k][255] = 0;
  Open(i, "EQUA307", [&](DialogDriver& d, TEditExmpDlg&) {
    EXPECT_EQ(d.Text(221), "1.5@C");
    EXPECT_EQ(d.Text(223), "4.0");
    EXPECT_EQ(d.Text(222), "-1.0");
    EXPECT_EQ(d.Text(211), std::string(255, 'a') + "," + std::string(255, 'b'));
    EXPECT_EQ(d.Text(212), std::string(255, 'c') + "," + std::string(255, 'd'));
    EXPECT_EQ(d.Text(281), "x,y");
    EXPECT_FALSE(d.IsVisible(213));
  });
}

TEST_F(ItemEditorTest, CancelAfterTheFrontColourHidesTheColourWindow) {
  const int i = Add(201);
  It(i).frontColor = 12;
  It(i).pen.color = 9;
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg& dlg) {
    // Opening copies the item's colours into the window's shared table, the pen to slot 8 and the
    // front colour to slot 6. The colour window then points at a slot, so a pick changes the table
    // and not the item.
    EXPECT_EQ(win->ColourIndexTable[8], 9);
    d.Click(208);
    EXPECT_TRUE(win->ColorWindowShown());
    EXPECT_EQ(win->ColorWindow->CurrentIndex, &win->ColourIndexTable[8]);
    win->ColorWindow->PickCell(2, 3);
    EXPECT_EQ(dlg.LastColourSlot, 8);
    d.Click(2);
  });
  // "cor" alone: the colour window stays on slot 8.
  EXPECT_TRUE(win->ColorWindowShown());
  // Hidden by hand so that the second half starts without a colour window and its final check
  // tests only the front colour's cancel.
  win->HideColorWindow();
  Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg& dlg) {
    dlg.CmColor1();
    EXPECT_TRUE(win->ColorWindowShown());
    EXPECT_EQ(win->ColorWindow->CurrentIndex, &win->ColourIndexTable[6]);
    win->ColorWindow->PickCell(1, 1);
    d.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(win->ColorWindowShown());
  // Both halves picked a new colour and then cancelled, so neither pick may have reached the item.
  EXPECT_EQ(It(i).frontColor, 12);
  EXPECT_EQ(It(i).pen.color, 9);
}

// The colour window takes the user's clicks while the editor is open over
// its window, and the editor's pen colour is the one picked.
TEST_F(ItemEditorTest, AClickInTheColourWindowWhileTheEditorIsOpenPicksItsColour) {
  const int i = Add(201);
  It(i).pen.color = 9;
  // This run closes with OK, so the curve is given a formula and an interval to be accepted with.
  std::snprintf(It(i).text[1], kItemTextSize, "%s", "x^2");
  std::snprintf(It(i).text[6], kItemTextSize, "%s", "-1;1");
  win->Show(SW_SHOWNORMAL);
  const int closed = Open(i, "EQUA201", [&](DialogDriver& d, TEditExmpDlg& dlg) {
    d.Click(208);
    TColWin* cw = win->ColorWindow;
    ASSERT_TRUE(win->ColorWindowShown());
    // The window is painted first because the click position is worked out from its cell size,
    // which is asserted to be above zero before use.
    testhooks::PaintNow(cw);
    ASSERT_GT(cw->CellWidth, 0);
    // Column 2 of row 3 (the grid starts two cell rows down): colour 14.
    testhooks::ClickFromDesktop(cw, cw->CellWidth * 2 + cw->CellWidth / 2, cw->CellHeight * 5 + cw->CellHeight / 2);
    EXPECT_EQ(win->ColourIndexTable[8], 14);
    EXPECT_EQ(dlg.LastColourSlot, 8);
    EXPECT_TRUE(d.IsOpen());
    d.Click(1);
  });
  EXPECT_EQ(closed, IDOK);
  EXPECT_EQ(win->ColourIndexTable[8], 14);
  // OK is what carries the colour from slot 8 of the shared table into the item's pen.
  EXPECT_EQ(It(i).pen.color, 14);
}

TEST_F(ItemEditorTest, ThirdSurfaceColourIsLetGoWhenTheDialogCloses) {
  win->Dimension = 3;
  const int i = Add(301);
  It(i).opt34 = 5;
  // Both ways out are tried, because the colour window must drop its pointer after OK as well as
  // after Cancel.
  for (bool ok : {false, true}) {
    Open(i, "EQUA301", [&](DialogDriver& d, TEditExmpDlg& dlg) {
      d.Click(210);
      ASSERT_TRUE(win->ColorWindowShown());
      // Unlike the pen and front colours, this one is edited directly in the dialog's working
      // copy. The pointer would dangle once the dialog is destroyed, so closing has to clear it.
      EXPECT_EQ(win->ColorWindow->CurrentIndex, &dlg.Work.opt34);
      win->ColorWindow->PickCell(3, 2);
      EXPECT_EQ(dlg.Work.opt34, 9);
      d.Click(ok ? 1 : 2);
    });
    EXPECT_FALSE(win->ColorWindowShown());
    EXPECT_EQ(win->ColorWindow->CurrentIndex, nullptr);
    // The colour window's own editor, when there is one, holds a second pointer to the same value
    // and must let go of it too.
    if (win->ColorWindow->Editor) EXPECT_EQ(win->ColorWindow->Editor->Index, nullptr);
    // A pick once the dialog is gone writes nowhere.
    win->ColorWindow->PickCell(4, 4);
    EXPECT_EQ(It(i).opt34, 5);
  }
}

// In the 3D window a plain request for slot 6 is turned into slot 9. The dialog's button raises
// EditorColourRequest to get the real front colour, and the request must be back at 0 afterwards
// or the next plain call would be taken for the editor's.
TEST_F(ItemEditor3DTest, FrontColourOnlyThroughItsButton) {
  const int i = Add(301);
  It(i).frontColor = 14;
  It(i).backColor = 15;
  Open(i, "EQUA301", [&](DialogDriver& d, TEditExmpDlg&) {
    EXPECT_EQ(win->ColourIndexTable[6], 14);
    EXPECT_EQ(win->ColourIndexTable[7], 15);
    d.Click(206);
    EXPECT_EQ(win->ColorWindow->CurrentIndex, &win->ColourIndexTable[6]);
    EXPECT_EQ(win->EditorColourRequest, 0);
    win->PickColor(6);
    EXPECT_EQ(win->ColorWindow->CurrentIndex, &win->ColourIndexTable[9]);
    d.Click(207);
    EXPECT_EQ(win->ColorWindow->CurrentIndex, &win->ColourIndexTable[7]);
    d.Click(2);
  });
  // The three picks are the button's 6, the direct call redirected from 6 to 9, and the back
  // colour's 7.
  EXPECT_EQ(win->picks, (std::vector<int>{6, 9, 7}));
}

TEST_F(ItemEditorTest, PenColourCaptionByKind) {
  struct Row {
    int kind;
    const char* templ;
    int caption;
  };
  for (const Row r : {Row{205, "EQUA205", 244}, Row{208, "EQUA208", 337}, Row{201, "EQUA201", 110},
                      Row{209, "EQUA309", 262}}) {
    SCOPED_TRACE(r.kind);
    const int i = Add(r.kind);
    Open(i, r.templ, [&](DialogDriver& d, TEditExmpDlg&) {
      d.Click(208);
      EXPECT_EQ(win->ColorWindow->CaptionId, r.caption);
      // The kind's caption goes to the colour window only. The shared table keeps 110 for the pen
      // slot, so a later pick from elsewhere does not inherit a segment's or point's caption.
      EXPECT_EQ(win->CaptionIds[8], 110);
      d.Click(2);
    });
  }
}

TEST_F(ItemEditorTest, ParametricPolarCaptionAndDerivedCurveCaption) {
  const int i = Add(203);
  Open(i, "EQUA203", [&](DialogDriver& d, TEditExmpDlg&) {
    EXPECT_EQ(d.Caption(), "x = f(t) , y = g(t)");
    // The caption follows the polar box at once, while the dialog is open, and not only at set-up.
    d.Click(276);
    EXPECT_EQ(d.Caption(), "r = f(t) , teta = g(t)");
  });
  const int c = Add(226);
  // The derivative's order shows as prime marks after the caption, two of them for opt38 = 2.
  It(c).opt38 = 2;
  Open(c, "EQUA208", [&](DialogDriver& d, TEditExmpDlg&) { EXPECT_EQ(d.Caption(), "[eixo x,eixo y]''"); });
}

TEST(FindKindControlList, RunsNoFurtherThanItsTable) {
  // Lists lie end to end, each closed by -1, and are found by counting from kind 201. Here 201 has
  // 5 and 6, 202 has an empty list, which is still a valid pointer to its -1, and 203 has 7.
  const int32_t table[] = {5, 6, -1, -1, 7, -1};
  EXPECT_EQ(FindKindControlList(table, 6, 201), table);
  EXPECT_EQ(FindKindControlList(table, 6, 202), table + 3);
  EXPECT_EQ(FindKindControlList(table, 6, 203), table + 4);
  // Kind 204 would start at index 6, the table's size, so the search must stop there. Kind 299 is
  // far beyond the end and 200 lies below the first list; both give null as well.
  EXPECT_EQ(FindKindControlList(table, 6, 204), nullptr);
  EXPECT_EQ(FindKindControlList(table, 6, 299), nullptr);
  EXPECT_EQ(FindKindControlList(table, 6, 200), nullptr);
}

}  // namespace

namespace {

TEST_F(ItemEditorTest, DensityMarkFollowsTheDocumentVersion) {
  struct Row {
    int kind;
    int32_t version;
    uint8_t flag49;
    const char* shown;
  };
  // The "@" needs the item's flag and a document version of at least 23, as the first two rows
  // show. The flag clear gives no mark even at version 55, and neither does kind 206 with it set.
  const Row rows[] = {{201, 23, 1, "40@"}, {201, 22, 1, "40"}, {203, 55, 1, "40@"}, {201, 55, 0, "40"},
                      {206, 55, 1, "40"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(r.version));
    win->FormatVersion = r.version;
    const int i = Add(r.kind);
    It(i).density = 40;
    It(i).flag49 = r.flag49;
    Open(i, "EQUA" + std::to_string(r.kind), [&](DialogDriver& d, TEditExmpDlg&) { EXPECT_EQ(d.Text(215), r.shown); });
  }
}

// Each row's function prepares the item, or the window's axes, before the dialog opens. The lists
// then give the label texts and the controls that must be hidden or visible as a result.
TEST_F(ItemEditorTest, KindLabelsAndHiddenControls) {
  struct Row {
    const char* what;
    int kind;
    const char* templ;
    std::function<void(PlotItem&)> set;
    std::vector<std::pair<int, std::string>> labels;
    std::vector<int> hidden, shown;
  };
  const std::vector<Row> rows = {
      {"new z", 212, "EQUA212", [](PlotItem& it) { it.flag55 = 1; }, {{281, "novo z ="}}, {282, 212}, {211}},
      {"list over t", 215, "EQUA215", [](PlotItem& it) { it.opt24 = 203; }, {{281, "t ="}}, {}, {214}},
      {"list over x", 215, "EQUA215", [](PlotItem& it) { it.opt24 = 201; }, {{281, "x ="}}, {}, {214}},
      {"implicit profile", 307, "EQUA307", [](PlotItem& it) { it.opt24 = 204; }, {{283, "0 ="}},
       {281, 211, 282, 212, 284, 291, 216, 217, 219, 224, 272, 276, 206, 207, 210}, {213, 283, 227}},
      {"polar profile", 307, "EQUA307", [](PlotItem& it) { it.opt24 = 202; }, {}, {281, 211, 282, 212}, {213, 216}},
      {"curve profile", 307, "EQUA307", [](PlotItem& it) { it.opt24 = 203; }, {}, {283, 213}, {211, 212}},
      {"indicatrix", 304, "EQUA304", [](PlotItem& it) { it.derivedOp = 190; }, {}, {234, 235, 11, 271}, {221, 211}},
      {"sequence on log axes", 212, "EQUA212", [this](PlotItem&) { win->LogAxesMode = 3; }, {}, {271, 276}, {274}},
      {"point on log axes", 209, "EQUA309", [this](PlotItem&) { win->LogAxesMode = 2; }, {}, {275, 214}, {211}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The last two rows change the window itself, not just their item, so the axes are reset
    // before each row's function runs; otherwise one row's mode would carry into the next.
    win->LogAxesMode = 0;
    const int i = Add(r.kind);
    r.set(It(i));
    Open(i, r.templ, [&](DialogDriver& d, TEditExmpDlg&) {
      for (const auto& [id, text] : r.labels) EXPECT_EQ(d.Text(id), text) << id;
      for (int id : r.hidden) EXPECT_FALSE(d.IsVisible(id)) << id;
      for (int id : r.shown) EXPECT_TRUE(d.IsVisible(id)) << id;
    });
  }
}

}  // namespace
