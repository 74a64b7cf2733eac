/*
 * Checks the variable storage of an Interpreter: its starting values, access by index, and the
 * saving and restoring of the whole table. SetVariable, GetVariable and AddToVariable work on
 * single entries, while SaveVariables pushes a copy of VariableTable that RestoreVariables takes
 * back. The extension variables share the index range but not the backup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "interp/interpreter.h"

namespace {

TEST(VariableTable, NewWindowHoldsEAndZeros) {
  Interpreter in;
  EXPECT_EQ(in.GetVariable(5), std::exp(1.0L));
  EXPECT_NEAR(static_cast<double>(in.GetVariable(5)), 2.718281828459045, 1e-15);
  for (int i = 0; i < kVariableCount; ++i) {
    if (i != 5) EXPECT_EQ(in.VariableTable[i], Complex()) << i;
  }
}

TEST(VariableTable, SetVariableClearsTheImaginaryPart) {
  Interpreter in;
  in.VariableTable[24] = Complex(1, 3);
  in.SetVariable(24, 2.5L);
  EXPECT_EQ(in.VariableTable[24], Complex(2.5L, 0));
  in.VariableTable[24].im = 4;
  // Adding changes the real part only: 2.5 + 1 gives 3.5 and the imaginary 4 stays, whereas
  // SetVariable would have cleared it.
  in.AddToVariable(24, 1);
  EXPECT_EQ(in.VariableTable[24], Complex(3.5L, 4));
}

// Index 27 is slot 0 of ExtensionVariables and index 32 is slot 5.
TEST(VariableTable, IndicesAbove26AreTheExtensionVariables) {
  Interpreter in;
  in.SetVariable(27, 1);
  in.SetVariable(32, -2);
  EXPECT_EQ(in.ExtensionVariables[0], Complex(1));
  EXPECT_EQ(in.ExtensionVariables[5], Complex(-2));
  in.AddToVariable(27, 0.5L);
  EXPECT_EQ(in.ExtensionVariables[0], Complex(1.5L));
  for (const Complex& v : in.VariableTable) EXPECT_NE(v, Complex(1));
}

TEST(VariableTable, SaveAndRestoreRoundTrip) {
  Interpreter in;
  // Each entry gets its own real and imaginary part, so a swapped index or a lost imaginary part
  // shows up.
  for (int i = 0; i < kVariableCount; ++i) in.VariableTable[i] = Complex(i * 0.25L, -i);
  Complex before[kVariableCount];
  std::memcpy(before, in.VariableTable, sizeof before);
  in.SaveVariables();
  // Runs past the table into the extension variables. Index 29 receives 129 and still holds it
  // after the restore.
  for (int i = 0; i < 33; ++i) in.SetVariable(i, 100 + i);
  in.RestoreVariables();
  for (int i = 0; i < kVariableCount; ++i) EXPECT_EQ(in.VariableTable[i], before[i]) << i;
  EXPECT_EQ(in.ExtensionVariables[2], Complex(129));  // not part of the backup
}

// A caller's save survives a save and restore made by code it calls.
TEST(VariableTable, SavesNestAndEachRestoreUndoesItsOwnSave) {
  Interpreter in;
  in.SetVariable(1, 1);
  in.SaveVariables();
  in.SetVariable(1, 2);
  in.SaveVariables();
  in.SetVariable(1, 3);
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable(1), 2);
  in.SetVariable(1, 4);
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable(1), 1);
  EXPECT_TRUE(in.VariableSaves.empty());
}

// A restore with no save pending puts back the copy last saved or restored,
// as the single backup did.
TEST(VariableTable, UnpairedRestoreRepeatsTheLastCopy) {
  Interpreter in;
  in.SetVariable(1, 1);
  in.SaveVariables();
  in.SetVariable(1, 2);
  // This uses up the only pending save, so the second restore has to fall back on the copy holding
  // 1.
  in.RestoreVariables();
  in.SetVariable(1, 5);
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable(1), 1);
  // Saves that are never paired must not grow the stack without bound; 1000 of them leave at most
  // 256.
  for (int i = 0; i < 1000; ++i) in.SaveVariables();  // never restored
  EXPECT_LE(in.VariableSaves.size(), 256u);
}

TEST(VariableTable, TwoInterpretersAreIndependent) {
  Interpreter a, b;
  a.SetVariable(1, 7);
  EXPECT_EQ(b.GetVariable(1), 0);
}

}  // namespace
