#include "items/usage_table.h"

#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/plot_win.h"

void MarkTreeSymbols(const ExprNode* tree, uint8_t* table) {
  // A stack, since trees of long formulas are deep.
  std::vector<const ExprNode*> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    const ExprNode* node = pending.back();
    pending.pop_back();
    if (node->code < kUsageTableSize) table[node->code] = 1;
    if (node->code == NodeCode::Join && node->param >= 0 && node->param <= 26) {
      table[NodeCode::LetterAt + node->param] = 1;
    }
    for (const ExprNode* c : node->child) {
      if (c) pending.push_back(c);
    }
  }
}

namespace {

void MarkLetter(uint8_t* table, int letter) {
  if (letter > 0 && letter <= 26) table[NodeCode::LetterAt + letter] = 1;
}

}  // namespace

void MarkItemSymbols(TPlotWin& w, int index) {
  uint8_t* table = w.UsageTable;
  const PlotItem& it = w.Item(index);
  for (const ExprNode* t : it.tree) MarkTreeSymbols(t, table);
  switch (it.kind) {
    case ItemKind::Explicit:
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
      if (it.kind == ItemKind::NthOrder) MarkTreeSymbols(o->orbitTree[0], table);
      if (o->orbitKind > 1000) {
        for (int k = 0; k < 4 && k < kOrbitTextCount; ++k) MarkTreeSymbols(o->orbitTree[k], table);
      }
    }
  }
  if ((it.kind == ItemKind::Parametric || it.kind == ItemKind::SpaceCurve) && it.derivedOp == 76 && it.text[3]) {
    TreePtr extra(CompileItemText(w.Interp, it.text[3]));
    MarkTreeSymbols(extra.get(), table);
  }
  if (ItemHasRangeText(it) && !it.periodicFlag) {
    const PlotInventory& inv = *w.Inv;
    if (inv.LowTrees) MarkTreeSymbols(inv.LowTrees[index], table);
    if (inv.HighTrees) MarkTreeSymbols(inv.HighTrees[index], table);
    if (inv.ArrowTrees) MarkTreeSymbols(inv.ArrowTrees[index], table);
  }
}
