// Plot windows standing in for the 2D and 3D windows that draw implicit
// curves and points: the item drawing sends implicit curves and surface
// intersections to DrawImplicitCurve and points to DrawPointItemAt (and
// polls after a drawer that ran to its end, as the 2D window does); the
// guide lines are one sampled line down to the x axis; in 3D a point below
// z = 0 lies behind the surface of a shown 301.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/implicit_curves.h"
#include "services/plot0_win.h"
#include "services/point_items.h"
#include "items/tests/window_fixture.h"

class CurveTestWin : public TPlot0Win {
 public:
  explicit CurveTestWin(int16_t dimension = 2) : TPlot0Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    PlaneCode = 3;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
  }

  int DrawAllItems(TDC& dc) override {
    for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
      const int r = DrawItem(dc, i);
      if (r) return r;
    }
    return 0;
  }
  int DrawItem(TDC& dc, int i) {
    const PlotItem& it = Item(i);
    int r = 0;
    if (it.kind == ItemKind::Point || it.kind == ItemKind::SpacePoint || it.kind == ItemKind::PointList) {
      r = DrawPointItemAt(*this, dc, i);
    } else if (!it.visible) {
      return 0;
    } else if (it.kind == ItemKind::Implicit || it.kind == ItemKind::Intersection || Dimension == 3) {
      r = DrawImplicitCurve(*this, dc, i);
    }
    if (r == 0 && !QuickRedraw) r = PollKey();
    return r;
  }
  void DrawGuideLines(TDC& dc, int16_t itemIndex, const TPen&, const TPen&, const TPen&, PenSpec pen) override {
    ++guideLines;
    const PlotItem& it = Item(itemIndex);
    TreePtr x(NewNumberNode(it.aux[0]));
    char text[64];
    std::snprintf(text, sizeof text, "T*%.6Lf", it.aux[1]);
    Interp.CompileExpression(text);
    TreePtr y(Interp.TakeCompiledTree());
    DrawSampledCurve2D(*this, dc, x.get(), y.get(), 0, 1, 10, false, pen);
  }
  bool RayHitsExplicitSurface(int, const LdVec3& p) override { return p.z < 0; }

  int guideLines = 0;
};

class CurveFixture : public WindowFixture<CurveTestWin> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    SeedRandom(12345);
  }
  void TearDown() override {
    SetImplicitSearchProbe(nullptr);
    WindowFixture::TearDown();
  }
  // A created window of 501 x 501 pixels showing [-5, 5] x [-5, 5].
  CurveTestWin& Make(int16_t dimension = 2) {
    OpenWindow(501, 501, dimension);
    win->SetViewExtents(0, 0, 5, 5, true);
    return *win;
  }
  ExprNode* Compile(const std::string& text) {
    if (text.empty()) return nullptr;
    if (win->Interp.CompileExpression(text.c_str()) != 0) return nullptr;
    return win->Interp.TakeCompiledTree();
  }
  // An implicit curve F = 0 with its two partial derivatives, asking for a
  // search; F empty: none.
  int AddCurve(const std::string& F, uint16_t kind = ItemKind::Implicit, int fTree = 2) {
    const int i = ++win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(i);
    InitPlotItem(&it, static_cast<int16_t>(kind), 3, 0);
    it.pen = {5, 1, 0};
    it.tree[fTree] = Compile(F);
    if (it.tree[fTree]) {
      it.tree[4] = DerivativeTree(win->Interp, it.tree[fTree], NodeCode::LetterX);
      it.tree[5] = DerivativeTree(win->Interp, it.tree[fTree], NodeCode::LetterY);
      if (win->Dimension == 3) it.tree[6] = DerivativeTree(win->Interp, it.tree[fTree], NodeCode::LetterZ);
    }
    it.flag56 = 1;
    return i;
  }
  // The item layer of a screen paint: the background, then the items.
  TBitmap& Layer() {
    if (layer.Width() != win->ClientWidth) layer = TBitmap(win->ClientWidth, win->ClientHeight);
    return layer;
  }
  void FreshLayer() { Layer().Fill(win->BackgroundColor()); }
  int Draw(int item) {
    TMemoryDC dc(Layer());
    return DrawImplicitCurve(*win, dc, item);
  }
  int DrawItems() {
    TMemoryDC dc(Layer());
    return win->DrawAllItems(dc);
  }
  int Records(int item) { return CountOrbitRecords(win->Item(item).orbits); }

  TBitmap layer;
};
