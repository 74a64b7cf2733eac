// The plot document: what an empty window writes, the copy the writer makes
// of marked and revolution items, a full round trip, the version gates and
// clamps of older documents, every refusal leaving the window as it was,
// a save that fails part-way, and picture names that are no regular file.
#include "services/tools/plot_document.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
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
#include "services/plot0_win.h"
#include "services/region_records.h"
#include "shell/note_win.h"
#include "shell/protection.h"
#include "services/shade_records.h"
#include "services/tools/tests/doc_test_win.h"
#include "shell/binary_io.h"
#include "shell/helpers.h"
#include "traject/orbit_records.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Byte offsets into a saved document. The settings block starts at 1102 and takes 1010 bytes: 80
// words of 2 bytes, 50 single bytes, 80 values of 10 bytes. Then come 320 bytes of slider
// positions and pages, so the first item starts at 1102 + 1010 + 320 = 2432. With no items, the
// next block starts there.
constexpr size_t kBody = 1102;
constexpr size_t kFirstItem = kBody + 1010 + 320;
// Offset of the pen colour inside an item's record, counted from the record's first byte. Fields
// are packed, so odd offsets are normal.
constexpr size_t kItemColour = 461;

// Offset of settings word k, for k from 0 to 79. Word(9), the last used item index, is at 1102 +
// 18 = 1120.
size_t Word(int k) { return kBody + 2 * static_cast<size_t>(k); }
// Offset of settings value k. The 210 skips the 160 bytes of words and the 50 single bytes, so
// Value(0) is 1312 and Value(1) is 1322.
size_t Value(int k) { return kBody + 210 + 10 * static_cast<size_t>(k); }

// Stores the low 16 bits, low byte first. Negative numbers go in as two's complement: -3 becomes
// FD FF, and 0xFFFF and -1 give the same bytes.
void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
// Sign-extends through int16_t, so FF FF reads as -1. The counts that use -1 for "none" depend on
// this.
int Get16(const Bytes& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
// A long double takes 16 bytes in memory but only 10 carry the x87 extended number. Copying
// through raw keeps the padding out of the document, where it would overwrite the next value.
void PutValue(Bytes& b, size_t at, long double v) {
  uint8_t raw[16] = {};
  std::memcpy(raw, &v, 10);
  std::memcpy(&b[at], raw, 10);
}

// The first offset where two documents differ, or -1.
long FirstDifference(const Bytes& a, const Bytes& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  // When one document is a prefix of the other, the answer is the shorter length: 3400 bytes
  // against the same 3400 plus 10 more gives 3400, not -1.
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// A file that cannot be opened gives an empty vector rather than an error, so callers notice it
// through the size or the comparison.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Gives each test its own temporary directory and keeps its windows alive until the end. Message
// boxes are collected in boxes instead of being shown, so a refusal that reports itself cannot
// stall the run.
class PlotDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kvdocXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
  }
  void TearDown() override {
    // Windows go first, while the message box hook is still installed, so a box raised during
    // destruction is still caught. The hook holds this fixture's address and has to be gone before
    // the fixture is.
    for (auto& w : wins)
      if (w->GetHandle()) w->Destroy();
    wins.clear();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
    std::system(("rm -rf " + dir).c_str());
  }
  std::string Path(const std::string& name) { return dir + "/" + name; }
  // Returns a pointer that stays valid until TearDown: wins may reallocate, but that moves only
  // the unique_ptr, not the window. Making the same name twice gives two windows that share one
  // path.
  DocTestWin* Make(const std::string& name, bool complex = false) {
    wins.push_back(std::make_unique<DocTestWin>(Path(name).c_str(), complex));
    DocTestWin* w = wins.back().get();
    EXPECT_TRUE(w->Create());
    // Every window gets the same client size before UpdateView, so nothing computed from the size
    // can differ between a writing and a reading window when their bytes are compared.
    testhooks::SetClientSize(w, 501, 401);
    w->UpdateView();
    return w;
  }
  // Writes to whatever name the window holds now and returns the file's bytes. After Load that
  // name is the loaded file, so tests redirect it before saving again.
  Bytes Save(DocTestWin* w) {
    EXPECT_TRUE(w->WriteDocument());
    return ReadAll(w->FileData->FileName);
  }
  // Points the window at the file before reading, and the name stays changed even when the
  // document is refused. The result is 0 on success, otherwise 6 for damage, 8 for an unsupported
  // version or 11 for another window kind.
  int Load(DocTestWin* w, const std::string& name) {
    CopyBounded(w->FileData->FileName, Path(name).c_str());
    return w->LoadDocument();
  }
  // A window holding a few of everything.
  void Fill(DocTestWin* w) {
    // Items 0, 1 and 2 are the explicit curve, the implicit curve and the flow. Later lines and
    // the damage test depend on this order: the orbit hangs on item 2, the mark is on item 1 and
    // the shade starts from item 0.
    ASSERT_TRUE(w->AddItem(ItemKind::Explicit, -2, 3, "", "x^2-1"));
    ASSERT_TRUE(w->AddItem(ItemKind::Implicit, 0, 1, "", "", "", "", "x^2+y^2-4"));
    w->Item(1).polarFlag = 1;  // as every implicit curve reads back
    ASSERT_TRUE(w->AddItem(ItemKind::Flow, 0, 1, "-y", "x"));
    ASSERT_TRUE(NewFlowOrbit(*w, 2, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 6.0L));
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
    // A two-node sketch: a start node, then a last node that carries the point. Head and tail must
    // both be set, and the last node's next stays null so that a walk from the head ends.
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
    w->Decimals = 3;
    w->LineThickness = 8;
    w->SpeedFactor = 2.5L;
    w->FrameDelay = 321;
    w->tool[0] = 3, w->tool[1] = 4, w->tool[2] = 5;
    // An evaluated label on record 0, and an author block.
    auto* eval = new TextLabel;
    CopyBounded(eval->text, sizeof eval->text, "A = ~A~");
    eval->evalLink = 1000;
    w->EvalTextList = eval;
    // EvalTextCurrent names the record in use, here 0, and the label's link of 1000 goes with it.
    // The count is taken after the text is stored because it is computed from the record's
    // contents.
    w->EvalTextCurrent = 0;
    CopyBounded(w->EvalTexts[0].texts[0], kEvalTextSize, "A");
    w->EvalTexts[0].count = CountEvalFlags(w->EvalTexts[0]);
    // The flag needs a non-empty password beside it: protection stored with an empty one reads
    // back as 0, and the round trip would then lose it.
    w->ProtectionFlags = kProtectShowAuthor;
    CopyBounded(w->Password, sizeof w->Password, "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2g");
    CopyBounded(w->Author, sizeof w->Author, "Ana");
    if (w->Notebook) w->Notebook->SetText("caderno de notas");
  }

  std::string dir;
  std::vector<std::unique_ptr<DocTestWin>> wins;
  std::vector<std::string> boxes;
};

TEST_F(PlotDocumentTest, AnEmptyWindowWritesEveryBlockAtItsPlace) {
  struct Case {
    bool complex;
    // A complex window's empty document is 810 bytes longer than a real one, so offsets counted
    // from the front of the later blocks hold for real documents only.
    size_t size;
  } cases[] = {{false, 3410}, {true, 4220}};
  for (const Case& c : cases) {
    DocTestWin* w = Make(c.complex ? "c.kv2" : "r.kv2", c.complex);
    const Bytes b = Save(w);
    ASSERT_EQ(b.size(), c.size) << c.complex;
    // These are settings words given as absolute offsets: 1120 is Word(9), the last item index,
    // where -1 means no items; 1184 is Word(41), the name length; 1194 is Word(46), the default
    // table steps. Bytes 1274 and 1279 are single settings 12 and 17, and byte 12 is 0 for a
    // complex window and 1 for a real one.
    EXPECT_EQ(Get16(b, 1120), -1);
    EXPECT_EQ(Get16(b, 1184), 20);
    EXPECT_EQ(Get16(b, 1192), -1);
    EXPECT_EQ(Get16(b, 1194), 50);
    EXPECT_EQ(b[1274], c.complex ? 0 : 1);
    EXPECT_EQ(b[1279], 1);
    // Reserved words, bytes and values are zero.
    for (int k : {30, 31, 32, 33, 34, 35, 36, 75, 76, 77, 78, 79}) EXPECT_EQ(Get16(b, Word(k)), 0) << k;
    EXPECT_EQ(b[kBody + 160 + 21], 0);
    for (int k : {10, 29, 30, 31, 32, 40, 42, 43, 62, 79})
      for (int j = 0; j < 10; ++j) EXPECT_EQ(b[Value(k) + j], 0) << k;
  }
}

// The writer changes a copy of each item, not the item itself. A marked item's colour is stored
// with 1000 added, so colour 7 goes out as 1007 while the window keeps 7.
TEST_F(PlotDocumentTest, TheWrittenCopyMarksColoursAndStoresTheUsersMeshCount) {
  DocTestWin* w = Make("m.kv2");
  ASSERT_TRUE(w->AddItem(ItemKind::Explicit, -1, 1, "", "x"));
  w->Item(0).pen.color = 7;
  w->Inv->Marks[0] = 1;
  // The second pass catches a writer that alters the live item: adding the mark twice would give
  // 2007.
  for (int pass = 0; pass < 2; ++pass) {
    const Bytes b = Save(w);
    EXPECT_EQ(Get16(b, kFirstItem + kItemColour), 1007) << pass;
    EXPECT_EQ(w->Item(0).pen.color, 7);
  }
  // A surface of revolution's compiled count goes back to the stored one.
  PlotItem& it = w->Item(0);
  // The item is turned into a revolution surface by hand, with a compiled count of 71 and no user
  // count. The document gets 36, which is (71 + 1) / 2, and the live item must still hold 71
  // afterwards.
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
  ASSERT_NE(b->EvalTextList, nullptr);
  EXPECT_EQ(b->EvalTextList->evalLink, 1000);
  EXPECT_STREQ(b->EvalTexts[0].texts[0], "A");
  EXPECT_STREQ(b->Author, "Ana");
  EXPECT_EQ(b->ProtectionFlags, kProtectShowAuthor);
  ASSERT_NE(b->Notebook, nullptr);
  EXPECT_STREQ(b->Notebook->Text, "caderno de notas");
  // The whole call list is compared, so an extra, missing or reordered call fails too. The tool
  // comes last, after the rebuild and the after-load step, with the three numbers Fill stored.
  std::vector<std::string> expected = {"rebuild -1", "after load", "tool 3 4 5"};
  EXPECT_EQ(b->calls, expected);
  // The second save goes to a new name so that it does not overwrite the file just read.
  CopyBounded(b->FileData->FileName, Path("a2.kv2").c_str());
  const Bytes second = Save(b);
  const long at = FirstDifference(second, first);
  EXPECT_EQ(at, -1);
  if (at >= 0) {
    std::string dump;
    // On a mismatch, prints up to 24 bytes before and after the first difference as first/second
    // pairs, clipped to the shorter document.
    for (long i = std::max(0L, at - 24); i < at + 24 && i < static_cast<long>(std::min(first.size(), second.size())); ++i)
      dump += std::to_string(first[i]) + "/" + std::to_string(second[i]) + " ";
    ADD_FAILURE() << dump;
  }
}

TEST_F(PlotDocumentTest, ParameterTablesAndAnEmptyPassword) {
  struct Case {
    bool complex;
    // Imaginary part expected after loading. The writer stores 1 + 2i in both cases; a complex
    // window reads back 2, while a real one ends with 0.
    long double im;
  } cases[] = {{true, 2}, {false, 0}};
  for (const Case& c : cases) {
    DocTestWin* a = Make("a.kv2", c.complex);
    a->Interp.VariableTable[2] = {1, 2};
    a->Interp.ParameterHighBounds[2] = {5, 3};
    a->ProtectionFlags = kProtectSave | kProtectInventory;
    a->Password[0] = 0;
    Save(a);
    DocTestWin* w = Make("w.kv2", c.complex);
    // Filled with 7 beforehand so that a part the reader fails to set shows up as 7. In the real
    // window the imaginary 7 has to be cleared, not just skipped.
    w->Interp.VariableTable[2] = {7, 7};
    ASSERT_EQ(Load(w, "a.kv2"), 0) << c.complex;
    EXPECT_EQ(w->Interp.VariableTable[2].re, 1);
    EXPECT_EQ(w->Interp.VariableTable[2].im, c.im);
    EXPECT_EQ(w->Interp.ParameterHighBounds[2].im, c.complex ? 3 : 0);
    // A protection without a password protects nothing.
    EXPECT_EQ(w->ProtectionFlags, 0) << c.complex;
    EXPECT_EQ(w->Unlocked, 1);
  }
}

TEST_F(PlotDocumentTest, ManyItemsReopenWhole) {
  DocTestWin* a = Make("many.kv2");
  // Fills the inventory to its limit. The limit is a last index, not a count, so the loop includes
  // it and writes kMaxLastAllowedIndex + 1 items.
  ASSERT_TRUE(a->ResizeInventory(kMaxLastAllowedIndex, false));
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

// The 10 bytes of the settings value k.
void PutValue(Bytes& b, int k, std::array<uint8_t, 10> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + kBody + 160 + 50 + 10 * k);
}

TEST_F(PlotDocumentTest, DamagedDocumentsAreRefusedAndTheWindowKeepsItsOwn) {
  DocTestWin* a = Make("a.kv2");
  Fill(a);
  const Bytes good = Save(a);
  // Items carry texts and lists of varying length, so item 2 has no fixed offset. The search
  // starts after item 0's fixed record and matches three words: the kind, a 0, and a source index
  // of -1. Offset 0 means not found, since no item can start inside the header.
  const size_t item2 = [&] {
    // Item 2 follows items 0 and 1: find it by its kind after the first two.
    for (size_t at = kFirstItem + 547; at + 2 < good.size(); ++at)
      if (Get16(good, at) == ItemKind::Flow && Get16(good, at + 2) == 0 && Get16(good, at + 4) == -1) return at;
    return size_t{0};
  }();
  ASSERT_NE(item2, 0u);
  // Each case damages a fresh copy of the good document and names the code it must give. They
  // cover counts over a limit or beyond the file, an item that refers to itself, truncated files
  // and raw numbers. In those numbers the first 8 bytes are the mantissa and the last 2 the sign
  // and exponent: FF 7F at the end is infinity with a mantissa top byte of 80 and not a number
  // with C0.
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
      {"orbit system of five with one record",
       [&](Bytes& b) {
         // Only one orbit record follows item 2, so changing its kind and claiming five asks for
         // records the item does not have.
         Put16(b, item2, ItemKind::OrbitSystem);
         Put16(b, item2 + 8, 5);
       },
       6},
      {"field of 0 rows", [&](Bytes& b) { Put16(b, item2 + 14, 0); }, 6},
      {"field of -5 rows", [&](Bytes& b) { Put16(b, item2 + 14, -5); }, 6},
      {"cut in the items", [&](Bytes& b) { b.resize(item2 + 100); }, 6},
      {"cut at the end", [](Bytes& b) { b.resize(b.size() - 1); }, 6},
      {"version 56", [](Bytes& b) { Put16(b, 4, 56); }, 8},
      {"another window kind", [](Bytes& b) { Put16(b, 0, 9); }, 11},
      {"other complex mode", [](Bytes& b) { b[kBody + 160 + 12] = 0; }, 6},
      // The view: an exponent without its integer bit reads as no number.
      {"invalid view centre", [](Bytes& b) { PutValue(b, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0}); }, 6},
      {"infinite half width", [](Bytes& b) { PutValue(b, 2, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f}); }, 6},
      {"no number as the top", [](Bytes& b) { PutValue(b, 6, {0, 0, 0, 0, 0, 0, 0, 0xc0, 0xff, 0x7f}); }, 6},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    c.damage(bad);
    WriteAll(Path("bad.kv2"), bad);
    DocTestWin* holder = Make("h.kv2");
    ASSERT_TRUE(holder->AddItem(ItemKind::Explicit, 0, 1, "", "SIN(x)"));
    CopyBounded(holder->AxisNames[1], sizeof holder->AxisNames[1], "altura");
    // The holder's own save is the reference: comparing complete documents before and after covers
    // every stored setting, not just the item and the axis name set here.
    const Bytes before = Save(holder);
    EXPECT_EQ(Load(holder, "bad.kv2"), c.code) << c.what;
    // Load left the name on bad.kv2. Without the reset the save would replace the damaged file,
    // and the holder would not be writing to its own.
    CopyBounded(holder->FileData->FileName, Path("h.kv2").c_str());
    EXPECT_EQ(FirstDifference(Save(holder), before), -1) << c.what;
  }
}

// The last blocks of an empty real document: shades, regions, sketch.
Bytes WithTail(Bytes doc, const Bytes& tail) {
  // The 8 bytes removed are the shade count (2), the region count (2) and the sketch node count
  // (4). That holds only when all three lists are empty and no notebook or picture follows them.
  doc.resize(doc.size() - 8);
  doc.insert(doc.end(), tail.begin(), tail.end());
  return doc;
}

TEST_F(PlotDocumentTest, DamagedListsAtTheEndAreRefused) {
  const Bytes empty = Save(Make("e.kv2"));
  // 40 9C is 40000 with the low byte first. All 40000 records of 37 bytes are really there,
  // 1,480,000 bytes in all, so the refusal must come from the count and not from a short file. The
  // six zeros after them are the empty region and sketch counts.
  Bytes manyShades = {0x40, 0x9C};  // 40000, each record there
  manyShades.resize(2 + 40000 * 37);
  manyShades.insert(manyShades.end(), {0, 0, 0, 0, 0, 0});
  struct Case {
    const char* what;
    Bytes tail;
  } cases[] = {
      {"40000 shades", manyShades},
      {"a region of no items", {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a sketch of 2^32 - 1 nodes", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"a sketch cut short", {0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    WriteAll(Path("bad.kv2"), WithTail(empty, c.tail));
    DocTestWin* holder = Make("h.kv2");
    ASSERT_TRUE(holder->AddItem(ItemKind::Explicit, 0, 1, "", "x"));
    const Bytes before = Save(holder);
    EXPECT_EQ(Load(holder, "bad.kv2"), 6) << c.what;
    CopyBounded(holder->FileData->FileName, Path("h.kv2").c_str());
    EXPECT_EQ(FirstDifference(Save(holder), before), -1) << c.what;
  }
  // The same tail, sound, reads.
  WriteAll(Path("good.kv2"), WithTail(empty, {0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Load(Make("g.kv2"), "good.kv2"), 0);
}

// A document without shades, regions, sketch, notebook or picture as a
// writer of version v stored it: the blocks of later versions left out.
Bytes AsVersion(const Bytes& doc55, int v) {
  // The mapper block and the shades are located from the end because items before them vary in
  // length. The mapper block is 97 - 8 = 89 bytes.
  const size_t kSliders = kBody + 1010, kMapper = doc55.size() - 97, kShades = doc55.size() - 8;
  Bytes head(doc55.begin(), doc55.begin() + kSliders);
  Put16(head, 4, v);
  Bytes out = head;
  // Each block is added only for versions that had it. An empty document of 3410 bytes cut to
  // version 8 loses 320 + 89 + 2 + 4 bytes and comes to 2995, while version 47 lacks only the 89
  // and comes to 3321. The settings words are not removed, so the reader has to ignore those newer
  // than the version.
  if (v > 31) out.insert(out.end(), doc55.begin() + kSliders, doc55.begin() + kSliders + 320);
  out.insert(out.end(), doc55.begin() + kSliders + 320, doc55.begin() + kMapper);
  if (v > 53) out.insert(out.end(), doc55.begin() + kMapper, doc55.begin() + kShades);
  out.insert(out.end(), {0, 0});        // shades
  if (v > 46) out.insert(out.end(), {0, 0});  // regions
  if (v > 23) out.insert(out.end(), {0, 0, 0, 0});
  return out;
}

TEST_F(PlotDocumentTest, OldVersionsReadAcrossEveryGate) {
  DocTestWin* a = Make("a.kv2");
  Bytes b = Save(a);
  ASSERT_EQ(b.size(), 3410u);
  // Every setting gets a value unlike its fallback, so the result shows whether the stored one was
  // used. Word(3) holds 7, which version 13 reads into LevelBackground, while version 12 ends with
  // 1.
  Put16(b, Word(3), 7);
  Put16(b, Word(23), 9);
  Put16(b, Word(48), 200);
  Put16(b, Word(24), 15);
  Put16(b, Word(51), 2);
  Put16(b, Word(53), 16);
  Put16(b, Word(56), 4);
  Put16(b, Word(57), 33);
  b[kBody + 160 + 6] = 1;
  PutValue(b, Value(59), 3);
  for (int i = 0; i < 40; ++i) Put16(b, kBody + 1010 + 4 * i, 77);
  // Versions are chosen in pairs on both sides of a change, such as 12 and 13, 31 and 32, or 53
  // and 54, so a gate that is off by one fails.
  for (int v : {8, 10, 12, 13, 15, 16, 17, 18, 19, 23, 24, 25, 30, 31, 32, 33, 40, 41, 42, 46, 47, 50, 51, 53, 54, 55}) {
    WriteAll(Path("old.kv2"), AsVersion(b, v));
    DocTestWin* w = Make("w.kv2");
    // Only a window with logarithmic axes takes a stored log mode.
    w->LogAxesMode = 1;
    ASSERT_EQ(Load(w, "old.kv2"), 0) << v;
    EXPECT_EQ(w->LevelBackground, v > 12 ? 7 : 1) << v;
    EXPECT_EQ(w->LevelSecondColour, v > 12 ? 9 : 0) << v;
    EXPECT_EQ(w->Carry.markSizeMark, v > 15 ? 1 : 0) << v;
    EXPECT_EQ(w->UnitChar, v > 17 ? 200 : 176) << v;
    EXPECT_EQ(w->RangeView.x, v > 18 ? 3 : 0) << v;
    EXPECT_EQ(w->ArrowSizePx, v > 40 ? 15 : 7) << v;
    EXPECT_EQ(w->LogAxesMode, v > 32 ? 2 : 1) << v;
    EXPECT_EQ(w->NewItem.FieldLength, v > 41 ? 33 : 15) << v;
    EXPECT_EQ(w->Tools.BarPositions[0], v > 31 ? 77 : 100) << v;
    const std::vector<std::string> ivp = {"ivp10"};
    EXPECT_EQ(std::count(w->calls.begin(), w->calls.end(), "ivp10"), v >= 25 ? 1 : 0) << v;
    EXPECT_EQ(w->tool[2], v >= 25 ? 4 : 0) << v;
  }
}

TEST_F(PlotDocumentTest, OldItemsAndEquationLabelsAreUpgradedOnReading) {
  DocTestWin* a = Make("a.kv2");
  ASSERT_TRUE(a->AddItem(ItemKind::Point, 0, 1, "1", "2"));
  a->Item(0).polynomialFlag = 1;  // the old flag of X and Y in one group
  a->Item(0).opt24 = 0;
  ASSERT_TRUE(a->AddItem(ItemKind::Parametric, -1, 2, "COS(t)", "SIN(t)"));
  PlotItem& curve = a->Item(1);
  // Sets both the old numeric fields and the newer texts. An old version must build the texts from
  // the numbers, replacing "novo"; a newer one must keep "novo".
  curve.polarFlag = 1;
  curve.aux[9] = 2.5L;
  curve.rangeLo[0] = -1;
  curve.rangeHi[0] = 2;
  CopyBounded(curve.text[5], kItemTextSize, "novo");
  CopyBounded(curve.text[6], kItemTextSize, "novo");
  // One equation label per item, and one more.
  for (int k = 2; k >= 0; --k) {
    auto* label = new TextLabel;
    label->colour = 0x123456;
    label->next = a->EquationLabelList;
    a->EquationLabelList = label;
  }
  const Bytes b = Save(a);
  char axes[8] = "XY";
  const uint16_t xy = EncodeAxisGroups(axes);
  // Expected texts use the window's own number format, so the test does not depend on how many
  // decimals it prints. Below version 34 the range -1 to 2 becomes the two formatted numbers
  // joined by a semicolon.
  auto format = [&](long double x) {
    char out[64];
    a->FormatValue(x, out, sizeof out, false);
    return std::string(out);
  };
  for (int v : {29, 30, 33, 34, 36, 37, 44, 45, 51, 52, 55}) {
    WriteAll(Path("old.kv2"), AsVersion(b, v));
    DocTestWin* w = Make("w.kv2");
    ASSERT_EQ(Load(w, "old.kv2"), 0) << v;
    EXPECT_EQ(w->Item(0).opt24, v < 30 ? xy : 0) << v;
    EXPECT_EQ(std::string(w->Item(1).text[5]), v < 37 ? format(2.5L) : "novo") << v;
    EXPECT_EQ(std::string(w->Item(1).text[6]), v < 34 ? format(-1) + ";" + format(2) : "novo") << v;
    TextLabel* last = w->EquationLabelList;
    ASSERT_NE(last, nullptr);
    const ColorRef first = last->colour;
    while (last->next) last = last->next;
    EXPECT_EQ(last->colour, 0x123456u) << v;  // past the last item: its own
    if (v < 45) EXPECT_EQ(first, w->ItemColours[0]) << v;
  }
}

TEST_F(PlotDocumentTest, OldDocumentsReadThroughTheirGatesAndClamps) {
  DocTestWin* a = Make("a.kv2");
  Bytes b = Save(a);
  // Each case changes one setting in a current-version document and loads it. An out-of-range
  // value does not refuse the document; a usable one replaces it, as with 0 table steps becoming
  // 50. Thickness 7 is the case that must pass unchanged, next to 10, which falls back to 1.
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
      {"tick size 0", [](Bytes& d) { Put16(d, Word(6), 0); }, [](DocTestWin& w) { EXPECT_EQ(w.TickSizePx, 1); }},
      {"zoom 0", [](Bytes& d) { PutValue(d, Value(25), 0); }, [](DocTestWin& w) { EXPECT_EQ(w.ZoomFactor, 1.01L); }},
      {"speed 20", [](Bytes& d) { PutValue(d, Value(7), 20); }, [](DocTestWin& w) { EXPECT_EQ(w.SpeedFactor, 1); }},
      {"line count 1",
       [](Bytes& d) {
         // An interval from 2 to 2 has no length and a line count of 1 is too small. The document
         // still loads, with the interval ending at 3 and the count at 1000.
         PutValue(d, Value(44), 2);
         PutValue(d, Value(45), 2);
         PutValue(d, Value(46), 1);
       },
       [](DocTestWin& w) {
         EXPECT_EQ(w.Integration.LineCount, 1000);
         EXPECT_EQ(w.Integration.LineInterval.b, 3);
       }},
      {"sliders 100/100",
       [](Bytes& d) {
         for (int i = 0; i < 40; ++i) {
           // Positions and pages are two runs of 40 entries of 4 bytes, the pages starting 160
           // bytes later at 1010 + 160 = 1170. Only the low half of each entry is written here.
           Put16(d, kBody + 1010 + 4 * i, 100);
           Put16(d, kBody + 1170 + 4 * i, 100);
         }
       },
       [](DocTestWin& w) { EXPECT_EQ(w.Tools.BarPages[3], 100); }},
      {"slider 0",
       [](Bytes& d) { Put16(d, kBody + 1010 + 4 * 5, 0); },
       [](DocTestWin& w) {
         EXPECT_EQ(w.Tools.BarPositions[5], 100);
         EXPECT_EQ(w.Tools.BarPages[5], 10);
       }},
      {"decimals 40", [](Bytes& d) { Put16(d, Word(0), 40); }, [](DocTestWin& w) { EXPECT_EQ(w.Decimals, 5); }},
      {"rotation slides 1", [](Bytes& d) { Put16(d, Word(19), 1); },
       [](DocTestWin& w) { EXPECT_EQ(w.Camera.turnFrames, 30); }},
  };
  for (const Case& c : cases) {
    Bytes d = b;
    c.change(d);
    WriteAll(Path("old.kv2"), d);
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
  EXPECT_EQ(w->Item(0).pen.color, 12);
  EXPECT_EQ(w->Inv->Marks[0], 1);
  DocTestWin* mapper = Make("m.kv2");
  // A domain window reads the same file differently: the colour still loses its 1000, but the mark
  // is dropped and the formula "x" comes back as "t".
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
  // 1501 items of at least 547 bytes each need over 820,000 bytes, far beyond the 100,000 allowed
  // below, so the write is sure to fail after it has started.
  for (int i = 0; i <= 1500; ++i) {
    InitPlotItem(&a->Item(i), ItemKind::Point, 1, 50);
    a->Inv->LastUsedIndex = static_cast<int16_t>(i);
  }
  struct rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the file size limit raises SIGXFSZ, which would end the test process. Ignored, the
  // write simply returns an error that the writer can handle.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = a->WriteDocument();
  // The limit applies to the whole process, so it is lifted before any check runs. Only the soft
  // limit was lowered, which is why it can be raised again.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(a->FileData->FileName), old);
}

TEST_F(PlotDocumentTest, APastedBackgroundIsNamedAfterTheDocument) {
  DocTestWin* a = Make("x.kv2");
  a->BackgroundBitmap = std::make_unique<TBitmap>(4, 3);
  // With no file behind the bitmap, the writer makes up a name from the document's own: x.kv2
  // gives x1.bmp in the same directory.
  a->PictureFromFile = false;
  const Bytes b = Save(a);
  EXPECT_EQ(Get16(b, Word(29)), 137);
  ASSERT_GE(b.size(), 256u);
  // The picture name is the last 256 bytes of the document and is read here up to its first zero.
  // The loop below checks that the rest of the field is zero too, so no leftover memory reaches
  // the file.
  const std::string stored(reinterpret_cast<const char*>(&b[b.size() - 256]));
  EXPECT_EQ(stored, Path("x1.bmp"));
  for (size_t i = b.size() - 256 + stored.size(); i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST_F(PlotDocumentTest, APictureNameThatIsNoRegularFileLoadsNothing) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Reading /dev/zero would never end, and opening a fifo with no writer would block, so the name
  // has to be checked before the file is opened. The document itself still loads and keeps the
  // name; only the picture is left out.
  for (const std::string& name : {std::string("/dev/zero"), fifo, Path("missing.bmp")}) {
    EXPECT_FALSE(IsRegularFileName(name.c_str())) << name;
    DocTestWin* a = Make("a.kv2");
    Bytes b = Save(a);
    // The saved document has no picture, so it is added by hand: 137 in Word(29) announces one,
    // and the 256-byte name field goes at the very end.
    Put16(b, Word(29), 137);
    Bytes field(256, 0);
    std::memcpy(field.data(), name.data(), name.size());
    b.insert(b.end(), field.begin(), field.end());
    WriteAll(Path("p.kv2"), b);
    DocTestWin* w = Make("w.kv2");
    EXPECT_EQ(Load(w, "p.kv2"), 0) << name;
    EXPECT_FALSE(w->BackgroundBitmap) << name;
    EXPECT_STREQ(w->PictureFileName, name.c_str());
    // Without a zero in its field the name is refused.
    std::fill(b.end() - 256, b.end(), 'a');
    WriteAll(Path("p.kv2"), b);
    EXPECT_EQ(Load(w, "p.kv2"), 6) << name;
  }
}

TEST_F(PlotDocumentTest, MutatedDocumentsEndInACodeAndLeaveAGoodReaderBehind) {
  DocTestWin* a = Make("a.kv2");
  const Bytes empty = Save(a);
  Fill(a);
  const Bytes full = Save(a);
  std::vector<Bytes> corpus = {full, empty};
  for (int v : {8, 23, 30, 46, 51, 54}) corpus.push_back(AsVersion(empty, v));
  // Where the empty document keeps its counts.
  const size_t counts[] = {Word(9), Word(41), Word(42), Word(45), 2432, 2444, 3305, 3307, 3309, 3311, 3402, 3404, 3406};
  const int values[] = {0, 1, -1, 0x7FFF, 0xFFFF};
  std::vector<Bytes> inputs;
  for (const Bytes& doc : corpus) {
    // Cuts every document at each multiple of 61 bytes, starting with an empty file.
    for (size_t cut = 0; cut < doc.size(); cut += 61) inputs.emplace_back(doc.begin(), doc.begin() + cut);
    for (int version : {8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 23, 24, 25, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                        40, 41, 42, 44, 45, 46, 47, 50, 51, 52, 53, 54, 55, 56}) {
      Bytes d = doc;
      // Only the version word changes and no block is added or removed, so the reader meets
      // layouts that do not fit the version they claim.
      Put16(d, 4, version);
      inputs.push_back(d);
    }
  }
  for (size_t at : counts) {
    for (int v : values) {
      Bytes d = empty;
      Put16(d, at, v);
      inputs.push_back(d);
    }
  }
  Bytes sketch = empty;
  // FF FF FF 7F is 2^31 - 1, the largest positive 32-bit count, with no nodes behind it.
  for (int k = 0; k < 4; ++k) sketch[3406 + k] = k == 3 ? 0x7F : 0xFF;
  inputs.push_back(sketch);
  // A fixed seed gives the same 400 mutations on every run, so the index printed on a failure
  // leads back to the same input. The unsigned arithmetic wraps by definition.
  uint32_t seed = 42;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int n = 0; n < 400; ++n) {
    Bytes d = corpus[next() % corpus.size()];
    // One to four bytes are changed. The mask runs from 1 to 255 and is never 0, so each step
    // really alters its byte.
    for (int flips = 1 + next() % 4; flips > 0; --flips) d[next() % d.size()] ^= static_cast<uint8_t>(1 + next() % 255);
    if (next() % 4 == 0) d.resize(next() % d.size());
    inputs.push_back(d);
  }
  // One window takes all inputs in turn, so anything a refused or oddly accepted document leaves
  // behind is carried into the next load. The full document at the end must still save to the same
  // bytes.
  DocTestWin* w = Make("w.kv2");
  for (size_t i = 0; i < inputs.size(); ++i) {
    WriteAll(Path("in.kv2"), inputs[i]);
    const int code = Load(w, "in.kv2");
    ASSERT_TRUE(code == 0 || code == 6 || code == 8 || code == 11) << i << " gave " << code;
  }
  WriteAll(Path("in.kv2"), full);
  ASSERT_EQ(Load(w, "in.kv2"), 0);
  CopyBounded(w->FileData->FileName, Path("again.kv2").c_str());
  EXPECT_EQ(FirstDifference(Save(w), full), -1);
}

}  // namespace

TEST_F(PlotDocumentTest, ASolutionWhoseStepCannotMoveTIsRefused) {
  struct Case {
    long double h;
    int code;
  } cases[] = {{0, 6}, {1e-17L, 6}, {-0.1L, 0}};
  for (const Case& c : cases) {
    DocTestWin* a = Make("x.kv2");
    ASSERT_TRUE(a->AddItem(ItemKind::NthOrder, 0, 1, "", "", "2cos(t)-xdot(0)"));
    // Order 2 matches the two starting values in "1;0;" and is set before the orbit is made from
    // them.
    a->Item(0).order = 2;
    ASSERT_TRUE(NewXdotOrbit(*a, 0, "1;0;", 0, c.h, 2, 2, 1));
    // The writer stores even a step of 0 without complaint; the check belongs to the reader.
    Save(a);
    DocTestWin* holder = Make("h.kv2");
    ASSERT_TRUE(holder->AddItem(ItemKind::Explicit, 0, 1, "", "SIN(x)"));
    const Bytes before = Save(holder);
    EXPECT_EQ(Load(holder, "x.kv2"), c.code) << static_cast<double>(c.h);
    if (c.code != 0) {
      CopyBounded(holder->FileData->FileName, Path("h.kv2").c_str());
      EXPECT_EQ(FirstDifference(Save(holder), before), -1);
    } else {
      ASSERT_EQ(holder->Item(0).kind, ItemKind::NthOrder);
      ASSERT_NE(holder->Item(0).orbits, nullptr);
      // A negative step is valid, as the solution then runs backwards, and -0.1 must come back
      // exactly, which the 10-byte format allows.
      EXPECT_EQ(holder->Item(0).orbits->stepSize, c.h);
    }
  }
}
