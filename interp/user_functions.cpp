/*
 * Keeps an interpreter's user functions in a linked list that owns its records, and moves that
 * list to and from a document. A definition passes checks of its name and body before a record is
 * written or appended. Reading frees the old list first, links the records as they arrive, and
 * frees them all again if one fails. Records are encoded field by field as body, name, arity and
 * link bytes, so the block does not depend on the struct's padding or pointer size. The protected
 * words are derived from the list and rebuilt after reading.
 */
#include "interp/user_functions.h"

#include <cctype>
#include <cstring>
#include <new>

#include "interp/compiler.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/interpreter_host.h"
#include "interp/keywords.h"
#include "shell/helpers.h"

namespace {

// Error codes of the checks (string 400 + code).
constexpr int kMissingData = 24;     // "faltam dados"
constexpr int kDuplicateName = 122;  // "nome duplicado"
constexpr int kTooMany = 116;        // "demasiadas"
constexpr int kLettersOnly = 144;    // "a ... z somente"
constexpr int kDamagedFile = 11;     // "não é possível abrir arquivo"

// One byte of each field is kept for the terminator, which leaves 9 letters for a name and 255
// characters for a body.
constexpr size_t kMaxNameLength = sizeof(UserFunctionRecord::name) - 1;
constexpr size_t kMaxBodyLength = sizeof(UserFunctionRecord::body) - 1;

constexpr int kNameSize = sizeof(UserFunctionRecord::name);

// The body field's size; the name follows it, then the u16 arity and the
// four bytes of the link.
int BodyFieldSize(int recordSize) {
  // The other fields take 10 + 2 + 4 = 16 bytes, so 61 gives the 77-byte record and 256 the
  // 272-byte one.
  return recordSize == kOldUserFunctionRecordSize ? 61 : static_cast<int>(sizeof(UserFunctionRecord::body));
}

// Writes at most cap - 1 characters and a terminator. The cast to unsigned char matters for
// accented letters, since toupper is undefined for most negative values.
void UpperCased(const char* s, char* out, size_t cap) {
  size_t i = 0;
  for (; s[i] && i + 1 < cap; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
  out[i] = '\0';
}

void StoreFields(UserFunctionRecord* r, const char* name, const char* body, int arity) {
  // Clears the whole fields first: EncodeUserFunctionRecord copies them byte for byte, so the tail
  // of a longer former text would otherwise reach the document.
  std::memset(r->name, 0, sizeof r->name);
  std::memset(r->body, 0, sizeof r->body);
  CopyBounded(r->name, name);
  CopyBounded(r->body, body);
  r->arity = static_cast<uint16_t>(arity >= 1 && arity <= 3 ? arity : 1);
}

void MarkModified(Interpreter& in) {
  if (in.Host) in.Host->MarkDocumentModified();
}

}  // namespace

bool IsReservedName(const Interpreter& in, const char* upperName, const UserFunctionRecord* except) {
  for (const KeywordRecord& k : in.KeywordTable)
    if (std::strncmp(k.name, upperName, sizeof k.name) == 0) return true;
  for (const UserFunctionRecord* r = in.UserFunctionList; r; r = r->next) {
    // Skipping the edited record lets a function keep its own name when only its body changes.
    if (r == except) continue;
    char upper[kNameSize + 1];
    char name[kNameSize + 1] = {};
    std::memcpy(name, r->name, kNameSize);
    UpperCased(name, upper, sizeof upper);
    if (std::strcmp(upper, upperName) == 0) return true;
  }
  return false;
}

int DefineUserFunction(Interpreter& in, const char* name, const char* body, int arity, UserFunctionRecord* target) {
  const size_t nameLength = std::strlen(name);
  if (nameLength == 0) return kNameProblem + kMissingData;
  // One letter alone already names a variable, so it counts as a duplicate.
  if (nameLength == 1) return kNameProblem + kDuplicateName;
  // Has to precede the copy into upper, which would otherwise cut a long name and check only its
  // beginning.
  if (nameLength > kMaxNameLength) return kNameProblem + kTooMany;
  char upper[kNameSize];
  UpperCased(name, upper, sizeof upper);
  for (const char* p = upper; *p; ++p)
    if (*p < 'A' || *p > 'Z') return kNameProblem + kLettersOnly;

  const size_t bodyLength = std::strlen(body);
  if (bodyLength == 0) return kBodyProblem + kMissingData;
  if (bodyLength > kMaxBodyLength) return kBodyProblem + kTooMany;

  // Edits too: renaming a function to SIN would change every formula with SIN.
  if (IsReservedName(in, upper, target)) return kNameProblem + kDuplicateName;

  // Against the functions already in the list; the target still has its old body.
  if (int e = in.CompileExpression(body)) return kBodyProblem + e;
  // The compilation served only as a check, so its tree is taken over and freed at once.
  FreeTree(in.TakeCompiledTree());

  if (target) {
    // Overwriting in place keeps the record's position, link and serial.
    StoreFields(target, name, body, arity);
  } else {
    try {
      AppendUserFunction(in, name, body, arity);
    } catch (const std::bad_alloc&) {
      return kBodyProblem + CompileError::OutOfMemory;
    }
  }
  MarkModified(in);
  return kUserFunctionStored;
}

UserFunctionRecord* AppendUserFunction(Interpreter& in, const char* name, const char* body, int arity) {
  auto* rec = new UserFunctionRecord;
  StoreFields(rec, name, body, arity);
  // link addresses the pointer to be changed, so an empty list needs no case of its own.
  UserFunctionRecord** link = &in.UserFunctionList;
  while (*link) link = &(*link)->next;
  *link = rec;
  return rec;
}

int UserFunctionCount(const Interpreter& in) {
  int n = 0;
  for (const UserFunctionRecord* r = in.UserFunctionList; r; r = r->next) ++n;
  return n;
}

UserFunctionRecord* UserFunctionAt(const Interpreter& in, int index) {
  if (index < 0) return nullptr;
  UserFunctionRecord* r = in.UserFunctionList;
  for (; r && index > 0; --index) r = r->next;
  return r;
}

void DeleteUserFunction(Interpreter& in, UserFunctionRecord* record) {
  // Walking the links rather than the records lets the first one be unlinked like the others. A
  // record that is not in the list is neither unlinked nor freed.
  for (UserFunctionRecord** link = &in.UserFunctionList; *link; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      delete record;
      return;
    }
  }
}

void FreeUserFunctions(Interpreter& in) {
  UserFunctionRecord* r = in.UserFunctionList;
  while (r) {
    // The link must be read before its record is freed.
    UserFunctionRecord* next = r->next;
    delete r;
    r = next;
  }
  in.UserFunctionList = nullptr;
}

void RebuildProtectedWords(Interpreter& in) {
  // Starting again after the built-in words drops the entries of earlier calls, so repeated
  // rebuilds do not pile up.
  in.ProtectedLast = in.ProtectedBuiltInLast;
  for (const UserFunctionRecord* r = in.UserFunctionList; r; r = r->next) {
    char name[kNameSize + 1] = {};
    std::memcpy(name, r->name, kNameSize);
    char upper[kProtectedWordSize] = {};
    UpperCased(name, upper, sizeof upper);
    // The test needs the upper-cased name: "fax" takes a slot, "foo" takes none.
    if (!std::strpbrk(upper, "XYZ")) continue;
    if (in.ProtectedLast < kProtectedSlots - 1) ++in.ProtectedLast;  // past the last slot, it is overwritten
    std::memcpy(in.ProtectedWords[in.ProtectedLast], upper, kProtectedWordSize);
  }
}

// ---- the document block ----------------------------------------------------

void EncodeUserFunctionRecord(const UserFunctionRecord& record, int recordSize, uint8_t* out) {
  const int bodySize = BodyFieldSize(recordSize);
  std::memset(out, 0, static_cast<size_t>(recordSize));
  // The field's bytes as they are (a read record keeps what followed its
  // terminator), unless the body does not fit the field.
  if (strnlen(record.body, sizeof record.body) < static_cast<size_t>(bodySize)) {
    std::memcpy(out, record.body, static_cast<size_t>(bodySize));
  } else {
    // The last byte of cut stays zero, so CopyBounded gets a terminated text even when the
    // record's body fills its field.
    char cut[sizeof record.body] = {};
    std::memcpy(cut, record.body, sizeof record.body - 1);
    CopyBounded(reinterpret_cast<char*>(out), static_cast<size_t>(bodySize), cut);
  }
  std::memcpy(out + bodySize, record.name, kNameSize);
  // Low byte first, whatever the machine's byte order. In a 272-byte record the arity lies at 266
  // and 267, and the link bytes 268..271 keep the zeros set above.
  out[bodySize + kNameSize] = static_cast<uint8_t>(record.arity & 0xFF);
  out[bodySize + kNameSize + 1] = static_cast<uint8_t>(record.arity >> 8);
}

bool DecodeUserFunctionRecord(const uint8_t* bytes, int recordSize, UserFunctionRecord* record) {
  const int bodySize = BodyFieldSize(recordSize);
  // An old record fills only the first 61 bytes, so the rest must be cleared.
  std::memset(record->body, 0, sizeof record->body);
  std::memcpy(record->body, bytes, static_cast<size_t>(bodySize));
  std::memcpy(record->name, bytes + bodySize, kNameSize);
  const int arity = bytes[bodySize + kNameSize] | (bytes[bodySize + kNameSize + 1] << 8);
  record->arity = static_cast<uint16_t>(arity >= 1 && arity <= 3 ? arity : 1);
  record->next = nullptr;
  // Both tests look at the raw bytes, since the terminators forced below would hide a damaged
  // field.
  const bool bodyEnds = std::memchr(bytes, 0, static_cast<size_t>(bodySize)) != nullptr;
  const bool nameEnds = std::memchr(bytes + bodySize, 0, kNameSize) != nullptr;
  if (!bodyEnds) record->body[sizeof record->body - 1] = '\0';
  if (!nameEnds) record->name[kNameSize - 1] = '\0';
  return bodyEnds && nameEnds;
}

bool WriteUserFunctions(const Interpreter& in, std::FILE* file) {
  const int count = UserFunctionCount(in);
  const int written = count > 65535 ? 65535 : count;  // the count is a u16
  // Low byte first: a count of 300 is written as 44, 1.
  const uint8_t head[2] = {static_cast<uint8_t>(written & 0xFF), static_cast<uint8_t>(written >> 8)};
  if (std::fwrite(head, 1, 2, file) != 2) return false;
  const UserFunctionRecord* r = in.UserFunctionList;
  for (int i = 0; i < written; ++i, r = r->next) {
    uint8_t bytes[kUserFunctionRecordSize];
    EncodeUserFunctionRecord(*r, kUserFunctionRecordSize, bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
  }
  return true;
}

int ReadUserFunctions(Interpreter& in, std::FILE* file, int version) {
  FreeUserFunctions(in);
  const int size = version <= kLastOldRecordVersion ? kOldUserFunctionRecordSize : kUserFunctionRecordSize;
  uint8_t head[2];
  bool ok = std::fread(head, 1, 2, file) == 2;
  const int count = ok ? head[0] | (head[1] << 8) : 0;
  UserFunctionRecord** link = &in.UserFunctionList;
  for (int i = 0; ok && i < count; ++i) {
    // Sized for the larger record, so it serves both formats.
    uint8_t bytes[kUserFunctionRecordSize];
    auto* rec = new UserFunctionRecord;
    // A short read skips the decoding, so unfilled bytes are not examined.
    ok = std::fread(bytes, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size) &&
         DecodeUserFunctionRecord(bytes, size, rec);
    *link = rec;  // freed below when the block is refused
    link = &rec->next;
  }
  if (!ok) FreeUserFunctions(in);
  // Also needed after a failure: the list is then empty, and the words of the former functions
  // must go.
  RebuildProtectedWords(in);
  return ok ? 0 : kDamagedFile;
}
