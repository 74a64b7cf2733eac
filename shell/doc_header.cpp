/*
 * Stores a window's placement, print layout, fonts and colours at the start of a document and
 * loads them back. Both directions use the window's open DocFile and must keep the same block
 * order, since the blocks carry no tags and only the palette has a stored length. The reader fills
 * the window as it goes, so a file cut short leaves the earlier parts applied. Its result is the
 * file's version word, which DocHeaderVersionCode compares with the supported one.
 */
#include "shell/doc_header.h"

#include <algorithm>
#include <cstring>

#include "platform/dc.h"
#include "platform/user_file.h"
#include "shell/binary_io.h"
#include "shell/dvk_win.h"

namespace {

// Lengths are stored as whole hundredths: 1.5 becomes 150, and the reader multiplies by 0.01.
int32_t Hundredths(long double inches) { return RoundToInt(inches * 100.0L); }

// i counts words, not bytes. The bytes 2C 01 00 00 give 300.
int32_t WordAt(const uint8_t* p, int i) {
  p += 4 * i;
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

void WriteDocHeader(TDvkWin* w, int32_t kind) {
  std::FILE* f = w->DocFile;
  if (!f) return;
  TRect r = w->GetWindowRect();
  const TPrintLayout& pl = w->PrintLayout;
  // ReadDocHeader picks these by position, for instance 8 for the palette count and 19 for the
  // settings revision, so their order is part of the format. A kind below 1 stores the window's
  // own.
  const int32_t words[kHeaderWordCount] = {
      kind >= 1 ? kind : w->DocumentKind,
      w->FormatVersion,
      r.left,
      r.top,
      r.Width(),
      r.Height(),
      w->IsZoomed() ? 1 : 0,
      w->ColorEditsModify ? 1 : 0,
      kPaletteSize,
      Hundredths(pl.PrintInterval),
      Hundredths(pl.PrintWidth),
      Hundredths(pl.PrintLeft),
      Hundredths(pl.PrintTop),
      pl.PrintFrame ? 1 : 0,
      pl.ColourPrinter ? 1 : 0,
      10,
      15,
      kPaletteMarker1,
      kPaletteMarker2,
      w->SettingsRevision,
  };
  for (int32_t v : words) WriteInt32LE(f, v);
  for (int32_t size : w->FontTable.Sizes) WriteInt32LE(f, size);
  for (const LOGFONT& lf : w->FontTable.Fonts) {
    uint8_t b[LOGFONT_BYTES];
    LogFontToBytes(lf, b);
    WriteBytes(f, b, LOGFONT_BYTES);
  }
  for (ColorRef c : w->FontTable.Colors) WriteUInt32LE(f, c);
  const uint8_t reserved[68] = {};
  WriteBytes(f, reserved, sizeof reserved);
  for (int16_t index : w->ColourIndexTable) WriteInt16LE(f, index);
  for (ColorRef c : w->Palette) WriteUInt32LE(f, c);
}

// A missing file, a short head or another kind gives 0, the last two with the file closed. Later
// exits return the version and leave the file open where reading stopped.
int32_t ReadDocHeader(TDvkWin* w) {
  std::FILE* f = w->DocFile;
  if (!f) return 0;
  uint8_t head[4 * kHeaderWordCount];
  if (!ReadBytes(f, head, sizeof head) || WordAt(head, 0) != w->DocumentKind) {
    w->CloseDocFile();
    return 0;
  }
  int32_t word[kHeaderWordCount];
  for (int i = 0; i < kHeaderWordCount; ++i) word[i] = WordAt(head, i);
  w->FileSettingsRevision = word[19];

  // A placement that leaves the screen starts 50 pixels from its edge.
  int64_t screenW = ScreenDeviceCaps(HORZRES), screenH = ScreenDeviceCaps(VERTRES);
  int32_t left = word[2], top = word[3], width = word[4], height = word[5];
  // The 64-bit sum cannot overflow on extreme file values. On a screen 1920 wide, left 1500 and
  // width 600 reach 2100, so left becomes 50; the width is kept.
  if (int64_t{left} + width > screenW) left = 50;
  if (int64_t{top} + height > screenH) top = 50;
  SetPlacement(&w->WinPlacement, left, top, width, height, word[6] != 0 ? 1 : 0);

  w->ColorEditsModify = word[7] != 0;
  TPrintLayout& pl = w->PrintLayout;
  // A stored 0 stands for minus one centimetre, about -0.39 inch.
  pl.PrintInterval = word[9] == 0 ? -1.0L / 2.54L : word[9] * 0.01L;
  pl.PrintWidth = word[10] * 0.01L;
  pl.PrintLeft = word[11] * 0.01L;
  pl.PrintTop = word[12] * 0.01L;
  pl.PrintFrame = word[13] != 0 ? 1 : 0;
  pl.ColourPrinter = word[14] != 0 ? 1 : 0;
  bool paletteValid = word[17] == kPaletteMarker1 && word[18] == kPaletteMarker2;

  // Each block is taken only when the file holds it whole.
  uint8_t block[kFontCount * LOGFONT_BYTES];
  // The buffer is sized for the fonts and reused for the smaller blocks; a block added here must
  // fit it.
  if (!ReadBytes(f, block, 4 * kFontCount)) return word[1];
  for (int i = 0; i < kFontCount; ++i) w->FontTable.Sizes[i] = WordAt(block, i);
  const bool fonts = ReadBytes(f, block, kFontCount * LOGFONT_BYTES);
  if (fonts)
    for (int i = 0; i < kFontCount; ++i) LogFontFromBytes(block + i * LOGFONT_BYTES, &w->FontTable.Fonts[i]);
  // Runs even without fonts, because the sizes have already been replaced.
  w->CheckFontTable();
  if (!fonts) return word[1];
  if (!ReadBytes(f, block, 4 * kFontCount)) return word[1];
  // Drops the top byte, keeping the 24 colour bits.
  for (int i = 0; i < kFontCount; ++i) w->FontTable.Colors[i] = static_cast<ColorRef>(WordAt(block, i)) & 0xFFFFFFu;
  // The 68 bytes match the reserved block of WriteDocHeader.
  if (!SkipBytes(f, 68) || !ReadBytes(f, block, 2 * kColorRoleCount)) return word[1];
  for (int i = 0; i < kColorRoleCount; ++i)
    w->ColourIndexTable[i] = static_cast<int16_t>(static_cast<uint16_t>(block[2 * i] | (block[2 * i + 1] << 8)));

  // The palette: the first 61 entries count when the marker pair is there;
  // any further entries are read and dropped.
  int64_t count = word[8];
  // A zero or negative count leaves the window's palette alone.
  if (count > 0) {
    ColorRef palette[kPaletteSize];
    int64_t kept = std::min<int64_t>(count, kPaletteSize);
    for (int64_t i = 0; i < kept; ++i) {
      uint32_t c;
      if (!ReadUInt32LE(f, &c)) return word[1];
      palette[i] = c & 0xFFFFFFu;
    }
    // With a count of 100 and 61 kept, 39 entries or 156 bytes are skipped, so the file stands at
    // the data after the header.
    if (count > kept && !SkipBytes(f, static_cast<long>(4 * (count - kept)))) return word[1];
    if (paletteValid) {
      // With fewer than 61 entries in the file, the rest of the window's palette stays.
      std::copy(palette, palette + kept, w->Palette);
      ComputeGreyLevels(w);
    }
  }
  return word[1];
}

// With formatVersion 5, version 6 gives 8, while 5 and 3 give 0.
int DocHeaderVersionCode(int32_t version, int32_t formatVersion) {
  if (version == 0) return 11;
  if (version > formatVersion) return 8;
  return 0;
}

// Opens and closes its own handle, so no window's DocFile is disturbed; -1 also covers a null or
// empty path.
int32_t DocumentKindOfFile(const char* path) {
  std::FILE* f = path && path[0] ? OpenUserFile(path) : nullptr;
  if (!f) return -1;
  uint8_t head[4];
  const bool ok = ReadBytes(f, head, sizeof head);
  std::fclose(f);
  return ok ? WordAt(head, 0) : -1;
}
