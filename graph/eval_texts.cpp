/*
 * Keeps a store of evaluated-text records and turns a record into the string shown. AllocEvalTexts
 * and GrowEvalTexts size the store and keep EvalTextLast at its last index, or -1 when it is
 * empty; EvalTextRecordOf finds a record from a label's link. ComposeEvalText passes a record's
 * texts through FormatEvalPieces, which alternates literal text and expressions at each tilde, and
 * joins the results in the caller's buffer.
 */
#include <algorithm>
#include <cstring>

#include <string>

#include "graph/dvk_wint.h"
#include "platform/text_edit.h"

void InitEvalTextRecord(EvalTextRecord* record) {
  *record = EvalTextRecord{};
  for (auto& text : record->texts) std::strcpy(text, "0");
  record->flags[0] = 1;
  for (auto& d : record->decimals) d = 3;
}

// Only the first three flags stand for values; the count decides on commas and brackets in
// ComposeEvalText.
int CountEvalFlags(const EvalTextRecord& record) {
  int n = 0;
  for (int i = 0; i < 3; ++i) n += record.flags[i] ? 1 : 0;
  return n;
}

// The texts are left alone, so a caller that wants them copies them itself, as GrowEvalTexts does.
// The count is taken from the copied flags, not from the source's count, so the flags must be
// copied first.
void CopyEvalTextOptions(EvalTextRecord* destination, const EvalTextRecord& source) {
  // Documents may hold any decimals; wider ones would overrun the shown text.
  for (int i = 0; i < 3; ++i) destination->decimals[i] = std::clamp(source.decimals[i], 0, kEvalTextMaxDecimals);
  std::memcpy(destination->flags, source.flags, sizeof destination->flags);
  destination->count = CountEvalFlags(*destination);
  destination->dash = source.dash;
  std::memcpy(destination->reserved, source.reserved, sizeof destination->reserved);
}

void TDvkWint::AllocEvalTexts(int n) {
  EvalTexts.clear();
  EvalTexts.shrink_to_fit();
  EvalTextCurrent = -1;
  EvalTextLast = -1;
  if (n < 1) return;
  // One record more than asked for: n = 3 gives indices 0 to 3, and EvalTextLast becomes 3.
  EvalTexts.resize(static_cast<size_t>(n) + 1);
  for (auto& r : EvalTexts) InitEvalTextRecord(&r);
  EvalTextLast = n;
}

void TDvkWint::GrowEvalTexts() {
  // On an empty store EvalTextLast is -1, so the new size is exactly kEvalTextGrowth. Records
  // after EvalTextCurrent are not carried over but start fresh. Pointers from EvalTextRecordOf die
  // when the vector is replaced.
  std::vector<EvalTextRecord> grown(static_cast<size_t>(EvalTextLast) + 1 + kEvalTextGrowth);
  for (auto& r : grown) InitEvalTextRecord(&r);
  for (int i = 0; i <= EvalTextCurrent && i < static_cast<int>(EvalTexts.size()); ++i) {
    CopyEvalTextOptions(&grown[i], EvalTexts[i]);
    std::memcpy(grown[i].texts, EvalTexts[i].texts, sizeof grown[i].texts);
  }
  EvalTexts = std::move(grown);
  EvalTextLast = static_cast<int32_t>(EvalTexts.size()) - 1;
}

EvalTextRecord* TDvkWint::EvalTextRecordOf(int link) {
  // Equation labels' links come from documents unchecked: outside the store
  // they name no record.
  const int k = link - EvalLinkBase;
  if (k < 0 || k > EvalTextLast || k >= static_cast<int>(EvalTexts.size())) return nullptr;
  return &EvalTexts[k];
}

void TDvkWint::InitTextLabel(TextLabel* label, TPoint point, int colourIndex, const LOGFONT& font, int16_t style) {
  label->text[0] = 0;
  label->font = font;
  label->colour = PaletteColor(colourIndex);
  label->index = 0;
  label->anchor = AnchorFree;
  label->evalLink = -1;
  label->x = ScreenToWorldX(point.x);
  label->y = ScreenToWorldY(point.y);
  // The box starts with no extent, both corners on the given point.
  label->right = label->x;
  label->bottom = label->y;
  label->style = style;
  SetHideWithPoint(label, false);
  label->next = nullptr;
}

std::string ReplaceHyphensWith(const std::string& text, int code) {
  char dash[4];
  const int len = Windows1252ToUtf8(code, dash);
  std::string out;
  for (char c : text) {
    // A hyphen byte never occurs inside a longer UTF-8 character, so going byte by byte cannot
    // split one.
    if (c == '-')
      out.append(dash, static_cast<size_t>(len));
    else
      out.push_back(c);
  }
  return out;
}

// With startLiteral set, "r = ~2+1~ cm" gives the literal "r = ", the value of 2+1 and the literal
// " cm". An expression that fails becomes "?" and the pieces after it are still handled.
std::string FormatEvalPieces(const char* text, bool startLiteral, int decimals, EvalTextEvaluator evaluate,
                             void* context) {
  std::string out;
  bool literal = startLiteral;
  const char* p = text;
  for (;;) {
    const char* end = std::strchr(p, '~');
    const std::string piece(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
    if (literal) {
      out += piece;
    } else {
      long double v = 0.0L;
      if (evaluate(context, piece.c_str(), &v) == 0) {
        char number[kLabelTextBufferSize];
        const int d = std::clamp(decimals, 0, kEvalTextMaxDecimals);
        FormatFixed(v, d + 2, d, number, sizeof number);
        out += number;
      } else {
        out += "?";
      }
    }
    if (!end) break;
    p = end + 1;
    literal = !literal;
  }
  return out;
}

void ComposeEvalText(const EvalTextRecord& record, EvalTextEvaluator evaluate, void* context, char* out,
                     size_t cap) {
  if (!cap) return;
  std::string shown;
  if (record.flags[kEvalFlagName])
    shown += FormatEvalPieces(record.texts[kEvalTextNameLine], true, record.decimals[2], evaluate, context) + " ";
  const int count = CountEvalFlags(record);
  if (count >= 1) {
    std::string values, expressions;
    int left = count;
    for (int i = 0; i < 3; ++i) {
      // With flags 1, 0, 1 the count is 2 and the result has the form "(a,c) = (1,2)"; left drops
      // only for values shown, so no comma follows the last one.
      if (!record.flags[i]) continue;
      const char* text = record.texts[i];
      values += FormatEvalPieces(text, false, record.decimals[i], evaluate, context);
      if (record.flags[kEvalFlagExpressions]) expressions += text;
      if (--left > 0) {
        values += ",";
        if (record.flags[kEvalFlagExpressions]) expressions += ",";
      }
    }
    // Only the expressions get the other dash; the name and the computed values keep their
    // hyphens.
    if (record.dash > 0 && (record.dash & 0xFF) != 0) {
      expressions = ReplaceHyphensWith(expressions, record.dash & 0xFF);
    }
    if (record.flags[kEvalFlagExpressions]) shown += count > 1 ? "(" + expressions + ") = " : expressions + " = ";
    shown += count > 1 ? "(" + values + ")" : values;
  }
  // One byte of cap is held back for the terminator.
  const size_t n = Utf8PrefixLength(shown.c_str(), std::min(cap - 1, shown.size()));
  std::memcpy(out, shown.data(), n);
  out[n] = 0;
}
