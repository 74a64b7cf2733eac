// A plot window standing in for the 2D and 3D windows around the items
// derived from tracing: its rebuild of derived items walks the inventory
// from the asked index and rebuilds what was asked for or stands on an item
// rebuilt before it; the 3D recompute of an edited item, the plane's mesh
// and the trace command are recorded; the trace dialogs are the real ones.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/tools/combined_items.h"
#include "services/tools/plot111_win.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/trace_traj_dlg.h"
#include "services/tools/traced_items.h"
#include "services/tools/tests/trace_test_win.h"
#include "items/tests/window_fixture.h"
#include "shell/helpers.h"

class TracedTestWin : public TraceDialogsTestWin {
 public:
  explicit TracedTestWin(int16_t dimension) : TraceDialogsTestWin(dimension, 0) {}

  // From the asked index (0 for all): an item is rebuilt when asked for,
  // or when its sources were asked for or rebuilt earlier in the pass.
  void RebuildDerivedItem(int index) override {
    const int from = index < 0 ? 0 : index;
    std::vector<bool> touched(Inv->LastUsedIndex + 1, false);
    for (int i = from; i <= Inv->LastUsedIndex; ++i) {
      PlotItem& it = Item(i);
      if (it.derivedOp <= 0) continue;
      const bool asked = index < 0 || i == index;
      auto touchedSource = [&](int s) { return s >= from && s < i && (s == index || touched[s]); };
      if (!asked && !touchedSource(it.sourceA) && !(it.sourceB >= 0 && touchedSource(it.sourceB))) continue;
      touched[i] = true;
      if (IsCombinationOp(it.derivedOp)) {
        RebuildCombination(*this, i);
      } else {
        rebuildResults.push_back(RebuildTracedItem(*this, static_cast<int16_t>(i)));
        if (it.derivedOp == kTangentPlaneOp) RecomputeItem(i);
      }
    }
  }
  void RecomputeItem(int index) override { recomputed.push_back(index); }
  void OpenTraceDialog() override {
    ++traceOpened;
    TraceDialogsTestWin::OpenTraceDialog();
  }
  void ItemEdited(int16_t item, bool recompute) override { edited.push_back({item, recompute}); }
  void DrawAddedItem(int16_t item) override { added.push_back(item); }
  void InventoryChanged(int all) override { notices.push_back(all); }

  std::vector<std::pair<int, bool>> edited;
  std::vector<int> added, notices, recomputed;
  std::vector<bool> rebuildResults;
  int traceOpened = 0;
};

class TracedFixture : public WindowFixture<TracedTestWin> {
 protected:
  void Open(int16_t dimension = 2) { OpenWindow(501, 401, dimension); }
  // With the derivatives the trace dialog works on.
  int Add(uint16_t kind, long double lo, long double hi, const char* s0, const char* s1 = "", const char* s2 = "") {
    const int n = AddCompiled(kind, lo, hi, s0, s1, s2);
    MakeItemDerivatives(*win, n);
    return n;
  }
  // New texts for an item, compiled.
  void Retext(int i, const char* s0, const char* s1, const char* s2 = nullptr) {
    PlotItem& it = win->Item(i);
    CopyBounded(it.text[0], kItemTextSize, s0);
    CopyBounded(it.text[1], kItemTextSize, s1);
    if (s2) CopyBounded(it.text[2], kItemTextSize, s2);
    CompileItem(*win, i);
    MakeItemDerivatives(*win, i);
  }
  // The tree's value with the letters (variable indices) set; NaN when it
  // fails.
  long double Value(ExprNode* tree, std::vector<std::pair<int, long double>> letters) {
    for (auto [i, v] : letters) win->Interp.VariableTable[i] = Complex(v, 0);
    long double v = 0;
    if (!tree || !EvaluateItemTree(win->Interp, tree, &v)) return NAN;
    return v;
  }
  int Last() const { return win->Inv->LastUsedIndex; }
  static constexpr int kT = 20, kU = 21, kX = 24, kY = 25, kZ = 26;
};
