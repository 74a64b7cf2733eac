// libFuzzer target: any bytes given to the bitmap reader give a picture
// within the size limits or code 11, reading nothing past the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the size, so that a read past the end is seen.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(copy.get(), data, size);
  TBitmap b;
  const int code = DecodeBmp(copy.get(), size, &b);
  if (code == 0 && (b.IsNull() || b.Width() > 32768 || b.Height() > 32768)) std::abort();
  if (code != 0 && code != 11) std::abort();
  return 0;
}
