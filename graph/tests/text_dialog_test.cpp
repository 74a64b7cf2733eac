// The text dialog on both templates, answered as a user would.
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graph/tests/graph_window_fixture.h"
#include "graph/text_dialog.h"
#include "platform/dialog_test_hooks.h"
#include "platform/font_dialog.h"

namespace {

using testhooks::DialogDriver;

// Runs the text dialog with scripted answers and compares what it leaves in a TextLabel and an
// EvalTextRecord, while a small window class supplies the point list and the verdict on formulas.
// A test prepares the fixture's label or record, calls Run, then looks at the result code, the
// label, the collected messages and stillOpen. Checks on controls sit inside the answer given to
// Run, because the dialog exists only while Execute runs. Run queues that answer before it starts
// the dialog, and both must use the same template name.
class TextDlgWin : public GraphTestWin {
 public:
  // Fills the list box and LinkTargets in step, so that a row number leads to an anchor: row 1
  // gives 11. The anchor passed in is ignored, so no row is preselected here.
  int ListPointItems(TListBox* list, int anchor) override {
    list->ClearList();
    for (size_t i = 0; i < items.size(); ++i) {
      LinkTargets[i] = static_cast<int16_t>(10 + i);
      list->AddString(items[i].c_str());
    }
    return static_cast<int>(items.size());
  }
  // Gives the verdict the dialog acts on: 1 when a flagged line reads "1+", -12 when the first
  // line is both empty and unflagged, and 0 otherwise. A "1+" in an unflagged line passes.
  int SetEvalText(const EvalTextRecord& record, int16_t* link, bool validate) override {
    ++validations;
    for (int i = 0; i < 3; ++i)
      if (record.flags[i] && std::strcmp(record.texts[i], "1+") == 0) return 1;
    if (!record.texts[0][0] && !record.flags[0]) return -12;
    return 0;
  }
  std::vector<std::string> items;
  int validations = 0;
};

class TextDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message texts are collected so that a test can tell a refusal with a message from a silent
    // one. The hook captures the fixture, so TearDown has to remove it.
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      messages.push_back(text);
      return 1;
    });
    win = std::make_unique<TextDlgWin>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 300, 300);
    win->UpdateView();
    label.font = win->FontTable.Fonts[4];
    // Twelve points, which the font button test expects to see as 120 tenths.
    label.style = 12;
    label.transparent = 1;
    std::strcpy(label.text, "a-b");
    InitEvalTextRecord(&record);
  }
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    // The message hook is still set here, so a message box raised during closing would be answered
    // too.
    win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // Runs the dialog; the answer acts, then presses OK unless it closed it.
  int Run(bool withRecord, std::function<void(DialogDriver&)> act, bool readOnly = false) {
    const char* name = withRecord ? "NEWTEXT1" : "NEWTEXT";
    // Cleared on each call because the table tests call Run repeatedly on one fixture.
    stillOpen = false;
    testhooks::AnswerDialog(name, [&](DialogDriver& d) {
      act(d);
      // A refused OK leaves the dialog open. That is noted in stillOpen, and button 2 then closes
      // it so that Execute can return. A refused case therefore ends with IDCANCEL.
      if (d.IsOpen()) d.Click(1);
      stillOpen = d.IsOpen();
      if (stillOpen) d.Click(2);
    });
    TTextDlg dlg(win.get(), name, &label, readOnly, withRecord ? &record : nullptr);
    return dlg.Execute();
  }

  std::unique_ptr<TextDlgWin> win;
  TextLabel label;
  EvalTextRecord record;
  std::vector<std::string> messages;
  bool stillOpen = false;
};

TEST_F(TextDialogTest, TemplatesShowTheLabel) {
  // The font holds tenths of a degree and the field shows whole degrees: -451 appears as -45.
  label.font.lfEscapement = -451;
  label.anchor = AnchorWindow;
  Run(false, [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "editar texto");
    EXPECT_EQ(d.Text(211), "a-b");
    EXPECT_EQ(d.Text(213), "150");
    EXPECT_EQ(d.Text(214), "-45");
    EXPECT_FALSE(d.IsChecked(271));  // transparent
    EXPECT_FALSE(d.IsChecked(272));
    EXPECT_TRUE(d.IsChecked(251));
    EXPECT_FALSE(d.IsVisible(253));
    EXPECT_FALSE(d.IsVisible(299));
    EXPECT_FALSE(d.IsVisible(278));
    EXPECT_TRUE(d.IsDefaultButton(1));
    d.Click(2);
  });
  Run(true, [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "texto avaliado");
    for (int id : {211, 220, 221, 222}) EXPECT_EQ(d.Text(id), "0") << id;
    for (int id : {223, 224, 225}) EXPECT_EQ(d.Text(id), "3") << id;
    EXPECT_TRUE(d.IsChecked(273));
    for (int id : {274, 275, 276, 277}) EXPECT_FALSE(d.IsChecked(id)) << id;
    // In the evaluated template OK is not the default button, unlike in the plain one.
    EXPECT_FALSE(d.IsDefaultButton(1));
    d.Click(2);
  });
}

// The left edge is fixed, while the top lies 0 to 50 pixels below the point in steps of ten.
// Twelve openings must give at least two different steps; their order is left open.
TEST_F(TextDialogTest, OpensBelowTheWindowsDialogPoint) {
  std::set<int> steps;
  for (int i = 0; i < 12; ++i)
    Run(false, [&](DialogDriver& d) {
      const TRect r = d.WindowRect();
      EXPECT_EQ(r.left, win->DialogPlacementPoint().x);
      const int below = r.top - win->DialogPlacementPoint().y;
      EXPECT_TRUE(below >= 0 && below <= 50 && below % 10 == 0) << below;
      steps.insert(below);
      d.Click(2);
    });
  EXPECT_GT(steps.size(), 1u);
}

TEST_F(TextDialogTest, ConfirmingReadsTextAngleAndHyphens) {
  // Angles are reduced to one turn and stored in tenths: 370 becomes 10 degrees, stored as 100,
  // and -45 becomes -450. With replacement on, dash code 150 turns the hyphen into an en dash, 0
  // and 300 leave it, and 129 and 157 are refused.
  struct Case {
    std::string text, angle, dash;
    bool replace;
    std::string wantText;
    int32_t wantEscapement;
    bool open;
  } cases[] = {
      {std::string(60, 'w'), "0", "150", false, std::string(59, 'w'), 0, false},
      {"", "0", "150", false, "", 0, false},  // 60 accented letters, set below
      {"x-1", "370", "150", true, "x\xe2\x80\x93" "1", 100, false},
      {"x-1", "-45", "0", true, "x-1", -450, false},
      {"x-1", "0", "300", true, "x-1", 0, false},
      {"x-1", "0", "129", true, "", 0, true},
      {"x-1", "0", "157", true, "", 0, true},
      // Read saturating: the largest long is 7 past a multiple of 360.
      {"a", std::string(78, '9'), "150", false, "a", 70, false},
  };
  std::string accents;
  for (int i = 0; i < 60; ++i) accents += "\xc3\xa9";
  cases[1].text = accents;
  cases[1].wantText = "";  // checked by length below
  for (const Case& c : cases) {
    // A known old text makes it visible that a refused confirmation leaves the label untouched.
    std::strcpy(label.text, "old");
    messages.clear();
    const int r = Run(false, [&](DialogDriver& d) {
      d.Type(211, c.text);
      d.Type(214, c.angle);
      d.Type(213, c.dash);
      // Box 272 starts unchecked, so one click turns replacement on.
      if (c.replace) d.Click(272);
    });
    EXPECT_EQ(stillOpen, c.open) << c.text << " " << c.dash;
    if (c.open) {
      EXPECT_EQ(r, IDCANCEL);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("fora dos limites"), std::string::npos);
      EXPECT_STREQ(label.text, "old");
      continue;
    }
    EXPECT_EQ(r, IDOK);
    // Only the accents row gets here with an empty wantText, since the refused rows have left
    // through continue.
    if (c.wantText.empty())
      EXPECT_EQ(std::strlen(label.text), 60u);  // 30 two-byte characters fit 60 bytes
    else
      EXPECT_EQ(std::string(label.text), c.wantText);
    EXPECT_EQ(label.font.lfEscapement, c.wantEscapement) << c.angle;
    EXPECT_EQ(label.shown, 1);
  }
}

// Choosing 253 needs a point to link to. With one item it is taken without a selection, giving 10;
// with two, a row must be selected, and row 1 gives 11. Without a usable item the dialog stays
// open, shows no message and leaves the anchor free.
TEST_F(TextDialogTest, AnchorFromTheItemList) {
  win->HasLinkTargets = 1;
  struct Case {
    std::vector<std::string> items;
    int select;
    bool closes;
    int16_t anchor;
  } cases[] = {{{}, -1, false, AnchorFree}, {{"P"}, -1, true, 10}, {{"P", "Q"}, -1, false, AnchorFree},
               {{"P", "Q"}, 1, true, 11}};
  for (const Case& c : cases) {
    win->items = c.items;
    label.anchor = AnchorFree;
    messages.clear();
    const int r = Run(false, [&](DialogDriver& d) {
      d.Click(253);
      if (c.select >= 0) d.Select(299, c.select);
    });
    EXPECT_EQ(r == IDOK, c.closes) << c.items.size();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(label.anchor, c.anchor);
  }
}

// Decimals count only for a flagged line: 99 in an unflagged one is ignored and 3 stays, while a
// flagged line accepts 15 and refuses 16. The formula "1+" is refused by SetEvalText, with one
// message whose wording is not checked.
TEST_F(TextDialogTest, EvaluatedLabelChecksFlaggedDecimalsAndFormulas) {
  struct Case {
    const char* line0;
    const char* decimals0;
    bool flag0;
    bool open;
    const char* message;
    int32_t wantDecimals;
  } cases[] = {{"A+1", "99", false, false, "", 3}, {"A+1", "16", true, true, "fora dos limites", 3},
               {"A+1", "15", true, false, "", 15}, {"1+", "3", true, true, "", 3}};
  for (const Case& c : cases) {
    // An accepted case writes into the record, so each case starts from the defaults, with flag 0
    // set and 3 decimals.
    InitEvalTextRecord(&record);
    messages.clear();
    const int r = Run(true, [&](DialogDriver& d) {
      d.Type(211, c.line0);
      d.Type(223, c.decimals0);
      if (!c.flag0) d.Click(273);
    });
    EXPECT_EQ(stillOpen, c.open) << c.line0 << c.decimals0;
    if (c.open) {
      EXPECT_EQ(r, IDCANCEL);
      ASSERT_EQ(messages.size(), 1u);
      if (*c.message) EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
      continue;
    }
    EXPECT_EQ(r, IDOK);
    // The formula goes to the record, and the label itself just carries the text X.
    EXPECT_STREQ(label.text, "X");
    EXPECT_STREQ(record.texts[0], c.line0);
    EXPECT_EQ(record.decimals[0], c.wantDecimals);
    EXPECT_EQ(record.flags[0], c.flag0 ? 1 : 0);
  }
}

// Deletion ends with IDOK and an empty text, so the result code alone does not tell it from an
// edit.
TEST_F(TextDialogTest, DeleteEmptiesTheLabel) {
  const int r = Run(true, [](DialogDriver& d) { d.Click(52); });
  EXPECT_EQ(r, IDOK);
  EXPECT_STREQ(label.text, "");
  EXPECT_EQ(record.flags[0], 0);
}

TEST_F(TextDialogTest, TheHideBoxIsReadOnlyWhereTheWindowOffersIt) {
  struct Case {
    uint8_t offered;
    bool visible, hidesAfter;
  } cases[] = {{1, true, false}, {0, false, true}};
  // Where the box is offered, the click clears the flag. Where it is hidden, the same click must
  // change nothing, so the flag set before the run survives.
  for (const Case& c : cases) {
    win->OffersHideWithPoint = c.offered;
    SetHideWithPoint(&label, true);
    EXPECT_EQ(Run(false, [&](DialogDriver& d) {
                EXPECT_EQ(d.IsVisible(278), c.visible);
                d.Click(278);
              }),
              IDOK);
    EXPECT_EQ(HidesWithPoint(label), c.hidesAfter) << int(c.offered);
  }
}

TEST_F(TextDialogTest, FontButtonKeepsHideFlagAndCapsTheSize) {
  win->OffersHideWithPoint = 1;
  SetHideWithPoint(&label, true);
  // The hook edits the choice in place and returns true, as a confirmed font dialog would. It asks
  // for 150 points, above the offered maximum of 99.
  testhooks::SetFontDialogHook([](const char*, bool effects, TFontChoice& choice) {
    EXPECT_TRUE(effects);
    EXPECT_EQ(choice.pointSizeTenths, 120);
    EXPECT_EQ(choice.minSizeTenths, 10);
    EXPECT_EQ(choice.maxSizeTenths, 990);
    choice.pointSizeTenths = 1500;
    choice.color = RGB(1, 2, 3);
    return true;
  });
  win->Modified = 0;
  // Cancel after the font button leaves the label.
  Run(false, [](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(278));
    d.Click(60);
    d.Click(2);
  });
  testhooks::SetFontDialogHook(nullptr);
  EXPECT_EQ(win->Modified, 0);
  EXPECT_EQ(label.colour, RGB(1, 2, 3));  // the scratch copy changed; the caller drops it
  // The size is cut to 99 because a style of 100 or more carries the hide flag; 150 stored
  // directly would be read as a flagged 50.
  EXPECT_EQ(TextLabelPointSize(label), 99);
  EXPECT_TRUE(HidesWithPoint(label));
}

}  // namespace
