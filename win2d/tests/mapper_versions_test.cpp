// Mapper documents of older format versions: what each version carries of
// the range window is taken, the rest keeps the window's own state; read
// at the pair's set-up (the frame's open) and into an open pair alike.
#include <fstream>
#include <iterator>

#include "items/sketch.h"
#include "win2d/tests/mapper_fixture.h"

namespace {

using Bytes = std::string;

constexpr size_t kBody = 1102;
constexpr size_t kSliders = kBody + 1010;
constexpr size_t kSliderBytes = 320;
constexpr size_t kGridFieldBytes = 89;

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const Bytes& b) { std::ofstream(path, std::ios::binary) << b; }

// doc55 as a writer of version v stored it: the blocks of later versions
// left out. shades: where the (empty) shade list starts; what follows the
// (empty) region list is the sketch.
Bytes AsVersion(const Bytes& doc55, size_t shades, int v) {
  Bytes out = doc55.substr(0, kSliders);
  out[4] = static_cast<char>(v & 0xFF);
  out[5] = static_cast<char>(v >> 8);
  if (v > 31) out += doc55.substr(kSliders, kSliderBytes);
  const size_t grid = shades - kGridFieldBytes;
  out += doc55.substr(kSliders + kSliderBytes, grid - kSliders - kSliderBytes);
  if (v > 53) out += doc55.substr(grid, kGridFieldBytes);
  out += Bytes(2, '\0');                 // shades
  if (v > 46) out += Bytes(2, '\0');     // regions
  if (v > 23) out += doc55.substr(shades + 4);
  return out;
}

class MapperVersionsTest : public MapperTest {
 protected:
  void Show() {
    range->Show(SW_SHOW);
    testhooks::ProcessMessages();
  }
  int SketchCount(const TMap2Win& w) {
    int n = 0;
    for (const SketchNode* s = w.SketchHead; s; s = s->next) ++n;
    return n;
  }
  bool Save(const std::string& file) {
    CopyBounded(domain->FileData->FileName, file.c_str());
    domain->Named = 1;
    return domain->SaveDocument();
  }
};

}  // namespace

TEST_F(MapperVersionsTest, EachVersionGateTakesWhatItsDocumentsCarry) {
  // The state of a new pair, which the gates keep.
  Open();
  Show();
  const int16_t newFontSize = range->FontTable.Sizes[1];
  const ColorRef newBackground = range->BackgroundColor();
  const int newWidth = range->GetWindowRect().Width();
  const int newPlacedWidth = domain->rangePlacement.width;
  const int16_t newCount = domain->MapGrid.LineCounts[0];
  Close();

  // A document with everything the range carries, without and with a
  // sketch.
  Open();
  Show();
  NewMap("zz");
  domain->MapGrid.LineCounts[0] = 7;
  domain->SetDomainGrid();
  range->SetViewCentre({1.5L, -2}, 6.25L);
  range->FontTable.Sizes[1] = newFontSize + 5;
  range->Palette[PaletteSlot(range->ColourIndexTable[0])] = 0x00123456;
  range->SetWindowPos(0, 0, newWidth + 33, 277, SWP_NOZORDER | SWP_NOMOVE);
  testhooks::ProcessMessages();
  CopyBounded(range->AxisNames[0], "u");
  ASSERT_TRUE(Save(Path("plano.maz")));
  const Bytes plain = ReadAll(Path("plano.maz"));
  for (LdVec2 p : {LdVec2{0, 0}, LdVec2{1, 1}, LdVec2{0.5L, 0.25L}})
    AddSketchNode(p.x == 0 && p.y == 0 ? kSketchStart : kSketchPoint, p);
  ASSERT_TRUE(Save(Path("novo.maz")));
  const Bytes doc55 = ReadAll(Path("novo.maz"));
  const size_t shades = plain.size() - 8;
  ASSERT_EQ(doc55.substr(0, shades), plain.substr(0, shades));
  Close();

  for (const bool atSetup : {true, false}) {
    for (int v : {18, 19, 20, 21, 23, 24, 53, 54, 55}) {
      SCOPED_TRACE(std::string(atSetup ? "set-up, v" : "open pair, v") + std::to_string(v));
      const std::string file = Path("v" + std::to_string(v) + ".maz");
      WriteAll(file, AsVersion(doc55, shades, v));
      if (atSetup) {
        Open(true, file);
        Show();
      } else {
        Open();
        Show();
        // A sketch the document's replaces.
        AddSketchNode(kSketchStart, {0, 0});
        AddSketchNode(kSketchPoint, {2, 2});
        CopyBounded(domain->FileData->FileName, file.c_str());
        ASSERT_EQ(domain->LoadDocument(), 0);
        testhooks::ProcessMessages();
      }
      EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
      EXPECT_EQ(domain->LoadedVersion, v);
      EXPECT_EQ(range->MappingItemIndex, 2);
      // The view: saved from 19 on, fitted to the grid's image before.
      if (v > 18) {
        EXPECT_EQ(static_cast<double>(range->ViewCentre.x), 1.5);
        EXPECT_EQ(static_cast<double>(range->ViewCentre.y), -2);
        EXPECT_EQ(static_cast<double>(range->HalfExtents.x), 6.25);
      } else {
        const LdVec2 centre = range->ViewCentre;
        EXPECT_NE(static_cast<double>(range->HalfExtents.x), 6.25);
        range->FitRangeToImage();
        EXPECT_EQ(static_cast<double>(centre.x), static_cast<double>(range->ViewCentre.x));
        EXPECT_EQ(static_cast<double>(centre.y), static_cast<double>(range->ViewCentre.y));
      }
      // Names, fonts, colours and size from 21 on.
      const bool packed = v > 20;
      EXPECT_STREQ(range->AxisNames[0], packed ? "u" : "x");
      EXPECT_STREQ(domain->AxisNames[0], packed ? "x" : "x,u,");
      // A range set up with its domain starts with the domain's font 0,
      // which in older documents is the domain's own.
      EXPECT_EQ(range->FontTable.Sizes[1], packed || atSetup ? domain->FontTable.Sizes[0] : newFontSize);
      if (packed) EXPECT_EQ(range->FontTable.Sizes[1], newFontSize + 5);
      EXPECT_EQ(range->BackgroundColor(), packed ? 0x00123456u : newBackground);
      // The fixture gives a window at its set-up its own drawing area.
      if (atSetup)
        EXPECT_EQ(domain->rangePlacement.width, packed ? newWidth + 33 : newPlacedWidth);
      else
        EXPECT_EQ(range->GetWindowRect().Width(), packed ? newWidth + 33 : newWidth);
      // The sketch from 24 on; an older document has none, nor has the
      // range then.
      EXPECT_EQ(SketchCount(*domain), v > 23 ? 3 : 0);
      EXPECT_EQ(SketchCount(*range), SketchCount(*domain));
      // The grid fields from 54 on; before, the window's grid stays.
      EXPECT_EQ(domain->MapGrid.LineCounts[0], v > 53 ? 7 : newCount);
      EXPECT_EQ(std::abs(domain->Item(0).familySteps), v > 53 ? 7 : newCount);
      Paint(*range);
      Close();
      boxes.clear();
    }
  }
}

// The item editor works in colour roles 6 and 7, the cartesian grid's: a
// document read into an open pair, as the recent-file list reads it, comes
// back with the grid's colours and saves the same bytes; so does the grid
// dialog after an editor ran.
TEST_F(MapperVersionsTest, GridColoursSurviveTheItemEditorAndAReopen) {
  Open();
  Show();
  const int16_t grid[2] = {domain->Item(0).pen.color, domain->Item(1).pen.color};
  NewMap("zz");
  testhooks::AnswerDialog("EQUA218", [](testhooks::DialogDriver& d) { d.Click(1); });
  ASSERT_TRUE(testhooks::SendCommand(domain, 918));
  ASSERT_TRUE(Save(Path("a.maz")));
  Close();
  Open();
  Show();
  CopyBounded(domain->FileData->FileName, Path("a.maz").c_str());
  ASSERT_EQ(domain->LoadDocument(), 0);
  EXPECT_EQ(domain->Item(0).pen.color, grid[0]);
  EXPECT_EQ(domain->Item(1).pen.color, grid[1]);
  ASSERT_TRUE(Save(Path("b.maz")));
  EXPECT_TRUE(ReadAll(Path("a.maz")) == ReadAll(Path("b.maz")));
  // The editor again, then the grid dialog's ok and a switch of the kind
  // there and back.
  testhooks::AnswerDialog("EQUA218", [](testhooks::DialogDriver& d) { d.Click(1); });
  ASSERT_TRUE(testhooks::SendCommand(domain, 918));
  testhooks::AnswerDialog("MAPGRID", [](testhooks::DialogDriver& d) { d.Click(1); });
  ASSERT_TRUE(testhooks::SendCommand(domain, 758));
  EXPECT_EQ(domain->Item(0).pen.color, grid[0]);
  EXPECT_EQ(domain->Item(1).pen.color, grid[1]);
  testhooks::AnswerDialog("EQUA218", [](testhooks::DialogDriver& d) { d.Click(1); });
  ASSERT_TRUE(testhooks::SendCommand(domain, 918));
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  EXPECT_EQ(domain->Item(0).pen.color, grid[0]);
  EXPECT_EQ(domain->Item(1).pen.color, grid[1]);
  EXPECT_TRUE(boxes.empty());
}
