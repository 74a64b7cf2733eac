// The plot window's side of the text labels: the shown text of evaluated
// labels, their records, and the point items the label dialogs offer.
#include <algorithm>
#include <cstring>

#include "interp/expr_node.h"
#include "items/item_text.h"
#include "items/plot_win.h"
#include "platform/controls.h"

namespace {

// The longest item text a list entry shows.
constexpr int kPointEntryLimit = 999;
// Links are int16: the record numbers they can name.
constexpr int kLastLinkableRecord = INT16_MAX - EvalLinkBase;

}  // namespace

EvalTextRecord* TPlotWin::UsedEvalTextRecord(int link) {
  // Links come from documents: one beyond the records in use names none.
  if (link < EvalLinkBase || link - EvalLinkBase > EvalTextCurrent) return nullptr;
  return EvalTextRecordOf(link);
}

void TPlotWin::LabelText(const TextLabel& label, char* out, size_t cap) {
  const EvalTextRecord* record = UsedEvalTextRecord(label.evalLink);
  if (!record) return TDvkWint::LabelText(label, out, cap);
  ComposeEvalText(*record, EvaluateMarkedFormula, this, out, cap);
}

bool TPlotWin::GetEvalText(EvalTextRecord* out, int link) {
  const EvalTextRecord* record = UsedEvalTextRecord(link);
  if (!record) return false;
  *out = *record;
  return true;
}

int TPlotWin::SetEvalText(const EvalTextRecord& record, int16_t* link, bool validate) {
  if (validate) {
    for (int k = 0; k < 3; ++k) {
      if (!record.flags[k] || !record.texts[k][0]) continue;
      const int code = Interp.CompileExpression(record.texts[k]);
      FreeTree(Interp.TakeCompiledTree());
      if (code > 0) return code;
    }
    return !record.texts[0][0] && !record.flags[0] ? -12 : 0;
  }
  // A link that names no record in use (from a damaged document) asks for
  // a new one, as a label without a record does.
  if (!UsedEvalTextRecord(*link)) *link = -1;
  if (*link < 0 && EvalTextCurrent < EvalTextLast && EvalTextCurrent < kLastLinkableRecord &&
      EvalTextCurrent + 1 < static_cast<int>(EvalTexts.size())) {
    ++EvalTextCurrent;
    *link = static_cast<int16_t>(EvalLinkBase + EvalTextCurrent);
  }
  EvalTextRecord* stored = UsedEvalTextRecord(*link);
  if (!stored) return 4;
  std::memcpy(stored->texts, record.texts, sizeof stored->texts);
  std::memcpy(stored->decimals, record.decimals, sizeof stored->decimals);
  std::memcpy(stored->flags, record.flags, sizeof stored->flags);
  stored->dash = record.dash;
  stored->count = CountEvalFlags(*stored);
  return 0;
}

int TPlotWin::ListPointItems(TListBox* list, int anchor) {
  if (list) list->ClearList();
  if (LinkTargets.size() < static_cast<size_t>(kLinkTargetCount)) LinkTargets.resize(kLinkTargetCount);
  char text[kPointEntryLimit + 1];
  int n = 0;
  for (int i = 0; i <= Inv->LastUsedIndex && n < kLinkTargetCount; ++i) {
    const PlotItem& it = Item(i);
    if (it.kind != ItemKind::Point && it.kind != ItemKind::SpacePoint) continue;
    LinkTargets[n++] = static_cast<int16_t>(i);
    if (!list) continue;
    if (Inv->Names && Inv->Names[i][0]) {
      CopyBounded(text, sizeof text, std::string(Inv->Names[i], strnlen(Inv->Names[i], kItemNameSize)).c_str());
    } else {
      ItemText(*this, i, text, kPointEntryLimit, false);
    }
    const int entry = list->AddString(text);
    if (i == anchor) list->SetSelIndex(entry);
  }
  return n;
}
