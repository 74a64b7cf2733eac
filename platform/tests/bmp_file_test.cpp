// Bitmap files and the clipboard.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bmp_file.h"
#include "platform/clipboard.h"
#include "platform/gdi_objects.h"
#include "platform/testing/blocking_files.h"

namespace {

// KURVATA_TEST_HOME must be set, as the shared main does, because a null pointer cannot become a
// std::string. Only the config folder is emptied between tests, so files made here stay until a
// test removes them.
std::string TempPath(const char* name) { return std::string(std::getenv("KURVATA_TEST_HOME")) + "/" + name; }

// Fills the picture row by row from a linear congruential generator, so the same size and seed
// give the same pixels again and tests can rebuild the expected picture instead of keeping it.
TBitmap Noise(int w, int h, unsigned seed) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      // The lowest bits of such a generator repeat after a few steps, so the low byte is dropped
      // and the 24 bits above it become the colour.
      b.SetPixel(x, y, (seed >> 8) & 0xFFFFFFu);
    }
  return b;
}

// Appends the low 16 bits, low byte first, as bitmap files store their numbers.
void Put16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
// Low byte first as well: 0x00FF0000 is appended as 00 00 FF 00.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A file as other programs write them, built field by field.
std::vector<uint8_t> Header(int32_t w, int32_t h, int bits, uint32_t compression, uint32_t colors, uint32_t offBits) {
  // Gives 14 bytes of file header and 40 of info header, 54 in all; the caller appends palette and
  // pixels and must pass an offBits that agrees with them. The file size and image size fields
  // stay 0.
  std::vector<uint8_t> v = {'B', 'M'};
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, offBits);
  Put32(v, 40);
  Put32(v, static_cast<uint32_t>(w));
  // A negative height, which marks rows stored top-down, keeps its two's complement bits: -2 is
  // written as 0xFFFFFFFE.
  Put32(v, static_cast<uint32_t>(h));
  Put16(v, 1);
  Put16(v, static_cast<unsigned>(bits));
  Put32(v, compression);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, colors);
  Put32(v, 0);
  return v;
}

TEST(BmpFile, WrittenAndReadBackIsTheSamePicture) {
  // Rows are padded to four bytes, and widths 1 to 4 need 1, 2, 3 and 0 bytes of padding, so each
  // possible padding occurs.
  for (int w : {1, 2, 3, 4, 5, 37}) {
    TBitmap b = Noise(w, 7, static_cast<unsigned>(w));
    std::string path = TempPath("round.bmp");
    ASSERT_TRUE(WriteBmpFile(path.c_str(), b));
    TBitmap back;
    ASSERT_EQ(ReadBmpFile(path.c_str(), &back), 0);
    EXPECT_TRUE(back == b) << w;
  }
}

TEST(BmpFile, TwentyFourBitLayout) {
  TBitmap b(3, 2);
  b.SetPixel(0, 0, RGB(1, 2, 3));    // top left: the last row of the file
  b.SetPixel(2, 1, RGB(10, 20, 30));  // bottom right: the first row
  std::vector<uint8_t> v = EncodeBmp(b);
  // Three pixels take 9 bytes, padded to 12 for each of the two rows, after 54 bytes of headers:
  // 78 in all.
  ASSERT_EQ(v.size(), 54u + 2 * 12);
  EXPECT_EQ(v[0], 'B');
  EXPECT_EQ(v[1], 'M');
  EXPECT_EQ(v[2] | (v[3] << 8), 54 + 24);
  EXPECT_EQ(v[10], 54);
  EXPECT_EQ(v[14], 40);
  EXPECT_EQ(v[18], 3);
  EXPECT_EQ(v[22], 2);
  EXPECT_EQ(v[28], 24);
  // Row 0 of the file is the bottom row: pixel (2, 1) at bytes 6..8, as B, G, R.
  EXPECT_EQ(v[54 + 6], 30);
  EXPECT_EQ(v[54 + 7], 20);
  EXPECT_EQ(v[54 + 8], 10);
  EXPECT_EQ(v[54 + 9], 0);  // padding to four bytes
  // The second stored row starts 12 bytes on and is the top one, so it begins with pixel (0, 0),
  // blue first.
  EXPECT_EQ(v[54 + 12], 3);
  EXPECT_EQ(v[54 + 13], 2);
  EXPECT_EQ(v[54 + 14], 1);
}

TEST(BmpFile, ReadsPaletteAndTopDownFiles) {
  // 8 bits, two colours, 3 x 2, bottom-up.
  std::vector<uint8_t> f = Header(3, 2, 8, 0, 2, 14 + 40 + 8);
  Put32(f, 0x00FF0000);  // blue, green, red, 0: red is entry 0
  Put32(f, 0x000000FF);
  // One palette index per pixel and one byte of padding: blue, red, blue. This row comes first in
  // the file but is y = 1 in the picture.
  f.insert(f.end(), {1, 0, 1, 0});  // bottom row
  f.insert(f.end(), {0, 0, 1, 0});  // top row
  TBitmap b;
  ASSERT_EQ(DecodeBmp(f.data(), f.size(), &b), 0);
  EXPECT_EQ(b.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(b.GetPixel(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(b.GetPixel(0, 1), RGB(0, 0, 255));
  EXPECT_EQ(b.GetPixel(1, 1), RGB(255, 0, 0));
  // 32 bits, top-down (negative height).
  std::vector<uint8_t> g = Header(2, -2, 32, 0, 0, 54);
  // With rows stored top-down the first eight bytes are y = 0. Each pixel is blue, green, red and
  // an unused byte, so 1, 2, 3 reads as RGB(3, 2, 1).
  g.insert(g.end(), {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0});
  ASSERT_EQ(DecodeBmp(g.data(), g.size(), &b), 0);
  EXPECT_EQ(b.GetPixel(0, 0), RGB(3, 2, 1));
  EXPECT_EQ(b.GetPixel(1, 1), RGB(12, 11, 10));
  // 1 bit.
  std::vector<uint8_t> m = Header(9, 1, 1, 0, 0, 14 + 40 + 8);
  // The header gives 0 colours, which means the full palette for the depth: two entries at 1 bit.
  Put32(m, 0);
  Put32(m, 0x00FFFFFF);
  // The leftmost pixel is the highest bit: 0xA0 is 10100000, so pixels 0 and 2 are white. The
  // ninth pixel is the top bit of the second byte, and two more bytes pad the row.
  m.insert(m.end(), {0xA0, 0x80, 0, 0});
  ASSERT_EQ(DecodeBmp(m.data(), m.size(), &b), 0);
  EXPECT_EQ(b.GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(b.GetPixel(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(b.GetPixel(2, 0), RGB(255, 255, 255));
  EXPECT_EQ(b.GetPixel(8, 0), RGB(255, 255, 255));
}

// Starts from a good 4 x 4 file of 102 bytes and damages it in one way per case; each must give
// code 11, the refusal of the contents, while a missing file gives 2.
TEST(BmpFile, DamagedOrForeignFilesAreRefused) {
  std::vector<uint8_t> good = EncodeBmp(Noise(4, 4, 1));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not a bitmap", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 5)});
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 54)});
  // Returns a copy of the good file with the four bytes from offset at replaced, low byte first;
  // at must leave room for all four.
  auto patched = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> v = good;
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return v;
  };
  cases.push_back({"huge width", patched(18, 0x7FFFFFFF)});
  cases.push_back({"zero height", patched(22, 0)});
  cases.push_back({"run-length", patched(30, 1)});
  cases.push_back({"odd depth", patched(28, 0x00010007)});
  // Added to the 14 bytes of file header in 32 bits, this size wraps round to 13, so a bounds
  // check done that way would let it pass.
  cases.push_back({"header size", patched(14, 0xFFFFFFFF)});
  for (const Case& c : cases) {
    TBitmap b;
    EXPECT_EQ(DecodeBmp(c.bytes.data(), c.bytes.size(), &b), 11) << c.what;
  }
  TBitmap b;
  EXPECT_EQ(ReadBmpFile(TempPath("no-such-picture.bmp").c_str(), &b), 2);
}

std::vector<uint8_t> FromHex(const char* hex) {
  std::vector<uint8_t> v;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) v.push_back(static_cast<uint8_t>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
  return v;
}

// Decoded from a heap copy of exactly its size, so that any read past the
// end is caught.
int DecodeExact(const std::vector<uint8_t>& bytes, TBitmap* out) {
  // A vector can have spare capacity behind its bytes, where a memory checker may miss a stray
  // read; this block ends with the data. Empty input gets a block of one byte but is still passed
  // as size 0.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
  std::copy(bytes.begin(), bytes.end(), copy.get());
  return DecodeBmp(copy.get(), bytes.size(), out);
}

// A 2 x 1 picture of 32 bits with colour masks and an info header of
// headerSize bytes; the masks follow the first 40 bytes of the header.
std::vector<uint8_t> MaskedFile(uint32_t headerSize) {
  std::vector<uint8_t> v = {'B', 'M'};
  Put32(v, 0);
  Put32(v, 0);
  // The masks end 52 bytes into the info header, so pixels start at 66 for header sizes up to 52
  // and behind the whole header for larger ones, such as 138 for 124.
  uint32_t pixelsAt = 14 + std::max<uint32_t>(headerSize, 52);
  Put32(v, pixelsAt);
  Put32(v, headerSize);
  Put32(v, 2);
  Put32(v, 1);
  Put16(v, 1);
  Put16(v, 32);
  // Compression 3 says that colour masks tell where each channel lies in a pixel.
  Put32(v, 3);
  for (int i = 0; i < 5; ++i) Put32(v, 0);
  Put32(v, 0x0000FF00);  // red in the second byte
  Put32(v, 0x00FF0000);  // green in the third
  Put32(v, 0xFF000000);  // blue in the fourth
  // Headers longer than 52 bytes are filled up with zeros; for the others the vector already has
  // this length.
  v.resize(pixelsAt, 0);
  // The first pixel reads as 0x33221100, low byte first, so the masks pick red 0x11, green 0x22
  // and blue 0x33; its lowest byte belongs to no channel.
  for (uint8_t b : {0x00, 0x11, 0x22, 0x33, 0x00, 0xAA, 0xBB, 0xCC}) v.push_back(b);
  return v;
}

TEST(BmpFile, EveryFieldIsReadWithinTheFile) {
  // An info header of 41 bytes whose masks would lie past the end.
  std::vector<uint8_t> short41 = FromHex(
      "424d370000000000000037000000290000000100000001000000010020000300000000000000c40e0000c40e0000000000000000000000");
  // The masks would start at byte 54, where a single byte is left of the twelve they need.
  ASSERT_EQ(short41.size(), 55u);
  TBitmap b;
  EXPECT_EQ(DecodeExact(short41, &b), 11);

  // Sizes from 40 to 51 leave the masks partly or wholly behind the stated header, while from 52
  // on they lie inside it; the colours must come out the same.
  for (uint32_t headerSize : {40u, 41u, 44u, 51u, 52u, 56u, 64u, 108u, 124u}) {
    std::vector<uint8_t> whole = MaskedFile(headerSize);
    TBitmap full;
    ASSERT_EQ(DecodeExact(whole, &full), 0) << headerSize;
    EXPECT_EQ(full.GetPixel(0, 0), RGB(0x11, 0x22, 0x33)) << headerSize;
    EXPECT_EQ(full.GetPixel(1, 0), RGB(0xAA, 0xBB, 0xCC)) << headerSize;
    // Every shorter file is refused, whatever it lacks.
    for (size_t n = 0; n < whole.size(); ++n) {
      // The pixels are the last eight bytes, with no padding, so even a cut of one byte loses part
      // of the picture.
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      TBitmap part;
      EXPECT_EQ(DecodeExact(cut, &part), 11) << headerSize << " cut to " << n;
    }
  }
}

TEST(BmpFile, OnlyRegularFilesAreRead) {
  std::string fifo = TempPath("picture-fifo.bmp");
  ASSERT_TRUE(testing_files::MakeFifo(fifo));
  TBitmap b;
  // Must be running before the read, since a reader that blocks would never get to a later line.
  testing_files::FifoWatchdog watchdog(fifo);
  EXPECT_EQ(ReadBmpFile(fifo.c_str(), &b), 11);
  EXPECT_FALSE(watchdog.Stop()) << "the reader waited on the FIFO";
  // On Linux a folder can be opened for reading although its bytes cannot be read, so a successful
  // open alone proves nothing.
  EXPECT_EQ(ReadBmpFile(std::getenv("KURVATA_TEST_HOME"), &b), 11);  // a folder
}

// The bytes this process has read from files so far.
long long BytesReadSoFar() {
  std::FILE* f = std::fopen("/proc/self/io", "r");
  if (!f) return -1;
  char key[64];
  long long value = -1, read = -1;
  // The rchar line counts bytes handed over by read calls, from the cache or the disk, including
  // those of this file itself. The result stays -1 when the line is not found.
  while (std::fscanf(f, "%63s %lld", key, &value) == 2)
    if (std::string(key) == "rchar:") read = value;
  std::fclose(f);
  return read;
}

// A sparse file of 2 GiB that starts with the bytes.
std::string HugeFile(const char* name, const std::vector<uint8_t>& head) {
  const std::string path = TempPath(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  if (!head.empty()) std::fwrite(head.data(), 1, head.size(), f);
  std::fclose(f);
  // Extending a file this way adds zeros that take no disk space. The size is 2147483648, one more
  // than a signed 32-bit number holds, hence the LL. A failure gives an empty path.
  if (truncate(path.c_str(), 2LL << 30) != 0) return "";
  return path;
}

TEST(BmpFile, AHugeFileIsJudgedByItsHeadersBeforeItsPixelsAreRead) {
  std::vector<uint8_t> small = EncodeBmp(Noise(4, 4, 3));
  // Headers of a picture past the pixel limit: 30000 x 30000 at 32 bits.
  std::vector<uint8_t> huge = Header(30000, 30000, 32, 0, 0, 54);
  struct Case {
    const char* what;
    std::vector<uint8_t> head;
    int code;
  };
  const Case cases[] = {
      {"no headers at all", {}, 11},
      {"a picture too large", huge, 11},
      // A small picture with a long tail: what the headers state is read.
      {"a small picture", small, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = HugeFile("huge.bmp", c.head);
    ASSERT_FALSE(path.empty());
    const long long before = BytesReadSoFar();
    ASSERT_GE(before, 0);
    TBitmap b;
    EXPECT_EQ(ReadBmpFile(path.c_str(), &b), c.code);
    // The limit of 1 MiB leaves room for buffered reads and for the counter's own, yet is 2048
    // times smaller than the file.
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    if (c.code == 0) {
      ASSERT_EQ(b.Width(), 4);
      // The same size and seed rebuild the picture that was encoded, so one pixel can be compared
      // with it.
      EXPECT_EQ(b.GetPixel(3, 2), Noise(4, 4, 3).GetPixel(3, 2));
    }
    std::remove(path.c_str());
  }
}

TEST(BmpFile, FailedWriteKeepsTheOldFile) {
  std::string path = TempPath("keep.bmp");
  TBitmap one = Noise(5, 5, 1);
  ASSERT_TRUE(WriteBmpFile(path.c_str(), one));
  EXPECT_FALSE(WriteBmpFile(TempPath("no-such-folder/x.bmp").c_str(), one));
  // Of the failing writes this one alone aims at the existing file, so it is the one that could
  // have damaged it.
  EXPECT_FALSE(WriteBmpFile(path.c_str(), TBitmap()));
  std::string folder = TempPath("locked");
  mkdir(folder.c_str(), 0500);
  // Root may write despite the folder's mode 0500, so the write would succeed there and the check
  // is left out.
  if (geteuid() != 0) {
    EXPECT_FALSE(WriteBmpFile((folder + "/x.bmp").c_str(), one));
  }
  TBitmap back;
  ASSERT_EQ(ReadBmpFile(path.c_str(), &back), 0);
  EXPECT_TRUE(back == one);
}

TEST(Clipboard, TextAndBitmapsRoundTrip) {
  ASSERT_TRUE(TClipboard::SetText("ação π"));
  EXPECT_TRUE(TClipboard::HasText());
  EXPECT_EQ(TClipboard::GetText(), "ação π");
  TBitmap b = Noise(6, 4, 9);
  ASSERT_TRUE(TClipboard::SetBitmap(b));
  EXPECT_TRUE(TClipboard::HasBitmap());
  EXPECT_TRUE(TClipboard::GetBitmap() == b);
  // New text must replace the whole clipboard content: the earlier bitmap is gone, and asking for
  // it gives a null one instead of the old picture.
  ASSERT_TRUE(TClipboard::SetText("x"));
  EXPECT_FALSE(TClipboard::HasBitmap());
  EXPECT_TRUE(TClipboard::GetBitmap().IsNull());
}

}  // namespace
