/*
 * Adds, shows and deletes the shadings kept in the window's linked list Plot.Shades. FillShadeList
 * copies that list into the combo and into Rows, and ShadeAt turns a combo position back into a
 * record only if the record is still in the window's list. ShadeChosen carries a record into the
 * dialog's fields and ShowSettings puts them into the controls, while CmShade goes the other way
 * and builds a new record from the controls. Adding and deleting end in ShadingsChanged, which
 * repaints and refills the list, so that Rows follows every change made here.
 */
#include "win2d/shade_dlg.h"

#include <string>

#include "interp/evaluate_entry.h"
#include "interp/plot_records.h"
#include "items/item_text.h"
#include "items/plot_item.h"
#include "items/usage_table.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "services/shade_records.h"
#include "win2d/plot_c_win.h"
#include "win2d/result_search.h"

namespace {

// Both combos get this list, which -1 ends, so either bound of a region can only be an explicit
// graph.
const int16_t kShadeKinds[] = {ItemKind::Explicit, -1};
// The colour-table entry of new shadings.
constexpr int kShadeColourRole = 6;
constexpr int kPatternCount = 9;
constexpr int kBetweenText = 185;
constexpr int kAboveText = 186;
constexpr int kBelowText = 187;
constexpr int16_t kPickTwo = 23;

// Letters count from 1: 1 gives 'A' and 23 gives 'W'. The caller must rule out 0, which means no
// letter.
char LetterChar(int32_t letter) { return static_cast<char>('A' + letter - 1); }

}  // namespace

DEFINE_RESPONSE_TABLE(TShadeDlg, T2ComboDlg)
  EV_CBN_SELCHANGE(294, ShadeChosen),
  EV_COMMAND(91, CmShade),
  EV_COMMAND(206, CmColor),
  EV_COMMAND(272, CmIntersection),
  EV_COMMAND(52, CmDeleteOne),
  EV_COMMAND(54, CmDeleteAll),
END_RESPONSE_TABLE;

TShadeDlg::TShadeDlg(TPlotCWin& window)
    : T2ComboDlg(window, "SHADE", kShadeKinds, kShadeKinds), Plot(window), ShadeList(new TComboBox(this, 294)),
      IntervalBox(new TCheckBox(this, 271)), IntersectionBox(new TCheckBox(this, 272)),
      LeftEdit(new TEdit(this, 211, 50)), RightEdit(new TEdit(this, 212, 50)), Above(new TRadioButton(this, 251)),
      Below(new TRadioButton(this, 252)), Between(new TRadioButton(this, 253)),
      DeleteOneButton(new TButton(this, 52)), DeleteAllButton(new TButton(this, 54)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

std::string ShadeListText(TPlotCWin& w, const ShadeRecord& shade) {
  // The field is unsigned, and the cast brings the side codes back: 65535 becomes -1, above. Any
  // other negative value reads as below, and 0 or more is the index of the second item.
  const int16_t second = static_cast<int16_t>(shade.secondBound);
  std::string text = StringResource(second >= 0 ? kBetweenText : second == -1 ? kAboveText : kBelowText);
  // An item no longer in use gives an empty text, so its shading still gets a line and the list
  // positions stay in step with Rows.
  auto itemText = [&w](int i) { return w.IsUsedItem(i) ? ItemText(w, i) : std::string(); };
  text += " {" + itemText(shade.firstItem);
  if (second >= 0) text += " ; " + itemText(second);
  return text + "}";
}

void TShadeDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  FillShadeList();
  IntersectionBox->SetCheck(Plot.ShadeIntersection ? BF_CHECKED : BF_UNCHECKED);
  if (Plot.Shades) {
    // FillShadeList has just selected the first entry without loading it, so its settings are
    // loaded here.
    ShadeChosen();
  } else {
    // With no shading to show, the controls start from the whole width of the view, no letters and
    // the side above.
    Interval = 0;
    Left = Plot.ViewBox.xmin;
    Right = Plot.ViewBox.xmax;
    LeftLetter = RightLetter = 0;
    Side = -1;
    ShowSettings();
  }
  if (Plot.ColorWindowShown()) Plot.PickColor(kShadeColourRole);
}

void TShadeDlg::ItemSelected() { FillShadeList(); }

void TShadeDlg::RefreshFromWindow() {
  T2ComboDlg::RefreshFromWindow();
  FillShadeList();
}

// Rows[i] must stand for line i of the combo, so both are emptied and filled in the same loop. The
// first entry is selected, but its settings do not go into the controls.
void TShadeDlg::FillShadeList() {
  ShadeList->ClearList();
  Rows.clear();
  for (ShadeRecord* s = Plot.Shades; s; s = s->next) {
    Rows.push_back(s);
    ShadeList->AddString(ShadeListText(Plot, *s).c_str());
  }
  if (!Rows.empty()) ShadeList->SetSelIndex(0);
  DeleteOneButton->EnableWindow(!Rows.empty());
  DeleteAllButton->EnableWindow(!Rows.empty());
}

// The stored pointer is only compared with the live records and never followed, so a row whose
// record was deleted elsewhere gives null instead of a read of freed memory.
ShadeRecord* TShadeDlg::ShadeAt(int position) const {
  if (position < 0 || position >= static_cast<int>(Rows.size())) return nullptr;
  // A row whose record has left the window's list shows nothing.
  for (ShadeRecord* s = Plot.Shades; s; s = s->next)
    if (s == Rows[static_cast<size_t>(position)]) return s;
  return nullptr;
}

void TShadeDlg::ShadeChosen() {
  const ShadeRecord* s = ShadeAt(ShadeList->GetSelIndex());
  if (!s) return;
  // The record's colour becomes the current shading colour, which CmShade gives to the next
  // shading.
  Plot.ColourIndexTable[kShadeColourRole] = static_cast<int16_t>(s->color);
  Interval = s->restricted;
  Left = s->leftEnd;
  Right = s->rightEnd;
  // Undoes the packing of CmShade: 254 / 9 = 28, then 28 % 25 = 3 is the left letter (C) and 28 /
  // 25 = 1 the right one (A). A negative value carries no letters.
  if (s->packedLetters >= 0) {
    LeftLetter = (s->packedLetters / kPatternCount) % 25;
    RightLetter = s->packedLetters / kPatternCount / 25;
  } else {
    LeftLetter = RightLetter = 0;
  }
  Side = static_cast<int16_t>(s->secondBound);
  // The combos follow the record without refilling the shading list.
  const int first = ComboIndexOfItem(s->firstItem);
  // The base's selection fields are set by hand along with the combo. Going through ItemSelected
  // would refill the list and move its selection back to the first entry. An item missing from the
  // combo leaves the earlier choice.
  if (first >= 0) {
    Combo->SetSelIndex(first);
    SelectedPosition = static_cast<int16_t>(first);
    SelectedItem = static_cast<int16_t>(s->firstItem);
    SelectedKind = Plot.Item(SelectedItem).kind;
  }
  // Only a shading between two graphs names a second item; for above and below the second combo
  // keeps its choice.
  if (Side >= 0) {
    const int second = SecondComboIndexOfItem(Side);
    if (second >= 0) {
      SecondCombo->SetSelIndex(second);
      SecondPosition = static_cast<int16_t>(second);
      SecondItem = Side;
      SecondKind = Plot.Item(SecondItem).kind;
    }
  }
  ShowSettings();
  if (Plot.ColorWindowShown()) Plot.PickColor(kShadeColourRole);
}

void TShadeDlg::ShowSettings() {
  IntervalBox->SetCheck(Interval ? BF_CHECKED : BF_UNCHECKED);
  auto show = [this](TEdit& edit, long double v, int32_t letter) {
    char text[128];
    Plot.FormatValue(v, text, sizeof text, false);
    std::string s = text;
    // A tied bound is written as value@letter, such as 2@C for letter 3, the form CmShade reads
    // back.
    if (letter >= 1 && letter <= 23) s += std::string("@") + LetterChar(letter);
    edit.SetText(s.c_str());
  };
  show(*LeftEdit, Left, LeftLetter);
  show(*RightEdit, Right, RightLetter);
  Above->SetCheck(Side == -1 ? BF_CHECKED : BF_UNCHECKED);
  Below->SetCheck(Side == -2 ? BF_CHECKED : BF_UNCHECKED);
  Between->SetCheck(Side >= 0 ? BF_CHECKED : BF_UNCHECKED);
}

// All input is checked before the record is made, so an early return leaves the window's shadings
// as they were. Without the interval box the bounds and letters stay 0 and the edits are not read.
void TShadeDlg::CmShade() {
  const bool interval = IntervalBox->GetCheck() == BF_CHECKED;
  long double left = 0, right = 0;
  int leftLetter = 0, rightLetter = 0;
  if (interval) {
    // The whole text: a padded number keeps the letter after it.
    std::string text = LeftEdit->GetText();
    int code = EvaluateTextWithParam(Plot.Interp, text.data(), &left, &leftLetter);
    if (code == 0) {
      text = RightEdit->GetText();
      code = EvaluateTextWithParam(Plot.Interp, text.data(), &right, &rightLetter);
    }
    if (code != 0) {
      Plot.ErrorBox(static_cast<int16_t>(code));
      return;
    }
  }
  const bool between = Between->GetCheck() == BF_CHECKED;
  if (SelectedItem < 0 || (between && SecondItem < 0)) return;
  // A graph paired with itself encloses no region.
  if (between && SelectedItem == SecondItem) {
    Plot.ErrorBox(kPickTwo);
    return;
  }
  auto* s = new ShadeRecord;
  s->firstItem = static_cast<uint16_t>(SelectedItem);
  s->secondBound = between ? static_cast<uint16_t>(SecondItem)
                           : (Below->GetCheck() == BF_CHECKED ? kShadeBelow : kShadeAbove);
  // Pattern (0..8), left letter and right letter share one number with the weights 1, 9 and 225:
  // pattern 2 with C and A gives 2 + 27 + 225 = 254. The largest, 8 + 207 + 5175 = 5390, fits 16
  // bits. ShadeChosen relies on the same weights.
  s->packedLetters = static_cast<int16_t>(Pattern + 9 * leftLetter + 225 * rightLetter);
  s->restricted = interval ? 1 : 0;
  s->leftEnd = left;
  s->rightEnd = right;
  s->color = static_cast<uint16_t>(Plot.ColourIndexTable[kShadeColourRole]);
  // From here the record belongs to the window's list, and CmDeleteOne frees it from there.
  PushShade(Plot, s);
  if (leftLetter > 0) StoreInLetter(Plot, leftLetter, left);
  if (rightLetter > 0) StoreInLetter(Plot, rightLetter, right);
  ShadingsChanged();
  MarkAllUsedSymbols(Plot);
  // The next shading gets another pattern, starting again at 0 after 8.
  Pattern = (Pattern + 1) % kPatternCount;
}

void TShadeDlg::CmColor() {
  Plot.PickColor(kShadeColourRole);
  OpenedColourWindow = 1;
}

// The flag belongs to the window and not to one shading, so the list needs no refill.
void TShadeDlg::CmIntersection() {
  Plot.ShadeIntersection = IntersectionBox->GetCheck() == BF_CHECKED ? 1 : 0;
  Plot.Modified = 1;
  Plot.InvalidateLayers(kItemLayer);
  Plot.Invalidate(false);
}

void TShadeDlg::CmDeleteOne() {
  const int position = ShadeList->GetSelIndex();
  // With nothing selected, position -1, the first shading is taken.
  ShadeRecord* target = ShadeAt(position < 0 ? 0 : position);
  if (!target) return;
  // Walking the links instead of the records lets the head and an inner record be unhooked in the
  // same way. The record leaves the chain before it is freed.
  for (ShadeRecord** link = &Plot.Shades; *link; link = &(*link)->next) {
    if (*link != target) continue;
    *link = target->next;
    delete target;
    break;
  }
  ShadingsChanged();
}

void TShadeDlg::CmDeleteAll() {
  if (!Plot.Shades) return;
  Plot.RemoveAllShades();
  ShadingsChanged();
}

// The refill also replaces the pointers in Rows, which may still name a record just deleted.
void TShadeDlg::ShadingsChanged() {
  Plot.InvalidateLayers(kItemLayer);
  Plot.Invalidate(false);
  Plot.Modified = 1;
  FillShadeList();
}
