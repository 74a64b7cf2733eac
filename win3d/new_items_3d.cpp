// The "&Equação" commands of the 3D window: each kind's example item run
// through its editor and, once confirmed, compiled, labelled and shown;
// the meridian on a sphere, the intrinsic curve with a random preset, and
// the two initial-value dialogs of space trajectories.
#include <string>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/item_routines.h"
#include "items/plot_item.h"
#include "items/usage_table.h"
#include "services/tools/new_item_editor.h"
#include "services/plot0_win.h"
#include "shell/constants.h"
#include "shell/generic_dialogs.h"
#include "shell/helpers.h"
#include "traject/windows/ivp_kind_dialogs.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kInventoryFull = 4;
constexpr int kTooLarge = 20;
constexpr int kTrajectoryMouseMode = 122;
// Lengths are held in whole tenths: an opt18 of 15 means 1.5.
constexpr long double kLengthUnit = 0.1L;
// 0.00001 above -pi: the middle grid line then misses the 0/0 at the origin.
constexpr long double kExplicitLow = -3.14158265358979L;
constexpr int kMeridianTextBytes = 256;

constexpr int16_t kFlowKinds3D[] = {ItemKind::SpaceFlow, -1};
constexpr int16_t kSequenceKinds3D[] = {ItemKind::SpaceSequence, -1};

// A slot without a buffer is skipped silently; a text too long for kItemTextSize is cut.
void SetText(PlotItem& it, int k, const char* text) {
  if (it.text[k]) CopyBounded(it.text[k], kItemTextSize, text);
}

void SetSecondRange(PlotItem& it, long double lo, long double hi) {
  it.rangeLo[1] = lo;
  it.rangeHi[1] = hi;
}

// The second box is written only when levels is true; otherwise it keeps what it held.
void SetBoxAndLevels(PlotItem& it, LdVec3 lo, LdVec3 hi, bool levels) {
  it.boxMin = lo;
  it.boxMax = hi;
  if (levels) {
    it.boxMin2 = lo;
    it.boxMax2 = hi;
  }
}

// The Q values and arc-length ends of the intrinsic curve's presets, by
// r / 20 (the last covers 60 .. 99).
struct IntrinsicPreset {
  long double q;
  long double turns;
};
// The second column counts multiples of 2pi: 4 gives an arc-length end of 8pi, about 25.13.
constexpr IntrinsicPreset kIntrinsicPresets[4] = {
    {1.5318495355L, 4}, {6.0696011642L, 5}, {14.0942863951L, 7}, {1.0084472774L, 2}};

}  // namespace

// ---- the editor commands ---------------------------------------------------------------------

int TPlotRWin::NewSpaceItem(uint16_t kind, long double lo, long double hi, const char* const texts[5],
                            const std::function<void(PlotItem&)>& presets) {
  if (!CheckInventoryIdle()) return -1;
  // A negative result means there is no item to work on, so neither the counter nor any later step
  // may run.
  const int16_t n = static_cast<int16_t>(RunNewItemEditor(*this, kind, lo, hi, texts, presets));
  if (n < 0) return -1;
  ++NewItem.Counter;
  ResetItemRange(*this, n);
  CompileItem(*this, n);
  PlotItem& it = Item(n);
  switch (kind) {
    // This branch leaves by its own return: it reports the inventory change before the box dialog
    // opens, passes false to ItemEdited where the other kinds pass true, and skips the activation
    // of the window.
    case ItemKind::ImplicitSurface:
      InventoryChanged(1);
      AddItemLabel(this);
      ItemBoxDialog(n, 1);
      KeepObserverInRange();
      ItemEdited(n, false);
      return n;
    case ItemKind::SpaceFlow:
    case ItemKind::SpaceSequence:
      // Indices 1 to 26 are the letters A to Z; any other opt32 leaves the variables alone. With
      // opt32 = 12 and opt18 = 15, L becomes 1.5.
      if (kind == ItemKind::SpaceFlow && it.opt32 >= 1 && it.opt32 <= 26)
        Interp.SetVariable(it.opt32, it.opt18 * kLengthUnit);
      AddItemLabel(this);
      // The dialog comes before the observer check and ItemEdited, so that both see the box the
      // user settled on.
      ItemBoxDialog(n, 1);
      KeepObserverInRange();
      ItemEdited(n, true);
      break;
    default:
      AddItemLabel(this);
      // ItemEdited must precede the copy below, so that the level box starts from the box the item
      // has after the edit.
      ItemEdited(n, true);
      // The level curves start over the surface's whole box.
      if (kind == ItemKind::ExplicitSurface) SetBoxAndLevels(it, it.boxMin, it.boxMax, true);
      break;
  }
  InventoryChanged(1);
  BringWindowToTop();
  SetFocus();
  return n;
}

void TPlotRWin::CmNewExplicitSurface() {
  const char* const texts[5] = {"", "", "sin(xx+yy)/(xx+yy)", "", ""};
  NewSpaceItem(ItemKind::ExplicitSurface, kExplicitLow, PiD, texts,
               [](PlotItem& it) { SetSecondRange(it, kExplicitLow, PiD); });
}

void TPlotRWin::CmNewCylindricalSurface() {
  // This is r^3 cos(3t) / (1 + r^4): at r = 1 and t = 0 the height is 1/2.
  const char* const texts[5] = {"", "", "rrrcos(3t)/(1+rrrr)", "", ""};
  NewSpaceItem(ItemKind::CylindricalSurface, 0, 1.2L, texts, [](PlotItem& it) {
    SetSecondRange(it, 0, TwoPiD);
    it.gridV = 70;
  });
}

void TPlotRWin::CmNewParametricSurface() {
  // One parameter runs through a whole turn and the other through half of one, which covers the
  // unit sphere once; two whole turns would cover it twice.
  const char* const texts[5] = {"sin(u)cos(t)", "sin(u)sin(t)", "cos(u)", "", ""};
  NewSpaceItem(ItemKind::ParametricSurface, 0, TwoPiD, texts, [](PlotItem& it) { SetSecondRange(it, 0, PiD); });
}

void TPlotRWin::CmNewSphericalSurface() {
  // The radius swings between 0.75 and 1.25, so the surface stays clear of the origin.
  const char* const texts[5] = {"", "", "", "1.0+0.25sin(3u)", ""};
  NewSpaceItem(ItemKind::SphericalSurface, 0, TwoPiD, texts, [](PlotItem& it) { SetSecondRange(it, 0, PiD); });
}

void TPlotRWin::CmNewSpaceCurve() {
  // Seven turns of a helix of radius 1. Slot 4 repeats the numeric range as text, so a change to
  // one needs the same change to the other.
  const char* const texts[5] = {"cos(7t)", "sin(7t)", "t", "", "0.0;2pi"};
  NewSpaceItem(ItemKind::SpaceCurve, 0, TwoPiD, texts,
               [this](PlotItem& it) { it.opt30 = NewItem.ArrowSize[kSpaceCurveArrowSlot]; });
}

void TPlotRWin::CmNewImplicitSurface() {
  // A sphere of radius 2. The box reaches 2.1 each way; one smaller than 2 would cut the surface
  // off.
  const char* const texts[5] = {"", "", "", "", "xx+yy+zz=4"};
  NewSpaceItem(ItemKind::ImplicitSurface, 0, 1, texts, [](PlotItem& it) {
    SetBoxAndLevels(it, {-2.1L, -2.1L, -2.1L}, {2.1L, 2.1L, 2.1L}, true);
  });
}

void TPlotRWin::CmNewTube() {
  // The helix climbs 2pi/7, about 0.9, per turn, so a tube of radius 0.3 does not touch itself.
  // The 120 grid steps leave about 17 to a turn.
  const char* const texts[5] = {"cos(7t)", "sin(7t)", "t", "0.3", ""};
  NewSpaceItem(ItemKind::Tube, 0, TwoPiD, texts, [](PlotItem& it) {
    SetSecondRange(it, 0, TwoPiD);
    it.gridU = 120;
    it.gridV = 16;
    it.flag51 = 1;
    it.frontColor = 6;
    it.backColor = 11;
  });
}

void TPlotRWin::CmNewSpaceSegment() {
  // The array has only five entries, so slots 5 and 6 are filled in the preset step.
  const char* const texts[5] = {"2.54", "1.732", "2.718", "1.618", ""};
  NewSpaceItem(ItemKind::SpaceSegment, 0, 1, texts, [this](PlotItem& it) {
    SetText(it, 5, "3.142");
    SetText(it, 6, "0.577");
    it.opt30 = NewItem.ArrowSize[kSpaceLineArrowSlot];
  });
}

void TPlotRWin::CmNewPlane() {
  const char* const texts[5] = {"2.54", "1.732", "2.718", "1.618,3.142,1.414", ""};
  NewSpaceItem(ItemKind::Plane, -1, 1, texts, [this](PlotItem& it) {
    SetText(it, 5, "2.0");
    SetSecondRange(it, -1, 1);
    // The counter moves on only after the editor is confirmed, so a cancelled plane leaves the
    // next one the same colour.
    it.opt34 = DefaultItemColor(NewItem.Counter);
  });
}

void TPlotRWin::CmNewSpaceFlow() {
  // The Lorenz system with 10, 28 and 8/3. Its two outer rest points lie at z = 27 with x = y =
  // 8.49 or -8.49, well inside the box set below.
  const char* const texts[5] = {"10y-10x", "28x-y-xz", "xy-8z/3", "", ""};
  NewSpaceItem(ItemKind::SpaceFlow, 0, 1, texts, [this](PlotItem& it) {
    SetBoxAndLevels(it, {-30, -30, -10}, {30, 30, 50}, false);
    it.opt14 = NewItem.FieldColumns3D;
    it.opt18 = NewItem.FieldLength;
  });
}

void TPlotRWin::CmNewSpaceSequence() {
  // Since 0.96^2 + 0.28^2 = 1, each step turns the point by about 16.3 degrees at a constant
  // distance from the z axis and lifts it by 0.01.
  const char* const texts[5] = {"0.96x-0.28y", "0.28x+0.96y", "z+0.01", "", ""};
  NewSpaceItem(ItemKind::SpaceSequence, 0, 1, texts, [this](PlotItem& it) {
    SetBoxAndLevels(it, {-30, -30, -10}, {30, 30, 50}, false);
    it.polynomialFlag = NewItem.SequenceArrows;
    it.flag60 = NewItem.SequenceConnect;
  });
}

// ---- the meridian ---------------------------------------------------------------------------

void TPlotRWin::CmNewMeridian() {
  // The command has no enabler: a full inventory refuses before the dialog.
  if (Inv->LastUsedIndex >= Inv->LastAllowedIndex) {
    ErrorBox(kInventoryFull);
    return;
  }
  char radius[kMeridianTextBytes] = "1.00";
  char longitude[kMeridianTextBytes] = "0.00";
  {
    TGenDlg dlg(this, "MERID", kMeridianTextBytes - 1, radius, longitude);
    if (dlg.Execute() != IDOK) return;
  }
  for (const char* text : {radius, longitude}) {
    // Each text must compile alone before it gets brackets: "1)+(2" fails here, yet would pass
    // once wrapped as "(1)+(2)".
    if (const int code = Interp.CompileExpression(text); code != 0) {
      ErrorBox(static_cast<int16_t>(code));
      return;
    }
    // Only the error code was wanted; the tree taken from the interpreter has to be freed here or
    // it would leak.
    FreeTree(Interp.TakeCompiledTree());
  }
  // The brackets keep a sum together: a radius of 1+2 gives (1+2)sin(t), where 1+2sin(t) would be
  // another curve.
  const std::string r = std::string("(") + radius + ")";
  const std::string l = std::string("(") + longitude + ")";
  // With t from 0 to pi the curve runs from z = r to z = -r. The z text is shorter than x, so the
  // length test below needs only x and y.
  const std::string x = r + "sin(t)cos" + l, y = r + "sin(t)sin" + l, z = r + "cos(t)";
  // Whole texts only: a cut one would be another curve.
  if (x.size() >= kItemTextSize || y.size() >= kItemTextSize) {
    ErrorBox(kTooLarge);
    return;
  }
  if (!AddItem(ItemKind::SpaceCurve, 0, PiD, x.c_str(), y.c_str(), z.c_str(), "", "0.0;pi")) return;
  const int16_t n = Inv->LastUsedIndex;
  ++NewItem.Counter;
  CompileItem(*this, n);
  AddItemLabel(this);
  ItemEdited(n, true);
  InventoryChanged(1);
  BringWindowToTop();
  SetFocus();
}

// ---- the intrinsic curve --------------------------------------------------------------------

void TPlotRWin::CmNewIntrinsicCurve() {
  if (!CheckInventoryIdle()) return;
  const int r = RandomBelow(100);
  // A draw of 45 gives 45 / 20 = 2, the third preset. From 80 on the quotient would be 4 and run
  // past the table, hence the fixed 3.
  const IntrinsicPreset& preset = kIntrinsicPresets[r < 60 ? r / 20 : 3];
  const char* const texts[5] = {"1.0", "q*sin(s)", "", "", "0,0,0"};
  const int16_t n = static_cast<int16_t>(RunNewItemEditor(
      *this, ItemKind::SpaceIntrinsic, 0, preset.turns * TwoPiD, texts, [this, &preset](PlotItem& it) {
        // Q stays at the preset even when the editor is cancelled.
        Interp.SetVariable(17, preset.q);
        SetText(it, 5, "1,0,0");
        SetText(it, 6, "0,1,0");
        it.density = 50;
      }));
  if (n < 0) return;
  ++NewItem.Counter;
  ResetItemRange(*this, n);
  CompileItem(*this, n);
  // NewSpaceItem has no such step between compiling and labelling, so this command runs the
  // sequence itself.
  MarkItemSymbols(*this, n);
  AddItemLabel(this);
  ItemEdited(n, true);
  InventoryChanged(1);
  BringWindowToTop();
  SetFocus();
}

// ---- the initial-value dialogs --------------------------------------------------------------

void TPlotRWin::OpenSpaceIvpDialog(bool sequence) {
  const ToolDialog which = sequence ? ToolDialog::Ivp12 : ToolDialog::Ivp10;
  TDlg*& d = ToolDialogs[static_cast<int>(which)];
  if (!d) {
    TDlg* made = sequence ? static_cast<TDlg*>(new TIvp12Dlg(*this, "IVP12", kSequenceKinds3D, &IvpItems[2]))
                          : new TIvp10Dlg(*this, "IVP10", kFlowKinds3D, &IvpItems[0]);
    // The slot is filled only after creation succeeds; a failure leaves it null and the next
    // command tries again.
    if (!made->Create()) {
      delete made;
      return;
    }
    d = made;
  }
  // The other dialog is hidden, not destroyed, so the two do not stand side by side and its object
  // stays for later.
  if (TDlg* other = Tool(sequence ? ToolDialog::Ivp10 : ToolDialog::Ivp12); other && other->GetHandle())
    other->HideDialog();
  // A click in this mode starts a trajectory through the flow dialog, so the sequence dialog
  // leaves the mouse mode alone.
  if (!sequence) SetMouseMode(kTrajectoryMouseMode);
  d->Show(SW_SHOW);
  d->BringWindowToTop();
  d->DialogHidden = 0;
}
