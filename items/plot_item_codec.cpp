/*
 * Stores a plot item as one fixed-layout record, reads it back, and judges whether the values read
 * can be used. Writing and reading each hand a small adapter, FieldWriter or FieldReader, to the
 * same template walk, so the order of calls in TransferPlotItem is the file layout. Reading
 * succeeds on any bytes that are long enough, whatever they hold. PlotItemRecordUsable is
 * therefore a separate step, to be run on a read item before its indices, counts and letters are
 * used.
 */
#include "items/plot_item_codec.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "shell/binary_io.h"

namespace {

// One walk over the fields serves both directions, so the two cannot
// disagree on the layout.
template <typename Io>
bool TransferPlotItem(Io& io, PlotItem& it) {
  // The && chain runs left to right and stops at the first failure, so nothing after a failed
  // field is transferred. These 23 fields of 2 bytes fill offsets 0 to 45; moving, adding or
  // dropping one shifts everything behind it and misreads existing records.
  bool ok = io.U16(it.kind) && io.I16(it.derivedOp) && io.I16(it.sourceA) && io.I16(it.sourceB) &&
            io.I16(it.opt8) && io.I16(it.order) && io.I16(it.density) && io.I16(it.opt14) && io.I16(it.opt16) &&
            io.I16(it.opt18) && io.I16(it.frontColor) && io.I16(it.backColor) && io.I16(it.opt24) &&
            io.I16(it.opt26) && io.I16(it.familyDelay) && io.I16(it.opt30) && io.I16(it.opt32) &&
            io.I16(it.opt34) && io.I16(it.opt36) && io.I16(it.opt38) && io.I16(it.familyLetter) &&
            io.I16(it.familySteps) && io.I16(it.tableSteps);
  // One byte each from offset 46, which puts flag49 at 49 and flag60 at 60.
  uint8_t* bytes[] = {&it.familyOn, &it.rangeLocked,  &it.visible,   &it.flag49,         &it.flag50,
                      &it.flag51,   &it.flag52,       &it.flag53,    &it.flag54,         &it.flag55,
                      &it.flag56,   &it.periodicFlag, &it.polarFlag, &it.polynomialFlag, &it.flag60};
  for (uint8_t* b : bytes) ok = ok && io.U8(*b);
  ok = ok && io.Ld(it.fieldScale) && io.Ld(it.familyFrom) && io.Ld(it.familyTo) && io.Ld(it.tableFrom) &&
       io.Ld(it.tableTo) && io.I16(it.gridU) && io.I16(it.gridV) && io.I16(it.grid3) && io.I16(it.opt117) &&
       io.I16(it.opt119);
  for (long double& v : it.rangeLo) ok = ok && io.Ld(v);
  for (long double& v : it.rangeHi) ok = ok && io.Ld(v);
  for (LdVec3* v : {&it.boxMin, &it.boxMax, &it.boxMin2, &it.boxMax2}) {
    ok = ok && io.Ld(v->x) && io.Ld(v->y) && io.Ld(v->z);
  }
  for (long double& v : it.aux) ok = ok && io.Ld(v);
  ok = ok && io.I16(it.pen.color) && io.I16(it.pen.width) && io.I16(it.pen.style);
  return ok && io.Pointers(kPlotItemPointerBytes);
}

// Takes non-const references only because the walk calls it and FieldReader alike; it changes no
// field.
struct FieldWriter {
  std::FILE* f;
  // The cast keeps the 16 bits: 65535 goes out as -1, and FieldReader::U16 turns that back into
  // 65535.
  bool U16(uint16_t& v) { return WriteInt16LE(f, static_cast<int16_t>(v)); }
  bool I16(int16_t& v) { return WriteInt16LE(f, v); }
  bool U8(uint8_t& v) { return WriteUInt8(f, v); }
  bool Ld(long double& v) { return WriteExtended(f, v); }
  // n may not exceed kPlotItemPointerBytes, the size of the zero buffer.
  bool Pointers(size_t n) {
    static const uint8_t zeros[kPlotItemPointerBytes] = {};
    return WriteBytes(f, zeros, n);
  }
};

struct FieldReader {
  std::FILE* f;
  bool U16(uint16_t& v) {
    int16_t raw;
    if (!ReadInt16LE(f, &raw)) return false;
    v = static_cast<uint16_t>(raw);
    return true;
  }
  bool I16(int16_t& v) { return ReadInt16LE(f, &v); }
  bool U8(uint8_t& v) { return ReadUInt8(f, &v); }
  bool Ld(long double& v) { return ReadExtended(f, &v); }
  bool Pointers(size_t n) {
    uint8_t skipped[kPlotItemPointerBytes];
    return ReadBytes(f, skipped, n);
  }
};

bool LetterUsable(int16_t v) { return v >= -26 && v <= 26; }
// A family may also run over an extension variable (the mapper's grid
// families use 28).
bool FamilyLetterUsable(int16_t v) { return LetterUsable(v) || (v >= 27 && v <= 32); }

// p * 100 + q with both letters usable.
bool PackedLettersUsable(long double v) {
  // The range test comes before the conversion below, since converting a NaN or a huge real to int
  // is undefined.
  if (!std::isfinite(v) || std::fabs(v) > 2626.0L || v != std::trunc(v)) return false;
  const int packed = static_cast<int>(v);
  // Division truncates towards zero, so both parts carry the sign of the whole: -305 gives -3 and
  // -5. 1950 is within the range but fails, because its second part is 50.
  return LetterUsable(static_cast<int16_t>(packed / 100)) && LetterUsable(static_cast<int16_t>(packed % 100));
}

// -1 passes beside the real indices, and is the only value that passes when lastUsedIndex is -1.
bool SourceUsable(int16_t s, int lastUsedIndex) { return s == -1 || (s >= 0 && s <= lastUsedIndex); }

// The kinds whose editor reads the density.
bool KindUsesDensity(uint16_t kind) {
  switch (kind) {
    case ItemKind::Explicit:
    case ItemKind::Polar:
    case ItemKind::Parametric:
    case ItemKind::IndefiniteIntegral:
    case ItemKind::Roulette:
    case ItemKind::Flow:
    case ItemKind::Intrinsic:
    case ItemKind::SpaceFlow:
    case ItemKind::SpaceIntrinsic:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The grid count is replaced in the copy alone: a surface of revolution with userGridU 12 and
// gridU 40 stores 12, and the caller's item keeps both values.
bool WritePlotItem(std::FILE* f, const PlotItem& values) {
  PlotItem copy = values;  // the walk takes references; pointers are not written
  // The compiled count of a surface of revolution is derived from the user's.
  if (copy.kind == ItemKind::Revolution && copy.userGridU > 0) copy.gridU = copy.userGridU;
  FieldWriter w{f};
  return TransferPlotItem(w, copy);
}

bool ReadPlotItem(std::FILE* f, PlotItem* item) {
  FieldReader r{f};
  const bool ok = TransferPlotItem(r, *item);
  // The file holds the user's count, so both fields start from it. This also runs after a failed
  // read.
  item->userGridU = item->gridU;
  return ok;
}

// The checks depend on the kind because one field serves several uses: opt32 is a degree for a
// polynomial but a letter for a flow. A true result says nothing about fields that go unchecked
// for the item's kind.
bool PlotItemRecordUsable(const PlotItem& item, int lastUsedIndex) {
  const uint16_t kind = item.kind;
  if (KindHasMesh(kind)) {
    const long u = item.gridU, v = item.gridV;
    if (u < 1 || u > 1500 || v < 1 || v > 6000) return false;
    // A mesh of u by v cells has u + 1 by v + 1 points. The limits above keep the product small:
    // at most 1501 * 6001 = 9007501, which fits a 32-bit long.
    if ((u + 1) * (v + 1) > kMeshElements) return false;
    // With opt26 above 0 the count is 2u + 3 in place of u + 1, so u = 10 needs 23 rows of points
    // rather than 11.
    if (kind == ItemKind::Revolution && item.opt26 > 0 && (2 * u + 3) * (v + 1) > kMeshElements) return false;
  }
  if (kind == ItemKind::Revolution) {
    if (item.opt26 > 20) return false;
    if (!PackedLettersUsable(item.aux[3]) || !PackedLettersUsable(item.aux[4])) return false;
  }
  if (kind == ItemKind::OrbitSystem) {
    if (item.opt8 < 2 || item.opt8 > 11 || item.opt24 < 0 || item.opt24 > item.opt8) return false;
  }
  if (kind == ItemKind::NthOrder && (item.order < 2 || item.order > 10)) return false;
  // A polynomial's degree indexes its nine points.
  if (kind == ItemKind::Explicit && item.polynomialFlag && (item.opt32 < 1 || item.opt32 > 8)) return false;
  if (!FamilyLetterUsable(item.familyLetter)) return false;
  if ((kind == ItemKind::Explicit && item.flag60) || kind == ItemKind::IndefiniteIntegral) {
    if (!LetterUsable(item.opt24)) return false;
  }
  if ((kind == ItemKind::Flow || kind == ItemKind::Slope || kind == ItemKind::SpaceFlow) &&
      !LetterUsable(item.opt32)) {
    return false;
  }
  // The field's rows divide its height; a 3D lattice's count its extent.
  if ((kind == ItemKind::Flow || kind == ItemKind::Slope || kind == ItemKind::SpaceFlow) &&
      (item.opt14 < kMinFieldRows || item.opt14 > kMaxFieldRows)) {
    return false;
  }
  if (kind == ItemKind::Plane && (!LetterUsable(item.opt36) || !LetterUsable(item.opt38))) return false;
  if (item.derivedOp == 180 && !LetterUsable(item.opt36)) return false;
  if (!SourceUsable(item.sourceA, lastUsedIndex)) return false;
  // Here sourceB is a choice of 0 or 2, not an item index, so the inventory's size must not limit
  // it.
  if (item.derivedOp == 125) {
    if (item.sourceB != 0 && item.sourceB != 2) return false;
  } else if (!SourceUsable(item.sourceB, lastUsedIndex)) {
    return false;
  }
  // Either sign is allowed up to 10000, but not zero. Other kinds may carry any density.
  if (KindUsesDensity(kind) && (item.density == 0 || item.density > 10000 || item.density < -10000)) return false;
  return true;
}
