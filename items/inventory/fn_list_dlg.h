// The inventory dialog: one line per item the window accepts, and the item
// commands (edit, delete, duplicate, copy, table, family or group mark,
// show or hide graph and equation, name, and two buttons whose text and
// action follow the window and the selection). Modeless: "fechar" hides it.
//
// Rows map to items through RowItem only; the selection is read from the
// list box whenever it is needed, so no array of the dialog can be outgrown
// by an inventory resized behind its back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TPlot1Win;

class TFnListDlg : public TDlg {
 public:
  explicit TFnListDlg(TPlot1Win* window);

  void SetupWindow() override;
  void CmCancel() override;
  void CmOk() override {}

  // Refills the list; selectItem is the item to select (its row, else the
  // first row), negative for none.
  void Refresh(int selectItem);
  void MoveTo(int x, int y);
  void UpdateCaption();
  void SelectionChanged();

  void CmEdit();
  void CmDelete();
  void CmDuplicate();
  void CmCopy();
  void CmTable();
  void CmToggleGraph();
  void CmToggleEquation();
  void CmName();
  void CmButton797();
  void CmButton798();
  void CmFamily();

  // The line of item k.
  std::string ItemLine(int k);
  // The items of the selected rows in row order; a one-row list counts as
  // selected.
  std::vector<int16_t> SelectedItems() const;
  bool IsEnabled(int id) const;

  TPlot1Win* Window;
  TListBox* List;
  std::vector<TButton*> Buttons;
  bool Busy = false;
  bool Mapper, ThreeD, LogAxes;
  bool AbsMode;
  bool OneExplicit = false;
  std::vector<int16_t> RowItem;

 private:
  // True, with error 111 shown, while busy or in Lagrange point editing.
  bool IsBusy();
  void UpdateSwapButtonText();
  void UpdateModeButtonText();
  void UpdateTableButtonText();
  void UpdateButtons();
  void SelectRows(const std::vector<int>& rows);

  DECLARE_RESPONSE_TABLE(TFnListDlg);
};
