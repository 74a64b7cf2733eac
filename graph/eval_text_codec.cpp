/*
 * Converts an EvalTextRecord to and from its fixed byte layout, field by field, so the layout does
 * not depend on how the compiler pads the structure. Both directions share the offsets below and
 * must change together.
 */
#include <cstring>

#include "graph/dvk_wint.h"
#include "graph/le_bytes.h"

namespace {

using namespace lebytes;

// Field offsets of the stored record; the first 16 bytes are the four text
// pointers, meaningless in a file.
enum : size_t {
  kFlagsAt = 16,
  kCountAt = 21,
  // Fields are packed without alignment: count fills bytes 21 to 24, so dash starts at 25.
  kDashAt = 25,
  kDecimalsAt = 29,
  kReservedAt = 41,
};

}  // namespace

void EvalTextRecordToBytes(const EvalTextRecord& record, uint8_t out[kEvalTextRecordBytes]) {
  // Clearing first leaves zeros where the pointers would be.
  std::memset(out, 0, kEvalTextRecordBytes);
  std::memcpy(out + kFlagsAt, record.flags, sizeof record.flags);
  Put32(out + kCountAt, static_cast<uint32_t>(record.count));
  Put32(out + kDashAt, static_cast<uint32_t>(record.dash));
  for (int i = 0; i < 3; ++i) Put32(out + kDecimalsAt + 4 * i, static_cast<uint32_t>(record.decimals[i]));
  for (int i = 0; i < 10; ++i) Put32(out + kReservedAt + 4 * i, static_cast<uint32_t>(record.reserved[i]));
}

// The record's text pointers are left untouched.
void EvalTextRecordFromBytes(const uint8_t in[kEvalTextRecordBytes], EvalTextRecord* record) {
  std::memcpy(record->flags, in + kFlagsAt, sizeof record->flags);
  record->count = static_cast<int32_t>(Get32(in + kCountAt));
  record->dash = static_cast<int32_t>(Get32(in + kDashAt));
  for (int i = 0; i < 3; ++i) record->decimals[i] = static_cast<int32_t>(Get32(in + kDecimalsAt + 4 * i));
  for (int i = 0; i < 10; ++i) record->reserved[i] = static_cast<int32_t>(Get32(in + kReservedAt + 4 * i));
}
