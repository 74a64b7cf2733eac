// The item record: its stored bytes, the defaults of each kind, its
// buffers, copies and frees.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "interp/expr_node.h"
#include "items/marked_points.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "items/plot_item_codec.h"

namespace {

// An item made and freed around each use.
struct ScopedItem {
  // Checks the plot item record from creation to release: the bytes it is stored as, the defaults
  // and buffers each kind receives, the predicates on its kind, the ownership of copies, and the
  // limits a record must meet to be usable. ScopedItem pairs InitPlotItem with FreePlotItem, so a
  // test that ends early still releases its buffers. Encode and Decode pass an item through a
  // temporary file, and comparing the bytes of two encodings stands in for comparing items field
  // by field. Tests that clone an item into a plain PlotItem have to free that copy themselves.
  PlotItem item;
  ScopedItem(int16_t kind, int16_t colour = 24, uint16_t steps = 50) { InitPlotItem(&item, kind, colour, steps); }
  ~ScopedItem() { FreePlotItem(&item); }
};

std::vector<uint8_t> Encode(const PlotItem& item) {
  std::FILE* f = std::tmpfile();
  EXPECT_TRUE(WritePlotItem(f, item));
  // The position after writing is the record's length, so it must be read before the rewind. The
  // vector then has exactly the size that was written, and the caller can check it against the
  // constant.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
  std::rewind(f);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  return bytes;
}

bool Decode(const std::vector<uint8_t>& bytes, PlotItem* item) {
  std::FILE* f = std::tmpfile();
  // An empty vector may return a null data pointer, so the write is skipped and the reader meets
  // an empty file.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  // C requires a repositioning or a flush between writing and reading the same stream; the rewind
  // serves as that and also returns to the start.
  std::rewind(f);
  const bool ok = ReadPlotItem(f, item);
  std::fclose(f);
  return ok;
}

TEST(PlotItemRecord, NewExplicitCurveEncodesToItsTableBytes) {
  struct Run {
    // The same bytes are expected at each of these offsets. Offsets named in no run must be zero,
    // because the expected record starts zeroed, so a stray value in an unlisted field fails as
    // well.
    std::vector<int> offsets;
    std::vector<uint8_t> bytes;
  };
  const std::vector<uint8_t> one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  const std::vector<Run> table = {
      {{0}, {0xC9, 0x00}},
      {{4, 6}, {0xFF, 0xFF}},
      {{12, 16, 40}, {0x01, 0x00}},
      {{14, 42}, {0x14, 0x00}},
      {{18}, {0x0F, 0x00}},
      {{20}, {0x05, 0x00}},
      {{22}, {0x16, 0x00}},
      {{28, 44}, {0x32, 0x00}},
      {{34}, {0x0A, 0x00}},
      {{48, 52, 53, 54}, {0x01}},
      {{61}, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
      {{81, 141, 151, 191, 201, 211, 251, 261, 271}, one},
      {{91}, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x01, 0xC0}},
      {{101}, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x01, 0x40}},
      {{111, 113, 115}, {0x24, 0x00}},
      {{117, 119}, {0x96, 0x00}},
      {{461}, {0x18, 0x00, 0x01, 0x00, 0x00, 0x00}},
  };
  std::vector<uint8_t> expected(kPlotItemRecordSize, 0);
  for (const Run& run : table) {
    for (int offset : run.offsets) std::memcpy(&expected[offset], run.bytes.data(), run.bytes.size());
  }
  ScopedItem made(ItemKind::Explicit, 24, 50);
  // Pointers in memory must not reach the file.
  std::strcpy(made.item.text[1], "x^2");
  const std::vector<uint8_t> bytes = Encode(made.item);
  // A wrong size must end the test here, since the loop below indexes expected by the length of
  // bytes.
  ASSERT_EQ(bytes.size(), kPlotItemRecordSize);
  for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], expected[i]) << "offset " << i;

  // Colour and steps of 0 differ from the stored item, so equal bytes afterwards show that the
  // values came from the file.
  ScopedItem read(ItemKind::Explicit, 0, 0);
  // A plain copy that shares the buffer pointers with read.item. It serves to compare addresses
  // and must not be freed, because read already frees those buffers.
  PlotItem before = read.item;
  ASSERT_TRUE(Decode(bytes, &read.item));
  EXPECT_EQ(Encode(read.item), bytes);
  // The reader's own buffers stay.
  for (int k = 0; k < kItemTextCount; ++k) EXPECT_EQ(read.item.text[k], before.text[k]);
}

TEST(PlotItemRecord, EveryFieldRoundTripsAndShortRecordsFail) {
  ScopedItem a(ItemKind::ExplicitSurface);
  // Distinct values in every field: each one must land where it came from.
  PlotItem& it = a.item;
  int16_t* words[] = {&it.derivedOp, &it.sourceA, &it.sourceB, &it.opt8, &it.order, &it.density, &it.opt14,
                      &it.opt16, &it.opt18, &it.frontColor, &it.backColor, &it.opt24, &it.opt26, &it.familyDelay,
                      &it.opt30, &it.opt32, &it.opt34, &it.opt36, &it.opt38, &it.familyLetter, &it.familySteps,
                      &it.tableSteps, &it.gridU, &it.gridV, &it.grid3, &it.opt117, &it.opt119};
  int16_t w = 100;
  // The 27 words get 100 to 126, and the flags below get 1 to 15. No two fields of one width share
  // a value, so a swapped pair shows up in the bytes.
  for (int16_t* p : words) *p = w++;
  uint8_t* bytes[] = {&it.familyOn, &it.rangeLocked, &it.visible, &it.flag49, &it.flag50, &it.flag51,
                      &it.flag52, &it.flag53, &it.flag54, &it.flag55, &it.flag56, &it.periodicFlag,
                      &it.polarFlag, &it.polynomialFlag, &it.flag60};
  uint8_t b = 1;
  for (uint8_t* p : bytes) *p = b++;
  for (int k = 0; k < kItemAuxCount; ++k) it.aux[k] = k * 1.5L - 3;
  it.boxMax2 = {7, 8, 9};
  it.rangeLo[1] = -2.25L;
  SetPenSpec(&it.pen, 13, 3, 2);
  const std::vector<uint8_t> stored = Encode(it);
  ScopedItem b2(ItemKind::ExplicitSurface, 0, 0);
  ASSERT_TRUE(Decode(stored, &b2.item));
  // Equal bytes alone would not reveal a field that both the writer and the reader leave out. The
  // checks on single members below rule that out for three of them.
  EXPECT_EQ(Encode(b2.item), stored);
  EXPECT_EQ(b2.item.opt119, it.opt119);
  EXPECT_EQ(b2.item.flag60, it.flag60);
  EXPECT_EQ(b2.item.pen.style, 2);
  // Cuts the record at 0, 37, 74 and so on, always short of its full length, and each cut must be
  // refused. A new item for each one keeps a failed read from affecting the next.
  for (size_t n = 0; n < stored.size(); n += 37) {
    ScopedItem c(ItemKind::ExplicitSurface, 0, 0);
    EXPECT_FALSE(Decode(std::vector<uint8_t>(stored.begin(), stored.begin() + n), &c.item)) << n;
  }
}

TEST(PlotItemDefaults, OnlyExplicitCurvesHaveWebStepsAndFamilyDelay) {
  const int16_t kinds[] = {201, 202, 203, 204, 205, 208, 209, 210, 211, 212, 213, 215, 219, 220, 301, 305, 307, 401};
  for (int16_t kind : kinds) {
    ScopedItem s(kind, 7);
    // A new polynomial is made as 213 and only then stored as 201.
    const bool explicitCurve = kind == 201;
    // The test goes by the kind that was asked for, not by item.kind: 213 ends up stored as 201
    // but does not get these two defaults.
    EXPECT_EQ(s.item.opt34, explicitCurve ? 10 : 0) << kind;
    EXPECT_EQ(s.item.familyDelay, explicitCurve ? 50 : 0) << kind;
    // The conditional covers the whole "or", so kinds 210 and 211 have pen colour 4 whatever
    // colour is passed, and the others take the given 7.
    EXPECT_EQ(s.item.pen.color, kind == 210 || kind == 211 ? 4 : 7) << kind;
  }
}

TEST(PlotItemDefaults, PolynomialIsAnExplicitCurveWithNinePointsAndItsCloneToo) {
  ScopedItem p(ItemKind::Polynomial);
  EXPECT_EQ(p.item.kind, ItemKind::Explicit);
  // Once made, a polynomial has the same kind as an explicit curve, and this flag is what tells
  // them apart. The clone has to carry the flag as well as the points.
  EXPECT_EQ(p.item.polynomialFlag, 1);
  ASSERT_NE(p.item.meshPoints, nullptr);
  for (int i = 0; i < kPolynomialPoints; ++i) p.item.meshPoints[i] = {i * 1.0L, i * 2.0L, 0};
  PlotItem clone;
  // The clone is not scoped, so it needs its own FreePlotItem; p releases the source.
  ClonePlotItem(&clone, p.item, true);
  EXPECT_EQ(clone.kind, ItemKind::Explicit);
  EXPECT_EQ(clone.polynomialFlag, 1);
  ASSERT_NE(clone.meshPoints, nullptr);
  // All nine points, and no more: ASan would catch a read past the source.
  EXPECT_EQ(clone.meshPoints[8].y, 16.0L);
  FreePlotItem(&clone);
}

TEST(PlotItemDefaults, EverySurfaceOfRevolutionHasItsMesh) {
  ScopedItem implicitProfile(ItemKind::Revolution);
  // The profile is set after InitPlotItem has run, so the mesh cannot depend on it. Both items
  // need one, because a slot may change from one profile to the other.
  implicitProfile.item.opt24 = kImplicitProfile;
  ScopedItem parametric(ItemKind::Revolution);
  parametric.item.opt24 = 203;
  // Writing the last element shows that the full mesh was allocated, and its z value shows later
  // that the clone copied up to the end.
  parametric.item.meshPoints[kMeshElements - 1] = {1, 2, 3};
  // A parametric one cloned into a slot that held an implicit one.
  FreePlotItem(&implicitProfile.item);
  // The slot was emptied first, so no old buffer is lost when the new pointers are stored. The two
  // destructors then free separate buffers.
  ClonePlotItem(&implicitProfile.item, parametric.item, true);
  ASSERT_NE(implicitProfile.item.meshPoints, nullptr);
  ASSERT_NE(implicitProfile.item.meshAux, nullptr);
  ASSERT_NE(implicitProfile.item.meshFlags, nullptr);
  EXPECT_EQ(implicitProfile.item.meshPoints[kMeshElements - 1].z, 3.0L);
  EXPECT_TRUE(IsParametricSurfaceItem(implicitProfile.item));
}

TEST(PlotItemKinds, PredicatesFollowTheProfileAndTheExclusion) {
  struct Case {
    uint16_t kind;
    int16_t opt24;
    bool surface, surfaceNoImplicit, parametric, implicit;
  };
  // Kind 307 takes its class from opt24: 204 makes it implicit and 203 parametric. With the second
  // argument true, IsSurfaceItem leaves out implicit surfaces, so 307 passes with 203 and fails
  // with 204.
  const Case cases[] = {
      {301, 0, true, true, false, false},   {305, 0, true, false, false, true},
      {307, 204, true, false, false, true}, {307, 203, true, true, true, false},
      {306, 0, true, true, true, false},    {304, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Just kind and opt24 are set, so the predicates have to decide from these two. No buffers
    // were allocated, and nothing needs freeing.
    PlotItem item;
    item.kind = c.kind;
    item.opt24 = c.opt24;
    EXPECT_EQ(IsSurfaceItem(item, false), c.surface) << c.kind << "/" << c.opt24;
    EXPECT_EQ(IsSurfaceItem(item, true), c.surfaceNoImplicit) << c.kind << "/" << c.opt24;
    EXPECT_EQ(IsParametricSurfaceItem(item), c.parametric) << c.kind << "/" << c.opt24;
    EXPECT_EQ(IsImplicitSurfaceItem(item), c.implicit) << c.kind << "/" << c.opt24;
  }
}

TEST(PlotItemKinds, PointInBoxIsStrict) {
  ScopedItem s(ItemKind::ExplicitSurface);
  EXPECT_TRUE(PointInItemBox(s.item, 0.5L, 0.5L, 0.5L));
  EXPECT_FALSE(PointInItemBox(s.item, 0.5L, 0.5L, 1.0L));  // on a face
  EXPECT_FALSE(PointInItemBox(s.item, 0.0L, 0.5L, 0.5L));
  EXPECT_FALSE(PointInItemBox(s.item, 0.5L, 1.5L, 0.5L));
}

TEST(PlotItemKinds, RangeTextsSplitAtTheFirstSemicolon) {
  struct Case {
    const char* text;
    const char* lo;
    const char* hi;
  };
  // Everything after the first semicolon belongs to the upper bound, even further semicolons. A
  // text without one is ignored in favour of 0.0 and 1.0, while a lone semicolon gives two empty
  // bounds rather than those defaults.
  const Case cases[] = {{"1;2;3", "1", "2;3"}, {"-pi;pi", "-pi", "pi"}, {"5", "0.0", "1.0"}, {";", "", ""}};
  for (const Case& c : cases) {
    ScopedItem s(ItemKind::Polar);
    std::strcpy(s.item.text[6], c.text);
    char lo[kItemTextSize], hi[kItemTextSize];
    SplitRangeText(s.item, 6, lo, hi);
    EXPECT_STREQ(lo, c.lo) << c.text;
    EXPECT_STREQ(hi, c.hi) << c.text;
    // Splitting must not cut the stored text in place, so the item's own string is compared again.
    EXPECT_STREQ(s.item.text[6], c.text);
  }
}

// Under ASan: each copy must own everything it holds.
TEST(PlotItemCopies, FreeingEitherSideLeavesTheOtherIntact) {
  // The four runs combine shallow and deep copies with either order of freeing, since a shared
  // buffer may show up in just one of the orders.
  for (bool deep : {false, true}) {
    for (bool freeSourceFirst : {false, true}) {
      PlotItem source;
      InitPlotItem(&source, ItemKind::Flow, 3, 50);
      std::strcpy(source.text[0], "y");
      source.tree[0] = NewNumberNode(2);
      // The item takes ownership of the orbit record and the marks, and FreePlotItem releases
      // them. The orbit strings must be allocated before text is copied into them.
      source.orbits = new OrbitRecord;
      InitOrbitRecord(source.orbits, 210, -1, -1, -1, -1, -1, 1);
      AllocOrbitStrings(source.orbits);
      std::strcpy(source.orbits->orbitText[1], "t");
      source.marks = new MarkedPoint;
      std::strcpy(source.marks->markLabel, "a");
      PlotItem target;
      ClonePlotItem(&target, source, deep);
      EXPECT_STREQ(target.text[0], "y");
      // This compares addresses: the texts are duplicated even in a shallow copy. The tree, orbits
      // and marks are copied in a deep one only, and are null otherwise.
      EXPECT_NE(target.text[0], source.text[0]);
      EXPECT_EQ(target.tree[0] != nullptr, deep);
      EXPECT_EQ(target.orbits != nullptr, deep);
      EXPECT_EQ(target.marks != nullptr, deep);
      PlotItem& first = freeSourceFirst ? source : target;
      PlotItem& second = freeSourceFirst ? target : source;
      FreePlotItem(&first);
      EXPECT_STREQ(second.text[0], "y");
      // The tests for null are needed because a shallow target has no orbits, marks or tree.
      if (second.orbits) { EXPECT_STREQ(second.orbits->orbitText[1], "t"); }
      if (second.marks) { EXPECT_STREQ(second.marks->markLabel, "a"); }
      if (second.tree[0]) { EXPECT_EQ(second.tree[0]->value.re, 2.0L); }
      FreePlotItem(&second);
      // This works because the first call leaves the pointers null, as the checks below confirm
      // for the texts and the mesh.
      FreePlotItem(&second);  // a second free is harmless
      for (char* t : second.text) EXPECT_EQ(t, nullptr);
      EXPECT_EQ(second.meshPoints, nullptr);
    }
  }
}

TEST(PlotItemUsable, FieldsUsedAsIndicesCountsAndLettersAreChecked) {
  struct Case {
    const char* what;
    int16_t kind;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // one makes the change under test to an otherwise usable item.
    void (*change)(PlotItem&);
    bool usable;
  };
  // A mesh counts its points, one more than its steps each way: 1499 by 3 gives 1500 * 4 = 6000
  // and fits, 100 by 60 gives 101 * 61 = 6161 and does not. A step count of 1501 fails by itself,
  // since 1502 * 3 = 4506 would fit. Waves multiply the need: 61 * 61 = 3721 fits once but not
  // three times. Packed letters are two numbers in base 100, so 2526 holds 25 and 26, while 127
  // holds 1 and 27, one past the alphabet.
  const Case cases[] = {
      {"new explicit curve", 201, [](PlotItem&) {}, true},
      {"new surface", 301, [](PlotItem&) {}, true},
      {"mesh 1500 x 3", 301, [](PlotItem& i) { i.gridU = 1499; i.gridV = 3; }, true},
      {"gridU 1501", 301, [](PlotItem& i) { i.gridU = 1501; i.gridV = 2; }, false},
      {"gridV 0", 303, [](PlotItem& i) { i.gridV = 0; }, false},
      {"mesh above 6000", 303, [](PlotItem& i) { i.gridU = 100; i.gridV = 60; }, false},
      {"waves fit", 307, [](PlotItem& i) { i.opt26 = 3; i.gridU = 36; i.gridV = 36; }, true},
      {"waves need room", 307, [](PlotItem& i) { i.opt26 = 3; i.gridU = 60; i.gridV = 60; }, false},
      {"waves 21", 307, [](PlotItem& i) { i.opt26 = 21; i.gridU = 2; i.gridV = 2; }, false},
      {"packed letters", 307, [](PlotItem& i) { i.aux[3] = 2526; }, true},
      {"packed letter 27", 307, [](PlotItem& i) { i.aux[4] = 127; }, false},
      {"packed not whole", 307, [](PlotItem& i) { i.aux[3] = 1.5L; }, false},
      {"bodies 11", 219, [](PlotItem& i) { i.opt8 = 11; i.opt24 = 11; }, true},
      {"bodies 12", 219, [](PlotItem& i) { i.opt8 = 12; }, false},
      {"centre beyond bodies", 219, [](PlotItem& i) { i.opt8 = 3; i.opt24 = 4; }, false},
      {"order 10", 220, [](PlotItem& i) { i.order = 10; }, true},
      {"order 11", 220, [](PlotItem& i) { i.order = 11; }, false},
      {"order 1", 220, [](PlotItem& i) { i.order = 1; }, false},
      {"polynomial degree 1", 213, [](PlotItem& i) { i.opt32 = 1; }, true},
      {"polynomial degree 8", 213, [](PlotItem& i) { i.opt32 = 8; }, true},
      {"polynomial degree 0", 213, [](PlotItem& i) { i.opt32 = 0; }, false},
      {"polynomial degree 9", 213, [](PlotItem& i) { i.opt32 = 9; }, false},
      {"polynomial degree -1", 213, [](PlotItem& i) { i.opt32 = -1; }, false},
      {"explicit curve, word 32 unused", 201, [](PlotItem& i) { i.opt32 = 40; }, true},
      // Families may run over the extension variables 27 .. 32 (the mapper's grid).
      {"family letter 28", 203, [](PlotItem& i) { i.familyLetter = 28; }, true},
      {"family letter 32", 202, [](PlotItem& i) { i.familyLetter = 32; }, true},
      {"family letter 33", 202, [](PlotItem& i) { i.familyLetter = 33; }, false},
      {"family letter -27", 202, [](PlotItem& i) { i.familyLetter = -27; }, false},
      {"web letter -27", 201, [](PlotItem& i) { i.flag60 = 1; i.opt24 = -27; }, false},
      {"field letter 30", 210, [](PlotItem& i) { i.opt32 = 30; }, false},
      {"field rows 1", 210, [](PlotItem& i) { i.opt14 = 1; }, true},
      {"field rows 100", 211, [](PlotItem& i) { i.opt14 = 100; }, true},
      {"field rows 0", 210, [](PlotItem& i) { i.opt14 = 0; }, false},
      {"field rows -5", 211, [](PlotItem& i) { i.opt14 = -5; }, false},
      {"field rows 101", 211, [](PlotItem& i) { i.opt14 = 101; }, false},
      {"lattice count 1", 310, [](PlotItem& i) { i.opt14 = 1; }, true},
      {"lattice count 100", 310, [](PlotItem& i) { i.opt14 = 100; }, true},
      {"lattice count 0", 310, [](PlotItem& i) { i.opt14 = 0; }, false},
      {"lattice count 101", 310, [](PlotItem& i) { i.opt14 = 101; }, false},
      {"plane letters", 315, [](PlotItem& i) { i.opt38 = 40; }, false},
      {"frozen letter", 201, [](PlotItem& i) { i.derivedOp = 180; i.opt36 = 27; }, false},
      {"source beyond items", 201, [](PlotItem& i) { i.sourceA = 3; }, false},
      {"source -2", 201, [](PlotItem& i) { i.sourceB = -2; }, false},
      {"source last item", 201, [](PlotItem& i) { i.sourceA = 2; i.sourceB = 0; }, true},
      {"op 125 second source 2", 201, [](PlotItem& i) { i.derivedOp = 125; i.sourceB = 2; }, true},
      {"op 125 second source 1", 201, [](PlotItem& i) { i.derivedOp = 125; i.sourceB = 1; }, false},
      {"density 0", 203, [](PlotItem& i) { i.density = 0; }, false},
      {"density -10000", 210, [](PlotItem& i) { i.density = -10000; }, true},
      {"density 10001", 225, [](PlotItem& i) { i.density = 10001; }, false},
      {"density unused", 308, [](PlotItem& i) { i.density = 0; }, true},
  };
  // The 213 rows and the plain 201 rows reach the check with the same stored kind, so the degree
  // limit has to follow polynomialFlag. Degrees stop at 8 because that already needs all nine
  // points. Family letters may go up to 32, but a field letter of 30 is refused.
  for (const Case& c : cases) {
    ScopedItem s(c.kind);
    // Kinds 219 and 220 get a valid count or order first, so a refusal comes from the row's own
    // change. This must precede c.change, or it would overwrite the value under test.
    if (c.kind == 219) s.item.opt8 = 2;
    if (c.kind == 220) s.item.order = 2;
    c.change(s.item);
    // The 2 is the highest item index a source may name: sourceA = 2 passes and 3 fails. Operation
    // 125 is stricter about its second source and refuses 1, although that index exists.
    EXPECT_EQ(PlotItemRecordUsable(s.item, 2), c.usable) << c.what;
  }
}

}  // namespace
