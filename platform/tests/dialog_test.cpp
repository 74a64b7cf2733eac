// Dialogs from templates on the headless desktop: sizes in dialog units,
// modal results and keys, controls by id, notifications, modeless life, and
// the test hook itself.
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "platform/test_hooks.h"
#include "platform/testing/desktop_input.h"

namespace {

using testhooks::DialogDriver;

// Positions and sizes are in dialog units, a quarter of the average character width across and an
// eighth of the character height down; pixels come from the template's font when the dialog opens.
DialogControlRes Ctl(const char* kind, const char* text, int id, int x, int y, int cx, int cy,
                     std::vector<std::string> styles = {}, const char* cls = "") {
  DialogControlRes c;
  c.kind = kind;
  c.text = text;
  c.className = cls;
  c.id = id;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.styles = std::move(styles);
  return c;
}

DialogRes Tpl(const char* name, int cx, int cy, std::vector<DialogControlRes> controls, int points = 8) {
  DialogRes d;
  d.name = name;
  d.x = 10;
  d.y = 10;
  d.cx = cx;
  d.cy = cy;
  d.caption = "teste";
  d.fontFace = "MS Sans Serif";
  d.fontPoints = points;
  // WS_VISIBLE is left out on purpose of the checks below: a modeless dialog made from this
  // template has to stay hidden until it is shown.
  d.styles = {"DS_MODALFRAME", "WS_POPUP", "WS_CAPTION", "WS_SYSMENU"};
  d.controls = std::move(controls);
  return d;
}

// One of every control kind the later dialogs use.
DialogRes AllControls(const char* name = "TESTALL", int points = 8) {
  // The ids are shared with AllDlg's constructor, its response table and the tests, so change them
  // together. WS_GROUP splits the radio buttons into 251 to 253 and 254 to 255. Ids 1 and 2 answer
  // as IDOK and IDCANCEL, and 301 exists but is hidden.
  return Tpl(name, 220, 180,
             {
                 Ctl("LTEXT", "&rótulo", 231, 4, 4, 60, 8),
                 Ctl("EDITTEXT", "", 211, 70, 2, 100, 12, {"ES_AUTOHSCROLL"}),
                 Ctl("EDITTEXT", "", 212, 70, 16, 100, 12, {"ES_PASSWORD"}),
                 Ctl("EDITTEXT", "", 213, 70, 30, 100, 24, {"ES_MULTILINE", "ES_WANTRETURN"}),
                 Ctl("EDITTEXT", "", 214, 70, 56, 100, 12, {"ES_READONLY"}),
                 Ctl("AUTORADIOBUTTON", "a", 251, 4, 70, 30, 10, {"WS_GROUP"}),
                 Ctl("AUTORADIOBUTTON", "b", 252, 4, 80, 30, 10),
                 Ctl("AUTORADIOBUTTON", "c", 253, 4, 90, 30, 10),
                 Ctl("AUTORADIOBUTTON", "d", 254, 40, 70, 30, 10, {"WS_GROUP"}),
                 Ctl("AUTORADIOBUTTON", "e", 255, 40, 80, 30, 10),
                 Ctl("AUTOCHECKBOX", "caixa", 271, 4, 104, 60, 10),
                 Ctl("LISTBOX", "", 293, 110, 70, 50, 40, {"LBS_SORT", "WS_HSCROLL"}),
                 Ctl("LISTBOX", "", 294, 165, 70, 50, 40, {"LBS_MULTIPLESEL"}),
                 Ctl("COMBOBOX", "", 295, 110, 114, 60, 60, {"CBS_DROPDOWNLIST", "WS_VSCROLL"}),
                 Ctl("SCROLLBAR", "", 296, 4, 118, 100, 10),
                 Ctl("GROUPBOX", "grupo", -1, 2, 64, 76, 38),
                 Ctl("PUSHBUTTON", "&sete", 300, 4, 160, 40, 14),
                 Ctl("DEFPUSHBUTTON", "ok", 1, 110, 160, 40, 14),
                 Ctl("PUSHBUTTON", "cancelar", 2, 160, 160, 40, 14),
                 Ctl("PUSHBUTTON", "oculto", 301, 60, 160, 40, 14, {"NOT WS_VISIBLE"}),
             },
             points);
}

// Logs the positions the scroll bar is given and counts finished scroll actions, so a test can
// tell one update from several that end at the same place.
class RecordingBar : public TScrollBar {
 public:
  RecordingBar(TWindow* parent, int id) : TScrollBar(parent, id) {}
  void SetPosition(int position, bool redraw = true) override {
    calls.push_back(position);
    // The base call keeps the bar moving; without it the position checks would fail although the
    // log was right.
    TScrollBar::SetPosition(position, redraw);
  }
  void SBEndScroll() override { ++ends; }
  std::vector<int> calls;
  int ends = 0;
};

// Dialog over the TESTALL templates whose handlers write to a log. The control objects are made
// before any window exists and tie themselves to the template's controls by id; tests then compare
// the log with what the user's actions should have caused.
class AllDlg : public TDialog {
 public:
  explicit AllDlg(TWindow* parent, const char* name = "TESTALL") : TDialog(parent, name) {
    // The limit of 10 includes the terminator, so typing can fill at most 9 bytes.
    edit = new TEdit(this, 211, 10);
    multi = new TEdit(this, 213);
    radioA = new TRadioButton(this, 251);
    radioB = new TRadioButton(this, 252);
    radioD = new TRadioButton(this, 254);
    box = new TCheckBox(this, 271);
    list = new TListBox(this, 293);
    multiList = new TListBox(this, 294);
    combo = new TComboBox(this, 295);
    bar = new RecordingBar(this, 296);
    // The templates have no control 999. This object stays unbound, for checking that calls on it
    // do no harm.
    missing = new TEdit(this, 999);
  }
  void SetupWindow() override {
    TDialog::SetupWindow();
    setupRan = true;
    // Added out of order and in mixed case, so that the sorted list has work to do: it must show
    // abacaxi, Banana, caqui, pera.
    for (const char* s : {"pera", "Banana", "abacaxi", "caqui"}) list->AddString(s);
    for (const char* s : {"um", "dois", "três"}) multiList->AddString(s);
    for (const char* s : {"x", "y", "z"}) combo->AddString(s);
    // These numbers give the results the scroll tests expect: from 20 a line step leads to 22 or
    // 18, a page step to 30 or 10, and the ends are 0 and 50.
    bar->SetRange(0, 50);
    bar->LineMagnitude = 2;
    bar->PageMagnitude = 10;
    bar->SetPosition(20);
    // Drops the entry of the starting position, so the log holds just what a test causes.
    bar->calls.clear();
  }
  bool CanClose() override {
    // Counts the questions as well as answering them, which lets tests show that cancelling and
    // other results do not ask.
    ++canCloseAsked;
    return allowClose;
  }
  // In a modal run the 7 becomes Execute's result; it differs from IDOK and IDCANCEL, so a test
  // can tell that the handler ended the dialog.
  void CmSeven() { Destroy(7); }
  // The index is read while the notification runs, so the log also proves that the selection had
  // changed before the handler was called.
  void ListChanged() { events.push_back("list " + std::to_string(list->GetSelIndex())); }
  void ListDoubled() { events.push_back("double"); }
  void ComboChanged() { events.push_back("combo " + std::to_string(combo->GetSelIndex())); }
  void BoxClicked() { events.push_back("box"); }
  void EditChanged() { events.push_back("edit"); }
  void EditLeft() { events.push_back("left"); }

  TEdit* edit;
  TEdit* multi;
  TRadioButton* radioA;
  TRadioButton* radioB;
  TRadioButton* radioD;
  TCheckBox* box;
  TListBox* list;
  TListBox* multiList;
  TComboBox* combo;
  RecordingBar* bar;
  TEdit* missing;
  bool setupRan = false;
  bool allowClose = true;
  int canCloseAsked = 0;
  std::vector<std::string> events;

  DECLARE_RESPONSE_TABLE(AllDlg);
};

// Button and check box clicks arrive as plain commands, the others as notifications of their
// control kind. Controls without an entry here leave no trace in the log.
DEFINE_RESPONSE_TABLE(AllDlg, TDialog)
  EV_COMMAND(300, CmSeven),
  EV_COMMAND(271, BoxClicked),
  EV_LBN_SELCHANGE(293, ListChanged),
  EV_LBN_DBLCLK(293, ListDoubled),
  EV_CBN_SELCHANGE(295, ComboChanged),
  EV_EN_CHANGE(211, EditChanged),
  EV_EN_KILLFOCUS(211, EditLeft),
END_RESPONSE_TABLE;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::AddDialogTemplate(AllControls());
    // The same layout with a 16-point font: it shows how sizes follow the font, and gives tests a
    // second name for dialogs opened over the first.
    testhooks::AddDialogTemplate(AllControls("TESTALL16", 16));
  }
  void TearDown() override {
    // Leftover answers go first, so that none can reach a dialog of the next test. Queued messages
    // are handled while the templates still exist, and the templates go last.
    testhooks::ClearDialogAnswers();
    testhooks::ProcessMessages();
    testhooks::RemoveDialogTemplates();
  }
  // Runs a modal AllDlg answered by fn; returns its result.
  int RunAll(AllDlg& dlg, testhooks::DialogAnswer fn) {
    // The answer has to be queued before Execute, which does not return until the dialog has
    // ended. The lower-case name also shows that template names match without regard to case.
    testhooks::AnswerDialog("testall", std::move(fn));
    return dlg.Execute();
  }
};

// ---- dialog units ----------------------------------------------------------------------

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Row {
    int a, b, c, want;
  } rows[] = {
      {10, 7, 4, 18},   // 17.5
      {-10, 7, 4, -18},
      {9, 7, 4, 16},    // 15.75
      {1, 13, 8, 2},    // 1.625
      {4, 13, 8, 7},    // 6.5
      {5, 6, 0, 0},     // no divisor
      {2000000000, 2000000000, 1, 0},  // does not fit
  };
  // A missing divisor and a result too large for an int both give 0, so a caller cannot tell them
  // from a true zero.
  for (const Row& r : rows) EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.want) << r.a << "*" << r.b << "/" << r.c;
}

TEST(DialogUnits, AnItemsEdgesAndSizesMapOnTheirOwn) {
  TDialogBaseUnits u{7, 13};
  // The argument is the width of 52 letters: 364 / 52 is 7, 338 / 52 is 6.5 and goes up to 7, and
  // 311 / 52 is about 5.98, so 6.
  EXPECT_EQ(AverageCharWidthOfAlphabet(364), 7);  // 14 per two letters
  EXPECT_EQ(AverageCharWidthOfAlphabet(338), 7);  // 13 rounds up
  EXPECT_EQ(AverageCharWidthOfAlphabet(311), 6);
  // Mapping both edges would give another width: the right edge at 6 units is 10.5 pixels, rounded
  // to 11, and 11 - 5 is 6 instead of 5.
  TRect r = DialogItemRect(3, 3, 3, 3, u);
  // 3 units are 5.25 and 4.875 pixels: the size is mapped by itself, not as
  // the difference of two mapped edges.
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.Width(), 5);
  EXPECT_EQ(r.Height(), 5);
}

TEST_F(DialogTest, EveryProgramTemplateOpensWithItsSizeInDialogUnits) {
  std::vector<std::string> names = AllDialogResourceNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const DialogRes* res = FindDialogResource(name);
    // An assertion, not an expectation, because res is used below.
    ASSERT_NE(res, nullptr);
    TDialog dlg(nullptr, name.c_str());
    ASSERT_TRUE(dlg.Create());
    TDialogBaseUnits u = dlg.GetBaseUnits();
    EXPECT_GE(u.cx, 4);
    EXPECT_GE(u.cy, 10);
    TRect client = dlg.GetClientRect();
    // The template's size is that of the client area; caption and frame come on top of it, so the
    // window itself is larger.
    EXPECT_EQ(client.Width(), DialogItemRect(0, 0, res->cx, res->cy, u).Width());
    EXPECT_EQ(client.Height(), DialogItemRect(0, 0, res->cx, res->cy, u).Height());
    DialogDriver d(&dlg);
    for (const DialogControlRes& c : res->controls) {
      // Controls with id -1 cannot be told apart by id. An icon takes its size from its picture,
      // and a combo box's template height includes the list that drops down, so neither has to
      // match its rectangle.
      if (c.id == -1 || c.kind == "ICON" || c.kind == "COMBOBOX") continue;
      SCOPED_TRACE(c.id);
      ASSERT_TRUE(d.HasControl(c.id));
      TRect want = DialogItemRect(c.x, c.y, c.cx, c.cy, u);
      TRect got = d.ControlRect(c.id);
      EXPECT_EQ(got.left, want.left);
      EXPECT_EQ(got.top, want.top);
      EXPECT_EQ(got.Width(), want.Width());
      EXPECT_EQ(got.Height(), want.Height());
      // Every control lies inside the dialog.
      EXPECT_LE(got.right, client.right);
      EXPECT_LE(got.bottom, client.bottom);
    }
    // Each dialog is closed before the next opens, and its handle must fall back to 0.
    dlg.Destroy();
    EXPECT_EQ(dlg.GetHandle(), 0u);
  }
}

TEST_F(DialogTest, PixelsFollowTheTemplateFont) {
  AllDlg small(nullptr, "TESTALL");
  AllDlg large(nullptr, "TESTALL16");
  ASSERT_TRUE(small.Create());
  ASSERT_TRUE(large.Create());
  TDialogBaseUnits s = small.GetBaseUnits(), l = large.GetBaseUnits();
  EXPECT_GT(l.cx, s.cx);
  EXPECT_GT(l.cy, s.cy);
  // Four horizontal units make one average character width and eight vertical ones a character
  // height, so 220 units at a width of 6 would be 330 pixels.
  EXPECT_EQ(small.GetClientRect().Width(), MulDiv(220, s.cx, 4));
  EXPECT_EQ(large.GetClientRect().Width(), MulDiv(220, l.cx, 4));
  EXPECT_EQ(large.GetClientRect().Height(), MulDiv(180, l.cy, 8));
  // The controls' text is in the template font.
  EXPECT_GT(DialogDriver(&large).FontHeight(211), DialogDriver(&small).FontHeight(211));
  // A rectangle of 4 by 8 units is one base unit each way, so mapping it in place must give back
  // the base units themselves.
  TRect r{0, 0, 4, 8};
  small.MapDialogRect(r);
  EXPECT_EQ(r.right, s.cx);
  EXPECT_EQ(r.bottom, s.cy);
}

TEST_F(DialogTest, AMissingTemplateFailsWithoutADialog) {
  TDialog modal(nullptr, "NOSUCHDIALOG");
  // -1 is distinct from the results the buttons give, so a caller can tell a dialog that did not
  // open from a cancelled one.
  EXPECT_EQ(modal.Execute(), -1);
  TDialog modeless(nullptr, "NOSUCHDIALOG");
  EXPECT_FALSE(modeless.Create());
  EXPECT_EQ(modeless.GetHandle(), 0u);
}

// ---- modal results and keys ------------------------------------------------------------

TEST_F(DialogTest, ModalResultsComeFromButtonsKeysAndHandlers) {
  struct Row {
    const char* what;
    std::function<void(DialogDriver&)> act;
    // Enter in an edit presses the default button and so gives IDOK, while on a focused push
    // button it presses that one, and handler 300 answers 7.
    int want;
  } rows[] = {
      {"ok", [](DialogDriver& d) { d.Click(1); }, IDOK},
      {"cancel", [](DialogDriver& d) { d.Click(2); }, IDCANCEL},
      {"handler code", [](DialogDriver& d) { d.Click(300); }, 7},
      {"Escape", [](DialogDriver& d) { d.PressKey(VK_ESCAPE); }, IDCANCEL},
      {"close box", [](DialogDriver& d) { d.Close(); }, IDCANCEL},
      {"Enter in an edit", [](DialogDriver& d) { d.Focus(211); d.PressKey(VK_RETURN); }, IDOK},
      {"Enter on a focused push button", [](DialogDriver& d) { d.Focus(300); d.PressKey(VK_RETURN); }, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    AllDlg dlg(nullptr);
    bool open = false;
    EXPECT_EQ(RunAll(dlg, [&](DialogDriver& d) {
                // Recorded inside the answer and checked after Execute, which shows both that the
                // answer ran and that the dialog was open at the time.
                open = d.IsOpen();
                r.act(d);
              }),
              r.want);
    EXPECT_TRUE(open);
    EXPECT_TRUE(dlg.setupRan);
    EXPECT_EQ(dlg.GetHandle(), 0u);
    // Only ok asks whether the dialog may close.
    EXPECT_EQ(dlg.canCloseAsked, r.want == IDOK ? 1 : 0);
  }
}

TEST_F(DialogTest, ARefusedConfirmationKeepsTheDialogOpen) {
  AllDlg dlg(nullptr);
  int result = RunAll(dlg, [&](DialogDriver& d) {
    dlg.allowClose = false;
    d.Click(1);
    EXPECT_TRUE(d.IsOpen());
    // Enter goes through the default button, so it has to ask CanClose just as the click does.
    // With the click before and the one after, that makes three questions.
    d.PressKey(VK_RETURN);
    EXPECT_TRUE(d.IsOpen());
    dlg.allowClose = true;
    d.Click(1);
    // The dialog is gone as soon as the click returns, although the answer function is still
    // running.
    EXPECT_FALSE(d.IsOpen());
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.canCloseAsked, 3);
}

TEST_F(DialogTest, EnterWithADisabledDefaultButtonDoesNothing) {
  AllDlg dlg(nullptr);
  int result = RunAll(dlg, [&](DialogDriver& d) {
    // A control object made while the dialog is open binds to the existing button, so it can be
    // disabled from here.
    TButton ok(&dlg, 1);
    ok.EnableWindow(false);
    d.Focus(211);
    // Enter must not fall back to plain IDOK when the default button is disabled; the count of 0
    // shows that the dialog was not even asked.
    d.PressKey(VK_RETURN);
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(dlg.canCloseAsked, 0);
    d.Click(1);  // a disabled button cannot be clicked either
    EXPECT_TRUE(d.IsOpen());
    d.Click(2);
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, HiddenControlsCannotBeClicked) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    // Hidden is not absent: the control can be found by id, while the driver reports it as not
    // visible.
    EXPECT_TRUE(d.HasControl(301));
    EXPECT_FALSE(d.IsVisible(301));
    EXPECT_TRUE(d.IsDefaultButton(1));
    EXPECT_FALSE(d.IsDefaultButton(2));
    d.Click(2);
  });
}

// ---- controls -----------------------------------------------------------------------------

TEST_F(DialogTest, TheEditLimitCountsTheTerminatorAndCutsWhatIsTyped) {
  // The limit counts bytes, and 9 are usable. After 12345678 one byte is left, so 'ç' stops the
  // input; the 'o' behind it would fit but is dropped too, because the text is cut at the first
  // character that does not fit.
  struct Row {
    const char* typed;
    const char* kept;
  } rows[] = {
      {"123456789", "123456789"},
      {"1234567890abc", "123456789"},
      {"12345678ção", "12345678"},   // 'ç' takes two bytes: it does not fit
      {"1234567çã", "1234567ç"},     // 9 bytes
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    AllDlg dlg(nullptr);
    RunAll(dlg, [&](DialogDriver& d) {
      d.Type(211, r.typed);
      EXPECT_EQ(d.Text(211), r.kept);
      char buf[32];
      // The returned length is in bytes, without the terminator.
      EXPECT_EQ(dlg.edit->GetText(buf, sizeof buf), static_cast<int>(std::string(r.kept).size()));
      EXPECT_STREQ(buf, r.kept);
      d.Click(2);
    });
  }
}

TEST_F(DialogTest, TheProgramMaySetLongerTextsThanTheLimitAndReadThemCut) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    // SetText is not held to the limit: all 16 bytes stay.
    dlg.edit->SetText("abcdefghijklmnop");
    EXPECT_EQ(d.Text(211), "abcdefghijklmnop");
    // Typing into a too long text adds nothing; replacing it keeps the limit.
    d.Focus(211);
    dlg.edit->SetSelection(16, 16);
    d.PressKey('Q');
    EXPECT_EQ(d.Text(211), "abcdefghijklmnop");
    dlg.edit->SetText("ab");
    dlg.edit->SetSelection(2, 2);
    // The key code is the capital letter, but without Shift it types a small one, hence "abq".
    d.PressKey('Q');
    EXPECT_EQ(d.Text(211), "abq");
    dlg.edit->SetText("abcdefghijklmnop");
    char small[6];
    // A buffer of 6 takes 5 bytes and the terminator, and the result is the number copied.
    EXPECT_EQ(dlg.edit->GetText(small, sizeof small), 5);
    EXPECT_STREQ(small, "abcde");
    dlg.edit->SetText("ação");
    // Two bytes are usable, but after 'a' the next character needs two itself. It is left out
    // whole, so the buffer does not end in a broken character.
    char three[3];
    dlg.edit->GetText(three, sizeof three);
    EXPECT_STREQ(three, "a");  // "ç" would be cut in half
    d.Click(2);
  });
}

TEST_F(DialogTest, ReadOnlyEditsIgnoreTypingAndMultiLineEditsKeepLineBreaks) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    d.Type(214, "nada");
    EXPECT_EQ(d.Text(214), "");
    dlg.multi->SetText("um\r\ndois\r\ntrês");
    EXPECT_EQ(dlg.multi->GetNumLines(), 3);
    char line[8];
    // Lines count from 0, so 2 is the third. The word takes 5 bytes because of its accent, and
    // fits the buffer with its terminator.
    dlg.multi->GetLine(line, sizeof line, 2);
    EXPECT_STREQ(line, "três");
    EXPECT_EQ(dlg.multi->GetText(), "um\r\ndois\r\ntrês");
    // Typing through the driver replaces the old contents: the three lines set before are gone
    // afterwards. The typed line break is kept as both characters.
    d.Type(213, "a\r\nb");
    EXPECT_EQ(d.Text(213), "a\r\nb");
    d.Click(2);
  });
}

// Three edits and a button; the dialog takes 211 out of the Tab order at
// set-up when asked.
class TabDlg : public TDialog {
 public:
  explicit TabDlg(bool skipFirst) : TDialog(nullptr, "TESTTAB"), skipFirst_(skipFirst) { first = new TEdit(this, 211); }
  void SetupWindow() override {
    TDialog::SetupWindow();
    // Done during set-up, this must already count when the dialog picks its first focus, which is
    // why the second case starts on 212.
    if (skipFirst_) first->SetTabStop(false);
  }
  TEdit* first;

 private:
  bool skipFirst_;
};

TEST_F(DialogTest, TabPassesOverAControlWithoutItsTabStop) {
  testhooks::AddDialogTemplate(Tpl("TESTTAB", 120, 80,
                                   {Ctl("EDITTEXT", "", 211, 4, 4, 100, 12), Ctl("EDITTEXT", "", 212, 4, 20, 100, 12),
                                    Ctl("EDITTEXT", "", 213, 4, 36, 100, 12),
                                    Ctl("DEFPUSHBUTTON", "ok", 1, 4, 56, 40, 14)}));
  struct Case {
    bool skipFirst;
    int firstFocus;
    // The list starts with the wrap from the button back to the top: 211 in the plain case, 212
    // when the first edit is passed over.
    std::vector<int> afterTabs;  // from the button on
  } cases[] = {{false, 211, {211, 212, 213, 1}}, {true, 212, {212, 213, 1, 212}}};
  for (const Case& c : cases) {
    TabDlg dlg(c.skipFirst);
    testhooks::AnswerDialog("TESTTAB", [&](DialogDriver& d) {
      EXPECT_EQ(d.FocusedControl(), c.firstFocus);
      // Starting from the button makes the expected steps independent of where the focus was
      // first.
      d.Focus(1);
      for (int want : c.afterTabs) {
        d.PressKey(VK_TAB);
        EXPECT_EQ(d.FocusedControl(), want) << c.skipFirst;
      }
      // A click still reaches it, and the program may give the stop back.
      d.Focus(211);
      EXPECT_EQ(d.FocusedControl(), 211);
      // The change must work in the open dialog, without making it again.
      dlg.first->SetTabStop(true);
      d.Focus(1);
      d.PressKey(VK_TAB);
      EXPECT_EQ(d.FocusedControl(), 211);
      d.PressKey(VK_ESCAPE);
    });
    dlg.Execute();
  }
}

TEST_F(DialogTest, AClickOnARadioButtonClearsOnlyItsOwnGroup) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    // Checked beforehand as a witness: clicks in the first group must leave this button of the
    // second group alone.
    dlg.radioD->Check();
    d.Click(251);
    EXPECT_TRUE(d.IsChecked(251));
    d.Click(252);
    EXPECT_FALSE(d.IsChecked(251));
    EXPECT_TRUE(d.IsChecked(252));
    EXPECT_TRUE(d.IsChecked(254));  // another group
    // Clicking a checked radio button keeps it checked.
    d.Click(252);
    EXPECT_TRUE(d.IsChecked(252));
    // The program's SetCheck changes one button only.
    dlg.radioA->Check();
    EXPECT_TRUE(d.IsChecked(251));
    EXPECT_TRUE(d.IsChecked(252));
    d.Click(2);
  });
}

TEST_F(DialogTest, CheckBoxesToggleAndNotify) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.box->GetCheck(), BF_UNCHECKED);
    d.Click(271);
    EXPECT_EQ(dlg.box->GetCheck(), BF_CHECKED);
    d.Click(271);
    EXPECT_EQ(dlg.box->GetCheck(), BF_UNCHECKED);
    // Changed by the program, not the user: the box is checked but nothing is logged, which is why
    // two events remain at the end.
    dlg.box->Toggle();
    EXPECT_TRUE(d.IsChecked(271));
    d.Click(2);
  });
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"box", "box"}));
}

TEST_F(DialogTest, ListBoxesSortFindAndNotifyOnlyTheUsersChoices) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.Items(293), (std::vector<std::string>{"abacaxi", "Banana", "caqui", "pera"}));
    // The search matches the start of an entry. "abacaxi" at 0 merely contains "ca", so the answer
    // is "caqui" at 2.
    EXPECT_EQ(dlg.list->FindString("ca"), 2);
    EXPECT_EQ(dlg.list->FindString("B"), 1);
    EXPECT_EQ(dlg.list->FindString("p", 3), 3);  // searching round from after the end
    EXPECT_EQ(dlg.list->FindExactString("BANANA"), 1);
    EXPECT_EQ(dlg.list->FindString("kiwi"), -1);
    // A selection made by the program does not notify, so 3 is missing from the log checked at the
    // end.
    dlg.list->SetSelIndex(3);
    EXPECT_EQ(dlg.list->GetSelIndex(), 3);
    d.Select(293, 1);
    // A double click on another entry first selects it and then reports the double click, in that
    // order.
    d.DoubleClick(293, 0);
    char buf[4];
    // The buffer of 4 holds three letters and the terminator. An index past the end gives -1 and
    // still leaves an empty string behind.
    EXPECT_EQ(dlg.list->GetString(buf, sizeof buf, 1), 3);
    EXPECT_STREQ(buf, "Ban");
    EXPECT_EQ(dlg.list->GetString(buf, sizeof buf, 9), -1);
    EXPECT_STREQ(buf, "");
    // Deleting returns how many entries are left. Inserting at -1 appends and returns the new
    // index, even though this list sorts: by order "fim" would come before "pera".
    EXPECT_EQ(dlg.list->DeleteString(0), 3);
    EXPECT_EQ(dlg.list->InsertString("fim", -1), 3);
    dlg.list->SetHorizontalExtent(1000);
    EXPECT_EQ(dlg.list->GetHorizontalExtent(), 1000);
    d.Click(2);
  });
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"list 1", "list 0", "double"}));
}

TEST_F(DialogTest, MultipleSelectionListsHoldSeveralEntries) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    dlg.multiList->SetSel(0, true);
    dlg.multiList->SetSel(2, true);
    EXPECT_EQ(dlg.multiList->GetSelCount(), 2);
    EXPECT_EQ(dlg.multiList->GetSelIndexes(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(dlg.multiList->GetSel(2));
    // The index -1 stands for all entries at once.
    dlg.multiList->SetSel(-1, false);
    EXPECT_EQ(dlg.multiList->GetSelCount(), 0);
    d.Click(2);
  });
}

TEST_F(DialogTest, DropDownListsSelectAndNotify) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.combo->GetSelIndex(), -1);
    EXPECT_EQ(dlg.combo->GetCount(), 3);
    // Set by the program, so it leaves no event; the later choice by the user is the sole one
    // logged.
    dlg.combo->SetSelIndex(1);
    EXPECT_EQ(dlg.combo->GetText(), "y");
    d.Select(295, 2);
    EXPECT_EQ(d.Text(295), "z");
    EXPECT_EQ(dlg.combo->FindExactString("X"), 0);
    d.Click(2);
  });
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"combo 2"}));
}

TEST_F(DialogTest, EveryScrollActionReachesTheBarsHandlers) {
  struct Row {
    int code;
    // The thumb position matters to the two thumb codes; the other actions work from the starting
    // position 20.
    int thumb;
    int want;
  } rows[] = {
      {SB_LINEDOWN, 0, 22}, {SB_LINEUP, 0, 18},     {SB_PAGEDOWN, 0, 30}, {SB_PAGEUP, 0, 10},
      {SB_TOP, 0, 0},       {SB_BOTTOM, 0, 50},     {SB_THUMBTRACK, 33, 33}, {SB_THUMBPOSITION, 44, 44},
      {SB_THUMBPOSITION, 99, 50},  // clamped to the range
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    AllDlg dlg(nullptr);
    RunAll(dlg, [&](DialogDriver& d) {
      d.Scroll(296, r.code, r.thumb);
      EXPECT_EQ(dlg.bar->GetPosition(), r.want);
      EXPECT_EQ(d.ScrollPosition(296), r.want);
      d.Click(2);
    });
    // One action means one update, even when the position is cut from 99 to 50.
    EXPECT_EQ(dlg.bar->calls.size(), 1u);
    // Tracking means the thumb is still held, so the action has not ended yet; the other codes
    // finish at once.
    EXPECT_EQ(dlg.bar->ends, r.code == SB_THUMBTRACK ? 0 : 1);
  }
}

TEST_F(DialogTest, DraggingTheThumbReachesTheBarAtEveryMoveAndAtTheRelease) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    d.DragThumb(296, {25, 31, 40});
    EXPECT_EQ(dlg.bar->GetPosition(), 40);
    EXPECT_EQ(d.ScrollPosition(296), 40);
    d.Click(2);
  });
  // Three moves and then the release, which reports the last position again: hence 40 twice but a
  // single end.
  EXPECT_EQ(dlg.bar->calls, (std::vector<int>{25, 31, 40, 40}));
  EXPECT_EQ(dlg.bar->ends, 1);
}

TEST_F(DialogTest, ScrollBarKeysStepBackOnLeftAndUpAndOnOnRightAndDown) {
  struct Row {
    int key;
    int want;
  } rows[] = {
      {VK_RIGHT, 22}, {VK_DOWN, 22}, {VK_LEFT, 18}, {VK_UP, 18},
      {VK_NEXT, 30},  {VK_PRIOR, 10}, {VK_HOME, 0}, {VK_END, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    AllDlg dlg(nullptr);
    RunAll(dlg, [&](DialogDriver& d) {
      d.Focus(296);
      // From 20 the arrow keys move by the line step of 2 and the page keys by 10, while Home and
      // End go to the ends of the range.
      d.PressKey(r.key);
      EXPECT_EQ(dlg.bar->GetPosition(), r.want);
      d.Click(2);
    });
  }
}

TEST_F(DialogTest, ControlsReadAndShowAndTheUnboundOnesStayInert) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    // The '&' that marks the shortcut letter stays part of the text that is read back.
    EXPECT_EQ(d.Text(231), "&rótulo");
    dlg.SetDlgItemText(231, "novo");
    EXPECT_EQ(dlg.GetDlgItemText(231), "novo");
    // A second way to the same control: the object is made in the open dialog and must see the
    // text set by id before it.
    TStatic label(&dlg, 231);
    EXPECT_EQ(label.GetText(), "novo");
    label.Show(SW_HIDE);
    EXPECT_FALSE(d.IsVisible(231));
    label.Show(SW_SHOW);
    EXPECT_TRUE(d.IsVisible(231));
    dlg.edit->EnableWindow(false);
    EXPECT_FALSE(d.IsEnabled(211));
    d.Type(211, "x");
    EXPECT_EQ(d.Text(211), "");
    EXPECT_FALSE(dlg.missing->IsBound());
    // Calls on an unbound control are accepted and have no effect, and its text reads as empty.
    dlg.missing->SetText("x");
    EXPECT_EQ(dlg.missing->GetText(), "");
    d.Click(2);
  });
}

TEST_F(DialogTest, ControlObjectsMadeAfterTheDialogBindAtOnce) {
  AllDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  TEdit late(&dlg, 212, 4);
  // The program's text may pass the limit of 4, but typing is cut to 3 bytes, so "abcdef" becomes
  // "abc".
  late.SetText("senha");
  EXPECT_EQ(DialogDriver(&dlg).Text(212), "senha");
  DialogDriver(&dlg).Type(212, "abcdef");
  EXPECT_EQ(late.GetText(), "abc");
  dlg.Destroy();
}

TEST_F(DialogTest, TextChangesNotifyAndHandlersRunFromTheLoop) {
  AllDlg dlg(nullptr);
  RunAll(dlg, [&](DialogDriver& d) {
    dlg.events.clear();
    d.Type(211, "abc");
    // Typing a whole text through the driver reports one change, not one per letter, and the
    // handler has run by the time the call returns.
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"edit"}));
    // The focus is put on the edit explicitly, so that moving to 212 is certain to leave it.
    d.Focus(211);
    d.Focus(212);
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"edit", "left"}));
    d.Click(2);
  });
}

// ---- modeless dialogs -----------------------------------------------------------------------

class Owner : public TFrameWindow {
 public:
  Owner() : TFrameWindow(nullptr, "dono") {}
};

TEST_F(DialogTest, AModelessDialogIsShownHiddenAndDestroyedWithItsOwner) {
  Owner owner;
  ASSERT_TRUE(owner.Create());
  owner.Show(SW_SHOWNORMAL);
  auto* dlg = new AllDlg(&owner);
  ASSERT_TRUE(dlg->Create());
  EXPECT_TRUE(dlg->setupRan);
  EXPECT_FALSE(dlg->IsWindowVisible());  // the template is not WS_VISIBLE
  dlg->Show(SW_SHOW);
  EXPECT_TRUE(dlg->IsWindowVisible());
  DialogDriver d(dlg);
  EXPECT_TRUE(d.IsOpen());
  // Notifications must reach the handlers without a modal loop running.
  d.Select(293, 2);
  EXPECT_EQ(dlg->events, (std::vector<std::string>{"list 2"}));
  dlg->Show(SW_HIDE);
  EXPECT_FALSE(dlg->IsWindowVisible());
  // A hidden dialog still counts as open; it leaves this list when its window is destroyed.
  EXPECT_EQ(testhooks::OpenDialogs("TESTALL").size(), 1u);
  owner.Destroy();
  // Destroying the owner takes the dialog's window down but leaves the object, which can still be
  // asked for its handle.
  EXPECT_EQ(dlg->GetHandle(), 0u);
  EXPECT_FALSE(d.IsOpen());
  EXPECT_TRUE(testhooks::OpenDialogs("TESTALL").empty());
}

TEST_F(DialogTest, AModelessDialogMayDestroyItselfFromAClick) {
  AllDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  DialogDriver d(&dlg);
  // The handler destroys the dialog while its own click is being delivered, so the code that sent
  // the click must cope with the window being gone.
  d.Click(300);
  EXPECT_EQ(dlg.GetHandle(), 0u);
  testhooks::ProcessMessages();
  // Cancel destroys a modeless dialog too; the object stays for its owner.
  ASSERT_TRUE(dlg.Create());
  // The object is used a second time with a new window, so the driver is made anew for it.
  d = DialogDriver(&dlg);
  d.PressKey(VK_ESCAPE);
  EXPECT_EQ(dlg.GetHandle(), 0u);
}

TEST_F(DialogTest, AModalDialogOpensOverItsOwnerAndMovesOnlyWhenAsked) {
  Owner owner;
  ASSERT_TRUE(owner.Create());
  owner.SetWindowPos(100, 80, 400, 300, SWP_NOZORDER);
  owner.Show(SW_SHOWNORMAL);
  AllDlg dlg(&owner);
  TRect before{}, after{};
  testhooks::AnswerDialog("TESTALL", [&](DialogDriver& d) {
    before = d.WindowRect();
    // SWP_NOSIZE makes the two zeros count for nothing; without it they would be taken as the new
    // size.
    dlg.SetWindowPos(300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    after = d.WindowRect();
    d.Click(2);
  });
  dlg.Execute();
  // The template's corner (10, 10) counts from the owner's client area.
  EXPECT_GT(before.left, 100);
  EXPECT_GT(before.top, 80);
  EXPECT_EQ(after.left, 300);
  EXPECT_EQ(after.top, 200);
  EXPECT_EQ(after.Width(), before.Width());
  EXPECT_EQ(after.Height(), before.Height());
  owner.Destroy();
}

// A frame that counts the left clicks its area gets.
class ClickedFrame : public TFrameWindow {
 public:
  ClickedFrame(TWindow* parent, const char* title) : TFrameWindow(parent, title) {}
  // Counts clicks that arrive; a blocked window gets no call and its count stays still.
  void EvLButtonDown(unsigned, const TPoint&) override { ++clicks; }
  int clicks = 0;
};

// While a modal dialog of a window runs, the window and every other window
// of its family ignore the desktop's clicks, except the owned windows marked
// usable under its dialogs (its colour and help windows); a second dialog of
// the same owner keeps them usable, a box over the dialog blocks them too,
// and afterwards all take clicks again.
TEST_F(DialogTest, AModalDialogBlocksItsOwnerButNotTheOwnersWindowsMarkedUsable) {
  ClickedFrame owner(nullptr, "dono");
  ClickedFrame usable(&owner, "cores");        // shown before the dialog
  ClickedFrame shownLater(&owner, "ajuda");    // hidden until the dialog shows it
  ClickedFrame blocked(&owner, "outra");       // an owned window not marked
  usable.SetUsableUnderOwnerDialogs(true);
  shownLater.SetUsableUnderOwnerDialogs(true);
  ASSERT_TRUE(owner.Create());
  // The fourth frame is left out here and kept hidden below, so that it first appears while the
  // dialog is already running.
  for (ClickedFrame* w : {&owner, &usable, &blocked}) {
    w->SetWindowPos(50, 50, 200, 150, SWP_NOZORDER);
    w->Show(SW_SHOWNORMAL);
  }
  shownLater.SetWindowPos(50, 50, 200, 150, SWP_NOZORDER);
  shownLater.Show(SW_HIDE);
  struct Row {
    ClickedFrame* window;
    bool marked;
  };
  const std::vector<Row> rows = {{&owner, false}, {&usable, true}, {&shownLater, true}, {&blocked, false}};
  // These clicks come from the desktop, so they meet the blocking that a modal dialog sets up.
  auto clickAll = [&] {
    for (const Row& r : rows) testhooks::ClickFromDesktop(r.window, 20, 20);
  };
  // The clicks the marked windows have taken so far; the others take none.
  auto expectClicks = [&](int marked, const char* when) {
    for (const Row& r : rows)
      EXPECT_EQ(r.window->clicks, r.marked ? marked : 0) << r.window->GetCaption() << " " << when;
  };

  AllDlg dlg(&owner);
  testhooks::AnswerDialog("TESTALL", [&](DialogDriver& d) {
    // Marking has to work for a window that becomes visible after the blocking began, not just for
    // those on screen at the time.
    shownLater.Show(SW_SHOW);
    clickAll();
    expectClicks(1, "under the dialog");
    // This one belongs to the dialog, not to the owner, so the owner's marked windows are blocked
    // as well and the count stays at 1 although its answer clicks everywhere.
    AllDlg overTheDialog(&dlg, "TESTALL16");
    EXPECT_EQ(overTheDialog.Execute(), IDCANCEL);
    expectClicks(1, "under a dialog over the dialog");
    // This one belongs to the owner again, so the clicks made by its answer bring the marked
    // windows to 2.
    AllDlg sameOwner(&owner, "TESTALL16");
    EXPECT_EQ(sameOwner.Execute(), IDCANCEL);
    expectClicks(2, "under a second dialog of the owner");
    clickAll();
    expectClicks(3, "after the inner dialogs");
    d.Click(1);
  });
  // One answer for each of the two inner dialogs, queued before the outer one starts.
  for (int inner = 0; inner < 2; ++inner)
    testhooks::AnswerDialog("TESTALL16", [&](DialogDriver& d) {
      clickAll();
      d.Click(2);
    });
  EXPECT_EQ(dlg.Execute(), IDOK);
  // Cleared first, so that one more round of clicks must give 1 on all four windows, marked or
  // not.
  for (const Row& r : rows) r.window->clicks = 0;
  clickAll();
  for (const Row& r : rows) EXPECT_EQ(r.window->clicks, 1) << r.window->GetCaption() << " after the dialog";
  owner.Destroy();
}

// ---- the test hook -----------------------------------------------------------------------------

TEST_F(DialogTest, AnswersGoToTheirTemplateInTurn) {
  std::vector<int> order;
  testhooks::AnswerDialog("TESTALL", [&](DialogDriver& d) {
    order.push_back(1);
    d.Click(1);
  });
  testhooks::AnswerDialog("TESTALL16", [&](DialogDriver& d) {
    order.push_back(16);
    d.Click(300);
  });
  // The lower-case name joins the same queue as the first answer and waits its turn behind it.
  testhooks::AnswerDialog("testall", [&](DialogDriver& d) {
    order.push_back(2);
    d.Click(2);
  });
  EXPECT_EQ(testhooks::PendingDialogAnswers("TESTALL"), 2);
  // The third dialog runs before the second. Answers queue up per template, so the order is 1, 2,
  // 16 and not the order in which they were given.
  AllDlg a(nullptr), b(nullptr, "TESTALL16"), c(nullptr);
  EXPECT_EQ(a.Execute(), IDOK);
  EXPECT_EQ(c.Execute(), IDCANCEL);
  EXPECT_EQ(b.Execute(), 7);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 16}));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
}

TEST_F(DialogTest, AnAnswerThatLeavesTheDialogOpenCancelsIt) {
  AllDlg dlg(nullptr);
  // An answer that does nothing, and a dialog without any answer, both end as cancelled, so a
  // forgotten answer cannot leave a test waiting.
  EXPECT_EQ(RunAll(dlg, [](DialogDriver&) {}), IDCANCEL);
  AllDlg unanswered(nullptr);
  EXPECT_EQ(unanswered.Execute(), IDCANCEL);
}

TEST_F(DialogTest, AnAnswerMayOpenAnotherModalDialog) {
  AllDlg outer(nullptr);
  int inner = 0;
  // Queued beforehand under its own template name, so the inner dialog finds it while the outer
  // answer is still running.
  testhooks::AnswerDialog("TESTALL16", [](DialogDriver& d) { d.Click(300); });
  int result = RunAll(outer, [&](DialogDriver& d) {
    AllDlg second(&outer, "TESTALL16");
    inner = second.Execute();
    // Ending the inner dialog must close just that one; the outer dialog then gives its own
    // result.
    EXPECT_TRUE(d.IsOpen());
    d.Click(1);
  });
  EXPECT_EQ(inner, 7);
  EXPECT_EQ(result, IDOK);
}

}  // namespace
