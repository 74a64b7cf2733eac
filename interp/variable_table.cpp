// The letters' current values, their one backup and the extension values.
#include <cstring>

#include "interp/interpreter.h"

void Interpreter::SetVariable(int i, long double v) {
  if (i >= 0 && i < kVariableCount)
    VariableTable[i] = Complex(v);
  else if (i >= kVariableCount && i < kVariableCount + kExtensionCount)
    ExtensionVariables[i - kVariableCount] = Complex(v);
}

void Interpreter::AddToVariable(int i, long double d) {
  if (i >= 0 && i < kVariableCount)
    VariableTable[i].re += d;
  else if (i >= kVariableCount && i < kVariableCount + kExtensionCount)
    ExtensionVariables[i - kVariableCount].re += d;
}

long double Interpreter::GetVariable(int i) const {
  return i >= 0 && i < kVariableCount ? VariableTable[i].re : 0.0L;
}

// One slot: a save while another is pending overwrites it.
void Interpreter::SaveVariables() { std::memcpy(VariableBackup, VariableTable, sizeof VariableTable); }

void Interpreter::RestoreVariables() { std::memcpy(VariableTable, VariableBackup, sizeof VariableTable); }
