// Defaults files: a header with the window's own kind, then the settings
// block, read at set-up and written when the window is destroyed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>

#include "platform/dc.h"
#include "platform/font_dialog.h"
#include "platform/testing/blocking_files.h"

#include "shell/tests/plot_window_fixture.h"

namespace {

// Takes its input from the real writer: OldFile runs a window, reads back what that window wrote
// and trims it. This leaves a complete kv2.ini in the settings folder, so a test must put its own
// file there after calling OldFile, not before.
class DefaultsFileTest : public PlotWindowTest {
 protected:
  // Builds a defaults file as older versions wrote them: the header of a
  // window with revision word `revision`, then `halves` halves of the block
  // with marks, then `tail` more bytes.
  std::vector<uint8_t> OldFile(int32_t revision, int halves, size_t tail) {
    TestPlotWin w;
    // Entry 20 of array a then holds 7 + a, with a quarter of that in the real arrays, which tells
    // file data from the marks of the window that reads it.
    w.Mark = 7;
    EXPECT_TRUE(w.Create());
    w.AnimationDelay = 333;
    w.Destroy();
    std::vector<uint8_t> full = ReadAll(SettingsPath("kv2.ini"));
    // 1102 bytes of header and two halves of 945 bytes each.
    EXPECT_EQ(full.size(), 2992u);
    std::vector<uint8_t> v(full.begin(), full.begin() + 1102 + halves * 945);
    // Byte 76 is the last of the twenty header words, stored low byte first.
    for (int k = 0; k < 4; ++k) v[76 + k] = static_cast<uint8_t>(static_cast<uint32_t>(revision) >> (8 * k));
    // A filler other than zero shows up if the reader takes tail bytes for settings.
    v.insert(v.end(), tail, 0xEE);
    return v;
  }
};

TEST_F(DefaultsFileTest, WrittenFileIsTheHeaderAndEighteenArrays) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  w.AnimationDelay = 250;
  w.ItemColors[3] = 44;
  w.Destroy();
  std::vector<uint8_t> bytes = ReadAll(SettingsPath("kv2.ini"));
  ASSERT_EQ(bytes.size(), 2992u);
  EXPECT_EQ(Get32(bytes, 0), 841);
  EXPECT_EQ(Get32(bytes, 76), 2);
  // A0: the animation delay, 10, then the ten item colours.
  EXPECT_EQ(Get32(bytes, 1102), 250);
  EXPECT_EQ(Get32(bytes, 1102 + 4), 10);
  EXPECT_EQ(Get32(bytes, 1102 + 8), 24);
  // Item colour 3 is entry 5 of A0, at byte 1102 + 20 = 1122.
  EXPECT_EQ(Get32(bytes, 1102 + 8 + 3 * 4), 44);
  // The marks at entry 20 of each array, in file order.
  const size_t half = 945;
  // Entry 20 lies 80, 200 or 20 bytes into an array, depending on the entry size. The last mark
  // checked, 105 in C5, is at 1102 + 945 + 252 + 630 + 42 + 20 = 2991, the final byte of the file.
  for (int h = 0; h < 2; ++h) {
    size_t at = 1102 + h * half;
    for (int a = 0; a < 3; ++a) EXPECT_EQ(Get32(bytes, at + a * 84 + 80), 100 + 3 * h + a);
    at += 3 * 84;
    for (int a = 0; a < 3; ++a) {
      long double v = 0;
      std::memcpy(&v, &bytes[at + a * 210 + 200], 10);
      // Quarters are exact in binary, so the comparison needs no tolerance.
      EXPECT_EQ(v, (100 + 3 * h + a) / 4.0L);
    }
    at += 3 * 210;
    for (int a = 0; a < 3; ++a) EXPECT_EQ(bytes[at + a * 21 + 20], 100 + 3 * h + a);
  }
}

TEST_F(DefaultsFileTest, ReadsBackIntoTheSameSettings) {
  {
    // The first window must be destroyed before the second is created, because it is the
    // destruction that writes the file.
    TestPlotWin w;
    ASSERT_TRUE(w.Create());
    w.AnimationDelay = 250;
    for (int i = 0; i < kItemColorCount; ++i) w.ItemColors[i] = static_cast<uint16_t>(30 + i);
    w.Mark = 55;
    w.FontTable.Sizes[4] = 33;
    w.ColourIndexTable[0] = 7;
    w.Destroy();
  }
  TestPlotWin r;
  // Differs from the 55 in the file, so an array that was not read would show up as 1 + a.
  r.Mark = 1;
  ASSERT_TRUE(r.Create());
  EXPECT_TRUE(r.DefaultsRead);
  EXPECT_EQ(r.unpacks, 1);
  EXPECT_EQ(r.AnimationDelay, 250);
  for (int i = 0; i < kItemColorCount; ++i) EXPECT_EQ(r.ItemColors[i], 30 + i);
  for (int a = 0; a < kSettingsArrays; ++a) {
    EXPECT_EQ(r.Unpacked.A[a][20], 55 + a);
    EXPECT_EQ(r.Unpacked.B[a][20], (55 + a) / 4.0L);
    EXPECT_EQ(r.Unpacked.C[a][20], 55 + a);
  }
  EXPECT_EQ(r.FontTable.Sizes[4], 33);
  EXPECT_EQ(r.ColourIndexTable[0], 7);
  r.Destroy();
}

TEST_F(DefaultsFileTest, OlderRevisionsReadAsFarAsTheyGo) {
  struct Case {
    int32_t revision;
    int halves;
    int fromFile;  // halves taken from the file
  } cases[] = {{0, 1, 1}, {1, 2, 2}};
  for (const Case& c : cases) {
    // After one half, the 256 tail bytes would be enough for the next three integer arrays (252
    // bytes). The reader must therefore go by the revision word and not by how much data follows.
    WriteAll(SettingsPath("kv2.ini"), OldFile(c.revision, c.halves, 256));
    TestPlotWin r;
    r.Mark = 1;  // what the window packs before reading
    ASSERT_TRUE(r.Create());
    EXPECT_EQ(r.FileSettingsRevision, c.revision);
    EXPECT_EQ(r.AnimationDelay, 333);
    for (int a = 0; a < kSettingsArrays; ++a) {
      // a / 3 is the half an array belongs to. With revision 0, array 2 comes from the file as 9,
      // while array 3 keeps the window's own 4.
      int expected = a / 3 < c.fromFile ? 7 + a : 1 + a;
      EXPECT_EQ(r.Unpacked.A[a][20], expected) << "revision " << c.revision << " array " << a;
      EXPECT_EQ(r.Unpacked.C[a][20], expected);
    }
    // Keeps Destroy from writing this window's settings over the file of the case.
    r.WriteDefaultsFlag = false;
    r.Destroy();
  }
}

TEST_F(DefaultsFileTest, ShortMissingOrForeignFilesKeepTheBuiltInSettings) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool exists;
    bool unpacked;
  };
  std::vector<uint8_t> full = OldFile(2, 2, 0);
  std::vector<uint8_t> foreign = full;
  foreign[0] = 0xC1;  // 961, a 3D window's
  foreign[1] = 0x03;
  // Files that break off still lead to one unpacking, of the window's own packed values; an empty
  // file or one of another kind leads to none.
  std::vector<Case> cases = {
      {"missing", {}, false, false},
      {"empty", {}, true, false},
      {"header cut", std::vector<uint8_t>(full.begin(), full.begin() + 500), true, true},
      {"first array cut", std::vector<uint8_t>(full.begin(), full.begin() + 1102 + 50), true, true},
      {"another kind", foreign, true, false},
  };
  for (const Case& c : cases) {
    // OldFile and the previous case leave a file behind, which would spoil the missing case.
    std::remove(SettingsPath("kv2.ini").c_str());
    if (c.exists) WriteAll(SettingsPath("kv2.ini"), c.bytes);
    TestPlotWin r;
    r.Mark = 1;
    r.AnimationDelay = 500;  // a built-in setting of the window
    ASSERT_TRUE(r.Create());
    // The flag tells that the file could be opened, not that settings were taken from it: it is
    // also true for the empty and the foreign file.
    EXPECT_EQ(r.DefaultsRead, c.exists) << c.what;
    EXPECT_EQ(r.AnimationDelay, 500) << c.what;
    EXPECT_EQ(r.ItemColors[0], 24) << c.what;
    EXPECT_EQ(r.unpacks, c.unpacked ? 1 : 0) << c.what;
    if (c.unpacked) {
      // The mark is the window's own 1, not the 7 in the file, so the 50 bytes present of the
      // first array were not used in part.
      EXPECT_EQ(r.Unpacked.A[0][20], 1) << c.what;
    }
    r.WriteDefaultsFlag = false;
    r.Destroy();
  }
}

TEST_F(DefaultsFileTest, FlagsDecideWhatIsReadAndWritten) {
  WriteAll(SettingsPath("kv2.ini"), OldFile(2, 2, 0));
  // Use-default: not read, but written at the end.
  TestPlotWin fresh;
  fresh.ReadDefaultsFlag = false;
  fresh.Mark = 9;
  ASSERT_TRUE(fresh.Create());
  EXPECT_FALSE(fresh.DefaultsRead);
  // The file holds 333, so 0 shows that it was not read.
  EXPECT_EQ(fresh.AnimationDelay, 0);
  fresh.Destroy();
  // Byte 1102 + 80 is the mark in A0; 9 has replaced the 7 from OldFile.
  EXPECT_EQ(Get32(ReadAll(SettingsPath("kv2.ini")), 1102 + 80), 9);
  // The mapper's range window reads its file but never writes it.
  WriteAll(SettingsPath("ran2.ini"), std::vector<uint8_t>(ReadAll(SettingsPath("kv2.ini"))));
  TestPlotWin range("r", 841, "ran2.ini");
  range.WriteDefaultsFlag = false;
  range.Mark = 66;
  ASSERT_TRUE(range.Create());
  EXPECT_TRUE(range.DefaultsRead);
  range.Destroy();
  // The copied file carries mark 9, and a write by this window would have left 66.
  EXPECT_EQ(Get32(ReadAll(SettingsPath("ran2.ini")), 1102 + 80), 9);
  EXPECT_FALSE(Exists(SettingsPath("time0.ini")));
}

TEST_F(DefaultsFileTest, AWindowThatWasNeverSetUpLeavesTheFileAlone) {
  std::vector<uint8_t> before = OldFile(2, 2, 0);
  WriteAll(SettingsPath("kv2.ini"), before);
  {
    TestPlotWin never;
    // Destroyed without Create, so its settings were never set up and must not replace the good
    // file.
    never.Destroy();
  }
  EXPECT_EQ(ReadAll(SettingsPath("kv2.ini")), before);
}

TEST_F(DefaultsFileTest, AFileThatCannotBeWrittenKeepsTheOldOne) {
  std::vector<uint8_t> before = OldFile(2, 2, 0);
  WriteAll(SettingsPath("kv2.ini"), before);
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  // The folder does not exist, so the write has to fail without touching the file under the usual
  // name.
  CopyBounded(w.DefaultsFileName, "no-such-folder/kv2.ini");
  EXPECT_FALSE(w.WriteDefaults());
  CopyBounded(w.DefaultsFileName, "kv2.ini");
  // With the good name back in place, Destroy would otherwise write the file and spoil the
  // comparison below.
  w.WriteDefaultsFlag = false;
  w.Destroy();
  EXPECT_EQ(ReadAll(SettingsPath("kv2.ini")), before);
}

// Little-endian 32-bit word at byte `at`.
void Put32At(std::vector<uint8_t>& v, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) v[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

constexpr size_t kSizesAt = 80;   // the ten point sizes after the 20 header words
constexpr size_t kFontsAt = 120;  // then the ten 60-byte fonts: height, width, ...

TEST_F(DefaultsFileTest, FontsTheDialogCouldNotGiveBecomeTheBuiltInOnes) {
  // Each case overwrites one word of the first font in an otherwise valid file. Sizes from 1 to
  // 999 points are acceptable, and one bad word brings back size, height and width together, not
  // just the word at fault.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool kept;
  } cases[] = {
      {"size INT_MAX", kSizesAt, 0x7FFFFFFF, false},
      {"size 0", kSizesAt, 0, false},
      {"size -12", kSizesAt, static_cast<uint32_t>(-12), false},
      {"size 1000", kSizesAt, 1000, false},
      {"width INT_MAX", kFontsAt + 4, 0x7FFFFFFF, false},
      {"width -1", kFontsAt + 4, static_cast<uint32_t>(-1), false},
      {"height INT_MIN", kFontsAt, 0x80000000u, false},
      {"height INT_MAX", kFontsAt, 0x7FFFFFFF, false},
      {"size 999", kSizesAt, 999, true},
      {"width 9", kFontsAt + 4, 9, true},
  };
  // Never created; it only supplies the built-in fonts for this screen's resolution to compare
  // with.
  TestPlotWin builtIn;
  builtIn.BuildDefaultFonts(ScreenDeviceCaps(LOGPIXELSY));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = OldFile(2, 2, 0);
    Put32At(bytes, c.at, c.value);
    WriteAll(SettingsPath("kv2.ini"), bytes);
    TestPlotWin r;
    ASSERT_TRUE(r.Create());
    const LOGFONT& lf = r.FontTable.Fonts[0];
    if (c.kept) {
      EXPECT_EQ(c.at == kSizesAt ? static_cast<uint32_t>(r.FontTable.Sizes[0]) : static_cast<uint32_t>(lf.lfWidth),
                c.value);
    } else {
      EXPECT_EQ(r.FontTable.Sizes[0], builtIn.FontTable.Sizes[0]);
      EXPECT_EQ(lf.lfHeight, builtIn.FontTable.Fonts[0].lfHeight);
      EXPECT_EQ(lf.lfWidth, builtIn.FontTable.Fonts[0].lfWidth);
    }
    // The font is made and offered to the dialog without overflow.
    TFont font = r.MakeFont(0);
    // Stays -1 if the dialog is never reached, which then fails the lower limit of 10 tenths, or 1
    // point.
    int offered = -1;
    testhooks::SetFontDialogHook([&](const char*, bool, TFontChoice& choice) {
      offered = choice.pointSizeTenths;
      return false;
    });
    r.ChooseWindowFont(0);
    // The hook refers to the local variable offered, so it must be gone before this pass of the
    // loop ends.
    testhooks::SetFontDialogHook(nullptr);
    EXPECT_GE(offered, 10);
    EXPECT_LE(offered, 9990);
    r.WriteDefaultsFlag = false;
    r.Destroy();
  }
}

TEST_F(DefaultsFileTest, APlacementOffTheScreenGivesANewWindowsPlace) {
  const int32_t screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    int32_t left, top, width, height;
    bool kept;
  } cases[] = {
      {0, 0, 5000, 4000, false},
      {-100000, -100000, 300, 200, false},
      {10, 10, 0x7FFFFFFF, 0x7FFFFFFF, false},
      {0x7FFFFFF0, 0x7FFFFFF0, 100, 100, false},
      {20, 30, 300, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    std::vector<uint8_t> bytes = OldFile(2, 2, 0);
    // Bytes 8 to 23 of the header are left, top, width and height, one word each.
    Put32At(bytes, 8, static_cast<uint32_t>(c.left));
    Put32At(bytes, 12, static_cast<uint32_t>(c.top));
    Put32At(bytes, 16, static_cast<uint32_t>(c.width));
    Put32At(bytes, 20, static_cast<uint32_t>(c.height));
    WriteAll(SettingsPath("kv2.ini"), bytes);
    TestPlotWin r;
    ASSERT_TRUE(r.Create());
    const Placement& p = r.WinPlacement;
    EXPECT_GE(p.left, 0);
    EXPECT_GE(p.top, 0);
    // Summed in 64 bits because a wrong placement could overflow 32: 0x7FFFFFF0 + 100 is
    // 2147483732, above the largest int32_t, 2147483647.
    EXPECT_LE(int64_t{p.left} + p.width, screenW);
    EXPECT_LE(int64_t{p.top} + p.height, screenH);
    // A refused placement is only required to lie on the screen; its exact position is left open.
    if (c.kept) {
      EXPECT_EQ(p.left, c.left);
      EXPECT_EQ(p.width, c.width);
    }
    r.WriteDefaultsFlag = false;
    r.Destroy();
  }
}

TEST_F(DefaultsFileTest, AFifoInThePlaceOfTheFileIsNeitherWaitedOnNorReplaced) {
  ASSERT_TRUE(testing_files::MakeFifo(SettingsPath("kv2.ini")));
  // Opening a FIFO for reading normally blocks until a writer appears, so the watchdog has to be
  // running before Create.
  testing_files::FifoWatchdog watchdog(SettingsPath("kv2.ini"));
  TestPlotWin r;
  ASSERT_TRUE(r.Create());
  EXPECT_FALSE(watchdog.Stop()) << "the set-up waited on the FIFO";
  EXPECT_FALSE(r.DefaultsRead);
  // The write flag is left as it was, so this also covers the writing side: the FIFO must still be
  // there afterwards.
  r.Destroy();
  struct stat st;
  // lstat looks at the entry itself and does not follow a link, so a link put in its place would
  // not pass for the FIFO.
  ASSERT_EQ(lstat(SettingsPath("kv2.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
