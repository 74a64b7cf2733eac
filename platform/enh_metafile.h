// Enhanced metafiles: pictures kept as the records of their drawing calls,
// as files, the clipboard and documents hold them. A metafile is read from
// bytes (checked first, so damaged or hostile bytes are refused or played
// safely) and played onto any device context, scaled to a rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class TDC;

// The header record's fields.
struct TEmfHeader {
  TRect bounds;  // device pixels drawn, inclusive; (0, 0, -1, -1) for none
  TRect frame;   // the picture's extent in 0.01 mm; right - left is its width
  uint32_t bytes = 0;
  uint32_t records = 0;
  uint16_t handles = 0;
  // The description's two texts (application, picture), UTF-8.
  std::string application;
  std::string picture;
  TSize devicePixels;  // the reference device
  TSize deviceMillimeters;
};

class TEnhMetaFile {
 public:
  TEnhMetaFile() = default;  // empty
  // A copy of the metafile in the bytes, or an empty one when they do not
  // start with a sound header (record type 1, the signature, version,
  // sizes that fit); bytes past the header's length are not kept.
  static TEnhMetaFile FromBytes(const uint8_t* data, size_t size);

  bool IsNull() const { return !bytes_ || bytes_->empty(); }
  const TEmfHeader& Header() const { return header_; }
  // The whole file; empty for an empty metafile.
  const std::vector<uint8_t>& Bytes() const;

  // Draws the picture with its frame mapped onto dest (device pixels of
  // dc). The DC's objects, modes, clip region and current position are as
  // they were afterwards. Records that do not check out are skipped; false
  // only for an empty metafile.
  bool Play(TDC& dc, const TRect& dest) const;

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  TEmfHeader header_;
};
