// User-defined functions of a window: the record (also the document
// record), the list, defining a function from a name and a body, and the
// document block.
//
// The list is singly linked in definition order. The compiler expands every
// call into the body textually, so compiled trees never name a function;
// after the list changes the window recompiles what it holds
// (Interpreter::UserFunctionsChanged).
#pragma once

#include <cstdint>
#include <cstdio>

#include "shell/record_serial.h"

struct UserFunctionRecord {
  char body[256] = {};  // in terms of X; X, Y; X, Y, Z
  char name[10] = {};   // as typed, 2..9 letters
  uint16_t arity = 1;   // 1..3
  UserFunctionRecord* next = nullptr;
  uint64_t serial = NewRecordSerial();  // how the dialog finds its record again
};

class Interpreter;

// Record sizes of the document block: 272 bytes from format version 51 on,
// 77 bytes (a body of 61 bytes) up to version 50.
inline constexpr int kUserFunctionRecordSize = 272;
inline constexpr int kOldUserFunctionRecordSize = 77;
inline constexpr int kLastOldRecordVersion = 50;

// Results of DefineUserFunction: 1000 stored; otherwise 1000 + e for a
// problem of the name and 2000 + e for one of the body, e an error code.
inline constexpr int kUserFunctionStored = 1000;
inline constexpr int kNameProblem = 1000;
inline constexpr int kBodyProblem = 2000;

// Checks the name and the body (which must compile against the functions
// already in the list) and stores them with the arity: appended, or over
// target when one is given. The document is marked modified.
int DefineUserFunction(Interpreter& in, const char* name, const char* body, int arity, UserFunctionRecord* target);
// The upper-case name is a keyword or the upper-cased name of a user
// function other than except.
bool IsReservedName(const Interpreter& in, const char* upperName, const UserFunctionRecord* except = nullptr);

// Appends a record at the end of the list (texts cut to their fields).
UserFunctionRecord* AppendUserFunction(Interpreter& in, const char* name, const char* body, int arity);
int UserFunctionCount(const Interpreter& in);
// The record at index (list order), or null.
UserFunctionRecord* UserFunctionAt(const Interpreter& in, int index);
// Unlinks and frees the record.
void DeleteUserFunction(Interpreter& in, UserFunctionRecord* record);
void FreeUserFunctions(Interpreter& in);
// Protected-word slots 10..30 from the user functions whose names hold X, Y or Z.
void RebuildProtectedWords(Interpreter& in);

// One record of the document block in recordSize bytes (272 or 77), field
// by field; the link bytes are zeros. A body too long for an old record is
// cut at a character boundary.
void EncodeUserFunctionRecord(const UserFunctionRecord& record, int recordSize, uint8_t* out);
// The record from recordSize bytes. False when the body or the name has no
// terminator inside its field (the field is still read, never past it). An
// arity outside 1..3 becomes 1; the link is cleared.
bool DecodeUserFunctionRecord(const uint8_t* bytes, int recordSize, UserFunctionRecord* record);

// The block at the file's position: u16 count, then 272-byte records in
// list order. True when every byte was written.
bool WriteUserFunctions(const Interpreter& in, std::FILE* file);
// Replaces the list with the block at the file's position (77-byte records
// for version <= 50, else 272-byte ones) and rebuilds the protected words.
// 0, or 11 when the block is cut short or a record is damaged: the list is
// then left empty.
int ReadUserFunctions(Interpreter& in, std::FILE* file, int version);
