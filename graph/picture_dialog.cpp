/*
 * Edits a picture's size, link and background through pointers to the caller's variables, which
 * must outlive the dialog. SetupWindow turns the rectangle into centimetres by way of screen
 * pixels, and ReadControls goes the opposite way. ReadControls first gathers everything in locals
 * and writes back only when something changed and all of it passed, so a refused OK leaves the
 * picture untouched. The cut, copy and delete buttons read no controls and just hand their code to
 * the caller.
 */
#include "graph/picture_dialog.h"

#include <cmath>
#include <string>

#include "graph/dvk_winm.h"
#include "platform/dc.h"
#include "shell/helpers.h"

namespace {

// Edits hold at most 19 characters.
constexpr unsigned kSizeEditLimit = 20;
constexpr long double kCmPerInch = 2.54L;
constexpr long double kSmallestCm = 0.1L;
constexpr int16_t kInconsistentData = 6;

}  // namespace

DEFINE_RESPONSE_TABLE(TMetaDlg, TDlg)
  EV_COMMAND(1, OkCommand),
  EV_COMMAND(96, CutCommand),
  EV_COMMAND(95, CopyCommand),
  EV_COMMAND(52, DeleteCommand),
END_RESPONSE_TABLE;

TMetaDlg::TMetaDlg(TDvkWinm* window, const char* templateName, LdBox* rect, uint8_t* transparent,
                   int32_t* linkedItem, int* action)
    : TDlg(window, templateName),
      Window(window),
      Rect(rect),
      LinkedItem(linkedItem),
      Action(action),
      Transparent(transparent) {
  WidthEdit = new TEdit(this, 211, kSizeEditLimit);
  HeightEdit = new TEdit(this, 212, kSizeEditLimit);
  LinkBox = new TCheckBox(this, 272);
  SizeBox = new TCheckBox(this, 271);
  TransparentBox = new TCheckBox(this, 273);
  Items = new TListBox(this, 299);
}

void TMetaDlg::SetupWindow() {
  TDlg::SetupWindow();
  {
    TClientDC dc(*this);
    // The horizontal resolution serves both directions, here and in ReadControls.
    MetaLogPixels = dc.GetDeviceCaps(LOGPIXELSX);
  }
  const int wide = Window->WorldToScreenX(Rect->xmax) - Window->WorldToScreenX(Rect->xmin);
  // Screen y grows downwards, so ymin minus ymax gives a positive height.
  const int high = Window->WorldToScreenY(Rect->ymin) - Window->WorldToScreenY(Rect->ymax);
  // At 96 pixels per inch a picture 192 pixels wide shows as 192 * 2.54 / 96 = 5.08 cm. Without a
  // usable resolution the sizes show as zero, and ReadControls refuses a new size.
  const long double perPixel = MetaLogPixels > 0 ? kCmPerInch / MetaLogPixels : 0.0L;
  WidthCm = wide * perPixel;
  HeightCm = high * perPixel;
  char number[32];
  FormatFixed(WidthCm, 5, 2, number, sizeof number);
  WidthEdit->SetText(number);
  FormatFixed(HeightCm, 5, 2, number, sizeof number);
  HeightEdit->SetText(number);
  // The edits hold values rounded to two decimals. While this box stays unchecked they are not
  // read back, so rounding cannot shift the rectangle.
  SizeBox->Uncheck();
  TransparentBox->SetCheck(*Transparent ? BF_CHECKED : BF_UNCHECKED);
  if (Window->HasLinkTargets) {
    LinkBox->SetCheck(*LinkedItem >= 0 ? BF_CHECKED : BF_UNCHECKED);
    Window->ListPointItems(Items, *LinkedItem);
  } else {
    Items->Show(SW_HIDE);
    LinkBox->Show(SW_HIDE);
  }
}

void TMetaDlg::ReadControls() {
  MetaValid = 1;
  MetaChanged = 0;
  const uint8_t transparent = TransparentBox->GetCheck() == BF_CHECKED ? 1 : 0;
  if (transparent != *Transparent) MetaChanged = 1;

  const bool sized = SizeBox->GetCheck() == BF_CHECKED;
  long double xmax = Rect->xmax, ymin = Rect->ymin;
  if (sized) {
    ParseLongDouble(&WidthCm, WidthEdit->GetText().c_str());
    ParseLongDouble(&HeightCm, HeightEdit->GetText().c_str());
    // Written so that a text reading as not-a-number is refused too.
    if (!(WidthCm >= kSmallestCm) || !(HeightCm >= kSmallestCm) || MetaLogPixels < 1) MetaValid = 0;
    const LdVec2 upp = Window->UnitsPerPixel;
    // The reverse of SetupWindow: 5.08 cm at 96 pixels per inch is 192 pixels, times the world
    // units per pixel.
    xmax = Rect->xmin + WidthCm * upp.x * MetaLogPixels / kCmPerInch;
    ymin = Rect->ymax - HeightCm * upp.y * MetaLogPixels / kCmPerInch;
    // The top-left corner stays; the picture must end inside the view.
    if (!(xmax <= Window->ViewBox.xmax) || !(ymin >= Window->ViewBox.ymin)) MetaValid = 0;
    MetaChanged = 1;
  }

  int32_t link = -1;
  if (Window->HasLinkTargets && LinkBox->GetCheck() == BF_CHECKED) {
    const int rows = Items->GetCount();
    // A single row counts as chosen without being selected. With several rows and no selection the
    // row is negative and the link stays -1. Rows are taken to match LinkTargets index by index.
    const int row = rows < 1 ? -1 : rows == 1 ? 0 : Items->GetSelIndex();
    if (row >= 0 && row < rows && row < static_cast<int>(Window->LinkTargets.size())) link = Window->LinkTargets[row];
    MetaChanged = 1;
  }
  // Unchecking the link alone is a change too.
  if (link != *LinkedItem) MetaChanged = 1;

  if (MetaChanged && MetaValid) {
    *Transparent = transparent;
    if (sized) {
      Rect->xmax = xmax;
      Rect->ymin = ymin;
    }
    // A change with the link unchecked unlinks the picture.
    *LinkedItem = link;
  }
}

// Tests the result of the last ReadControls and does not read the controls again.
bool TMetaDlg::CanClose() {
  if (!MetaValid) {
    Window->ErrorBox(kInconsistentData);  // "dados inconsistentes"
    return false;
  }
  return TDlg::CanClose();
}

void TMetaDlg::OkCommand() {
  ReadControls();
  // A ticked size box always counts as a change, so an unsound size gets past this test and on to
  // the refusal in CanClose.
  if (!MetaChanged) {
    Destroy(IDCANCEL);
    return;
  }
  *Action = kPictureApply;
  CloseWindow(IDOK);
}

void TMetaDlg::CloseWith(int action) {
  // An earlier refused OK may have left MetaValid at 0, and CanClose would then block these
  // buttons as well.
  MetaValid = 1;
  *Action = action;
  CloseWindow(IDOK);
}

void TMetaDlg::CutCommand() { CloseWith(kPictureCut); }
void TMetaDlg::CopyCommand() { CloseWith(kPictureCopy); }
void TMetaDlg::DeleteCommand() { CloseWith(kPictureDelete); }
