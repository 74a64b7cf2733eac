// The letters' current values, their one backup and the extension values.
#include <cstring>

#include "interp/interpreter.h"

namespace {
constexpr size_t kMaxPendingSaves = 256;
}

void Interpreter::SetVariable(int i, long double v) {
  if (Complex* slot = VariableSlot(i)) *slot = Complex(v);
}

void Interpreter::AddToVariable(int i, long double d) {
  if (Complex* slot = VariableSlot(i)) slot->re += d;
}

long double Interpreter::GetVariable(int i) const {
  return i >= 0 && i < kVariableCount ? VariableTable[i].re : 0.0L;
}

// A stack of saves: code between a save and its restore (a compilation
// that simplifies, say) may save and restore again without undoing its
// caller's save. VariableBackup mirrors the copy last saved or restored, so
// unpaired restores behave as the single slot did.
void Interpreter::SaveVariables() {
  // Saves that are never restored must not grow without end.
  if (VariableSaves.size() >= kMaxPendingSaves) VariableSaves.erase(VariableSaves.begin());
  std::array<Complex, kVariableCount> copy;
  std::memcpy(copy.data(), VariableTable, sizeof VariableTable);
  VariableSaves.push_back(copy);
  std::memcpy(VariableBackup, VariableTable, sizeof VariableTable);
}

void Interpreter::RestoreVariables() {
  if (!VariableSaves.empty()) {
    std::memcpy(VariableBackup, VariableSaves.back().data(), sizeof VariableBackup);
    VariableSaves.pop_back();
  }
  std::memcpy(VariableTable, VariableBackup, sizeof VariableTable);
}
