// The mapper's domain grid: items 0 and 1 of the domain's inventory, two
// parametric families whose curve and family variables are the private
// extension variables 27 and 28, so the user's T and K are never touched;
// and the grid dialog that edits the box and counts of the current kind.
#include "win2d/mapper_grid.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "win2d/mapper_win.h"

namespace {

// Keeps the grid in two forms: MapGrid holds a box and two counts for each kind, and items 0 and 1
// show the kind that GridOn selects. SetDomainGrid copies from MapGrid to the items, so a change
// of box, count or kind takes effect only after it runs. Colours also travel back: the pens are
// saved to ColourIndexTable before the kind changes or the dialog opens. The dialog checks all its
// numbers before it writes to MapGrid, and CmGridDialog then rebuilds the items and redraws both
// windows.
constexpr int kCurveVariable = 27;   // the grid's t
constexpr int kFamilyVariable = 28;  // the grid's k
constexpr int kCodeT = 'T', kCodeK = 'K';
constexpr int16_t kGridMark = -1;  // listing word: never in the inventory dialog
constexpr uint16_t kGridTableSteps = 50;
constexpr int kFirstGridRole = 6;
// Each kind has its own two colours: entries 6 and 7 for the Cartesian grid, 6 + 5 = 11 and 12 for
// the polar one.
constexpr int kPolarRoleOffset = 5;
constexpr long double kFlatExtent = 1e-13L;
constexpr int kMinCount = 1, kMaxCount = 200;
constexpr int kReadChars = 29;
constexpr int16_t kInconsistent = 6;
constexpr int16_t kOutOfBounds = 17;
constexpr long double kTwoPi = 2 * std::numbers::pi_v<long double>;

// Formulas 1 and 2 of item i by grid kind.
constexpr const char* kCartesianFormulas[2][2] = {{"k", "t"}, {"t", "k"}};
// With k fixed along each curve, item 0 draws circles of radius k and item 1 rays at angle k. In
// the Cartesian table the same items draw the lines x = k and y = k.
constexpr const char* kPolarFormulas[2][2] = {{"k*cos(t)", "k*sin(t)"}, {"t*cos(k)", "t*sin(k)"}};

void SetItemText(PlotItem& it, int k, const char* text) {
  if (it.text[k]) CopyBounded(it.text[k], kItemTextSize, text);
}

int RoleOffset(const TDom2Win& w) { return w.MapGrid.GridOn ? 0 : kPolarRoleOffset; }

// A count typed as a decimal integer, blanks around it allowed; anything
// else counts as 0, which the range check refuses.
int ReadCount(const char* text) {
  // strtol reports overflow only through errno and does not clear it, so an old error would
  // otherwise spoil a good number. " 12 " gives 12, while "12a" and an empty text give 0.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE) return 0;
  while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end) return 0;
  return v < -100000 || v > 100000 ? 0 : static_cast<int>(v);
}

}  // namespace

// Returns a reference into MapGrid, through which the dialog stores the new box. It follows
// GridOn, so fetch it again after a change of kind.
LdBox& TDom2Win::CurrentGridBox() { return MapGrid.GridOn ? MapGrid.Cartesian : MapGrid.Polar; }

// The first two counts belong to the Cartesian grid, the last two to the polar one.
int16_t* TDom2Win::CurrentGridCounts() { return MapGrid.LineCounts + (MapGrid.GridOn ? 0 : 2); }

// Expects a document just cleared: items 0 and 1 are overwritten, and LastUsedIndex ends at 1
// whatever it was before. The new grid is Cartesian even if the polar one was showing.
void TDom2Win::CreateDomainGrid() {
  for (int i = 0; i < 2; ++i) {
    // Only an item in use has contents to release before it is initialised again.
    if (i <= Inv->LastUsedIndex) FreePlotItem(&Item(i));
    PlotItem& it = Item(i);
    InitPlotItem(&it, ItemKind::Parametric, 0, kGridTableSteps);
    it.visible = 1;
    it.pen.color = ColourIndexTable[kFirstGridRole + i];
    it.opt26 = kGridMark;
    it.familySteps = MapGrid.LineCounts[i];
    it.opt32 = kCurveVariable;
    it.familyOn = 1;
    it.familyLetter = kFamilyVariable;
    Inv->Names[i][0] = 0;
  }
  // SetDomainGrid returns at once while LastUsedIndex is below 1, so the two items must count as
  // used before it is called.
  if (Inv->LastUsedIndex < 1) Inv->LastUsedIndex = 1;
  MapGrid.GridOn = 1;
  SetDomainGrid();
  // AddItemLabel receives only the window, so LastUsedIndex is set to the item to be labelled for
  // the length of the call and then restored.
  for (int16_t last : {int16_t{0}, int16_t{1}}) {
    const int16_t kept = Inv->LastUsedIndex;
    Inv->LastUsedIndex = last;
    AddItemLabel(this);
    Inv->LastUsedIndex = kept;
  }
  Inv->LastUsedIndex = 1;
  const LdBox& c = MapGrid.Cartesian;
  long double ex = c.xmax - c.xmin, ey = c.ymax - c.ymin;
  // Written as a negated test so that an extent that is not a number also becomes 1.
  if (!(std::fabs(ex) >= kFlatExtent)) ex = 1;
  if (!(std::fabs(ey) >= kFlatExtent)) ey = 1;
  // A box from 0 to 10 gives the centre 5 and the extent 5.3, slightly more than half its side,
  // which leaves a margin round the grid.
  SetViewExtents((c.xmin + c.xmax) / 2, (c.ymin + c.ymax) / 2, 0.53L * ex, 0.53L * ey, false);
}

void TDom2Win::SetDomainGrid() {
  if (Inv->LastUsedIndex < 1) return;
  const bool cartesian = MapGrid.GridOn != 0;
  const LdBox& b = CurrentGridBox();
  const int16_t* counts = CurrentGridCounts();
  const int offset = RoleOffset(*this);
  for (int i = 0; i < 2; ++i) {
    PlotItem& it = Item(i);
    const auto& formulas = cartesian ? kCartesianFormulas[i] : kPolarFormulas[i];
    SetItemText(it, 0, formulas[0]);
    SetItemText(it, 1, formulas[1]);
    CompileItem(*this, i);
    // Compiling the texts brings T and K back, so the renaming has to follow every compilation.
    RenameItemVariable(*this, i, kCodeT, kCurveVariable);
    RenameItemVariable(*this, i, kCodeK, kFamilyVariable);
    // Item 0 runs over the first interval, item 1 over the second.
    const long double familyFrom = i == 0 ? b.xmin : b.ymin, familyTo = i == 0 ? b.xmax : b.ymax;
    // With x from 0 to 4 and y from 0 to 2, item 0 takes k from 0 to 4 and t from 0 to 2; item 1
    // takes k from 0 to 2 and t from 0 to 4.
    const long double curveFrom = i == 0 ? b.ymin : b.xmin, curveTo = i == 0 ? b.ymax : b.xmax;
    it.familyFrom = familyFrom;
    it.familyTo = familyTo;
    it.rangeLo[0] = curveFrom;
    it.rangeHi[0] = curveTo;
    it.familySteps = counts[i];
    it.pen.color = ColourIndexTable[kFirstGridRole + offset + i];
  }
}

// Text 6 repeats each item's curve range as "low;high", so item 0 gets the second interval and
// item 1 the first. Call this after the box or the kind changes, or the texts keep the old bounds.
void TDom2Win::SetGridRangeTexts() {
  if (Inv->LastUsedIndex < 1) return;
  const LdBox& b = CurrentGridBox();
  auto join = [this](long double lo, long double hi, char* out, size_t cap) {
    char a[64] = "", c[64] = "";
    FormatValue(lo, a, sizeof a, false);
    FormatValue(hi, c, sizeof c, false);
    std::snprintf(out, cap, "%s;%s", a, c);
  };
  char text[160];
  join(b.ymin, b.ymax, text, sizeof text);
  SetItemText(Item(0), 6, text);
  join(b.xmin, b.xmax, text, sizeof text);
  SetItemText(Item(1), 6, text);
}

void TDom2Win::TogglePolarGrid() {
  // Must precede the flip: GridOn decides which pair of colours is saved, and SetDomainGrid then
  // overwrites the pens with the other pair.
  TakeGridRolesFromItems();
  MapGrid.GridOn = MapGrid.GridOn ? 0 : 1;
  SetDomainGrid();
  SetGridRangeTexts();
  InvalidateLayers(kItemLayer);
  Invalidate(false);
  if (TRan2Win* range = Range()) {
    range->InvalidateLayers(kItemLayer);
    range->Invalidate(false);
  }
  Modified = 1;
}

void TDom2Win::CmTogglePolarGrid() {
  TogglePolarGrid();
  UpdateMenuChecks(true);
}

void TDom2Win::TakeGridRolesFromItems() {
  if (Inv->LastUsedIndex < 1) return;
  const int offset = RoleOffset(*this);
  for (int i = 0; i < 2; ++i) ColourIndexTable[kFirstGridRole + offset + i] = Item(i).pen.color;
}

void TDom2Win::CmGridDialog() {
  // The pens are copied to the table first, because ReadAndStore sets the pens from the table and
  // would otherwise undo a colour changed on the item itself.
  TakeGridRolesFromItems();
  int result;
  {
    TMapGridDlg dialog(this, "MAPGRID");
    result = dialog.Execute();
  }
  if (result != IDOK) return;
  SetDomainGrid();
  SetGridRangeTexts();
  RedrawLayers(1);
  if (TRan2Win* range = Range()) range->RedrawLayers(1);
}

// ---- the dialog ----------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TMapGridDlg, TDlg)
  EV_COMMAND(206, CmColours0),
  EV_COMMAND(207, CmColours1),
END_RESPONSE_TABLE;

// Offset is fixed here for the life of the dialog, so its labels, colours and polar checks all
// follow the kind shown when it opened.
TMapGridDlg::TMapGridDlg(TDom2Win* window, const char* templateName)
    : TDlg(window, templateName), Window(window), Offset(RoleOffset(*window)) {
  for (int id = 211; id <= 216; ++id) new TEdit(this, id, kReadChars + 1);
  for (int id = 231; id <= 236; ++id) new TStatic(this, id);
  new TCheckBox(this, 271);
  new TCheckBox(this, 272);
}

void TMapGridDlg::SetText(int id, const char* text) { SetDlgItemText(id, text); }

void TMapGridDlg::SetValue(int id, long double v) {
  char text[64] = "";
  Window->FormatValue(v, text, sizeof text, false);
  SetText(id, text);
}

bool TMapGridDlg::Checked(int id) const {
  for (TWindow* w : GetChildren())
    if (auto* c = dynamic_cast<TCheckBox*>(w); c && c->GetId() == id) return c->GetCheck() == BF_CHECKED;
  return false;
}

void TMapGridDlg::SetupWindow() {
  TDlg::SetupWindow();
  TDom2Win& w = *Window;
  if (w.ColorWindowShown()) w.PickColor(kFirstGridRole + Offset);
  char text[80] = "";
  LoadString(655, text, sizeof text);
  SetCaption(text);
  const int labels[6][2] = {{231, 652}, {234, 652}, {232, 653}, {235, 653}, {233, 654}, {236, 654}};
  for (const auto& [id, string] : labels) {
    LoadString(string, text, sizeof text);
    SetText(id, text);
  }
  LoadString(381, text, sizeof text);
  SetText(206, text);
  SetText(207, text);
  LoadString(42, text, sizeof text);
  SetText(1, text);
  LoadString(43, text, sizeof text);
  SetText(2, text);
  const bool cartesian = Offset == 0;
  SetText(271, cartesian ? "x = k" : "r = k");
  if (cartesian) {
    SetText(272, "y = k");
  } else {
    char theta[64] = "";
    LoadString(358, theta, sizeof theta);
    StrCatMany(theta, " = k");
    SetText(272, theta);
  }
  // The first group describes item 0's lines, but its bounds are read from item 1, whose curve
  // runs over that interval. The second group crosses over in the same way; the counts do not.
  const PlotItem& g0 = w.Item(0);
  const PlotItem& g1 = w.Item(1);
  SetValue(211, g1.rangeLo[0]);
  SetValue(212, g1.rangeHi[0]);
  std::snprintf(text, sizeof text, "%d", static_cast<int>(g0.familySteps));
  SetText(213, text);
  SetValue(214, g0.rangeLo[0]);
  SetValue(215, g0.rangeHi[0]);
  std::snprintf(text, sizeof text, "%d", static_cast<int>(g1.familySteps));
  SetText(216, text);
  for (TWindow* c : GetChildren())
    if (auto* box = dynamic_cast<TCheckBox*>(c))
      box->SetCheck((box->GetId() == 271 ? g0.visible : g1.visible) ? BF_CHECKED : BF_UNCHECKED);
}

void TMapGridDlg::CmColours0() {
  Window->PickColor(kFirstGridRole + Offset);
  ColourEdited = true;
}

void TMapGridDlg::CmColours1() {
  Window->PickColor(kFirstGridRole + 1 + Offset);
  ColourEdited = true;
}

int TMapGridDlg::ReadAndStore() {
  TDom2Win& w = *Window;
  long double values[4] = {};
  int error = 0;
  const int edits[4] = {211, 212, 214, 215};
  // Stops at the first text that cannot be evaluated, so its error code is the one kept.
  for (int k = 0; k < 4 && error == 0; ++k) {
    char text[kReadChars + 1] = "";
    GetDlgItemText(edits[k], text, sizeof text);
    error = w.EvaluateText(text, &values[k]);
  }
  long double& min1 = values[0];
  long double& max1 = values[1];
  long double& min2 = values[2];
  long double& max2 = values[3];
  if (error == 0 && !(max1 >= min1 + kFlatExtent)) error = kInconsistent;
  if (error == 0 && !(max2 >= min2 + kFlatExtent)) error = kInconsistent;
  // The bounds of a polar grid follow the radius and angle they stand for
  // before they are checked, so a negative radius range is refused.
  if (Offset != 0) {
    // An angle range is cut to one full turn: 0 to 10 becomes 0 to about 6.283.
    if (max2 > min2 + kTwoPi) max2 = min2 + kTwoPi;
    // A radius from -1 to 3 becomes 0 to 3 and is accepted. One from -3 to -1 becomes 0 to -1,
    // which is why the order is tested once more.
    if (min1 < 0) min1 = 0;
    if (error == 0 && !(max1 >= min1 + kFlatExtent)) error = kInconsistent;
  }
  char text[kReadChars + 1] = "";
  GetDlgItemText(213, text, sizeof text);
  const int count1 = ReadCount(text);
  GetDlgItemText(216, text, sizeof text);
  const int count2 = ReadCount(text);
  // A bad count replaces an earlier error, so the message is about the count even when a bound is
  // wrong too.
  if (count1 < kMinCount || count1 > kMaxCount || count2 < kMinCount || count2 > kMaxCount) error = kOutOfBounds;
  // Nothing has been stored up to this point, so a refused entry leaves the box, counts and pens
  // as they were.
  if (error != 0) return error;
  // The kind may not have changed while the dialog was open: it is modal.
  w.CurrentGridBox() = {min1, max1, min2, max2};
  int16_t* counts = w.CurrentGridCounts();
  counts[0] = static_cast<int16_t>(count1);
  counts[1] = static_cast<int16_t>(count2);
  PlotItem& g0 = w.Item(0);
  PlotItem& g1 = w.Item(1);
  g0.pen.color = w.ColourIndexTable[kFirstGridRole + Offset];
  g1.pen.color = w.ColourIndexTable[kFirstGridRole + 1 + Offset];
  // Visibility is kept in the items alone. SetDomainGrid does not touch it, so a hidden family
  // stays hidden when the kind is switched.
  g0.visible = Checked(271) ? 1 : 0;
  g1.visible = Checked(272) ? 1 : 0;
  if (ColourEdited) w.HideColorWindow();
  return 0;
}

// Storing is part of the closing test: on an error the message is shown and the dialog stays open
// with the typed texts.
bool TMapGridDlg::CanClose() {
  const int error = ReadAndStore();
  if (error == 0) return TDlg::CanClose();
  Window->ErrorBox(static_cast<int16_t>(error));
  return false;
}
