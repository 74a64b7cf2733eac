// The plot document: what an empty window writes, the copy the writer makes
// of marked and revolution items, a full round trip, the version gates and
// clamps of older documents, every refusal leaving the window as it was,
// a save that fails part-way, and picture names that are no regular file.
#include "services/plot_document.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graph/dvk_wint.h"
#include "interp/user_functions.h"
#include "items/marked_points.h"
#include "items/sketch.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/region_records.h"
#include "services/shade_records.h"
#include "services/tests/doc_test_win.h"
#include "shell/binary_io.h"
#include "shell/helpers.h"
#include "traject/orbit_records.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The body starts 1102 bytes in: 80 two-byte words, 50 single bytes from 160, 80 ten-byte values
// from 210, then 320 bytes of slider data from 1010. The first item therefore starts at 1102 +
// 1010 + 320 = 2432. A change of layout must move these constants and the literal offsets in the
// tests together.
constexpr size_t kBody = 1102;
constexpr size_t kFirstItem = kBody + 1010 + 320;
// Counted from the start of an item. The offset is odd, so the field has no alignment and has to
// be read byte by byte through Get16.
constexpr size_t kItemColour = 461;

// Word 9 lies at 1102 + 18 = 1120, which the first test also reads by its plain offset.
size_t Word(int k) { return kBody + 2 * static_cast<size_t>(k); }
// Value 7 lies at 1102 + 210 + 70 = 1382; values are packed ten bytes apart with no padding.
size_t Value(int k) { return kBody + 210 + 10 * static_cast<size_t>(k); }

// Low byte first. A negative number keeps its two's complement form, so -3 is stored as FD FF and
// Get16 returns -3.
void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
// The cast to int16_t restores the sign: FF FF reads as -1 and not as 65535, which the checks of
// an empty last index rely on.
int Get16(const Bytes& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
// Only the ten bytes that hold an x87 long double go into the document. The padding that fills its
// memory size to sixteen is left out, since it has no defined content and would overwrite the next
// value.
void PutValue(Bytes& b, size_t at, long double v) {
  uint8_t raw[16] = {};
  std::memcpy(raw, &v, 10);
  std::memcpy(&b[at], raw, 10);
}

// The first offset where two documents differ, or -1.
long FirstDifference(const Bytes& a, const Bytes& b) {
  // Only the common length is compared. When one document is the beginning of the other, the
  // result is the shorter length, so a file cut from 3410 to 3409 bytes differs at 3409.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// A file that cannot be opened gives an empty vector and no error, so a missing document shows up
// as a size or content mismatch in the caller.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// An earlier file of the same name is replaced, which lets a loop reuse one name for its cases.
// The stream closes on return, so a following Load sees every byte.
void WriteAll(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Gives each test its own folder and holds the windows it makes. The usual path is Make, fill,
// Save to get the bytes, change them, WriteAll, then Load into another window and compare.
class PlotDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/kvdocXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // The hook answers every message box with 1 and keeps its text, so a refusal during a load
    // does not wait for a user.
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
  }
  void TearDown() override {
    // Windows go first, while the message box hook is still in place to catch anything they show
    // on closing. A test may already have closed one, hence the check of its handle.
    for (auto& w : wins)
      if (w->GetHandle()) w->Destroy();
    wins.clear();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
    std::system(("rm -rf " + dir).c_str());
  }
  std::string Path(const std::string& name) { return dir + "/" + name; }
  // The returned pointer stays good while more windows are made: the vector may move its
  // unique_ptrs, but the windows themselves stay put until TearDown. Several windows may share a
  // name, and the last one saved owns the file.
  DocTestWin* Make(const std::string& name, bool complex = false) {
    wins.push_back(std::make_unique<DocTestWin>(Path(name).c_str(), complex));
    DocTestWin* w = wins.back().get();
    EXPECT_TRUE(w->Create());
    testhooks::SetClientSize(w, 501, 401);
    w->UpdateView();
    return w;
  }
  // Writes under the window's present file name. Load changes that name, so a test that saves
  // after a load must set the name it wants first, or it overwrites the document it has just read.
  Bytes Save(DocTestWin* w) {
    EXPECT_TRUE(w->WriteDocument());
    return ReadAll(w->FileData->FileName);
  }
  // Returns the loader's code: 0 for a document taken, 6 for one refused, 8 for a version that is
  // not accepted. The window keeps the new file name even after a refusal.
  int Load(DocTestWin* w, const std::string& name) {
    CopyBounded(w->FileData->FileName, Path(name).c_str());
    return w->LoadDocument();
  }
  // A window holding a few of everything.
  void Fill(DocTestWin* w) {
    // The order of the additions fixes the indexes used below: 0 the explicit curve, 1 the
    // implicit one, 2 the flow that carries the orbit. An ASSERT that fails here leaves only this
    // method, not the calling test.
    ASSERT_TRUE(w->AddItem(ItemKind::Explicit, -2, 3, "", "x^2-1"));
    ASSERT_TRUE(w->AddItem(ItemKind::Implicit, 0, 1, "", "", "", "", "x^2+y^2-4"));
    w->Item(1).polarFlag = 1;  // as every implicit curve reads back
    ASSERT_TRUE(w->AddItem(ItemKind::Flow, 0, 1, "-y", "x"));
    ASSERT_TRUE(NewFlowOrbit(*w, 2, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 6.0L));
    // The name, the label and the mark sit on different items, and the texts hold an accented
    // letter, so a mix-up of indexes or a lost byte shows in the comparison.
    const long double mark[kMarkValueCount] = {1, 0, 0, 0};
    AddMarkedPoint(*w, 0, 1, mark, 1, "raiz");
    CopyBounded(w->Inv->Names[0], kItemNameSize, "parábola");
    w->Inv->Marks[1] = 1;
    AddRegion(*w, 1, 0);
    auto* shade = new ShadeRecord;
    shade->firstItem = 0;
    shade->secondBound = kShadeAbove;
    shade->color = 4;
    PushShade(*w, shade);
    w->MouseTextList = new TextLabel;
    CopyBounded(w->MouseTextList->text, sizeof w->MouseTextList->text, "nota");
    // The smallest useful sketch: a start node followed by one last node that holds the point
    // (1.5, -2). Head and tail must name the two ends of the same chain.
    auto* start = new SketchNode;
    start->sketchCode = kSketchStart;
    auto* point = new SketchNode;
    point->sketchCode = kSketchLast;
    SetSketchNodePoint(*point, {1.5L, -2});
    start->next = point;
    w->SketchHead = start;
    w->SketchTail = point;
    CopyBounded(w->AxisNames[0], sizeof w->AxisNames[0], "tempo");
    w->Interp.VariableTable[1].re = 2.5L;
    AppendUserFunction(w->Interp, "F", "X*2", 1);
    // These settings lie inside the accepted ranges, so the load must not clamp them. A thickness
    // of 10, for instance, would come back as 1 and break the round trip.
    w->Decimals = 3;
    w->LineThickness = 8;
    w->SpeedFactor = 2.5L;
    w->FrameDelay = 321;
    w->tool[0] = 3, w->tool[1] = 4, w->tool[2] = 5;
  }

  std::string dir;
  std::vector<std::unique_ptr<DocTestWin>> wins;
  std::vector<std::string> boxes;
};

// Checks absolute offsets, so a block that grows or moves fails here even if reader and writer
// still agree with each other.
TEST_F(PlotDocumentTest, AnEmptyWindowWritesEveryBlockAtItsPlace) {
  struct Case {
    bool complex;
    size_t size;
  } cases[] = {{false, 3410}, {true, 4220}};
  // The complex window's document is 810 bytes longer, but the words and bytes checked below keep
  // their offsets in both.
  for (const Case& c : cases) {
    DocTestWin* w = Make(c.complex ? "c.kv2" : "r.kv2", c.complex);
    const Bytes b = Save(w);
    ASSERT_EQ(b.size(), c.size) << c.complex;
    // Word 9 is the last used index, -1 when there are no items. Word 41, at 1184, is the name
    // length of 20, and word 46, at 1194, the 50 default table steps.
    EXPECT_EQ(Get16(b, 1120), -1);
    EXPECT_EQ(Get16(b, 1184), 20);
    EXPECT_EQ(Get16(b, 1192), -1);
    EXPECT_EQ(Get16(b, 1194), 50);
    // Byte 12 of the single bytes, at 1102 + 160 + 12, tells the complex mode: 0 when it is on and
    // 1 when it is off.
    EXPECT_EQ(b[1274], c.complex ? 0 : 1);
    EXPECT_EQ(b[1279], 1);
    // Reserved words, bytes and values are zero.
    for (int k : {30, 31, 32, 33, 34, 35, 36, 75, 76, 77, 78, 79}) EXPECT_EQ(Get16(b, Word(k)), 0) << k;
    EXPECT_EQ(b[kBody + 160 + 21], 0);
    for (int k : {10, 29, 30, 31, 32, 40, 42, 43, 62, 79})
      for (int j = 0; j < 10; ++j) EXPECT_EQ(b[Value(k) + j], 0) << k;
  }
}

TEST_F(PlotDocumentTest, TheWrittenCopyMarksColoursAndStoresTheUsersMeshCount) {
  DocTestWin* w = Make("m.kv2");
  ASSERT_TRUE(w->AddItem(ItemKind::Explicit, -1, 1, "", "x"));
  w->Item(0).pen.color = 7;
  w->Inv->Marks[0] = 1;
  // A marked item is stored with 1000 added to its colour, 7 becoming 1007. The second pass shows
  // that the addition was made on a copy: had it stayed in the item, the next file would hold
  // 2007.
  for (int pass = 0; pass < 2; ++pass) {
    const Bytes b = Save(w);
    EXPECT_EQ(Get16(b, kFirstItem + kItemColour), 1007) << pass;
    EXPECT_EQ(w->Item(0).pen.color, 7);
  }
  // A surface of revolution's compiled count goes back to the stored one.
  PlotItem& it = w->Item(0);
  // The item is changed in place without being compiled again, so 71 stands for a count the
  // compiler left in memory. The file gets 36, and memory must still hold 71 afterwards.
  it.kind = ItemKind::Revolution;
  it.opt26 = 5;
  it.gridU = 71;
  it.userGridU = 0;
  const Bytes b = Save(w);
  constexpr size_t kGridU = 111;
  EXPECT_EQ(Get16(b, kFirstItem + kGridU), 36);
  EXPECT_EQ(it.gridU, 71);
}

TEST_F(PlotDocumentTest, ADocumentReadAndWrittenAgainGivesTheSameBytes) {
  DocTestWin* a = Make("a.kv2");
  Fill(a);
  const Bytes first = Save(a);
  // Every pointer slot of the items is zero.
  for (size_t j = 467; j < 547; ++j) ASSERT_EQ(first[kFirstItem + j], 0) << j;
  DocTestWin* b = Make("b.kv2");
  ASSERT_EQ(Load(b, "a.kv2"), 0);
  EXPECT_EQ(b->Inv->LastUsedIndex, 2);
  EXPECT_STREQ(b->Inv->Names[0], "parábola");
  EXPECT_EQ(b->Inv->Marks[1], 1);
  EXPECT_EQ(b->Item(1).pen.color, a->Item(1).pen.color);
  EXPECT_STREQ(b->AxisNames[0], "tempo");
  EXPECT_EQ(b->Decimals, 3);
  EXPECT_EQ(b->LineThickness, 8);  // the thick pens survive
  EXPECT_EQ(b->SpeedFactor, 2.5L);
  EXPECT_EQ(b->FrameDelay, 321);
  EXPECT_EQ(b->Interp.VariableTable[1].re, 2.5L);
  EXPECT_EQ(UserFunctionCount(b->Interp), 1);
  EXPECT_EQ(CountShades(b->Shades), 1);
  EXPECT_EQ(CountRegions(b->Regions), 1);
  ASSERT_NE(b->MouseTextList, nullptr);
  EXPECT_STREQ(b->MouseTextList->text, "nota");
  EXPECT_EQ(b->Modified, 0);
  // The order matters: items are rebuilt before the window's own step after loading, and the tool
  // comes last with the three numbers that Fill stored.
  std::vector<std::string> expected = {"rebuild -1", "after load", "tool 3 4 5"};
  EXPECT_EQ(b->calls, expected);
  // Saved under another name, so the document just read stays as the reference on disk.
  CopyBounded(b->FileData->FileName, Path("a2.kv2").c_str());
  const Bytes second = Save(b);
  const long at = FirstDifference(second, first);
  // An EXPECT and not an ASSERT, so that a mismatch still reaches the dump of 24 bytes on either
  // side of it.
  EXPECT_EQ(at, -1);
  if (at >= 0) {
    std::string dump;
    for (long i = std::max(0L, at - 24); i < at + 24 && i < static_cast<long>(std::min(first.size(), second.size())); ++i)
      dump += std::to_string(first[i]) + "/" + std::to_string(second[i]) + " ";
    ADD_FAILURE() << dump;
  }
}

TEST_F(PlotDocumentTest, ManyItemsReopenWhole) {
  DocTestWin* a = Make("many.kv2");
  ASSERT_TRUE(a->ResizeInventory(kMaxLastAllowedIndex, false));
  // The bound is inclusive, giving one item more than the constant says. The last used index
  // advances with each item, so it never names a slot that has not been set up.
  for (int i = 0; i <= kMaxLastAllowedIndex; ++i) {
    InitPlotItem(&a->Item(i), ItemKind::Point, 1, 50);
    a->Inv->LastUsedIndex = static_cast<int16_t>(i);
  }
  const Bytes first = Save(a);
  DocTestWin* b = Make("b.kv2");
  ASSERT_EQ(Load(b, "many.kv2"), 0);
  EXPECT_EQ(b->Inv->LastUsedIndex, kMaxLastAllowedIndex);
  CopyBounded(b->FileData->FileName, Path("many2.kv2").c_str());
  EXPECT_EQ(FirstDifference(Save(b), first), -1);
}

TEST_F(PlotDocumentTest, DamagedDocumentsAreRefusedAndTheWindowKeepsItsOwn) {
  DocTestWin* a = Make("a.kv2");
  Fill(a);
  const Bytes good = Save(a);
  // Items are followed by data of varying length, such as labels, so the third one has no fixed
  // offset. The search tests every byte position for the flow kind followed by 0 and -1; offset 0
  // lies before the body and so can mean not found.
  const size_t item2 = [&] {
    // Item 2 follows items 0 and 1: find it by its kind after the first two.
    for (size_t at = kFirstItem + 547; at + 2 < good.size(); ++at)
      if (Get16(good, at) == ItemKind::Flow && Get16(good, at + 2) == 0 && Get16(good, at + 4) == -1) return at;
    return size_t{0};
  }();
  ASSERT_NE(item2, 0u);
  // Each case breaks one thing in an otherwise good document, so the code names the cause. An
  // index is refused both for its size alone and for promising more items than the bytes left can
  // hold.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int code;
  } cases[] = {
      {"name length 40", [](Bytes& b) { Put16(b, Word(41), 40); }, 6},
      {"last index 32001", [](Bytes& b) { Put16(b, Word(9), 32001); }, 6},
      {"last index beyond the file", [](Bytes& b) { Put16(b, Word(9), 30000); }, 6},
      {"negative protection", [](Bytes& b) { Put16(b, Word(42), -3); }, 6},
      {"own index as source", [&](Bytes& b) { Put16(b, item2 + 4, 2); }, 6},
      {"unknown kind", [&](Bytes& b) { Put16(b, item2, 299); }, 6},
      {"cut in the items", [&](Bytes& b) { b.resize(item2 + 100); }, 6},
      {"cut at the end", [](Bytes& b) { b.resize(b.size() - 1); }, 6},
      {"version 56", [](Bytes& b) { Put16(b, 4, 56); }, 8},
      {"other complex mode", [](Bytes& b) { b[kBody + 160 + 12] = 0; }, 6},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    c.damage(bad);
    WriteAll(Path("bad.kv2"), bad);
    // The holder has content that differs from the damaged document. A loader that changed the
    // window before it had checked the whole file would leave a trace in the second save.
    DocTestWin* holder = Make("h.kv2");
    ASSERT_TRUE(holder->AddItem(ItemKind::Explicit, 0, 1, "", "SIN(x)"));
    CopyBounded(holder->AxisNames[1], sizeof holder->AxisNames[1], "altura");
    const Bytes before = Save(holder);
    EXPECT_EQ(Load(holder, "bad.kv2"), c.code) << c.what;
    // The refused load left the bad file's name in the window, so its own name is put back before
    // it writes again.
    CopyBounded(holder->FileData->FileName, Path("h.kv2").c_str());
    EXPECT_EQ(FirstDifference(Save(holder), before), -1) << c.what;
  }
}

TEST_F(PlotDocumentTest, OldDocumentsReadThroughTheirGatesAndClamps) {
  DocTestWin* a = Make("a.kv2");
  // An empty document is enough: every case alters header fields that are present even without
  // items.
  Bytes b = Save(a);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    std::function<void(DocTestWin&)> check;
  } cases[] = {
      {"table steps 0", [](Bytes& d) { Put16(d, Word(46), 0); }, [](DocTestWin& w) { EXPECT_EQ(w.DefaultTableSteps, 50); }},
      {"pi 10", [](Bytes& d) { Put16(d, Word(39), 10); }, [](DocTestWin& w) { EXPECT_EQ(w.PiChar, 112); }},
      {"sectors 1", [](Bytes& d) { Put16(d, Word(40), 1); }, [](DocTestWin& w) { EXPECT_EQ(w.PolarSectors, 8); }},
      {"shading 894", [](Bytes& d) { Put16(d, Word(44), 894); }, [](DocTestWin& w) { EXPECT_EQ(w.ShadeMode, 891); }},
      {"thickness 7", [](Bytes& d) { Put16(d, Word(52), 7); }, [](DocTestWin& w) { EXPECT_EQ(w.LineThickness, 7); }},
      {"thickness 10", [](Bytes& d) { Put16(d, Word(52), 10); }, [](DocTestWin& w) { EXPECT_EQ(w.LineThickness, 1); }},
      {"tick size 0", [](Bytes& d) { Put16(d, Word(6), 0); }, [](DocTestWin& w) { EXPECT_EQ(w.TickSizePx, 10); }},
      {"zoom 0", [](Bytes& d) { PutValue(d, Value(25), 0); }, [](DocTestWin& w) { EXPECT_EQ(w.ZoomFactor, 1.01L); }},
      {"speed 20", [](Bytes& d) { PutValue(d, Value(7), 20); }, [](DocTestWin& w) { EXPECT_EQ(w.SpeedFactor, 1); }},
      {"line count 1",
       [](Bytes& d) {
         // An interval from 2 to 2 has no width and a single subdivision draws no line. The load
         // still succeeds, the interval then ending at 3 and the count becoming 1000.
         PutValue(d, Value(44), 2);
         PutValue(d, Value(45), 2);
         PutValue(d, Value(46), 1);
       },
       [](DocTestWin& w) {
         EXPECT_EQ(w.Tools.Subdivisions[0], 1000);
         EXPECT_EQ(w.Tools.Intervals[0].y, 3);
       }},
      {"sliders 100/100",
       [](Bytes& d) {
         // Two tables of forty four-byte entries fill the 320 bytes before the first item, the
         // second starting at 1010 + 160 = 1170. Put16 replaces just the low half of an entry.
         for (int i = 0; i < 40; ++i) {
           Put16(d, kBody + 1010 + 4 * i, 100);
           Put16(d, kBody + 1170 + 4 * i, 100);
         }
       },
       [](DocTestWin& w) { EXPECT_EQ(w.Tools.BarPages[3], 100); }},
      {"slider 0",
       [](Bytes& d) { Put16(d, kBody + 1010 + 4 * 5, 0); },
       [](DocTestWin& w) {
         // A zero in one entry resets the pair for that slider, the position to 100 and the page
         // to 10.
         EXPECT_EQ(w.Tools.BarPositions[5], 100);
         EXPECT_EQ(w.Tools.BarPages[5], 10);
       }},
      {"decimals 40", [](Bytes& d) { Put16(d, Word(0), 40); }, [](DocTestWin& w) { EXPECT_EQ(w.Decimals, 5); }},
      {"rotation slides 1", [](Bytes& d) { Put16(d, Word(19), 1); },
       [](DocTestWin& w) { EXPECT_EQ(w.Carry.rotationSlides, 30); }},
  };
  for (const Case& c : cases) {
    Bytes d = b;
    c.change(d);
    WriteAll(Path("old.kv2"), d);
    // A new window for each case, so the value checked cannot be left over from the case before.
    DocTestWin* w = Make("w.kv2");
    ASSERT_EQ(Load(w, "old.kv2"), 0) << c.what;
    c.check(*w);
  }
}

TEST_F(PlotDocumentTest, AMarkedColourReadsAsItsColourAndAMark) {
  DocTestWin* a = Make("a.kv2");
  ASSERT_TRUE(a->AddItem(ItemKind::Explicit, -1, 1, "", "x"));
  a->Item(0).pen.color = 12;
  a->Inv->Marks[0] = 1;
  Save(a);
  DocTestWin* w = Make("w.kv2");
  ASSERT_EQ(Load(w, "a.kv2"), 0);
  // The file holds 1012; the reader takes the 1000 off again and turns it into the mark.
  EXPECT_EQ(w->Item(0).pen.color, 12);
  EXPECT_EQ(w->Inv->Marks[0], 1);
  DocTestWin* mapper = Make("m.kv2");
  // Must be set before the load, which reads the same document differently for such a window: the
  // colour is cleared of its 1000 but no mark is set, and the text comes back in t.
  mapper->DomainWindow = 1;
  ASSERT_EQ(Load(mapper, "a.kv2"), 0);
  EXPECT_EQ(mapper->Item(0).pen.color, 12);
  EXPECT_EQ(mapper->Inv->Marks[0], 0);
  EXPECT_STREQ(mapper->Item(0).text[1], "t");
}

TEST_F(PlotDocumentTest, ASaveThatFailsPartWayKeepsTheOldFile) {
  DocTestWin* a = Make("a.kv2");
  const Bytes old = Save(a);
  ASSERT_TRUE(a->ResizeInventory(2000, false));
  // 1501 items of at least 547 bytes need over 820000 bytes, far beyond the limit of 100000 set
  // below, so the failure falls in the middle of the items.
  for (int i = 0; i <= 1500; ++i) {
    InitPlotItem(&a->Item(i), ItemKind::Point, 1, 50);
    a->Inv->LastUsedIndex = static_cast<int16_t>(i);
  }
  struct rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error the writer can report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, so the process may raise the soft one
  // again without privileges.
  small.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = a->WriteDocument();
  // Limit and signal are restored before the checks, as they hold for the whole process and would
  // also affect the test's own output.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(a->FileData->FileName), old);
}

TEST_F(PlotDocumentTest, APictureNameThatIsNoRegularFileLoadsNothing) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each name fails differently if opened blindly: /dev/zero never ends, a fifo without a writer
  // blocks the reader, and the last does not exist.
  for (const std::string& name : {std::string("/dev/zero"), fifo, Path("missing.bmp")}) {
    EXPECT_FALSE(IsRegularFileName(name.c_str())) << name;
    DocTestWin* a = Make("a.kv2");
    Bytes b = Save(a);
    // Word 29 set to 137 announces a picture name, which follows at the end of the document in a
    // field of 256 bytes padded with zeros.
    Put16(b, Word(29), 137);
    Bytes field(256, 0);
    std::memcpy(field.data(), name.data(), name.size());
    b.insert(b.end(), field.begin(), field.end());
    WriteAll(Path("p.kv2"), b);
    DocTestWin* w = Make("w.kv2");
    // A picture that cannot be used does not spoil the document: the load succeeds without a
    // bitmap and the name is kept.
    EXPECT_EQ(Load(w, "p.kv2"), 0) << name;
    EXPECT_FALSE(w->BackgroundBitmap) << name;
    EXPECT_STREQ(w->PictureFileName, name.c_str());
    // Without a zero in its field the name is refused.
    std::fill(b.end() - 256, b.end(), 'a');
    WriteAll(Path("p.kv2"), b);
    EXPECT_EQ(Load(w, "p.kv2"), 6) << name;
  }
}

}  // namespace

TEST_F(PlotDocumentTest, ASolutionWhoseStepCannotMoveTIsRefused) {
  struct Case {
    // A step of 0 or 1e-17 is refused, while -0.1 loads: the sign does not matter, only whether
    // the step is large enough.
    long double h;
    int code;
  } cases[] = {{0, 6}, {1e-17L, 6}, {-0.1L, 0}};
  for (const Case& c : cases) {
    DocTestWin* a = Make("x.kv2");
    ASSERT_TRUE(a->AddItem(ItemKind::NthOrder, 0, 1, "", "", "2cos(t)-xdot(0)"));
    // The order is set before the orbit is made, and the orbit's text gives two starting values to
    // match it.
    a->Item(0).order = 2;
    ASSERT_TRUE(NewXdotOrbit(*a, 0, "1;0;", 0, c.h, 2, 2, 1));
    Save(a);
    DocTestWin* holder = Make("h.kv2");
    ASSERT_TRUE(holder->AddItem(ItemKind::Explicit, 0, 1, "", "SIN(x)"));
    const Bytes before = Save(holder);
    EXPECT_EQ(Load(holder, "x.kv2"), c.code) << static_cast<double>(c.h);
    if (c.code != 0) {
      CopyBounded(holder->FileData->FileName, Path("h.kv2").c_str());
      EXPECT_EQ(FirstDifference(Save(holder), before), -1);
    } else {
      // On success the holder's own curve is replaced by the solution. The step is compared
      // exactly, because all ten bytes of it are stored.
      ASSERT_EQ(holder->Item(0).kind, ItemKind::NthOrder);
      ASSERT_NE(holder->Item(0).orbits, nullptr);
      EXPECT_EQ(holder->Item(0).orbits->stepSize, c.h);
    }
  }
}
