// The 2D window's settings through its defaults file "kv2.ini": what comes
// back, what is brought into range, what an older or hand-written file
// gives.
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Sizes in bytes of the defaults file: a header, then two halves of equal layout. A half holds
// three arrays of 21 integers of 4 bytes, three arrays of 21 reals of 10 bytes, and 63 further
// bytes: 3 * 84 + 3 * 210 + 63 = 945.
constexpr size_t kHeader = 1102;
constexpr size_t kHalf = 945;
constexpr size_t kInts = 84;
constexpr size_t kReals = 210;

// Arrays 0 to 2 lie in the first half and 3 to 5 in the second. Integer 1 of array 3 is at 1102 +
// 945 + 0 + 4 = 2051. Entries run from 0 to 20; a larger one would reach into the next array
// unnoticed.
size_t IntAt(int array, int entry) { return kHeader + (array >= 3 ? kHalf : 0) + (array % 3) * kInts + entry * 4; }
// The reals follow the three integer arrays of their half: real 7 of array 1 is at 1102 + 252 +
// 210 + 70 = 1634.
size_t RealAt(int array, int entry) { return kHeader + (array >= 3 ? kHalf : 0) + 3 * kInts + (array % 3) * kReals + entry * 10; }

// Puts the value together from its lowest byte up, in unsigned arithmetic so that a set top bit is
// not shifted into a sign.
int32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(b[at + k]) << (8 * k);
  return static_cast<int32_t>(v);
}
void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
}
// The file keeps reals as the 10 significant bytes of an x87 long double, which is larger in
// memory. Starting from 0 leaves the padding defined.
long double GetReal(const std::vector<uint8_t>& b, size_t at) {
  long double v = 0;
  std::memcpy(&v, &b[at], 10);
  return v;
}
// Writes exactly 10 bytes; copying sizeof(long double) would overwrite the start of the next
// entry.
void PutReal(std::vector<uint8_t>& b, size_t at, long double v) { std::memcpy(&b[at], &v, 10); }

using Window = TPlot2Win;
// One setting of the round trip: set changes it in the first window, get reads it from the second.
// Every value is widened to long double so that integers and reals fit one table.
struct Setting {
  const char* name;
  std::function<void(Window&)> set;
  std::function<long double(Window&)> get;
  long double expected;
};

class WindowSettingsTest : public Plot2Test {
 protected:
  // Without the file, the first window a test opens starts from the built-in defaults and not from
  // what an earlier test wrote.
  void SetUp() override {
    Plot2Test::SetUp();
    std::filesystem::remove(IniPath());
  }
  // A new window, its defaults file read.
  void Open() { win = &Make(); }
  // Destroying it writes the file.
  void Close() {
    win->Modified = 0;
    win->Destroy();
    // The window being closed must be the last one made, since the last entry of the list is
    // dropped. The pointer is cleared because its window is gone; call Open again before using it.
    windows.pop_back();
    win = nullptr;
  }
  // The name is appended without a separator, so WindowsDirectory has to end with one for the file
  // to lie inside it.
  std::string IniPath() const { return std::string(WindowsDirectory) + "kv2.ini"; }
  // Reads the raw bytes; a file that cannot be opened gives an empty vector, so tests that index
  // into the result depend on a window having been closed before.
  std::vector<uint8_t> Ini() const {
    std::ifstream in(IniPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteIni(const std::vector<uint8_t>& bytes) const {
    // Opening truncates, so a shorter vector leaves no old tail behind. The temporary stream
    // closes at the end of the statement, and the next Open finds the whole file.
    std::ofstream(IniPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  TPlot2Win* win = nullptr;
};

TEST_F(WindowSettingsTest, SettingsComeBackThroughTheDefaultsFile) {
  // Two rows read something other than what they set. "view field" sets 40 steps and reads the
  // inverse times 40, which is 1 only if the inverse was worked out anew on loading. "sliders"
  // packs two values into one number, 300 * 1000 + 7.
  const std::vector<Setting> settings = {
      {"sketch pen", [](Window& w) { w.Tools.SketchPenWidth = 4; }, [](Window& w) { return w.Tools.SketchPenWidth; },
       4},
      {"printer axis", [](Window& w) { w.AxisPenWidthPrint = 3; }, [](Window& w) { return w.AxisPenWidthPrint; }, 3},
      {"thickness", [](Window& w) { w.LineThickness = 7; }, [](Window& w) { return w.LineThickness; }, 7},
      {"delay", [](Window& w) { w.Tools.IvpDelay = 900; }, [](Window& w) { return w.Tools.IvpDelay; }, 900},
      {"pi x", [](Window& w) { w.XPiLabels = 1; }, [](Window& w) { return w.XPiLabels; }, 1},
      {"decimals", [](Window& w) { w.Decimals = 7; }, [](Window& w) { return w.Decimals; }, 7},
      {"minus", [](Window& w) { w.MinusReplace = 1; }, [](Window& w) { return w.MinusReplace; }, 1},
      {"minus char", [](Window& w) { w.MinusChar = 45; }, [](Window& w) { return w.MinusChar; }, 45},
      {"density", [](Window& w) { w.DefaultTableSteps = 80; }, [](Window& w) { return w.DefaultTableSteps; }, 80},
      {"tick", [](Window& w) { w.TickSizePx = 12; }, [](Window& w) { return w.TickSizePx; }, 12},
      {"width", [](Window& w) { w.FieldWidth = 11; }, [](Window& w) { return w.FieldWidth; }, 11},
      {"grid", [](Window& w) { w.GridFlags = 0x4f; }, [](Window& w) { return w.GridFlags; }, 0x4f},
      {"numbers", [](Window& w) { w.NumberOptions = 5; }, [](Window& w) { return w.NumberOptions; }, 5},
      {"x every", [](Window& w) { w.XLabelEvery = 3; }, [](Window& w) { return w.XLabelEvery; }, 3},
      {"view field", [](Window& w) { w.Camera.marchSteps = 40; },
       [](Window& w) { return w.Camera.marchStepInverse * 40; }, 1},
      {"reversal", [](Window& w) { w.Trajectory.StopOnReversal = 1; },
       [](Window& w) { return w.Trajectory.StopOnReversal; }, 1},
      {"guard", [](Window& w) { w.InfiniteSlope = 0; }, [](Window& w) { return w.InfiniteSlope; }, 0},
      {"pi char", [](Window& w) { w.PiChar = 112; }, [](Window& w) { return w.PiChar; }, 112},
      {"box", [](Window& w) { w.BoxMode = 1; }, [](Window& w) { return w.BoxMode; }, 1},
      {"speed", [](Window& w) { w.SpeedFactor = 2.5L; }, [](Window& w) { return w.SpeedFactor; }, 2.5L},
      {"zoom", [](Window& w) { w.ZoomFactor = 1.5L; }, [](Window& w) { return w.ZoomFactor; }, 1.5L},
      {"right button", [](Window& w) { w.ClickZoomFactor = 0.3L; }, [](Window& w) { return w.ClickZoomFactor; }, 0.3L},
      {"move", [](Window& w) { w.MoveStep = 0.2L; }, [](Window& w) { return w.MoveStep; }, 0.2L},
      {"sliders", [](Window& w) { w.Tools.BarPositions[0] = 300, w.Tools.BarPages[0] = 7; },
       [](Window& w) { return w.Tools.BarPositions[0] * 1000 + w.Tools.BarPages[0]; }, 300007},
      {"origin", [](Window& w) { w.OriginLabelShown = 1; }, [](Window& w) { return w.OriginLabelShown; }, 1},
      {"field length", [](Window& w) { w.NewItem.FieldLength = 30; }, [](Window& w) { return w.NewItem.FieldLength; },
       30},
      {"point style", [](Window& w) { w.NewItem.PointStyle = 0; }, [](Window& w) { return w.NewItem.PointStyle; }, 0},
      {"order", [](Window& w) { w.NewItem.NthOrder = 7; }, [](Window& w) { return w.NewItem.NthOrder; }, 7},
      {"explicit arrow", [](Window& w) { w.NewItem.ArrowSize[kExplicitArrowSlot] = 12; },
       [](Window& w) { return w.NewItem.ArrowSize[kExplicitArrowSlot]; }, 12},
      {"extension", [](Window& w) { w.CaptionNoExtension = 0; }, [](Window& w) { return w.CaptionNoExtension; }, 0},
  };
  Open();
  // Shows that the guard is on by default, so the 0 read back later must come from the file.
  EXPECT_EQ(win->InfiniteSlope, 1);
  for (const Setting& s : settings) s.set(*win);
  win->AddItem(201, -1, 1, "", "x");
  win->Item(0).pen.color = 9;
  Close();

  const std::vector<uint8_t> file = Ini();
  // Header and both halves: 1102 + 2 * 945 = 2992. The ASSERT also protects the reads below from
  // running past a short file.
  ASSERT_EQ(file.size(), 2992u);
  EXPECT_EQ(Get32(file, IntAt(0, 1)), 10);
  EXPECT_EQ(Get32(file, IntAt(0, 2)), 9);   // the item's colour first
  EXPECT_EQ(Get32(file, IntAt(0, 3)), 6);   // then the cycle
  EXPECT_EQ(Get32(file, IntAt(0, 19)), 841);
  // The move step is stored as its difference from 0.05, so 0.2 goes into the file as 0.15. The
  // expected value repeats the subtraction so that it matches to the last bit.
  EXPECT_EQ(GetReal(file, RealAt(1, 7)), 0.2L - 0.05L);

  Open();
  for (const Setting& s : settings) EXPECT_EQ(s.get(*win), s.expected) << s.name;
  EXPECT_EQ(win->MouseMode, 125);
  // The colour cycle is not read back.
  EXPECT_EQ(win->ItemColors[0], 24);
}

TEST_F(WindowSettingsTest, EntriesNotListedKeepWhatTheFileHeld) {
  Open();
  Close();
  std::vector<uint8_t> file = Ini();
  // The first open and close gave a complete file to patch. This entry belongs to no setting in
  // the table, and the window has to carry it from reading to writing; a writer that started from
  // zeros would lose the 77.
  Put32(file, IntAt(2, 5), 77);
  WriteIni(file);
  Open();
  Close();
  EXPECT_EQ(Get32(Ini(), IntAt(2, 5)), 77);
}

TEST_F(WindowSettingsTest, AFileOfRevisionZeroGivesTheDefaultsOfItsMissingHalf) {
  Open();
  // Both values differ from the defaults expected below (15 and 5), so finding those defaults
  // proves that nothing of the second half survived.
  win->NewItem.FieldLength = 40;
  win->NewItem.NthOrder = 8;
  Close();
  std::vector<uint8_t> file = Ini();
  // The revision is the integer at byte 76 of the header. After setting it to 0, the file is cut
  // behind the first half and gets 256 zero bytes, 2303 in all. Taken for the second half, those
  // zeros would give a field length of 0 and not 15.
  Put32(file, 76, 0);
  file.resize(kHeader + kHalf);
  file.insert(file.end(), 256, 0);
  WriteIni(file);
  Open();
  EXPECT_EQ(win->NewItem.FieldLength, 15);
  EXPECT_EQ(win->NewItem.PointStyle, 0);
  EXPECT_EQ(win->Carry.lagrangeSetting, 2);
  EXPECT_EQ(win->NewItem.FieldColumns2D, 20);
  EXPECT_EQ(win->NewItem.FamilySteps, 20);
  EXPECT_EQ(win->NewItem.NthOrder, 5);
  for (int slot : {kExplicitArrowSlot, kParametricArrowSlot, kSegmentArrowSlot})
    EXPECT_EQ(win->NewItem.ArrowSize[slot], 0);
  EXPECT_EQ(win->CaptionNoExtension, 1);
}

TEST_F(WindowSettingsTest, EntriesOutOfRangeOrNotNumbersAreRepaired) {
  Open();
  Close();
  struct Entry {
    int array, entry;
    int32_t value;
  };
  struct RealEntry {
    int entry;
    long double value;
  };
  std::vector<uint8_t> file = Ini();
  // The last two entries are in array 3, so they damage the second half; the rest are in the
  // first. Each value is a well-formed integer that is out of range for its setting.
  for (const Entry& e : {Entry{1, 0, 9}, Entry{1, 3, 0}, Entry{1, 6, 25}, Entry{1, 17, 4}, Entry{1, 8, 20},
                         Entry{2, 3, 600}, Entry{2, 14, 300}, Entry{3, 1, 1}, Entry{3, 9, 11}})
    Put32(file, IntAt(e.array, e.entry), e.value);
  // A NaN compares false with everything, so a plain test for "below the minimum" would let it
  // through. Entry 7 is the move step, which must come out as 0.01.
  for (const RealEntry& r : {RealEntry{0, NAN}, RealEntry{1, NAN}, RealEntry{2, 0}, RealEntry{7, NAN},
                             RealEntry{8, 200}, RealEntry{9, 150}})
    PutReal(file, RealAt(1, r.entry), r.value);
  WriteIni(file);
  Open();
  EXPECT_EQ(win->Tools.SketchPenWidth, 1);
  EXPECT_EQ(win->Tools.IvpDelay, 400);
  EXPECT_EQ(win->Decimals, 5);
  // The order of repair matters: the decimals go from 25 to 5 first, and the width follows from
  // them as 5 + 2. Taken from the raw 25 it would be 27.
  EXPECT_EQ(win->FieldWidth, 7);  // the decimals as set, plus 2
  EXPECT_EQ(win->MinusChar, 150);
  EXPECT_EQ(win->Camera.marchSteps, 12);
  EXPECT_EQ(win->PiChar, 227);
  // Here and for the order the repair gives the same defaults, 15 and 5, that a file without a
  // second half gets.
  EXPECT_EQ(win->NewItem.FieldLength, 15);
  EXPECT_EQ(win->NewItem.NthOrder, 5);
  EXPECT_EQ(win->SpeedFactor, 1);
  EXPECT_EQ(win->ZoomFactor, 1.01L);
  EXPECT_EQ(win->ClickZoomFactor, 0.1L);
  EXPECT_EQ(win->MoveStep, 0.01L);
  EXPECT_EQ(win->Tools.BarPositions[0], 200);
  EXPECT_EQ(win->Tools.BarPages[0], 5);
}

}  // namespace
