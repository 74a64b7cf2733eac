/*
 * Turns equation text into one expression that is zero where both sides agree.
 */
#include "items/equation_difference.h"

#include <cstring>
#include <string>

#include "shell/helpers.h"

bool EquationToDifference(char* out, size_t cap, const char* equation) {
  const char* eq = std::strchr(equation, '=');
  if (!eq || eq[1] == 0) return false;
  std::string text(eq + 1);
  // The parentheses apply the minus to all of L: y+x=1 gives 1-(y+x).
  text += "-(";
  text.append(equation, static_cast<size_t>(eq - equation));
  text += ")";
  CopyBounded(out, cap, text.c_str());
  return true;
}
