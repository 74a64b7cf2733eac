// Text windows, the notebook and text documents on the headless desktop.
#include <gtest/gtest.h>
#include "platform/testing/blocking_files.h"
#include <sys/stat.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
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
#include "shell/tests/doc_window_fixture.h"
#include "shell/tests/plot_window_fixture.h"
#include "shell/text_win.h"

namespace {

class TextWinTest : public DocWindowTest {
 protected:
  void TearDown() override {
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
    testhooks::AnswerDialog("ONEINPUT", [this, typed](testhooks::DialogDriver& d) {
      prompts.push_back(d.Caption() + "|" + d.Text(231) + "|" + d.Text(211));
      d.Type(211, typed);
      d.Click(1);
    });
  }
  static void Selection(TPreTextWin& w, int& a, int& b) { w.Edit->GetSelection(a, b); }
  std::vector<std::string> prompts;
};

// ---- text documents ----------------------------------------------------------------------

TEST_F(TextWinTest, ADocumentSavesAndReopensByteForByte) {
  const std::string text = "primeira linha\r\nsegunda: ação\r\n\tfim\r\n";
  auto w = Window("");
  testhooks::TypeText(w->Edit, "primeira linha\nsegunda: ação\n\tfim\n");
  EXPECT_TRUE(w->IsModified());
  typedNames.push_back(Path("doc.txt"));
  testhooks::SendCommand(w.get(), 57);
  std::string bytes = Contents(Path("doc.txt"));
  EXPECT_EQ(bytes, text + std::string(1, '\0'));
  EXPECT_FALSE(w->IsModified());
  EXPECT_TRUE(boxes.empty());

  auto again = Window("", "other.txt");
  CopyBounded(again->FileData->FileName, Path("doc.txt").c_str());
  ASSERT_EQ(again->LoadDocument(), 0);
  EXPECT_STREQ(again->Text, text.c_str());
  EXPECT_EQ(again->Edit->GetText(), text);
  EXPECT_FALSE(again->IsModified());
  EXPECT_EQ(again->Named, 1);
  ASSERT_TRUE(again->WriteDocument());
  EXPECT_EQ(Contents(Path("doc.txt")), bytes);
  w->Destroy();
  again->Destroy();
}

TEST_F(TextWinTest, ReadingStopsAtAZeroByteAndAt64000Bytes) {
  auto w = Window("");
  WriteBytes(Path("zero.txt"), std::string("antes\0depois", 12));
  CopyBounded(w->FileData->FileName, Path("zero.txt").c_str());
  ASSERT_EQ(w->LoadDocument(), 0);
  EXPECT_EQ(w->Edit->GetText(), "antes");

  WriteBytes(Path("long.txt"), std::string(64000, 'a') + "bbbb");
  CopyBounded(w->FileData->FileName, Path("long.txt").c_str());
  ASSERT_EQ(w->LoadDocument(), 0);
  EXPECT_EQ(std::strlen(w->Text), 64000u);
  EXPECT_EQ(w->Edit->GetTextLength(), 64000);
  EXPECT_EQ(w->Edit->GetText().find('b'), std::string::npos);

  CopyBounded(w->FileData->FileName, Path("missing.txt").c_str());
  EXPECT_EQ(w->LoadDocument(), 11);
  w->Destroy();
}

TEST_F(TextWinTest, AFailedWriteReportsTwelveAndKeepsTheOldFile) {
  WriteBytes(Path("old.txt"), std::string("velho\0", 6));
  auto w = Window("", "old.txt");
  CopyBounded(w->FileData->FileName, Path("old.txt").c_str());
  w->Named = 1;
  w->Edit->Insert(std::string(5000, 'n').c_str());
  // Files may grow to 1000 bytes here: the write cannot finish.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  bool saved_ok = w->SaveDocument();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved_ok);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível salvar arquivo");
  EXPECT_EQ(Contents(Path("old.txt")), std::string("velho\0", 6));
  EXPECT_TRUE(w->IsModified());
  w->Destroy();
}

TEST_F(TextWinTest, ALongInitialTextIsCutAndTypingStopsAtTheLimit) {
  std::string long_text(70000, 'x');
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
  struct Case {
    const char* text;
    const char* search;
    int start;
  } cases[] = {{"abc", "abc", 0}, {"um dois tres", "tres", 8}, {"Ação", "AÇÃO", 0}, {"ab\r\ncd", "CD", 4}};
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
  w->Edit->SetSelection(8, 8);
  testhooks::TypeText(w->Edit, " - 2");  // typed since the last save
  Input("150");
  testhooks::SendCommand(w.get(), 92);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "hifen longo|valor ASCII do novo sinal de menos|150");
  EXPECT_STREQ(w->Text, "a\xe2\x80\x93" "b = \xe2\x80\x93" "1 \xe2\x80\x93 2");
  EXPECT_EQ(w->Edit->GetText(), w->Text);
  EXPECT_TRUE(w->IsModified());  // still to be saved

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
  w->ReplaceMinusSign(150);
  EXPECT_EQ(std::strlen(w->Text), 63999u);  // three more dashes of three bytes
  EXPECT_EQ(w->Edit->GetTextLength(), 63999);
  w->Destroy();
}

// ---- editing and menus ---------------------------------------------------------------------------

TEST_F(TextWinTest, EditCommandsAndTheirEnablers) {
  auto w = Window("um dois");
  auto state = [&](int id) { return testhooks::GetMenuItemState(w.get(), id); };
  EXPECT_TRUE(state(95).found);
  EXPECT_FALSE(state(95).enabled);
  EXPECT_FALSE(state(96).enabled);
  EXPECT_FALSE(state(352).enabled);
  w->Edit->SetSelection(3, 7);
  EXPECT_TRUE(state(95).enabled);
  testhooks::PressKey(w.get(), 'X', true);  // cut
  EXPECT_STREQ(w->Text, "um ");
  EXPECT_EQ(TClipboard::GetText(), "dois");
  EXPECT_TRUE(state(99).enabled);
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
  ASSERT_EQ(dialogs.size(), 1u);
  Answer("YNCMBOX", 89);
  EXPECT_TRUE(w->CanClose());
  w->Destroy();
}

TEST_F(TextWinTest, ANewFontKeepsTheTextAndItsChanges) {
  auto w = Window("abc");
  testhooks::TypeText(w->Edit, "z");
  w->FontTable.Fonts[2].lfHeight = -30;
  w->SetFontIndex(2);
  EXPECT_EQ(w->FontIndex, 2);
  EXPECT_EQ(w->Font.GetLogFont().lfHeight, -30);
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
  EXPECT_STREQ(note->GetCaption(), "caderno [curva]");
  EXPECT_EQ(testhooks::MenuBarTexts(note).size(), 4u);
  note->Show(SW_SHOW);
  // Closing it unchanged still marks the plot document.
  testhooks::SendCommand(note, 357);
  EXPECT_FALSE(note->IsWindowVisible());
  EXPECT_EQ(owner.Modified, 1);
  owner.Modified = 0;
  note->Show(SW_SHOW);
  testhooks::RequestClose(note);
  testhooks::ProcessMessages();
  EXPECT_EQ(owner.Modified, 1);
  // Its own close check leaves the decision to the plot window.
  testhooks::TypeText(note->Edit, "nota");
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
  EXPECT_EQ(w.HelpWindow->Edit->GetText().rfind("Kurvata - ajuda geral\r\n", 0), 0u);
  EXPECT_EQ(w.HelpWindow->Edit->GetSelectedText(), "janela principal");
  EXPECT_STREQ(w.HelpWindow->SearchText, "janela principal");
  EXPECT_TRUE(boxes.empty());
  w.ShowHelp("NO-SUCH-HELP", "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
  w.Destroy();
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
    testhooks::SendCommand(&w, 93);  // printer set-up
    typedNames.push_back(Path(name));
    testhooks::SendCommand(&w, 97);
    return Path(name);
  }
  // The height of a line of the window's text font on the 300-dpi page.
  static int LineHeight(TPreTextWin& w) {
    LOGFONT lf = w.FontTable.Fonts[w.FontIndex];
    lf.lfHeight = -(w.FontTable.Sizes[w.FontIndex] * 300 + 36) / 72;
    TBitmap b(10, 10);
    TMemoryDC dc(b);
    dc.SelectObject(TFont(lf));
    return dc.GetTextExtent("M").cy;
  }
  static bool Ink(TColor c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; }
};

TEST_F(TextPrintTest, APageHoldsNineInchesOfLinesBelowAOneInchMargin) {
  auto w = Window("");
  w->PrintLayout.PrintLeft = 1.0L;
  w->PrintLayout.PrintTop = 1.0L;
  int perPage = RoundToInt(300 * 9.0L) / LineHeight(*w);
  std::string text;
  for (int i = 0; i < 2 * perPage + 3; ++i) text += "xxxxx\r\n";
  CopyBounded(w->Text, text.c_str());
  w->ShowText();
  std::string pdf = Print(*w, "lines.pdf");
  EXPECT_EQ(pdftest::PageCount(pdf), 3);
  EXPECT_EQ(testhooks::LastPrintJobTitle(), "notas.txt");
  pdftest::Page page = pdftest::Render(pdf, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect ink = page.Box(Ink);
  EXPECT_GE(ink.left, 300);
  EXPECT_LT(ink.left, 320);
  EXPECT_GE(ink.top, 300);
  EXPECT_LE(ink.bottom, 300 + 2700);
  EXPECT_GT(ink.bottom, 300 + 2700 - 2 * LineHeight(*w));
  w->Destroy();
}

TEST_F(TextPrintTest, FormFeedsLoneLineFeedsAndLongLines) {
  auto w = Window("");
  CopyBounded(w->Text, "um\ndois\rtres\fquatro");
  w->ShowText();
  std::string pdf = Print(*w, "breaks.pdf");
  EXPECT_EQ(pdftest::PageCount(pdf), 2);
  // Three lines on the first page: at a lone LF, a lone CR and the form feed.
  pdftest::Page page = pdftest::Render(pdf, 1, 300);
  int rows = 0;
  bool inRow = false;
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
    testing_files::FifoWatchdog watchdog(Path("fila.txt"));
    EXPECT_EQ(w->LoadDocument(), 11);
    EXPECT_FALSE(watchdog.Stop()) << "the reader waited on the FIFO";
    w->Destroy();
  }
}

}  // namespace
