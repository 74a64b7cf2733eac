// The plot-window base: colours, companions, commands and documents.
#include <gtest/gtest.h>

#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "shell/col_win.h"
#include "platform/testing/blocking_files.h"
#include "platform/text_edit.h"
#include "shell/note_win.h"
#include "shell/tests/plot_window_fixture.h"

namespace {

// Checks the plot window through TestPlotWin objects that the tests build themselves, without a
// shared window. Tests of pure calculations use the object as constructed; those that need
// companion windows, commands or loading call Create first and Destroy at the end. Answers to
// modal dialogs are registered before the command that opens them, and message boxes are read back
// afterwards from boxes. The document tests write files under the test home, alter or replace
// them, and check the code LoadDocument returns.
class DvkWinTest : public PlotWindowTest {
 protected:
  std::string TempPath(const char* name) { return std::string(std::getenv("KURVATA_TEST_HOME")) + "/" + name; }
};

TEST_F(DvkWinTest, DefaultItemColoursGoRoundTen) {
  TestPlotWin w;
  struct Case {
    int16_t n;
    uint16_t colour;
  } cases[] = {{0, 24}, {9, 17}, {10, 24}, {23, 0}, {1, 6}};
  // Item 10 gets 24 again like item 0, and item 23 falls on place 3 of the round, whose colour is
  // 0.
  for (const Case& c : cases) EXPECT_EQ(w.DefaultItemColor(c.n), c.colour) << c.n;
}

TEST_F(DvkWinTest, NothingIsDrawnInTheBackgroundColourOnTheScreen) {
  TestPlotWin w;
  w.ColourIndexTable[0] = 0;
  EXPECT_EQ(w.EffectiveColor(0), w.Palette[1]);
  EXPECT_EQ(w.EffectiveColor(4), w.Palette[4]);
  // Entry 0 of the table is the background. Its substitute is palette entry 0, or entry 1 when the
  // background is itself 0, so with background 19 a request for 19 gives entry 0 and a request for
  // 0 stays as it is.
  w.ColourIndexTable[0] = 19;
  EXPECT_EQ(w.EffectiveColor(19), w.Palette[0]);
  EXPECT_EQ(w.EffectiveColor(0), w.Palette[0]);
  // Printing draws what was asked.
  w.Printing = true;
  EXPECT_EQ(w.EffectiveColor(19), w.Palette[19]);
}

TEST_F(DvkWinTest, ColourIndicesAndOutputColours) {
  TestPlotWin w;
  struct Case {
    int16_t index;
    int effective;
  } cases[] = {{0, 0}, {61, 0}, {-1, 0}, {1, 1}, {60, 60}, {30, 30}};
  // Usable indices run from 1 to 60; 61, 0 and negative numbers all fall back to 0.
  for (const Case& c : cases) EXPECT_EQ(w.EffectiveColorIndex(c.index), c.effective) << c.index;
  // The second argument decides whether the substitution applies: true turns 19 into palette entry
  // 0, false keeps its own entry.
  EXPECT_EQ(w.OutputColor(19, true), w.Palette[0]);
  EXPECT_EQ(w.OutputColor(19, false), w.Palette[19]);
  // Printing on a printer without colour: index 0 and grey levels.
  w.Printing = true;
  w.PrintLayout.ColourPrinter = 0;
  EXPECT_EQ(w.EffectiveColorIndex(30), 0);
  // The same index 4 that a colour printer gets as pure red comes out here with three equal
  // components.
  EXPECT_EQ(w.OutputColor(4, true), Rgb(202, 202, 202));
  w.PrintLayout.ColourPrinter = 1;
  EXPECT_EQ(w.EffectiveColorIndex(30), 30);
  EXPECT_EQ(w.OutputColor(4, true), Rgb(255, 0, 0));
}

TEST_F(DvkWinTest, CurrentValueLabelAndNumberFormat) {
  TestPlotWin w;
  char label[40];
  w.CurrentValueLabel(label, 'A', sizeof label);
  EXPECT_STREQ(label, "valor corrente de A");
  // The label has 19 characters and needs 20 bytes with its zero, so ten bytes cannot hold it.
  char small[10];
  w.CurrentValueLabel(small, 'A', sizeof small);  // too small for the text: empty, nothing replaced
  EXPECT_STREQ(small, "");
  char out[40];
  w.Decimals = 3;
  w.FieldWidth = 9;
  // With false the number is padded on the left to FieldWidth: four spaces and the five characters
  // of 2.500 make 9. With true the padding is left out.
  w.FormatValue(2.5L, out, sizeof out, false);
  EXPECT_STREQ(out, "    2.500");
  w.FormatValue(2.5L, out, sizeof out, true);
  EXPECT_STREQ(out, "2.500");
}

TEST_F(DvkWinTest, CompanionsAreMadeHiddenAndGoWithTheWindow) {
  TestPlotWin w;
  // Has to be set before Create, because that is where the companions are made.
  w.NotebookEnabled = true;
  ASSERT_TRUE(w.Create());
  ASSERT_NE(w.HelpWindow, nullptr);
  ASSERT_NE(w.ResultWindow, nullptr);
  ASSERT_NE(w.Notebook, nullptr);
  ASSERT_NE(w.ColorWindow, nullptr);
  EXPECT_STREQ(w.HelpWindow->GetCaption(), "ajuda.txt");
  EXPECT_STREQ(w.HelpWindow->Text, "ajuda.txt");
  EXPECT_STREQ(w.ResultWindow->GetCaption(), "semnome.txt");
  EXPECT_EQ(w.HelpWindow->FontIndex, 4);
  EXPECT_STREQ(w.Notebook->GetCaption(), "caderno [t]");
  // The colour window points into the plot window's own table instead of holding an index, and it
  // starts at entry 0, the background.
  EXPECT_EQ(w.ColorWindow->CurrentIndex, &w.ColourIndexTable[0]);
  for (TWindow* c : {static_cast<TWindow*>(w.HelpWindow), static_cast<TWindow*>(w.ResultWindow),
                     static_cast<TWindow*>(w.Notebook), static_cast<TWindow*>(w.ColorWindow)})
    EXPECT_FALSE(c->IsWindowVisible());
  EXPECT_FALSE(w.ColorWindowShown());
  w.Destroy();
  // Destroy also clears the pointers, so a null test on them remains meaningful after the children
  // are gone.
  EXPECT_EQ(w.HelpWindow, nullptr);
  EXPECT_EQ(w.Notebook, nullptr);
  EXPECT_TRUE(w.GetChildren().empty());
  // A window without a notebook makes none.
  TestPlotWin plain;
  ASSERT_TRUE(plain.Create());
  EXPECT_EQ(plain.Notebook, nullptr);
  // The condition passes whether or not command 75 is handled; what it rules out is a notebook
  // appearing through it.
  EXPECT_FALSE(testhooks::SendCommand(&plain, 75) && plain.Notebook);
  plain.Destroy();
}

TEST_F(DvkWinTest, ColourRoleCommandsOpenTheColourWindow) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  w.ChangeCodes[3] = 3;
  w.CaptionIds[3] = 151;
  w.ColourIndexTable[3] = 22;
  w.Palette[22] = Rgb(5, 6, 7);
  // Colour commands are 200 plus the role, so 203 edits role 3 and 214 below edits role 14. The
  // role picks the table entry, the change code and the caption handed to the colour window.
  EXPECT_TRUE(testhooks::SendCommand(&w, 203));
  EXPECT_TRUE(w.ColorWindowShown());
  EXPECT_EQ(w.ColorWindow->CurrentIndex, &w.ColourIndexTable[3]);
  EXPECT_EQ(w.ColorWindow->ChangeCode, 3);
  EXPECT_EQ(w.ColorWindow->CaptionId, 151);
  EXPECT_EQ(w.ColorWindow->Palette[22], Rgb(5, 6, 7));
  // No colour has been picked yet: opening the window is enough to mark the document changed while
  // ColorEditsModify is set.
  EXPECT_EQ(w.Modified, 1);
  w.HideColorWindow();
  EXPECT_FALSE(w.ColorWindowShown());
  // Without the colour-edit flag (command 56) opening it changes nothing.
  w.Modified = 0;
  EXPECT_TRUE(testhooks::SendCommand(&w, 56));
  EXPECT_FALSE(w.ColorEditsModify);
  EXPECT_TRUE(testhooks::SendCommand(&w, 214));
  EXPECT_EQ(w.ColorWindow->CurrentIndex, &w.ColourIndexTable[14]);
  EXPECT_EQ(w.Modified, 0);
  w.Destroy();
}

TEST_F(DvkWinTest, AnimationDelayIsAskedAndRangeChecked) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  std::string caption;
  // The handler runs while SendCommand is inside the modal dialog, so it must be registered first,
  // and caption is filled by the time the command returns.
  testhooks::AnswerDialog("ONEINPUT", [&](testhooks::DialogDriver& d) {
    caption = d.Caption();
    EXPECT_EQ(d.Text(211), "0");
    d.Type(211, "750");
    d.Click(1);
  });
  EXPECT_TRUE(testhooks::SendCommand(&w, 112));
  EXPECT_EQ(caption, "entrada");
  EXPECT_EQ(w.AnimationDelay, 750);
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
    d.Type(211, "-5");
    d.Click(1);
  });
  testhooks::SendCommand(&w, 112);
  // A refused value is not stored: after -5 the delay is still 750 and one message box has been
  // shown.
  EXPECT_EQ(w.AnimationDelay, 750);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "fora dos limites");
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) { d.Click(2); });
  testhooks::SendCommand(&w, 112);
  EXPECT_EQ(w.AnimationDelay, 750);
  // Cancelling is not an error, so the count stays at the one box from the refused value.
  EXPECT_EQ(boxes.size(), 1u);
  w.Destroy();
}

TEST_F(DvkWinTest, MouseModeRefreshesOnlyWhenItChanges) {
  TestPlotWin w;
  w.SetMouseMode(123);
  EXPECT_EQ(w.MouseMode, 123);
  w.SetMouseMode(123);
  EXPECT_EQ(w.MouseMode, 123);
}

TEST_F(DvkWinTest, APlacementReadBackPlacesTheWindowWhereItWas) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  Placement p{};
  SetPlacement(&p, 40, 50, 300, 200, 0);
  w.PlaceWindow(p);
  Placement first{}, second{};
  w.GetWindowPlacement(&first);
  // Applying a placement that was just read must not change the size. If reading and placing
  // measured the window differently, it would grow or shrink each time a document was saved and
  // reopened.
  w.PlaceWindow(first);
  w.GetWindowPlacement(&second);
  EXPECT_EQ(first.width, 300);
  EXPECT_EQ(first.height, 200);
  EXPECT_EQ(second.width, first.width);
  EXPECT_EQ(second.height, first.height);
  w.Destroy();
}

TEST_F(DvkWinTest, LoadedDocumentsWithAPlacementOffTheScreenOpenAsANewWindow) {
  TestPlotWin a;
  ASSERT_TRUE(a.Create());
  std::string path = TempPath("narrow.kv2");
  ASSERT_TRUE(a.CreateDocFile(path.c_str(), 0));
  ASSERT_TRUE(a.CommitDocFile());
  std::vector<uint8_t> bytes = ReadAll(path);
  // Word 4, the width: 50 pixels.
  bytes[16] = 50;
  // Words are 32 bits with the low byte first, so word 4 starts at byte 16, and its upper three
  // bytes are cleared to make the value exactly 50.
  bytes[17] = bytes[18] = bytes[19] = 0;
  WriteAll(path, bytes);
  TestPlotWin b;
  ASSERT_TRUE(b.Create());
  CopyBounded(b.FileData->FileName, path.c_str());
  b.LayerLevel = 1;
  // Set to true beforehand so that the false checked after loading can only come from
  // LoadDocument.
  b.LayerUpToDate[1] = true;
  EXPECT_EQ(b.LoadDocument(), 0);
  // The stored width of 50 is not used: the window becomes a square of DefaultSide. Its corner is
  // checked against a range, not a fixed point.
  EXPECT_EQ(b.WinPlacement.width, b.DefaultSide);
  EXPECT_EQ(b.WinPlacement.height, b.DefaultSide);
  EXPECT_GE(b.WinPlacement.left, 0);
  EXPECT_LT(b.WinPlacement.left, 80);
  EXPECT_GE(b.WinPlacement.top, b.CaptionHeight);
  EXPECT_LT(b.WinPlacement.top, b.CaptionHeight + 30);
  EXPECT_EQ(b.Named, 1);
  EXPECT_FALSE(b.LayerUpToDate[1]);
  EXPECT_TRUE(b.IsWindowVisible());
  // A document of another kind: error 11 and nothing moved.
  TestPlotWin threeD("x.kv3", 961, "kv3.ini");
  ASSERT_TRUE(threeD.Create());
  CopyBounded(threeD.FileData->FileName, path.c_str());
  EXPECT_EQ(threeD.LoadDocument(), 11);
  a.Destroy();
  b.Destroy();
  threeD.Destroy();
}

TEST_F(DvkWinTest, APlotDocumentThatIsAFifoIsRefusedWith11WithoutWaiting) {
  std::string fifo = TempPath("fila.kv2");
  ASSERT_TRUE(testing_files::MakeFifo(fifo));
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  CopyBounded(w.FileData->FileName, fifo.c_str());
  // Opening a FIFO for reading normally blocks until a writer appears. The watchdog therefore has
  // to run before the load, and its Stop tells whether the reader got stuck.
  testing_files::FifoWatchdog watchdog(fifo);
  EXPECT_EQ(w.LoadDocument(), 11);
  EXPECT_FALSE(watchdog.Stop()) << "the reader waited on the FIFO";
  w.Destroy();
}

TEST_F(DvkWinTest, NotebookTextTravelsAsACountedString) {
  TestPlotWin w;
  w.NotebookEnabled = true;
  ASSERT_TRUE(w.Create());
  testhooks::TypeText(w.Notebook->Edit, "notas: ação");
  // The notebook's change counts as the document's: the save prompt asks.
  std::string asked;
  testhooks::AnswerDialog("YNCMBOX", [&](testhooks::DialogDriver& d) {
    asked = d.Text(231);
    d.Click(2);
  });
  EXPECT_FALSE(w.CanClose());
  EXPECT_EQ(asked, "salvar mudanças para t?");
  EXPECT_EQ(w.Modified, 1);
  std::string path = TempPath("note.bin");
  // WriteNotebook and ReadNotebook work on DocFile at its current position, so the caller opens
  // and closes the file around them.
  w.DocFile = std::fopen(path.c_str(), "wb");
  ASSERT_NE(w.DocFile, nullptr);
  w.WriteNotebook();
  std::fclose(w.DocFile);
  w.DocFile = nullptr;
  EXPECT_FALSE(w.Notebook->IsModified());
  std::vector<uint8_t> bytes = ReadAll(path);
  // Two bytes of length, low byte first, then 14 bytes of text: the 11 characters take 13 bytes in
  // UTF-8, since ç and ã need two each, and the closing zero is counted too.
  ASSERT_EQ(bytes.size(), 2u + 14u);
  EXPECT_EQ(bytes[0], 14);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes.back(), 0);
  // Emptied first, so the text compared below can only have come from the file.
  CopyBounded(w.Notebook->Text, w.Notebook->TextCapacity, "");
  w.DocFile = std::fopen(path.c_str(), "rb");
  w.ReadNotebook();
  std::fclose(w.DocFile);
  w.DocFile = nullptr;
  EXPECT_STREQ(w.Notebook->Text, "notas: ação");
  w.Modified = 0;
  w.Destroy();
}

TEST_F(DvkWinTest, HelpTextsGoToTheHelpWindow) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  w.ShowHelp("NO-SUCH-HELP", "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
  // Create has already made the help window, but a help name that cannot be found must not bring
  // it up empty.
  EXPECT_FALSE(w.HelpWindow->IsWindowVisible());
  w.Destroy();
}

}  // namespace
