// The dialog of a pasted picture: its size in centimetres, its link to a
// point item and its background; or cut, copy or delete it.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"
#include "shell/ldvec.h"

class TDvkWinm;

// What the dialog asks its caller to do: its buttons' ids.
inline constexpr int kPictureApply = 1;
inline constexpr int kPictureCopy = 95;
inline constexpr int kPictureCut = 96;
inline constexpr int kPictureDelete = 52;

class TMetaDlg : public TDlg {
 public:
  // rect is the picture's absolute rectangle; rect, transparent and
  // linkedItem are written when the dialog is applied, action when it
  // closes as OK.
  TMetaDlg(TDvkWinm* window, const char* templateName, LdBox* rect, uint8_t* transparent, int32_t* linkedItem,
           int* action);

  void SetupWindow() override;
  // Reads the controls into the picture when something changed and all of
  // it is sound; sets MetaValid and MetaChanged.
  void ReadControls();
  // Refuses (error 6) while the controls read were not sound.
  bool CanClose() override;
  // "ok": nothing changed closes as cancelled.
  void OkCommand();
  void CutCommand();
  void CopyCommand();
  void DeleteCommand();

  TDvkWinm* Window;
  TEdit* WidthEdit;
  TEdit* HeightEdit;
  TCheckBox* LinkBox;
  TCheckBox* SizeBox;
  TCheckBox* TransparentBox;
  TListBox* Items;
  LdBox* Rect;
  int32_t* LinkedItem;
  int* Action;
  uint8_t* Transparent;
  uint8_t MetaValid = 1;
  uint8_t MetaChanged = 0;
  long double WidthCm = 0.0L;
  long double HeightCm = 0.0L;
  int32_t MetaLogPixels = 0;

 private:
  // Closes as OK with action, reading nothing.
  void CloseWith(int action);

  DECLARE_RESPONSE_TABLE(TMetaDlg);
};
