// Text windows, the notebook and text documents on the headless desktop.
#include <gtest/gtest.h>
#include "platform/testing/blocking_files.h"
#include <sys/stat.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/testing/pdf_pages.h"
#include "platform/text_edit.h"
#include "shell/note_win.h"
#include "shell/plot_frame.h"
#include "shell/tests/doc_window_fixture.h"
#include "shell/tests/plot_window_fixture.h"
#include "shell/text_win.h"

namespace {

// Base for the tests of text windows. Dialogs are answered by what a test queues beforehand: Input
// and Answer for the program's own dialogs, typedNames for the file dialogs. What appeared is
// collected in prompts, boxes and dialogs, so a test queues the reply, triggers the command and
// then reads the records.
class TextWinTest : public DocWindowTest {
 protected:
  void TearDown() override {
    // The hook and the printer settings are not part of the fixture object, so they would reach
    // the next test if they stayed. Clearing them here also covers the hook that TextPrintTest
    // sets.
    testhooks::SetPrintDialogHook(nullptr);
    testhooks::ResetPrinterSettings();
    DocWindowTest::TearDown();
  }
  // A created, shown text window on a new document of the test's folder.
  std::unique_ptr<TPreTextWin> Window(const char* text, const char* name = "notas.txt") {
    auto w = std::make_unique<TPreTextWin>(nullptr, name, Path(name).c_str(), text, 4);
    EXPECT_TRUE(w->Create());
    w->Show(SW_SHOW);
    return w;
  }
  // Answers the next "ONEINPUT" with the text typed into it.
  void Input(const std::string& typed) {
    // The handler runs only when the dialog opens, after Input has returned, so the typed text is
    // captured by value.
    testhooks::AnswerDialog("ONEINPUT", [this, typed](testhooks::DialogDriver& d) {
      // Recorded before typing, so the last part is the text the dialog offered, such as the
      // previous search.
      prompts.push_back(d.Caption() + "|" + d.Text(231) + "|" + d.Text(211));
      d.Type(211, typed);
      d.Click(1);
    });
  }
  static void Selection(TPreTextWin& w, int& a, int& b) { w.Edit->GetSelection(a, b); }
  // One "caption|label|offered text" entry for each answered input dialog, in order.
  std::vector<std::string> prompts;
};

// ---- text documents ----------------------------------------------------------------------

TEST_F(TextWinTest, ATextFileKeepsItsLineEndsAndGetsNoZeroByte) {
  // Each file is opened, saved unchanged over itself and then saved with an "x" at its end. The
  // line ends found in the file must come back in both results, and zero bytes behind the text
  // must be gone from both.
  struct Case {
    const char* what;
    std::string file;
    std::string unchanged;  // written back by "Salvar como" on the same name
    std::string edited;     // after "x" typed at the end and Ctrl+S
  } cases[] = {
      {"LF", "um\ndois: ação\n", "um\ndois: ação\n", "um\ndois: ação\nx"},
      {"CR LF", "um\r\ndois\r\n", "um\r\ndois\r\n", "um\r\ndois\r\nx"},
      {"a trailing zero byte", std::string("um\ndois\n\0", 10), "um\ndois\n", "um\ndois\nx"},
      {"no line end", "sem fim", "sem fim", "sem fimx"},
  };
  for (const Case& c : cases) {
    // The window starts with another file name, so the name saved to later can only come from
    // opening texto.txt.
    auto w = Window("", "outro.txt");
    WriteBytes(Path("texto.txt"), c.file);
    typedNames.push_back(Path("texto.txt"));
    testhooks::PressKey(w.get(), 'O', true);
    EXPECT_FALSE(w->IsModified()) << c.what;
    typedNames.push_back(Path("texto.txt"));
    Answer("YNCMBOX", 88);  // replace it
    testhooks::PressKey(w.get(), 'S', true, true);
    EXPECT_EQ(Contents(Path("texto.txt")), c.unchanged) << c.what;
    w->Edit->SetSelection(-1, -1);
    int end = w->Edit->GetTextLength();
    // Typed text goes in at the caret, so the caret is moved behind the last character first;
    // otherwise the "x" would not land at the end.
    w->Edit->SetSelection(end, end);
    testhooks::TypeText(w->Edit, "x");
    testhooks::PressKey(w.get(), 'S', true);
    EXPECT_EQ(Contents(Path("texto.txt")), c.edited) << c.what;
    EXPECT_TRUE(boxes.empty()) << c.what;
    w->Destroy();
  }
}

TEST_F(TextWinTest, ANewTextIsSavedWithLfAndALowerCaseExtension) {
  auto w = Window("");
  testhooks::TypeText(w->Edit, "primeira linha\nsegunda: ação\n");
  typedNames.push_back("nota");  // typed without extension, beside notas.txt
  testhooks::PressKey(w.get(), 'S', true);
  EXPECT_EQ(Contents(Path("nota.txt")), "primeira linha\nsegunda: ação\n");
  // On a file system that tells upper from lower case, this shows that the added extension is the
  // lower-case one.
  EXPECT_FALSE(std::filesystem::exists(Path("nota.TXT")));
  EXPECT_STREQ(w->FileData->FileName, Path("nota.txt").c_str());
  EXPECT_FALSE(w->IsModified());

  // Read again by another window: the same text, the same bytes when saved.
  auto again = Window("", "other.txt");
  typedNames.push_back(Path("nota.txt"));
  testhooks::PressKey(again.get(), 'O', true);
  EXPECT_EQ(again->Edit->GetText(), "primeira linha\nsegunda: ação\n");
  // Opening a file sets Named, and the text then has a file to be written to without asking for a
  // name.
  EXPECT_EQ(again->Named, 1);
  ASSERT_TRUE(again->WriteDocument());
  EXPECT_EQ(Contents(Path("nota.txt")), "primeira linha\nsegunda: ação\n");
  w->Destroy();
  again->Destroy();
}

TEST_F(TextWinTest, ReadingStopsAtAZeroByteAndAt64000BytesAndSaysSo) {
  std::string lines;
  for (int i = 0; i < 6000; ++i) lines += "123456789\n";  // 60000 bytes in 6000 lines
  // The limit is 64000 bytes of text. A zero byte ends the text, so what follows it does not make
  // the file too large, even right at the limit. A character is not split: "é" takes bytes 64000
  // and 64001, so only 63999 bytes are shown. The file of short lines fits only because its line
  // ends stay single bytes; with CR LF it would need 66000.
  struct Case {
    const char* what;
    std::string file;
    size_t shown;  // bytes of the text shown
    bool tooLarge;
  } cases[] = {
      {"a zero byte inside", std::string("antes\0depois", 12), 5, false},
      {"64000 bytes and a zero byte", std::string(64000, 'a') + std::string("\0bb", 3), 64000, false},
      {"four bytes too many", std::string(64000, 'a') + "bbbb", 64000, true},
      {"a character across the limit", std::string(63999, 'a') + "é", 63999, true},
      {"many short LF lines", lines, 60000, false},
  };
  for (const Case& c : cases) {
    auto w = Window("", "outro.txt");
    // boxes is shared by all cases, and the count below is meant for this case alone.
    boxes.clear();
    WriteBytes(Path("lido.txt"), c.file);
    typedNames.push_back(Path("lido.txt"));
    testhooks::PressKey(w.get(), 'O', true);
    EXPECT_EQ(std::strlen(w->Text), c.shown) << c.what;
    EXPECT_EQ(w->Edit->GetTextLength(), static_cast<int>(c.shown)) << c.what;
    EXPECT_EQ(w->Edit->GetText(), std::string(c.file, 0, c.shown)) << c.what;
    ASSERT_EQ(boxes.size(), c.tooLarge ? 1u : 0u) << c.what;
    if (c.tooLarge) EXPECT_EQ(boxes[0].text, "muito grande") << c.what;
    // Nothing to save: the file stays whole unless the user edits it.
    EXPECT_FALSE(w->IsModified()) << c.what;
    // The window may hold only the first part of the file, so writing it back here would cut the
    // file off.
    testhooks::PressKey(w.get(), 'S', true);
    EXPECT_EQ(Contents(Path("lido.txt")), c.file) << c.what;
    w->Destroy();
  }

  auto w = Window("");
  CopyBounded(w->FileData->FileName, Path("missing.txt").c_str());
  // 11 is the result for a file that cannot be read, here because it does not exist.
  EXPECT_EQ(w->LoadDocument(), 11);
  w->Destroy();
}

TEST_F(TextWinTest, AFailedWriteReportsTwelveAndKeepsTheOldFile) {
  WriteBytes(Path("old.txt"), std::string("velho\0", 6));
  auto w = Window("", "old.txt");
  CopyBounded(w->FileData->FileName, Path("old.txt").c_str());
  // Set by hand, as opening the file would do, so that SaveDocument writes to old.txt and does not
  // ask for a name.
  w->Named = 1;
  w->Edit->Insert(std::string(5000, 'n').c_str());
  // Files may grow to 1000 bytes here: the write cannot finish.
  std::signal(SIGXFSZ, SIG_IGN);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error that the program can report.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
  // without special rights.
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  bool saved_ok = w->SaveDocument();
  // Put back before the checks, since the limit holds for the whole test process, including files
  // that the test output may go to.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved_ok);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível salvar arquivo");
  // All 6 old bytes are still there, the zero included, so a failed save must not have truncated
  // or partly overwritten the file.
  EXPECT_EQ(Contents(Path("old.txt")), std::string("velho\0", 6));
  EXPECT_TRUE(w->IsModified());
  w->Destroy();
}

TEST_F(TextWinTest, ALongInitialTextIsCutAndTypingStopsAtTheLimit) {
  std::string long_text(70000, 'x');
  // The constructor already cuts the text, before there is an edit control. The control then
  // accepts no typing at 64000 bytes, and refused typing does not count as a change.
  TPreTextWin w(nullptr, "t", "t.txt", long_text.c_str(), 4);
  EXPECT_EQ(std::strlen(w.Text), 64000u);
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.Edit->GetTextLength(), 64000);
  testhooks::TypeText(w.Edit, "more");
  EXPECT_EQ(w.Edit->GetTextLength(), 64000);
  EXPECT_FALSE(w.IsModified());
  w.Destroy();
}

// ---- search ---------------------------------------------------------------------------------

TEST_F(TextWinTest, FindAndNextWalkTheMatchesThenStartAgain) {
  // The matches are at 1 to 4 and 4 to 7. The second one begins where the first ends, so the next
  // search must start at the end of the selection and not one character later.
  auto w = Window("xabcabc");
  Input("abc");
  testhooks::SendCommand(w.get(), 353);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "entrada|procurar por|");
  int a, b;
  Selection(*w, a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  EXPECT_STREQ(w->SearchText, "abc");
  testhooks::PressKey(w.get(), VK_F3);  // Next
  Selection(*w, a, b);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 7);
  EXPECT_TRUE(boxes.empty());
  // A miss reports itself and puts the caret at 0, which is why the same command finds the first
  // match again below.
  testhooks::SendCommand(w.get(), 352);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não foi possível achar");
  Selection(*w, a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // From the start again.
  testhooks::SendCommand(w.get(), 352);
  Selection(*w, a, b);
  EXPECT_EQ(a, 1);
  // The last search is offered the next time.
  Input("");
  testhooks::SendCommand(w.get(), 353);
  EXPECT_EQ(prompts[1], "entrada|procurar por|abc");
  w->Destroy();
}

TEST_F(TextWinTest, AMatchEndingOnTheLastCharacterIsFound) {
  // Positions are bytes, and so is the length added for the end: "AÇÃO" has four letters but
  // selects 6 bytes. A CR LF counts as one position, so in "ab\r\ncd" the match starts at 3 and
  // not at 4. The match without regard to case covers accented letters too.
  struct Case {
    const char* text;
    const char* search;
    int start;
  } cases[] = {{"abc", "abc", 0}, {"um dois tres", "tres", 8}, {"Ação", "AÇÃO", 0}, {"ab\r\ncd", "CD", 3}};
  for (const Case& c : cases) {
    auto w = Window(c.text);
    EXPECT_TRUE(w->FindInText(c.search, false)) << c.text;
    int a, b;
    Selection(*w, a, b);
    EXPECT_EQ(a, c.start) << c.text;
    EXPECT_EQ(b, c.start + static_cast<int>(std::strlen(c.search))) << c.text;
    w->Destroy();
  }
}

TEST_F(TextWinTest, FindRefusesAnEmptyTextAndReportsAMiss) {
  auto w = Window("nada aqui");
  Input("");
  testhooks::SendCommand(w.get(), 353);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "nada a fazer");
  Input("zzz");
  testhooks::SendCommand(w.get(), 353);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "não foi possível achar");
  // The text is kept even though it was not found; the refused empty one would have left nothing
  // to look for.
  EXPECT_STREQ(w->SearchText, "zzz");
  // Case counts when asked.
  EXPECT_FALSE(w->FindInText("NADA", true));
  EXPECT_TRUE(w->FindInText("NADA", false));
  w->Destroy();
}

TEST_F(TextWinTest, AFoundLineIsScrolledToTheFourthVisibleLine) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += (i == 150 ? "alvo" : "linha") + std::string("\r\n");
  auto w = Window(text.c_str());
  // The size is fixed so that the 300 lines cannot all be visible and the match has to be scrolled
  // to.
  w->SetWindowPos(10, 10, 400, 300, 0);
  EXPECT_TRUE(w->FindInText("alvo", true));
  EXPECT_EQ(w->Edit->GetFirstVisibleLine(), 147);
  // Home goes back to the first line and the caret to 0.
  testhooks::PressKey(w.get(), VK_F2);
  EXPECT_EQ(w->Edit->GetFirstVisibleLine(), 0);
  int a, b;
  Selection(*w, a, b);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(w->FreshSearch);
  w->Destroy();
}

// ---- minus sign ---------------------------------------------------------------------------------

TEST_F(TextWinTest, TheMinusSignCommandWritesTheWindowsCharacterInUtf8) {
  auto w = Window("a-b = -1");
  // Position 8 is the end of "a-b = -1", so the typed part adds a third minus sign that only the
  // edit control has received from the user so far.
  w->Edit->SetSelection(8, 8);
  testhooks::TypeText(w->Edit, " - 2");  // typed since the last save
  Input("150");
  testhooks::SendCommand(w.get(), 92);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "hifen longo|valor ASCII do novo sinal de menos|150");
  // Code 150 is the en dash of the Windows character set, U+2013, three bytes in UTF-8. The
  // literal is split after \x93 because a hex escape would otherwise swallow the "b" or the "1"
  // that follows.
  EXPECT_STREQ(w->Text, "a\xe2\x80\x93" "b = \xe2\x80\x93" "1 \xe2\x80\x93 2");
  EXPECT_EQ(w->Edit->GetText(), w->Text);
  EXPECT_TRUE(w->IsModified());  // still to be saved

  // 1, 256 and a word are refused with a message and leave the text alone. 45 is the minus sign
  // itself, accepted without any visible effect, and 233 is "é", two bytes in UTF-8.
  struct Case {
    const char* typed;
    const char* after;
  } cases[] = {{"1", "x-y"}, {"256", "x-y"}, {"abc", "x-y"}, {"45", "x-y"}, {"233", "x\xc3\xa9y"}};
  for (const Case& c : cases) {
    auto v = Window("x-y");
    boxes.clear();
    Input(c.typed);
    testhooks::SendCommand(v.get(), 92);
    EXPECT_EQ(v->Edit->GetText(), c.after) << c.typed;
    bool refused = std::string(c.typed) != "45" && std::string(c.typed) != "233";
    EXPECT_EQ(boxes.size(), refused ? 1u : 0u) << c.typed;
    if (refused && !boxes.empty()) {
      EXPECT_EQ(boxes[0].text, "não foi possível compreender");
    }
    v->Destroy();
  }
  w->Destroy();
}

TEST_F(TextWinTest, AReplacementThatOutgrowsTheLimitIsCut) {
  std::string text(63990, 'a');
  text += "----------";
  auto w = Window(text.c_str());
  // The text is full at 64000 bytes, ten of them minus signs. Each dash takes three bytes: three
  // fit, 63990 + 9 = 63999, and a fourth would end at 64002, so it is left out whole and not cut
  // in the middle.
  w->ReplaceMinusSign(150);
  EXPECT_EQ(std::strlen(w->Text), 63999u);  // three more dashes of three bytes
  EXPECT_EQ(w->Edit->GetTextLength(), 63999);
  w->Destroy();
}

// ---- editing and menus ---------------------------------------------------------------------------

TEST_F(TextWinTest, EditCommandsAndTheirEnablers) {
  auto w = Window("um dois");
  // Asks for the state anew at each call, since the enablers depend on the selection and on what
  // was done before.
  auto state = [&](int id) { return testhooks::GetMenuItemState(w.get(), id); };
  EXPECT_TRUE(state(95).found);
  EXPECT_FALSE(state(95).enabled);
  EXPECT_FALSE(state(96).enabled);
  // Nothing has been searched for yet, so there is no next match to go to.
  EXPECT_FALSE(state(352).enabled);
  w->Edit->SetSelection(3, 7);
  EXPECT_TRUE(state(95).enabled);
  testhooks::PressKey(w.get(), 'X', true);  // cut
  EXPECT_STREQ(w->Text, "um ");
  EXPECT_EQ(TClipboard::GetText(), "dois");
  EXPECT_TRUE(state(99).enabled);
  // The cut left the caret behind "um " with nothing selected, so both pastes insert and neither
  // replaces the other.
  testhooks::PressKey(w.get(), 'V', true);
  testhooks::PressKey(w.get(), 'V', true);
  EXPECT_STREQ(w->Text, "um doisdois");
  testhooks::PressKey(w.get(), 'A', true);
  EXPECT_EQ(w->Edit->GetSelectedText(), "um doisdois");
  testhooks::PressKey(w.get(), 'C', true);
  EXPECT_EQ(TClipboard::GetText(), "um doisdois");

  EXPECT_EQ(testhooks::MenuBarTexts(w.get()),
            (std::vector<std::string>{"&Arquivo", "&Editar", "Aj&uda", "&Fechar"}));
  EXPECT_EQ(state(58).text, "Salvar &Como ...\tCtrl+Shift+S");
  w->Destroy();
}

TEST_F(TextWinTest, HelpMessageAndClosing) {
  auto w = Window("x");
  testhooks::SendCommand(w.get(), 351);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "procurando");
  EXPECT_EQ(boxes[0].text,
            "F1: procurar um texto\r\nF3: procurar o seguinte\r\nF2: voltar ao início do texto\r\n"
            "Ctrl+A: selecionar todo o texto");
  // Closing hides: the close box as "&Fechar".
  testhooks::RequestClose(w.get());
  testhooks::ProcessMessages();
  // The handle is still there, so closing only hid the window, and Show brings the same one back
  // below.
  EXPECT_NE(w->GetHandle(), 0u);
  EXPECT_FALSE(w->IsWindowVisible());
  w->Show(SW_SHOW);
  testhooks::SendCommand(w.get(), 357);
  EXPECT_FALSE(w->IsWindowVisible());
  w->Destroy();
}

TEST_F(TextWinTest, AModifiedTextAsksBeforeItGoes) {
  auto w = Window("x");
  EXPECT_TRUE(w->CanClose());
  testhooks::TypeText(w->Edit, "y");
  Answer("YNCMBOX", 2);
  EXPECT_FALSE(w->CanClose());
  // Two calls but one question: the first CanClose, on the unchanged text, asked nothing.
  ASSERT_EQ(dialogs.size(), 1u);
  Answer("YNCMBOX", 89);
  EXPECT_TRUE(w->CanClose());
  w->Destroy();
}

TEST_F(TextWinTest, ANewFontKeepsTheTextAndItsChanges) {
  auto w = Window("abc");
  testhooks::TypeText(w->Edit, "z");
  // Changes the table entry only; SetFontIndex then builds the window's font from it.
  w->FontTable.Fonts[2].lfHeight = -30;
  w->SetFontIndex(2);
  EXPECT_EQ(w->FontIndex, 2);
  EXPECT_EQ(w->Font.GetLogFont().lfHeight, -30);
  // The "z" was typed at the start of the text. It has to survive the change of font together with
  // the mark that it is not saved yet.
  EXPECT_STREQ(w->Text, "zabc");
  EXPECT_TRUE(w->IsModified());
  w->Destroy();
}

TEST_F(TextWinTest, TheTextWindowHasItsOwnHiddenHelpWindow) {
  TTextWin w(nullptr, "dados", Path("dados.txt").c_str(), "1 2 3", 4);
  ASSERT_TRUE(w.Create());
  ASSERT_NE(w.HelpWindow, nullptr);
  EXPECT_STREQ(w.HelpWindow->Text, "ajuda.txt");
  EXPECT_STREQ(w.HelpWindow->GetCaption(), "ajuda.txt");
  EXPECT_FALSE(w.HelpWindow->IsWindowVisible());
  EXPECT_STREQ(w.FileData->Filter.c_str(), "Arquivo de Texto (*.TXT)|*.txt");
  EXPECT_EQ(w.PrintDialogMode, 0);
  // A change in its help window is asked about when the window goes.
  testhooks::TypeText(w.HelpWindow->Edit, "z");
  Answer("YNCMBOX", 2);
  EXPECT_FALSE(w.CanClose());
  EXPECT_EQ(dialogs.size(), 1u);
  // Without the change in the help window nothing is left to ask about, as the main text was not
  // touched.
  w.HelpWindow->ClearModified();
  EXPECT_TRUE(w.CanClose());
  w.Destroy();
  EXPECT_EQ(w.HelpWindow, nullptr);
}

// ---- the notebook ---------------------------------------------------------------------------------

TEST_F(TextWinTest, TheNotebookMarksItsOwnerModified) {
  TestDocWin owner("curva.kv2");
  ASSERT_TRUE(owner.Create());
  CopyBounded(owner.FileData->FileName, Path("curva.kv2").c_str());
  auto* note = new TNoteWin(&owner, "caderno.txt", "caderno.txt", "", 4);
  ASSERT_TRUE(note->Create());
  note->UpdateCaption();
  // The caption is built from both file names without their extensions.
  EXPECT_STREQ(note->GetCaption(), "caderno [curva]");
  EXPECT_EQ(testhooks::MenuBarTexts(note).size(), 4u);
  note->Show(SW_SHOW);
  // Closing it unchanged still marks the plot document.
  testhooks::SendCommand(note, 357);
  // The command alone sets Modified, both here and through the close box, though the note's text
  // is the same as before.
  EXPECT_FALSE(note->IsWindowVisible());
  EXPECT_EQ(owner.Modified, 1);
  owner.Modified = 0;
  note->Show(SW_SHOW);
  testhooks::RequestClose(note);
  testhooks::ProcessMessages();
  EXPECT_EQ(owner.Modified, 1);
  // Its own close check leaves the decision to the plot window.
  testhooks::TypeText(note->Edit, "nota");
  // The note has just been typed into, yet it neither refuses nor asks.
  EXPECT_TRUE(note->CanClose());
  note->ClearText();
  EXPECT_STREQ(note->Text, "");
  EXPECT_FALSE(note->IsModified());
  note->SetText("outra");
  EXPECT_EQ(note->Edit->GetText(), "outra");
  owner.Modified = 0;
  owner.Destroy();
}

TEST_F(TextWinTest, APlotWindowShowsHelpTextsInItsHelpWindow) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  w.ShowHelp("PROGHELP", "janela principal");
  ASSERT_NE(w.HelpWindow, nullptr);
  EXPECT_TRUE(w.HelpWindow->IsWindowVisible());
  EXPECT_EQ(w.HelpWindow->Edit->GetText().rfind("Kurvata - ajuda geral\n", 0), 0u);
  // The second argument is looked up in the help text, selected there and kept as SearchText, so
  // the search can be continued from it.
  EXPECT_EQ(w.HelpWindow->Edit->GetSelectedText(), "janela principal");
  EXPECT_STREQ(w.HelpWindow->SearchText, "janela principal");
  EXPECT_TRUE(boxes.empty());
  w.ShowHelp("NO-SUCH-HELP", "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
  w.Destroy();
}

// ---- work that must not be lost -------------------------------------------------------------------

// A main frame whose help ("Ajuda" > "Ajuda") shows in the help window of its
// hidden help host.
class FrameTextTest : public TextWinTest {
 protected:
  void SetUp() override {
    TextWinTest::SetUp();
    frame = new TPlotFrame(nullptr, "Kurvata");
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
  }
  void TearDown() override {
    // A test may have closed the frame already, and then only the object is left to delete.
    // Otherwise changes in the help are dropped first, because closing the frame would ask about
    // them.
    if (frame->GetHandle()) {
      if (Help()) Help()->ClearModified();
      frame->Destroy();
    }
    delete frame;
    TextWinTest::TearDown();
  }
  // Looked up at each use and not stored: the window exists only once help has been shown, and a
  // test may replace the frame. Null until then.
  TPreTextWin* Help() { return frame->HelpHost ? frame->HelpHost->HelpWindow : nullptr; }
  TPlotFrame* frame = nullptr;
};

TEST_F(FrameTextTest, TheHelpWindowNeverSavesHelpOverAFileOpenedInIt) {
  WriteBytes(Path("meu.txt"), "meus dados\r\n");
  testhooks::SendCommand(frame, 354);
  ASSERT_NE(Help(), nullptr);
  EXPECT_TRUE(Help()->IsWindowVisible());
  typedNames.push_back(Path("meu.txt"));
  testhooks::PressKey(Help(), 'O', true);
  EXPECT_EQ(Help()->Edit->GetText(), "meus dados\r\n");
  EXPECT_STREQ(Help()->GetCaption(), "meu");  // at once, not after a save
  testhooks::RequestClose(Help());
  testhooks::ProcessMessages();
  EXPECT_FALSE(Help()->IsWindowVisible());

  testhooks::SendCommand(frame, 354);
  EXPECT_TRUE(Help()->IsWindowVisible());
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(Help()->Edit->GetText().rfind("Kurvata - ajuda geral\n", 0), 0u);
  EXPECT_STREQ(Help()->GetCaption(), "ajuda.txt");
  testhooks::TypeText(Help()->Edit, "z");
  // The count is compared because typedNames is empty here: the dialog appears, gets no name, and
  // the save must end without touching meu.txt.
  int dialogsBefore = testhooks::FileDialogCount();
  testhooks::PressKey(Help(), 'S', true);  // asks for a name: cancelled
  EXPECT_EQ(testhooks::FileDialogCount(), dialogsBefore + 1);
  EXPECT_TRUE(testhooks::LastFileDialog().save);
  EXPECT_EQ(Contents(Path("meu.txt")), "meus dados\r\n");
  EXPECT_TRUE(Help()->IsModified());
  // Saved under a name of its own, the help is a new text: LF line ends.
  typedNames.push_back(Path("copia.txt"));
  testhooks::PressKey(Help(), 'S', true);
  std::string copy = Contents(Path("copia.txt"));
  EXPECT_EQ(copy.rfind("zKurvata - ajuda geral\n", 0), 0u);
  // meu.txt had CR LF ends. Showing the help again has to drop that setting along with the file
  // name, or the copy would get them too.
  EXPECT_EQ(copy.find('\r'), std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FrameTextTest, HelpTextsShowInAFixedPitchFont) {
  testhooks::SendCommand(frame, 354);
  ASSERT_NE(Help(), nullptr);
  int narrow = testhooks::TextWidth(Help()->Edit, "iiiiiiii");
  EXPECT_GT(narrow, 0);
  // Eight narrow and eight wide letters measure the same only in a fixed-pitch font; the last
  // check uses the same pair to show a proportional one.
  EXPECT_EQ(narrow, testhooks::TextWidth(Help()->Edit, "MMMMMMMM"));
  // A file of the user's shows in the window's own font again.
  WriteBytes(Path("meu.txt"), "x");
  typedNames.push_back(Path("meu.txt"));
  testhooks::PressKey(Help(), 'O', true);
  EXPECT_NE(testhooks::TextWidth(Help()->Edit, "iiiiiiii"), testhooks::TextWidth(Help()->Edit, "MMMMMMMM"));
}

// Every way a changed text could be replaced or dropped first asks "salvar
// mudanças para ...?": "sim" saves it, "não" drops it, "cancelar" keeps
// everything as it was.
TEST_F(FrameTextTest, AChangedTextIsAskedAboutBeforeItGoes) {
  enum Way { OpenInTextWindow, OpenInNotebook, QuitFromTheMenu, CloseTheFrame, HelpAfterTheCloseBox };
  const char* names[] = {"Ctrl+O in a text window", "Ctrl+O in the notebook", "Janela > Sair",
                         "the frame's close box", "close box, then Ajuda again"};
  struct Reply {
    int button;
    const char* what;
  } replies[] = {{2, "cancelar"}, {89, "não"}, {88, "sim"}};
  WriteBytes(Path("outro.txt"), "outro arquivo\n");
  // Five ways with three replies make fifteen rounds on one frame, so each round clears the
  // records first and leaves no changed text behind.
  for (Way way : {OpenInTextWindow, OpenInNotebook, QuitFromTheMenu, CloseTheFrame, HelpAfterTheCloseBox}) {
    for (const Reply& a : replies) {
      SCOPED_TRACE(std::string(names[way]) + ", " + a.what);
      // A file from an earlier round would make the check of its contents meaningless: for "não"
      // they are expected to be empty.
      std::remove(Path("salvo.txt").c_str());
      dialogs.clear();
      typedNames.clear();
      std::unique_ptr<TPreTextWin> own;
      std::unique_ptr<TestPlotWin> plot;
      TPreTextWin* w = nullptr;
      if (way == OpenInTextWindow) {
        own = Window("");
        w = own.get();
      } else if (way == OpenInNotebook) {
        plot = std::make_unique<TestPlotWin>();
        plot->NotebookEnabled = true;
        ASSERT_TRUE(plot->Create());
        w = plot->Notebook;
        w->Show(SW_SHOW);
      } else {
        testhooks::SendCommand(frame, 354);
        w = Help();
      }
      ASSERT_NE(w, nullptr);
      testhooks::TypeText(w->Edit, "meu texto ");
      const std::string typed = w->Edit->GetText();
      // Names are used in the order they are queued. The save comes before the file is opened, so
      // its name has to stand ahead of outro.txt.
      if (a.button == 88) typedNames.push_back(Path("salvo.txt"));  // the name it is saved as
      Answer("YNCMBOX", a.button);
      int fileDialogs = testhooks::FileDialogCount();
      bool gone = false;  // the window went with the program
      switch (way) {
        case OpenInTextWindow:
        case OpenInNotebook:
          typedNames.push_back(Path("outro.txt"));
          testhooks::PressKey(w, 'O', true);
          break;
        case QuitFromTheMenu:
        case CloseTheFrame:
          if (way == QuitFromTheMenu)
            testhooks::SendCommand(frame, CM_EXIT);
          else
            testhooks::RequestClose(frame);
          testhooks::ProcessMessages();
          // A handle of 0 means the frame has really closed. Its help window went with it, so w
          // must not be used after that.
          gone = frame->GetHandle() == 0;
          break;
        case HelpAfterTheCloseBox:
          testhooks::RequestClose(w);
          testhooks::ProcessMessages();
          // The close box only hides the help and asks nothing. The question comes when the
          // command below is about to load the help text over the changes.
          EXPECT_FALSE(w->IsWindowVisible());
          testhooks::SendCommand(frame, 354);
          break;
      }
      // Exactly one question, so neither hiding the window nor closing the frame asked a second
      // time.
      ASSERT_EQ(dialogs.size(), 1u);
      EXPECT_EQ(dialogs[0].caption, "cuidado!");
      EXPECT_EQ(dialogs[0].text.rfind("salvar mudanças para ", 0), 0u);
      if (a.button == 2) {
        EXPECT_FALSE(gone);
        EXPECT_EQ(w->Edit->GetText(), typed);
        EXPECT_TRUE(w->IsModified());
        // Cancelling stops the action before the dialog for choosing a file even opens.
        EXPECT_EQ(testhooks::FileDialogCount(), fileDialogs);
        if (way == HelpAfterTheCloseBox) EXPECT_FALSE(w->IsWindowVisible());
      } else {
        bool quit = way == QuitFromTheMenu || way == CloseTheFrame;
        EXPECT_EQ(gone, quit);
        if (!gone) {
          bool opened = way == OpenInTextWindow || way == OpenInNotebook;
          EXPECT_EQ(w->Edit->GetText().rfind(opened ? "outro arquivo" : "Kurvata - ajuda geral", 0), 0u);
          EXPECT_FALSE(w->IsModified());
        }
        // "sim" must have written the whole text as it was before the action, not what replaced
        // it; after "não" nothing was written.
        EXPECT_EQ(Contents(Path("salvo.txt")), a.button == 88 ? typed : "");
      }
      // A file opened into the notebook is a change of the plot document;
      // the notebook keeps its own caption.
      if (way == OpenInNotebook) {
        EXPECT_EQ(plot->Modified, a.button == 2 ? 0 : 1);
        EXPECT_STREQ(w->GetCaption(), "caderno [t]");
      }
      if (own) own->Destroy();
      if (plot) {
        plot->Modified = 0;
        plot->Notebook->ClearModified();
        plot->Destroy();
      }
      if (gone) {
        // The closed frame's object is still there. It is replaced by a new one, so that the next
        // round and TearDown have a frame to work with.
        delete frame;
        frame = new TPlotFrame(nullptr, "Kurvata");
        ASSERT_TRUE(frame->Create());
      } else if (Help()) {
        // After "cancelar" the help is still changed, and the next round would be asked about it
        // as soon as it shows the help.
        Help()->ClearModified();
      }
    }
  }
}

// ---- printing ---------------------------------------------------------------------------------------

class TextPrintTest : public TextWinTest {
 protected:
  void SetUp() override {
    TextWinTest::SetUp();
    // The printer set-up chooses a PDF file at 300 dpi.
    testhooks::SetPrintDialogHook([](testhooks::PrintDialogAnswer& a) {
      a.printer.clear();
      a.resolution = 300;
      return true;
    });
  }
  // Prints the window's text (command 97) into file name.
  std::string Print(TPreTextWin& w, const char* name) {
    // The set-up runs first, so that its hook has chosen the PDF file and 300 dpi when the print
    // command asks for a file name.
    testhooks::SendCommand(&w, 93);  // printer set-up
    typedNames.push_back(Path(name));
    testhooks::SendCommand(&w, 97);
    return Path(name);
  }
  // The height of a line of the window's text font on the 300-dpi page.
  static int LineHeight(TPreTextWin& w) {
    LOGFONT lf = w.FontTable.Fonts[w.FontIndex];
    // Converts points to pixels at 300 dpi, with 36 added to round to the nearest: 10 points give
    // 3036 / 72 = 42. The negative height asks for the size of the characters without the internal
    // leading.
    lf.lfHeight = -(w.FontTable.Sizes[w.FontIndex] * 300 + 36) / 72;
    TBitmap b(10, 10);
    TMemoryDC dc(b);
    dc.SelectObject(TFont(lf));
    return dc.GetTextExtent("M").cy;
  }
  // Dark pixels only, so the light edges of smoothed letters do not widen the measured box.
  static bool Ink(TColor c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; }
};

TEST_F(TextPrintTest, APageHoldsNineInchesOfLinesBelowAOneInchMargin) {
  auto w = Window("");
  w->PrintLayout.PrintLeft = 1.0L;
  w->PrintLayout.PrintTop = 1.0L;
  // Nine inches are 2700 pixels, and the division drops a line that would fit only in part. Two
  // full pages and three more lines therefore need a third page.
  int perPage = RoundToInt(300 * 9.0L) / LineHeight(*w);
  std::string text;
  for (int i = 0; i < 2 * perPage + 3; ++i) text += "xxxxx\r\n";
  // Writes straight into the buffer, bounded by its capacity; ShowText then passes it on to the
  // edit control.
  CopyBounded(w->Text, w->TextCapacity, text.c_str());
  w->ShowText();
  std::string pdf = Print(*w, "lines.pdf");
  EXPECT_EQ(pdftest::PageCount(pdf), 3);
  EXPECT_EQ(testhooks::LastPrintJobTitle(), "notas.txt");
  pdftest::Page page = pdftest::Render(pdf, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect ink = page.Box(Ink);
  EXPECT_GE(ink.left, 300);
  // The letters may begin a little to the right of the margin, so 20 pixels are allowed.
  EXPECT_LT(ink.left, 320);
  EXPECT_GE(ink.top, 300);
  EXPECT_LE(ink.bottom, 300 + 2700);
  // The page must also be filled: the last line ends less than two line heights above the lower
  // edge.
  EXPECT_GT(ink.bottom, 300 + 2700 - 2 * LineHeight(*w));
  w->Destroy();
}

TEST_F(TextPrintTest, FormFeedsLoneLineFeedsAndLongLines) {
  auto w = Window("");
  CopyBounded(w->Text, w->TextCapacity, "um\ndois\rtres\fquatro");
  w->ShowText();
  std::string pdf = Print(*w, "breaks.pdf");
  EXPECT_EQ(pdftest::PageCount(pdf), 2);
  // Three lines on the first page: at a lone LF, a lone CR and the form feed.
  pdftest::Page page = pdftest::Render(pdf, 1, 300);
  int rows = 0;
  bool inRow = false;
  // Counts runs of pixel rows with ink. Each word has a letter tall enough to bridge its gaps,
  // such as the "d" beside the dot of the "i" in "dois", so one line of text gives one run.
  for (int y = 0; y < page.height; ++y) {
    bool any = false;
    for (int x = 0; x < page.width && !any; ++x) any = Ink(page.At(x, y));
    if (any && !inRow) ++rows;
    inRow = any;
  }
  EXPECT_EQ(rows, 3);

  // A line far wider than the page wraps inside its margins.
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += "palavra ";
  auto v = Window(wide.c_str(), "wide.txt");
  std::string pdf2 = Print(*v, "wide.pdf");
  pdftest::Page p2 = pdftest::Render(pdf2, 1, 300);
  ASSERT_TRUE(p2.Ok());
  TRect ink = p2.Box(Ink);
  // The right margin is one inch, 300 pixels, with 5 more allowed for rounding and overhanging
  // letters.
  EXPECT_LE(ink.right, p2.width - 300 + 5);
  EXPECT_GT(ink.Height(), 3 * LineHeight(*v));
  w->Destroy();
  v->Destroy();
}

TEST_F(TextPrintTest, AnEmptyTextAndAHugeMarginStillEnd) {
  LOGFONT lf{};
  SetLogFontFace(&lf, "Courier New");
  TTextout none(1, 1, "t", "", lf, 10);
  EXPECT_FALSE(none.HasPage(1));
  // A top margin below the page: one line a page, so the job ends.
  auto w = Window("a\r\nb\r\nc");
  // 20 inches leave no room for even one line. If a page then took no text, the end would not be
  // reached; with one line each, three lines make three pages.
  w->PrintLayout.PrintTop = 20.0L;
  std::string pdf = Print(*w, "margin.pdf");
  EXPECT_EQ(pdftest::PageCount(pdf), 3);
  w->Destroy();
}

TEST_F(TextWinTest, AFifoOrAFolderIsNotATextDocument) {
  ASSERT_TRUE(testing_files::MakeFifo(Path("fila.txt")));
  ASSERT_EQ(mkdir(Path("pasta.txt").c_str(), 0700), 0);
  for (const char* name : {"fila.txt", "pasta.txt"}) {
    SCOPED_TRACE(name);
    auto w = Window("antes");
    CopyBounded(w->FileData->FileName, Path(name).c_str());
    // Opening a FIFO for reading normally waits for a writer, which would hang the test. The
    // watchdog is there to end such a wait, and Stop tells whether it had to.
    testing_files::FifoWatchdog watchdog(Path("fila.txt"));
    EXPECT_EQ(w->LoadDocument(), 11);
    EXPECT_FALSE(watchdog.Stop()) << "the reader waited on the FIFO";
    w->Destroy();
  }
}

}  // namespace
