// Small services of the plot windows: the default item of a tool, the
// axis-group code of a letter list, and the web diagram's iterates.
#include <cctype>
#include <cstring>
#include <string>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "services/plot0_win.h"

namespace {

constexpr char kAxisLetters[] = "XYZRTP";
constexpr int kWebStartAux = 15;

}  // namespace

// The inventory order decides, not the order of the arguments: the first item whose kind is among
// the seven wins. Items with a negative opt26 are passed over, and -1 means none was found.
int TPlot0Win::FindItemOfTypes(uint16_t k1, uint16_t k2, uint16_t k3, uint16_t k4, uint16_t k5, uint16_t k6,
                               uint16_t k7) const {
  const uint16_t kinds[] = {k1, k2, k3, k4, k5, k6, k7};
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    const PlotItem& it = Inv->Items[i];
    if (it.opt26 < 0) continue;
    for (uint16_t k : kinds)
      if (it.kind == k) return i;
  }
  return -1;
}

// Packs the group of each axis letter into two bits, in the order of kAxisLetters, with 0 for a
// letter not listed. "XY/Z/T" gives 1 + 4 + 32 + 768 = 805. The text itself is changed: spaces go
// and letters become capitals. A letter named in several groups counts for the last.
uint16_t EncodeAxisGroups(char* text) {
  char* out = text;
  for (const char* s = text; *s; ++s) {
    if (*s == ' ') continue;
    *out++ = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
  }
  *out = 0;
  const std::string all = text;
  const size_t first = all.find('/');
  const size_t second = first == std::string::npos ? std::string::npos : all.find('/', first + 1);
  const std::string groups[3] = {all.substr(0, first),
                                 first == std::string::npos ? "" : all.substr(first, second - first),
                                 second == std::string::npos ? "" : all.substr(second)};
  uint16_t code = 0;
  for (int i = 0; i < 6; ++i) {
    int digit = 0;
    for (int g = 0; g < 3; ++g)
      if (groups[g].find(kAxisLetters[i]) != std::string::npos) digit = g + 1;
    code = static_cast<uint16_t>(code + (digit << (2 * i)));
  }
  return code;
}

// The reverse of EncodeAxisGroups: 805 becomes "XY/Z/T". Empty groups at the end lose their slash,
// but an empty middle one keeps it, as in "X//T". The buffer must hold nine bytes with the closing
// zero.
void DecodeAxisGroups(int code, char* out) {
  std::string groups[3] = {"", "/", "/"};
  const unsigned bits = static_cast<unsigned>(code);
  for (int i = 0; i < 6; ++i) {
    const unsigned digit = (bits >> (2 * i)) & 3u;
    if (digit > 0) groups[digit - 1] += kAxisLetters[i];
  }
  if (groups[2].size() > 1) groups[1] += groups[2];
  if (groups[1].size() > 1) groups[0] += groups[1];
  // At most six letters and two slashes.
  std::memcpy(out, groups[0].c_str(), groups[0].size() + 1);
}

// Writes the start value and then applies the item's tree[1] to each value to get the next.
// Returns true only if all the steps fitted and evaluated. The variable X is left at the last
// value put in.
bool ComputeWebIterates(TPlot0Win& w, long double* out, int capacity, int itemIndex, int* computed) {
  int ignored = 0;
  int& count = computed ? *computed : ignored;
  count = 0;
  if (capacity < 1 || itemIndex < 0 || itemIndex > w.Inv->LastUsedIndex) return false;
  const PlotItem& it = w.Item(itemIndex);
  // 0 is the constant start; only A..W name a parameter.
  const int p = it.opt24;
  out[0] = p >= 1 && p <= 23 ? w.Interp.VariableTable[p].re : it.aux[kWebStartAux];
  count = 1;
  // The mapper's domain window marks an item it excludes by adding 30000.
  const int stored = it.opt34 >= 30000 ? it.opt34 - 30000 : it.opt34;
  const int steps = stored < 0 ? 0 : stored;
  const bool fits = steps < capacity;
  // The start value takes one place. With capacity 5, four steps fit, while ten are cut to four
  // and the result is false.
  const int n = fits ? steps : capacity - 1;
  for (int k = 0; k < n; ++k) {
    w.Interp.SetVariable(NodeCode::LetterX - NodeCode::LetterAt, out[k]);
    long double next = 0;
    if (!EvaluateItemTree(w.Interp, it.tree[1], &next)) return false;
    out[k + 1] = next;
    // Kept up to date in every pass, so after a failed evaluation computed still tells how many
    // values are valid.
    count = k + 2;
  }
  return fits;
}
