/*
 * Turns bitmap files into TBitmap objects and back. ReadBmpFile reads a first block, lets
 * StatedBmpBytes work out from the headers how many bytes the picture needs, reads no further than
 * that and hands the buffer to DecodeBmp. DecodeBmp repeats the header checks, since it can also
 * be called directly, and makes the exact range checks before it touches table or pixels. In the
 * other direction EncodeBmp builds the whole file in memory and WriteBmpFile passes it to a
 * TSafeFile.
 */
#include "platform/bmp_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/safe_file.h"
#include "platform/system.h"
#include "platform/user_file.h"

namespace {

constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 27;  // 128 megapixels
constexpr size_t kMaxFile = size_t{1} << 30;

// Every field read is checked against the bytes the file has: a read past
// the end gives 0 and marks the file as damaged.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Compared by subtraction so that a huge at or n cannot wrap round; the first test keeps size_ -
  // at from going below zero. With 100 bytes, at 96 allows n 4 but not 5.
  bool Has(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }
  bool Failed() const { return failed_; }
  uint32_t U32(size_t at) {
    if (!Check(at, 4)) return 0;
    return static_cast<uint32_t>(data_[at]) | (static_cast<uint32_t>(data_[at + 1]) << 8) |
           (static_cast<uint32_t>(data_[at + 2]) << 16) | (static_cast<uint32_t>(data_[at + 3]) << 24);
  }
  int32_t I32(size_t at) { return static_cast<int32_t>(U32(at)); }
  uint16_t U16(size_t at) {
    if (!Check(at, 2)) return 0;
    return static_cast<uint16_t>(data_[at] | (static_cast<unsigned>(data_[at + 1]) << 8));
  }
  int16_t I16(size_t at) { return static_cast<int16_t>(U16(at)); }
  // Callers check the range with Has first.
  const uint8_t* At(size_t at) const { return data_ + at; }

 private:
  bool Check(size_t at, size_t n) {
    if (Has(at, n)) return true;
    failed_ = true;
    return false;
  }
  // Borrowed: the buffer must outlive the reader.
  const uint8_t* data_;
  size_t size_;
  // Never reset, so a run of field reads can be checked once at its end.
  bool failed_ = false;
};

// A colour mask: where its bits are and how many.
struct Mask {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Finds the lowest set bit, then counts the unbroken run above it: 0x03E0 gives shift 5 and bits
  // 5. Zero must leave first, as the search for a set bit would have nothing to stop at.
  explicit Mask(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1u)) ++bits;
  }
  // Scales a channel to 0..255, rounded to nearest: for five bits, 31 gives 255 and 16 gives (4080
  // + 15) / 31 = 132. The product is 64-bit because wide masks would overflow 32, and a full
  // 32-bit mask has its own maximum because shifting by 32 is undefined.
  int Channel(uint32_t v) const {
    if (!mask || bits == 0) return 0;
    uint32_t c = (v & mask) >> shift;
    uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    return static_cast<int>((static_cast<uint64_t>(c) * 255u + max / 2) / max);
  }
};

void PutU16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}

void PutU32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

}  // namespace

// Every refusal returns before the last assignment, so *out keeps its old picture unless the
// result is 0.
int DecodeBmp(const uint8_t* data, size_t size, TBitmap* out) {
  Reader r(data, size);
  if (!data || !r.Has(0, 14 + 12) || data[0] != 'B' || data[1] != 'M') return 11;
  uint32_t offBits = r.U32(10);
  uint32_t headerSize = r.U32(14);
  int64_t width = 0, height = 0;
  int bitCount = 0;
  uint32_t compression = 0, colorsUsed = 0;
  size_t tableAt = 0;
  int tableEntry = 4;
  Mask red, green, blue;
  bool masks = false;
  if (headerSize == 12) {  // the old core header
    width = r.U16(18);
    height = r.I16(20);
    if (r.U16(22) != 1) return 11;
    bitCount = r.U16(24);
    tableAt = 14 + 12;
    tableEntry = 3;
  } else if (headerSize >= 40 && headerSize <= 4096) {
    if (!r.Has(14, headerSize)) return 11;
    width = r.I32(18);
    height = r.I32(22);
    if (r.U16(26) != 1) return 11;
    bitCount = r.U16(28);
    compression = r.U32(30);
    colorsUsed = r.U32(46);
    tableAt = 14 + headerSize;
    if (compression == 3 || compression == 6) {  // colour masks
      // The three masks follow the first 40 bytes of the header, inside a
      // longer header or after a shorter one.
      size_t at = 14 + 40;
      if (!r.Has(at, 12)) return 11;
      // After a 40-byte header the masks push the table from 54 to 66; a 108-byte header already
      // contains them and its table stays at 122.
      tableAt = std::max(tableAt, at + 12);
      red = Mask(r.U32(at));
      green = Mask(r.U32(at + 4));
      blue = Mask(r.U32(at + 8));
      masks = true;
    } else if (compression != 0) {
      return 11;  // run-length and embedded pictures are not taken
    }
  } else {
    return 11;
  }
  if (r.Failed()) return 11;
  // A negative height means rows stored from the top. In 64 bits even the lowest 32-bit value can
  // be negated.
  bool topDown = height < 0;
  if (topDown) height = -height;
  // The side limits are tested before the product, which therefore stays at or below 2^30.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) return 11;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return 11;
  if (masks && bitCount != 16 && bitCount != 32) return 11;
  // Without masks, 16-bit pixels hold five bits per colour and the top bit is ignored.
  if (!masks && bitCount == 16) {
    red = Mask(0x7C00);
    green = Mask(0x03E0);
    blue = Mask(0x001F);
    masks = true;
  }

  std::vector<uint32_t> palette;
  if (bitCount <= 8) {
    size_t n = colorsUsed == 0 ? (size_t{1} << bitCount) : std::min<size_t>(colorsUsed, size_t{1} << bitCount);
    if (!r.Has(tableAt, n * static_cast<size_t>(tableEntry))) return 11;
    // Sized for every index the pixels can hold, even when the file lists fewer colours: an 8-bit
    // picture with 16 entries gets black for 16 to 255, and the lookups below need no check.
    palette.resize(size_t{1} << bitCount, RGB(0, 0, 0));
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* e = r.At(tableAt + i * static_cast<size_t>(tableEntry));
      palette[i] = RGB(e[2], e[1], e[0]);
    }
  }

  // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, so 4 units or 16
  // bytes.
  size_t rowBytes = ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
  size_t pixelsAt = offBits;
  if (pixelsAt < 14 + 12 || !r.Has(pixelsAt, rowBytes * static_cast<size_t>(height))) {
    // Some writers leave the offset out: the pixels follow the table.
    pixelsAt = tableAt + palette.size() * static_cast<size_t>(tableEntry);
    if (bitCount > 8) pixelsAt = tableAt;
    if (!r.Has(pixelsAt, rowBytes * static_cast<size_t>(height))) return 11;
  }

  TBitmap bmp(static_cast<int>(width), static_cast<int>(height));
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* p = r.At(pixelsAt + static_cast<size_t>(row) * rowBytes);
    // Bottom-up files start with the lowest row: at height 3, row 0 goes to y 2.
    int y = static_cast<int>(topDown ? row : height - 1 - row);
    for (int x = 0; x < width; ++x) {
      TColor c = 0;
      switch (bitCount) {
        // The leftmost pixel is the highest bit: x 10 is bit 5 of byte 1. At 4 bits, even x takes
        // the high half.
        case 1: c = palette[(p[x >> 3] >> (7 - (x & 7))) & 1u]; break;
        case 4: c = palette[(p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15u]; break;
        case 8: c = palette[p[x]]; break;
        case 16: {
          uint32_t v = static_cast<uint32_t>(p[2 * x] | (p[2 * x + 1] << 8));
          c = RGB(red.Channel(v), green.Channel(v), blue.Channel(v));
          break;
        }
        case 24: c = RGB(p[3 * x + 2], p[3 * x + 1], p[3 * x]); break;
        case 32: {
          const uint8_t* q = p + 4 * x;
          if (masks) {
            uint32_t v = static_cast<uint32_t>(q[0]) | (static_cast<uint32_t>(q[1]) << 8) |
                         (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[3]) << 24);
            c = RGB(red.Channel(v), green.Channel(v), blue.Channel(v));
          } else {
            c = RGB(q[2], q[1], q[0]);
          }
          break;
        }
      }
      bmp.SetPixel(x, y, c);
    }
  }
  *out = std::move(bmp);
  return 0;
}

namespace {

// The bytes a file's headers say its picture needs (headers, table and
// pixels), or 0 when the headers are refused or the picture would pass the
// drawing budget; head holds the file's first bytes.
size_t StatedBmpBytes(const uint8_t* head, size_t n) {
  // The result is a reading limit, not a proof that the file is sound: it may exceed the real
  // length, and DecodeBmp does the strict checks on what was read.
  Reader r(head, n);
  if (!r.Has(0, 14 + 12) || head[0] != 'B' || head[1] != 'M') return 0;
  const uint32_t offBits = r.U32(10), headerSize = r.U32(14);
  int64_t width = 0, height = 0;
  int bitCount = 0;
  size_t tableAt = 0, tableBytes = 0;
  if (headerSize == 12) {
    width = r.U16(18);
    height = r.I16(20);
    bitCount = r.U16(24);
    tableAt = 14 + 12;
    if (bitCount <= 8) tableBytes = (size_t{1} << std::min(bitCount, 8)) * 3;
  } else if (headerSize >= 40 && headerSize <= 4096) {
    width = r.I32(18);
    height = r.I32(22);
    bitCount = r.U16(28);
    tableAt = 14 + headerSize + 12;  // room for the colour masks
    if (bitCount <= 8) tableBytes = (size_t{1} << std::min(bitCount, 8)) * 4;
  } else {
    return 0;
  }
  if (r.Failed()) return 0;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) return 0;
  if (bitCount < 1 || bitCount > 32) return 0;
  // Four bytes per pixel are counted whatever the file's depth, so a small 1-bit file can still be
  // refused for its size once drawn.
  if (static_cast<unsigned long long>(width * height) * 4 > DrawingMemoryBudget()) return 0;
  const size_t rowBytes = ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
  const size_t pixels = rowBytes * static_cast<size_t>(height);
  if (pixels > kMaxFile) return 0;
  // The pixels at the stated offset, or right after the table when that
  // offset lies past any picture this reader takes.
  size_t start = std::max<size_t>(offBits, tableAt + tableBytes);
  // pixels is at most kMaxFile here, so the subtraction cannot wrap.
  if (start > kMaxFile - pixels) start = tableAt + tableBytes;
  return start + pixels;
}

}  // namespace

int ReadBmpFile(const char* path, TBitmap* out) {
  int error = 0;
  std::FILE* f = OpenUserFile(path, &error);
  if (!f) return error;
  // The headers are judged before anything else is read.
  std::vector<uint8_t> data(14 + 4096 + 12 + 256 * 4);
  // The block has room for the longest header accepted, the masks and 256 table entries, 5146
  // bytes. It is cut to what was read, so a short file does not appear to continue with zeros.
  data.resize(std::fread(data.data(), 1, data.size(), f));
  const size_t stated = StatedBmpBytes(data.data(), data.size());
  bool failed = stated == 0;
  uint8_t buf[65536];
  while (!failed && data.size() < stated) {
    const size_t n = std::fread(buf, 1, std::min(sizeof buf, stated - data.size()), f);
    // An early end is not refused here; DecodeBmp decides whether the pixels are complete.
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  // Tells a read error from a plain end of file, and must be asked before the file is closed.
  failed = failed || std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return 11;
  return DecodeBmp(data.data(), data.size(), out);
}

std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap) {
  std::vector<uint8_t> v;
  if (bitmap.IsNull()) return v;
  uint32_t w = static_cast<uint32_t>(bitmap.Width()), h = static_cast<uint32_t>(bitmap.Height());
  // Rounds up to a multiple of four: width 5 gives 15 bytes, stored as 16.
  uint32_t rowBytes = (w * 3 + 3) / 4 * 4;
  uint32_t imageBytes = rowBytes * h;
  v.reserve(54 + imageBytes);
  v.push_back('B');
  v.push_back('M');
  PutU32(v, 54 + imageBytes);
  PutU16(v, 0);
  PutU16(v, 0);
  PutU32(v, 54);
  PutU32(v, 40);
  PutU32(v, w);
  // Written positive, which states bottom-up order; the loop below must keep to it.
  PutU32(v, h);
  PutU16(v, 1);
  PutU16(v, 24);
  PutU32(v, 0);
  PutU32(v, imageBytes);
  PutU32(v, 3780);  // 96 dots per inch
  PutU32(v, 3780);
  PutU32(v, 0);
  PutU32(v, 0);
  for (uint32_t row = 0; row < h; ++row) {
    int y = static_cast<int>(h - 1 - row);
    for (uint32_t x = 0; x < w; ++x) {
      TColor c = bitmap.GetPixel(static_cast<int>(x), y);
      v.push_back(static_cast<uint8_t>(GetBValue(c)));
      v.push_back(static_cast<uint8_t>(GetGValue(c)));
      v.push_back(static_cast<uint8_t>(GetRValue(c)));
    }
    for (uint32_t k = w * 3; k < rowBytes; ++k) v.push_back(0);
  }
  return v;
}

bool WriteBmpFile(const char* path, const TBitmap& bitmap) {
  if (!path || bitmap.IsNull()) return false;
  std::vector<uint8_t> bytes = EncodeBmp(bitmap);
  TSafeFile file(path);
  if (!file.File()) return false;
  // A short write returns before Commit, which is what puts the new file in place.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.File()) != bytes.size()) return false;
  return file.Commit();
}
