// The item editor: one modal dialog for every kind of plot item, on the
// template "EQUA" + kind that the caller names. Per-kind tables decide
// which controls of the template it binds; it edits a working copy of the
// item and reaches the inventory item by its index each time, never through
// a pointer kept from its construction.
//
// Files: item_editor_dlg.cpp (construction, control tables, handlers,
// cancel and close), item_editor_setup.cpp (filling the controls from the
// item), item_editor_validation.cpp (OK: reading back and writing the item).
#pragma once

#include <cstdint>
#include <vector>

#include "items/plot_item.h"
#include "platform/controls.h"
#include "shell/palette.h"
#include "shell/generic_dialogs.h"

class TPlot0Win;

// The change code the editor hands its caller on OK: the sum of these.
namespace EditorResultCode {
inline constexpr uint32_t Formulas = 1;    // recompile
inline constexpr uint32_t Appearance = 2;  // redraw
inline constexpr uint32_t Options = 4;
inline constexpr uint32_t EndPoints = 8;   // a segment asks for its end points as points
}  // namespace EditorResultCode

// The control bases and array sizes of the bound controls, by id - base.
inline constexpr int kEditorEditBase = 200;
inline constexpr int kEditorEditCount = 40;
inline constexpr int kEditorCheckBase = 270;
inline constexpr int kEditorCheckCount = 12;
inline constexpr int kEditorRadioBase = 250;
inline constexpr int kEditorRadioCount = 12;
inline constexpr int kEditorStaticBase = 280;
inline constexpr int kEditorStaticCount = 12;
inline constexpr int kEditorButtonBase = 200;
inline constexpr int kEditorButtonCount = 11;
// Formula edits hold 255 characters; the two of a segment profile hold two
// texts each.
inline constexpr unsigned kEditorTextLimit = kItemTextSize;
inline constexpr unsigned kEditorPairTextLimit = 2 * kItemTextSize;

// The control list of a kind in one of the editor's tables: lists ended by
// -1, kind k's list after (k mod 100) - 1 terminators. Null when the table
// ends first (a kind with no list binds nothing).
const int32_t* FindKindControlList(const int32_t* table, int count, int kind);

class TEditExmpDlg : public TDlg {
 public:
  // window holds the item at itemIndex; rememberedPos is the caller's
  // point for the dialog's place; result (may be null) receives the change
  // code on OK.
  TEditExmpDlg(TPlot0Win* window, const char* templateName, int16_t itemIndex, int32_t* rememberedPos,
               uint32_t* result);
  ~TEditExmpDlg() override;

  // ---- its own operations, in slot order -----------------------------------------
  // OK: reads the controls back, validates, writes the item and the change
  // code; false keeps the dialog open.
  bool CanClose() override;
  void CmCancel() override;
  // The working copy into the inventory item (texts, values, flags, pen);
  // the item's trees, buffers, lists and source words stay.
  void WriteBackItem();

  void SetupWindow() override;
  // Every close (OK, cancel, Escape, close box) lets go of a colour window
  // still aimed at the working copy.
  void Destroy(int retVal = 0) override;

  // ---- what the handlers use ---------------------------------------------------------
  // Shows (SW_SHOW) or hides (SW_HIDE) the end-marker controls.
  void ShowEndMarkerControls(int show);
  // 1: edits 221 and 223 show the range-text pair, 0: the free pair. Each
  // pair keeps the texts last shown in it.
  void SwapRangeTexts(uint8_t mode);
  // Copies the inventory item into the working copy with buffers of its
  // own, and loads the window's colour slots from it.
  void LoadWorkingCopy();

  // ---- command handlers --------------------------------------------------------------
  void CmColor1();
  void CmColor2();
  void CmColor();
  void CmFieldColor();
  void CmColor3();
  void CmLockInterval();
  void CmPeriodic();
  void CmPolar();
  void CmHelp();

  // ---- the bound controls: null where the kind binds none -------------------------
  TEdit* Edit(int id) const;
  TCheckBox* Check(int id) const;
  TRadioButton* Radio(int id) const;
  TStatic* Static(int id) const;
  TButton* Button(int id) const;
  // The ids of every bound control, in ascending order within each group:
  // edits, checks, radios, statics, buttons, then statics 11, 13, 14, 239.
  std::vector<int> BoundControlIds() const;

  // ---- fields --------------------------------------------------------------------------
  TPlot0Win* Window;
  PlotItem Work;  // the working copy; its texts are the seven buffers below
  int16_t ItemIndex;
  uint16_t DialogKind;  // a polynomial is 213 while binding, 201 after
  int32_t LastColourSlot = -1;
  TEdit* Edits[kEditorEditCount] = {};
  TCheckBox* Checks[kEditorCheckCount] = {};
  TRadioButton* Radios[kEditorRadioCount] = {};
  TStatic* Statics[kEditorStaticCount] = {};
  TButton* Buttons[kEditorButtonCount] = {};
  TStatic* Static11 = nullptr;
  TStatic* Static13 = nullptr;
  TStatic* Static14 = nullptr;
  TStatic* Static239 = nullptr;
  uint32_t* Result;
  uint8_t UsedColorWindow = 0;
  uint8_t Polynomial = 0;
  char RangePair[2][kItemTextSize] = {};  // low, high halves of the interval text
  char FreePair[2][kItemTextSize] = {};   // the numeric bounds
  uint8_t ShownPair = 0;                  // 1: the range-text pair
  ColorRef CachedColours[4] = {};         // palette colours of slots 6..9 at set-up

 private:
  // The item in the inventory, looked up by index; null when the index no
  // longer names an item.
  PlotItem* InventoryItem() const;
  void Show(TControl* control, bool show);
  void SetEditText(int id, const char* text);
  void SetChecked(TCheckBox* box, bool on);
  void FillMarkers(long double circle, long double arrow, int edit, int noneRadio, int check);
  void FillEdits();
  void FillChecksAndRadios();
  void ApplyKindRules();
  void ReleaseColorWindow();
  void FormatLinkedBound(int letter, long double stored, char* out, size_t cap) const;

  char texts_[kItemTextCount][kItemTextSize] = {};
  bool workLoaded_ = false;
  bool endMarkersHidden_ = false;  // a 206 over a locked source keeps them hidden

  DECLARE_RESPONSE_TABLE(TEditExmpDlg);
};
