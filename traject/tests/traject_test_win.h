// A plot window standing in for the windows that trace trajectories: 2D or
// 3D, a time window (flag, plane codes 9..12), a mapper range window
// (flag) or log axes (mode and value ranges), with a drawing area of a
// chosen size and its message boxes caught.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "items/tests/window_fixture.h"
#include "platform/test_hooks.h"
#include "traject/slope_solutions.h"

class TrajectTestWin : public TPlotWin {
 public:
  explicit TrajectTestWin(int16_t dimension) : TPlotWin(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    PlaneCode = dimension == 3 ? 7 : 3;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
  }
  // The 3D window's view test through its projection, stood in for.
  bool IsPointInView(LdVec3 p) override { return ProjectedView ? ProjectedView(p) : TPlotWin::IsPointInView(p); }
  std::function<bool(LdVec3)> ProjectedView;
  // Every poll counted; the poll numbered stopAtPoll reads S as if typed.
  int PollKey() override {
    ++polls;
    if (onPoll) onPoll(polls);
    if (polls == stopAtPoll) return 83;
    return TPlotWin::PollKey();
  }
  int DrawAllItems(TDC&) override {
    ++fullDrawings;
    return 0;
  }
  // As the 2D window draws its dy/dx solutions.
  int DrawIvpSolution(TDC& dc, int itemIndex, OrbitRecord& record, TableText* table, int width,
                      int decimals) override {
    return DrawSlopeSolution(*this, dc, itemIndex, record, table, width, decimals);
  }
  // The companions' echo of each drawn step: its time.
  void DrawSolutionsInCompanions(long double, long double t, LdVec3, LdVec3, PenSpec) override {
    companionSteps.push_back(t);
  }
  int PaintOverlays(TDC&) override {
    ++overlayPaints;
    return 0;
  }
  int polls = 0;
  int stopAtPoll = -1;
  std::function<void(int)> onPoll;
  int fullDrawings = 0;
  int overlayPaints = 0;
  std::vector<long double> companionSteps;
};

class TrajectTest : public WindowFixture<TrajectTestWin> {
 protected:
  // A created window of w x h pixels showing the view box.
  TrajectTestWin& Make(int w = 501, int h = 501, LdBox view = {-5, 5, -5, 5}, int16_t dimension = 2) {
    OpenWindow(w, h, dimension);
    win->SetViewExtents((view.xmin + view.xmax) / 2, (view.ymin + view.ymax) / 2, (view.xmax - view.xmin) / 2,
                        (view.ymax - view.ymin) / 2, true);
    return *win;
  }
  // Item 0 of the kind, its trees compiled from the texts (empty: none).
  PlotItem& AddItem(uint16_t kind, std::vector<std::string> trees = {}) {
    PlotItem& it = win->Item(++win->Inv->LastUsedIndex);
    InitPlotItem(&it, static_cast<int16_t>(kind), 3, 0);
    for (size_t k = 0; k < trees.size(); ++k) it.tree[k] = Compile(trees[k]);
    return it;
  }
  ExprNode* Compile(const std::string& text) {
    if (text.empty()) return nullptr;
    if (win->Interp.CompileExpression(text.c_str()) != 0) return nullptr;
    return win->Interp.TakeCompiledTree();
  }
  void SetVariable(char letter, long double v) { win->Interp.SetVariable(letter - '@', v); }
  long double Variable(char letter) { return win->Interp.GetVariable(letter - '@'); }
};
