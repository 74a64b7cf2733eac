/*
 * Turns words into integer codes and sorts the one-byte codes into classes. InitKeywordTable
 * copies the constant records into the interpreter and derives its class tables, some from others,
 * so the order of its blocks matters. LookupKeyword then searches that copy and finds nothing
 * before the set-up has run. Codes of 1000 and more name families with a letter or arity added,
 * and lie outside the 256-entry class tables.
 */
#include "interp/keywords.h"

#include <cstring>

#include "interp/expr_node.h"
#include "interp/interpreter.h"

// Lookup takes the first match, so the order is part of the language.
const KeywordRecord kBuiltInKeywords[kKeywordCount] = {
    {"!", 33},        {"ARCTAN", 128},  {"ATN", 128},     {"TAN", 129},     {"COS", 130},
    {"EXP", 131},     {"FACT", 132},    {"INT", 133},     {"SINH", 134},    {"COSH", 135},
    {"TANH", 136},    {"ARCCOS", 137},  {"LN", 138},      {"ABS", 139},     {"ARCSIN", 140},
    {"SIN", 142},     {"SEC", 143},     {"CSC", 144},     {"COT", 145},     {"ARG", 147},
    {"SGN", 148},     {"FRAC", 149},    {"LOG", 150},     {"ITER", 151},    {"ROOT", 152},
    {"MAX", 153},     {"MIN", 154},     {"SECH", 155},    {"COTH", 156},    {"CSCH", 157},
    {"POW", 158},     {"BINOM", 159},   {"SUM", 161},     {"PROD", 162},    {"RAND", 163},
    {"RND", 163},     {"RANDOM", 163},  {"ERF", 164},     {"HVS", 165},     {"IFPOS", 166},
    {"ZETA", 168},    {"GAMMA", 169},   {"CIS", 170},     {"RE", 171},      {"IM", 172},
    {"CONJ", 173},    {"GAUSS", 174},   {"NINF", 175},    {"PINF", 176},    {"CHI", 177},
    {"UDFN", 182},    {"FLOOR", 195},   {"CEIL", 196},    {"AGM", 202},     {"LAMB", 205},
    {"PSI", 207},     {"MOD", 208},     {"GCD", 209},     {"ARGSINH", 210}, {"ARGCOSH", 211},
    {"ARGTANH", 212}, {"ARGCOTH", 213}, {"ARCCOT", 214},  {"LG", 215},      {"PI", 227},
    {"PHI", 232},     {"HAIL", 233},    {"XDOT", 250},    {"SQR", 251},     {"SQRT", 251},
    {"DEG", 255},     {"POWER", 158},   {"ARCSEC", 216},  {"ARCCSC", 217},  {"ARGSECH", 218},
    {"ARGCSCH", 219},
    {"JOINA", 1001},  {"JOINB", 1002},  {"JOINC", 1003},  {"JOIND", 1004},  {"JOINE", 1005},
    {"JOINF", 1006},  {"JOING", 1007},  {"JOINH", 1008},  {"JOINI", 1009},  {"JOINJ", 1010},
    {"JOINK", 1011},  {"JOINL", 1012},  {"JOINM", 1013},  {"JOINN", 1014},  {"JOINO", 1015},
    {"JOINP", 1016},  {"JOINQ", 1017},  {"JOINR", 1018},  {"JOINS", 1019},  {"JOINT", 1020},
    {"JOINU", 1021},  {"JOINV", 1022},  {"JOINW", 1023},  {"JOINX", 1024},  {"JOINY", 1025},
    {"JOINZ", 1026},
    {"DERA", 2065},   {"DERB", 2066},   {"DERC", 2067},   {"DERD", 2068},   {"DERE", 2069},
    {"DERF", 2070},   {"DERG", 2071},   {"DERH", 2072},   {"DERI", 2073},   {"DERJ", 2074},
    {"DERK", 2075},   {"DERL", 2076},   {"DERM", 2077},   {"DERN", 2078},   {"DERO", 2079},
    {"DERP", 2080},   {"DERQ", 2081},   {"DERR", 2082},   {"DERS", 2083},   {"DERT", 2084},
    {"DERU", 2085},   {"DERV", 2086},   {"DERW", 2087},   {"DERX", 2088},   {"DERY", 2089},
    {"DERZ", 2090},
    {"UDFNX", 3001},  {"UDFNY", 3002},  {"UDFNZ", 3003},
    {"INTA", 4065},   {"INTB", 4066},   {"INTC", 4067},   {"INTD", 4068},   {"INTE", 4069},
    {"INTF", 4070},   {"INTG", 4071},   {"INTH", 4072},   {"INTI", 4073},   {"INTJ", 4074},
    {"INTK", 4075},   {"INTL", 4076},   {"INTM", 4077},   {"INTN", 4078},   {"INTO", 4079},
    {"INTP", 4080},   {"INTQ", 4081},   {"INTR", 4082},   {"INTS", 4083},   {"INTT", 4084},
    {"INTU", 4085},   {"INTV", 4086},   {"INTW", 4087},   {"INTX", 4088},   {"INTY", 4089},
    {"INTZ", 4090},
    {"EIF", 203},     {"EIS", 204},
};

// Each word must fit a slot of kProtectedWordSize bytes with its terminator, and the last index,
// 9, is repeated as a number in InitKeywordTable.
const char* const kBuiltInProtectedWords[kBuiltInProtectedWordCount] = {
    "EXP", "MAX", "JOINX", "JOINY", "JOINZ", "ZETA", "DERX", "DERY", "DERZ", "XDOT"};

namespace {

// Only adds members, so a table has to be cleared or copied first; codes must lie in 0..255, as
// nothing checks them.
void Mark(uint8_t* table, std::initializer_list<int> codes) {
  for (int c : codes) table[c] = 1;
}

}  // namespace

void Interpreter::InitKeywordTable() {
  std::memcpy(KeywordTable, kBuiltInKeywords, sizeof KeywordTable);

  // The arrays decay to pointers in this list, so sizeof would give a pointer's size; hence the
  // literal 256.
  for (uint8_t* t : {LetterClass, LeafClass, ChainRuleClass, TwoArgFunctionClass, ManyArgFunctionClass,
                     BinaryOperatorClass, OperatorOrOpeningClass, PrefixFunctionClass, OperandStartClass,
                     ValidTokenClass})
    std::memset(t, 0, 256);

  for (int c = 64; c <= 90; ++c) LetterClass[c] = 1;

  std::memcpy(LeafClass, LetterClass, 256);
  Mark(LeafClass, {35, 159, 163, 168, 175, 176, 202, 208, 209});

  Mark(ChainRuleClass, {129, 130, 131, 134, 135, 136, 138, 139, 142, 143, 144, 145, 147, 148, 149,
                        152, 155, 156, 157, 158, 164, 165, 169, 170, 174, 195, 196, 205, 207, 253});

  // Classes may overlap: 158 (POW) is here and in ChainRuleClass as well.
  Mark(TwoArgFunctionClass, {151, 152, 158, 159, 191, 202, 205, 207, 215});
  Mark(ManyArgFunctionClass, {153, 154, 166, 180, 182, 190, 193, 194, 208, 209});

  Mark(BinaryOperatorClass, {42, 43, 45, 47, 94, 124, 161, 162, 181, 183, 184, 220, 221, 224, 225});
  // Functions of several arguments count as binary operators too, so MAX (153) gets a 1 here. This
  // must precede the copy into OperatorOrOpeningClass, which would otherwise lack them.
  for (int c = 0; c < 256; ++c)
    if (TwoArgFunctionClass[c] || ManyArgFunctionClass[c]) BinaryOperatorClass[c] = 1;

  std::memcpy(OperatorOrOpeningClass, BinaryOperatorClass, 256);
  Mark(OperatorOrOpeningClass, {NodeCode::Boundary, NodeCode::UnaryMinus, NodeCode::OpenParen});

  // Starts with the whole upper half and takes out the operators and the functions of several
  // arguments: SIN (142) stays, MAX (153) goes. From 128 up a code is thus in exactly one of
  // PrefixFunctionClass and BinaryOperatorClass; a new operator code there must be added to both
  // lists.
  for (int c = 128; c < 256; ++c) PrefixFunctionClass[c] = 1;
  for (int c : {161, 162, 181, 183, 184, 220, 221, 224, 225}) PrefixFunctionClass[c] = 0;
  for (int c = 0; c < 256; ++c)
    if (TwoArgFunctionClass[c] || ManyArgFunctionClass[c]) PrefixFunctionClass[c] = 0;

  std::memcpy(OperandStartClass, PrefixFunctionClass, 256);
  Mark(OperandStartClass, {NodeCode::Number, NodeCode::OpenParen});
  for (int c = 64; c <= 90; ++c) OperandStartClass[c] = 1;

  // Because of that split, all codes from 128 to 255 become valid here, including those without a
  // keyword.
  for (int c = 0; c < 256; ++c)
    if (LetterClass[c] || BinaryOperatorClass[c] || PrefixFunctionClass[c]) ValidTokenClass[c] = 1;
  Mark(ValidTokenClass, {33, 40, 41, 44, 46});
  for (int c = 48; c <= 57; ++c) ValidTokenClass[c] = 1;

  for (int i = 0; i < kBuiltInProtectedWordCount; ++i) {
    std::memset(ProtectedWords[i], 0, kProtectedWordSize);
    // The cleared slot and the limit of one byte less keep the word terminated.
    std::strncpy(ProtectedWords[i], kBuiltInProtectedWords[i], kProtectedWordSize - 1);
  }
  // Indices of the last used slot, not counts: ten words fill slots 0..9. Resetting ProtectedLast
  // drops any words added after them, though their bytes stay in place.
  ProtectedBuiltInLast = 9;
  ProtectedLast = 9;
  SimplifyAfterCompile = 1;
  // Done here and not in the constructor, because ComplexSyntax is set only after construction.
  if (ComplexSyntax) VariableTable[NodeCode::LetterI - 64] = Complex(0.0L, 1.0L);
}

int32_t Interpreter::LookupKeyword(const char* word, int length) const {
  // The name field has 10 bytes, so the longest word that can match has 9 characters.
  if (length <= 0 || length >= static_cast<int>(sizeof(KeywordRecord::name))) return 0;
  for (int i = 0; i < kKeywordCount; ++i) {
    const KeywordRecord& k = KeywordTable[i];
    // The word need not end at length, but the record must: SIN with length 3 passes over SINH,
    // whose name[3] is H, and matches the record SIN.
    if (std::strncmp(k.name, word, length) == 0 && k.name[length] == '\0') {
      // The test goes by position in the table, not by code. A record inserted or removed before
      // CIS shifts the range, and kFirstComplexKeyword and kLastComplexKeyword must move with it.
      if (!ComplexSyntax && i >= kFirstComplexKeyword && i <= kLastComplexKeyword) return 0;
      return k.code;
    }
  }
  return 0;
}

int32_t Interpreter::LookupKeyword(const char* word) const {
  size_t n = std::strlen(word);
  // The size is compared before the cast, so a huge length cannot wrap to a small int; an empty
  // word gives 0 in the other overload.
  return n >= sizeof(KeywordRecord::name) ? 0 : LookupKeyword(word, static_cast<int>(n));
}
