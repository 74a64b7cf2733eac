// A chain of passes: text rewrites, tokens, a token-level syntax check, a
// reduction by innermost group and eight precedence levels, tree rewrites.
// The first pass that fails ends the chain with its code.
#include "interp/compiler.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "interp/differentiate.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/simplify.h"
#include "interp/text_scan.h"
#include "interp/tree_builders.h"
#include "interp/user_functions.h"
#include "shell/constants.h"
#include "shell/helpers.h"

using namespace NodeCode;
using namespace CompileError;

namespace {

constexpr char kByte(int code) { return static_cast<char>(static_cast<unsigned char>(code)); }
// Plain char may be signed, so a byte above 127 must pass through here before it is compared with
// a code or used as an index into a class table.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// Changes only a to z. Bytes of UTF-8 characters pass through unchanged, which
// ExpandSuperscriptTwo relies on when it looks for them later.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Upper-cased copy without blanks.
std::string Squeezed(const char* s) {
  std::string out;
  for (; *s; ++s)
    if (*s != ' ') out += UpperAscii(*s);
  return out;
}

// The depth may not fall below zero on the way and must end at zero, so ")(" fails at its first
// character although the counts agree.
bool BracketsBalance(const std::string& t) {
  int depth = 0;
  for (char c : t) {
    if (c == '(') ++depth;
    else if (c == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

// The work moves through three forms: text_ for the text passes, tok_ for the token passes, then
// the tree that ReduceTokens hands out. tok_ is the interpreter's own TokenArray, not a copy, so
// nodes still hanging in tokens after a failure can be freed by CompileExpression.
class Compiler {
 public:
  explicit Compiler(Interpreter& in) : in_(in), tok_(in.TokenArray) {}

  int Run(const char* source, ExprNode** result);

 private:
  // Text passes.
  int NormalizeBrackets();
  int ExpandUserFunctions();
  int ExpandSuperscriptTwo();
  void RecognizeKeywords();
  int RewriteSumProduct(int keyword);
  int RewriteIntegral();
  int RewriteDerivative();
  int ExpandChi();
  void MarkUnaryMinus();
  int CheckLength() const { return text_.size() > static_cast<size_t>(kMaxWorkingText) ? OutOfLimits : 0; }

  // Token passes.
  int Tokenize();
  void ResolveNamedConstants();
  void ReadNumberTokens();
  int PostfixFactorial();
  int ConvertArgumentCommas();
  int CheckSyntax();
  void StripOuterParens();
  int ReduceTokens(ExprNode** tree);
  int ReduceGroup(int lo, int& hi);
  int ReduceOneOperator(int i, int lo, int& hi);

  // Tree passes.
  void LowerUnaryMinus(ExprNode* n);
  int CheckIndexVariables(const ExprNode* n);
  int CheckSubintervalCounts(const ExprNode* n);
  void SplitConditionPairs(ExprNode* n, int code);
  void RewriteLogBase(ExprNode* n);
  void RewriteInverseReciprocals(ExprNode* n);
  int ExpandTreeFunctions(ExprNode* n);
  int ExpandCall(ExprNode* n);
  int ExpandDerivative(ExprNode* n);
  void FactorialToGamma(ExprNode* n);
  int CheckIntegralNodes(ExprNode* n);
  int CheckNoTransientCodes(const ExprNode* n);

  // Token array helpers; LastTokenIndex follows the size.
  void InitToken(ExprToken* t, int code) {
    *t = ExprToken();
    t->code = static_cast<int16_t>(code);
  }
  // Inserts before index at. The insertion can move the whole array, so references and pointers to
  // tokens held across this call become invalid; callers work with indices and adjust them
  // themselves.
  void OpenTokenGap(int at, int code) {
    ExprToken t;
    InitToken(&t, code);
    tok_.insert(tok_.begin() + at, t);
    Sync();
  }
  // Erases the tokens without freeing a node they carry. During the reduction the caller must
  // first move the node elsewhere or free it.
  void ShiftTokens(int at, int count = 1) {
    tok_.erase(tok_.begin() + at, tok_.begin() + at + count);
    Sync();
  }
  void Sync() { in_.LastTokenIndex = static_cast<int32_t>(tok_.size()) - 1; }
  // Reading outside the array gives Boundary, so CheckSyntax can ask for the neighbours of the
  // first and last token without a range test of its own.
  int Code(int i) const { return (i < 0 || i >= static_cast<int>(tok_.size())) ? Boundary : tok_[i].code; }
  bool IsOperandEnd(int c) const { return c == Number || c == CloseParen || in_.LetterClass[c]; }
  // A reduced operator has its token code set to Number, so this test accepts whole subtrees as
  // well as plain numbers and letters. An operator not yet reduced is refused.
  bool IsOperand(const ExprToken& t) const { return t.code == Number || in_.LetterClass[t.code]; }

  Interpreter& in_;
  std::vector<ExprToken>& tok_;
  std::string text_;
  // Nodes that expanding user functions and derivatives may still build:
  // nesting multiplies sizes, FF(FF(...)) of a body with eight X's eightfold
  // per level.
  long long nodeBudget_ = kDerivativeNodeBudget;
};

// Nodes of the code, searched as ReplaceCode searches (all four children).
long long CountCode(const ExprNode* t, int code) {
  // ExpandCall multiplies this count by the size of an argument to learn how many nodes a
  // substitution will create. It must therefore visit the same children as the replacement does.
  if (!t) return 0;
  long long n = t->code == code ? 1 : 0;
  for (const ExprNode* c : t->child) n += CountCode(c, code);
  return n;
}

// ---- text passes -----------------------------------------------------------

int Compiler::NormalizeBrackets() {
  // All bracket kinds become round ones before the balance test, so the kinds need not match:
  // "[1+2)" is accepted. Later passes look for round brackets only.
  for (char& c : text_) {
    if (c == '[' || c == '{') c = '(';
    else if (c == ']' || c == '}') c = ')';
  }
  return BracketsBalance(text_) ? 0 : UnbalancedParens;
}

// Replaces calls of user functions by text that carries the body along. With arity 2 and body X+Y,
// F(A,B) becomes UDFNY(X+Y,A,B); the arguments are put in for X and Y much later, on the tree, by
// ExpandCall. Records are taken from the tail of the list to its head.
int Compiler::ExpandUserFunctions() {
  std::vector<const UserFunctionRecord*> list;
  for (const UserFunctionRecord* r = in_.UserFunctionList; r; r = r->next) list.push_back(r);

  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const UserFunctionRecord* f = *it;
    // The record's field may be filled to its last byte without a terminator. The extra zeroed
    // byte makes the copy a proper string in any case; the body is treated the same way.
    char nameField[sizeof f->name + 1] = {};
    std::memcpy(nameField, f->name, sizeof f->name);
    const std::string name = Squeezed(nameField);
    char bodyField[sizeof f->body + 1] = {};
    std::memcpy(bodyField, f->body, sizeof f->body);
    const std::string body = Squeezed(bodyField);
    if (name.empty()) continue;
    // Any arity other than 2 or 3 counts as 1, here and in the next line, so the letter and the
    // number of commas demanded below agree.
    const char letter = f->arity == 3 ? 'Z' : f->arity == 2 ? 'Y' : 'X';
    const int arity = f->arity == 3 ? 3 : f->arity == 2 ? 2 : 1;

    size_t from = 0;
    for (;;) {
      const char* s = FindWordInText(text_.c_str() + from, name.c_str());
      if (!s) break;
      const size_t pos = static_cast<size_t>(s - text_.c_str());
      const size_t open = pos + name.size();
      if (text_[open] != '(') {  // a variable product, not a call; look further
        from = open;
        continue;
      }
      // The wrapper adds eight characters around the body (UDFN, the letter, two brackets, a
      // comma), which the ten covers. This test also ends the loop for a function whose body calls
      // itself, since each round makes the text longer.
      if (text_.size() + body.size() + 10 > static_cast<size_t>(kMaxWorkingText)) return OutOfLimits;
      const char* close = FindClosingParen(text_.c_str() + open);
      if (!close) return UnbalancedParens;
      const char* q = text_.c_str() + open;
      // A function of arity n needs n - 1 commas inside its brackets; fewer end in MissingData.
      // Surplus arguments are not noticed here but stay in the call text.
      for (int k = 1; k < arity; ++k) {
        q = FindNextArgComma(q);
        if (!q) return MissingData;
      }
      const size_t closePos = static_cast<size_t>(close - text_.c_str());
      std::string call = "UDFN";
      call += letter;
      call += '(';
      call += body;
      call += ',';
      call.append(text_, open + 1, closePos - open - 1);
      call += ')';
      text_.replace(pos, closePos + 1 - pos, call);
      // The body just inserted may contain the same name again, so the search starts over from the
      // beginning of the text.
      from = 0;
    }
  }
  // Bodies read from a document were never checked.
  return BracketsBalance(text_) ? 0 : UnbalancedParens;
}

// The text is UTF-8; the only character outside ASCII the language knows is
// the superscript two (also as the single byte of code page 437). Any other
// byte above 127 would otherwise be read as a keyword code.
int Compiler::ExpandSuperscriptTwo() {
  std::string out;
  for (size_t i = 0; i < text_.size(); ++i) {
    // 0xFD cannot occur in valid UTF-8, so testing for it first cannot cut a longer character in
    // two. In UTF-8 the superscript is two bytes, and "X²" (58 C2 B2) becomes "X^2".
    if (U(text_[i]) == 0xFD) {  // code page 437
      out += "^2";
    } else if (U(text_[i]) == 0xC2 && i + 1 < text_.size() && U(text_[i + 1]) == 0xB2) {  // UTF-8
      out += "^2";
      ++i;
    } else if (U(text_[i]) >= 0x80) {
      return NotUnderstood;
    } else {
      out += text_[i];
    }
  }
  text_.swap(out);
  return 0;
}

// Replaces each run of letters that is a keyword by its code byte or bytes. A run that is not one
// loses its first letter as a variable and the rest is looked up again, so XSIN(X) becomes
// X*SIN(X) and SIN is then found as a run of its own.
void Compiler::RecognizeKeywords() {
  size_t pos = 0;
  const char* start = nullptr;
  int len = 0;
  while (pos < text_.size() && NextLetterRun(text_.c_str() + pos, &start, &len)) {
    const size_t s = static_cast<size_t>(start - text_.c_str());
    int32_t code = in_.LookupKeyword(start, len);
    const size_t after = s + static_cast<size_t>(len);
    // The same name can stand for two functions, told apart by a comma at the top level of its
    // brackets: ABS and LOG get another code with two arguments. ARG with one argument is a
    // keyword only in complex syntax; otherwise it is split into letters.
    const bool groupHasComma = after < text_.size() && text_[after] == '(' &&
                               TopLevelCommaOffset(text_.c_str() + after + 1) >= 0;
    if (code == Abs && groupHasComma) code = Abs2;
    else if (code == Log && groupHasComma) code = LogBase;
    else if (code == Arg) code = groupHasComma ? Arg2 : (in_.ComplexSyntax ? Arg : 0);

    if (code != 0) {
      std::string bytes;
      // Family members become two bytes, the family's code and the member. The highest family is
      // tested first because its members also exceed the bases of the lower ones. For INT and DER
      // the second byte is the variable's letter, for JOIN and UDFN a small number.
      if (code > kIntFamily) bytes = {kByte(Integral), kByte(code - kIntFamily)};
      else if (code > kUdfnFamily) bytes = {kByte(Udfn), kByte(code - kUdfnFamily)};
      else if (code > kDerFamily) bytes = {kByte(Der), kByte(code - kDerFamily)};
      else if (code > kJoinFamily) bytes = {kByte(Join), kByte(code - kJoinFamily)};
      else bytes = {kByte(code)};
      text_.replace(s, static_cast<size_t>(len), bytes);
      // Steps over both bytes of a family, as the second can be a capital letter and would
      // otherwise be taken for a variable.
      pos = s + bytes.size();
    } else if (len > 1) {
      // The first letter is a variable; the rest is a run of its own.
      text_.insert(s + 1, 1, '*');
      pos = s + 2;
    } else {
      pos = s + 1;
    }
  }
}

// Turns the call into infix form so that the reduction can treat it like other binary operators.
// SUM(K^2,K,1,5) becomes ((K^2 IndexPair K) SUM (1 RangePair 5)), with the names standing for
// single code bytes. The outer brackets keep it one operand for whatever surrounds it.
int Compiler::RewriteSumProduct(int keyword) {
  size_t k = 0;
  while ((k = text_.find(kByte(keyword), k)) != std::string::npos) {
    const size_t open = k + 1;
    const int closeOff = open < text_.size() ? MatchingParenOffset(text_.c_str() + open) : 0;
    if (closeOff == 0) return NotUnderstood;
    const size_t close = open + static_cast<size_t>(closeOff);
    // term , K , from , to
    size_t c1 = std::string::npos;
    int depth = 0;
    for (size_t i = open + 1; i < close; ++i) {
      if (text_[i] == '(') ++depth;
      else if (text_[i] == ')') --depth;
      else if (text_[i] == ',' && depth == 0) {
        c1 = i;
        break;
      }
    }
    // The index must be exactly one character between two commas. It is not yet checked to be a
    // letter; a bracket is refused below because it would upset the balance, and
    // CheckIndexVariables does the rest on the tree.
    if (c1 == std::string::npos || c1 + 2 >= close || text_[c1 + 2] != ',') return NotUnderstood;
    const char index = text_[c1 + 1];
    if (index == '(' || index == ')') return NotUnderstood;
    const size_t c3 = text_.find(',', c1 + 3);
    if (c3 == std::string::npos || c3 >= close) return NotUnderstood;

    std::string call = "((";
    call.append(text_, open + 1, c1 - open - 1);
    call += kByte(IndexPair);
    call += index;
    call += ')';
    call += kByte(keyword);
    call += '(';
    call.append(text_, c1 + 3, c3 - c1 - 3);
    call += kByte(RangePair);
    call.append(text_, c3 + 1, close - c3 - 1);
    call += "))";
    text_.replace(k, close + 1 - k, call);
    k += call.size();
    if (int e = CheckLength()) return e;
  }
  return 0;
}

// INTX(f,a,b) becomes ((f IndexPair X) INT (a LimitsPair b)). A fourth argument n is joined to the
// upper limit as (b UpperCountPair n), and CheckIntegralNodes later moves it out of there. The
// text may hold one integral only, counting those from inserted function bodies; a second gives
// TooMany.
int Compiler::RewriteIntegral() {
  const size_t k = text_.find(kByte(Integral));
  if (k == std::string::npos) return 0;
  if (text_.find(kByte(Integral), k + 1) != std::string::npos) return TooMany;
  if (k + 2 >= text_.size()) return NotUnderstood;
  const char letter = text_[k + 1];
  if (letter < 'A' || letter > 'Z') return NotUnderstood;
  const size_t open = k + 2;
  const int closeOff = MatchingParenOffset(text_.c_str() + open);
  if (closeOff == 0) return NotUnderstood;
  const size_t close = open + static_cast<size_t>(closeOff);

  // Arguments split at commas of depth 0.
  const std::string inside = text_.substr(open + 1, close - open - 1);
  std::vector<std::string> args;
  size_t from = 0;
  for (;;) {
    const int off = TopLevelCommaOffset(inside.c_str() + from);
    if (off < 0) {
      args.push_back(inside.substr(from));
      break;
    }
    args.push_back(inside.substr(from, static_cast<size_t>(off)));
    from += static_cast<size_t>(off) + 1;
    // Five arguments are already too many, so splitting stops here and the count test below
    // refuses the call.
    if (args.size() > 4) break;
  }
  if (args.size() < 3 || args.size() > 4) return NotUnderstood;

  std::string call = "((";
  call += args[0];
  call += kByte(IndexPair);
  call += letter;
  call += ')';
  call += kByte(Integral);
  call += '(';
  call += args[1];
  call += kByte(LimitsPair);
  if (args.size() == 3) {
    call += args[2];
  } else {
    call += '(';
    call += args[2];
    call += kByte(UpperCountPair);
    call += args[3];
    call += ')';
  }
  call += "))";
  text_.replace(k, close + 1 - k, call);
  return CheckLength();
}

// DERX(2,f) becomes ((2 RangePair 88) DER (f)). The letter travels as its character code, 88 for
// X, because a variable X in that place would be replaced when a surrounding user function gets
// its arguments. ExpandDerivative turns the number back into a letter.
int Compiler::RewriteDerivative() {
  size_t k = 0;
  while ((k = text_.find(kByte(Der), k)) != std::string::npos) {
    // Guarantees that the letter, the bracket, the order digit and the comma, at k+1 to k+4, can
    // be read without leaving the text.
    if (k + 5 >= text_.size()) return NotUnderstood;
    const char letter = text_[k + 1];
    const size_t open = k + 2;
    if (letter < 'A' || letter > 'Z') return NotUnderstood;
    const int closeOff = MatchingParenOffset(text_.c_str() + open);
    if (closeOff == 0) return NotUnderstood;
    const size_t close = open + static_cast<size_t>(closeOff);
    const char order = text_[open + 1];
    if (order < '0' || order > '9' || text_[open + 2] != ',') return NotUnderstood;

    std::string call = "((";
    call += order;
    call += kByte(RangePair);
    call += std::to_string(static_cast<int>(letter));
    call += ')';
    call += kByte(Der);
    const size_t resume = k + call.size();  // a DER inside the expression comes next
    call += '(';
    call.append(text_, open + 3, close - open - 3);
    call += "))";
    text_.replace(k, close + 1 - k, call);
    k = resume;
    if (int e = CheckLength()) return e;
  }
  return 0;
}

// CHI(a,b,x) becomes HVS((x)-(a))*HVS((b)-(x)). The arguments are bracketed so that an operator
// inside them cannot bind to the new minus signs. The position k is not advanced, so a CHI inside
// a copied argument is expanded next; as x is doubled each time, the length is tested before every
// replacement.
int Compiler::ExpandChi() {
  size_t k = 0;
  while ((k = text_.find(kByte(Chi), k)) != std::string::npos) {
    const char* base = text_.c_str();
    const char* open = base + k + 1;
    const char* close = (*open == '(') ? FindClosingParen(open) : nullptr;
    if (!close) return NotFound;
    const char* c1 = FindNextArgComma(open);
    if (!c1) return NothingToShow;
    const char* c2 = FindNextArgComma(c1);
    if (!c2) return CannotOpen;
    const std::string a(open + 1, c1);
    const std::string b(c1 + 1, c2);
    const std::string x(c2 + 1, close);
    const size_t closePos = static_cast<size_t>(close - base);
    // 1 when a <= x <= b, else 0.
    std::string chi;
    chi += kByte(Hvs);
    chi += "((" + x + ")-(" + a + "))*";
    chi += kByte(Hvs);
    chi += "((" + b + ")-(" + x + "))";
    if (text_.size() - (closePos + 1 - k) + chi.size() > static_cast<size_t>(kMaxWorkingText)) return OutOfLimits;
    text_.replace(k, closePos + 1 - k, chi);
  }
  return 0;
}

// A minus is a sign where no operand can stand before it. The left-to-right walk matters: in "--X"
// the first is marked at the start and the second then sees a marked one before it. In "2--X" the
// first stays a subtraction and only the second becomes a sign.
void Compiler::MarkUnaryMinus() {
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] != '-') continue;
    const unsigned char prev = i == 0 ? 0 : U(text_[i - 1]);
    if (i == 0 || in_.BinaryOperatorClass[prev] || prev == '(' || prev == ',' || prev == UnaryMinus)
      text_[i] = kByte(UnaryMinus);
  }
}

// ---- token passes ----------------------------------------------------------

int Compiler::Tokenize() {
  // Makes one token per byte, except that JOIN and UDFN take their second byte along as the
  // token's value: 1 to 26 for JOIN, 1 to 3 for UDFN. The letters behind INT and DER were already
  // consumed by the rewrites.
  if (text_.empty()) return NothingToDo;
  tok_.clear();
  tok_.reserve(2 * text_.size() + 8);
  for (size_t i = 0; i < text_.size(); ++i) {
    const unsigned char c = U(text_[i]);
    ExprToken t;
    InitToken(&t, c);
    if (c == Join || c == Udfn) {
      const int limit = c == Join ? 26 : 3;
      const int p = i + 1 < text_.size() ? U(text_[i + 1]) : 0;
      if (p < 1 || p > limit) return NotUnderstood;
      t.value = Complex(p);
      ++i;
    } else if (!in_.ValidTokenClass[c]) {
      return NotUnderstood;
    }
    tok_.push_back(t);
  }
  Sync();
  return 0;
}

// After this the constants are ordinary numbers to every later pass. The two infinities are finite
// values, plus and minus Exp42, so arithmetic on them does not start from a true infinity.
void Compiler::ResolveNamedConstants() {
  for (ExprToken& t : tok_) {
    long double v;
    switch (t.code) {
      case PiConst: v = PiD; break;
      case PhiConst: v = GoldenRatio; break;
      case NInf: v = -Exp42; break;
      case PInf: v = Exp42; break;
      case DegConst: v = 0.017453292519943295; break;  // double pi/180
      default: continue;
    }
    t.code = Number;
    t.value = Complex(v);
  }
}

// Joins neighbouring digit and point tokens into one number, so the four tokens of 12.5 become a
// single Number. PostfixFactorial depends on this, since 12! must take the whole 12 and not just
// the 2.
void Compiler::ReadNumberTokens() {
  auto isNumberChar = [](int c) { return c == Point || (c >= '0' && c <= '9'); };
  for (int i = 0; i < static_cast<int>(tok_.size()); ++i) {
    if (!isNumberChar(tok_[i].code)) continue;
    int j = i;
    std::string run;
    while (j < static_cast<int>(tok_.size()) && isNumberChar(tok_[j].code)) run += static_cast<char>(tok_[j++].code);
    // Stops at the first character that cannot continue a number: 1.2.3 is 1.2.
    long double v = 0.0L;
    const std::from_chars_result r = std::from_chars(run.data(), run.data() + run.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
      // As the standard conversion: too large is infinite, too small is 0.
      const bool large = run.find_first_of("123456789") < run.find('.');
      v = large ? HUGE_VALL : 0.0L;
    } else if (r.ec != std::errc()) {
      v = 0.0L;  // a lone "."
    }
    tok_[i].code = Number;
    tok_[i].value = Complex(v);
    if (j > i + 1) ShiftTokens(i + 1, j - i - 1);
  }
}

// Moves the factorial in front of its operand like other prefix functions: X! becomes FACT(X) and
// (A+B)! becomes FACT(A+B). In both cases i ends up just behind the closing bracket, so the tokens
// put in are not visited again.
int Compiler::PostfixFactorial() {
  for (int i = 0; i < static_cast<int>(tok_.size());) {
    if (tok_[i].code != Bang) {
      ++i;
      continue;
    }
    if (i == 0) return NotUnderstood;
    if (tok_[i - 1].code == CloseParen) {
      int depth = 0, j = i - 1;
      for (; j >= 0; --j) {
        if (tok_[j].code == CloseParen) ++depth;
        else if (tok_[j].code == OpenParen && --depth == 0) break;
      }
      if (j < 0) return NotUnderstood;
      ShiftTokens(i);
      OpenTokenGap(j, Fact);
      i += 1;
    } else {
      ShiftTokens(i);
      OpenTokenGap(i, CloseParen);
      OpenTokenGap(i - 1, OpenParen);
      OpenTokenGap(i - 1, Fact);
      i += 3;
    }
  }
  return 0;
}

// Replaces each argument comma by the code of the function it belongs to, which makes the function
// an infix operator, and then drops its name. The owner is the token before the nearest bracket
// still open to the left; a comma without one is refused.
int Compiler::ConvertArgumentCommas() {
  std::vector<char> converted(tok_.size(), 0);
  for (int i = 0; i < static_cast<int>(tok_.size()); ++i) {
    if (tok_[i].code != Comma) continue;
    int depth = 0, j = i - 1;
    for (; j >= 0; --j) {
      if (tok_[j].code == CloseParen) ++depth;
      else if (tok_[j].code == OpenParen) {
        if (depth == 0) break;
        --depth;
      }
    }
    if (j <= 0) return NotUnderstood;
    ExprToken& f = tok_[j - 1];
    // A comma already turned into an operator is no function of its own.
    if (converted[j - 1] || !(in_.TwoArgFunctionClass[f.code] || in_.ManyArgFunctionClass[f.code]))
      return NotUnderstood;
    tok_[i].code = f.code;
    // For UDFN only the first comma keeps the arity; the later ones merely separate arguments.
    // ExpandTreeFunctions uses this to tell a call from a separator. JOIN commas all keep the
    // member number.
    tok_[i].value = (f.code == Udfn && f.argumentCount >= 1) ? Complex() : f.value;
    converted[i] = 1;
    if (f.argumentCount < INT16_MAX) ++f.argumentCount;
  }
  for (const ExprToken& t : tok_)
    if (in_.TwoArgFunctionClass[t.code] && t.argumentCount > 1) return TooManyArguments;
  // MAX(a,b,c) is left as ( a MAX b MAX c ).
  for (int i = static_cast<int>(tok_.size()) - 1; i >= 0; --i) {
    const ExprToken& t = tok_[i];
    if ((in_.TwoArgFunctionClass[t.code] || in_.ManyArgFunctionClass[t.code]) && t.argumentCount >= 1)
      ShiftTokens(i);
  }
  return 0;
}

// Tests every token against its two neighbours and also inserts the unwritten product, so 2X
// becomes 2*X. The new sign is itself tested in the next round. A prefix function must be followed
// by an opening bracket, so SIN X is Inconsistent.
int Compiler::CheckSyntax() {
  for (int i = 0; i < static_cast<int>(tok_.size()); ++i) {
    const int c = Code(i);
    const int prev = Code(i - 1);
    int next = Code(i + 1);
    if (IsOperandEnd(c) && next != Boundary && in_.OperandStartClass[next]) {
      OpenTokenGap(i + 1, Times);  // implicit product
      next = Times;
    }
    const bool nextEnds = next == Boundary || next == CloseParen || in_.BinaryOperatorClass[next];
    bool ok;
    if (c == OpenParen)
      ok = (in_.PrefixFunctionClass[prev] || in_.OperatorOrOpeningClass[prev]) && in_.OperandStartClass[next];
    else if (c == CloseParen)
      ok = IsOperandEnd(prev) && nextEnds;
    else if (c == Number || in_.LetterClass[c])
      ok = in_.OperatorOrOpeningClass[prev] && nextEnds;
    else if (in_.BinaryOperatorClass[c])
      ok = IsOperandEnd(prev) && in_.OperandStartClass[next];
    else if (c == UnaryMinus)
      ok = (in_.OperatorOrOpeningClass[prev] || prev == Number || in_.LetterClass[prev]) &&
           in_.OperandStartClass[next];
    else if (in_.PrefixFunctionClass[c])
      ok = in_.OperatorOrOpeningClass[prev] && next == OpenParen;
    else
      ok = false;
    if (!ok) return Inconsistent;
  }
  return 0;
}

// Handles only one token wrapped in brackets: ((X)) has k = 2 and n = 5 and becomes X. It has to
// run before ReduceTokens, as tokens dropped here do not yet own nodes.
void Compiler::StripOuterParens() {
  const int n = static_cast<int>(tok_.size());
  int k = 0;
  while (k < n && tok_[k].code == OpenParen) ++k;
  if (k == 0 || n != 2 * k + 1 || tok_[k].code == CloseParen) return;
  for (int i = k + 1; i < n; ++i)
    if (tok_[i].code != CloseParen) return;
  ExprToken only = tok_[k];
  tok_.assign(1, only);
  Sync();
}

// Gives every token a node, brackets included, then repeatedly takes the first closing bracket and
// the nearest opening one before it, which encloses a group without brackets. The group shrinks to
// one operand and its brackets go. What remains at the end is reduced as a last group and must be
// a single token.
int Compiler::ReduceTokens(ExprNode** tree) {
  for (ExprToken& t : tok_) {
    ExprNode* n = new ExprNode;
    t.node = n;  // freed with the tokens if what follows fails
    NodeInitComplex(n, static_cast<uint16_t>(t.code), t.value);
    if (t.code == Join || t.code == Udfn) n->param = static_cast<int32_t>(t.value.re);
    if (t.code == Integral || t.code == ReservedPair) {
      n->child[2] = NewNumberNode(0);
      n->child[3] = NewNumberNode(0);
    }
  }
  for (;;) {
    int close = -1;
    for (int i = 0; i < static_cast<int>(tok_.size()); ++i)
      if (tok_[i].code == CloseParen) {
        close = i;
        break;
      }
    if (close < 0) break;
    int open = close - 1;
    while (open >= 0 && tok_[open].code != OpenParen) --open;
    if (open < 0) return UnbalancedParens;
    int hi = close - 1;
    if (int e = ReduceGroup(open + 1, hi)) return e;
    // ReduceGroup has lowered hi by the number of tokens it removed, so hi + 1 is the closing
    // bracket again. It is erased before the opening one, because the other order would shift its
    // index.
    FreeTree(tok_[hi + 1].node);
    FreeTree(tok_[open].node);
    tok_[hi + 1].node = tok_[open].node = nullptr;
    ShiftTokens(hi + 1);
    ShiftTokens(open);
  }
  for (const ExprToken& t : tok_)
    if (t.code == OpenParen) return UnbalancedParens;
  int hi = static_cast<int>(tok_.size()) - 1;
  if (int e = ReduceGroup(0, hi)) return e;
  if (tok_.size() != 1) return Inconsistent;
  *tree = tok_[0].node;
  tok_[0].node = nullptr;
  tok_.clear();
  Sync();
  return 0;
}

// Applies the operators of tok_[lo..hi] level by level, tightest first. Most levels go left to
// right, so 8/4/2 is 1. Level 2 goes right to left with sign and power together: -2^2 is -4, 2^-3
// works, and 2^3^2 is 2^9. Level 6 does so as well, which nests UDFN arguments to the right as
// ExpandCall expects.
int Compiler::ReduceGroup(int lo, int& hi) {
  auto inLevel = [this](int level, int c) -> bool {
    switch (level) {
      case 1: return in_.PrefixFunctionClass[c] && c != UnaryMinus;
      case 2: return c == UnaryMinus || c == Power;
      case 3: return c == Times || c == Divide;
      case 4: return c == Plus || c == Minus;
      case 5: return c == Given;
      case 6: return c == IfPos || c == Join || c == Udfn;
      case 7:
        return c == Sum || c == Prod || c == Der || c == Integral || c == ReservedPair || c == IndexPair ||
               c == RangePair || c == LimitsPair || c == UpperCountPair;
      default:
        return (in_.TwoArgFunctionClass[c] || in_.ManyArgFunctionClass[c]) && c != IfPos && c != Join &&
               c != Udfn;
    }
  };
  for (int level = 1; level <= 8; ++level) {
    const bool rightToLeft = level == 2 || level == 6;
    for (;;) {
      int found = -1;
      if (rightToLeft) {
        for (int i = hi; i >= lo; --i)
          if (inLevel(level, tok_[i].code)) {
            found = i;
            break;
          }
      } else {
        for (int i = lo; i <= hi; ++i)
          if (inLevel(level, tok_[i].code)) {
            found = i;
            break;
          }
      }
      if (found < 0) break;
      if (int e = ReduceOneOperator(found, lo, hi)) return e;
    }
  }
  return 0;
}

// Hangs the operands into the operator's node, the right or only one as child 1 and the left one
// as child 0, and removes their tokens. hi drops by one for a prefix operator and by two for a
// binary one. The bounds keep an operator from reaching outside its group.
int Compiler::ReduceOneOperator(int i, int lo, int& hi) {
  const bool binary = in_.BinaryOperatorClass[tok_[i].code];
  if (i + 1 > hi || !IsOperand(tok_[i + 1])) return Inconsistent;
  if (binary && (i - 1 < lo || !IsOperand(tok_[i - 1]))) return Inconsistent;
  ExprNode* node = tok_[i].node;
  node->child[1] = tok_[i + 1].node;
  tok_[i + 1].node = nullptr;
  ShiftTokens(i + 1);
  --hi;
  if (binary) {
    node->child[0] = tok_[i - 1].node;
    tok_[i - 1].node = nullptr;
    ShiftTokens(i - 1);
    --hi;
    --i;
  }
  // Only the token's code changes; the node keeps the operator's own code.
  tok_[i].code = Number;  // an operand carrying its node from now on
  return 0;
}

// ---- tree passes -----------------------------------------------------------

void Compiler::LowerUnaryMinus(ExprNode* n) {
  // A sign on a number is folded into it, so -5 is one node; any other -X becomes (-1)*X. Child 1
  // is lowered first, which lets --5 fold twice. Only children 0 and 1 are visited, so this must
  // run before SplitConditionPairs moves conditions into child 2.
  if (!n) return;
  LowerUnaryMinus(n->child[1]);
  if (n->code == UnaryMinus) {
    ExprNode* operand = n->child[1];
    if (operand && operand->code == Number && operand->param == 0) {
      n->code = Number;
      n->value = Complex(-operand->value.re, -operand->value.im);
      n->child[1] = nullptr;
      FreeTree(operand);
    } else {
      ExprNode* minusOne = NewNumberNode(-1);
      n->code = Times;
      FreeTree(n->child[0]);
      n->child[0] = minusOne;
    }
  }
  LowerUnaryMinus(n->child[0]);
}

int Compiler::CheckIndexVariables(const ExprNode* n) {
  if (!n) return 0;
  if (n->code == IndexPair && !(n->child[1] && n->child[1]->code >= LetterA && n->child[1]->code <= LetterZ))
    return OutOfLimits;
  for (const ExprNode* c : n->child)
    if (int e = CheckIndexVariables(c)) return e;
  return 0;
}

int Compiler::CheckSubintervalCounts(const ExprNode* n) {
  if (!n) return 0;
  if (n->code == UpperCountPair) {
    const ExprNode* count = n->child[1];
    // The count must be written as a plain number; an expression such as 2+3 is refused.
    // CheckIntegralNodes later reads the value without testing the code again. The negated range
    // test below also refuses a NaN.
    if (!count || count->code != Number) return Inconsistent;
    if (!(count->value.re >= 1.0L && count->value.re <= 32767.0L)) return OutOfLimits;
  }
  for (const ExprNode* c : n->child)
    if (int e = CheckSubintervalCounts(c)) return e;
  return 0;
}

// Takes the first argument f|c apart: f becomes child 0 and the condition c child 2, while the
// second argument stays child 1. For JOIN the member number becomes a letter in child 3, 1 giving
// character code 65, which is A.
void Compiler::SplitConditionPairs(ExprNode* n, int code) {
  if (!n) return;
  for (int i : {0, 2, 1}) SplitConditionPairs(n->child[i], code);
  if (n->code != code || !n->child[0] || n->child[0]->code != Given) return;
  ExprNode* bar = n->child[0];
  FreeTree(n->child[2]);
  n->child[0] = bar->child[0];
  n->child[2] = bar->child[1];
  bar->child[0] = bar->child[1] = nullptr;
  FreeTree(bar);
  if (code == Join) {
    ExprNode* letter = NewCodeNode(static_cast<uint16_t>(n->param + 64));
    FreeTree(n->child[3]);
    n->child[3] = letter;
  }
}

// LOG(b,x) becomes LN(x)/LN(b), so LOG(2,8) is 3. Both new nodes are made before any child is
// moved, so running out of memory leaves the tree as it was.
void Compiler::RewriteLogBase(ExprNode* n) {
  if (!n) return;
  for (ExprNode* c : n->child) RewriteLogBase(c);
  if (n->code != LogBase) return;
  TreePtr lnX(NewCodeNode(Ln));
  TreePtr lnBase(NewCodeNode(Ln));
  lnX->child[1] = n->child[1];
  lnBase->child[1] = n->child[0];
  n->code = Divide;
  n->child[0] = lnX.release();
  n->child[1] = lnBase.release();
}

// Uses identities such as arcsec x = arccos(1/x), so these four functions need no evaluation or
// derivative rules of their own. TreePtr holds the 1 while the quotient node is being allocated.
void Compiler::RewriteInverseReciprocals(ExprNode* n) {
  if (!n) return;
  for (ExprNode* c : n->child) RewriteInverseReciprocals(c);
  uint16_t to;
  switch (n->code) {
    case ArcSec: to = ArcCos; break;
    case ArcCsc: to = ArcSin; break;
    case ArgSech: to = ArgCosh; break;
    case ArgCsch: to = ArgSinh; break;
    default: return;
  }
  TreePtr one(NewNumberNode(1));
  ExprNode* quotient = NewCodeNode(Divide);
  quotient->child[0] = one.release();
  quotient->child[1] = n->child[1];
  n->code = to;
  n->child[1] = quotient;
}

// Children come first, so calls and derivatives inside a body, an argument or a differentiated
// expression are already expanded when the outer node is handled. A UDFN with param below 1 is an
// argument separator and is left for its call.
int Compiler::ExpandTreeFunctions(ExprNode* n) {
  if (!n) return 0;
  for (int i : {0, 2, 1})
    if (int e = ExpandTreeFunctions(n->child[i])) return e;
  if (n->code == Udfn && n->param >= 1) return ExpandCall(n);
  if (n->code == Der) return ExpandDerivative(n);
  return 0;
}

// UDFN(body, arguments): X, Y, Z of the body become the arguments, through
// placeholders so that F(Y,X) swaps correctly.
int Compiler::ExpandCall(ExprNode* n) {
  const int arity = n->param;
  ExprNode* body = n->child[0];
  ExprNode* args = n->child[1];
  if (!body || !args || arity > 3) return Inconsistent;
  // The copies this expansion makes, counted before they are made.
  long long copies = 0;
  if (arity == 1) {
    // A body X*X with an argument of 5 nodes costs 2 * 5 = 10. The budget is shared with the
    // derivatives and lasts for the whole compilation, so nested calls cannot grow without limit.
    copies = CountCode(body, LetterX) * CountNodes(args);
  } else if (args->code == Udfn && args->child[0] && args->child[1]) {
    const ExprNode* rest = args->child[1];
    copies = CountCode(body, LetterX) * CountNodes(args->child[0]);
    if (arity == 3 && rest->code == Udfn) {
      copies += CountCode(body, LetterY) * CountNodes(rest->child[0]) +
                CountCode(body, LetterZ) * CountNodes(rest->child[1]);
    } else {
      copies += CountCode(body, LetterY) * CountNodes(rest);
    }
  }
  if (copies > nodeBudget_) return OutOfLimits;
  nodeBudget_ -= copies;
  if (arity == 1) {
    ReplaceCode(body, LetterX, args);
  } else {
    if (args->code != Udfn || !args->child[0] || !args->child[1]) return Inconsistent;
    const ExprNode* a1 = args->child[0];
    const ExprNode* a2 = args->child[1];
    const ExprNode* a3 = nullptr;
    if (arity == 3) {
      if (a2->code != Udfn || !a2->child[0] || !a2->child[1]) return Inconsistent;
      a3 = a2->child[1];
      a2 = a2->child[0];
    }
    // With body X-Y and the call F(Y,X), replacing X by Y directly would give Y-Y and then X-X.
    // The placeholders keep the body's own letters apart from those of the arguments, and the
    // result is Y-X.
    RecodeNodes(body, LetterX, Placeholder1);
    RecodeNodes(body, LetterY, Placeholder2);
    if (a3) RecodeNodes(body, LetterZ, Placeholder3);
    ReplaceCode(body, Placeholder1, a1);
    ReplaceCode(body, Placeholder2, a2);
    if (a3) ReplaceCode(body, Placeholder3, a3);
  }
  FreeTree(args);
  FreeTree(n->child[2]);
  FreeTree(n->child[3]);
  TakeOverNode(n, body);
  return 0;
}

// Replaces the DER node by the finished derivative. The order and the letter's code are read from
// the pair that RewriteDerivative wrote. The old children are freed only after the result exists,
// so on failure the tree is still whole and CompileExpression can free it.
int Compiler::ExpandDerivative(ExprNode* n) {
  const ExprNode* pair = n->child[0];
  ExprNode* expr = n->child[1];
  if (!pair || pair->code != RangePair || !pair->child[0] || !pair->child[1] || !expr) return Inconsistent;
  // The later passes would come too late for the derivative: a factorial
  // must be GAMMA, and a four-argument integral must hold its count in the
  // limit pair, before the rules see them.
  FactorialToGamma(expr);
  if (int e = CheckIntegralNodes(expr)) return e;
  SimplifyTree(in_, expr);
  const int32_t order = RoundToInt(pair->child[0]->value.re);
  const int32_t letter = RoundToInt(pair->child[1]->value.re);
  if (order < 0 || order > 9 || letter < 'A' || letter > 'Z') return Inconsistent;
  // The letter reaches the differentiation through the interpreter, so it must be set before
  // NthDerivative is called.
  in_.DifferentiationLetter = static_cast<int16_t>(letter);
  TreePtr result(NewNumberNode(0));
  if (int e = NthDerivative(in_, order, expr, result.get(), &nodeBudget_)) return e;  // too large, or no derivative
  for (ExprNode*& c : n->child) {
    FreeTree(c);
    c = nullptr;
  }
  TakeOverNode(n, result.release());
  return 0;
}

// Uses n! = GAMMA(n+1), so 5! becomes GAMMA(1+5), which is 120. A second run over the same tree
// finds no factorial left and changes nothing.
void Compiler::FactorialToGamma(ExprNode* n) {
  if (!n) return;
  // Breakpoints and conditions (third children) may hold a factorial too.
  for (ExprNode* c : n->child) FactorialToGamma(c);
  if (n->code != Fact) return;
  TreePtr one(NewNumberNode(1));
  ExprNode* sum = NewCodeNode(Plus);
  sum->child[0] = one.release();
  sum->child[1] = n->child[1];
  n->code = Gamma;
  n->child[1] = sum;
}

// Checks the shape built by RewriteIntegral and moves a fourth argument into the param of the
// limit pair: INTX(f,0,1,200) ends with param 200 and the upper limit 1. It may run twice on an
// integral, as the second time there is no UpperCountPair. Below an integral it does not search
// further, since the text held at most one.
int Compiler::CheckIntegralNodes(ExprNode* n) {
  if (!n) return 0;
  if (n->code != Integral) {
    for (int i : {0, 1, 2})
      if (int e = CheckIntegralNodes(n->child[i])) return e;
    return 0;
  }
  ExprNode* index = n->child[0];
  ExprNode* limits = n->child[1];
  if (!index || index->code != IndexPair || !index->child[1] || !limits || limits->code != LimitsPair)
    return Inconsistent;
  ExprNode* upper = limits->child[1];
  if (upper && upper->code == UpperCountPair) {
    limits->param = RoundToInt(upper->child[1]->value.re);
    limits->child[1] = upper->child[0];
    upper->child[0] = nullptr;
    FreeTree(upper);
  }
  const int letter = index->child[1]->code;
  // The limits may not depend on the integration variable. An integrand that does not use it is
  // marked with param -1.
  if (TreeUsesCode(limits->child[0], letter) || TreeUsesCode(limits->child[1], letter)) return Inconsistent;
  if (!TreeUsesCode(index->child[0], letter)) n->param = -1;
  return 0;
}

// A finished tree holds no code that only the compiler knows.
int Compiler::CheckNoTransientCodes(const ExprNode* n) {
  if (!n) return 0;
  switch (n->code) {
    // This is where surplus arguments show up: with F of one argument, F(A,B) puts the pair A UDFN
    // B in the place of X, and its separator is still in the tree here.
    case Udfn: return TooManyArguments;  // argument separators left over
    case Fact: case UnaryMinus: case LogBase: case ArcSec: case ArcCsc: case ArgSech: case ArgCsch:
    case Der: case UpperCountPair:
      return Inconsistent;
    default: break;
  }
  for (const ExprNode* c : n->child)
    if (int e = CheckNoTransientCodes(c)) return e;
  return 0;
}

// Each pass relies on the form left by the one before, so the order is fixed. From ReduceTokens
// on, *result is set even when a later pass fails, and the caller must free it.
int Compiler::Run(const char* source, ExprNode** result) {
  if (!source || !*source) return NothingToDo;
  if (std::strlen(source) > static_cast<size_t>(kMaxWorkingText)) return OutOfLimits;
  text_ = Squeezed(source);

  int e;
  if ((e = NormalizeBrackets())) return e;
  if ((e = ExpandUserFunctions())) return e;
  // Runs after the user functions so that their bodies are converted too, and before the keywords,
  // whose code bytes this pass could not tell from foreign characters.
  if ((e = ExpandSuperscriptTwo())) return e;
  if ((e = CheckLength())) return e;
  RecognizeKeywords();
  if ((e = CheckLength())) return e;
  if ((e = RewriteSumProduct(Sum))) return e;
  if ((e = RewriteSumProduct(Prod))) return e;
  if ((e = RewriteIntegral())) return e;
  if ((e = RewriteDerivative())) return e;
  if ((e = ExpandChi())) return e;
  MarkUnaryMinus();

  if ((e = Tokenize())) return e;
  ResolveNamedConstants();
  ReadNumberTokens();
  if ((e = PostfixFactorial())) return e;
  if ((e = ConvertArgumentCommas())) return e;
  if ((e = CheckSyntax())) return e;
  StripOuterParens();
  if ((e = ReduceTokens(result))) return e;

  ExprNode* tree = *result;
  LowerUnaryMinus(tree);
  if ((e = CheckIndexVariables(tree))) return e;
  if ((e = CheckSubintervalCounts(tree))) return e;
  SplitConditionPairs(tree, Join);
  SplitConditionPairs(tree, IfPos);
  RewriteLogBase(tree);
  RewriteInverseReciprocals(tree);
  if ((e = ExpandTreeFunctions(tree))) return e;
  FactorialToGamma(tree);
  if ((e = CheckIntegralNodes(tree))) return e;
  if ((e = CheckNoTransientCodes(tree))) return e;
  if (in_.SimplifyAfterCompile) SimplifyTree(in_, tree);
  return 0;
}

}  // namespace

// Returns 0 and leaves the new tree in CompiledTree, or returns an error code and leaves
// CompiledTree null. A tree from an earlier call is freed first, so whoever wants to keep it must
// have taken it over before.
int Interpreter::CompileExpression(const char* text) {
  FreeTree(CompiledTree);  // a tree nobody took over
  CompiledTree = nullptr;
  ExprNode* tree = nullptr;
  int e;
  // Variable saves made during this compilation are undone down to this count if memory runs out
  // in the middle, so those of the caller stay untouched.
  const size_t pendingSaves = VariableSaves.size();
  try {
    e = Compiler(*this).Run(text, &tree);
  } catch (const std::bad_alloc&) {
    // Whatever was built hangs in the tree or the tokens, freed below.
    e = CompileError::OutOfMemory;
    while (VariableSaves.size() > pendingSaves) RestoreVariables();
  }
  // After a success the array is already empty. After a failure during the reduction the tokens
  // still own the partial trees, and tree is null; a later failure leaves them in tree instead, so
  // nothing is freed twice.
  for (ExprToken& t : TokenArray) FreeTree(t.node);
  TokenArray.clear();
  LastTokenIndex = -1;
  if (e != 0) {
    FreeTree(tree);
    return e;
  }
  CompiledTree = tree;
  return 0;
}
