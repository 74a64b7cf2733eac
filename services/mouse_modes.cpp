// What the mouse buttons do in each mouse mode of the plot windows, and the
// equation labels: every new item gets a hidden label with its text, in
// columns down the window, anchored to the window.
#include <algorithm>
#include <memory>

#include "items/item_text.h"
#include "platform/dc.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"

namespace {

constexpr int kEquationFont = 7;
constexpr int kLabelMargin = 6;
constexpr int kLabelColumns = 4;
// An equation label shows this much of its item's text.
constexpr size_t kEquationTextBytes = kTextLabelTextSize - 1;

enum MouseMode : uint16_t {
  kZoomMode = 121,
  kTextMode = 123,
  kPictureMode = 124,
  kCoordinatesMode = 125,
  kEvaluatedTextMode = 129,
};

// Goes through a line buffer larger than the label. Utf8PrefixLength then picks the cut, so that
// shortening a long text to the label's size does not leave half of a multi-byte character at its
// end.
void CopyItemText(TPlot0Win& w, int index, char (&out)[kTextLabelTextSize]) {
  char line[kItemLineSize];
  ItemText(w, index, line, static_cast<int>(sizeof line) - 1, false);
  const size_t n = Utf8PrefixLength(line, kEquationTextBytes);
  line[n] = 0;
  CopyBounded(out, line);
}

}  // namespace

void TPlot0Win::EvLButtonDown(unsigned, const TPoint& point) {
  switch (MouseMode) {
    case kZoomMode: {
      SetCapture();
      TPoint corner = point;
      RubberBandBox(corner);
      ReleaseCapture();
      break;
    }
    case kTextMode:
    case kPictureMode:
    case kEvaluatedTextMode: {
      // DragLabelOrPicture takes a pointer to a changeable point, so it gets a copy.
      TPoint p = point;
      DragLabelOrPicture(this, &p);
      break;
    }
    case kCoordinatesMode:
      ShowCoordinatesAtMouse(MK_LBUTTON, point);
      break;
    default:
      break;
  }
}

void TPlot0Win::EvRButtonDown(unsigned, const TPoint& point) {
  switch (MouseMode) {
    case kZoomMode:
      CenterViewAtPixel(point, ClickZoomFactor);
      break;
    case kTextMode:
    case kEvaluatedTextMode:
      MouseText(point);
      break;
    case kPictureMode:
      PastePicture(point);
      break;
    case kCoordinatesMode:
      // The same routine as in zoom mode, but with factor 1 the click moves the centre without a
      // zoom.
      CenterViewAtPixel(point, 1.0L);
      break;
    default:
      break;
  }
}

void DragLabelOrPicture(TPlot0Win* w, TPoint* point) {
  w->SetCapture();
  // The calls short-circuit: the first list that reports a drag ends the search. Typed text is
  // tried before evaluated text, then equation labels, then pictures, which decides what moves
  // where they overlap.
  const bool dragged = w->DragTextLabel(*point, w->MouseTextList) || w->DragTextLabel(*point, w->EvalTextList) ||
                       w->DragTextLabel(*point, w->EquationLabelList) || w->DragPicture(*point);
  if (dragged) {
    w->InvalidateLayers(kTopLayer);
    TClientDC dc(*w);
    w->PaintLayers(dc);
  }
  w->ReleaseCapture();
}

// Expects the new item to be in the inventory already, since it labels the one at LastUsedIndex.
// Returns the label that was last before the call, not the new one, and null if the list was
// empty.
TextLabel* AddItemLabel(TPlot0Win* w) {
  const int n = w->Inv->LastUsedIndex;
  TextLabel* last = LastTextLabel(w->EquationLabelList, true);
  // An empty inventory has no item to describe.
  if (n < 0) return last;
  // Font and style are inherited from the last label, so the list keeps its look as it grows. The
  // font table serves just the first label.
  const LOGFONT font = last ? last->font : w->FontTable.Fonts[kEquationFont];
  const int16_t sizeWord = last ? last->style : static_cast<int16_t>(w->FontTable.Sizes[kEquationFont]);
  int h = 1;
  {
    TClientDC dc(*w);
    dc.SelectObject(TFont(font));
    // A font of no height would divide by zero.
    h = std::max(dc.GetTextExtent("AA").cy, 1);
    dc.RestoreFont();
  }
  // Labels fill a column downwards, then start the next. In a window of 806 by 406 with h = 20
  // there are 20 rows and columns 200 wide, so item 45 lands in column 2, row 5, at (403, 103).
  const int rows = std::max((w->ClientHeight - kLabelMargin) / h, 1);
  const int columnWidth = (w->ClientWidth - kLabelMargin) / kLabelColumns;
  const TPoint at{3 + columnWidth * (n / rows), 3 + h * (n % rows)};
  auto label = std::make_unique<TextLabel>();
  const PlotItem& item = w->Item(n);
  w->InitTextLabel(label.get(), at, item.pen.color, font, sizeWord);
  label->index = static_cast<int16_t>(n);
  label->transparent = 0;
  label->shown = 0;
  CopyItemText(*w, n, label->text);
  label->anchor = AnchorWindow;
  w->SubtractLabelAnchor(label.get());
  if (w->ItemColours && n < w->ItemColourCount()) w->ItemColours[n] = w->PaletteColor(item.pen.color);
  // From here the list owns the label. Until then the unique_ptr frees it if a step above throws.
  if (last) {
    last->next = label.release();
  } else {
    w->EquationLabelList = label.release();
  }
  return last;
}

// Matches on the stored item index, not on the position in the list. If no label carries the
// index, nothing changes.
void TPlot0Win::UpdateItemLabel(int itemIndex) {
  // Old or damaged documents may lack a label: the next item's keeps its text.
  for (TextLabel* p = EquationLabelList; p; p = p->next)
    if (p->index == itemIndex) {
      CopyItemText(*this, itemIndex, p->text);
      return;
    }
}

void TPlot0Win::RescaleLabels(LdVec2 newHalf, LdVec2 oldHalf) {
  TPlotWin::RescaleLabels(newHalf, oldHalf);
  RescaleWindowAnchoredLabels(EvalTextList, newHalf, oldHalf);
  RescaleWindowAnchoredLabels(EquationLabelList, newHalf, oldHalf);
}

// A point item anchors at the low ends of its first two ranges. Other kinds, and an index that
// names no item, fall back to the view centre.
LdVec2 TPlot0Win::ItemAnchorPoint(int index) {
  if (index >= 0 && index <= Inv->LastUsedIndex) {
    const PlotItem& it = Item(index);
    if (it.kind == ItemKind::Point || it.kind == ItemKind::SpacePoint) return LdVec2{it.rangeLo[0], it.rangeLo[1]};
  }
  return ViewCentre;
}

bool TPlot0Win::LinkedItemShown(int index) {
  // An index that names no item counts as shown, so whatever is linked to it is not hidden.
  if (index < 0 || index > Inv->LastUsedIndex) return true;
  return Item(index).visible != 0;
}
