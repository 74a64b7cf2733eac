// The item lists of the tool dialogs: one (TComboDlg) or two (T2ComboDlg)
// combo boxes of the window's items whose kinds the tool accepts, the map
// from list position to item index, and the hooks through which the tool
// hears of a new selection. The dialogs are modeless: made once per window,
// hidden on cancel, refilled when the inventory changes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TPlotWin;

inline constexpr int kPickerKindCount = 410;  // kinds from here on are never accepted
inline constexpr int kFirstPickerId = 295;
inline constexpr int kSecondPickerId = 296;

class TComboDlg : public TDlg {
 public:
  // kinds: item kinds ended by a negative value.
  TComboDlg(TPlotWin& window, const char* templateName, const int16_t* kinds);

  void SetupWindow() override;
  // The derived dialog binds and fills its own controls (before the list).
  virtual void InitControls() {}
  virtual void ItemSelected() {}
  // After the inventory changed: the list refilled, the selection kept
  // when it is still a position, else the first.
  virtual void RefreshFromWindow();
  void CmCancel() override;
  void CmOk() override {}
  // Hidden: the window's overlays of the tool go at the next paint.
  virtual void DialogClosed();

  // Reads control 295's position: a listed one selects its item (and the
  // window's colour slot 8 takes the item's pen colour) and calls
  // ItemSelected; any other leaves position and item at -1.
  void SelectionChanged();
  // The first position listing the item; -1 when it is not listed.
  int ComboIndexOfItem(int itemIndex) const;
  void SetAllowedKinds(const int16_t* kinds) { SetKinds(Mask, kinds); }

  TPlotWin& Window;
  int16_t SelectedItem = -1;
  int16_t SelectedPosition = -1;
  uint16_t SelectedKind = 0;
  std::vector<int16_t> PositionMap;
  int16_t LastPosition = -1;
  uint8_t Mask[kPickerKindCount] = {};
  uint8_t AcceptPolynomials = 0;
  uint8_t AcceptImplicitRevolutions = 0;
  uint8_t AcceptDerived = 0;
  uint8_t OpenedColourWindow = 0;
  uint8_t ThreeD = 0;
  TComboBox* Combo;

 protected:
  static void SetKinds(uint8_t* mask, const int16_t* kinds);
  // Lists the accepted items in inventory order; the map and the last
  // position follow.
  void FillList(TComboBox& box, const uint8_t* mask, std::vector<int16_t>& map, int16_t& last);
  bool Listed(int itemIndex, const uint8_t* mask);

  DECLARE_RESPONSE_TABLE(TComboDlg);
};

class T2ComboDlg : public TComboDlg {
 public:
  T2ComboDlg(TPlotWin& window, const char* templateName, const int16_t* kinds1, const int16_t* kinds2);

  void SetupWindow() override;
  virtual void SecondItemSelected() {}
  // The second list's selection kept when still a position, else its last.
  void RefreshFromWindow() override;
  // Control 296's position; the colour slot is left alone.
  void SecondSelectionChanged();
  int SecondComboIndexOfItem(int itemIndex) const;

  int16_t SecondItem = -1;
  int16_t SecondPosition = -1;
  uint16_t SecondKind = 0;
  std::vector<int16_t> SecondMap;
  int16_t SecondLastPosition = -1;
  uint8_t SecondMask[kPickerKindCount] = {};
  TComboBox* SecondCombo;

  DECLARE_RESPONSE_TABLE(T2ComboDlg);
};
