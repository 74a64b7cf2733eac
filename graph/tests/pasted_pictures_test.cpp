// The pasted pictures' document block: written and read back byte for
// byte, the older block without links, and damaged blocks that are refused
// or whose unsound pictures are left out; the anchors of linked pictures.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/tests/export_test_window.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/metafile_dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "shell/binary_io.h"

namespace {

// Checks the picture list in three ways: as a document block in a temporary file, as nodes that
// are anchored and drawn, and as pictures pasted from the clipboard. SmallPicture records one
// filled rectangle, so pictures of different colours have different bytes. The block tests lend
// their file to the window as DocFile and rewind it between steps, because writing and reading go
// on from the current position. The drawing and pasting tests create the window and update its
// view first, since pixel rectangles are converted through that view.
TEnhMetaFile SmallPicture(ColorRef colour) {
  const TRect frame{0, 0, 1000, 500};
  TMetaFileDC dc(nullptr, &frame, "t", "p");
  dc.FillRect({0, 0, 40, 20}, TBrush(colour));
  return dc.Close().metafile;
}

class LinkingWin : public ExportTestWin {
 public:
  // Item 2, for example, is anchored at (20, -1), so a mix-up of items or axes shows in the
  // numbers.
  LdVec2 ItemAnchorPoint(int index) override { return {10.0L * index, -1.0L}; }
};

class PicturesBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    win.DocFile = file;
  }
  // The window outlives this call, so it must let go of the file before the file is closed.
  void TearDown() override {
    win.DocFile = nullptr;
    std::fclose(file);
  }
  // The file's bytes from the start; the position goes back to the start.
  std::vector<uint8_t> Contents() {
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    std::vector<uint8_t> b(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    if (!b.empty()) EXPECT_EQ(std::fread(b.data(), 1, b.size(), file), b.size());
    // Besides going back to the start, a positioning call is what C requires between reading and
    // writing the same stream.
    std::rewind(file);
    return b;
  }
  // A new file is opened instead of overwriting the old one, because a shorter block would leave
  // the old tail behind it. DocFile has to be set again, as the old handle is closed.
  void Replace(const std::vector<uint8_t>& b) {
    std::fclose(file);
    file = std::tmpfile();
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), file);
    std::rewind(file);
    win.DocFile = file;
  }
  // Adds a picture at the end of the list. A negative item means unlinked, and only those pictures
  // are transparent here, so both values of each field get written. The upper y also depends on
  // the item: 3 when unlinked, 6 for item 2.
  void Append(int linked, ColorRef colour) {
    auto node = std::make_unique<PictureNode>();
    node->metafile = SmallPicture(colour);
    node->linkedItem = linked;
    node->transparent = linked < 0;
    node->rect = {1.5L, 2.25L, -3.0L, 4.0L + linked};
    // Walking the owning pointers instead of the nodes makes an empty list and the end of a longer
    // one the same case. The index becomes the number of nodes passed.
    std::unique_ptr<PictureNode>* tail = &list;
    int index = 0;
    while (*tail) {
      tail = &(*tail)->next;
      ++index;
    }
    node->index = index;
    *tail = std::move(node);
  }

  ExportTestWin win;
  std::FILE* file = nullptr;
  std::unique_ptr<PictureNode> list;
};

TEST_F(PicturesBlockTest, ThreePicturesWriteMinusThreeAndReadBackByteForByte) {
  Append(-1, RGB(255, 0, 0));
  Append(2, RGB(0, 255, 0));
  Append(-1, RGB(0, 0, 255));
  ASSERT_TRUE(win.WritePictures(list.get()));
  const std::vector<uint8_t> written = Contents();
  ASSERT_GE(written.size(), 2u);
  // The count is a signed 16-bit value, low byte first: FD FF is -3. The minus sign marks the
  // block whose records hold links, and its absolute value is the number of pictures.
  EXPECT_EQ(static_cast<int16_t>(written[0] | written[1] << 8), -3);

  std::unique_ptr<PictureNode> read;
  ASSERT_TRUE(win.ReadPictures(read));
  int k = 0;
  // The loop runs while either list has a node, so a length mismatch is noticed. The assertion
  // then leaves the test before the step could follow a null pointer.
  for (const PictureNode *a = list.get(), *b = read.get(); a || b; a = a->next.get(), b = b->next.get(), ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->index, k);
    EXPECT_EQ(b->linkedItem, a->linkedItem);
    EXPECT_EQ(b->transparent, a->transparent);
    EXPECT_EQ(b->rect.xmin, a->rect.xmin);
    EXPECT_EQ(b->rect.ymax, a->rect.ymax);
    EXPECT_EQ(b->metafile.Bytes(), a->metafile.Bytes());
  }
  // The second write starts in an empty file, so equal contents also cover the fields not compared
  // above.
  Replace({});
  ASSERT_TRUE(win.WritePictures(read.get()));
  EXPECT_EQ(Contents(), written);
}

TEST_F(PicturesBlockTest, OlderBlockOfTwoReadsBothUnlinked) {
  // A positive count, 2 with the low byte first, marks the older block.
  std::vector<uint8_t> b = {2, 0};
  for (ColorRef c : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
    // Each record is built alone in the file and then collected behind the count. It holds four
    // extended numbers, a flag byte, the size and the metafile bytes, but no link, so the reader
    // has to supply -1.
    Replace({});
    const TEnhMetaFile m = SmallPicture(c);
    for (long double v : {0.0L, 1.0L, 0.0L, 1.0L}) WriteExtended(file, v);
    WriteUInt8(file, 0);
    WriteUInt32LE(file, static_cast<uint32_t>(m.Bytes().size()));
    WriteBytes(file, m.Bytes().data(), m.Bytes().size());
    const std::vector<uint8_t> record = Contents();
    b.insert(b.end(), record.begin(), record.end());
  }
  Replace(b);
  std::unique_ptr<PictureNode> read;
  ASSERT_TRUE(win.ReadPictures(read));
  ASSERT_TRUE(read && read->next);
  EXPECT_FALSE(read->next->next);
  EXPECT_EQ(read->linkedItem, -1);
  EXPECT_EQ(read->next->linkedItem, -1);
  EXPECT_EQ(read->next->index, 1);
}

// Offsets in a block of one picture: the count, then the record.
constexpr size_t kSizeAt = 2 + 81, kBytesAt = 2 + 85;

// The bytes in put overwrite the block from offset at, counted from its start. The member accepted
// is the expected result of ReadPictures, and pictures is the number of nodes it may leave in the
// list.
struct DamageCase {
  const char* name;
  size_t at;
  std::vector<uint8_t> put;
  bool accepted;
  int pictures;
};

class PicturesDamageTest : public PicturesBlockTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PicturesDamageTest, RefusedOrSkippedWithoutHarm) {
  const DamageCase& c = GetParam();
  Append(-1, RGB(255, 0, 0));
  Append(-1, RGB(0, 255, 0));
  ASSERT_TRUE(win.WritePictures(list.get()));
  std::vector<uint8_t> b = Contents();
  // A byte that follows the block: the next block's first.
  b.push_back(0x5A);
  // The block keeps its length, so the second record and the closing 0x5A stay where they were.
  for (size_t i = 0; i < c.put.size(); ++i) b[c.at + i] = c.put[i];
  Replace(b);
  std::unique_ptr<PictureNode> read;
  EXPECT_EQ(win.ReadPictures(read), c.accepted);
  int n = 0;
  for (const PictureNode* p = read.get(); p; p = p->next.get()) ++n;
  EXPECT_EQ(n, c.pictures);
  // A count of zero uses up only its own two bytes, whatever follows.
  if (c.accepted && c.pictures == 0) EXPECT_EQ(std::ftell(file), 2);
  // Leaving a picture out must still step over its bytes. If the position were off, the second
  // picture and the next block would be read from the wrong place.
  if (c.accepted && c.pictures > 0) {
    uint8_t next = 0;
    ASSERT_TRUE(ReadUInt8(file, &next));
    EXPECT_EQ(next, 0x5A);
  }
}

// The sizes are 2147483647 and 4294967295, the latter being -1 if taken as signed. The count 00 80
// is -32768, whose positive value does not fit in 16 bits. The unsound picture has only its
// metafile bytes damaged and its size intact, so the reader can find the second one.
INSTANTIATE_TEST_SUITE_P(
    Blocks, PicturesDamageTest,
    ::testing::Values(DamageCase{"SizeBeyondTheFile", kSizeAt, {0xFF, 0xFF, 0xFF, 0x7F}, false, 0},
                      DamageCase{"SizeAllOnes", kSizeAt, {0xFF, 0xFF, 0xFF, 0xFF}, false, 0},
                      DamageCase{"CountBeyondTheFile", 0, {0x00, 0x80}, false, 0},
                      DamageCase{"UnsoundPictureIsLeftOut", kBytesAt, {0x07, 0, 0, 0}, true, 1},
                      DamageCase{"NoPictures", 0, {0, 0}, true, 0}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

TEST(PictureAnchors, LinkedRectsTurnAbsoluteAndBack) {
  LinkingWin win;
  PictureNode node;
  // The order is xmin, xmax, ymin, ymax. With the anchor (20, -1) the x values become 21 and 22,
  // and the y values 2 and 3.
  node.rect = {1, 2, 3, 4};
  node.linkedItem = 2;
  win.PictureToAbsolute(&node);
  EXPECT_EQ(node.rect.xmin, 21);
  EXPECT_EQ(node.rect.xmax, 22);
  EXPECT_EQ(node.rect.ymin, 2);
  EXPECT_EQ(node.rect.ymax, 3);
  win.PictureToRelative(&node);
  EXPECT_EQ(node.rect.xmin, 1);
  EXPECT_EQ(node.rect.ymax, 4);
  // An unlinked rectangle is absolute already and must not be moved.
  node.linkedItem = -1;
  win.PictureToAbsolute(&node);
  EXPECT_EQ(node.rect.xmin, 1);
}

}  // namespace

namespace {

// An opaque picture gets its background on the screen, but while recording only if the background
// flag is set. A transparent one never gets it in these cases.
struct FillCase {
  uint8_t transparent;
  bool recording;
  uint8_t background;
  bool filled;
};

class PictureFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(PictureFillTest, BackgroundUnderOpaquePicturesOnlyWhereItBelongs) {
  const FillCase& c = GetParam();
  ExportTestWin win;
  ASSERT_TRUE(win.Create());
  testhooks::SetClientSize(&win, 200, 100);
  win.UpdateView();
  auto node = std::make_unique<PictureNode>();
  // A picture that draws nothing: what shows is its background.
  const TRect frame{0, 0, 1000, 500};
  node->metafile = TMetaFileDC(nullptr, &frame, "t", "p").Close().metafile;
  ASSERT_FALSE(node->metafile.IsNull());
  node->transparent = c.transparent;
  // The pixel rectangle spans x 20 to 100 and y 10 to 60, so (50, 30) lies inside it and (150, 80)
  // outside.
  win.ScreenRectToWorld({20, 10, 100, 60}, &node->rect);
  win.PictureList = std::move(node);
  win.EmfRecording = c.recording;
  win.EmfBackground = c.background;
  TBitmap bmp(200, 100);
  const TColor ground = RGB(1, 2, 3);
  bmp.Fill(ground);
  {
    TMemoryDC dc(bmp);
    win.DrawPictures(dc);
  }
  EXPECT_EQ(bmp.GetPixel(50, 30) != ground, c.filled);
  EXPECT_EQ(bmp.GetPixel(150, 80), ground);
  win.EmfRecording = false;
  win.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureFillTest,
                         ::testing::Values(FillCase{0, false, 0, true}, FillCase{1, false, 0, false},
                                           FillCase{0, true, 0, false}, FillCase{0, true, 1, true},
                                           FillCase{1, true, 1, false}));

}  // namespace

namespace {

// Pasting from the clipboard on a screen of 1000 pixels per 250 mm.
class PasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This makes 4 pixels per millimetre, on which the expected sizes below rest.
    testhooks::SetScreenMetrics(1000, 1000, 250, 250, 96, 96);
    // The hook collects the message texts and answers 1, so no box waits for a user. It holds a
    // pointer to this fixture, so TearDown has to remove it.
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    ASSERT_TRUE(win.Create());
    testhooks::SetClientSize(&win, 800, 600);
    win.UpdateView();
  }
  void TearDown() override {
    win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::SetScreenMetrics(0, 0, 0, 0, 0, 0);
  }
  // The frame is in hundredths of a millimetre and decides the pasted size. The small rectangle is
  // only there as content.
  void Clip(const TRect& frame) {
    TMetaFileDC dc(nullptr, &frame, "t", "p");
    dc.FillRect({0, 0, 4, 4}, TBrush(RGB(255, 0, 0)));
    ASSERT_TRUE(TClipboard::SetMetafile(dc.Close().metafile));
  }
  // For an empty list the result is a zero rectangle, so a failed paste shows up as wrong numbers,
  // not as a crash.
  TRect LastRect() {
    PictureNode* p = win.PictureList.get();
    while (p && p->next) p = p->next.get();
    TRect r{};
    if (p) win.WorldRectToScreen(p->rect, &r);
    return r;
  }
  ExportTestWin win;
  std::vector<std::string> boxes;
};

struct PasteCase {
  TRect frame;
  TPoint at;
  bool pasted;
  TSize size;
  const char* error;
};

class PasteSizeTest : public PasteTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteSizeTest, OwnSizeCutToTheAreaOrRefused) {
  const PasteCase& c = GetParam();
  Clip(c.frame);
  win.Modified = 0;
  EXPECT_EQ(win.PasteNewPicture(c.at), c.pasted);
  if (c.pasted) {
    EXPECT_TRUE(boxes.empty());
    const TRect r = LastRect();
    // The rectangle is kept in world units and converted back to pixels here, so one pixel of
    // rounding is allowed.
    EXPECT_NEAR(r.left, c.at.x, 1);
    EXPECT_NEAR(r.top, c.at.y, 1);
    EXPECT_NEAR(r.right - r.left, c.size.cx, 1);
    EXPECT_NEAR(r.bottom - r.top, c.size.cy, 1);
    EXPECT_EQ(win.Modified, 1);
    EXPECT_EQ(win.PictureList->transparent, 1);
    EXPECT_EQ(win.PictureList->linkedItem, -1);
  } else {
    EXPECT_EQ(boxes, std::vector<std::string>{c.error});
    EXPECT_FALSE(win.PictureList);
    EXPECT_EQ(win.Modified, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PasteSizeTest,
    ::testing::Values(PasteCase{{0, 0, 10000, 5000}, {100, 100}, true, {400, 200}, ""},
                      PasteCase{{0, 0, 10000, 5000}, {600, 100}, true, {200, 100}, ""},
                      PasteCase{{0, 0, 10000, 50000}, {100, 100}, true, {100, 500}, ""},
                      // Products past 32 bits.
                      PasteCase{{0, 0, 2000000000, 1000000000}, {0, 0}, true, {800, 400}, ""},
                      PasteCase{{0, 0, 10, 5000}, {100, 100}, false, {}, "dados inconsistentes"},
                      PasteCase{{100, 0, 0, 5000}, {100, 100}, false, {}, "dados inconsistentes"}));

TEST_F(PasteTest, EmptyClipboardSaysSo) {
  // Text alone on the clipboard counts as no picture, with a message different from the one for a
  // bad frame.
  TClipboard::SetText("x");
  EXPECT_FALSE(win.PasteNewPicture({10, 10}));
  EXPECT_EQ(boxes, std::vector<std::string>{"sem gráficos na prancheta"});
}

TEST_F(PasteTest, OverlapHitsTheOlderPicture) {
  Clip({0, 0, 10000, 5000});
  ASSERT_TRUE(win.PasteNewPicture({100, 100}));
  ASSERT_TRUE(win.PasteNewPicture({300, 150}));
  TPoint offset;
  TSize size;
  // The pictures cover x 100 to 500 and 300 to 700, y 100 to 300 and 150 to 350, so this pixel
  // lies in both. The offset is counted from the picture's left edge: 350 - 100 = 250.
  PictureNode* hit = win.PictureAtPixel({350, 200}, &offset, &size);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->index, 0);
  EXPECT_NEAR(offset.x, 250, 1);
  EXPECT_NEAR(size.cx, 400, 1);
  hit = win.PictureAtPixel({650, 300}, nullptr, nullptr);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->index, 1);
  EXPECT_FALSE(win.PictureAtPixel({50, 50}, nullptr, nullptr));
  win.RemovePicture(win.PictureList.get());
  ASSERT_TRUE(win.PictureList);
  // Removing a picture does not renumber the others, so an index is not a position in the list.
  EXPECT_EQ(win.PictureList->index, 1);
  EXPECT_FALSE(win.PictureList->next);
}

}  // namespace
