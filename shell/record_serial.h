// Serial numbers for records that a dialog remembers across a change: a
// freed record's address is soon handed to the next record made, so such
// a record is found again by its serial, never by its address.
#pragma once

#include <atomic>
#include <cstdint>

// A number no other call in this run returns; never 0.
inline uint64_t NewRecordSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}
