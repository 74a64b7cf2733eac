// The expression compiler: formula text to expression tree, in the
// interpreter of one window (Interpreter::CompileExpression).
#pragma once

// Error codes of the compiler (shown by the caller as string 400 + code).
namespace CompileError {
inline constexpr int NotUnderstood = 1;    // bad character, malformed call, stray comma or "!"
inline constexpr int NotFound = 2;         // CHI without its group
inline constexpr int Inconsistent = 6;     // syntax; malformed DER, argument chain or limits
inline constexpr int OutOfMemory = 3;
inline constexpr int NothingToDo = 9;      // empty text
inline constexpr int NothingToShow = 10;   // CHI without a comma
inline constexpr int CannotOpen = 11;      // CHI with one comma
inline constexpr int OutOfLimits = 17;     // working text, index variable, subinterval count
inline constexpr int MissingData = 24;     // user-function call with too few arguments
inline constexpr int TooManyArguments = 101;
inline constexpr int UnbalancedParens = 108;
inline constexpr int CannotDifferentiate = 117;  // DER of a function without a derivative rule
inline constexpr int TooMany = 116;        // more than one integral
}  // namespace CompileError

// The working text never grows past this many characters.
inline constexpr int kMaxWorkingText = 5000;
