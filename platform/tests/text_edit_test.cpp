// The plain-text edit control: its text form (UTF-8, CR LF), byte
// positions, the limit, the modified flag, the clipboard, lines and the
// frame's accelerators.
#include "platform/text_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace {

class EditFrame : public TFrameWindow {
 public:
  // The limit counts bytes, not characters.
  explicit EditFrame(const char* text = "", int limit = 64000) : TFrameWindow(nullptr, "edit") {
    LoadAcceleratorTable("PLOTMENU");  // F2 is command 402
    edit = new TTextEdit(this, 30, text, limit);
  }
  // Appends rather than sets a flag, so a test can see both which command ran and how often.
  void Cm402() { commands.push_back(402); }
  TTextEdit* edit;
  std::vector<int> commands;
  DECLARE_RESPONSE_TABLE(EditFrame);
};
DEFINE_RESPONSE_TABLE(EditFrame, TFrameWindow)
  EV_COMMAND(402, Cm402),
END_RESPONSE_TABLE;

// A frame on screen with the focus in its edit control, for tests that type, paste or scroll. The
// window is created before it is placed and shown, the focus is set last, and the pending messages
// run before the test goes on.
struct Shown {
  EditFrame frame;
  explicit Shown(const char* text = "", int limit = 64000) : frame(text, limit) {
    frame.Create();
    frame.SetWindowPos(10, 10, 400, 300, 0);
    frame.Show(SW_SHOW);
    frame.edit->MoveWindow(0, 0, 400, 250);
    frame.edit->SetFocus();
    testhooks::ProcessMessages();
  }
  ~Shown() { frame.Destroy(); }
  TTextEdit& e() { return *frame.edit; }
};

TEST(TextEdit, LineEndsBecomeCrLfAndOtherBytesStay) {
  // The no-break space row splits its literal because "\xa0b" would take the b as another hex
  // digit.
  struct Case {
    const char* given;
    const char* held;
  } cases[] = {
      {"um\r\ndois\r\n", "um\r\ndois\r\n"},
      {"a\nb\rc", "a\r\nb\r\nc"},
      {"tab\tand\fform feed", "tab\tand\fform feed"},
      {"a\xc2\xa0" "b", "a\xc2\xa0" "b"},     // a no-break space is kept
      {"ma\xe7\xe3o", "ma\xc3\xa7\xc3\xa3o"},  // Windows-1252 bytes become their characters
      {"x\x96y", "x\xe2\x80\x93y"},
  };
  for (const Case& c : cases) {
    // The frame is never created here: the text form holds without a window.
    EditFrame f(c.given);
    EXPECT_EQ(f.edit->GetText(), c.held) << c.given;
    EXPECT_EQ(f.edit->GetTextLength(), static_cast<int>(std::string(c.held).size()));
  }
}

TEST(TextEdit, InLfFormALineEndIsOneByteEverywhere) {
  struct Case {
    const char* given;
    const char* held;
  } cases[] = {{"um\r\ndois\r\n", "um\ndois\n"}, {"a\nb\rc", "a\nb\nc"}, {"sem fim", "sem fim"}};
  for (const Case& c : cases) {
    EditFrame f;
    // The form is chosen before the text is set, so SetText already works with one-byte line ends.
    f.edit->SetLineEnds(TTextEdit::LineEnds::Lf);
    f.edit->SetText(c.given);
    EXPECT_EQ(f.edit->GetText(), c.held) << c.given;
    EXPECT_EQ(f.edit->GetTextLength(), static_cast<int>(std::string(c.held).size())) << c.given;
  }
  // Six bytes hold three lines of one letter; typed, set or pasted.
  Shown s("", 6);
  TTextEdit& e = s.e();
  e.SetLineEnds(TTextEdit::LineEnds::Lf);
  testhooks::TypeText(&e, "a\nb\nc\nd");
  // "a\nb\nc\n" fills the six bytes, so the d is refused.
  EXPECT_EQ(e.GetText(), "a\nb\nc\n");
  e.SetSelection(2, 3);  // "b"
  EXPECT_EQ(e.GetSelectedText(), "b");
  EXPECT_EQ(e.GetLineFromPos(4), 2);
  EXPECT_EQ(e.GetLineIndex(2), 4);
  // The same lines counted as CR LF when the form changes.
  e.SetLineEnds(TTextEdit::LineEnds::CrLf);
  // The text now takes nine bytes, over the limit of six, yet nothing is cut: changing the form
  // does not apply the limit again.
  EXPECT_EQ(e.GetText(), "a\r\nb\r\nc\r\n");
  // Two lines of three bytes each come before the c.
  EXPECT_EQ(e.GetLineIndex(2), 6);
}

TEST(TextEdit, PositionsCountBytesOfTheText) {
  // Byte positions: a at 0, é at 1 and 2, CR at 3, LF at 4, b at 5, c at 6.
  Shown s("aé\r\nbc");
  TTextEdit& e = s.e();
  e.SetSelection(5, 7);  // "bc": a (1), é (2), CR LF (2)
  EXPECT_EQ(e.GetSelectedText(), "bc");
  int a, b;
  e.GetSelection(a, b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 7);
  // Inside é or inside the line end: back to its start.
  e.SetSelection(2, 4);
  e.GetSelection(a, b);
  // Position 2 is the second byte of é and goes back to 1; position 4 lies between CR and LF and
  // goes back to 3.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  // An end of -1 means the end of the text.
  e.SetSelection(0, -1);
  EXPECT_EQ(e.GetSelectedText(), "aé\r\nbc");
  EXPECT_EQ(e.GetNumLines(), 2);
  EXPECT_EQ(e.GetLineFromPos(6), 1);
  EXPECT_EQ(e.GetLineFromPos(2), 0);
  EXPECT_EQ(e.GetLineIndex(1), 5);
  EXPECT_EQ(e.GetLineIndex(2), -1);
}

TEST(TextEdit, TheLimitHoldsForTextSetTypedAndPasted) {
  // Set: cut at a character boundary.
  EditFrame f("abcdé", 5);
  // The text has six bytes, and cutting at five would split é, so the whole character goes and
  // four bytes remain.
  EXPECT_EQ(f.edit->GetText(), "abcd");

  Shown s("", 6);
  TTextEdit& e = s.e();
  testhooks::TypeText(&e, "abcdefgh");
  EXPECT_EQ(e.GetText(), "abcdef");
  EXPECT_TRUE(e.IsModified());
  // Typing over a selection replaces it; a line end needs two bytes.
  e.SetSelection(4, 6);
  testhooks::TypeText(&e, "\n");
  EXPECT_EQ(e.GetText(), "abcd\r\n");
  testhooks::TypeText(&e, "z");
  EXPECT_EQ(e.GetText(), "abcd\r\n");
  // Pasting takes what fits.
  e.SetSelection(0, 2);
  TClipboard::SetText("123456");
  e.Paste();
  EXPECT_EQ(e.GetText(), "12cd\r\n");
  e.SetSelection(0, 0);
  e.Insert("é");  // two bytes where none are left
  EXPECT_EQ(e.GetText(), "12cd\r\n");
}

TEST(TextEdit, SixtyFourThousandBytesFitAndNoMore) {
  std::string full(64000, 'x');
  Shown s(full.c_str());
  TTextEdit& e = s.e();
  EXPECT_EQ(e.GetTextLength(), 64000);
  // An empty selection frees nothing, so the typed y is dropped; with one byte selected further
  // down, it fits.
  e.SetSelection(100, 100);
  testhooks::TypeText(&e, "y");
  EXPECT_EQ(e.GetTextLength(), 64000);
  EXPECT_EQ(e.GetText().find('y'), std::string::npos);
  e.SetSelection(0, 1);
  testhooks::TypeText(&e, "y");
  EXPECT_EQ(e.GetText()[0], 'y');
}

TEST(TextEdit, ModifiedFlagAndClipboard) {
  Shown s("um dois tres");
  TTextEdit& e = s.e();
  EXPECT_FALSE(e.IsModified());
  e.SetText("um dois tres");
  // Text set by the program does not count as a change by the user; Copy leaves the flag alone
  // too, while Cut and Paste set it.
  EXPECT_FALSE(e.IsModified());
  e.SetSelection(3, 7);
  e.Copy();
  EXPECT_EQ(TClipboard::GetText(), "dois");
  EXPECT_FALSE(e.IsModified());
  e.Cut();
  EXPECT_EQ(e.GetText(), "um  tres");
  EXPECT_TRUE(e.IsModified());
  // Cleared so that the last check shows Paste itself setting the flag, not what Cut left behind.
  e.ClearModify();
  TClipboard::SetText("a\r\nb");
  e.SetSelection(0, 0);
  e.Paste();
  EXPECT_EQ(e.GetText(), "a\r\nbum  tres");
  EXPECT_TRUE(e.IsModified());
}

// F2 is in the frame's table, so it runs the command and leaves the text alone. D is not, so it
// reaches the edit control as a typed letter and adds no command.
TEST(TextEdit, KeysOfTheFramesAcceleratorsRunItsCommands) {
  Shown s("abc");
  s.e().SetSelection(3, 3);
  testhooks::PressKey(&s.frame, VK_F2);
  EXPECT_EQ(s.frame.commands, std::vector<int>{402});
  testhooks::PressKey(&s.frame, 'D');
  EXPECT_EQ(s.e().GetText(), "abcd");
  EXPECT_EQ(s.frame.commands.size(), 1u);
}

TEST(TextEdit, ScrollsByLines) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "linha " + std::to_string(i) + "\r\n";
  Shown s(text.c_str());
  TTextEdit& e = s.e();
  EXPECT_EQ(e.GetFirstVisibleLine(), 0);
  e.ScrollToLine(50);
  EXPECT_EQ(e.GetFirstVisibleLine(), 50);
  e.ScrollToLine(0);
  EXPECT_EQ(e.GetFirstVisibleLine(), 0);
}

TEST(TextEdit, Windows1252Characters) {
  struct Case {
    int code;
    const char* utf8;
  } cases[] = {{65, "A"}, {45, "-"}, {150, "\xe2\x80\x93"}, {151, "\xe2\x80\x94"}, {128, "\xe2\x82\xac"},
               {129, "\xc2\x81"}, {160, "\xc2\xa0"}, {233, "\xc3\xa9"}, {255, "\xc3\xbf"}, {2, "\x02"}};
  for (const Case& c : cases) {
    char out[4];
    // The result is not read as a terminated string: the returned count gives its length, from one
    // byte for 65 to three for 150.
    int n = Windows1252ToUtf8(c.code, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.utf8) << c.code;
  }
}

}  // namespace
