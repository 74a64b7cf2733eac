#include "interp/number_lists.h"

#include <string>

#include "shell/helpers.h"

int NumberCharOf(const char* p) {
  const char c = *p;
  if (c == '\0' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return static_cast<unsigned char>(c);
  return -1;
}

int ParseNumberList(const char* text, long double out[kNumberListCapacity]) {
  if (text == nullptr) return 0;
  int count = 0;
  const char* p = text;
  while (*p != '\0' && count < kNumberListCapacity) {
    if (NumberCharOf(p) < 0) {
      ++p;
      continue;
    }
    const char* start = p;
    int points = 0;
    bool valid = true;
    for (; *p != '\0' && NumberCharOf(p) > 0; ++p) {
      if (*p == '.') ++points;
      if (*p == '-' && p != start) valid = false;
    }
    if (valid && points <= 1) {
      // Converted on its own copy so that the conversion cannot read on
      // past the run (an exponent or a hexadecimal prefix).
      const std::string run(start, p);
      ParseLongDouble(&out[count++], run.c_str());
    }
  }
  return count;
}

void UnpackShadeLetters(ShadeLetters* out, const ShadeRecord* shade) {
  const int packed = shade->packedLetters;
  // A damaged document may hold a negative word: no pattern of its own and
  // no letters.
  if (packed < 0) {
    *out = ShadeLetters{};
    return;
  }
  const int q = packed / 9;
  out->pattern = packed % 9;
  out->first = q % 25;
  out->second = q / 25;
  // A letter outside A..W would index past the parameter table: none.
  if (out->first > 23) out->first = 0;
  if (out->second > 23) out->second = 0;
}

void FreeRegionArrays(RegionRecord* region) {
  if (region == nullptr) return;
  delete[] region->itemIndices;
  delete[] region->signs;
  region->itemIndices = nullptr;
  region->signs = nullptr;
  region->count = 0;  // nothing left to walk
}

void FreeSketchList(SketchNode* list) {
  while (list != nullptr) {
    SketchNode* next = list->next;
    delete list;
    list = next;
  }
}

SketchNode* LastSketchNode(SketchNode* list) {
  if (list == nullptr) return nullptr;
  while (list->next != nullptr) list = list->next;
  return list;
}

PixelNode* LastPixelNode(PixelNode* list) {
  if (list == nullptr) return nullptr;
  while (list->next != nullptr) list = list->next;
  return list;
}

void ClearString(char* s) {
  if (s != nullptr) s[0] = '\0';
}

void RandomPointInBox(const long double origin[3], const long double size[3], long double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = RandomBetween(0, 1) * size[i] + origin[i];
}
