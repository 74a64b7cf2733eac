// The generic dialogs answered through the dialog test hook: placement,
// texts shown, results, and the caller's buffers.
#include "shell/generic_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "platform/test_hooks.h"

namespace {

using testhooks::DialogDriver;

// Position and extent are in dialog units, as in a resource script, not in pixels.
DialogControlRes Ctl(const char* kind, int id, int x, int y, int cx, int cy) {
  DialogControlRes c;
  c.kind = kind;
  c.id = id;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  return c;
}

// Templates that callers of later parts bring: three edits with check boxes,
// and three labelled edits.
DialogRes TestTemplate(const char* name, bool boxes) {
  DialogRes d;
  d.name = name;
  d.cx = 160;
  d.cy = 90;
  d.fontFace = "MS Sans Serif";
  d.styles = {"WS_POPUP", "WS_CAPTION", "WS_SYSMENU"};
  // Label 231 + i belongs to edit 211 + i, the numbering the dialogs under test use to find their
  // controls. Rows are 16 units apart, so the third edit covers 36 to 48 and leaves room for the
  // boxes at 52.
  for (int i = 0; i < 3; ++i) {
    d.controls.push_back(Ctl("LTEXT", 231 + i, 4, 6 + 16 * i, 40, 8));
    d.controls.push_back(Ctl("EDITTEXT", 211 + i, 50, 4 + 16 * i, 100, 12));
  }
  if (boxes) {
    d.controls.push_back(Ctl("AUTOCHECKBOX", 271, 4, 52, 70, 10));
    d.controls.push_back(Ctl("AUTOCHECKBOX", 272, 80, 52, 70, 10));
  }
  // Ids 1 and 2 are IDOK and IDCANCEL, which is why the tests confirm with Click(1) and cancel
  // with Click(2).
  d.controls.push_back(Ctl("DEFPUSHBUTTON", 1, 30, 70, 40, 14));
  d.controls.push_back(Ctl("PUSHBUTTON", 2, 90, 70, 40, 14));
  return d;
}

// Adds two templates that the resources lack and checks that the scripted answers were used. A
// test queues an answer with AnswerDialog first and then calls Execute, which runs the answer
// while the dialog is open. Expectations inside the answer therefore run before Execute returns.
class GenericDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::AddDialogTemplate(TestTemplate("TESTBOOL", true));
    testhooks::AddDialogTemplate(TestTemplate("TESTMANY", false));
  }
  void TearDown() override {
    // An answer still queued means that the expected dialog did not open, so the expectations in
    // its lambda were skipped. This must be read before the queue is cleared. EXPECT rather than
    // ASSERT lets the remaining clean-up run after a failure.
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    testhooks::ClearDialogAnswers();
    testhooks::ProcessMessages();
    testhooks::RemoveDialogTemplates();
  }
};

TEST_F(GenericDialogTest, ARememberedPositionBelowZeroOpensAtTheDefaultPlaceAndGetsTheNewCorner) {
  // One negative coordinate is enough to discard the pair: the 5 is a usable top, yet the dialog
  // opens at the default place.
  int32_t pos[2] = {-1, 5};
  TRect opened{};
  testhooks::AnswerDialog("OKMBOX", [&](DialogDriver& d) {
    opened = d.WindowRect();
    d.MoveTo(123, 234);
    d.Click(1);
  });
  TMsgDlg dlg(nullptr, "OKMBOX", "?", "texto");
  dlg.RememberedPos = pos;
  EXPECT_EQ(dlg.Execute(), IDOK);
  // The default place is checked as a range of 50 pixels in both directions, not as an exact
  // corner.
  EXPECT_GE(opened.left, 480);
  EXPECT_LT(opened.left, 530);
  EXPECT_GE(opened.top, 300);
  EXPECT_LT(opened.top, 350);
  EXPECT_EQ(pos[0], 123);
  EXPECT_EQ(pos[1], 234);

  // The kept corner is where it opens next time.
  testhooks::AnswerDialog("OKMBOX", [&](DialogDriver& d) {
    opened = d.WindowRect();
    d.Click(1);
  });
  // Here the array is handed to the constructor, while the message dialog above had it assigned to
  // RememberedPos. Both ways must lead to the same remembered corner.
  TDlg again(nullptr, "OKMBOX", pos);
  again.Execute();
  EXPECT_EQ(opened.left, 123);
  EXPECT_EQ(opened.top, 234);
}

TEST_F(GenericDialogTest, MessageDialogsShowTheirButtonsAndAnswer) {
  // One row is one way of leaving a message box: the template, the button ids that must be visible
  // or hidden, the action, and the result Execute must return. The Return row of YNMBOX shows that
  // yes (88) is the default button. The Escape row of OKMBOX gives IDCANCEL although button 2 is
  // hidden there.
  struct Row {
    const char* templ;
    std::vector<int> visible;
    std::vector<int> hidden;
    std::function<void(DialogDriver&)> act;
    int want;
  } rows[] = {
      {"OKMBOX", {1}, {88, 2}, [](DialogDriver& d) { d.PressKey(VK_RETURN); }, IDOK},
      {"OKMBOX", {1}, {88, 2}, [](DialogDriver& d) { d.PressKey(VK_ESCAPE); }, IDCANCEL},
      {"YNMBOX", {88, 89}, {2}, [](DialogDriver& d) { d.Click(88); }, IDYES},
      {"YNMBOX", {88, 89}, {2}, [](DialogDriver& d) { d.Click(89); }, IDNO},
      {"YNMBOX", {88, 89}, {2}, [](DialogDriver& d) { d.PressKey(VK_RETURN); }, IDYES},
      {"YNCMBOX", {88, 89, 2}, {}, [](DialogDriver& d) { d.Click(2); }, IDCANCEL},
      {"YNCMBOX", {88, 89, 2}, {}, [](DialogDriver& d) { d.Close(); }, IDCANCEL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.templ);
    testhooks::AnswerDialog(r.templ, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "cuidado!");
      EXPECT_EQ(d.Text(231), "salvar mudanças para x?");
      for (int id : r.visible) EXPECT_TRUE(d.IsVisible(id)) << id;
      for (int id : r.hidden) EXPECT_FALSE(d.IsVisible(id)) << id;
      // The action comes last because it closes the dialog; the checks above need it open.
      r.act(d);
    });
    TMsgDlg dlg(nullptr, r.templ, "cuidado!", "salvar mudanças para x?");
    EXPECT_EQ(dlg.Execute(), r.want);
  }
}

TEST_F(GenericDialogTest, OkMessageBoxShowsOnlyOk) {
  testhooks::AnswerDialog("OKMBOX", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1), "ok");
    EXPECT_TRUE(d.IsVisible(1));
    EXPECT_FALSE(d.IsVisible(88));
    EXPECT_FALSE(d.IsVisible(2));
    d.PressKey(VK_RETURN);
  });
  EXPECT_EQ(TMsgDlg(nullptr, "OKMBOX", "?", "pronto").Execute(), IDOK);
}

TEST_F(GenericDialogTest, TheOneLineInputKeepsSizeMinusOneBytesWithTheTerminator) {
  char buffer[20];
  // The filler makes stray writes visible: a byte that still holds '#' afterwards was not touched
  // by the dialog.
  std::memset(buffer, '#', sizeof buffer);
  std::strcpy(buffer, "velho");
  testhooks::AnswerDialog("ONEINPUT", [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "entrada");
    EXPECT_EQ(d.Text(231), "tamanho");
    EXPECT_EQ(d.Text(211), "velho");
    // With a size of 20 the edit takes 18 characters. They and the terminator fill bytes 0 to 18,
    // so byte 19 keeps its filler.
    d.Type(211, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(d.Text(211), "abcdefghijklmnopqr");  // 18 characters
    d.Click(1);
  });
  TInpDlg dlg(nullptr, "entrada", "tamanho", buffer, sizeof buffer);
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_STREQ(buffer, "abcdefghijklmnopqr");
  EXPECT_EQ(buffer[19], '#');  // the last byte is never written

  // A text the program put there is cut on the way back the same way.
  std::memset(buffer, 0, sizeof buffer);
  // These 19 characters and their terminator fill the whole buffer, one character more than typing
  // would allow. Confirming without an edit must still cut the text to 18.
  std::strcpy(buffer, "1234567890123456789");
  testhooks::AnswerDialog("ONEINPUT", [](DialogDriver& d) { d.Click(1); });
  TInpDlg(nullptr, "", "", buffer, sizeof buffer).Execute();
  EXPECT_STREQ(buffer, "123456789012345678");
}

// The number of buffers selects the form of the dialog. With one buffer it asks for a single "z ="
// and hides the second pair; with two it asks for "x =" and "y =".
TEST_F(GenericDialogTest, ThePointDialogAsksForZWithoutASecondBuffer) {
  char x[60] = "1+2i", y[60] = "3";
  testhooks::AnswerDialog("GETPOINT", [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "ponto");
    EXPECT_EQ(d.Text(231), "z =");
    EXPECT_TRUE(d.IsVisible(211));
    EXPECT_FALSE(d.IsVisible(212));
    EXPECT_FALSE(d.IsVisible(232));
    EXPECT_EQ(d.Text(211), "1+2i");
    EXPECT_EQ(d.Text(1), "ok");
    EXPECT_EQ(d.Text(2), "cancelar");
    d.Type(211, "i");
    d.Click(1);
  });
  EXPECT_EQ(TGetPDlg(nullptr, "ponto", sizeof x, x).Execute(), IDOK);
  EXPECT_STREQ(x, "i");

  testhooks::AnswerDialog("GETPOINT", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(231), "x =");
    EXPECT_EQ(d.Text(232), "y =");
    EXPECT_TRUE(d.IsVisible(212));
    EXPECT_EQ(d.Text(212), "3");
    d.Type(212, "4");
    d.Click(1);
  });
  EXPECT_EQ(TGetPDlg(nullptr, "ponto", sizeof x, x, y).Execute(), IDOK);
  // x was shown but not edited in this second round, so confirming writes back the "i" left by the
  // first.
  EXPECT_STREQ(x, "i");
  EXPECT_STREQ(y, "4");
}

// Each generic dialog with its buffers filled, its edits changed by the
// user, and closed without confirming.
TEST_F(GenericDialogTest, CancelEscapeAndTheCloseBoxLeaveEveryBufferUnchanged) {
  const std::function<void(DialogDriver&)> closers[] = {
      [](DialogDriver& d) { d.Click(2); },
      [](DialogDriver& d) { d.PressKey(VK_ESCAPE); },
      [](DialogDriver& d) { d.Close(); },
  };
  // A case pairs a template with a call that builds the matching dialog over shared buffers and
  // returns the result of Execute. The calls differ in their constructors, but they accept the
  // same arguments, so one loop can drive them.
  struct Case {
    const char* templ;
    std::function<int(char (*b)[30], bool* flags)> run;
  };
  const Case cases[] = {
      {"TESTBOOL", [](char (*b)[30], bool*) { return TGenDlg(nullptr, "TESTBOOL", 30, b[0], b[1], b[2]).Execute(); }},
      {"TESTBOOL",
       [](char (*b)[30], bool* f) { return TGenBoolDlg(nullptr, "TESTBOOL", &f[0], &f[1], 30, b[0], b[1]).Execute(); }},
      {"ONEINPUT", [](char (*b)[30], bool*) { return TInpDlg(nullptr, "c", "p", b[0], 30).Execute(); }},
      {"TWOINPUT",
       [](char (*b)[30], bool*) { return TInp2Dlg(nullptr, "c", "TWOINPUT", "a", "b", b[0], b[1], 30).Execute(); }},
      {"TESTMANY",
       [](char (*b)[30], bool*) {
         // The third label and buffer are optional and follow the size, which applies to all three
         // buffers.
         return TInp2Dlg(nullptr, "c", "TESTMANY", "a", "b", b[0], b[1], 30, "c", b[2]).Execute();
       }},
      {"TESTMANY",
       [](char (*b)[30], bool*) {
         const char* labels[] = {"um", "dois", "três"};
         char* buffers[] = {b[0], b[1], b[2]};
         return TInpManyDlg(nullptr, "c", "TESTMANY", 30, 3, 3, labels, buffers).Execute();
       }},
      {"GETPOINT", [](char (*b)[30], bool*) { return TGetPDlg(nullptr, "c", 30, b[0], b[1]).Execute(); }},
  };
  // Seven dialogs times three ways of closing make 21 runs. Buffers and flags are declared inside
  // the loop, so a run that wrongly wrote to them cannot affect the next.
  for (const Case& c : cases) {
    for (const auto& close : closers) {
      SCOPED_TRACE(c.templ);
      char b[3][30] = {"um", "dois", "três"};
      bool flags[2] = {true, false};
      testhooks::AnswerDialog(c.templ, [&](DialogDriver& d) {
        // The same script serves the seven cases, so it also names controls that a template lacks,
        // such as boxes 271 and 272 in TESTMANY. It counts on the driver passing over those.
        for (int id = 211; id <= 213; ++id) d.Type(id, "mudado");
        for (int id = 271; id <= 272; ++id) d.Click(id);
        close(d);
      });
      EXPECT_EQ(c.run(b, flags), IDCANCEL);
      EXPECT_STREQ(b[0], "um");
      EXPECT_STREQ(b[1], "dois");
      EXPECT_STREQ(b[2], "três");
      // The flags start different from each other and both boxes were clicked. Copying the boxes
      // back would have turned true, false into false, true.
      EXPECT_TRUE(flags[0]);
      EXPECT_FALSE(flags[1]);
    }
  }
}

TEST_F(GenericDialogTest, ConfirmingCopiesTheEditsAndBoxesBack) {
  char b1[8] = "a", b2[8] = "b", b3[8] = "c";
  // Opposite starting values catch swapped flags: the dialog must show 271 clear and 272 ticked,
  // and one click on each exchanges the two.
  bool c271 = false, c272 = true;
  testhooks::AnswerDialog("TESTBOOL", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "a");
    EXPECT_FALSE(d.IsChecked(271));
    EXPECT_TRUE(d.IsChecked(272));
    d.Type(211, "novo texto");  // 7 bytes fit
    d.Type(212, "x");
    d.Click(271);
    d.Click(272);
    d.Click(1);
  });
  EXPECT_EQ(TGenBoolDlg(nullptr, "TESTBOOL", &c271, &c272, 8, b1, b2).Execute(), IDOK);
  // Here the full size counts: 7 characters and the terminator use all 8 bytes. The one-line input
  // above stops one byte earlier.
  EXPECT_STREQ(b1, "novo te");
  EXPECT_STREQ(b2, "x");
  EXPECT_TRUE(c271);
  EXPECT_FALSE(c272);

  // A buffer without an edit in the template keeps its text.
  testhooks::AnswerDialog("TWOINPUT", [](DialogDriver& d) {
    d.Type(211, "1");
    d.Type(212, "2");
    d.Click(1);
  });
  EXPECT_EQ(TGenDlg(nullptr, "TWOINPUT", 8, b1, b2, b3).Execute(), IDOK);
  EXPECT_STREQ(b1, "1");
  EXPECT_STREQ(b2, "2");
  EXPECT_STREQ(b3, "c");
}

TEST_F(GenericDialogTest, TheManyLineInputShowsOnlyItsFirstPairs) {
  char b[3][10] = {"x", "y", "z"};
  const char* labels[] = {"um", "dois", "três"};
  char* buffers[] = {b[0], b[1], b[2]};
  testhooks::AnswerDialog("TESTMANY", [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "vários");
    EXPECT_EQ(d.Text(231), "um");
    EXPECT_EQ(d.Text(232), "dois");
    EXPECT_FALSE(d.IsVisible(213));
    EXPECT_FALSE(d.IsVisible(233));
    d.Type(211, "1");
    d.Type(212, "2");
    d.Click(1);
  });
  // After the size of 10 come the pairs to show, 2, and the pairs the template has, 3. The third
  // label and edit are hidden, and the third buffer keeps "z" although it was passed in.
  EXPECT_EQ(TInpManyDlg(nullptr, "vários", "TESTMANY", 10, 2, 3, labels, buffers).Execute(), IDOK);
  EXPECT_STREQ(b[0], "1");
  EXPECT_STREQ(b[1], "2");
  EXPECT_STREQ(b[2], "z");
}

TEST_F(GenericDialogTest, TheTwoLineInputShowsItsPrompts) {
  char w[21] = "10", h[21] = "20";
  testhooks::AnswerDialog("TWOINPUT", [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "tamanho do desenho");
    EXPECT_EQ(d.Text(231), "espessura");
    EXPECT_EQ(d.Text(232), "altura");
    EXPECT_EQ(d.Text(211), "10");
    d.Type(212, "30");
    d.Click(1);
  });
  // The single size at the end serves both buffers, so w and h must be equally large.
  EXPECT_EQ(TInp2Dlg(nullptr, "tamanho do desenho", "TWOINPUT", "espessura", "altura", w, h, sizeof w).Execute(), IDOK);
  EXPECT_STREQ(w, "10");
  EXPECT_STREQ(h, "30");
}

TEST_F(GenericDialogTest, CommandThreeFiftySevenHidesAModelessDialog) {
  TDlg dlg(nullptr, "TIPS");
  ASSERT_TRUE(dlg.Create());
  dlg.Show(SW_SHOW);
  EXPECT_EQ(dlg.DialogHidden, 0);
  // A modeless dialog does not go through Execute, so nothing is queued for it; the driver is put
  // straight onto the open window.
  DialogDriver(&dlg).Click(357);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.DialogHidden, 1);
  EXPECT_NE(dlg.GetHandle(), 0u);  // hidden, not destroyed
  // Command 357 leaves the window alive, so the test has to destroy it itself.
  dlg.Destroy();
}

}  // namespace
