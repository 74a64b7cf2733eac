// The common document header, byte by byte.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dc.h"
#include "shell/doc_header.h"
#include "shell/tests/plot_window_fixture.h"

namespace {

// Checks the common header of a plot document by writing it from a window, comparing it with a
// copy built by hand, and reading altered copies into other windows. Known gives a window fixed
// values, WriteHeaderOf turns them into bytes through CreateDocFile and CommitDocFile, and
// ReadHeaderInto feeds bytes to OpenDocFile and returns the version, or 0 for a refused header.
// Several tests patch bytes at fixed offsets, so a change to the layout in ByHand has to be
// carried into those offsets as well.
class DocHeaderTest : public PlotWindowTest {
 protected:
  // KURVATA_TEST_HOME has to be set, because a std::string cannot be built from the null pointer
  // getenv returns for an unset variable.
  std::string DocPath(const char* name) { return std::string(std::getenv("KURVATA_TEST_HOME")) + "/" + name; }

  // A window with fonts, colours, palette and print layout set by the test.
  void Known(TestPlotWin& w) {
    // Values differ from entry to entry so that a shifted field shows up: entry 3 gets size 11,
    // height -13, weight 403 and face Face3. ByHand repeats these formulas, so both have to change
    // together.
    for (int i = 0; i < kFontCount; ++i) {
      w.FontTable.Sizes[i] = 8 + i;
      w.FontTable.Colors[i] = Rgb(i, 2 * i, 3 * i);
      LOGFONT lf;
      lf.lfHeight = -(10 + i);
      lf.lfWeight = 400 + i;
      lf.lfItalic = static_cast<uint8_t>(i & 1);
      lf.lfCharSet = i == 1 ? 2 : 0;
      lf.lfPitchAndFamily = 0x31;
      char face[8] = {'F', 'a', 'c', 'e', static_cast<char>('0' + i), 0};
      SetLogFontFace(&lf, face);
      w.FontTable.Fonts[i] = lf;
    }
    for (int i = 0; i < kColorRoleCount; ++i) w.ColourIndexTable[i] = static_cast<int16_t>(i + 1);
    for (int i = 0; i < kPaletteSize; ++i) w.Palette[i] = Rgb(i, 255 - i, 7);
    // Whole hundredths of an inch, which the header can hold: 2.5 is stored as 250 and -0.39 as
    // -39.
    w.PrintLayout.PrintWidth = 2.5L;
    w.PrintLayout.PrintLeft = 1.25L;
    w.PrintLayout.PrintTop = 0.75L;
    w.PrintLayout.PrintInterval = -0.39L;
    w.PrintLayout.PrintFrame = 1;
    w.PrintLayout.ColourPrinter = 0;
    w.ColorEditsModify = false;
  }

  // The header as the table of the document format lays it out.
  std::vector<uint8_t> ByHand(TestPlotWin& w) {
    // The placement is taken from the live window, so the window must not move between writing the
    // header and building this copy.
    TRect r = w.GetWindowRect();
    std::vector<uint8_t> v;
    // Twenty 32-bit words, bytes 0 to 79. Word 0 is the kind, 1 the version, 2 to 5 the placement,
    // 6 the zoomed flag, 8 the palette count, and 9 to 12 the print interval, width, left and top.
    // Words 17 and 18 are the marker pair the palette depends on.
    const int64_t words[20] = {841, 55, r.left, r.top, r.Width(), r.Height(), 0, 0, 61, -39, 250, 125, 75, 1, 0, 10,
                               15, 19451947, 19471945, 2};
    for (int64_t x : words) Put32(v, x);
    for (int i = 0; i < 10; ++i) Put32(v, 8 + i);
    // A font record takes 60 bytes: five 32-bit fields, eight single bytes and a face name padded
    // with zeros to 32. The ten records fill bytes 120 to 719.
    for (int i = 0; i < 10; ++i) {
      Put32(v, -(10 + i));  // height
      Put32(v, 0);          // width
      Put32(v, 0);          // escapement
      Put32(v, 0);          // orientation
      Put32(v, 400 + i);    // weight
      Put8(v, static_cast<uint8_t>(i & 1));
      Put8(v, 0);
      Put8(v, 0);
      Put8(v, i == 1 ? 2 : 0);
      Put8(v, 0);
      Put8(v, 0);
      Put8(v, 0);
      Put8(v, 0x31);
      const char face[5] = {'F', 'a', 'c', 'e', static_cast<char>('0' + i)};
      for (int k = 0; k < 32; ++k) Put8(v, k < 5 ? static_cast<uint8_t>(face[k]) : 0);
    }
    for (int i = 0; i < 10; ++i) Put32(v, i | (2 * i) << 8 | (3 * i) << 16);
    for (int i = 0; i < 68; ++i) Put8(v, 0);
    for (int i = 0; i < 15; ++i) Put16(v, i + 1);
    // The palette comes last: 80 + 40 + 600 + 40 + 68 + 30 + 244 makes 1102 bytes.
    for (int i = 0; i < 61; ++i) Put32(v, i | (255 - i) << 8 | 7 << 16);
    return v;
  }

  // With kind 0 the window's own kind goes into word 0. The file is committed before it is read
  // back, and later calls overwrite the same path, so callers work on the returned bytes and not
  // on the file.
  std::vector<uint8_t> WriteHeaderOf(TestPlotWin& w, int32_t kind = 0) {
    std::string path = DocPath("header.kv2");
    EXPECT_TRUE(w.CreateDocFile(path.c_str(), kind));
    EXPECT_TRUE(w.CommitDocFile());
    return ReadAll(path);
  }

  // Opens bytes as the window's document and reads the header.
  int32_t ReadHeaderInto(TestPlotWin& w, const std::vector<uint8_t>& bytes) {
    std::string path = DocPath("in.kv2");
    WriteAll(path, bytes);
    CopyBounded(w.FileData->FileName, path.c_str());
    int32_t version = w.OpenDocFile();
    w.CloseDocFile();
    return version;
  }
};

TEST_F(DocHeaderTest, MatchesTheFormatTableByteForByte) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  w.SetWindowPos(30, 40, 300, 200, SWP_NOZORDER);
  Known(w);
  std::vector<uint8_t> bytes = WriteHeaderOf(w);
  ASSERT_EQ(bytes.size(), 1102u);
  std::vector<uint8_t> expected = ByHand(w);
  ASSERT_EQ(expected.size(), 1102u);
  // Stops at the first difference, so the printed offset is the place where the two layouts part.
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], expected[i]) << "offset " << i;
  // The kind passed by a caller goes into word 0.
  EXPECT_EQ(Get32(WriteHeaderOf(w, 842), 0), 842);
  w.Destroy();
}

TEST_F(DocHeaderTest, ReadBackReproducesTheWindow) {
  TestPlotWin a;
  ASSERT_TRUE(a.Create());
  Known(a);
  std::vector<uint8_t> bytes = WriteHeaderOf(a);
  TestPlotWin b;
  ASSERT_TRUE(b.Create());
  EXPECT_EQ(ReadHeaderInto(b, bytes), 55);
  for (int i = 0; i < kFontCount; ++i) {
    EXPECT_TRUE(b.FontTable.Fonts[i] == a.FontTable.Fonts[i]);
    EXPECT_EQ(b.FontTable.Sizes[i], a.FontTable.Sizes[i]);
    EXPECT_EQ(b.FontTable.Colors[i], a.FontTable.Colors[i]);
  }
  for (int i = 0; i < kColorRoleCount; ++i) EXPECT_EQ(b.ColourIndexTable[i], a.ColourIndexTable[i]);
  for (int i = 0; i < kPaletteSize; ++i) EXPECT_EQ(b.Palette[i], a.Palette[i]);
  // The lengths have passed through whole hundredths, so they are compared within a tolerance.
  EXPECT_NEAR(static_cast<double>(b.PrintLayout.PrintWidth), 2.5, 1e-12);
  EXPECT_NEAR(static_cast<double>(b.PrintLayout.PrintLeft), 1.25, 1e-12);
  EXPECT_NEAR(static_cast<double>(b.PrintLayout.PrintTop), 0.75, 1e-12);
  EXPECT_NEAR(static_cast<double>(b.PrintLayout.PrintInterval), -0.39, 1e-12);
  EXPECT_EQ(b.PrintLayout.PrintFrame, 1);
  EXPECT_EQ(b.PrintLayout.ColourPrinter, 0);
  EXPECT_FALSE(b.ColorEditsModify);
  EXPECT_EQ(b.FileSettingsRevision, 2);
  a.Destroy();
  b.Destroy();
}

TEST_F(DocHeaderTest, AnotherKindOfWindowIsRefusedAndChangesNothing) {
  // The second argument ends up as the kind in word 0: 961 here, against 841 for the default
  // window and 842 for planets.
  TestPlotWin threeD("t.kv3", 961, "kv3.ini");
  ASSERT_TRUE(threeD.Create());
  Known(threeD);
  std::vector<uint8_t> bytes = WriteHeaderOf(threeD);
  TestPlotWin twoD;
  ASSERT_TRUE(twoD.Create());
  TestPlotWin planets("p.kv2", 842);
  ASSERT_TRUE(planets.Create());
  for (TestPlotWin* w : {&twoD, &planets}) {
    ColorRef palette = w->Palette[5];
    LOGFONT font = w->FontTable.Fonts[2];
    long double width = w->PrintLayout.PrintWidth;
    EXPECT_EQ(ReadHeaderInto(*w, bytes), 0);
    EXPECT_EQ(w->DocFile, nullptr);  // closed
    EXPECT_EQ(w->Palette[5], palette);
    EXPECT_TRUE(w->FontTable.Fonts[2] == font);
    EXPECT_EQ(w->PrintLayout.PrintWidth, width);
    // A refused header counts as version 0, which the version check turns into code 11.
    EXPECT_EQ(DocHeaderVersionCode(0, 55), 11);
  }
  // A planets window refuses a 2D document the same way.
  EXPECT_EQ(ReadHeaderInto(planets, WriteHeaderOf(twoD)), 0);
  threeD.Destroy();
  twoD.Destroy();
  planets.Destroy();
}

TEST_F(DocHeaderTest, NewerVersionsAreForTheReaderToRefuse) {
  TestPlotWin a;
  ASSERT_TRUE(a.Create());
  std::vector<uint8_t> bytes = WriteHeaderOf(a);
  // Byte 4 is the low byte of word 1, so version 55 becomes 56 and the other fields stay as
  // written.
  bytes[4] = 56;
  TestPlotWin b;
  ASSERT_TRUE(b.Create());
  EXPECT_EQ(ReadHeaderInto(b, bytes), 56);
  EXPECT_EQ(DocHeaderVersionCode(56, 55), 8);
  EXPECT_EQ(DocHeaderVersionCode(55, 55), 0);
  // Through the window's reader.
  std::string path = DocPath("newer.kv2");
  WriteAll(path, bytes);
  CopyBounded(b.FileData->FileName, path.c_str());
  EXPECT_EQ(b.ReadDocument(), 8);
  a.Destroy();
  b.Destroy();
}

TEST_F(DocHeaderTest, PaletteNeedsTheMarkerPairAndItsCountIsConsumed) {
  TestPlotWin a;
  ASSERT_TRUE(a.Create());
  Known(a);
  std::vector<uint8_t> bytes = WriteHeaderOf(a);
  // Without the marker pair: everything but the palette.
  {
    std::vector<uint8_t> v = bytes;
    // Byte 68 begins word 17, the first marker; one wrong byte is enough to leave the palette out.
    v[68] = 0;
    TestPlotWin b;
    ASSERT_TRUE(b.Create());
    ColorRef before = b.Palette[3];
    EXPECT_EQ(ReadHeaderInto(b, v), 55);
    EXPECT_EQ(b.Palette[3], before);
    EXPECT_EQ(b.ColourIndexTable[4], 5);
    EXPECT_TRUE(b.FontTable.Fonts[3] == a.FontTable.Fonts[3]);
    b.Destroy();
  }
  // 70 entries: the first 61 taken, all 70 consumed.
  {
    std::vector<uint8_t> v = bytes;
    // Byte 32 is the low byte of word 8, the palette count. Because the palette ends the header,
    // nine more entries can simply be appended.
    v[32] = 70;
    for (int i = 61; i < 70; ++i) Put32(v, 0x00ABCDEF);
    Put32(v, 0x12345678);  // what follows the header
    std::string path = DocPath("seventy.kv2");
    WriteAll(path, v);
    TestPlotWin b;
    ASSERT_TRUE(b.Create());
    CopyBounded(b.FileData->FileName, path.c_str());
    // Opened directly because ReadHeaderInto would close the file, and the next word must still be
    // read to show that the position moved past all 70 entries.
    EXPECT_EQ(b.OpenDocFile(), 55);
    int32_t next = 0;
    ASSERT_TRUE(ReadInt32LE(b.DocFile, &next));
    EXPECT_EQ(next, 0x12345678);
    b.CloseDocFile();
    for (int i = 0; i < kPaletteSize; ++i) EXPECT_EQ(b.Palette[i], a.Palette[i]);
    b.Destroy();
  }
  a.Destroy();
}

TEST_F(DocHeaderTest, PrintLengthsInHundredthsOfAnInch) {
  TestPlotWin a;
  ASSERT_TRUE(a.Create());
  std::vector<uint8_t> bytes = WriteHeaderOf(a);
  struct Case {
    int32_t word;
    long double inches;
  } cases[] = {{150, 1.5L}, {300, 3.0L}, {-300, -3.0L}};
  for (const Case& c : cases) {
    std::vector<uint8_t> v = bytes;
    // These offsets begin words 9 to 12, stored low byte first: 150 goes in as the bytes 150, 0,
    // 0, 0 and comes back as 1.5 inches.
    for (size_t at : {36u, 40u, 44u, 48u})
      for (int k = 0; k < 4; ++k) v[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(c.word) >> (8 * k));
    TestPlotWin b;
    ASSERT_TRUE(b.Create());
    ASSERT_EQ(ReadHeaderInto(b, v), 55);
    for (long double x : {b.PrintLayout.PrintInterval, b.PrintLayout.PrintWidth, b.PrintLayout.PrintLeft,
                          b.PrintLayout.PrintTop})
      EXPECT_NEAR(static_cast<double>(x), static_cast<double>(c.inches), 1e-12) << c.word;
    b.Destroy();
  }
  std::vector<uint8_t> v = bytes;
  // A stored interval of 0 is read as about -0.3937, one centimetre in inches with a minus sign.
  for (int k = 0; k < 4; ++k) v[36 + k] = 0;
  TestPlotWin b;
  ASSERT_TRUE(b.Create());
  ASSERT_EQ(ReadHeaderInto(b, v), 55);
  EXPECT_NEAR(static_cast<double>(b.PrintLayout.PrintInterval), -0.3937, 1e-4);
  a.Destroy();
  b.Destroy();
}

TEST_F(DocHeaderTest, PlacementBeyondTheScreenComesBackFiftyFromTheEdge) {
  TestPlotWin a;
  ASSERT_TRUE(a.Create());
  std::vector<uint8_t> bytes = WriteHeaderOf(a);
  int screenW = ScreenDeviceCaps(HORZRES), screenH = ScreenDeviceCaps(VERTRES);
  // Overwrites one word in place, so the size set for the first read still applies to the second.
  auto set = [&](size_t word, int64_t x) {
    for (int k = 0; k < 4; ++k) bytes[4 * word + k] = static_cast<uint8_t>(static_cast<uint64_t>(x) >> (8 * k));
  };
  set(2, screenW - 100);  // left: right edge beyond the screen
  set(3, 10);
  set(4, 300);
  set(5, 200);
  set(6, 1);
  TestPlotWin b;
  ASSERT_TRUE(b.Create());
  // The right edge is at screenW - 100 + 300, 200 pixels too far, so only left falls back to 50.
  ASSERT_EQ(ReadHeaderInto(b, bytes), 55);
  EXPECT_EQ(b.WinPlacement.left, 50);
  EXPECT_EQ(b.WinPlacement.top, 10);
  EXPECT_EQ(b.WinPlacement.width, 300);
  EXPECT_EQ(b.WinPlacement.height, 200);
  EXPECT_EQ(b.WinPlacement.zoomed, 1);
  // Sums that would overflow 32 bits are clamped too.
  set(2, 0x7FFFFFF0);
  set(3, screenH - 5);
  ASSERT_EQ(ReadHeaderInto(b, bytes), 55);
  EXPECT_EQ(b.WinPlacement.left, 50);
  EXPECT_EQ(b.WinPlacement.top, 50);
  a.Destroy();
  b.Destroy();
}

TEST_F(DocHeaderTest, ShortFilesKeepWhatTheyLack) {
  TestPlotWin a;
  ASSERT_TRUE(a.Create());
  Known(a);
  std::vector<uint8_t> bytes = WriteHeaderOf(a);
  TestPlotWin b;
  ASSERT_TRUE(b.Create());
  LOGFONT font = b.FontTable.Fonts[0];
  // The words and the sizes only.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 80 + 40 + 7);
  EXPECT_EQ(ReadHeaderInto(b, cut), 55);
  EXPECT_EQ(b.FontTable.Sizes[9], 17);
  EXPECT_TRUE(b.FontTable.Fonts[0] == font);
  // Not even the twenty words: refused.
  std::vector<uint8_t> stub(bytes.begin(), bytes.begin() + 30);
  EXPECT_EQ(ReadHeaderInto(b, stub), 0);
  EXPECT_EQ(ReadHeaderInto(b, {}), 0);
  a.Destroy();
  b.Destroy();
}

}  // namespace
