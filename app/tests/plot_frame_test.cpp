// The main frame through its commands: window slots, untitled names, the
// settings file, the options, opening by extension, drops, hand-overs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/tests/frame_fixture.h"
#include "platform/keys.h"
#include "shell/binary_io.h"
#include "items/plot_item.h"
#include "platform/file_dialog.h"
#include "shell/recent_files.h"
#include "platform/input_test_hooks.h"
#include "win2d/planets_win.h"
#include "win2d/log_win.h"
#include "win2d/plot2_win.h"

namespace {

// 405 and 407 open a domain and its range, a pair that takes one entry. With 11 of 12 entries
// taken one is still free, yet both are refused, while 402 gets that last entry.
TEST_F(FrameTest, WithElevenWindowsTheMappersAreRefusedAndOneMore2DWindowOpens) {
  OpenFrame();
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(testhooks::SendCommand(frame, 402));
  ASSERT_EQ(TakenSlots(), 11);
  ASSERT_TRUE(boxes.empty());

  testhooks::SendCommand(frame, 405);
  testhooks::SendCommand(frame, 407);
  ASSERT_EQ(boxes.size(), 2u);
  for (const CaughtBox& b : boxes) {
    EXPECT_EQ(b.text, "não autorizado");
    EXPECT_EQ(b.caption, "Kurvata");
  }
  EXPECT_EQ(DocWindows().size(), 11u);

  testhooks::SendCommand(frame, 402);
  EXPECT_EQ(TakenSlots(), 12);
  // The refused mappers did not count: the twelfth window is number 12.
  EXPECT_EQ(DocCaptions().back(), "semnome12.kv2");
  testhooks::SendCommand(frame, 402);
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(DocWindows().size(), 12u);
}

// Seven commands give eight captions, because 405 opens two windows. Its pair uses up one number,
// 5, so the log window after it is number 6.
TEST_F(FrameTest, UntitledWindowsShareOneCounter) {
  OpenFrame();
  for (int id : {402, 402, 402, 403}) testhooks::SendCommand(frame, id);
  EXPECT_EQ(DocCaptions(), (std::vector<std::string>{"semnome1.kv2", "semnome2.kv2", "semnome3.kv2", "semnome4.kv3"}));
  testhooks::SendCommand(frame, 405);
  testhooks::SendCommand(frame, 413);
  testhooks::SendCommand(frame, 409);
  std::vector<std::string> captions = DocCaptions();
  ASSERT_EQ(captions.size(), 8u);
  EXPECT_EQ(captions[4], "domínio5.ma2");
  EXPECT_EQ(captions[5], "contradomínio [domínio5]");
  EXPECT_EQ(captions[6], "semnome6.lkv");
  // The planets window shows its inventory as it opens, which renews its
  // caption the way every plot window shows its name.
  EXPECT_EQ(captions[7], "semnome7");
  // The range window takes no entry; the guessing game neither.
  EXPECT_EQ(TakenSlots(), 7);
  // The entries are filled from the front, so the first seven hold the kinds in the order of
  // opening. The planets window from 409 is entered as 20 too, so the table alone does not tell it
  // from a 2D plot.
  std::vector<int32_t> kinds(WindowSlotTable, WindowSlotTable + 7);
  EXPECT_EQ(kinds, (std::vector<int32_t>{20, 20, 20, 30, 21, 23, 20}));
}

TEST_F(FrameTest, TheGuessingGameOpensEvenWithAllTwelveEntriesTaken) {
  OpenFrame();
  for (int i = 0; i < 12; ++i) testhooks::SendCommand(frame, 402);
  ASSERT_EQ(TakenSlots(), 12);
  testhooks::SendCommand(frame, 404);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(DocCaptions().back(), "adivinhe minha equação");
  EXPECT_EQ(DocWindows().size(), 13u);
}

// Closing the first window sets entry 0 back to 0, while entry 1 keeps its 30 instead of moving
// down: windows remember their entry by its index.
TEST_F(FrameTest, ClosingADocumentWindowFreesItsEntry) {
  OpenFrame();
  testhooks::SendCommand(frame, 402);
  testhooks::SendCommand(frame, 403);
  ASSERT_EQ(TakenSlots(), 2);
  testhooks::RequestClose(DocWindows().front());
  testhooks::ProcessMessages();
  EXPECT_EQ(TakenSlots(), 1);
  EXPECT_EQ(WindowSlotTable[0], 0);
  EXPECT_EQ(WindowSlotTable[1], 30);
  // The freed entry is taken again first.
  testhooks::SendCommand(frame, 402);
  EXPECT_EQ(WindowSlotTable[0], 20);
}

// The settings are written as the frame closes, so the file is read only after CloseFrame: four
// 32-bit numbers and four single bytes, 4 * 4 + 4 = 20 bytes.
TEST_F(FrameTest, ClosingTheFrameDestroysItsWindowsAndWritesTheSettingsFile) {
  OpenFrame();
  testhooks::SendCommand(frame, 402);
  testhooks::SendCommand(frame, 405);
  testhooks::SendCommand(frame, 48);  // OpenLastFile on, UseDefault off
  frame->SetWindowPos(33, 44, 250, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  CloseFrame();
  EXPECT_EQ(TakenSlots(), 0);
  EXPECT_TRUE(testhooks::TopLevelWindows().empty());

  std::ifstream in(IniPath(), std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<unsigned char> expect;
  PutInt32(expect, 33);
  PutInt32(expect, 44);
  PutInt32(expect, 250);
  PutInt32(expect, 150);
  for (unsigned char b : {0, 1, 0, 1}) expect.push_back(b);  // zoomed, OpenLastFile, UseDefault, ShowRecentFiles
  EXPECT_EQ(bytes, expect);
}

struct IniCase {
  const char* what;
  int length;  // bytes of the file
  uint8_t openLastFile, useDefault, showRecent;
  bool placementRead;
  uint8_t expectOpenLast, expectUseDefault, expectShowRecent;
};

// The placement and the zoomed byte count as one field of 16 + 1 = 17 bytes, so at 16 the whole
// placement is dropped. With 18 bytes OpenLastFile is read as 1, but UseDefault stays at its
// default 1 and wins, leaving 0 and 1; with 19 UseDefault is read as 0 and OpenLastFile stays 1.
TEST_F(FrameTest, TheSettingsFileIsReadFieldByFieldAsFarAsItGoes) {
  const IniCase cases[] = {
      {"16 bytes: nothing of the placement", 16, 1, 0, 0, false, 0, 1, 1},
      {"17 bytes: the placement only", 17, 1, 0, 0, true, 0, 1, 1},
      // Read, then cleared: UseDefault keeps its default and the two exclude each other.
      {"18 bytes: and OpenLastFile", 18, 1, 0, 0, true, 0, 1, 1},
      {"18 bytes: OpenLastFile off", 18, 0, 0, 0, true, 0, 1, 1},
      {"19 bytes: and UseDefault", 19, 1, 0, 0, true, 1, 0, 1},
      {"20 bytes: everything", 20, 0, 0, 0, true, 0, 0, 0},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bytes;
    PutInt32(bytes, 210);
    PutInt32(bytes, 130);
    PutInt32(bytes, 300);
    PutInt32(bytes, 180);
    for (unsigned char b : {static_cast<unsigned char>(0), c.openLastFile, c.useDefault, c.showRecent}) bytes.push_back(b);
    bytes.resize(static_cast<size_t>(c.length));
    WriteIni(bytes);
    OpenFrame();
    TRect r = frame->GetWindowRect();
    if (c.placementRead) {
      EXPECT_EQ(r.left, 210);
      EXPECT_EQ(r.top, 130);
      EXPECT_EQ(r.Width(), 300);
      EXPECT_EQ(r.Height(), 180);
    } else {
      EXPECT_EQ(r.Width(), 200);  // the first start's random spot
      EXPECT_EQ(r.Height(), 120);
    }
    EXPECT_EQ(frame->OpenLastFile, c.expectOpenLast);
    EXPECT_EQ(frame->UseDefault, c.expectUseDefault);
    EXPECT_EQ(frame->ShowRecentFiles, c.expectShowRecent);
    EXPECT_EQ(testhooks::GetMenuItemState(frame, 48).checked, c.expectOpenLast != 0);
    EXPECT_EQ(testhooks::GetMenuItemState(frame, 49).checked, c.expectUseDefault != 0);
    EXPECT_EQ(testhooks::GetMenuItemState(frame, 390).checked, c.expectShowRecent != 0);
    // Closing writes the settings file anew, but the next WriteIni replaces it whole. The pointer
    // is cleared because TearDown would otherwise destroy the frame a second time.
    frame->Destroy();
    delete frame;
    frame = nullptr;
    testhooks::ProcessMessages();
  }
}

// Each placement breaks a limit and is replaced by 120 by 72 pixels near the top left corner. 700
// + 300 = 1000 is plainly past 800, but 2147483000 + 2147483000 does not fit 32 bits and would
// wrap to -1296, which looks well inside the screen.
TEST_F(FrameTest, APlacementOffTheScreenOrTooSmallIsReplaced) {
  const int32_t big = 2147483000;
  const int32_t placements[][4] = {
      {10, 10, 100, 200},    // too narrow
      {10, 10, 300, 71},     // too low
      {-1, 10, 300, 200},    // off to the left
      {700, 10, 300, 200},   // past the right edge of the 800-pixel screen
      {10, 10, big, big},    // a damaged file: the sums must not overflow
      {big, big, big, big},
  };
  for (const auto& p : placements) {
    SCOPED_TRACE(p[0]);
    std::vector<unsigned char> bytes;
    for (int32_t v : p) PutInt32(bytes, v);
    bytes.push_back(1);  // zoomed: still applied at the first paint
    WriteIni(bytes);
    OpenFrame();
    EXPECT_EQ(frame->MaximizeAtFirstPaint, 1);
    TRect r = frame->GetWindowRect();
    EXPECT_EQ(r.Width(), 120);
    EXPECT_EQ(r.Height(), 72);
    EXPECT_GE(r.left, 0);
    EXPECT_LT(r.left, 30);
    EXPECT_GE(r.top, 0);
    EXPECT_LT(r.top, 30);
    CloseFrame();
  }
}

// Maximising and opening both wait for the first paint. StartFileName is emptied once its file is
// taken; otherwise the second paint would open it again.
TEST_F(FrameTest, TheFirstPaintMaximisesAndOpensTheCommandLinesFile) {
  std::vector<unsigned char> bytes;
  for (int32_t v : {20, 20, 300, 200}) PutInt32(bytes, v);
  bytes.push_back(1);
  WriteIni(bytes);
  const std::string file = DocumentFile("Meus Documentos/grafico.kv2");
  CopyBounded(StartFileName, file.c_str());
  OpenFrame();
  testhooks::PaintNow(frame);
  EXPECT_TRUE(frame->IsZoomed());
  EXPECT_EQ(StartFileName[0], 0);
  EXPECT_EQ(DocNamesGiven(), (std::vector<std::string>{file}));
  testhooks::PaintNow(frame);
  EXPECT_EQ(DocWindows().size(), 1u);
  CloseFrame();
  std::ifstream in(IniPath(), std::ios::binary);
  std::vector<unsigned char> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(written.size(), 20u);
  EXPECT_EQ(written[16], 1);  // still maximised when it closed
}

// Turning one option on turns the other off, but turning one off leaves the other alone, so both
// may be off: 48 gives on and off, 49 off and on, 49 again off and off.
TEST_F(FrameTest, OpenLastFileAndUseDefaultExcludeEachOther) {
  OpenFrame();
  auto checks = [&] {
    return std::make_pair(testhooks::GetMenuItemState(frame, 48).checked, testhooks::GetMenuItemState(frame, 49).checked);
  };
  EXPECT_EQ(checks(), std::make_pair(false, true));  // the defaults
  testhooks::SendCommand(frame, 48);
  EXPECT_EQ(checks(), std::make_pair(true, false));
  testhooks::SendCommand(frame, 49);
  EXPECT_EQ(checks(), std::make_pair(false, true));
  testhooks::SendCommand(frame, 49);
  EXPECT_EQ(checks(), std::make_pair(false, false));
  EXPECT_TRUE(testhooks::GetMenuItemState(frame, 390).checked);
  testhooks::SendCommand(frame, 390);
  EXPECT_FALSE(testhooks::GetMenuItemState(frame, 390).checked);
}

// A window takes the options when it is made and keeps them: the 48 sent between the two openings
// shows in the second window only.
TEST_F(FrameTest, NewWindowsTakeTheOptionsOfTheirTime) {
  OpenFrame();
  testhooks::SendCommand(frame, 402);  // UseDefault on
  testhooks::SendCommand(frame, 48);   // OpenLastFile on, UseDefault off
  testhooks::SendCommand(frame, 402);
  auto* a = static_cast<TDvkWin*>(DocWindows()[0]);
  auto* b = static_cast<TDvkWin*>(DocWindows()[1]);
  EXPECT_EQ(a->UseDefault, 1);
  EXPECT_FALSE(a->ReadDefaultsFlag);
  EXPECT_EQ(a->OpenLastFile, 0);
  EXPECT_EQ(b->UseDefault, 0);
  EXPECT_TRUE(b->ReadDefaultsFlag);
  EXPECT_EQ(b->OpenLastFile, 1);
  for (TDvkWin* w : {a, b}) {
    EXPECT_EQ(w->FormatVersion, 55);
    EXPECT_EQ(w->Frame, frame);
    EXPECT_EQ(w->TopLevel, 1);
    // A pointer into the frame's own array, not a copy: the windows share one list with the frame,
    // so the frame has to outlive them.
    EXPECT_EQ(w->KindRecentList, &frame->RecentLists[0]);
    EXPECT_STREQ(w->DocName, "");
  }
  EXPECT_EQ(a->SlotIndex, 0);
  EXPECT_EQ(b->SlotIndex, 1);
}

struct ExtensionCase {
  const char* name;            // of a file in the test's folder
  std::vector<int32_t> kinds;  // entries taken
  int windows;                 // windows opened
};

// The extension is what follows the last dot of the last path component, compared whole and
// without regard to case: "a.kv2" in a folder "dados.x" opens, "semextensao" in "dados.kv2" does
// not, and ".kv22" is not taken for ".kv2". A mapper file opens two windows for one entry.
TEST_F(FrameTest, FilesOpenByTheExtensionOfTheirOwnName) {
  const ExtensionCase cases[] = {
      {"grafico.kv2", {20}, 1},
      {"GRAFICO.KV2", {20}, 1},
      {"dados.x/a.kv2", {20}, 1},
      {"superfície.Kv3", {30}, 1},
      {"mapa.ma2", {21}, 2},
      {"mapa.MAZ", {22}, 2},
      {"escala.lkv", {23}, 1},
      {"texto.txt", {}, 0},
      {"grafico.kv", {}, 0},
      {"grafico.kv22", {}, 0},
      {"dados.kv2/semextensao", {}, 0},
  };
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The file has to exist, or the frame would refuse it with a box; an empty one is enough for a
    // window to open.
    const std::string file = DocumentFile(c.name);
    OpenFrame();
    frame->OpenFileByExtension(file.c_str());
    std::vector<int32_t> kinds;
    for (int32_t k : WindowSlotTable)
      if (k > 0) kinds.push_back(k);
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(static_cast<int>(DocWindows().size()), c.windows);
    if (c.windows > 0) {
      EXPECT_EQ(DocCaptions().front(), file);  // the name is passed on unchanged
      EXPECT_EQ(static_cast<TDvkWin*>(DocWindows().front())->DocName, file);
    }
    EXPECT_TRUE(boxes.empty());
    CloseFrame();
  }
  OpenFrame();
  frame->OpenFileByExtension("");
  EXPECT_TRUE(DocWindows().empty());
  EXPECT_TRUE(boxes.empty());
}

// Existing is not enough: the name must be that of a regular file and short enough for a window to
// hold. Otherwise one box appears, no entry is taken and the recent list stays empty.
TEST_F(FrameTest, DocumentNamesNoWindowCanReadGiveError11AndNoWindow) {
  const std::string folder = DocumentFile("pasta.kv2/x");  // a folder of that name
  const std::string fifo = DocumentFolder() + "/fila.kv2";
  // mkfifo fails when the name exists, so one left by an earlier run goes first. Opening a FIFO
  // for reading normally blocks until something writes to it, so a frame that just opened it would
  // hang.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // An existing file whose name is longer than a window holds.
  std::string longName;
  // Five folders of 60 letters and a slash make 305 characters, spread out because a single
  // component is commonly limited to 255 bytes.
  for (int i = 0; i < 5; ++i) longName += std::string(60, 'p') + "/";
  const std::string tooLong = DocumentFile(longName + "grafico.kv2");
  ASSERT_GT(tooLong.size(), 255u);
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"missing", DocumentFolder() + "/nada.kv2"},
      {"missing 3D", DocumentFolder() + "/nada.kv3"},
      {"missing mapper", DocumentFolder() + "/nada.ma2"},
      {"a folder", folder.substr(0, folder.size() - 2)},
      {"a FIFO", fifo},
      {"too long", tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    OpenFrame();
    frame->OpenFileByExtension(c.name.c_str());
    EXPECT_TRUE(DocWindows().empty());
    EXPECT_EQ(TakenSlots(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
    EXPECT_EQ(frame->RecentCounts[0], 0);
    CloseFrame();
  }
}

// After a failed load the window has the name it had before, and the missing file stays in the
// list.
TEST_F(FrameTest, APlotWindowAskedToLoadAMissingFileSaysSoAndKeepsItsRecentList) {
  const std::string kept = DocumentFile("fica.kv2"), gone = DocumentFile("some.kv2");
  OpenFrame();
  // The 2D list: "fica.kv2" first, then "some.kv2", which is then deleted.
  int count = 0;
  // InsertRecent puts a name at the front, so the one inserted last becomes entry 0 and the
  // deleted file entry 1, the one opened below.
  InsertRecent(frame->RecentLists[0], gone.c_str(), &count);
  InsertRecent(frame->RecentLists[0], kept.c_str(), &count);
  frame->RecentCounts[0] = count;
  std::remove(gone.c_str());
  for (int command : {402, 403}) {
    SCOPED_TRACE(command);
    boxes.clear();
    ASSERT_TRUE(testhooks::SendCommand(frame, command));
    auto* w = static_cast<TDvkWin*>(DocWindows().back());
    const std::string name = w->FileData->FileName;
    w->KindRecentList = &frame->RecentLists[0];  // the 3D window shows the same list here
    w->OpenRecent(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
    EXPECT_EQ(w->FileData->FileName, name);
    EXPECT_EQ(frame->RecentCounts[0], 2);
    EXPECT_EQ(frame->RecentLists[0].Names[0], kept);
    EXPECT_EQ(frame->RecentLists[0].Names[1], gone);
  }
}

TEST_F(FrameTest, AnLkvFileOpensTheLogWindowWithLogX) {
  OpenFrame();
  frame->OpenFileByExtension(DocumentFile("escala.lkv").c_str());
  for (int id : {413, 414, 415}) testhooks::SendCommand(frame, id);
  std::vector<int> modes;
  for (TWindow* w : DocWindows()) modes.push_back(static_cast<TLogWin*>(w)->LogAxesMode);
  EXPECT_EQ(modes, (std::vector<int>{1, 1, 2, 3}));
}

// A name no window takes is skipped without ending the drop: "leia.txt" is second and the two
// after it still open.
TEST_F(FrameTest, DroppedFilesOpenOneByOneInOrder) {
  OpenFrame();
  const std::string a = DocumentFile("a.kv3"), text = DocumentFile("leia.txt"), b = DocumentFile("b.kv2"),
                    c = DocumentFile("pasta.x/c.kv2");
  testhooks::DropFiles(frame, {a, text, b, c});
  EXPECT_EQ(DocCaptions(), (std::vector<std::string>{a, b, c}));
}

// Restoring the frame does not depend on the name, as the empty one and "x" show; opening needs a
// known extension.
TEST_F(FrameTest, AHandedOverNameRestoresRaisesAndOpensOnlyRealNames) {
  OpenFrame();
  frame->Show(SW_MINIMIZE);
  ASSERT_TRUE(frame->IsIconic());
  frame->EvPreviousInstance("");
  EXPECT_FALSE(frame->IsIconic());
  frame->Show(SW_MINIMIZE);
  frame->EvPreviousInstance("x");
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_TRUE(DocWindows().empty());
  frame->EvPreviousInstance("leia.txt");  // raised, nothing opened
  EXPECT_TRUE(DocWindows().empty());
  const std::string file = DocumentFile("a.kv2");
  frame->EvPreviousInstance(file.c_str());
  EXPECT_EQ(DocCaptions(), (std::vector<std::string>{file}));
}

TEST_F(FrameTest, TheFrameShowsItsMenuAndF2OpensA2DWindow) {
  OpenFrame();
  EXPECT_STREQ(frame->GetCaption(), "Kurvata");
  EXPECT_EQ(testhooks::MenuBarTexts(frame), (std::vector<std::string>{"Janela", "Ajuda"}));
  testhooks::PressKey(frame, VK_F2);
  testhooks::PressKey(frame, VK_F3);
  EXPECT_EQ(DocCaptions(), (std::vector<std::string>{"semnome1.kv2", "semnome2.kv3"}));
  // The help host is there but never shown.
  ASSERT_NE(frame->HelpHost, nullptr);
  EXPECT_STREQ(frame->HelpHost->GetCaption(), "name.ext");
  EXPECT_FALSE(frame->HelpHost->IsWindowVisible());
  EXPECT_EQ(frame->HelpHost->FormatVersion, 55);
}

// The range shows the bare name of its domain's file, "mapa", without folder and extension; the
// domain shows the full name.
TEST_F(FrameTest, TheRangeWindowIsLinkedToItsDomain) {
  OpenFrame();
  const std::string file = DocumentFile("pasta/mapa.maz");
  frame->OpenFileByExtension(file.c_str());
  std::vector<std::string> captions = DocCaptions();
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0], file);
  EXPECT_EQ(captions[1], "contradomínio [mapa]");
  EXPECT_EQ(WindowSlotTable[0], 22);
  EXPECT_EQ(TakenSlots(), 1);
}

// Only a leading "./" is dropped; "../" stays in the result, which is absolute but not shortened.
// An absolute name passes unchanged, an empty one stays empty instead of turning into the folder,
// and the root folder adds no second slash.
TEST(MakeAbsoluteName, RelativeNamesStartAtTheWorkingFolder) {
  char saved[4096];
  // chdir acts on the whole process, which other tests share, so the folder is saved here and set
  // back at the end.
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  const std::string folder = std::string(std::getenv("KURVATA_TEST_HOME"));
  struct Case {
    std::string cwd, name, out;
  } cases[] = {
      {folder, "a.kv2", folder + "/a.kv2"},
      {folder, "./a.kv2", folder + "/a.kv2"},
      {folder, "../a.kv2", folder + "/../a.kv2"},
      {folder, "/x/a.kv2", "/x/a.kv2"},
      {folder, "", ""},
      {"/", "a.kv2", "/a.kv2"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(chdir(c.cwd.c_str()), 0);
    char out[512];
    MakeAbsoluteName(c.name.c_str(), out, sizeof out);
    EXPECT_EQ(out, c.out) << c.cwd << " " << c.name;
  }
  // Cut to fit, never past the buffer.
  char small[8];
  // The filler makes a missing terminator visible: 8 bytes hold 7 characters and the closing zero,
  // hence "/abcdef".
  std::memset(small, '?', sizeof small);
  MakeAbsoluteName("/abcdefghij.kv2", small, sizeof small);
  EXPECT_STREQ(small, "/abcdef");
  ASSERT_EQ(chdir(saved), 0);
}

// A name with blanks typed without quotes arrives as several arguments, and joining restores it.
// An empty argument still gets its blank, hence two in a row. The cut never splits a letter: 254
// bytes plus the two of "é" make 256, one too many, so the whole letter is left out.
TEST(JoinArgs, JoinsTheArgumentsAfterTheProgramNameWithSingleBlanks) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"kurvata"}, ""},
      {{"kurvata", "a.kv2"}, "a.kv2"},
      {{"kurvata", "C:\\My", "Documents\\a.kv2"}, "C:\\My Documents\\a.kv2"},
      {{"kurvata", "/home/u/meus", "", "dados.kv2"}, "/home/u/meus  dados.kv2"},
      {{"kurvata", std::string(300, 'x')}, std::string(255, 'x')},
      // Cut at a character boundary: 254 bytes and a two-byte letter do not fit in 255.
      {{"kurvata", std::string(254, 'x') + "é"}, std::string(254, 'x')},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    char out[256];
    std::memset(out, '?', sizeof out);
    JoinArgs(static_cast<int>(argv.size()), argv.data(), out);
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace

// ---- planets documents ------------------------------------------------------------------

namespace {

// A ".kv2" header that starts with the planets window's kind.
std::string PlanetsHeader() {
  // 41 numbers of 4 bytes, 164 in all; the first decides which window takes the document.
  std::vector<unsigned char> bytes;
  PutInt32(bytes, 842);
  for (int k = 0; k < 40; ++k) PutInt32(bytes, 0);
  return std::string(bytes.begin(), bytes.end());
}

// A planets window runs its system at every paint until S: S is typed
// into each one now and then, so the paints end.
class PlanetsRunsStopped {
 public:
  // Acting only on each 50th poll lets a run go on for a while first. The key is posted, not
  // delivered at once, so messages have to be pumped before the window sees it.
  PlanetsRunsStopped() {
    testhooks::SetPollHook([this] {
      if (++polls_ % 50 != 0) return;
      for (const testhooks::WindowInfo& w : testhooks::TopLevelWindows())
        if (auto* p = dynamic_cast<TPlotXWin*>(w.window)) testhooks::PostKey(p, 'S');
      testhooks::PumpAtNextPoll();
    });
  }
  // The hook holds this object's address, so it must be gone before the object is.
  ~PlanetsRunsStopped() { testhooks::SetPollHook(nullptr); }

 private:
  int polls_ = 0;
};

// A TPlotXWin is not a TPlot2Win, so the two counts do not overlap; dynamic_cast gives null for
// windows of other types, which add 0.
int CountWindowsOf(const std::vector<TWindow*>& windows, bool planets) {
  int n = 0;
  for (TWindow* w : windows) n += planets ? dynamic_cast<TPlotXWin*>(w) != nullptr : dynamic_cast<TPlot2Win*>(w) != nullptr;
  return n;
}

}  // namespace

// The extension does not settle the window here, the first number in the file does: "sistema.kv2"
// opens a planets window both times, the empty "grafico.kv2" a 2D plot.
TEST_F(FrameTest, APlanetsDocumentOpensAPlanetsWindowFromTheCommandLineAndADrop) {
  PlanetsRunsStopped stopped;
  const std::string planets = DocumentFile("sistema.kv2", PlanetsHeader());
  const std::string plain = DocumentFile("grafico.kv2");
  CopyBounded(StartFileName, planets.c_str());
  OpenFrame();
  testhooks::PaintNow(frame);
  EXPECT_EQ(CountWindowsOf(DocWindows(), true), 1);
  testhooks::DropFiles(frame, {planets, plain});
  testhooks::ProcessMessages();
  EXPECT_EQ(CountWindowsOf(DocWindows(), true), 2);
  EXPECT_EQ(CountWindowsOf(DocWindows(), false), 1);
  // Both kinds share the 2D window's table entries.
  EXPECT_EQ(TakenSlots(), 3);
}

// A 2D window must not lose its contents to a document it cannot show. It is asked three times, by
// LoadDocument, command 59 and the recent list, and each time one more planets window appears.
TEST_F(FrameTest, A2DWindowGivenAPlanetsDocumentHandsItOnAndStaysAsItWas) {
  PlanetsRunsStopped stopped;
  const std::string planets = DocumentFile("sistema.kv2", PlanetsHeader());
  OpenFrame();
  ASSERT_TRUE(testhooks::SendCommand(frame, 402));
  auto* w = dynamic_cast<TPlot2Win*>(DocWindows().back());
  ASSERT_NE(w, nullptr);
  // The item, the colour 7 and the Modified flag are marks: a load that cleared the window before
  // noticing the document's kind would wipe them. LastUsedIndex 0 below stands for this one item.
  ASSERT_TRUE(w->AddItem(ItemKind::Explicit, -1, 1, "", "x^2"));
  w->ColourIndexTable[0] = 7;
  w->Modified = 1;
  const std::string caption = w->GetCaption(), name = w->FileData->FileName;
  EXPECT_EQ(caption, "semnome1.kv2");

  // Read straight, as every way of opening does.
  CopyBounded(w->FileData->FileName, planets.c_str());
  EXPECT_EQ(w->LoadDocument(), kLoadedElsewhere);
  // Only this direct call needs the name put back, since the test itself overwrote it; through the
  // two commands below the window must keep its name by itself.
  CopyBounded(w->FileData->FileName, name.c_str());
  EXPECT_EQ(CountWindowsOf(DocWindows(), true), 1);
  EXPECT_EQ(w->Inv->LastUsedIndex, 0);
  EXPECT_EQ(w->ColourIndexTable[0], 7);
  EXPECT_TRUE(w->Modified);

  // "&Abrir" and the recent list, with nothing to save.
  w->Modified = 0;
  testhooks::SetFileDialogHook([planets](std::string& n) {
    n = planets;
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(w, 59));
  testhooks::SetFileDialogHook(nullptr);
  EXPECT_EQ(CountWindowsOf(DocWindows(), true), 2);
  ASSERT_NE(w->KindRecentList, nullptr);
  CopyBounded(w->KindRecentList->Names[0], planets.c_str());
  ASSERT_TRUE(testhooks::SendCommand(w, 380));
  EXPECT_EQ(CountWindowsOf(DocWindows(), true), 3);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w->GetCaption(), caption);
  EXPECT_EQ(std::string(w->FileData->FileName), name);
  EXPECT_EQ(w->Inv->LastUsedIndex, 0);
  EXPECT_EQ(w->ColourIndexTable[0], 7);
  EXPECT_FALSE(w->Modified);
}
