// The range window's state saved inside the domain's document and given
// back on reopening; damaged documents refused with both windows kept.
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "items/sketch.h"
#include "platform/text_edit.h"
#include "shell/text_win.h"
#include "win2d/tests/mapper_fixture.h"

namespace {

// Binary mode leaves line ends as they are, which the byte comparison of two saved documents
// needs. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The range has no file here: its state travels in the domain's document, so both Save and Load
// act on the domain, while the tests set and check fields of either window.
class MapperPackingTest : public MapperTest {
 protected:
  void Show() {
    range->Show(SW_SHOW);
    testhooks::ProcessMessages();
  }
  // A size for the whole window, not for its drawing area. SWP_NOMOVE makes the two zeros count
  // for nothing, and the messages are run so that the new size has been handled before a test
  // saves or reads it.
  void Resize(int w, int h) {
    range->SetWindowPos(0, 0, w, h, SWP_NOZORDER | SWP_NOMOVE);
    testhooks::ProcessMessages();
  }
  // The name goes straight into the file data, cut to the field if it is too long, so that no file
  // dialog has to be answered.
  bool Save(const std::string& file) {
    CopyBounded(domain->FileData->FileName, file.c_str());
    domain->Named = 1;
    return domain->SaveDocument();
  }
  // Gives back the reader's own code: the tests expect 0 for a document taken and 6 for one
  // refused.
  int Load(const std::string& file) {
    CopyBounded(domain->FileData->FileName, file.c_str());
    return domain->LoadDocument();
  }
  void AddSketch() {
    auto add = [&](uint16_t code, LdVec2 p) { AddSketchNode(code, p); };

    // A start node takes a pen and no point, so this pair of zeros is not used; the two points
    // after it make the stroke.
    add(kSketchStart, {0, 0});
    add(kSketchPoint, {1, 1});
    add(kSketchPoint, {0.5L, 0.25L});
  }
  int SketchCount(TMap2Win& w) {
    int n = 0;
    for (const SketchNode* s = w.SketchHead; s; s = s->next) ++n;
    return n;
  }
};

}  // namespace

TEST_F(MapperPackingTest, ASavedMapperReopensWithItsRangeAndSavesTheSameBytes) {
  Open();
  Show();
  NewMap("zz");
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  AddSketch();
  // Values such as 1.5, 6.25 and 0.25 are exact in binary, so the checks after reopening can ask
  // for equality instead of nearness.
  range->SetViewCentre({1.5L, -2}, 6.25L);
  range->TickSpacing = {0.5L, 2};
  range->XTickDecimals = 3;
  range->YTickDecimals = 0;
  range->AxisChoice = 4;
  range->XLabelEvery = 2;
  // The colour is set through the index table because the palette slot depends on it; entry 0 is
  // the one BackgroundColor() reads back below.
  range->Palette[PaletteSlot(range->ColourIndexTable[0])] = 0x00123456;
  range->Palette[PaletteSlot(range->ColourIndexTable[3])] = 0x00654321;
  range->FontTable.Sizes[1] = 23;
  range->FontTable.Fonts[1].lfWeight = 700;
  range->FontTable.Sizes[5] = 17;
  Resize(333, 277);
  CopyBounded(domain->AxisNames[0], "x");
  CopyBounded(domain->AxisNames[1], "y");
  CopyBounded(range->AxisNames[0], "u");
  CopyBounded(range->AxisNames[1], "v");
  const std::string first = Path("ida.maz"), second = Path("volta.maz");
  ASSERT_TRUE(Save(first));
  // The join is the file's only: the domain's names are back.
  EXPECT_STREQ(domain->AxisNames[0], "x");
  EXPECT_NE(std::string(range->GetCaption()).find("ida"), std::string::npos);
  // Counted before Close, which sets both window pointers to null. These are the nodes of the
  // range's own list, not the three added to the domain.
  const int sketchNodes = SketchCount(*range);
  Close();

  Open(true, first);
  Show();
  EXPECT_STREQ(domain->AxisNames[0], "x");
  EXPECT_STREQ(domain->AxisNames[1], "y");
  EXPECT_STREQ(range->AxisNames[0], "u");
  EXPECT_STREQ(range->AxisNames[1], "v");
  EXPECT_EQ(domain->MapGrid.GridOn, 0);
  // The two grid items hold places 0 and 1, so the first map made stands at 2.
  EXPECT_EQ(range->MappingItemIndex, 2);
  EXPECT_EQ(static_cast<double>(range->ViewCentre.x), 1.5);
  EXPECT_EQ(static_cast<double>(range->HalfExtents.x), 6.25);
  EXPECT_EQ(static_cast<double>(range->TickSpacing.x), 0.5);
  EXPECT_EQ(static_cast<double>(range->TickSpacing.y), 2);
  EXPECT_EQ(range->XTickDecimals, 3);
  EXPECT_EQ(range->YTickDecimals, 0);
  EXPECT_EQ(range->AxisChoice, 4);
  EXPECT_EQ(range->XLabelEvery, 2);
  EXPECT_EQ(range->BackgroundColor(), 0x00123456u);
  EXPECT_EQ(range->PaletteColor(range->ColourIndexTable[3]), 0x00654321u);
  EXPECT_EQ(range->FontTable.Sizes[1], 23);
  EXPECT_EQ(range->FontTable.Fonts[1].lfWeight, 700);
  EXPECT_EQ(range->FontTable.Sizes[5], 17);
  // The size read from the file is checked in the domain's placement, since Open has by now
  // resized the range window itself.
  EXPECT_EQ(domain->rangePlacement.width, 333);
  EXPECT_EQ(domain->rangePlacement.height, 277);
  // The fixture gives every new window the same drawing area.
  Resize(333, 277);
  EXPECT_EQ(SketchCount(*range), sketchNodes);
  EXPECT_GT(sketchNodes, 0);
  ASSERT_TRUE(Save(second));
  const std::string a = ReadAll(first), b = ReadAll(second);
  // Equal lengths are required first, because the loop below bounds its index by the first file
  // only.
  ASSERT_EQ(a.size(), b.size());
  size_t at = 0;
  while (at < a.size() && a[at] == b[at]) ++at;
  EXPECT_EQ(at, a.size()) << "first difference at byte " << at;
  Paint(*range);
}

TEST_F(MapperPackingTest, LongNamesStoreThePlainPairAndReopen) {
  struct Case {
    const char* domainName;
    const char* rangeName;
    // The text expected in the file, each name followed by a comma. Two names of eight letters
    // give 8 + 1 + 8 + 1 = 18 characters, 19 with the terminator, which fits; two of nine give 20
    // and do not.
    const char* stored;
  };
  // 10 + 11 letters and a join of exactly 20 characters do not fit the
  // 20-byte field with its terminator.
  const Case cases[] = {
      {"abcdefghij", "abcdefghijk", "x,x,"},
      {"abcdefghi", "abcdefghi", "x,x,"},
      {"abcdefgh", "abcdefgh", "abcdefgh,abcdefgh,"},
  };
  for (const Case& c : cases) {
    Open();
    CopyBounded(domain->AxisNames[0], c.domainName);
    CopyBounded(range->AxisNames[0], c.rangeName);
    const std::string file = Path("nomes.maz");
    ASSERT_TRUE(Save(file));
    Close();
    Open(true, file);
    const std::string stored = c.stored;
    // The expected text only chooses the branch: what is compared is the names that come back in
    // the two windows.
    if (stored == "x,x,") {
      EXPECT_STREQ(domain->AxisNames[0], "x") << c.domainName;
      EXPECT_STREQ(range->AxisNames[0], "x") << c.domainName;
    } else {
      EXPECT_STREQ(domain->AxisNames[0], c.domainName);
      EXPECT_STREQ(range->AxisNames[0], c.rangeName);
    }
    // Falling back to the plain pair is silent, both at saving and at reopening.
    EXPECT_TRUE(boxes.empty()) << c.domainName;
    Close();
  }
}

// Each case writes a damaged file from a live pair, undoes the damage in memory, builds a
// distinctive state and then tries to read the file. The refusal must leave the document bytes,
// the window's place and the range's fields as they were.
TEST_F(MapperPackingTest, DamagedDocumentsAreRefusedWithBothWindowsKept) {
  struct Case {
    const char* name;
    // A plain function pointer is enough as the lambdas capture nothing. Each changes a single
    // field, so a refusal can be put down to that field.
    void (*damage)(TDom2Win&);
  };
  const Case cases[] = {
      {"count 0", [](TDom2Win& d) { d.MapGrid.LineCounts[0] = 0; }},
      {"count 201", [](TDom2Win& d) { d.MapGrid.LineCounts[3] = 201; }},
      {"infinite box", [](TDom2Win& d) { d.MapGrid.Polar.xmax = std::numeric_limits<long double>::infinity(); }},
      {"NaN range view", [](TDom2Win& d) { d.RangeView.y = std::numeric_limits<long double>::quiet_NaN(); }},
      {"NaN tick spacing", [](TDom2Win& d) { d.Item(0).aux[4] = std::numeric_limits<long double>::quiet_NaN(); }},
      {"item 0 of kind 201", [](TDom2Win& d) { d.Item(0).kind = 201; }},
      {"listed grid item", [](TDom2Win& d) { d.Item(1).opt26 = 0; }},
      {"one item only", [](TDom2Win& d) { d.Inv->LastUsedIndex = 0; }},
  };
  for (const Case& c : cases) {
    Open();
    Show();
    NewMap("zz");
    // The damaged document, written as it is.
    domain->PackRangeState();
    {
      TDom2Win& d = *domain;
      const MapGridSettings grid = d.MapGrid;
      const LdVec3 view = d.RangeView;
      const PlotItem g0 = d.Item(0), g1 = d.Item(1);
      const int16_t last = d.Inv->LastUsedIndex;
      // The damage comes after the packing and before the write; packing again in between could
      // replace the damaged values with good ones.
      c.damage(d);
      CopyBounded(d.FileData->FileName, Path("estragado.maz").c_str());
      ASSERT_TRUE(d.WriteDocument()) << c.name;
      // Only the fields the cases touch are put back. A new case that damages another field needs
      // its own line here, or the good document saved next would carry the damage.
      d.MapGrid = grid;
      d.RangeView = view;
      d.Item(0).kind = g0.kind;
      d.Item(0).aux[4] = g0.aux[4];
      d.Item(1).opt26 = g1.opt26;
      d.Inv->LastUsedIndex = last;
    }
    // A good document first: a new window's colour roles are not those
    // any read gives (left to the colour-table owners).
    ASSERT_TRUE(Save(Path("bom.maz"))) << c.name;
    ASSERT_EQ(Load(Path("bom.maz")), 0) << c.name;
    // The state to keep.
    AddSketch();
    // These values differ from those in both files, so a read that is refused halfway but has
    // already changed the range would show in the checks below.
    range->SetViewCentre({3, 4}, 5);
    range->TickSpacing = {0.25L, 0.5L};
    range->FontTable.Sizes[1] = 21;
    range->Palette[PaletteSlot(range->ColourIndexTable[0])] = 0x00abcdef;
    Resize(345, 266);
    // Taken after Resize has run the messages, so it is the settled place and size.
    const TRect placement = range->GetWindowRect();
    const int sketchNodes = SketchCount(*range);
    // What a refused read restores: the document with the range packed.
    domain->PackRangeState();
    const std::string bytes = domain->DocumentBytes();

    EXPECT_EQ(Load(Path("estragado.maz")), 6) << c.name;
    {
      const std::string now = domain->DocumentBytes();
      size_t at = 0;
      while (at < now.size() && at < bytes.size() && now[at] == bytes[at]) ++at;
      EXPECT_TRUE(now == bytes) << c.name << " differs at " << at << " of " << bytes.size() << " now "
                                << int(uint8_t(now[at])) << " was " << int(uint8_t(bytes[at]));
    }
    const TRect after = range->GetWindowRect();
    EXPECT_EQ(after.left, placement.left) << c.name;
    EXPECT_EQ(after.top, placement.top) << c.name;
    EXPECT_EQ(after.Width(), placement.Width()) << c.name;
    EXPECT_EQ(after.Height(), placement.Height()) << c.name;
    // The bytes speak for the document; from here on the live range window is checked as well,
    // since it could have been changed without them.
    EXPECT_EQ(static_cast<double>(range->ViewCentre.x), 3) << c.name;
    EXPECT_EQ(static_cast<double>(range->HalfExtents.x), 5) << c.name;
    EXPECT_EQ(static_cast<double>(range->TickSpacing.x), 0.25) << c.name;
    EXPECT_EQ(range->FontTable.Sizes[1], 21) << c.name;
    EXPECT_EQ(range->BackgroundColor(), 0x00abcdefu) << c.name;
    EXPECT_EQ(SketchCount(*range), sketchNodes) << c.name;
    EXPECT_EQ(range->MappingItemIndex, 2) << c.name;
    Paint(*range);
    Close();
  }
}

TEST_F(MapperPackingTest, RangeSettingsFromADocumentAreRepaired) {
  Open();
  Show();
  // Set straight in the fields, past any dialog that might limit them, so that values out of range
  // reach the file.
  range->XLabelEvery = 0;
  range->YLabelEvery = -4;
  range->TickSizePx = 0;
  range->AxisPenWidth = 0;
  range->PiChar = 3;
  range->MinusChar = 0;
  range->PolarSectors = 0;
  range->ZoomFactor = 0;
  const std::string file = Path("reparos.maz");
  ASSERT_TRUE(Save(file));
  // A size no window had.
  domain->Item(0).opt8 = 30000;
  domain->Item(0).order = 10;
  // Written without SaveDocument, so that the range's real size is not packed over the two values
  // just set.
  ASSERT_TRUE(domain->WriteDocument());
  Close();
  Open(true, file);
  Show();
  EXPECT_EQ(range->XLabelEvery, 1);
  EXPECT_EQ(range->YLabelEvery, 1);
  EXPECT_EQ(range->TickSizePx, 1);
  EXPECT_EQ(range->AxisPenWidth, 1);
  EXPECT_EQ(range->PiChar, 112);
  EXPECT_EQ(range->MinusChar, 150);
  EXPECT_EQ(range->PolarSectors, 8);
  // Only the bound is fixed here: a factor of 0 must come back as something above 1.
  EXPECT_GT(static_cast<double>(range->ZoomFactor), 1);
  // 30000 is too large and 10 too small; each is replaced by 300.
  EXPECT_EQ(domain->rangePlacement.width, 300);
  EXPECT_EQ(domain->rangePlacement.height, 300);
  Paint(*range);
}

TEST_F(MapperPackingTest, AFailedSaveKeepsTheNamesAndTheRangeCaption) {
  Open();
  CopyBounded(range->AxisNames[0], "u");
  const std::string caption = range->GetCaption();
  // The folders in this path are not made, so the file cannot be opened for writing.
  EXPECT_FALSE(Save(Path("sem/pasta/falha.maz")));
  // The names are joined for the file, here as "x,u,", and must be parted again even when the
  // write fails.
  EXPECT_STREQ(domain->AxisNames[0], "x");
  EXPECT_STREQ(domain->AxisNames[1], "y");
  EXPECT_EQ(std::string(range->GetCaption()), caption);
  EXPECT_EQ(boxes.size(), 1u);
}

// ---- the map table ---------------------------------------------------------------------

namespace {

// Without a table window this gives no lines, so the tests stop at their size check instead of
// reading through a null pointer.
std::vector<std::string> TableLines(TDom2Win& d) { return TextWindowLines(d.tableWindow); }

}  // namespace

TEST_F(MapperPackingTest, TheMapTableListsTheImagesOfTheGridNodes) {
  Open();
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 873).enabled);
  NewMap("zz");
  EXPECT_TRUE(testhooks::GetMenuItemState(domain, 873).enabled);
  ASSERT_TRUE(testhooks::SendCommand(domain, 873));
  const std::vector<std::string> lines = TableLines(*domain);
  // One heading and eleven rows, for x from -5 to 5.
  ASSERT_EQ(lines.size(), 12u) << (lines.empty() ? "" : lines[0].substr(0, 80));
  EXPECT_EQ(lines[0].substr(0, 8), "   x \\ y");
  // A number takes W + 1 = 8 characters with the place for its sign. A cell adds two spaces, two
  // brackets and a comma: 2 * 8 + 5 = 21.
  const int W = 7, cell = 2 * W + 7;
  // Row x = 1 is the seventh (from -5 by 1), column y = 2 the eighth.
  EXPECT_EQ(lines[7].substr(0, W + 1), " 1.00000");
  // The square of 1 + 2i is -3 + 4i. The cell starts at 8 + 7 * 21 = 155, after the row's heading
  // and seven cells.
  EXPECT_EQ(lines[7].substr(W + 1 + 7 * cell, cell), "  (-3.00000, 4.00000)");
  // The first node is -5 - 5i, whose square is 50i; the two digits of 50 use up the place of the
  // sign.
  EXPECT_EQ(lines[1].substr(W + 1, cell), "  ( 0.00000,50.00000)");
  for (size_t r = 1; r < lines.size(); ++r) EXPECT_EQ(lines[r].size(), size_t(W + 1 + 11 * cell)) << r;
  auto* window = static_cast<TTextWin*>(domain->tableWindow);
  EXPECT_STREQ(window->GetCaption(), "aplicações tabela");
}

TEST_F(MapperPackingTest, AFailedImageShowsQuestionMarksAndATooLargeTableNoWindow) {
  Open();
  NewMap("1/z");
  ASSERT_TRUE(testhooks::SendCommand(domain, 873));
  const std::vector<std::string> lines = TableLines(*domain);
  ASSERT_EQ(lines.size(), 12u);
  const int W = 7, cell = 2 * W + 7;
  // Row 6 and column 5 are the node 0, where 1/z has no value. The mark of five characters is set
  // to the right of the cell, after 16 spaces.
  EXPECT_EQ(lines[6].substr(W + 1 + 5 * cell, cell), std::string(cell - 5, ' ') + "(?,?)");
  Close();
  struct Case {
    int16_t nx, ny, width;
    bool shown;
  };
  // At width 7 the limit lies between 51 and 52 steps each way; the last case passes it by the
  // field width alone.
  const Case cases[] = {{51, 51, 7, true}, {52, 52, 7, false}, {10, 10, 32000, false}};
  for (const Case& c : cases) {
    // The box hook belongs to the whole test, so the list must be emptied for the count of each
    // case to stand alone.
    boxes.clear();
    Open();
    NewMap("zz");
    domain->Item(0).familySteps = c.nx;
    domain->Item(1).familySteps = c.ny;
    domain->FieldWidth = c.width;
    ASSERT_TRUE(testhooks::SendCommand(domain, 873));
    EXPECT_EQ(domain->tableWindow != nullptr, c.shown) << c.nx;
    EXPECT_EQ(boxes.size(), c.shown ? 0u : 1u) << c.nx;
    Close();
  }
}
