// The item editor's object: the control tables of every kind, binding,
// the colour, interval, polar and help commands, cancel and close.
#include "items/inventory/item_editor_dlg.h"

#include <cstring>
#include <iterator>
#include <string>

#include "platform/resources.h"
#include "services/plot0_win.h"
#include "shell/col_win.h"
#include "shell/edit_rgb_dlg.h"
#include "shell/helpers.h"

namespace {

// Each list ends with -1; entries are ids less the group's base. The lists
// of a group follow the kinds from 1 up (kind mod 100), one list per kind.
// A kind's lists hold its edits (base 200), checks (270), radios (250) and
// statics (280), in that order, each list ended by -1.
struct KindTable {
  // The order of the four lists is the group number that the constructor switches on. Each count
  // covers the whole array with its terminators and bounds the search.
  const int32_t* lists[4];
  int counts[4];
};

// 2D kinds 201..226.
constexpr int32_t k2DEdits[] = {
    12, 15, 16, 17, 21, 23, 27, -1,          // 201
    13, 15, 16, 17, 21, 23, 27, -1,          // 202
    11, 12, 15, 16, 17, 21, 23, 27, 34, 35, -1,  // 203
    14, 18, 27, -1,                          // 204
    11, 12, 13, 14, 27, 35, -1,              // 205
    12, 15, 16, 17, 21, 23, 27, -1,          // 206
    15, 21, 23, 27, 34, 35, 36, -1,          // 207
    11, 12, 13, 27, -1,                      // 208
    11, 12, 13, 14, 27, -1,                  // 209
    11, 12, 14, 15, 25, 26, 27, -1,          // 210
    13, 25, 26, 27, -1,                      // 211
    11, 12, -1,                              // 212
    12, 15, 21, 23, 25, 27, -1,              // 213
    -1,                                      // 214
    14, 27, -1,                              // 215
    -1, -1,                                  // 216, 217
    11, 12, 16, 17, 27, 35, -1,              // 218
    -1,                                      // 219
    13, -1,                                  // 220
    -1, -1, -1, -1,                          // 221..224
    11, 15, 21, 23, 25, 26, 27, -1,          // 225
    11, 12, 13, 27, -1,                      // 226
};
// An entry of 1 means check box 271. A kind without checks still needs its own -1, or the lists of
// all later kinds would move up by one kind.
constexpr int32_t k2DChecks[] = {
    1, 2, 3, 4, -1,  // 201
    2, 3, 4, -1,     // 202
    1, 3, 4, 6, -1,  // 203
    1, 2, 3, 4, -1,  // 204
    5, -1,           // 205
    1, 3, 4, -1,     // 206
    -1, -1,          // 207, 208
    5, -1,           // 209
    2, 4, 6, -1,     // 210
    4, -1,           // 211
    1, 4, 6, -1,     // 212
    1, 2, -1,        // 213
    -1, -1, -1, -1,  // 214..217
    2, 6, -1,        // 218
    -1,              // 219
    4, -1,           // 220
    -1, -1, -1, -1, -1, -1,  // 221..226
};
// Kind 202 has no entries 3 and 6, so Radio(253) and Radio(256) are null there and code that walks
// 251 to 256 must allow for that.
constexpr int32_t k2DRadios[] = {
    1, 2, 3, 4, 5, 6, -1,     // 201
    1, 2, 4, 5, -1,           // 202
    1, 2, 4, 5, -1,           // 203
    -1,                       // 204
    1, 2, 3, 4, 5, 6, 7, -1,  // 205
    1, 2, 3, 4, 5, 6, -1,     // 206
    1, 2, -1,                 // 207
    1, 2, 3, -1,              // 208
    1, 2, -1,                 // 209
    1, 2, 3, -1,              // 210
    1, 2, -1,                 // 211
    -1, -1, -1, -1, -1, -1, -1,  // 212..218
    -1,                       // 219
    2, 3, 4, 5, 6, 7, 8, 9, 10, -1,  // 220
    -1, -1, -1, -1, -1,       // 221..225
    1, 2, 3, -1,              // 226
};
// Entries 1 to 4 are the statics 281 to 284, which ShowEndMarkerControls shows and hides together
// with the end marker edits and radios.
constexpr int32_t k2DStatics[] = {
    1, 2, 3, 4, -1,  // 201
    1, 2, 3, 4, -1,  // 202
    1, 2, 3, 4, -1,  // 203
    -1,              // 204
    1, 2, 3, 4, -1,  // 205
    1, 2, 3, 4, -1,  // 206
    -1, -1,          // 207, 208
    1, 2, 3, -1,     // 209
    -1, -1,          // 210, 211
    1, 2, -1,        // 212
    -1, -1,          // 213, 214
    1, -1,           // 215
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 216..226
};

// 3D kinds 301..325.
constexpr int32_t k3DEdits[] = {
    13, 16, 17, 19, 20, 21, 22, 23, 24, 27, -1,          // 301
    13, 16, 17, 19, 20, 21, 22, 23, 24, 27, -1,          // 302
    11, 12, 13, 16, 17, 19, 20, 21, 22, 23, 24, 27, -1,  // 303
    11, 12, 13, 19, 21, 23, 27, 34, 35, -1,              // 304
    18, 27, -1,                                          // 305
    11, 12, 13, 14, 16, 17, 19, 20, 21, 22, 23, 24, 27, -1,  // 306
    11, 12, 13, 16, 17, 19, 20, 21, 22, 23, 24, 27, 34, 35, 36, -1,  // 307
    11, 12, 13, 14, 15, 16, 19, 27, 35, -1,              // 308
    11, 12, 13, 14, 27, -1,                              // 309
    11, 12, 13, 14, 15, 25, 26, 27, -1,                  // 310
    -1,                                                  // 311
    11, 12, 13, -1,                                      // 312
    -1, -1,                                              // 313, 314
    11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 27, -1,  // 315
    14, 16, 17, 19, 20, 21, 22, 23, 24, 27, -1,          // 316
    18, 27, -1,                                          // 317
    -1, -1, -1, -1, -1, -1, -1,                          // 318..324
    11, 12, 15, 18, 21, 23, 25, 26, 27, -1,              // 325
};
// The trailing run of -1 gives each kind from 318 to 325 an empty list; a kind that gains a check
// replaces its own -1 by the entries and a new -1.
constexpr int32_t k3DChecks[] = {
    2, 4, 5, 6, -1,  // 301
    2, 4, 5, 6, -1,  // 302
    2, 4, 5, 6, -1,  // 303
    1, -1,           // 304
    -1,              // 305
    2, 4, 5, 6, -1,  // 306
    2, 4, 5, 6, -1,  // 307
    -1,              // 308
    5, -1,           // 309
    1, 2, 6, -1,     // 310
    -1,              // 311
    1, 6, -1,        // 312
    -1, -1,          // 313, 314
    2, 4, 5, 6, -1,  // 315
    2, 4, 5, 6, -1,  // 316
    1, 3, 4, -1,     // 317
    -1, -1, -1, -1, -1, -1, -1, -1,  // 318..325
};
constexpr int32_t k3DRadios[] = {
    -1, -1, -1, -1, -1, -1, -1,  // 301..307
    1, 2, 3, 4, -1,              // 308
    1, 2, -1,                    // 309
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 310..325
};
// Only 307 and 309 bind statics here: 281 to 291 for the first, 281 to 283 for the second.
constexpr int32_t k3DStatics[] = {
    -1, -1, -1, -1, -1, -1,                  // 301..306
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1,   // 307
    -1,                                      // 308
    1, 2, 3, -1,                             // 309
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 310..325
};

// Map kinds 401, 402.
constexpr int32_t kMapEdits[] = {11, -1, 11, 12, -1};
// One empty list for each of 401 and 402, shared by the checks, radios and statics of the map
// kinds.
constexpr int32_t kMapNone[] = {-1, -1};

// Takes the length from the array type, so a list can grow without a count to keep in step.
template <size_t N>
constexpr int Count(const int32_t (&)[N]) {
  return static_cast<int>(N);
}

const KindTable k2DTable{{k2DEdits, k2DChecks, k2DRadios, k2DStatics},
                         {Count(k2DEdits), Count(k2DChecks), Count(k2DRadios), Count(k2DStatics)}};
const KindTable k3DTable{{k3DEdits, k3DChecks, k3DRadios, k3DStatics},
                         {Count(k3DEdits), Count(k3DChecks), Count(k3DRadios), Count(k3DStatics)}};
const KindTable kMapTable{{kMapEdits, kMapNone, kMapNone, kMapNone},
                          {Count(kMapEdits), Count(kMapNone), Count(kMapNone), Count(kMapNone)}};

// Null for a kind outside the three ranges, which includes the 0 of an unused inventory entry; the
// constructor then binds nothing from the tables.
const KindTable* TableOfKind(int kind) {
  if (kind >= 201 && kind < 300) return &k2DTable;
  if (kind >= 301 && kind < 400) return &k3DTable;
  if (kind >= 401 && kind < 500) return &kMapTable;
  return nullptr;
}

// The slots of the window's help names that the editor opens.
constexpr int kEquationHelpSlot = 1;
// CmHelp uses this slot for IndefiniteIntegral and the equation slot for the other kinds.
constexpr int kOneItemHelpSlot = 4;

// Help section titles by (kind - 1) mod 100: kinds below 301, then the rest.
constexpr int16_t kHelpTitles2D[] = {240, 241, 242, 243, 259, 153, 246, 247, 248, 249, 250, 251, 204,
                                     248, 248, 216, 217, 218, 219, 379, 221, 222, 223, 224, 378, 252};
// Kind 301 reads entry 0 and kind 325 the last one, entry 24. The map kinds 401 and 402 share
// entries 0 and 1.
constexpr int16_t kHelpTitles3D[] = {252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 260,
                                     260, 330, 277, 317, 318, 319, 320, 321, 322, 323, 324, 378};

// The captions of colour slot 8 while the editor asks for the pen colour.
int PenColourCaption(int kind) {
  // The results are caption ids for Window->CaptionIds; CmColor puts the chosen one in place only
  // while it opens the colour window.
  switch (kind) {
    case 209:
    case 309:
      return 262;
    case 208:
    case 226:
      return 337;
    case 205:
    case 308:
      return 244;
    case 301:
    case 302:
    case 303:
    case 305:
    case 306:
    case 307:
      return 336;
    case 315:
      return 330;
    default:
      return 110;
  }
}

constexpr int kCurveCaption = 110;
constexpr int kSegmentCaption = 244;

}  // namespace

// Skips one terminator for each kind before the wanted one. For kind 203 in the 2D edits, skip
// starts at 2, the terminators at 7 and 15 use it up, and the list starts at index 16.
const int32_t* FindKindControlList(const int32_t* table, int count, int kind) {
  if (!table || count <= 0) return nullptr;
  int skip = kind % 100 - 1;
  if (skip < 0) return nullptr;
  int at = 0;
  for (; skip > 0 && at < count; ++at)
    if (table[at] == -1) --skip;
  // Running out of table gives null, not an empty list: kind 227 would end just behind the last
  // terminator of the 2D tables.
  return skip == 0 && at < count ? table + at : nullptr;
}

// Commands are matched by control id, so 208 and 209 work although the constructor creates no
// TButton for them.
DEFINE_RESPONSE_TABLE(TEditExmpDlg, TDlg)
  EV_COMMAND(206, CmColor1),
  EV_COMMAND(207, CmColor2),
  EV_COMMAND(208, CmColor),
  EV_COMMAND(209, CmFieldColor),
  EV_COMMAND(210, CmColor3),
  EV_COMMAND(271, CmLockInterval),
  EV_COMMAND(272, CmPeriodic),
  EV_COMMAND(276, CmPolar),
  EV_COMMAND(354, CmHelp),
  EV_COMMAND(2, CmCancel),
END_RESPONSE_TABLE;

TEditExmpDlg::TEditExmpDlg(TPlot0Win* window, const char* templateName, int16_t itemIndex,
                           int32_t* rememberedPos, uint32_t* result)
    : TDlg(window, templateName, rememberedPos), Window(window), ItemIndex(itemIndex), DialogKind(0),
      Result(result) {
  // Null when the index names no used item; DialogKind then stays 0 and no controls are bound.
  const PlotItem* item = InventoryItem();
  if (item) {
    DialogKind = item->kind;
    // A polynomial is stored as an Explicit item with a flag. It binds the controls of
    // ItemKind::Polynomial, while DialogKind stays Explicit, so code that must tell them apart
    // tests Polynomial as well.
    Polynomial = item->kind == ItemKind::Explicit && item->polynomialFlag ? 1 : 0;
  }
  const int bindKind = Polynomial ? ItemKind::Polynomial : DialogKind;
  // The profile texts of a segment-profile surface share one edit each.
  const bool pairedProfile = item && DialogKind == ItemKind::Revolution && item->opt24 == ItemKind::Segment;

  if (const KindTable* table = TableOfKind(bindKind)) {
    for (int group = 0; group < 4; ++group) {
      const int32_t* list = FindKindControlList(table->lists[group], table->counts[group], bindKind);
      if (!list) continue;
      const int32_t* end = table->lists[group] + table->counts[group];
      for (const int32_t* e = list; e < end && *e > 0; ++e) {
        const int v = *e;
        switch (group) {
          case 0:
            // An entry beyond the array or one already bound is passed over, so a repeated number
            // cannot create a second control for the same id.
            if (v < kEditorEditCount && !Edits[v]) {
              const int id = kEditorEditBase + v;
              // With a segment profile, edits 211 and 212 each hold two texts and get the limit
              // for pairs; the other edits keep the normal one.
              const bool paired = pairedProfile && (id == 211 || id == 212);
              const unsigned limit = paired ? kEditorPairTextLimit : kEditorTextLimit;
              Edits[v] = new TEdit(this, id, limit);
            }
            break;
          case 1:
            if (v < kEditorCheckCount && !Checks[v]) Checks[v] = new TCheckBox(this, kEditorCheckBase + v);
            break;
          case 2:
            if (v < kEditorRadioCount && !Radios[v]) Radios[v] = new TRadioButton(this, kEditorRadioBase + v);
            break;
          default:
            if (v < kEditorStaticCount && !Statics[v]) Statics[v] = new TStatic(this, kEditorStaticBase + v);
            break;
        }
      }
    }
  }
  if (bindKind == ItemKind::Revolution)
    for (int id : {206, 207, 210}) Buttons[id - kEditorButtonBase] = new TButton(this, id);
  // The ids 239, 11, 13 and 14 are held in members of their own, outside the Statics array, and
  // Static() maps them back by id.
  if (bindKind == ItemKind::Segment) Static239 = new TStatic(this, 239);
  if (bindKind == ItemKind::Parametric || bindKind == ItemKind::Segment || bindKind == ItemKind::SpaceCurve)
    Static11 = new TStatic(this, 11);
  if (bindKind == ItemKind::Explicit || bindKind == ItemKind::IndefiniteIntegral) {
    Static13 = new TStatic(this, 13);
    Static14 = new TStatic(this, 14);
  }
  if (Polynomial) DialogKind = ItemKind::Explicit;
}

// The control objects are children of the dialog and go with it; the
// working copy owns only its text buffers, which are members.
TEditExmpDlg::~TEditExmpDlg() {
  for (char*& t : Work.text) t = nullptr;
}

// The item is looked up on each call, not kept, so an index that is no longer in use yields null
// and the caller has to test for it.
PlotItem* TEditExmpDlg::InventoryItem() const {
  return Window && Window->IsUsedItem(ItemIndex) ? &Window->Item(ItemIndex) : nullptr;
}

// Takes the full control id: 216 reads Edits[16]. An id out of range and a control that this kind
// does not bind both give null, which the callers rely on instead of testing the kind.
TEdit* TEditExmpDlg::Edit(int id) const {
  const int i = id - kEditorEditBase;
  return i >= 0 && i < kEditorEditCount ? Edits[i] : nullptr;
}
TCheckBox* TEditExmpDlg::Check(int id) const {
  const int i = id - kEditorCheckBase;
  return i >= 0 && i < kEditorCheckCount ? Checks[i] : nullptr;
}
TRadioButton* TEditExmpDlg::Radio(int id) const {
  const int i = id - kEditorRadioBase;
  return i >= 0 && i < kEditorRadioCount ? Radios[i] : nullptr;
}
TStatic* TEditExmpDlg::Static(int id) const {
  switch (id) {
    case 11:
      return Static11;
    case 13:
      return Static13;
    case 14:
      return Static14;
    case 239:
      return Static239;
    default: {
      const int i = id - kEditorStaticBase;
      return i >= 0 && i < kEditorStaticCount ? Statics[i] : nullptr;
    }
  }
}
TButton* TEditExmpDlg::Button(int id) const {
  const int i = id - kEditorButtonBase;
  return i >= 0 && i < kEditorButtonCount ? Buttons[i] : nullptr;
}

// Lists only controls that exist, group by group and by rising id within each array; the four
// separate statics come last.
std::vector<int> TEditExmpDlg::BoundControlIds() const {
  std::vector<int> ids;
  for (int i = 0; i < kEditorEditCount; ++i)
    if (Edits[i]) ids.push_back(kEditorEditBase + i);
  for (int i = 0; i < kEditorCheckCount; ++i)
    if (Checks[i]) ids.push_back(kEditorCheckBase + i);
  for (int i = 0; i < kEditorRadioCount; ++i)
    if (Radios[i]) ids.push_back(kEditorRadioBase + i);
  for (int i = 0; i < kEditorStaticCount; ++i)
    if (Statics[i]) ids.push_back(kEditorStaticBase + i);
  for (int i = 0; i < kEditorButtonCount; ++i)
    if (Buttons[i]) ids.push_back(kEditorButtonBase + i);
  for (const TStatic* s : {Static11, Static13, Static14, Static239})
    if (s) ids.push_back(s->GetId());
  return ids;
}

// Ignoring null lets the callers name a whole range of ids, whether or not the kind has all of
// them.
void TEditExmpDlg::Show(TControl* control, bool show) {
  if (control) control->Show(show ? SW_SHOW : SW_HIDE);
}

// ---- interval pairs and end markers ---------------------------------------------------

void TEditExmpDlg::ShowEndMarkerControls(int show) {
  // A 206 over a locked source has no markers of its own.
  const bool on = show != SW_HIDE && !endMarkersHidden_;
  // Kind 202, for example, has no check 271 and no radio 253 or 256; the missing ones come back
  // null and are skipped.
  for (int id = 281; id <= 284; ++id) Show(Static(id), on);
  Show(Edit(216), on);
  Show(Edit(217), on);
  for (int id = 251; id <= 256; ++id) Show(Radio(id), on);
  Show(Check(273), on);
  Show(Check(274), on);
}

// Edits 221 and 223 serve two pairs of texts: mode 0 shows FreePair, mode 1 RangePair. Going from
// 0 to 1 stores the typed texts in FreePair and then loads RangePair, so neither pair is lost.
void TEditExmpDlg::SwapRangeTexts(uint8_t mode) {
  // Without this return, asking for the pair already shown would save and reload it for nothing.
  // ShownPair takes the value of mode, so callers keep to 0 and 1.
  if (mode == ShownPair) return;
  char (*shown)[kItemTextSize] = ShownPair ? RangePair : FreePair;
  char (*other)[kItemTextSize] = mode ? RangePair : FreePair;
  // Both edits are read before either is overwritten, since they are the only place that holds
  // what was just typed.
  if (TEdit* lo = Edit(221)) lo->GetText(shown[0], kItemTextSize);
  if (TEdit* hi = Edit(223)) hi->GetText(shown[1], kItemTextSize);
  if (TEdit* lo = Edit(221)) lo->SetText(other[0]);
  if (TEdit* hi = Edit(223)) hi->SetText(other[1]);
  ShownPair = mode;
}

namespace {
// A check box the kind does not bind counts as off.
bool IsOn(const TCheckBox* box) { return box && box->GetCheck() == BF_CHECKED; }
}  // namespace

void TEditExmpDlg::CmLockInterval() {
  if (DialogKind != ItemKind::Explicit && DialogKind != ItemKind::IndefiniteIntegral) return;
  // Unlocked means the free pair and no end markers. A polynomial only swaps its texts, because
  // its end marker controls are left alone here.
  if (!IsOn(Check(271))) {
    SwapRangeTexts(0);
    if (!Polynomial) ShowEndMarkerControls(SW_HIDE);
    return;
  }
  // Lock and periodic exclude each other in an Explicit item, and both use RangePair; if periodic
  // was on, the swap below finds that pair already shown and keeps its texts.
  if (DialogKind == ItemKind::Explicit && !Polynomial)
    if (TCheckBox* periodic = Check(272)) periodic->Uncheck();
  SwapRangeTexts(1);
  if (!Polynomial) ShowEndMarkerControls(SW_SHOW);
}

void TEditExmpDlg::CmPeriodic() {
  if (DialogKind != ItemKind::Explicit || Polynomial) return;
  // The mirror of CmLockInterval: ticking this box clears the lock but shows the same range pair
  // and markers, and clearing it goes back to the free pair.
  if (IsOn(Check(272))) {
    SwapRangeTexts(1);
    if (TCheckBox* lock = Check(271)) lock->Uncheck();
    ShowEndMarkerControls(SW_SHOW);
  } else {
    SwapRangeTexts(0);
    ShowEndMarkerControls(SW_HIDE);
  }
}

void TEditExmpDlg::CmPolar() {
  if (DialogKind != ItemKind::Parametric) return;
  if (IsOn(Check(276))) {
    char teta[64] = "";
    // The buffer starts as an empty string, and the text of string 278 is put between the two
    // halves of the caption.
    LoadString(278, teta);
    std::string caption = std::string("r = f(t) , ") + teta + " = g(t)";
    SetCaption(caption.c_str());
  } else {
    SetCaption("x = f(t) , y = g(t)");
  }
}

// ---- colours ----------------------------------------------------------------------------

void TEditExmpDlg::CmColor1() {
  if (!Window) return;
  // The request is set before PickColor opens slot 6, so it already holds while the colour window
  // is being set up.
  Window->EditorColourRequest = 1;
  Window->PickColor(6);
  LastColourSlot = 6;
  // CmCancel reads this flag to decide whether the colour window is hidden along with the editor.
  UsedColorWindow = 1;
}

void TEditExmpDlg::CmColor2() {
  if (!Window) return;
  Window->PickColor(7);
  LastColourSlot = 7;
}

void TEditExmpDlg::CmColor() {
  if (!Window) return;
  // Slot 8 is shared with the window, so the caption for this kind holds only during PickColor;
  // afterwards the slot is set to the curve caption.
  Window->CaptionIds[8] = PenColourCaption(DialogKind);
  Window->PickColor(8);
  Window->CaptionIds[8] = kCurveCaption;
  LastColourSlot = 8;
}

void TEditExmpDlg::CmFieldColor() {
  if (!Window) return;
  const bool segment = DialogKind == ItemKind::Flow || DialogKind == ItemKind::SpaceFlow;
  // Unlike slot 8, slot 9 gets back the caption it had before, and only the two flow kinds change
  // it at all.
  const int32_t kept = Window->CaptionIds[9];
  if (segment) Window->CaptionIds[9] = kSegmentCaption;
  Window->PickColor(9);
  if (segment) Window->CaptionIds[9] = kept;
  LastColourSlot = 9;
}

void TEditExmpDlg::CmColor3() {
  if (!Window) return;
  // The colour window gets the address of a field in the working copy, not a slot of the window;
  // ReleaseColorWindow exists to cut that link.
  Window->ShowColorWindow(Window->CaptionIds[10], &Work.opt34, -1, nullptr);
  LastColourSlot = 10;
}

// A colour window left on the working copy would write into a dialog that
// is gone; one on the window's own slots stays as it is.
void TEditExmpDlg::ReleaseColorWindow() {
  TColWin* cw = Window ? Window->ColorWindow : nullptr;
  if (!cw) return;
  // A pointer belongs to the working copy if it lies in the bytes from the start of Work up to,
  // but not including, its end; null does not count.
  const auto* first = reinterpret_cast<const char*>(&Work);
  auto onWork = [first](const int16_t* p) {
    const auto* c = reinterpret_cast<const char*>(p);
    return c && c >= first && c < first + sizeof(PlotItem);
  };
  // The colour window's own editor holds a separate pointer, so it is cleared even when
  // CurrentIndex points elsewhere and the window stays open.
  if (cw->Editor && onWork(cw->Editor->Index)) cw->Editor->Index = nullptr;
  if (!onWork(cw->CurrentIndex)) return;
  // The window is hidden while CurrentIndex is still valid and loses the pointer only afterwards.
  Window->HideColorWindow();
  cw->CurrentIndex = nullptr;
}

// ---- help, cancel and close ---------------------------------------------------------------

void TEditExmpDlg::CmHelp() {
  if (!Window) return;
  const int kind = Polynomial ? ItemKind::Polynomial : DialogKind;
  int titleId = 0;
  // Kind 226 gives 225 mod 100 = 25, the last entry of the 2D titles; the size tests cover kinds
  // beyond the end of a table.
  const int k = (kind - 1) % 100;
  if (kind >= 201 && kind < 301) {
    if (k >= 0 && k < static_cast<int>(std::size(kHelpTitles2D))) titleId = kHelpTitles2D[k];
  } else if (kind >= 301 && kind < 401) {
    if (k >= 0 && k < static_cast<int>(std::size(kHelpTitles3D))) titleId = kHelpTitles3D[k];
  } else if (kind >= 401 && kind <= 402) {
    // Only 401 and 402 come here, so k is 0 or 1 and needs no size test.
    titleId = kHelpTitles3D[k];
  }
  char title[51] = "";
  // With no title id the title stays empty, and the help is still opened at the chosen slot.
  if (titleId > 0) LoadString(titleId, title);
  const int slot = kind == ItemKind::IndefiniteIntegral ? kOneItemHelpSlot : kEquationHelpSlot;
  Window->ShowHelp(Window->HelpNames.Menus[slot], title);
}

void TEditExmpDlg::CmCancel() {
  // Hidden before the base class closes the dialog, while Window and the flag can still be read.
  if (UsedColorWindow && Window) Window->HideColorWindow();
  TDlg::CmCancel();
}

void TEditExmpDlg::Destroy(int retVal) {
  // The link to Work must be cut before the base class tears the dialog down, because Work is a
  // member and goes with it.
  ReleaseColorWindow();
  TDlg::Destroy(retVal);
}
