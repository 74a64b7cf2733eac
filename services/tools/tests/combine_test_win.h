// A plot window standing in for the 2D and 3D windows around the point
// lists and combinations: its rebuild of derived items walks the inventory
// in index order through the point-list and combination rebuilds, and the
// 3D recompute of an edited item is recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/inventory/plot1_win.h"
#include "items/plot_item.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "shell/helpers.h"
#include "services/tools/combined_items.h"
#include "services/tools/point_lists.h"
#include "items/tests/window_fixture.h"

class CombineTestWin : public TPlot1Win {
 public:
  explicit CombineTestWin(int16_t dimension = 2) : TPlot1Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
  }
  void RebuildDerivedItem(int) override {
    for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
      const int op = Item(i).derivedOp;
      if (op == kPointListOp) ::RebuildPointList(*this, i);
      else if (IsCombinationOp(op)) RebuildCombination(*this, i);
    }
  }
  void RebuildPointList(int16_t item) override { ::RebuildPointList(*this, item); }
  void ItemEdited(int16_t item, bool recompute) override { edited.push_back({item, recompute}); }
  void DrawAddedItem(int16_t item) override { added.push_back(item); }
  void InventoryChanged(int all) override { notices.push_back(all); }

  std::vector<std::pair<int, bool>> edited;
  std::vector<int> added, notices;
};

class CombineFixture : public WindowFixture<CombineTestWin> {
 protected:
  void Open(int16_t dimension = 2) { OpenWindow(501, 401, dimension); }
  int Add(uint16_t kind, long double lo, long double hi, const char* s0, const char* s1 = "", const char* s2 = "") {
    return AddCompiled(kind, lo, hi, s0, s1, s2);
  }
  // The tree's value with the letters (variable indices) set.
  long double Value(ExprNode* tree, std::vector<std::pair<int, long double>> letters) {
    for (auto [i, v] : letters) win->Interp.VariableTable[i] = Complex(v, 0);
    long double v = -999;
    EXPECT_NE(tree, nullptr);
    if (tree) {
      EXPECT_TRUE(EvaluateItemTree(win->Interp, tree, &v));
    }
    return v;
  }
  static constexpr int kT = 20, kX = 24, kY = 25, kZ = 26;
};
