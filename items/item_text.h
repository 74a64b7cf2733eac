// The one-line text of an item that every list, label and caption shows:
// built from its kind and formula texts for items the user typed, from its
// sources for items made by tools, in the window's own words (its list
// separator, number format and string-table texts).
//
// Lengths are bytes; every cut falls on a character boundary. A buffer
// given with a limit holds at least limit + 1 bytes.
#pragma once

#include <cstddef>
#include <string>

class TPlotWin;
class TEdit;

// The longest line built; longer ones are cut.
inline constexpr size_t kItemLineSize = 2001;

// The item's line with its family and web suffixes. A line longer than
// limit is cut to limit - 5 bytes and " ..." appended; a limit below 5
// cuts to limit - 1 without it. marks puts "|" around an explicit curve's
// formula. An index outside the items gives an empty text.
void ItemText(TPlotWin& w, int index, char* out, int limit, bool marks);
std::string ItemText(TPlotWin& w, int index, bool marks = false);
// The text of a typed item by its kind, cut to limit.
void PrimaryItemText(TPlotWin& w, int index, char* out, int limit, bool marks);
// The text of an item made by a tool, by its derivedOp, cut to limit. Some
// codes also rewrite the item's own text[1] or text[3].
void DerivedItemText(TPlotWin& w, int index, char* out, int limit);
// Appends the interval "; low <= x <= high" (" < " at a hollow end).
void ItemRangeSuffix(TPlotWin& w, int index, std::string& text);
// A periodic explicit curve with an interval text: "periódico[text; ...]".
void PeriodicSuffix(TPlotWin& w, std::string& text, int index);
// "(a)x + (b)y = c" of texts 0..2, cut so that text stays within limit.
void AppendLineText(TPlotWin& w, int index, std::string& text, size_t limit);
// "segmento (a,b)<-->(c,d)" of the four (2D) or six (3D) end texts.
std::string SegmentText(TPlotWin& w, const char* const texts[7], bool polar, int arrows);
// "[eixo x,eixo y]" and n apostrophes.
std::string DerivedCurveCaption(int n);
// Puts text[k] into edit, read-only for a tool's item that cannot be
// edited as text.
void SetFormulaEdit(TPlotWin& w, int index, int k, TEdit& edit);
