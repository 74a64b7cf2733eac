// The dialogs that manage the traced curves of a 3D item: T3DIvpDlg lists
// them, deletes one or all, picks their colour, and on closing keeps the
// changes or puts back the list it took; TLevelDlg ("LEVELS") chooses the
// level axis, the range and count of levels, steps through them and asks
// the level window to search or show them.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/generic_dialogs.h"

class TEdit;
class TListBox;
class TRadioButton;
class TPlotRWin;
struct OrbitRecord;

// List entries beyond this are not shown.
inline constexpr int kCurveListEntries = 4000;

class T3DIvpDlg : public TDlg {
 public:
  T3DIvpDlg(TPlotRWin& window, const char* templateName, int16_t item);
  ~T3DIvpDlg() override;

  void SetupWindow() override;
  // Keeps the item's list as it is: the level window goes, the inventory
  // dialog is free again.
  void CmOk() override;
  // Puts back the list taken with the item when this dialog changed it.
  void CmCancel() override;
  virtual void DeleteOne();
  virtual void DeleteAll();

  // A copy of the item's list to put back later.
  void TakeItem();
  void FillList();
  void CmColour();
  void CmDeleteOne() { DeleteOne(); }
  void CeDeleteOne(TCommandEnabler& ce);
  void CmDeleteAll();
  void CeDeleteAll(TCommandEnabler& ce) { ce.Enable(lastEntry > -1); }
  // A used item of a kind that has traced curves; an index the inventory
  // no longer holds (after a clearing) is none.
  bool ItemUsable() const;
  // The 3D window cleared its items: the saved list goes with them.
  void Forget();

  TPlotRWin& window;
  bool colourShown = false;
  bool changed = false;
  TListBox* list;
  int16_t item;
  int16_t axisFilter = 0;
  int16_t lastEntry = -1;
  std::unique_ptr<int16_t[]> entryRecord;
  OrbitRecord* savedList = nullptr;

 protected:
  // The item's picture and the document after the list changed.
  void ListChanged();

 private:
  DECLARE_RESPONSE_TABLE(T3DIvpDlg);
};

// The dialog of an item's traced curves kept in `slot`, made on
// `templateName` the first time; a hidden one takes `item` and reads it
// again, a shown one keeps its own. Then shown and raised; nullptr when it
// cannot be made.
template <class Dlg>
Dlg* ShowItemCurvesDialog(TDlg*& slot, TPlotRWin& window, const char* templateName, int16_t item) {
  auto* d = dynamic_cast<Dlg*>(slot);
  if (!d) {
    d = new Dlg(window, templateName, item);
    if (!d->Create()) {
      delete d;
      return nullptr;
    }
    slot = d;
  } else if (d->DialogHidden || !d->IsWindowVisible()) {
    d->item = item;
    d->TakeItem();
    d->Refresh();
  }
  d->DialogHidden = 0;
  d->Show(SW_SHOW);
  d->BringWindowToTop();
  return d;
}

class TLevelDlg : public T3DIvpDlg {
 public:
  TLevelDlg(TPlotRWin& window, const char* templateName, int16_t item);

  void SetupWindow() override;
  // Caption, axis z, the radios the item's kind offers.
  void Refresh();
  void AxisChanged();
  void ShowFields();
  // mode 0: a current level outside the range is refused; 1 it becomes the
  // lowest, -1 the highest. Error code 0 when the fields were stored, 1
  // when they do not read, 17 when the count does not fit the item.
  int ReadFields(int mode);
  void CmNextLevel();
  void CmPrevLevel();
  void CmAutoLevels();
  void CmSearchLevel();
  void CmShowCurrent();
  void CmShowAll();
  void DeleteOne() override;
  void DeleteAll() override;
  void CmOk() override;
  void CmCancel() override;

  TEdit* currentEdit;
  TEdit* countEdit;
  TEdit* lowEdit;
  TEdit* highEdit;
  TRadioButton* radios[3];
  long double* levelLow = nullptr;
  long double* levelHigh = nullptr;
  long double current = 0;
  int16_t* levelCount = nullptr;

 private:
  // The level window on the item at the level with the switches; false
  // when it could not be had.
  bool ShowLevels(long double level, bool slow, bool untilS, bool now, bool currentOnly);
  // The axis of the checked radio and the item's fields of that axis,
  // found again at each use: the item array may have moved.
  void BindAxis();
  // The step between levels; 0 when the fields did not read.
  long double Step() const;

  DECLARE_RESPONSE_TABLE(TLevelDlg);
};
