/*
 * Runs the dialogs that list an item's stored curves and let the user step through, search and
 * draw its levels. The base dialog copies the item's records on entry, edits the item's own list
 * directly, and puts the copy back on cancel. FillList ties each row to a record's position in
 * that list; both delete routines depend on this, so the rows are refilled after a deletion. The
 * level dialog binds pointers into the item for the chosen axis, and its level commands first pass
 * the typed fields through ReadFields, which checks and stores them.
 */
#include "win3d/level_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "items/item_text.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "win3d/level_win.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kListExtentPx = 1000;
constexpr int kCurveColourRole = 8;
constexpr int kCautionCaption = 2;
constexpr int kDeleteAllQuestion = 169;
constexpr int kLevelsCaption = 193;
constexpr int kItemTextLimit = 999;
constexpr int kFieldChars = 30;
constexpr int16_t kUnreadable = 1;
constexpr int16_t kOutOfLimits = 17;
// The number of levels is an int16 count word holding n - 1.
constexpr long nMaxLevels = 32768;
constexpr long double kMinRange = 1e-13L;
// Stepping looks this share of a step beyond the current level, so that rounding cannot make it
// find the same level again.
constexpr long double kStepShare = 0.01L;
// The item editor's bounds of a mesh surface's grid.
constexpr long kMaxGridU = 1500;
constexpr long kMaxMeshPoints = 6000;

// Takes the address of the link, so the head and a middle record are unhooked alike. The record's
// own next is cleared because FreeOrbitList would otherwise free the rest of the list with it. The
// caller owns the result.
OrbitRecord* UnlinkAfter(OrbitRecord** link) {
  OrbitRecord* r = *link;
  *link = r->next;
  r->next = nullptr;
  return r;
}

// A whole decimal integer, blanks around it allowed.
bool ReadDecimal(const char* text, long* out) {
  while (*text == ' ') ++text;
  if (!*text) return false;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  while (*end == ' ') ++end;
  // Anything left after the number rejects the text: " 12 " is read as 12, but "1.5" and "12a"
  // fail.
  if (*end) return false;
  *out = v;
  return true;
}

}  // namespace

// ---- T3DIvpDlg ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(T3DIvpDlg, TDlg)
  EV_COMMAND(54, CmDeleteAll),
  EV_COMMAND_ENABLE(54, CeDeleteAll),
  EV_COMMAND(52, CmDeleteOne),
  EV_COMMAND_ENABLE(52, CeDeleteOne),
  EV_COMMAND(208, CmColour),
  EV_COMMAND(1, CmOk),
  EV_COMMAND(2, CmCancel),
END_RESPONSE_TABLE;

T3DIvpDlg::T3DIvpDlg(TPlotRWin& w, const char* templateName, int16_t itemIndex)
    : TDlg(&w, templateName), window(w), list(new TListBox(this, 294)), item(itemIndex),
      entryRecord(new int16_t[kCurveListEntries]()) {}

// Only the dialog's copy is freed; the item keeps its own records.
T3DIvpDlg::~T3DIvpDlg() { FreeOrbitList(savedList); }

void T3DIvpDlg::SetupWindow() {
  TDlg::SetupWindow();
  list->SetHorizontalExtent(kListExtentPx);
  TakeItem();
}

// Asked again before each use of the item, as the stored number may no longer name an item with
// levels.
bool T3DIvpDlg::ItemUsable() const {
  return window.IsUsedItem(item) && LevelItemKind(window.Inv->Items[item].kind);
}

// Takes the copy that CmCancel restores. The former copy is freed first, so the dialog can be
// given another item without leaking it.
void T3DIvpDlg::TakeItem() {
  FreeOrbitList(savedList);
  savedList = nullptr;
  if (ItemUsable() && window.Item(item).orbits) savedList = CloneOrbitList(window.Item(item).orbits);
  if (window.ColorWindowShown()) window.PickColor(kCurveColourRole);
}

// Drops the copy and resets the item number and row count, so that nothing here still refers to
// the former item.
void T3DIvpDlg::Forget() {
  FreeOrbitList(savedList);
  savedList = nullptr;
  changed = false;
  item = -1;
  lastEntry = -1;
  if (list->GetHandle()) list->ClearList();
}

// Lists the records of the chosen axis, or all of them when axisFilter is below 1. entryRecord
// keeps each row's position in the full list, with skipped records counted: if only the second and
// fourth records match, rows 0 and 1 hold 1 and 3.
void T3DIvpDlg::FillList() {
  lastEntry = -1;
  if (!list->GetHandle()) return;
  list->ClearList();
  if (!ItemUsable()) return;
  PlotItem& it = window.Item(item);
  const bool parameterPlane = it.kind == ItemKind::Intersection && it.derivedOp >= kParameterPlaneOp;
  int16_t r = 0;
  for (OrbitRecord* rec = it.orbits; rec && lastEntry + 1 < kCurveListEntries; rec = rec->next, ++r) {
    if (axisFilter >= 1 && rec->axisCode != axisFilter) continue;
    char line[kOrbitTextSize] = "";
    if (parameterPlane) {
      // Start values of these items are surface parameters. They are replaced by the space point
      // just while the text is made and then put back, since the record itself must stay in
      // parameters.
      const LdVec3 tu{rec->startX, rec->startY, rec->startZ};
      const LdVec3 p = EvalSurfacePointTU(window, item, tu);
      rec->startX = p.x;
      rec->startY = p.y;
      rec->startZ = p.z;
      OrbitText(window, *rec, window.Decimals, line, sizeof line);
      rec->startX = tu.x;
      rec->startY = tu.y;
      rec->startZ = tu.z;
    } else {
      OrbitText(window, *rec, window.Decimals, line, sizeof line);
    }
    list->AddString(line);
    ++lastEntry;
    entryRecord[lastEntry] = r;
  }
  list->SetSelIndex(0);
}

void T3DIvpDlg::CmColour() {
  window.PickColor(kCurveColourRole);
  colourShown = true;
}

void T3DIvpDlg::ListChanged() {
  FillList();
  window.RepaintItems();
  window.Modified = 1;
  // Marks the item as edited, without which CmCancel would leave the records as they are.
  changed = true;
}

void T3DIvpDlg::CeDeleteOne(TCommandEnabler& ce) {
  const int sel = list->GetHandle() ? list->GetSelIndex() : -1;
  ce.Enable(sel >= 0 && sel <= lastEntry);
}

void T3DIvpDlg::DeleteOne() {
  if (!ItemUsable()) return;
  PlotItem& it = window.Item(item);
  const int sel = list->GetSelIndex();
  if (!it.orbits || sel < 0 || sel > lastEntry) return;
  OrbitRecord** link = &it.orbits;
  // Walks by the position in the full list, not by the row, because a filter may have left records
  // out.
  for (int k = 0; k < entryRecord[sel] && *link; ++k) link = &(*link)->next;
  if (!*link) return;
  FreeOrbitList(UnlinkAfter(link));
  ListChanged();
}

void T3DIvpDlg::CmDeleteAll() {
  const std::string caption = StringResource(kCautionCaption);
  const std::string text = StringResource(kDeleteAllQuestion);
  if (window.MessageDlg(caption.c_str(), text.c_str(), 1) == IDYES) DeleteAll();
}

// Removes only the listed records, so those of other axes stay. r counts positions in the list as
// it was when the rows were filled, and entryRecord rises, so one pass is enough. For rows 1 and
// 3, records 0 and 2 are stepped over. After a removal, link already leads to the next record and
// must not advance.
void T3DIvpDlg::DeleteAll() {
  if (!ItemUsable()) return;
  PlotItem& it = window.Item(item);
  OrbitRecord** link = &it.orbits;
  int r = 0, j = 0;
  bool any = false;
  while (*link && j <= lastEntry) {
    if (entryRecord[j] == r) {
      FreeOrbitList(UnlinkAfter(link));
      ++j;
      any = true;
    } else {
      link = &(*link)->next;
    }
    ++r;
  }
  if (any) ListChanged();
}

// Keeps the edited records. The dialog is hidden rather than destroyed, so changed is cleared for
// its next use.
void T3DIvpDlg::CmOk() {
  if (colourShown) window.HideColorWindow();
  colourShown = false;
  window.RepaintItems();
  window.CloseLevelWindow();
  window.LockInventoryDialog(true);
  HideDialog();
  changed = false;
}

void T3DIvpDlg::CmCancel() {
  if (colourShown) window.HideColorWindow();
  colourShown = false;
  if (changed && ItemUsable()) {
    PlotItem& it = window.Item(item);
    FreeItemOrbits(&it);
    // The item receives a fresh clone, so the saved copy stays with the dialog and the two lists
    // never share records.
    it.orbits = savedList ? CloneOrbitList(savedList) : nullptr;
    window.RepaintItems();
  }
  changed = false;
  window.CloseLevelWindow();
  window.LockInventoryDialog(true);
  HideDialog();
}

// ---- TLevelDlg ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TLevelDlg, T3DIvpDlg)
  EV_COMMAND(353, CmSearchLevel),
  EV_COMMAND(743, CmNextLevel),
  EV_COMMAND(843, CmPrevLevel),
  EV_COMMAND(844, CmAutoLevels),
  EV_COMMAND(778, CmShowCurrent),
  EV_COMMAND(779, CmShowAll),
  EV_COMMAND(1, CmOk),
  EV_COMMAND(2, CmCancel),
  EV_COMMAND(251, AxisChanged),
  EV_COMMAND(252, AxisChanged),
  EV_COMMAND(253, AxisChanged),
END_RESPONSE_TABLE;

TLevelDlg::TLevelDlg(TPlotRWin& w, const char* templateName, int16_t itemIndex)
    : T3DIvpDlg(w, templateName, itemIndex), currentEdit(new TEdit(this, 211, kFieldChars + 1)),
      countEdit(new TEdit(this, 212, kFieldChars + 1)), lowEdit(new TEdit(this, 213, kFieldChars + 1)),
      highEdit(new TEdit(this, 214, kFieldChars + 1)),
      radios{new TRadioButton(this, 251), new TRadioButton(this, 252), new TRadioButton(this, 253)} {}

void TLevelDlg::SetupWindow() {
  T3DIvpDlg::SetupWindow();
  Refresh();
}

void TLevelDlg::Refresh() {
  const std::string text = ItemUsable() ? ItemText(window, item) : std::string();
  char line[kItemTextLimit + 1] = "";
  CopyBounded(line, text.c_str());
  const std::string caption = StringResource(kLevelsCaption) + " [" + line + "]";
  SetCaption(caption.c_str());
  radios[0]->Uncheck();
  radios[1]->Uncheck();
  // The z axis is checked before AxisChanged reads the buttons. An explicit surface has levels
  // along z only, so the other two buttons are hidden for it.
  radios[2]->Check();
  AxisChanged();
  const bool onlyZ = ItemUsable() && window.Item(item).kind == ItemKind::ExplicitSurface;
  for (int k = 0; k < 2; ++k) radios[k]->Show(onlyZ ? SW_HIDE : SW_SHOW);
  changed = false;
}

// Points levelLow, levelHigh and levelCount at the item's own fields for the checked axis, so
// writing through them changes the item. All three are null when the item is unusable, and callers
// test levelLow before use. Without a checked button the z axis is taken.
void TLevelDlg::BindAxis() {
  int a = 2;
  for (int k = 0; k < 3; ++k)
    if (radios[k]->GetHandle() && radios[k]->GetCheck() == BF_CHECKED) a = k;
  axisFilter = static_cast<int16_t>(kLevelAxisX + a);
  levelLow = levelHigh = nullptr;
  levelCount = nullptr;
  if (!ItemUsable()) return;
  PlotItem& it = window.Item(item);
  long double* lows[3] = {&it.boxMin2.x, &it.boxMin2.y, &it.boxMin2.z};
  long double* highs[3] = {&it.boxMax2.x, &it.boxMax2.y, &it.boxMax2.z};
  int16_t* counts[3] = {&it.gridU, &it.gridV, &it.grid3};
  levelLow = lows[a];
  levelHigh = highs[a];
  levelCount = counts[a];
}

void TLevelDlg::AxisChanged() {
  BindAxis();
  // A newly chosen axis starts at its lowest level.
  if (levelLow) current = *levelLow;
  FillList();
  ShowFields();
}

void TLevelDlg::ShowFields() {
  if (!levelLow || !GetHandle()) return;
  char text[128];
  window.FormatValue(*levelLow, text, sizeof text, false);
  lowEdit->SetText(text);
  window.FormatValue(current, text, sizeof text, false);
  currentEdit->SetText(text);
  window.FormatValue(*levelHigh, text, sizeof text, false);
  highEdit->SetText(text);
  // The stored count is the number of steps between levels, one less than the number shown: 10 is
  // shown as 11.
  std::snprintf(text, sizeof text, "%d", *levelCount + 1);
  countEdit->SetText(text);
}

// Returns 0 or an error code, and writes nothing to the item until every field has passed. The
// mode says what happens to a current level outside the range: 0 refuses it, a positive mode moves
// it to the low end and a negative one to the high end.
int TLevelDlg::ReadFields(int mode) {
  BindAxis();
  if (!levelLow) return kUnreadable;
  long double low = 0, high = 0, cur = 0;
  char text[kFieldChars + 1];
  lowEdit->GetText(text, sizeof text);
  if (window.EvaluateText(text, &low) != 0) return kUnreadable;
  highEdit->GetText(text, sizeof text);
  if (window.EvaluateText(text, &high) != 0) return kUnreadable;
  currentEdit->GetText(text, sizeof text);
  if (window.EvaluateText(text, &cur) != 0) return kUnreadable;
  long n = 0;
  countEdit->GetText(text, sizeof text);
  // At least two levels over a range that is not flat: this keeps Step() above zero for the
  // divisions in CmNextLevel and CmPrevLevel.
  if (!ReadDecimal(text, &n) || n < 2 || n > nMaxLevels || high < low + kMinRange) return kUnreadable;
  if (cur < low || cur > high) {
    if (mode == 0) return kUnreadable;
    cur = mode > 0 ? low : high;
  }
  PlotItem& it = window.Item(item);
  const int a = axisFilter - kLevelAxisX;
  // On a mesh surface the x and y counts are the grid counts: they must
  // stay a mesh the item can hold, and a new one is computed.
  const bool grid = a < 2 && IsMeshSurface(it);
  const bool newGrid = grid && n - 1 != *levelCount;
  if (newGrid) {
    const long nu = a == 0 ? n - 1 : it.gridU, nv = a == 1 ? n - 1 : it.gridV;
    bool fits = nu <= kMaxGridU && (nu + 1) * (nv + 1) <= kMaxMeshPoints;
    // A revolution with opt26 set is held to a larger count of points. With nu = 100 each v row
    // takes 203, so nv + 1 may be at most 29 (5887 points), where the plain test would allow 59.
    if (it.kind == ItemKind::Revolution && it.opt26 > 0) fits = fits && (2 * nu + 3) * (nv + 1) <= kMaxMeshPoints;
    if (!fits) return kOutOfLimits;
  }
  *levelLow = low;
  *levelHigh = high;
  current = cur;
  *levelCount = static_cast<int16_t>(n - 1);
  // The new count must already be stored, since the mesh is computed from gridU and gridV.
  if (newGrid) window.RecomputeItem(item);
  return 0;
}

// Eleven levels over 0..10 are stored as 10 steps, which gives 1. An unbound axis or a zero count
// gives 0.
long double TLevelDlg::Step() const {
  return levelCount && *levelCount > 0 ? (*levelHigh - *levelLow) / *levelCount : 0;
}

void TLevelDlg::CmNextLevel() {
  if (const int e = ReadFields(1)) {
    window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  // With levels 0, 1, 2 and so on, a current level of 3 gives target 3.01 and moves to 4, and 3.4
  // also moves to 4. Past the highest level it wraps round to the lowest.
  const long double lo = *levelLow, h = Step(), target = current + kStepShare * h;
  const int n = *levelCount;
  if (target > *levelHigh) {
    current = lo;
  } else {
    // The smallest k with lo + k h >= target, found from its estimate.
    long k = std::lround(std::ceil((target - lo) / h));
    // The estimate may be one off through rounding, so it is brought into 0..n and then corrected
    // by the two loops.
    k = std::clamp<long>(k, 0, n);
    while (k > 0 && lo + (k - 1) * h >= target) --k;
    while (k < n && lo + k * h < target) ++k;
    current = lo + k * h;
  }
  ShowFields();
}

void TLevelDlg::CmPrevLevel() {
  if (const int e = ReadFields(-1)) {
    window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  // The mirror of CmNextLevel: from 3 the target is 2.99, which leads to 2, and below the lowest
  // level it wraps to the highest.
  const long double lo = *levelLow, h = Step(), target = current - kStepShare * h;
  const int n = *levelCount;
  if (target < lo) {
    current = *levelHigh;
  } else {
    long k = std::lround(std::floor((target - lo) / h));
    k = std::clamp<long>(k, 0, n);
    while (k < n && lo + (k + 1) * h <= target) ++k;
    while (k > 0 && lo + k * h > target) --k;
    current = lo + k * h;
  }
  ShowFields();
}

bool TLevelDlg::ShowLevels(long double level, bool slow, bool untilS, bool now, bool currentOnly) {
  return window.OpenLevelWindow(item, axisFilter, level, slow, untilS, now, currentOnly);
}

void TLevelDlg::CmAutoLevels() {
  if (const int e = ReadFields(1)) {
    window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  // Start, step and count are copied before the loop, so the levels stay evenly spaced whatever
  // happens to the item's fields meanwhile.
  const long double lo = *levelLow, h = Step();
  const int n = *levelCount;
  bool any = false;
  for (int k = 0; k <= n; ++k) {
    current = lo + k * h;
    ShowFields();
    if (ShowLevels(current, false, false, true, true)) any = true;
    // A count taken from the fields may no longer name the item's levels.
    if (!ItemUsable()) break;
  }
  // The rows are refilled once, after the loop, and only if some level reported a result. Setting
  // changed lets CmCancel take the new curves back.
  if (any) {
    changed = true;
    FillList();
  }
}

void TLevelDlg::CmSearchLevel() {
  if (const int e = ReadFields(0)) {
    window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  if (ShowLevels(current, true, true, true, true)) FillList();
}

void TLevelDlg::CmShowCurrent() {
  if (const int e = ReadFields(0)) {
    window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  ShowLevels(current, false, false, false, true);
}

// Differs from CmShowCurrent only in the last argument, which lifts the restriction to the current
// level.
void TLevelDlg::CmShowAll() {
  if (const int e = ReadFields(0)) {
    window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  ShowLevels(current, false, false, false, false);
}

// The level window is closed before the base method frees a record.
void TLevelDlg::DeleteOne() {
  window.CloseLevelWindow();
  T3DIvpDlg::DeleteOne();
}

void TLevelDlg::DeleteAll() {
  window.CloseLevelWindow();
  T3DIvpDlg::DeleteAll();
}

// The base method closes the level window once more after repainting, so CloseLevelWindow has to
// accept a second call.
void TLevelDlg::CmOk() {
  window.CloseLevelWindow();
  T3DIvpDlg::CmOk();
}

void TLevelDlg::CmCancel() {
  window.CloseLevelWindow();
  T3DIvpDlg::CmCancel();
}
