// The document life cycle of the document-window base: open, save, save as,
// the overwrite and save-changes prompts, failed saves, captions, prompts,
// the key poll and the counted strings.
#include "shell/file_msg_win.h"

#include <gtest/gtest.h>
#include "platform/testing/blocking_files.h"
#include <sys/stat.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input_test_hooks.h"
#include "platform/testing/file_size_limit.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "shell/help_texts.h"
#include "shell/tests/doc_window_fixture.h"

namespace {

// Drives one created document window through its life by sending command numbers: 57 saves, 58
// saves under a new name, 59 opens and 361 discards and hides. User input is queued before the
// command runs: typedNames feeds the file dialogs, where an empty optional cancels, and Answer or
// AnswerDialog feeds the other dialogs. What was shown is then read from dialogs and boxes, and
// what was done from the files, the window's fields and its read and write counters. The later
// tests call the window's helpers directly, and the counted-string tests also handle DocFile
// themselves.
class FileMsgWinTest : public CreatedDocWindowTest {
 protected:
  FileMsgWinTest() : CreatedDocWindowTest("semnome1.tdoc") {}
};

// ---- saving ---------------------------------------------------------------------------------

TEST_F(FileMsgWinTest, SavingANewDocumentAsksForANameAndAddsTheExtension) {
  CopyBounded(win->Text, "primeiro");
  win->Modified = 1;
  // The typed name has neither folder nor extension; the saved path has both, while the caption
  // shows the bare name.
  typedNames.push_back("relatório");
  testhooks::SendCommand(win.get(), 57);
  EXPECT_EQ(testhooks::LastFileDialog().save, true);
  EXPECT_EQ(testhooks::LastFileDialog().defExt, "tdoc");
  EXPECT_EQ(Contents(Path("relatório.tdoc")), DocBytes("primeiro"));
  EXPECT_STREQ(win->FileData->FileName, Path("relatório.tdoc").c_str());
  EXPECT_STREQ(win->GetCaption(), "relatório");
  EXPECT_EQ(win->Named, 1);
  EXPECT_EQ(win->Modified, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FileMsgWinTest, SaveOfAnUnchangedNamedDocumentWritesNothing) {
  // Being named and being unchanged are both needed for command 57 to do nothing; the second half
  // drops only the first condition.
  win->Named = 1;
  win->Modified = 0;
  int dialogsBefore = testhooks::FileDialogCount();
  testhooks::SendCommand(win.get(), 57);
  EXPECT_EQ(win->writes, 0);
  EXPECT_EQ(testhooks::FileDialogCount(), dialogsBefore);
  // A new document, even unchanged, can always be given a name.
  win->Named = 0;
  typedNames.push_back(std::nullopt);
  testhooks::SendCommand(win.get(), 57);
  EXPECT_EQ(testhooks::FileDialogCount(), dialogsBefore + 1);
  EXPECT_EQ(win->writes, 0);
}

TEST_F(FileMsgWinTest, SaveAsAlwaysAsksAgain) {
  // A named document does not spare the user the dialog here, as it would with command 57.
  win->Named = 1;
  typedNames.push_back(Path("outro.tdoc"));
  testhooks::SendCommand(win.get(), 58);
  EXPECT_EQ(win->writes, 1);
  EXPECT_STREQ(win->FileData->FileName, Path("outro.tdoc").c_str());
  // Cancelled: nothing written, the document is unnamed until saved.
  typedNames.push_back(std::nullopt);
  testhooks::SendCommand(win.get(), 58);
  EXPECT_EQ(win->writes, 1);
  EXPECT_EQ(win->Named, 0);
}

struct OverwriteCase {
  // The control pressed in the YNCMBOX dialog: 88 is yes, 89 is no and 2 is cancel.
  int button;
  bool written;
};

TEST_F(FileMsgWinTest, ChoosingAnExistingFileAsksBeforeReplacingIt) {
  const OverwriteCase cases[] = {{88, true}, {89, false}, {2, false}};
  for (const OverwriteCase& c : cases) {
    SCOPED_TRACE(c.button);
    WriteBytes(Path("velho.tdoc"), "old bytes");
    // The accepted case renames the document to velho.tdoc, so every round starts again from the
    // old name and a freshly written old file.
    win->InitFileData("tdoc", Path("semnome1.tdoc").c_str());
    win->Named = 0;
    CopyBounded(win->Text, "novo");
    dialogs.clear();
    Answer("YNCMBOX", c.button);
    typedNames.push_back(Path("velho.tdoc"));
    testhooks::SendCommand(win.get(), 58);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, "sobreescrever o arquivo existente?");
    EXPECT_EQ(dialogs[0].caption, "cuidado!");
    EXPECT_EQ(Contents(Path("velho.tdoc")), c.written ? DocBytes("novo") : "old bytes");
    // A refused name is not the document's: it keeps the one it had.
    EXPECT_STREQ(win->FileData->FileName, Path(c.written ? "velho.tdoc" : "semnome1.tdoc").c_str());
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(FileMsgWinTest, NoAskOverwriteReplacesWithoutAQuestion) {
  WriteBytes(Path("velho.tdoc"), "old bytes");
  win->NoAskOverwrite = 1;
  typedNames.push_back(Path("velho.tdoc"));
  testhooks::SendCommand(win.get(), 58);
  EXPECT_TRUE(dialogs.empty());
  // Text was not set in this test, so an empty document takes the place of the old bytes.
  EXPECT_EQ(Contents(Path("velho.tdoc")), DocBytes(""));
}

TEST_F(FileMsgWinTest, AFailedSaveShowsError12AndLeavesTheOldFileAsItWas) {
  const std::string old = DocBytes("a versão que o usuário tinha");
  WriteBytes(Path("cheio.tdoc"), old);
  // Together with Named this sends command 57 straight to the existing path, with no file dialog
  // and no overwrite question.
  win->InitFileData("tdoc", Path("cheio.tdoc").c_str());
  win->Named = 1;
  win->Modified = 1;
  CopyBounded(win->Text, "um texto maior que o limite");
  {
    // The text alone has 27 bytes, so writing fails partway under a limit of 8. The inner block
    // lifts the limit again before the checks run.
    FileSizeLimit limit(8);
    testhooks::SendCommand(win.get(), 57);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível salvar arquivo");
  EXPECT_EQ(Contents(Path("cheio.tdoc")), old);
  // The document still counts as changed after the failure, so closing it will ask again instead
  // of losing the text.
  EXPECT_EQ(win->Modified, 1);
  // No temporary file is left beside it.
  EXPECT_EQ(std::system(("test $(ls '" + folder + "' | wc -l) -eq 1").c_str()), 0);
}

// ---- the save-changes prompt ---------------------------------------------------------------------

struct PromptCase {
  int button;
  bool mayClose;
  bool written;
  uint8_t modifiedAfter;
};

TEST_F(FileMsgWinTest, ClosingAChangedDocumentOffersYesNoAndCancel) {
  // Answering no clears Modified although nothing is written, because the changes are given up.
  // Cancel is the one answer that keeps both the window open and the change mark set.
  const PromptCase cases[] = {{88, true, true, 0}, {89, true, false, 0}, {2, false, false, 1}};
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.button);
    win->InitFileData("tdoc", Path("notas.tdoc").c_str());
    win->Named = 1;
    win->Modified = 1;
    // The counter adds up over the rounds, so it is reset for each answer.
    win->writes = 0;
    dialogs.clear();
    Answer("YNCMBOX", c.button);
    EXPECT_EQ(win->CanClose(), c.mayClose);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, "salvar mudanças para notas?");
    EXPECT_EQ(dialogs[0].caption, "cuidado!");
    EXPECT_EQ(win->writes, c.written ? 1 : 0);
    EXPECT_EQ(win->Modified, c.modifiedAfter);
  }
}

TEST_F(FileMsgWinTest, AnUnchangedDocumentClosesWithoutAQuestion) {
  win->Modified = 0;
  EXPECT_TRUE(win->CanClose());
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(FileMsgWinTest, YesOnAnUnnamedDocumentAsksForItsName) {
  win->Modified = 1;
  CopyBounded(win->Text, "rascunho");
  Answer("YNCMBOX", 88);
  typedNames.push_back(std::nullopt);  // and then the name is not given
  // Yes followed by a cancelled file dialog counts as not saved, so the close is refused and the
  // text survives for the second try.
  EXPECT_FALSE(win->CanClose());
  EXPECT_EQ(win->Modified, 1);
  Answer("YNCMBOX", 88);
  typedNames.push_back("guardado");
  EXPECT_TRUE(win->CanClose());
  EXPECT_EQ(Contents(Path("guardado.tdoc")), DocBytes("rascunho"));
}

TEST_F(FileMsgWinTest, DiscardAndHideDropsTheChangesWhenTheUserAgrees) {
  // Shown first, so that being invisible at the end proves the command hid it.
  win->Show(SW_SHOW);
  win->Modified = 1;
  // No means the changes may go; the command then carries on and hides the window.
  Answer("YNCMBOX", 89);
  testhooks::SendCommand(win.get(), 361);
  EXPECT_EQ(win->Modified, 0);
  EXPECT_EQ(win->Hidden, 1);
  EXPECT_FALSE(win->IsWindowVisible());
}

// ---- opening ------------------------------------------------------------------------------------

TEST_F(FileMsgWinTest, OpenReadsTheChosenDocument) {
  WriteBytes(Path("lido.tdoc"), DocBytes("conteúdo"));
  // As in saving, the bare name is completed with the extension before the file is read.
  typedNames.push_back("lido");
  testhooks::SendCommand(win.get(), 59);
  EXPECT_FALSE(testhooks::LastFileDialog().save);
  EXPECT_STREQ(win->Text, "conteúdo");
  EXPECT_STREQ(win->FileData->FileName, Path("lido.tdoc").c_str());
  EXPECT_STREQ(win->GetCaption(), "lido");
}

TEST_F(FileMsgWinTest, AnOpenDialogAcceptsOnlyExistingFiles) {
  typedNames.push_back("nao_existe");
  testhooks::SendCommand(win.get(), 59);
  // The missing name does not get past the dialog, so the window makes no attempt to read and
  // keeps its own name.
  EXPECT_EQ(win->reads, 0);
  EXPECT_STREQ(win->FileData->FileName, Path("semnome1.tdoc").c_str());
}

TEST_F(FileMsgWinTest, ADocumentThatCannotBeReadKeepsTheOldNameAndCaption) {
  // Sets the caption from the current name, which gives the comparison after the failed open a
  // known starting value.
  win->UpdateCaption(false, nullptr);
  // A stored string longer than the reader's buffer is damage, not cut.
  WriteBytes(Path("longo.tdoc"), DocBytes(std::string(100, 'x')));
  typedNames.push_back(Path("longo.tdoc"));
  testhooks::SendCommand(win.get(), 59);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "dados inconsistentes");
  EXPECT_EQ(boxes[0].caption, "Kurvata");
  EXPECT_STREQ(win->FileData->FileName, Path("semnome1.tdoc").c_str());
  EXPECT_STREQ(win->GetCaption(), "semnome1");
  // The damaged text is not left half-read in the document.
  EXPECT_STREQ(win->Text, "");
}

TEST_F(FileMsgWinTest, OpeningOverAChangedDocumentAsksFirst) {
  WriteBytes(Path("lido.tdoc"), DocBytes("conteúdo"));
  win->Modified = 1;
  // Cancel ends the command before the file dialog, which is why no file name is queued.
  Answer("YNCMBOX", 2);
  testhooks::SendCommand(win.get(), 59);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(win->reads, 0);
}

struct InitialCase {
  // The name given at the start is tried first. If it is empty or cannot be opened, newest is
  // used, but only when openLast is set; otherwise the result is 11.
  const char* docName;
  bool openLast;
  const char* newest;
  int result;
  const char* text;
};

TEST_F(FileMsgWinTest, TheInitialDocumentIsTheNamedOneElseTheNewestWhenAsked) {
  WriteBytes(Path("a.tdoc"), DocBytes("A"));
  WriteBytes(Path("b.tdoc"), DocBytes("B"));
  const std::string a = Path("a.tdoc"), b = Path("b.tdoc"), missing = Path("x.tdoc");
  const InitialCase cases[] = {
      {a.c_str(), false, b.c_str(), 0, "A"},     {"", true, b.c_str(), 0, "B"},
      {missing.c_str(), true, b.c_str(), 0, "B"}, {"", false, b.c_str(), 11, ""},
      {missing.c_str(), false, "", 11, ""},       {"", true, "", 11, ""},
  };
  for (const InitialCase& c : cases) {
    SCOPED_TRACE(std::string(c.docName) + " / " + c.newest);
    // Each case gets its own window, so text or a name loaded by one cannot pass for the result of
    // the next.
    TestDocWin w(Path("semnome2.tdoc").c_str());
    ASSERT_TRUE(w.Create());
    RecentList list;
    // The newest document is the first entry of the recent list.
    CopyBounded(list.Names[0], c.newest);
    w.KindRecentList = &list;
    CopyBounded(w.DocName, c.docName);
    w.OpenLastFile = c.openLast;
    EXPECT_EQ(w.OpenInitialDocument(), c.result);
    EXPECT_STREQ(w.Text, c.text);
    // The loading mark is taken back after failure as well as after success.
    EXPECT_EQ(w.Loading, 0);
    if (c.result != 0) EXPECT_STREQ(w.FileData->FileName, Path("semnome2.tdoc").c_str());
    w.Destroy();
  }
  EXPECT_TRUE(boxes.empty());  // a failed initial document is not reported
}

// ---- captions and prompts ---------------------------------------------------------------------

struct CaptionCase {
  uint8_t shortCaption;
  uint8_t noExtension;
  uint16_t protection;
  bool saving;
  const char* suffix;
  const char* expected;
};

TEST_F(FileMsgWinTest, CaptionShowsTheNameAsConfigured) {
  win->InitFileData("tdoc", "/casa/ana/curvas.kv2");
  // The extension is dropped only from the short form: with shortCaption at 0 the whole path
  // stays, .kv2 included, even though noExtension is 1.
  const CaptionCase cases[] = {
      {1, 1, 0, false, nullptr, "curvas"},
      {1, 0, 0, false, nullptr, "curvas.kv2"},
      {0, 1, 0, false, nullptr, "/casa/ana/curvas.kv2"},
      {1, 1, 1, false, nullptr, "curvas+"},
      {1, 1, 4, false, " [2]", "curvas [2]+"},
      {1, 1, 1, true, nullptr, "salvar mudanças para  curvas"},
  };
  for (const CaptionCase& c : cases) {
    win->ShortCaption = c.shortCaption;
    win->CaptionNoExtension = c.noExtension;
    win->ProtectionFlags = c.protection;
    // A nonzero protection value, 1 or 4 here, adds a plus sign after the suffix. The question
    // asked before saving leaves it out, although that case has protection 1.
    win->UpdateCaption(c.saving, c.suffix);
    EXPECT_STREQ(win->GetCaption(), c.expected);
  }
  win->ProtectionFlags = 0;
}

TEST_F(FileMsgWinTest, StatusCaptionsComeFromStrings600) {
  // The status text takes the place of the document name in the caption, and the first argument
  // chooses which text it is.
  win->ShowAnimationStatus(1, 0, 1);
  EXPECT_STREQ(win->GetCaption(), "pressione S para sair");
  win->ShowAnimationStatus(5, 0, 1);
  EXPECT_STREQ(win->GetCaption(), "S=sair P=pausa R=rápido L=lento");
}

TEST_F(FileMsgWinTest, ErrorBoxShowsString400PlusTheCode) {
  // Code 12 shows string 412 and code 108 string 508. Without a second argument the caption is the
  // program's name.
  win->ErrorBox(12);
  win->ErrorBox(108, "fórmula");
  win->ErrorBox(31);  // no text
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "não é possível salvar arquivo");
  EXPECT_EQ(boxes[0].caption, "Kurvata");
  EXPECT_EQ(boxes[1].text, "parenteses descasados");
  EXPECT_EQ(boxes[1].caption, "fórmula");
  // A code without a string still brings up a box, with empty text, so the error does not pass
  // unnoticed.
  EXPECT_EQ(boxes[2].text, "");
  EXPECT_EQ(win->MessageShown, 0);
}

TEST_F(FileMsgWinTest, MessageDialogsGiveTheButtonPressed) {
  // The kind picks the dialog template. Its yes and no controls are 88 and 89, but callers receive
  // the standard IDYES and IDNO values, 6 and 7; OK and cancel come back as 1 and 2.
  const struct {
    int kind;
    const char* templateName;
    int button;
    int result;
  } cases[] = {{0, "OKMBOX", 1, 1}, {1, "YNMBOX", 88, 6}, {1, "YNMBOX", 89, 7}, {2, "YNCMBOX", 2, 2}};
  for (const auto& c : cases) {
    Answer(c.templateName, c.button);
    EXPECT_EQ(win->MessageDlg("título", "pergunta", c.kind), c.result) << c.templateName;
  }
}

struct IntegerCase {
  const char* typed;  // null: cancel
  int result;
  int value;
};

TEST_F(FileMsgWinTest, InputIntegerStoresTheValueAndChecksTheRange) {
  // The limits are 1 and 10. An out-of-range number is stored all the same and reported with 17,
  // so callers have to look at the result before using the value. Reading stops at the first
  // character that is not part of a number: "3x" gives 3, and "abc" gives 0, which is below the
  // limit. Cancel returns -12 and leaves the 5.
  const IntegerCase cases[] = {{"7", 0, 7}, {"12", 17, 12}, {"0", 17, 0}, {"3x", 0, 3},
                               {"abc", 17, 0}, {"-4", 17, -4}, {nullptr, -12, 5}};
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "cancel");
    int value = 5;
    std::string shownValue, prompt;
    testhooks::AnswerDialog("ONEINPUT", [&](testhooks::DialogDriver& d) {
      shownValue = d.Text(211);
      prompt = d.Text(231);
      if (c.typed) {
        d.Type(211, c.typed);
        d.Click(1);
      } else {
        d.Click(2);
      }
    });
    EXPECT_EQ(win->InputInteger(2, 29, 1, 10, &value, true), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(shownValue, "5");
    // The limits passed in are set around the prompt's own text.
    EXPECT_EQ(prompt, "1 .. semnome .. 10");
  }
}

TEST_F(FileMsgWinTest, InputTextEditsTheCallersBuffer) {
  char buffer[20] = "antes";
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
    d.Type(211, "depois");
    d.Click(1);
  });
  EXPECT_EQ(win->InputText(2, 13, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "depois");
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
    d.Type(211, "perdido");
    d.Click(2);
  });
  // The result is the button, 1 for OK and 2 for cancel. After cancel the typed text is thrown
  // away and the caller's buffer keeps what it had.
  EXPECT_EQ(win->InputText(2, 13, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "depois");
}

TEST_F(FileMsgWinTest, DefaultNameAndRoundingUnit) {
  win->InitFileData("tdoc", "/casa/ana/curvas.kv2");
  win->MakeDefaultName();
  // The folder and extension of the current file are kept and only the base name is replaced;
  // "solto" has neither, so the plain name remains.
  EXPECT_STREQ(win->DefaultName, "/casa/ana/semnome.kv2");
  win->InitFileData("tdoc", "solto");
  win->MakeDefaultName();
  EXPECT_STREQ(win->DefaultName, "semnome");
  // The unit is a tenth multiplied by itself once per decimal, five by default. The comparison is
  // exact, so the expected value is built the same way; a literal could differ in its last bits.
  EXPECT_EQ(win->RoundingUnit, 0.1L * 0.1L * 0.1L * 0.1L * 0.1L);
  win->Decimals = 2;
  // Assigning Decimals is followed by this call, which derives the unit again from the new number.
  win->UpdateRoundingUnit();
  EXPECT_EQ(win->RoundingUnit, 0.1L * 0.1L);
  win->NumberFormatChanged();
  // Two decimals give a width of 4, as in 0.01.
  EXPECT_EQ(win->FieldWidth, 4);
}

TEST_F(FileMsgWinTest, HelpCommandsShowTheWindowsHelpNames) {
  CopyBounded(win->HelpNames.General, "PROGHELP");
  CopyBounded(win->HelpNames.Menus[0], "KV2FILEH");
  CopyBounded(win->HelpNames.Menus[12], "KVTPARS");
  testhooks::SendCommand(win.get(), 354);
  testhooks::SendCommand(win.get(), 330);
  testhooks::SendCommand(win.get(), 342);
  // Commands from 330 pick the menu help by offset: 330 is entry 0 and 342 is entry 12. Command
  // 335 reaches entry 5, which was not filled in, so an empty name is passed on. Command 354 shows
  // the general help.
  testhooks::SendCommand(win.get(), 335);
  EXPECT_EQ(win->helpShown, (std::vector<std::string>{"PROGHELP", "KV2FILEH", "KVTPARS", ""}));
}

TEST_F(FileMsgWinTest, CommandsAreEnabledByTheirQuestions) {
  win->Modified = 0;
  TCommandEnabler ce(57);
  win->RouteCommandEnable(ce);
  EXPECT_FALSE(ce.IsEnabled());
  win->Modified = 1;
  // A second enabler is used so that the answer given to the first cannot carry over.
  TCommandEnabler ce2(57);
  win->RouteCommandEnable(ce2);
  EXPECT_TRUE(ce2.IsEnabled());
}

// ---- the key poll ------------------------------------------------------------------------------

// Polls as a drawing loop does, for at most a second.
int PollFor(TFileMsgWin* w) {
  testhooks::PumpAtNextPoll();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < end)
    if (int key = w->PollKey()) return key;
  // Zero is also PollKey's answer for no key, so a key that does not arrive makes the comparison
  // fail instead of hanging the test.
  return 0;
}

struct KeyCase {
  int virtualKey;
  bool shift;
  bool ctrl;
  int expected;
};

TEST_F(FileMsgWinTest, PollKeyGivesCharactersUpperCaseAndOtherKeysByCode) {
  win->Show(SW_SHOW);
  testhooks::ProcessMessages(10);
  // Letters come back in upper case with or without shift, so S is 83 both times. With control it
  // becomes the control character 83 - 64 = 19, and the arrow key, which has no character, returns
  // its key code.
  const KeyCase cases[] = {
      {'S', false, false, 83},      {'S', true, false, 83},  {'A', false, false, 65}, {'7', false, false, '7'},
      {VK_LEFT, false, false, VK_LEFT}, {VK_SPACE, false, false, ' '}, {'S', false, true, 19},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.virtualKey);
    testhooks::PostKey(win.get(), c.virtualKey, c.ctrl, c.shift);
    EXPECT_EQ(PollFor(win.get()), c.expected);
  }
  testhooks::PumpAtNextPoll();
  // Each key is handed out once: with nothing new posted, the last one is not repeated.
  EXPECT_EQ(win->PollKey(), 0);
}

TEST_F(FileMsgWinTest, AnAcceleratorStopsTheComputationAndRunsAfterIt) {
  win->Show(SW_SHOW);
  testhooks::ProcessMessages(10);
  // Removes what showing the window may have logged, since the whole log is compared at the end.
  win->log.clear();
  int key = -1;
  // Runs inside command 900, so the mouse press, the repaint and the key are all waiting while the
  // computation is still busy polling.
  win->computation = [&] {
    testhooks::PostMouse(win.get(), TMessage::LButtonDown, 4, 4, MK_LBUTTON);
    win->Invalidate();
    testhooks::PostKey(win.get(), VK_F2);
    key = PollFor(win.get());
    win->log.push_back("key " + std::to_string(key));
  };
  testhooks::SendCommand(win.get(), 900);
  // The poll does not return F2 itself but 83, the letter S that the status caption names as the
  // key to stop.
  EXPECT_EQ(key, 83);
  testhooks::ProcessMessages(30);
  // The mouse press, the accelerator's command 402 and the paint all come after "compute ends".
  // None of them may run inside the poll, where they could change the document under the running
  // computation.
  std::vector<std::string> expected = {"compute begins", "key 83", "compute ends", "mouse down", "command 402", "paint"};
  EXPECT_EQ(win->log, expected);
}

// ---- counted strings ----------------------------------------------------------------------------

class CountedStringTest : public FileMsgWinTest {
 protected:
  // Returns the raw bytes of the file, length included, not the decoded string. DocFile is closed
  // and cleared again, so the next step can open its own.
  std::string WriteThenReadBack(const char* s) {
    std::string p = Path("cs.bin");
    win->DocFile = std::fopen(p.c_str(), "wb");
    EXPECT_TRUE(win->WriteCountedString(s));
    std::fclose(win->DocFile);
    win->DocFile = nullptr;
    return Contents(p);
  }
  // Overwrites the same cs.bin and clears the damage mark, so each input is judged by itself. The
  // file stays open until Close.
  void OpenForReading(const std::string& bytes) {
    std::string p = Path("cs.bin");
    WriteBytes(p, bytes);
    win->DocFile = std::fopen(p.c_str(), "rb");
    win->DocumentDamaged = 0;
  }
  void Close() {
    std::fclose(win->DocFile);
    win->DocFile = nullptr;
  }
};

TEST_F(CountedStringTest, TheEmptyStringIsThreeBytes) {
  EXPECT_EQ(WriteThenReadBack(""), std::string("\x01\x00\x00", 3));
  // The length is 16 bits, low byte first, and counts the closing zero: four characters in 6 bytes
  // plus the zero make 7. The literal is split after \x00 because the letter a would otherwise be
  // read as another hex digit, and the explicit size keeps the embedded zeros.
  EXPECT_EQ(WriteThenReadBack("ação"), std::string("\x07\x00" "a\xc3\xa7\xc3\xa3o\x00", 9));
}

TEST_F(CountedStringTest, ReadsBackWhatWasWritten) {
  OpenForReading(WriteThenReadBack("um texto") + WriteThenReadBack(""));
  // Both buffers are exactly as large as the stored lengths, 9 and 1, so a string that just fits
  // has to be accepted.
  char a[9], b[1];
  EXPECT_TRUE(win->ReadCountedString(a, sizeof a));
  EXPECT_TRUE(win->ReadCountedString(b, sizeof b));
  EXPECT_STREQ(a, "um texto");
  EXPECT_STREQ(b, "");
  EXPECT_EQ(win->DocumentDamaged, 0);
  Close();
}

TEST_F(CountedStringTest, AStringLongerThanTheBufferIsRefusedNotWrittenPastIt) {
  // Length 9 (eight letters and the zero) into 8 bytes, then a marker.
  OpenForReading(std::string("\x09\x00" "abcdefgh\x00" "\x2a\x00\x00\x00", 15));
  struct {
    char buffer[8];
    char guard[8];
  } mem;
  // The guard lies directly behind the buffer; filled with a known character, it shows any byte
  // written past the end.
  std::memset(&mem, '#', sizeof mem);
  EXPECT_FALSE(win->ReadCountedString(mem.buffer, sizeof mem.buffer));
  EXPECT_EQ(win->DocumentDamaged, 1);
  EXPECT_STREQ(mem.buffer, "");
  EXPECT_EQ(std::string(mem.guard, 8), "########");
  // What follows stays in place.
  int32_t marker = 0;
  // The refused string's 9 bytes are skipped, not left unread, so the next value in the document
  // is still found where it belongs.
  EXPECT_TRUE(ReadInt32LE(win->DocFile, &marker));
  EXPECT_EQ(marker, 42);
  Close();
}

TEST_F(CountedStringTest, TruncatedAndZeroLengthStringsFail) {
  char buffer[16];
  // The length promises 5 bytes but only 2 follow. The buffer is left empty instead of holding the
  // part that was read.
  OpenForReading(std::string("\x05\x00" "ab", 4));
  EXPECT_FALSE(win->ReadCountedString(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  Close();
  // A length of zero cannot come from the writer, since even the empty string counts its closing
  // zero, so it is taken as damage.
  OpenForReading(std::string("\x00\x00", 2));
  EXPECT_FALSE(win->ReadCountedString(buffer, sizeof buffer));
  EXPECT_EQ(win->DocumentDamaged, 1);
  Close();
  // A stored string without its zero is ended at its last byte.
  OpenForReading(std::string("\x03\x00" "abc", 5));
  EXPECT_TRUE(win->ReadCountedString(buffer, sizeof buffer));
  // The c in the last stored byte gives way to the closing zero, so a text is at most its stored
  // length minus one.
  EXPECT_STREQ(buffer, "ab");
  Close();
}

// ---- help texts ----------------------------------------------------------------------------------

TEST_F(FileMsgWinTest, HelpTextsEndAtTheirMarkerAndMissingOnesAreError11) {
  static char buffer[100000];
  // Three question marks end the part meant for the user; they and everything after them are not
  // copied.
  std::string marked = "parte visível???notas dos autores";
  EXPECT_EQ(CopyHelpText(&marked, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "parte visível");

  EXPECT_EQ(LoadHelpText("PROGHELP", buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), *FindDataResource("PROGHELP"));
  EXPECT_NE(std::strstr(buffer, "Mostrar arquivos recentes"), nullptr);

  int code = LoadHelpText("NAOEXISTE", buffer, sizeof buffer);
  EXPECT_EQ(code, 11);
  // The loader's code can go straight to ErrorBox, which turns 11 into string 411.
  win->ErrorBox(static_cast<int16_t>(code));
  EXPECT_EQ(boxes.back().text, "não é possível abrir arquivo");
}

TEST_F(FileMsgWinTest, HelpTextsAreCutAtTheirLimitAndRefusedWhenTooLarge) {
  static char buffer[100000];
  std::string longText(70000, 'a');
  // The limit is 64000 bytes, which would fall between the two bytes of this character. The cut
  // moves back to 63999 so that no broken UTF-8 is left at the end.
  longText[63999] = '\xc3';  // a character across the limit is left out whole
  longText[64000] = '\xa7';
  EXPECT_EQ(CopyHelpText(&longText, buffer, sizeof buffer), 0);
  EXPECT_EQ(std::strlen(buffer), 63999u);
  std::string huge(99995, 'b');
  // These 99995 bytes would fit the buffer with their zero, yet the text is refused with 20 and
  // not cut to the limit.
  EXPECT_EQ(CopyHelpText(&huge, buffer, sizeof buffer), 20);
  char small[16];
  std::string text = "curto";
  EXPECT_EQ(CopyHelpText(&text, small, sizeof small), 0);
  EXPECT_STREQ(small, "curto");
}

TEST_F(FileMsgWinTest, SavingOverAFifoOrAFolderIsRefusedWithError11) {
  ASSERT_TRUE(testing_files::MakeFifo(Path("fila.tdoc")));
  ASSERT_EQ(mkdir(Path("pasta.tdoc").c_str(), 0700), 0);
  char error11[256] = "";
  // String 411 belongs to error 11, by the same 400 plus code rule that ErrorBox follows.
  LoadString(411, error11);
  for (const char* name : {"fila.tdoc", "pasta.tdoc"}) {
    SCOPED_TRACE(name);
    // Both rounds start from the same unnamed document, so the name checked at the end shows that
    // the refused one was not taken over.
    win->InitFileData("tdoc", Path("semnome1.tdoc").c_str());
    win->Named = 0;
    boxes.clear();
    dialogs.clear();
    typedNames.push_back(Path(name));
    // Started before the command, because a check for an existing file that opens it would block
    // on the FIFO.
    testing_files::FifoWatchdog watchdog(Path("fila.tdoc"));
    testhooks::SendCommand(win.get(), 58);
    EXPECT_FALSE(watchdog.Stop()) << "the overwrite test waited on the FIFO";
    EXPECT_TRUE(dialogs.empty());  // nothing to ask: it is refused
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, error11);
    EXPECT_STREQ(win->FileData->FileName, Path("semnome1.tdoc").c_str());
  }
  struct stat st;
  ASSERT_EQ(lstat(Path("fila.tdoc").c_str(), &st), 0);
  // The FIFO must still be there as a FIFO: the refused save has not put a regular file in its
  // place.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
