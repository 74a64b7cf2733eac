// The plot-window layer of the inventory operations: adding, exchanging,
// duplicating, editing and deleting items so that every index stored in
// the window keeps naming the item it named, and the family and web
// dialogs of one item. The operations through which these reach the 2D and
// 3D windows are its virtuals; here they do the common part or nothing.
// It also owns the window's settings dialog and parameter dialogs, and
// lists the inventory as text.
//
// Files: plot1_win.cpp (construction, the virtuals' base behaviour, the
// busy refusal), plot1_commands.cpp (the settings dialog, the parameter
// dialogs' life, the window's own commands), inventory_reindex.cpp
// (SwapItems, DeleteItems), inventory_ops.cpp (AddItem, the duplicates,
// EditItem), derived_items.cpp (items derived from one), family_web_dlg.*
// (the two dialogs and their launchers). The function-list dialog and the
// item editor, which the layer opens, live beside it.
#pragma once

#include <cstdint>

#include <string>

#include "services/plot01_win.h"
#include "services/slide_dlg.h"

class TSettDlg;


// One entry for each KindToIndex of the kinds 201 .. 499.
inline constexpr int kEditorPositionCount = 150;
inline constexpr int kEditInProgress = 111;

// The entry of a kind in the table of remembered editor positions: 201 -> 1,
// 301 -> 26, 401 -> 51.
int KindToIndex(int kind);

// Whether sourceA (which 0) or sourceB (which 1) of an item names an item:
// not for a negative derivedOp, and never sourceB of an end point, which
// holds the offset of its formula pair.
bool SourceNamesItem(const PlotItem& item, int which);

class TPlot1Win : public TPlot01Win {
 public:
  TPlot1Win(TWindow* parent, const char* title);

  // ---- operations this layer introduces, in slot order ------------------------------
  // The 2D windows append the derivative item of an explicit curve.
  virtual void AddDerivativeItem(int16_t item) {}
  // Draws one item by its kind; non-zero when cut short. Here nothing.
  virtual int DrawItem(TDC& dc, int16_t item) { return 0; }
  // The 3D window's box dialog, level curves and surface intersection.
  virtual void ItemBoxDialog(int16_t item, int mode) {}
  virtual void OpenLevelCurves(int16_t item) {}
  virtual void OpenSurfaceIntersection(int16_t item) {}
  // The 2D window's point editing of a Lagrange polynomial.
  virtual void EnterLagrangeMode(int16_t item) {}
  // The open tool dialogs follow the changed inventory.
  virtual void RefreshToolDialogs(bool closing) {}
  // The inventory dialog's busy flag = not release.
  virtual void LockInventoryDialog(bool release) {}
  // The 3D window recomputes the item when asked, then repaints.
  virtual void ItemEdited(int16_t item, bool recompute) {}
  // The mapper: count <= 0 maps the first listed item (or none), count > 0
  // toggles whether the listed items are mapped.
  virtual void SelectItems(int count, const int16_t* items) {}
  // Draws one item into the cached layers without drawing the others; a
  // negative index in a 3D window draws only the frame decoration.
  virtual void DrawAddedItem(int16_t item);
  // The refresh after a deletion or a change of several items.
  virtual void InventoryEdited();
  virtual void ItemsVisibilityChanged();
  // The planets window's orbit-system editor.
  virtual void EditOrbitSystem(int16_t item) {}
  // The 2D window recomputes a Lagrange polynomial from its points.
  virtual void FitLagrangePolynomial(int16_t item) {}
  // Command 821: every equation label shown or hidden as the first one is
  // not; the top layer is drawn again.
  virtual void ToggleEquationLabels();
  // The open trajectory-trace dialog lists the trajectories again.
  virtual void NotifyTrajectoryChanged() {}
  // Exchanges two items and every index naming them. False, with nothing
  // changed, when an index is not an item's, when an item would come before
  // its source, or (with error 111 shown) while an item dialog is open. The
  // caller marks the document modified.
  virtual bool SwapItems(int16_t i, int16_t j);
  // After an exchange or a deletion: newIndex[k] is where old item k went,
  // -1 when it was deleted (count entries). The layers above rewrite the
  // indices they keep.
  virtual void ItemsRenumbered(const int16_t* newIndex, int count) {}
  // The inventory dialog's screen rectangle while it is shown; else empty.
  virtual void InventoryDialogRect(TRect& out) { out = TRect{}; }
  // Command 896: placed on its first show, then shown and refilled.
  virtual void ShowSettingsDialog();
  // The 3D window fits its box and view to the items.
  virtual void AutoFitView() {}

  // ---- overrides of the layers below ---------------------------------------------------
  // The hidden settings dialog after the lower layers' set-up.
  void SetupWindow() override;
  // The parameter dialogs and the settings dialog are closed and deleted
  // first.
  void Destroy(int retVal = 0) override;
  void HideWindow() override;
  // The parameter dialogs' sliders take the new decimals.
  void NumberFormatChanged() override;

  // ---- the settings dialog and the window's own commands -------------------------------
  // Right of the window below the inventory dialog; left of it when that
  // does not fit the screen, or at x = 50; at y = 50 when it passes the
  // bottom.
  TPoint PlaceSettingsDialog();
  // After a document was read.
  void RefreshSettingsDialog();
  // Command 762: the items' texts and the user functions in the result
  // window, cut after the last whole line that fits its 64000 bytes.
  void CmInventoryText();
  // The text of command 762 (at most kMaxTextLength bytes).
  std::string InventoryText();
  // Command 820: every point item shown or hidden as the first one is not.
  void CmTogglePoints();
  void CmToggleEquationLabels() { ToggleEquationLabels(); }
  void CmClearSketch() { ClearSketch(); }
  void CeClearSketch(TCommandEnabler& ce) { ce.Enable(SketchHead != nullptr); }
  void CeShowTables(TCommandEnabler& ce) { ce.Enable(Inv->LastUsedIndex >= 0); }
  void CmEvaluateParameters();
  void CmShowSettingsDialog() { ShowSettingsDialog(); }

  // ---- the inventory operations --------------------------------------------------------
  // Appends an item of the kind with the window's new-item defaults and the
  // non-empty texts as texts 0..4; the new-item counter stays. False, with
  // nothing appended, when the inventory is full (error 4) or an item
  // dialog is open (error 111).
  bool AddItem(uint16_t kind, long double lo, long double hi, const char* s0 = "", const char* s1 = "",
               const char* s2 = "", const char* s3 = "", const char* s4 = "");
  // Deletes the listed items (indices outside the items are ignored) with
  // every item derived from them, and closes the gaps. False when nothing
  // was deleted; with error 111 while an item dialog is open.
  bool DeleteItems(const int16_t* indices, int count);
  // A copy of item i with everything it owns, opened in the item editor;
  // dropped again when the user cancels. False when nothing was added.
  bool DuplicateItem(int16_t i);
  // A copy of item i whose trees hold the current value of the parameter
  // FrozenLetter in its place (derived code 180).
  bool DuplicateWithFrozenParameter(int16_t i);
  // The trees of a code-180 copy again from its source; nothing when the
  // source or the letter is not valid.
  void RebuildFrozenParameterCopy(int16_t i);
  // The item editor on item i, then what its change code asks for. True
  // when the item changed, or is new and was accepted.
  bool EditItem(int16_t i, bool isNew);
  // The family and web dialogs of item i (family_web_dlg.cpp).
  void OpenFamilyDialog(int16_t i);
  void OpenWebDialog(int16_t i);

  // ---- overrides -------------------------------------------------------------------------
  // Refused with error 111 while an item dialog is open.
  bool ResizeInventory(int n, bool keep) override;
  void ClearDocument() override;

  // ---- the item dialogs ------------------------------------------------------------------
  // While the editor, family or web dialog is open the operations that move
  // or add items refuse: those dialogs reach their item by its index. True,
  // with error 111 shown, while one is open.
  bool RefuseWhileEditing();
  // The colour window lets go of an item's colour it was aimed at, so that
  // a moved or freed item is never written through it.
  void DetachColourWindowFromItems();

  // ---- hooks of the derived-item and point-list code -------------------------------------
  // The two end points of a segment as point items, when the segment asks
  // for them and both fit (derived_items.cpp).
  virtual void AddSegmentEndPoints(int16_t segment);
  virtual void RebuildPointList(int16_t item) {}

  // ---- fields ----------------------------------------------------------------------------
  // One per parameter (0 @, 1..23 A..W) and one for all of them; null until
  // opened.
  TSlideDlg* ParameterDialogs[kParameterDialogCount] = {};
  TSettDlg* SettingsDialog = nullptr;
  int32_t SettingsDialogPos[2] = {-1, -1};  // screen point the dialog remembers
  bool SettingsFirstShow = true;
  int16_t PolynomialCounter = 0;  // numbers the 2D window's Lagrange polynomials
  int16_t OpenItemDialogs = 0;
  // The item editor's screen position, per kind (KindToIndex); -1 until the
  // editor was first closed.
  int32_t EditorPositions[kEditorPositionCount][2];
  // The parameter (1..23) that DuplicateWithFrozenParameter freezes: the one
  // the all-parameters dialog shows.
  int16_t FrozenLetter = 1;

  // ---- operations of the inventory dialog's buttons; the 2D and 3D windows fill them in
  // The table window on an item.
  virtual void ShowTables(int16_t item) {}
  // The parameter (1..23) the open all-parameters dialog shows; 0 while
  // that dialog is not shown.
  virtual int ShownParameterLetter() { return 0; }

 private:
  DECLARE_RESPONSE_TABLE(TPlot1Win);
};
