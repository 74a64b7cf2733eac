// A plotting window that stands in for the 2D and 3D windows: dimension 2
// or 3, the guessing-game and first-two-items-fixed flags, the polynomial
// coefficient cells, the surface mesh of explicit surfaces, and a drawing
// of explicit, polar and parametric curves joined sample to sample.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"

inline constexpr TColor kTestBackground = RGB(255, 255, 255);

class ItemTestWin : public TPlotWin {
 public:
  explicit ItemTestWin(int16_t dimension) : TPlotWin(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
  }

  void SetCoefficients(const long double (&c)[kCoefficientCount]) {
    for (int k = 0; k < kCoefficientCount; ++k) Interp.CoefficientTable[k] = c[k];
  }

  // The mesh of a z = f(x, y) item over its box, as the 3D window makes it.
  void FillSurfaceMesh(int index) {
    PlotItem& it = Item(index);
    const int u = it.gridU, v = it.gridV;
    for (int i = 0; i <= u; ++i) {
      for (int k = 0; k <= v; ++k) {
        const long double x = it.boxMin.x + (it.boxMax.x - it.boxMin.x) * i / u;
        const long double y = it.boxMin.y + (it.boxMax.y - it.boxMin.y) * k / v;
        Interp.SetVariable(NodeCode::LetterX - NodeCode::LetterAt, x);
        Interp.SetVariable(NodeCode::LetterY - NodeCode::LetterAt, y);
        long double z = 0;
        EvaluateItemTree(Interp, it.tree[2], &z);
        it.meshPoints[i * (v + 1) + k] = LdVec3(x, y, z);
      }
    }
  }

  void Paint(TDC& dc, bool, TRect&) override {
    dc.FillRect(TRect{0, 0, 2000, 2000}, TBrush(kTestBackground));
    DrawAllItems(dc);
  }

  // Explicit curves over the view, one sample per pixel column; polar and
  // parametric curves over their interval.
  int DrawAllItems(TDC& dc) override {
    for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
      PlotItem& it = Item(i);
      if (!it.visible) continue;
      long double from = it.rangeLo[0], to = it.rangeHi[0];
      int samples = 2000;
      int letter = NodeCode::LetterT;
      if (it.kind == ItemKind::Explicit) {
        letter = NodeCode::LetterX;
        if (!it.rangeLocked && !it.periodicFlag) {
          from = ViewBox.xmin;
          to = ViewBox.xmax;
        }
        samples = static_cast<int>((to - from) * PixelsPerUnit.x + 0.5L);
      } else if (it.kind != ItemKind::Polar && it.kind != ItemKind::Parametric) {
        continue;
      }
      if (samples < 1) continue;
      dc.SelectObject(TPen(EffectiveColor(it.pen.color)));
      bool havePrevious = false;
      LdVec2 previous;
      for (int s = 0; s <= samples; ++s) {
        Interp.SetVariable(letter - NodeCode::LetterAt, from + (to - from) * s / samples);
        long double x = 0, y = 0;
        const bool ok = EvaluateItemTree(Interp, it.tree[0], &x) && EvaluateItemTree(Interp, it.tree[1], &y);
        if (ok && havePrevious) DrawWorldLine(dc, previous, LdVec2(x, y), true);
        havePrevious = ok;
        previous = LdVec2(x, y);
      }
      ++drawnItems;
    }
    return 0;
  }
  int drawnItems = 0;
};

class ItemCompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
  }
  void TearDown() override {
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // A 501 x 501 window of the dimension, showing -5..5 both ways.
  ItemTestWin& Make(int16_t dimension = 2) {
    win = std::make_unique<ItemTestWin>(dimension);
    EXPECT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    return *win;
  }
  // A new item of the kind at the next index, with its texts.
  int Add(int16_t kind, std::initializer_list<std::pair<int, const char*>> texts = {}) {
    PlotInventory& inv = *win->Inv;
    const int index = ++inv.LastUsedIndex;
    InitPlotItem(&inv.Items[index], kind, 3, 50);
    for (const auto& [k, text] : texts) SetText(index, k, text);
    return index;
  }
  void SetText(int index, int k, const char* text) {
    std::snprintf(win->Item(index).text[k], kItemTextSize, "%s", text);
  }
  PlotItem& Item(int index) { return win->Item(index); }
  // The tree's value with the letters set; NaN when it fails.
  long double At(ExprNode* tree, std::initializer_list<std::pair<char, long double>> vars = {}) {
    for (const auto& [letter, v] : vars) win->Interp.SetVariable(letter - '@', v);
    long double value = 0;
    return EvaluateItemTree(win->Interp, tree, &value) ? value : NAN;
  }

  std::unique_ptr<ItemTestWin> win;
};
