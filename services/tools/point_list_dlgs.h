// The modeless dialogs that make point items in bulk and measure them:
// points of a curve at a list of parameter values, numbered or pasted
// points, and the distance between two points.
#pragma once

#include <utility>
#include <vector>

#include "items/item_pickers.h"
#include "items/plot_item.h"

class TPlot1Win;

class TPtListDlg : public TComboDlg {
 public:
  explicit TPtListDlg(TPlot1Win& window);
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  void ItemSelected() override;
  void CmPlot();
  void CmColor();

  TPlot1Win& Plot;
  TEdit* ListEdit;
  TEdit* SizeEdit;
  TStatic* ListLabel;

  DECLARE_RESPONSE_TABLE(TPtListDlg);
};

class TManyPtDlg : public TDlg {
 public:
  explicit TManyPtDlg(TPlot1Win& window);
  ~TManyPtDlg() override;
  void SetupWindow() override;
  void CmPlot();
  void CmColor();
  void CmOk() override {}
  void CmCancel() override;
  void CePlot(TCommandEnabler& ce);
  void UpdateCoordLabels();
  // The controls into the template and the points made from it; the error
  // code (0 when points were made).
  int Plot();

  // The bound control of the id; null for the others.
  TControl* Control(int id) const;

  TPlot1Win& Window;
  PlotItem Template{};
  std::vector<std::pair<int, TControl*>> Controls;
  uint8_t OpenedColourWindow = 0;

  DECLARE_RESPONSE_TABLE(TManyPtDlg);
};

class TDistDlg : public T2ComboDlg {
 public:
  explicit TDistDlg(TPlot1Win& window);
  void CmDistance();

  TPlot1Win& Plot;
  TStatic* Result;

  DECLARE_RESPONSE_TABLE(TDistDlg);
};

// The distance of the two chosen points into the dialog's static 231; "?"
// unless both are chosen and evaluate.
void ShowDistance(TDistDlg& dialog);

// The window's tool dialog of the template ("PTLIST", "MANYPTS", "DIST" or
// "COMBOS"), not yet created; null for other templates.
TDlg* MakePointOrCombineDialog(TPlot1Win& window, const char* templateName);
