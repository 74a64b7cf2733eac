// Plot windows standing in for the 2D and 3D windows around the measuring
// tools: a scripted key poll, a 2D interval dialog integrating an explicit
// graph that follows its tied parameters, and the line and flux dialogs
// the 2D and 3D windows open.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interp/interpreter_host.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/integration.h"
#include "services/tools/interval_dlgs.h"
#include "services/tools/line_flux_dlgs.h"
#include "services/tools/plot11_win.h"
#include "items/tests/window_fixture.h"

// The 2D window's area tools in small: the integral of an explicit graph
// over the interval.
class TestIntervalDlg : public TPreRiemDlg {
 public:
  static constexpr const int16_t kKinds[] = {201, -1};
  explicit TestIntervalDlg(TPlot11Win& w) : TPreRiemDlg(w, "ARCLEN", kKinds) {
    RequestKind = 50;
    LoadRecordLabel(176, Label);
  }
  int ComputeValue() override {
    ++computed;
    if (IntegrateAlongItem(Plot, Plot.Item(SelectedItem).tree[1], kVariableX) == kStopKey) return kStopKey;
    return Plot.Integration.Defined(IntegrationSum::Simpson) ? 0 : 102;
  }
  int computed = 0;
};

class MeasureTestWin : public TPlot11Win {
 public:
  explicit MeasureTestWin(int16_t dimension) : TPlot11Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
  }
  ~MeasureTestWin() override = default;

  // The key of the n-th poll (from 1), else none.
  int PollKey() override {
    ++polls;
    auto it = keys.find(polls);
    return it == keys.end() ? 0 : it->second;
  }

  TDlg* MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) override {
    static constexpr int16_t kField2[] = {210, -1}, kCurve2[] = {203, -1};
    static constexpr int16_t kField3[] = {310, -1}, kCurve3[] = {304, -1}, kSurface[] = {303, -1};
    if (which == ToolDialog::LineIntegral)
      return Dimension == 3 ? new TLineDlg(*this, templateName, kField3, kCurve3)
                            : new TLineDlg(*this, templateName, kField2, kCurve2);
    if (which == ToolDialog::SurfaceIntegral) return new TFluxDlg(*this, templateName, kField3, kSurface);
    return TPlot11Win::MakeToolDialog(which, templateName, kinds);
  }
  void OpenLineIntegral() override {
    OpenToolDialog(ToolDialog::LineIntegral, "RIEM4", nullptr);
    if (Dimension == 3) OpenToolDialog(ToolDialog::SurfaceIntegral, "RIEM4", nullptr);
  }
  void ParameterChanged(int parameterIndex) override {
    if (interval && interval->Linked &&
        (parameterIndex == interval->LeftLetter || parameterIndex == interval->RightLetter)) {
      if (interval->ReadInterval() == 0 && interval->ComputeValue() == 0) interval->ShowResults();
      interval->ShowInterval();
    }
    TPlot11Win::ParameterChanged(parameterIndex);
  }

  TestIntervalDlg* OpenIntervalDialog() {
    if (!interval) {
      interval = new TestIntervalDlg(*this);
      EXPECT_TRUE(interval->Create());
    }
    interval->Show(SW_SHOW);
    return interval;
  }

  std::map<int, int> keys;
  int polls = 0;
  TestIntervalDlg* interval = nullptr;  // a child: goes with the window
};

class MeasureFixture : public WindowFixture<MeasureTestWin> {
 protected:
  void Make(int16_t dimension = 2) { OpenWindow(501, 401, dimension); }
  // An item of the kind with its formula texts, compiled.
  int Add(uint16_t kind, const char* s0, const char* s1 = "", const char* s2 = "") {
    EXPECT_TRUE(win->AddItem(kind, -5, 5, s0, s1, s2));
    const int n = win->Inv->LastUsedIndex;
    CompileItem(*win, n);
    return n;
  }
  void SetInterval(long double a, long double b, int n) {
    win->Integration.Interval = {a, b};
    win->Integration.SubintervalCount = n;
  }
  long double Sum(IntegrationSum s) const { return win->Integration.Sum(s); }
  int Records(int item) const { return CountMarkedPoints(win->Item(item).marks); }
};

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
