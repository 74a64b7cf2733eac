/*
 * Marks symbols by walking compiled trees and the option fields that hold letters, setting bytes
 * in the window's UsageTable. MarkAllUsedSymbols clears the table and then goes through the items,
 * the label lists and the shadings; the other functions only set bytes, so a symbol no longer used
 * stays marked until the next full pass. Labels are marked indirectly: their texts are formatted,
 * and EvaluateMarkedFormula marks each piece while evaluating it.
 */
#include "items/usage_table.h"

#include <cstring>
#include <vector>

#include "interp/expr_node.h"
#include "interp/number_lists.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/plot_win.h"

void MarkTreeSymbols(const ExprNode* tree, uint8_t* table, int size) {
  // A stack, since trees of long formulas are deep.
  std::vector<const ExprNode*> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    const ExprNode* node = pending.back();
    pending.pop_back();
    // Smaller tables than the window's miss the higher codes (waves 500..520).
    if (node->code < size) table[node->code] = 1;
    // A Join node also carries a letter index in param, which its code alone does not show: param
    // 3 marks 64 + 3 = 67.
    if (node->code == NodeCode::Join && node->param >= 0 && node->param <= 26 &&
        NodeCode::LetterAt + node->param < size) {
      table[NodeCode::LetterAt + node->param] = 1;
    }
    for (const ExprNode* c : node->child) {
      if (c) pending.push_back(c);
    }
  }
}

namespace {

// Letters in option fields come from documents: outside the alphabet they
// mark nothing.
void MarkLetter(uint8_t* table, int letter) {
  if (letter > 0 && letter <= 26) table[NodeCode::LetterAt + letter] = 1;
}

void MarkLabelFormulas(TPlotWin& w, const TextLabel* list) {
  char scratch[kLabelTextBufferSize];
  for (const TextLabel* label = list; label; label = label->next) {
    const EvalTextRecord* record = w.UsedEvalTextRecord(label->evalLink);
    if (!record) continue;
    for (int k = 0; k < 3; ++k) {
      // The formatted text is thrown away; the call is made for the marks EvaluateMarkedFormula
      // leaves.
      if (record->flags[k]) FormatEvalText(w, record->texts[k], scratch, sizeof scratch, true, 8);
    }
  }
}

}  // namespace

void MarkItemSymbols(TPlotWin& w, int index) {
  uint8_t* table = w.UsageTable;
  const PlotItem& it = w.Item(index);
  for (const ExprNode* t : it.tree) MarkTreeSymbols(t, table, kUsageTableSize);
  switch (it.kind) {
    case ItemKind::Explicit:
      // Index 0 marks LetterAt itself, which MarkLetter would refuse since it takes 1 to 26. A
      // negative opt24 marks nothing.
      if (it.flag60 && it.opt24 >= 0) {
        if (it.opt24 == 0) {
          table[NodeCode::LetterAt] = 1;
        } else {
          MarkLetter(table, it.opt24);
        }
      }
      break;
    case ItemKind::IndefiniteIntegral:
      if (it.opt24 > 0) MarkLetter(table, it.opt24);
      break;
    case ItemKind::Plane:
      if (it.opt36 > 0) {
        MarkLetter(table, it.opt36);
        MarkLetter(table, it.opt38);
      }
      break;
    default:
      break;
  }
  const bool fieldKind =
      it.kind == ItemKind::Flow || it.kind == ItemKind::Slope || it.kind == ItemKind::SpaceFlow;
  if (fieldKind && it.opt32 > 0) MarkLetter(table, it.opt32);
  const bool orbitKind = it.kind == ItemKind::Flow || it.kind == ItemKind::Slope ||
                         it.kind == ItemKind::Sequence || it.kind == ItemKind::NthOrder;
  if (orbitKind) {
    for (const OrbitRecord* o = it.orbits; o; o = o->next) {
      // NthOrder records have slot 0 marked whatever their orbitKind; above 1000 it is marked
      // again with the others, which changes nothing.
      if (it.kind == ItemKind::NthOrder) MarkTreeSymbols(o->orbitTree[0], table, kUsageTableSize);
      if (o->orbitKind > 1000) {
        for (int k = 0; k < 4 && k < kOrbitTextCount; ++k) MarkTreeSymbols(o->orbitTree[k], table, kUsageTableSize);
      }
    }
  }
  // No tree of this text is at hand, so it is compiled here just to be marked, and extra releases
  // the tree at the end of the block.
  if ((it.kind == ItemKind::Parametric || it.kind == ItemKind::SpaceCurve) && it.derivedOp == 76 && it.text[3]) {
    TreePtr extra(CompileItemText(w.Interp, it.text[3]));
    MarkTreeSymbols(extra.get(), table, kUsageTableSize);
  }
  // These trees lie in the inventory under the item's index, not in the item, and each array may
  // be absent.
  if (ItemHasRangeText(it) && !it.periodicFlag) {
    const PlotInventory& inv = *w.Inv;
    if (inv.LowTrees) MarkTreeSymbols(inv.LowTrees[index], table, kUsageTableSize);
    if (inv.HighTrees) MarkTreeSymbols(inv.HighTrees[index], table, kUsageTableSize);
    if (inv.ArrowTrees) MarkTreeSymbols(inv.ArrowTrees[index], table, kUsageTableSize);
  }
}

int EvaluateMarkedFormula(void* context, const char* formula, long double* value) {
  TPlotWin& w = *static_cast<TPlotWin*>(context);
  const int code = w.Interp.CompileExpression(formula);
  if (code != 0) return code;
  TreePtr tree(w.Interp.TakeCompiledTree());
  // Marked before evaluation, so a formula that compiles but has no value still counts as a use.
  // One that does not compile has returned above and marks nothing.
  MarkTreeSymbols(tree.get(), w.UsageTable, kUsageTableSize);
  return EvaluateItemTree(w.Interp, tree.get(), value) ? 0 : 1;
}

void MarkAllUsedSymbols(TPlotWin& w) {
  std::memset(w.UsageTable, 0, sizeof w.UsageTable);
  // LastUsedIndex is itself an item, hence the inclusive bound.
  for (int i = 0; i <= w.Inv->LastUsedIndex; ++i) MarkItemSymbols(w, i);
  for (const TextLabel* list : {w.EvalTextList, w.MouseTextList, w.EquationLabelList}) MarkLabelFormulas(w, list);
  for (const ShadeRecord* shade = w.NextShade(nullptr); shade; shade = w.NextShade(shade)) {
    ShadeLetters letters;
    UnpackShadeLetters(&letters, shade);
    MarkLetter(w.UsageTable, letters.first);
    MarkLetter(w.UsageTable, letters.second);
  }
}

void FormatEvalText(TPlotWin& w, const char* text, char* out, size_t cap, bool evaluatedFirst, int decimals) {
  // With no room for output nothing is evaluated, so nothing is marked either.
  if (!cap) return;
  const std::string shown = FormatEvalPieces(text ? text : "", !evaluatedFirst, decimals, EvaluateMarkedFormula, &w);
  CopyBounded(out, cap, shown.c_str());
}
