// A level-11 plot window for the document tests and the fuzzer: 2D, real
// or complex, with stand-ins for what the 2D, 3D and planets windows do
// after a document is in, each call recorded.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "items/plot_item.h"
#include "shell/generic_dialogs.h"
#include "services/tools/plot11_win.h"

// The hooks append to one list, calls, so a test can check the order in which they ran after a
// load as well as which of them ran.
class DocTestWin : public TPlot11Win {
 public:
  DocTestWin(const char* path, bool complex, int16_t dimension = 2)
      : TPlot11Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    Interp.ComplexSyntax = complex ? 1 : 0;
    InitFileData(dimension == 3 ? "KV3" : "KV2", path);
    FormatVersion = 55;
    NotebookEnabled = true;
  }
  TDlg* MakeInventoryDialog() override { return new TDlg(this, "ONEINPUT"); }
  void RebuildDerivedItem(int index) override { calls.push_back("rebuild " + std::to_string(index)); }
  void RestoreItemPoints(int16_t index) override {
    PlotItem& it = Item(index);
    // The points are stored flat in aux as x, y pairs: point 3 comes from aux[6] and aux[7], with
    // z set to 0. Without a point array the loop ends at once, but the call is still recorded.
    for (int k = 0; k < kPolynomialPoints && it.meshPoints; ++k) it.meshPoints[k] = {it.aux[2 * k], it.aux[2 * k + 1], 0};
    calls.push_back("points " + std::to_string(index));
  }
  bool PrepareOrbitSystem(int16_t index) override {
    calls.push_back("orbits " + std::to_string(index));
    return true;
  }
  void AfterLoad() override { calls.push_back("after load"); }
  // The tool state is read from and restored to the same three numbers, so a test can set them
  // before saving and compare them after loading.
  void SaveToolDialogState(int16_t& a, int16_t& b, int16_t& c) override { a = tool[0], b = tool[1], c = tool[2]; }
  void RestoreToolDialog(int16_t a, int16_t b, int16_t c) override {
    calls.push_back("tool " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    tool[0] = a, tool[1] = b, tool[2] = c;
  }
  void OpenIvp10() override { calls.push_back("ivp10"); }
  void OpenIvp11() override { calls.push_back("ivp11"); }
  void OpenIvp12() override { calls.push_back("ivp12"); }
  void OpenIvp20() override { calls.push_back("ivp20"); }
  int CompanionWindowMask() override { return companionMask; }
  int DrawAllItems(TDC&) override { return 0; }

  std::vector<std::string> calls;
  int16_t tool[3] = {0, 0, 0};
  // Set by a test to pretend that certain companion windows are open; no real ones are needed.
  int companionMask = 0;
};
