/*
 * Draws marked surfaces as a random-dot stereogram: dots scattered over the first strip of a row
 * are repeated to the right, at steps that shorten as the surface gets higher. TRDSDlg checks the
 * four settings, stores them in the 3D window's Carry and marks the chosen surfaces through
 * flag55. TRDSWin shares that window's inventory and reads both when it draws. DrawAllItems must
 * call PrepareStereogram first, because the sizes and scales used for links and dots are computed
 * there.
 */
#include "win3d/stereogram_win.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "interp/interpreter.h"
#include "items/item_text.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "services/integration.h"
#include "services/tools/plot11_win.h"
#include "shell/helpers.h"
#include "win3d/plot_r_win.h"
#include "win3d/segments_3d.h"

namespace {

constexpr int kTextChars = 20;
constexpr int kPositiveValue = 14;
constexpr int kOutOfBounds = 17;
constexpr int kSelectOne = 15;
constexpr long double kLeastDepth = 1e-13L;
constexpr int kListExtent = 1000;
constexpr int kFormulaTree = 2;
constexpr int kWindowName = 265;  // "estereograma"
constexpr int kDoneText = 270;    // "feito"
constexpr int kOthersHelpSlot = 7;
constexpr int kFileHelpSlot = 0;
constexpr int kPlain2D = 3;

// Both kinds give the height as one formula of two variables, which is what StereoLinkX evaluates.
bool StereoKind(const PlotItem& it) {
  return it.kind == ItemKind::ExplicitSurface || it.kind == ItemKind::CylindricalSurface;
}

}  // namespace

StereogramSettings EffectiveStereogramSettings(const TPlot11Win& w) {
  StereogramSettings s;
  const int16_t* v = w.Carry.stereo;
  // Each setting is judged by itself: stored values 50, 0 and 2 replace the density and the dot
  // size but keep the default number of strips.
  auto take = [](int16_t value, int16_t& into) {
    if (value >= 1 && value <= 99) into = value;
  };
  take(v[0], s.density);
  take(v[1], s.strips);
  take(v[2], s.dotSize);
  const long double d = w.Carry.stereoValue;
  // A depth that is NaN, infinite or too small also leaves the default.
  if (std::isfinite(d) && d >= kLeastDepth) s.depth = d;
  return s;
}

// ---- the dialog ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TRDSDlg, TDlg)
  EV_COMMAND(91, CmDrawStereogram),
END_RESPONSE_TABLE;

TRDSDlg::TRDSDlg(TPlotRWin& window, const char* templateName)
    : TDlg(&window, templateName), Plot(window), List(new TListBox(this, 293)),
      Edits{new TEdit(this, 211, kTextChars + 1), new TEdit(this, 212, kTextChars + 1),
            new TEdit(this, 213, kTextChars + 1), new TEdit(this, 214, kTextChars + 1)} {}

void TRDSDlg::SetupWindow() {
  TDlg::SetupWindow();
  List->SetWindowFont(Plot.ListFont, false);
  List->SetHorizontalExtent(kListExtent);
  FillStereogramList();
  const StereogramSettings s = EffectiveStereogramSettings(Plot);
  const int16_t whole[3] = {s.density, s.strips, s.dotSize};
  for (int k = 0; k < 3; ++k) Edits[k]->SetText(std::to_string(whole[k]).c_str());
  char text[64] = "";
  Plot.FormatValue(s.depth, text, sizeof text, false);
  Edits[3]->SetText(text);
}

// ListItems runs parallel to the list box and turns an entry into an inventory index. With
// surfaces at 2 and 5, entries 0 and 1 map to them and LastEntry is 1; an empty list gives -1.
void TRDSDlg::FillStereogramList() {
  List->ClearList();
  ListItems.clear();
  for (int i = 0; i <= Plot.Inv->LastUsedIndex; ++i) {
    if (!StereoKind(Plot.Item(i))) continue;
    List->AddString(ItemText(Plot, i).c_str());
    ListItems.push_back(static_cast<int16_t>(i));
  }
  LastEntry = static_cast<int16_t>(ListItems.size()) - 1;
}

int TRDSDlg::ReadStereogramSettings() {
  char text[kTextChars + 1];
  // The numbers wait here until all four have passed, so an error leaves the stored settings
  // unchanged.
  int16_t whole[3] = {};
  for (int k = 0; k < 3; ++k) {
    Edits[k]->GetText(text, sizeof text);
    if (const int code = EvaluateShortInRange(Plot.Interp, text, 1, 99, &whole[k])) return code;
  }
  Edits[3]->GetText(text, sizeof text);
  long double depth = 0;
  if (const int code = Plot.EvaluateText(text, &depth)) return code;
  // The negated test also turns away NaN.
  if (!(depth >= kLeastDepth)) return kPositiveValue;
  for (int k = 0; k < 3; ++k) Plot.Carry.stereo[k] = whole[k];
  Plot.Carry.stereoValue = depth;
  return 0;
}

void TRDSDlg::CmDrawStereogram() {
  int code = ReadStereogramSettings();
  // A single surface needs no choosing by the user.
  if (LastEntry == 0) List->SetSel(0, true);
  const std::vector<int> chosen = LastEntry < 0 ? std::vector<int>{} : List->GetSelIndexes();
  // An error in the settings is reported before a missing selection.
  if (code == 0 && chosen.empty()) code = kSelectOne;
  if (code != 0) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  // Marks from an earlier drawing are cleared first, so that just the present selection is drawn.
  // An item may have gone since the list was filled, hence the test for use.
  for (int16_t i : ListItems)
    if (Plot.IsUsedItem(i)) Plot.Item(i).flag55 = 0;
  for (int entry : chosen)
    if (entry >= 0 && entry <= LastEntry && Plot.IsUsedItem(ListItems[entry])) Plot.Item(ListItems[entry]).flag55 = 1;
  Plot.ShowStereogramWindow();
}

void TRDSDlg::CmCancel() {
  Plot.CloseStereogramWindow();
  HideDialog();
}

// ---- the window ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TRDSWin, TPlotQWin)
  EV_COMMAND(354, CmOthersHelp),
END_RESPONSE_TABLE;

TRDSWin::TRDSWin(TPlotRWin& parent, const char* title) : TPlotQWin(&parent, title), Owner(parent) {
  // With the inventory shared, the flag55 set by the dialog on the parent's items is what Marked
  // sees here.
  ShareInventoryOf(parent);
  StereogramWindow = 1;
  PlaneCode = kPlain2D;
  Camera.hiddenTests = 0;
  AssignMenu("RDSMENU");
  LoadAcceleratorTable("RDSMENU");
  CopyBounded(DefaultsFileName, "rds.ini");
}

void TRDSWin::SetupWindow() {
  TPlotQWin::SetupWindow();
  TPlotQWin::ClearDocument();
  UnpackWindowSettings();
  if (MouseMode < 123 || MouseMode > 125) SetMouseMode(123);
  CopyBounded(HelpNames.Menus[kFileHelpSlot], "KVGFILEH");
  const int side = DefaultSide * 4 / 5;
  SetWindowPos(RandomBelow(80), RandomBelow(30) + CaptionHeight, side, side, SWP_NOZORDER);
  UpdateView();
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  UpdateMenuChecks(true);
}

void TRDSWin::CmOthersHelp() { ShowHelp(HelpNames.Menus[kOthersHelpSlot], StringResource(kWindowName).c_str()); }

bool TRDSWin::Marked(int item) const {
  const PlotItem& it = Inv->Items[item];
  return StereoKind(it) && it.flag55 == 1;
}

void TRDSWin::PrepareStereogram() {
  Current = EffectiveStereogramSettings(Owner);
  MouseMode = 0;
  // A cell is twice the dot size. For dots of 2 pixels in a client area of 799 x 600, Cell is 4,
  // Columns 200 and Rows 148.
  Cell = 2 * Current.dotSize;
  Columns = (ClientWidth + 1) / Cell;
  Rows = ClientHeight / Cell - 2;
  // The box starts inside out at about 1.7e18, so the first marked surface replaces its bounds.
  // With nothing marked the maximum stays below the minimum, which DrawAllItems tests.
  const long double H = std::exp(42.0L);
  BoxMin = {H, H, H};
  BoxMax = {-H, -H, -H};
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    if (!Marked(i)) continue;
    const PlotItem& it = Item(i);
    BoxMin = {std::fmin(BoxMin.x, it.boxMin.x), std::fmin(BoxMin.y, it.boxMin.y), std::fmin(BoxMin.z, it.boxMin.z)};
    BoxMax = {std::fmax(BoxMax.x, it.boxMax.x), std::fmax(BoxMax.y, it.boxMax.y), std::fmax(BoxMax.z, it.boxMax.z)};
  }
  Centre = 0.5L * (BoxMin + BoxMax);
  const LdVec3 S = BoxMax - BoxMin;
  // An empty box (nothing marked) leaves the view alone: it would refuse it.
  if (!Printing && S.x > 0) SetViewExtents(Centre.x, Centre.y, 0.55L * S.x, 0.55L * S.y, false);
  // Columns points span the box with one gap fewer. A single column would divide by zero, but
  // DrawAllItems leaves before using the result when there are fewer than two.
  CellWidth = S.x / (Columns - 1);
  PixelsPerUnit = ClientWidth / S.x;
  // The integer division makes a strip a whole number of cells: 200 columns in 8 strips give 25
  // cells each.
  StripWidth = (Columns / Current.strips) * CellWidth;
  HalfStrip = StripWidth / 2;
  // Crossing the picture at the full strip width takes about as many steps as there are strips;
  // three times that leaves room for the shorter steps over high parts.
  ChainLength = 3 * Current.strips;
  RowHeight = Cell * S.y / ClientHeight;
  // Heights at the top and bottom of the box change a step by about half the depth times a strip:
  // depth 0.5 gives steps of roughly 0.75 to 1.25 strips. The tiny term avoids dividing by zero
  // when the box is flat.
  DepthScale = Current.depth * S.x / (Current.strips * (S.z + 1e-16L));
}

// Returns the x at which a dot at x is repeated. The height is taken half a strip to the right,
// midway between the two dots at the mean height. The call overwrites the interpreter's variables,
// which is why DrawAllItems saves them.
long double TRDSWin::StereoLinkX(int item, long double x, long double y) {
  const PlotItem& it = Item(item);
  const long double m = x + HalfStrip;
  Complex* v = Interp.VariableTable;
  if (it.kind == ItemKind::CylindricalSurface) {
    v[kVariableR] = Complex(std::sqrt(m * m + y * y), 0.0L);
    v[kVariableT] = Complex(Atan2(m, y), 0.0L);
  } else {
    v[kVariableX] = Complex(m, 0.0L);
    v[kVariableY] = Complex(y, 0.0L);
  }
  ExprNode* tree = it.tree[kFormulaTree];
  // Where the formula is undefined or not finite the height falls back to the top of the common
  // box, and the clamp below then brings it to the top of this surface's own box.
  long double z = BoxMax.z;
  long double f;
  if (tree && EvaluateValue(Interp, tree, &f) && std::isfinite(f)) z = f;
  z = std::fmin(std::fmax(z, it.boxMin.z), it.boxMax.z);
  // At the centre height the step is exactly one strip; above it the step is shorter, below it
  // longer.
  return x + StripWidth - (z - Centre.z) * DepthScale;
}

// Returns true when the dot falls outside the picture and nothing was drawn, which tells the
// caller to follow the chain no further.
bool TRDSWin::DrawStereoDot(TDC& dc, int py, long double x, ColorRef colour) {
  if (x < BoxMin.x) return true;
  const int px = RoundToInt((x - BoxMin.x) * PixelsPerUnit);
  const int size = Current.dotSize;
  if (px + size > ClientWidth) return true;
  // Files and the printer get dots of at least 2 pixels; on the screen a size of 1 is drawn as a
  // single pixel.
  const int s = size < 2 ? 2 : size;
  if (SvgMode) {
    SvgRect(px, py, s, s, false, colour, 1, colour, 0, 0, 0);
  } else if (EpsMode) {
    EpsRectPixels(px, py, s, s, false, colour, 1, colour, 0, 0);
  } else if (Printing) {
    // Rectangle fills with the brush selected in dc, so callers select one of the dot's colour
    // beforehand.
    dc.Rectangle(px, py, px + s, py + s);
  } else if (size == 1) {
    dc.SetPixel(px, py, colour);
  } else {
    dc.Rectangle(px, py, px + size, py + size);
  }
  return false;
}

void TRDSWin::ShowStereogramProgress(const char* itemText, int row) {
  // A picture of one row has no share to show.
  if (Rows < 1) return;
  // The last row puts the normal caption back.
  if (row == Rows) {
    UpdateCaption(false, nullptr);
    return;
  }
  const int q = 100 * row / Rows;
  if (q < 1 || q == RoundToInt(100.0L * (row - 1) / Rows)) return;
  char text[1100] = "";
  std::snprintf(text, sizeof text, "%s %d%% %s", itemText, q, StringResource(kDoneText).c_str());
  SetCaption(text);
}

int TRDSWin::DrawSurfaceStereogram(TDC& dc, int item) {
  const PlotItem& it = Item(item);
  const ColorRef colour = Monochrome ? ColorRef(0) : PaletteColor(EffectiveColorIndex(it.pen.color));
  const TBrush brush(colour);
  dc.SelectObject(brush);
  const std::string text = Printing ? ItemText(*this, item) : std::string();
  // y in world units and py in pixels move down together: RowHeight is the world height of Cell
  // pixels, so both must be advanced for each row.
  long double y = ViewBox.ymax;
  int py = WorldToScreenY(y);
  int result = 0;
  // The loop draws Rows + 1 rows. In the example of 600 pixels and cells of 4 that is 149 of 150,
  // which leaves a row for the aid marks.
  for (int row = 0; row <= Rows && result != kStopKeyS; ++row) {
    long double x = BoxMin.x;
    // Random dots are sown only from the left edge to the place where that edge repeats; the rest
    // of the row comes from the chains.
    const long double limit = StereoLinkX(item, x, y);
    while (x < limit) {
      // The density is a percentage: 30 starts a chain in about 30 of 100 cells.
      if (RandomBelow(100) < Current.density) {
        long double q = x;
        // Once a dot is refused q no longer moves, so the remaining turns draw nothing.
        for (int k = 0; k <= ChainLength; ++k)
          if (!DrawStereoDot(dc, py, q, colour)) q = StereoLinkX(item, q, y);
      }
      x += CellWidth;
    }
    y -= RowHeight;
    py += Cell;
    if (Printing) ShowStereogramProgress(text.c_str(), row);
    // The key is polled once per row; S ends this surface, and DrawAllItems then skips the
    // remaining ones.
    if (PollKey3D(*this) == kStopKeyS) result = kStopKeyS;
  }
  dc.RestoreBrush();
  return result;
}

int TRDSWin::DrawAllItems(TDC& dc) {
  PrepareStereogram();
  // Too short for a row or too narrow for two cells; nothing marked.
  if (Rows < 0 || Columns < 2 || !(BoxMax.x > BoxMin.x)) return 0;
  ShowAnimationStatus(1, 0, 1);
  // StereoLinkX sets x and y, or r and t, for each link, so the variables are kept aside while the
  // surfaces are drawn.
  Interp.SaveVariables();
  int result = 0;
  for (int i = 0; i <= Inv->LastUsedIndex && result != kStopKeyS; ++i)
    if (Marked(i)) result = DrawSurfaceStereogram(dc, i);
  Interp.RestoreVariables();
  dc.SelectStockObject(BLACK_BRUSH);
  const ColorRef aid = PaletteColor(0);
  // Two marks at the bottom, one strip apart, are the viewing aid: when the eyes merge them, dots
  // one strip apart merge as well.
  for (long double x : {Centre.x - HalfStrip, Centre.x + HalfStrip}) DrawStereoDot(dc, ClientHeight - Cell, x, aid);
  dc.RestoreBrush();
  UpdateCaption(false, nullptr);
  return result;
}

// ---- the openers of the 3D window ------------------------------------------------------

void TPlotRWin::CmStereogram() {
  if (!StereogramDialog) {
    auto* d = new TRDSDlg(*this, "RDS");
    if (!d->Create()) {
      delete d;
      return;
    }
    StereogramDialog = d;
    // A window left from an earlier dialog is shown again, not made twice.
    if (!StereogramWindow) {
      auto* w = new TRDSWin(*this, StringResource(kWindowName).c_str());
      w->ReadDefaultsFlag = ReadDefaultsFlag;
      // The stereogram evaluates formulas in its own interpreter, so it needs the values the
      // variables have in the 3D window.
      for (int k = 0; k < kVariableCount; ++k) w->Interp.VariableTable[k] = Interp.VariableTable[k];
      if (w->Create()) {
        w->FormatVersion = FormatVersion;
        w->Show(SW_SHOW);
        StereogramWindow = w;
      } else {
        // The dialog is still shown without a window; ShowStereogramWindow then returns without
        // doing anything.
        delete w;
      }
    }
  }
  if (StereogramWindow) {
    StereogramWindow->Show(SW_SHOW);
    StereogramWindow->Hidden = 0;
  }
  StereogramDialog->Show(SW_SHOW);
  StereogramDialog->DialogHidden = 0;
  StereogramDialog->BringWindowToTop();
  if (StereogramWindow)
    for (int k = 0; k < kUsageTableSize; ++k) StereogramWindow->UsageTable[k] = UsageTable[k];
}

void TPlotRWin::ShowStereogramWindow() {
  TPlotQWin* w = StereogramWindow;
  if (!w || !w->GetHandle()) return;
  // Cancelling the dialog hides the window, so a new drawing may have to show it again first.
  if (w->Hidden) {
    w->Show(SW_SHOW);
    w->Hidden = 0;
  }
  w->BringWindowToTop();
  w->SetFocus();
  // The next paint finds a new size and lays the picture out again.
  w->ClientHeight = 11;
  w->InvalidateLayers(kItemLayer);
  w->Invalidate(false);
}

void TPlotRWin::CloseStereogramWindow() {
  // The window is hidden, not destroyed, so its pointer stays valid and the next command can show
  // it again.
  if (StereogramWindow && StereogramWindow->GetHandle()) StereogramWindow->HideWindow();
}
