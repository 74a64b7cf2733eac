/*
 * Appends new items to the 2D inventory from menu commands. Each command supplies starting texts
 * and a parameter range to one common routine, which runs the item editor with the kind's presets
 * and, when the item is kept, compiles, labels and announces it. The order in that routine
 * matters: the complex-number switch surrounds the compilation alone, and an initial-value item is
 * remembered before the inventory change is announced, so that the upkeep finds the new choice
 * already in place.
 */
#include "items/item_compiler.h"
#include "items/item_routines.h"
#include "items/plot_item.h"
#include "services/tools/new_item_editor.h"
#include "services/plot0_win.h"
#include "shell/constants.h"
#include "win2d/plot_c_win.h"

namespace {

constexpr int16_t kIntrinsicDensity = 50;
// A new series runs around the regular 17-gon.
constexpr int16_t kSeriesOptionWord = 50;
constexpr int16_t kSeriesPointSize = 3;
constexpr int16_t kSeriesFirstIndex = 1;
constexpr int16_t kSeriesLastIndex = 17;
constexpr long double kMarkLengthUnit = 0.1L;
constexpr const char* kTurnRangeText = "0.0;2pi";

// The remembered initial-value item of a kind, or null.
int16_t* RememberedItemOf(TPlotCWin& w, uint16_t kind) {
  switch (kind) {
    case ItemKind::Flow:
      return &w.IvpItems[0];
    case ItemKind::Slope:
      return &w.IvpItems[1];
    case ItemKind::Sequence:
      return &w.IvpItems[2];
    case ItemKind::NthOrder:
      return &w.IvpItems[3];
    default:
      return nullptr;
  }
}

// A null text slot is skipped, so a preset cannot write through an item that lacks that text.
void SetText(PlotItem& it, int k, const char* text) {
  if (it.text[k]) CopyBounded(it.text[k], kItemTextSize, text);
}

}  // namespace


// Runs as the editor's callback, so the user sees these values and can still change them. Text
// slots 5 and 6 lie beyond the five texts a command passes and are therefore filled here. Kinds
// without a case keep what the editor routine gave them.
void TPlotCWin::ApplyNewItemPresets(PlotItem& it, uint8_t polarSegment) {
  switch (it.kind) {
    case ItemKind::Explicit:
      it.opt30 = NewItem.ArrowSize[kExplicitArrowSlot];
      break;
    case ItemKind::Polar:
      SetText(it, 6, kTurnRangeText);
      break;
    case ItemKind::Parametric:
      SetText(it, 6, kTurnRangeText);
      it.opt30 = NewItem.ArrowSize[kParametricArrowSlot];
      break;
    case ItemKind::Implicit:
      it.flag55 = 0;
      it.periodicFlag = 0;
      break;
    case ItemKind::Segment:
      it.polarFlag = polarSegment;
      it.opt30 = NewItem.ArrowSize[kSegmentArrowSlot];
      break;
    case ItemKind::Flow:
    case ItemKind::Slope:
      it.opt18 = NewItem.FieldLength;
      break;
    case ItemKind::Sequence:
      // The settings are reduced to exactly 0 or 1 before they are stored in the item.
      it.polynomialFlag = NewItem.SequenceArrows ? 1 : 0;
      it.flag60 = NewItem.SequenceConnect ? 1 : 0;
      it.flag55 = Interp.ComplexSyntax ? 1 : 0;
      break;
    case ItemKind::NthOrder:
      it.flag52 = 1;
      it.order = NewItem.NthOrder;
      break;
    case ItemKind::Series:
      it.tableSteps = kSeriesOptionWord;
      it.opt24 = kSeriesPointSize;
      it.flag56 = 0;
      it.flag60 = 1;
      it.gridU = kSeriesFirstIndex;
      it.gridV = kSeriesLastIndex;
      break;
    case ItemKind::Intrinsic:
      SetText(it, 5, "1,0");
      it.density = kIntrinsicDensity;
      break;
    default:
      break;
  }
}

int TPlotCWin::NewItemThroughEditor(uint16_t kind, long double lo, long double hi, const char* const texts[5],
                                    uint8_t polarSegment) {
  const int n = RunNewItemEditor(*this, kind, lo, hi, texts,
                                 [this, polarSegment](PlotItem& it) { ApplyNewItemPresets(it, polarSegment); });
  // A cancelled editor leaves the counter, the remembered items and the lists as they were.
  if (n < 0) return -1;
  ++NewItem.Counter;
  ResetItemRange(*this, n);
  PlotItem& it = Item(n);
  if (kind == ItemKind::Explicit) {
    it.frontColor = static_cast<int16_t>(it.pen.color);
    it.opt24 = -1;
  }
  // A complex sequence or series and a map of the z plane compile complex
  // numbers.
  const bool complexCompile =
      (kind == ItemKind::Sequence || kind == ItemKind::Series || kind == ItemKind::ComplexMap) && Interp.ComplexSyntax;
  // The switch is interpreter state shared by all compilations, so it is cleared straight after
  // this one; left set, the next real formula would be compiled as a complex one.
  if (complexCompile) Interp.ComplexArithmetic = 1;
  CompileItem(*this, n);
  if (complexCompile) Interp.ComplexArithmetic = 0;
  // A positive opt32 is the index of a variable that receives the field's mark length in plain
  // units: opt18 = 5 sets it to 5 * 0.1 = 0.5. Zero or less means that no variable is tied.
  if ((kind == ItemKind::Flow || kind == ItemKind::Slope) && it.opt32 > 0)
    Interp.SetVariable(it.opt32, it.opt18 * kMarkLengthUnit);
  // The newest item of an initial-value kind becomes the one its dialog works on. InventoryChanged
  // below keeps this choice as long as it is a listed item of the same kind.
  if (int16_t* remembered = RememberedItemOf(*this, kind)) *remembered = n;
  AddItemLabel(this);
  if (kind != ItemKind::Sequence) DrawAddedItem(n);
  if (kind == ItemKind::Segment) AddSegmentEndPoints(n);
  InventoryChanged(true);
  BringWindowToTop();
  SetFocus();
  return n;
}

LdVec2 TPlotCWin::PlainViewRangeX() const {
  // On a logarithmic x axis the view's edges are exponents; the mapping's
  // range holds them in plain units.
  if (LogAxesMode == 1 || LogAxesMode == 3) return LogRangeX;
  return {ViewBox.xmin, ViewBox.xmax};
}

void TPlotCWin::CmNewExplicit() {
  // The pair holds an interval, not a point: x is its low end and y its high end.
  const LdVec2 range = PlainViewRangeX();
  const char* const texts[5] = {"", "xsin(x)", "", "", ""};
  NewItemThroughEditor(ItemKind::Explicit, range.x, range.y, texts);
}

void TPlotCWin::CmNewPolar() {
  const char* const texts[5] = {"", "", "3cos(2t)", "", ""};
  NewItemThroughEditor(ItemKind::Polar, 0, TwoPiD, texts);
}

void TPlotCWin::CmNewParametric() {
  const char* const texts[5] = {"3cos(3t)", "3sin(4t)", "", "", ""};
  NewItemThroughEditor(ItemKind::Parametric, 0, TwoPiD, texts);
}

void TPlotCWin::CmNewImplicit() {
  const char* const texts[5] = {"", "", "", "", "xx+yy=13"};
  NewItemThroughEditor(ItemKind::Implicit, 0, 1, texts);
}

// Both commands start from the same four numbers; with polar set the preset marks them as (r, t)
// pairs.
void TPlotCWin::NewSegment(bool polar) {
  const char* const texts[5] = {"-1.5", "3.0", "3.5", "1.0", ""};
  NewItemThroughEditor(ItemKind::Segment, 0, 1, texts, polar ? 1 : 0);
}

void TPlotCWin::CmNewLine() {
  const char* const texts[5] = {"2.54", "1.732", "3.141", "", ""};
  NewItemThroughEditor(ItemKind::Line, 0, 1, texts);
}

void TPlotCWin::CmNewFlow() {
  const char* const texts[5] = {"xx-yy", "2xy", "", "", ""};
  NewItemThroughEditor(ItemKind::Flow, 0, 1, texts);
}

void TPlotCWin::CmNewSlopeEquation() {
  const char* const texts[5] = {"", "", "x-y", "", ""};
  NewItemThroughEditor(ItemKind::Slope, 0, 1, texts);
}

void TPlotCWin::CmNewSequence() {
  // The complex form is one map of z. Its factor has modulus sqrt(0.81 + 0.01), about 0.906, so
  // the orbits spiral in to 0.
  const char* const texts[5] = {Interp.ComplexSyntax ? "(0.9+0.1i)z" : "1+abs(x)-y", "x", "", "", ""};
  NewItemThroughEditor(ItemKind::Sequence, 0, 1, texts);
}

void TPlotCWin::CmNewXdot() {
  const char* const texts[5] = {"", "", "2cos(t)-xdot(0)", "", ""};
  NewItemThroughEditor(ItemKind::NthOrder, 0, 1, texts);
}

void TPlotCWin::CmNewIntrinsic() {
  // Slot 4 gets its pair here, while slot 5 gets "1,0" from ApplyNewItemPresets.
  const char* const texts[5] = {"2/(1+s*s)", "", "", "", "0,0"};
  NewItemThroughEditor(ItemKind::Intrinsic, -10, 10, texts);
}
