/*
 * Turns the texts and check boxes of three dialogs into one call of ApplyTransform2D. The base
 * class keeps the shared controls, collects the items to transform and runs the undo button; a
 * derived class supplies its default texts, its operation code and the list of codes it may undo.
 * A command reads the edit fields, and Transform then makes the copies and refreshes the undo
 * button, whose state depends on the last item of the inventory. Formula texts are passed on
 * unread, so errors in them surface in the transform code.
 */
#include "win2d/transform_dlgs.h"

#include <algorithm>
#include <string>

#include "items/inventory.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "win2d/plot_c_win.h"
#include "win2d/result_search.h"
#include "win2d/transformed_items.h"

namespace {

const int16_t kTurnedKinds[] = {201, 202, 203, 204, 205, 208, 209, 210, 211, 212, -1};
const int16_t kTranslatedKinds[] = {201, 203, 204, 205, 208, 209, -1};
constexpr int kTextCapacity = 256;
constexpr int16_t kNoRoom = 4;
// String 374 + the dimension: the translation's caption.
constexpr int kTranslateCaptionBase = 374;

}  // namespace

DEFINE_RESPONSE_TABLE(TTransformDlg, TComboDlg)
  EV_COMMAND(98, CmUndo),
END_RESPONSE_TABLE;

TTransformDlg::TTransformDlg(TPlotCWin& window, const char* templateName, const int16_t* kinds,
                             std::initializer_list<int16_t> undoCodes)
    : TComboDlg(window, templateName, kinds), Plot(window), Edit1(new TEdit(this, 211, kTextCapacity)),
      Edit2(new TEdit(this, 212, kTextCapacity)), Edit3(new TEdit(this, 213, kTextCapacity)),
      AxesBox(new TCheckBox(this, 272)), UndoButton(new TButton(this, 98)), UndoCodes(undoCodes) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

// The base setup comes first because ShowDefaults writes into the controls, which need their
// windows by then.
void TTransformDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  ShowDefaults();
  UpdateUndo();
}

void TTransformDlg::RefreshFromWindow() {
  TComboDlg::RefreshFromWindow();
  UpdateUndo();
}

// PositionMap turns list positions into inventory indices. With positions mapped to 2, 5, 7 and
// item 5 chosen, the result is 5, 7, -1 if 5 and 7 are marked, and 5, -1 if 5 is not. Without a
// choice it is just -1, which ApplyTransform2D treats as nothing to do.
std::vector<int16_t> TTransformDlg::ItemsToTransform() const {
  std::vector<int16_t> list;
  if (SelectedItem >= 0) {
    const uint8_t* marks = Plot.Inv->Marks;
    const bool group = marks && marks[SelectedItem];
    for (int p = 0; p <= LastPosition; ++p) {
      const int16_t i = PositionMap[static_cast<size_t>(p)];
      if (i == SelectedItem || (group && marks[i])) list.push_back(i);
    }
  }
  list.push_back(-1);
  return list;
}

// Only the operation code is compared, not which dialog made the item. Code 120 stands in the
// lists of the three dialogs, so an item with it can be undone from any of them.
bool TTransformDlg::LastItemIsOurs() const {
  const int last = Plot.Inv->LastUsedIndex;
  if (last < 0) return false;
  return std::find(UndoCodes.begin(), UndoCodes.end(), Plot.Item(last).derivedOp) != UndoCodes.end();
}

void TTransformDlg::UpdateUndo() { UndoButton->EnableWindow(LastItemIsOurs()); }

void TTransformDlg::CmUndo() {
  // The button may be stale: the last item is checked again.
  if (LastItemIsOurs()) {
    const int16_t last = Plot.Inv->LastUsedIndex;
    // One press removes one item, the newest, so a copy followed by its mirror line takes more
    // than one press.
    if (Plot.DeleteItems(&last, 1)) Plot.InventoryEdited();
  }
  UpdateUndo();
}

std::string TTransformDlg::EditText(TEdit& edit) const {
  char text[kTextCapacity];
  edit.GetText(text, sizeof text);
  return text;
}

void TTransformDlg::Transform(int16_t code, const char* t1, const char* t2, const char* t3, bool showLine) {
  const std::vector<int16_t> list = ItemsToTransform();
  // ToolChange is up just while the copies are made and must be lowered again before control
  // returns to the dialog.
  Plot.ToolChange = 1;
  ApplyTransform2D(Plot, list.data(), code, t1, t2, t3, showLine, AxesBox->GetCheck() == BF_CHECKED);
  Plot.ToolChange = 0;
  UpdateUndo();
}

// ---- reflection --------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TReflDlg, TTransformDlg)
  EV_COMMAND(91, CmReflect),
  EV_COMMAND(251, MirrorChosen),
  EV_COMMAND(252, MirrorChosen),
  EV_COMMAND(253, MirrorChosen),
  EV_COMMAND(254, MirrorChosen),
END_RESPONSE_TABLE;

TReflDlg::TReflDlg(TPlotCWin& window)
    : TTransformDlg(window, "REFLECT", kTurnedKinds, {100, 101, 102, 103, 104, 120}),
      Mirrors{new TRadioButton(this, 251), new TRadioButton(this, 252), new TRadioButton(this, 253),
              new TRadioButton(this, 254)},
      LineBox(new TCheckBox(this, 271)) {}

void TReflDlg::ShowDefaults() {
  Edit1->SetText("1.0");
  Edit2->SetText("2.0");
  Edit3->SetText("3.0");
  for (int k = 0; k < 4; ++k) Mirrors[k]->SetCheck(k == 0 ? BF_CHECKED : BF_UNCHECKED);
  LineBox->Uncheck();
  AxesBox->Uncheck();
  // Setting a check from code sends no click command, so the visibility of AxesBox has to be
  // brought up to date by hand.
  MirrorChosen();
}

// A check left in the hidden box does no harm for the two axes and the diagonal:
// AddTransformedItem ignores the axes request for those codes.
void TReflDlg::MirrorChosen() { AxesBox->Show(Mirrors[3]->GetCheck() == BF_CHECKED ? SW_SHOW : SW_HIDE); }

void TReflDlg::CmReflect() {
  if (!InventoryHasRoom(Plot)) {
    Plot.ErrorBox(kNoRoom);
    return;
  }
  int16_t code = TransformOp::XAxis;
  for (int k = 0; k < 4; ++k)
    if (Mirrors[k]->GetCheck() == BF_CHECKED) {
      // The operation codes must run in the order of the radio buttons, starting at XAxis. With no
      // button checked, XAxis stands.
      code = static_cast<int16_t>(TransformOp::XAxis + k);
      break;
    }
  const std::string a = EditText(*Edit1), b = EditText(*Edit2), c = EditText(*Edit3);
  Transform(code, a.c_str(), b.c_str(), c.c_str(), LineBox->GetCheck() == BF_CHECKED);
}

// ---- rotation ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TRotaDlg, TTransformDlg)
  EV_COMMAND(91, CmRotate),
END_RESPONSE_TABLE;

TRotaDlg::TRotaDlg(TPlotCWin& window)
    : TTransformDlg(window, "ROTATE", kTurnedKinds, {105, 106, 120}), HalfTurn(new TRadioButton(this, 251)),
      Angle(new TRadioButton(this, 252)) {}

void TRotaDlg::ShowDefaults() {
  Edit1->SetText("pi/3");
  Edit2->SetText("0.0");
  Edit3->SetText("0.0");
  HalfTurn->Check();
  Angle->Uncheck();
  AxesBox->Uncheck();
}

void TRotaDlg::CmRotate() {
  const bool half = HalfTurn->GetCheck() == BF_CHECKED;
  // For a half turn the angle field is not read; "pi" is stored as the copy's first text, and
  // TurnItem does not compile it.
  const std::string angle = half ? "pi" : EditText(*Edit1), cx = EditText(*Edit2), cy = EditText(*Edit3);
  Transform(half ? TransformOp::HalfTurn : TransformOp::Rotation, angle.c_str(), cx.c_str(), cy.c_str(), false);
}

// ---- translation -------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TTranDlg, TTransformDlg)
  EV_COMMAND(91, CmTranslate),
END_RESPONSE_TABLE;

TTranDlg::TTranDlg(TPlotCWin& window)
    : TTransformDlg(window, "TRANSLATE", kTranslatedKinds, {110, 120}), ThirdLabel(new TStatic(this, 233)) {}

void TTranDlg::ShowDefaults() {
  Edit1->SetText("1.0");
  Edit2->SetText("2.0");
  Edit3->SetText("3.0");
  AxesBox->Uncheck();
  // The third field is hidden outside dimension 3, yet its text is still read and stored with the
  // copy.
  if (Plot.Dimension != 3) {
    ThirdLabel->Show(SW_HIDE);
    Edit3->Show(SW_HIDE);
  }
  SetCaption(StringResource(kTranslateCaptionBase + Plot.Dimension).c_str());
}

void TTranDlg::CmTranslate() {
  const std::string a = EditText(*Edit1), b = EditText(*Edit2), c = EditText(*Edit3);
  Transform(TransformOp::Translation, a.c_str(), b.c_str(), c.c_str(), false);
}
