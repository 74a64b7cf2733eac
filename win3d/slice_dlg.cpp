/*
 * Holds a value for each of a surface's two parameters, set by a bar, an edit or an animation, and
 * draws the two curves on the surface along which one of them stays fixed. Scrolling or typing
 * updates the current value and invalidates the window's top layer; the repaint then calls
 * DrawSliceOverlay, which takes the surface and values from the dialog. The bars hold only whole
 * positions between low and high, so values are converted both ways. The tangent commands evaluate
 * the edit texts afresh instead of using the current values.
 */
#include "win3d/slice_dlg.h"

#include <cmath>
#include <cstring>
#include <string>

#include "interp/evaluate_entry.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "services/tools/traced_items.h"
#include "shell/helpers.h"
#include "win3d/plot_r_win.h"
#include "win3d/surface_slices.h"

namespace {

constexpr int kUnreadable = 1;
constexpr int kTooLong = 20;
constexpr int kSlicerCaption = 155;  // "fatiador"
constexpr int kTypedValueSize = 31;  // 30 characters
constexpr int kTangentTextSize = 256;
// With the ";" between them and the final zero, two texts of this total length make a label of 255
// bytes.
constexpr size_t kTangentTextsLimit = 253;
constexpr int kSectionSamples = 100;
constexpr int16_t kSectionWidth = 2;
constexpr long double kNarrowRange = 1e-16L;

// Kinds other than the two tested get t and u, and so does the 0 that ShowValues passes when no
// surface is selected.
char ParameterName(uint16_t kind, int axis) {
  if (kind == ItemKind::ExplicitSurface) return axis == 0 ? 'x' : 'y';
  if (kind == ItemKind::CylindricalSurface) return axis == 0 ? 'r' : 't';
  return axis == 0 ? 't' : 'u';
}

}  // namespace

// ---- TSliceBar ------------------------------------------------------------------------

TSliceBar::TSliceBar(TSliceDlg* dialog, int id, int axis) : TScrollBar(dialog, id), dialog_(dialog), axis_(axis) {}

bool TSliceBar::ScrollAction(int code, int thumbPos) {
  // The base class moves the bar first, because BarScrolled reads the new position from it.
  const bool handled = TScrollBar::ScrollAction(code, thumbPos);
  if (handled) dialog_->BarScrolled(axis_);
  return handled;
}

// ---- TSliceDlg ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TSliceDlg, TComboDlg)
  EV_COMMAND(738, CmAutoReverseX),
  EV_COMMAND(740, CmAutoCycleX),
  EV_COMMAND(838, CmAutoReverseY),
  EV_COMMAND(840, CmAutoCycleY),
  EV_COMMAND(767, CmTangentPlane),
  EV_COMMAND(768, CmTangentLines),
  EV_COMMAND_ENABLE(767, CeTangentPlane),
  EV_COMMAND_ENABLE(768, CeTangentLines),
END_RESPONSE_TABLE;

TSliceDlg::TSliceDlg(TPlotRWin& window, const int16_t* kinds)
    : TComboDlg(window, "SLICER", kinds), window(window) {
  ThreeD = 1;
  bars[0] = new TSliceBar(this, 293, 0);
  bars[1] = new TSliceBar(this, 294, 1);
  edits[0] = new TEdit(this, 211, kTangentTextSize);
  edits[1] = new TEdit(this, 212, kTangentTextSize);
  labels[0] = new TStatic(this, 231);
  labels[1] = new TStatic(this, 232);
  buttons[0] = new TButton(this, 767);
  buttons[1] = new TButton(this, 768);
}

// The count comes from the window's bar units, not from the bars. When the units change,
// BarUnitsChanged has to give the bars their new range, or positions and values would no longer
// match.
int TSliceDlg::Positions() const { return BarPositionsOf(window, kSliceBarUnits); }

int TSliceDlg::PositionOf(int axis, long double value) const {
  const long double span = high[axis] - low[axis];
  // Written as a negated comparison so that a NaN span also gives 0; the absolute value lets a
  // reversed range through.
  if (!(std::fabs(span) >= kNarrowRange)) return 0;
  // For a range of -2 to 2 and 200 positions, the value 1 gives 3/4 of 200, position 150.
  return RoundToInt((value - low[axis]) / span * Positions());
}

void TSliceDlg::Repaint() {
  window.InvalidateLayers(kTopLayer);
  window.Invalidate(false);
}

void TSliceDlg::InitControls() {
  const int n = Positions();
  for (TSliceBar* bar : bars) {
    bar->SetRange(0, n);
    bar->PageMagnitude = BarPageOf(window, kSliceBarUnits);
    bar->SetPageSize(bar->PageMagnitude);
    // The middle of the range; ItemSelected later turns this position into a value of the chosen
    // surface.
    bar->SetPosition(n / 2);
  }
  Repaint();
  char name[256];
  FileNameOfPath(name, sizeof name, window.FileData ? window.FileData->FileName : "",
                 window.CaptionNoExtension != 0);
  char slicer[64] = "";
  LoadString(kSlicerCaption, slicer);
  const std::string caption = std::string(slicer) + " [" + name + "]";
  SetCaption(caption.c_str());
}

void TSliceDlg::ItemSelected() {
  // busy is set while AddTangentItems adds to the inventory, so a selection arising from that
  // leaves the values as they are.
  if (busy || !window.IsUsedItem(SelectedItem)) return;
  const PlotItem& it = window.Item(SelectedItem);
  const int n = Positions();
  for (int k = 0; k < 2; ++k) {
    low[k] = it.rangeLo[k];
    high[k] = it.rangeHi[k];
    // The bars stay where they are and the value follows the new range: a bar at 100 of 200 gives
    // 3 on a range of 0 to 6.
    current[k] = low[k] + bars[k]->GetPosition() * (high[k] - low[k]) / n;
  }
  ShowValues();
  UpdateButtons();
  Repaint();
}

void TSliceDlg::RefreshFromWindow() {
  TComboDlg::RefreshFromWindow();
  UpdateButtons();
}

void TSliceDlg::UpdateButtons() {
  for (int id : {767, 768}) {
    // The buttons ask the command enablers, so they follow the same conditions as CeTangentPlane
    // and CeTangentLines. The button index is the command id less 767.
    TCommandEnabler ce(id);
    RouteCommandEnable(ce);
    if (TControl* b = buttons[id - 767]) b->EnableWindow(ce.IsEnabled());
  }
}

void TSliceDlg::ShowValue(int axis) {
  char text[128];
  window.FormatValue(current[axis], text, sizeof text, false);
  edits[axis]->SetText(text);
}

void TSliceDlg::ShowValues() {
  const uint16_t kind = window.IsUsedItem(SelectedItem) ? window.Item(SelectedItem).kind : 0;
  for (int k = 0; k < 2; ++k) {
    ShowValue(k);
    char label[64];
    window.CurrentValueLabel(label, ParameterName(kind, k), sizeof label);
    labels[k]->SetText(label);
  }
}

void TSliceDlg::BarScrolled(int axis) {
  // The inverse of PositionOf: position 150 of 200 on -2 to 2 gives 1.
  current[axis] = bars[axis]->GetPosition() * (high[axis] - low[axis]) / Positions() + low[axis];
  Repaint();
  ShowValue(axis);
}

void TSliceDlg::CmOk() {
  if (!ReadTypedValues()) window.ErrorBox(kUnreadable);
  Repaint();
}

bool TSliceDlg::ReadTypedValues() {
  // Both texts are evaluated before either value is stored, so an error in the second cannot leave
  // the first one changed.
  long double v[2];
  for (int k = 0; k < 2; ++k) {
    char text[kTypedValueSize];
    edits[k]->GetText(text, sizeof text);
    if (window.EvaluateText(text, &v[k]) != 0) return false;
  }
  for (int k = 0; k < 2; ++k) {
    // On a range of -2 to 2 a typed 5 becomes 2. The current value keeps its full precision, while
    // the bar takes the nearest position.
    current[k] = v[k] < low[k] ? low[k] : v[k] > high[k] ? high[k] : v[k];
    bars[k]->SetPosition(PositionOf(k, current[k]));
  }
  return true;
}

void TSliceDlg::BarUnitsChanged() {
  const int n = Positions();
  for (TSliceBar* bar : bars) {
    bar->SetRange(0, n);
    bar->PageMagnitude = BarPageOf(window, kSliceBarUnits);
    bar->SetPageSize(bar->PageMagnitude);
  }
  // The same value has another position in the new units, so the bars are placed again from the
  // edits.
  ReadTypedValues();
  if (!DialogHidden) Repaint();
}

void TSliceDlg::Animate(int axis, bool bounce) {
  HideDialog();
  // The animation changes the current value through the pointer, so the edits and the bar are
  // brought up to date once it has returned.
  AnimateSliceValue(window, &low[axis], &current[axis], &high[axis], bounce);
  Show(SW_SHOW);
  DialogHidden = 0;
  ShowValues();
  bars[axis]->SetPosition(PositionOf(axis, current[axis]));
}

// A plane needs one free place in the inventory and the lines need two: with the last used index
// at 9 and the last allowed at 10, the plane is enabled and the lines are not.
void TSliceDlg::CeTangentPlane(TCommandEnabler& ce) { ce.Enable(window.Inv->LastUsedIndex < window.Inv->LastAllowedIndex); }

void TSliceDlg::CeTangentLines(TCommandEnabler& ce) {
  ce.Enable(window.Inv->LastUsedIndex + 1 < window.Inv->LastAllowedIndex);
}

void TSliceDlg::AddTangentItems(bool plane) {
  // The texts are kept beside their values because they become the label of the new items.
  char texts[2][kTangentTextSize];
  long double values[2] = {0, 0};
  int letters[2] = {0, 0};
  int code = 0;
  for (int k = 0; k < 2 && code == 0; ++k) {
    edits[k]->GetText(texts[k], sizeof texts[k]);
    code = EvaluateTextWithParam(window.Interp, texts[k], &values[k], &letters[k]);
  }
  if (code == 0 && std::strlen(texts[0]) + std::strlen(texts[1]) > kTangentTextsLimit) code = kTooLong;
  if (code != 0) {
    window.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  for (int k = 0; k < 2; ++k) {
    if (letters[k] == 0) continue;
    // The typed text is replaced by the bare parameter letter, so the label names the parameter
    // and not its present value; index 3 gives "C".
    texts[k][0] = static_cast<char>('@' + letters[k]);
    texts[k][1] = 0;
    // The parameter has to hold its value before its dialog opens and before the tangent items are
    // made from it.
    window.Interp.VariableTable[letters[k]].re = values[k];
    window.OpenParameterDialog(letters[k]);
  }
  const std::string label = std::string(texts[0]) + ";" + texts[1];
  busy = true;
  if (plane)
    AddTangentPlane(window, SelectedItem, label.c_str(), values[0], values[1], 0);
  else
    AddTangentLines(window, SelectedItem, label.c_str(), values[0], values[1], 0);
  busy = false;
}

// ---- the sections ----------------------------------------------------------------------

void DrawSliceOverlay(TPlotRWin& w, TDC& dc) {
  auto* d = dynamic_cast<TSliceDlg*>(w.SliceDialog);
  if (!d || !w.IsUsedItem(d->SelectedItem)) return;
  const int item = d->SelectedItem;
  // Drawing a section evaluates the surface's formula through the interpreter's variables, so they
  // are saved here and put back at the end.
  w.Interp.SaveVariables();
  const PlotItem& it = w.Item(item);
  PenSpec pen = it.pen;
  if (w.Monochrome) pen.color = 0;
  pen.width = kSectionWidth;
  dc.SelectObject(w.MakePen(pen));
  DrawSurfaceSlice(w, dc, item, 1, kSectionSamples, d->current[1]);
  DrawSurfaceSlice(w, dc, item, 2, kSectionSamples, d->current[0]);
  dc.RestorePen();
  w.Interp.RestoreVariables();
}
