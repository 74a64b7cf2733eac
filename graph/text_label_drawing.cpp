/*
 * Draws lists of text labels on the screen, a printer, a metafile or an SVG, EPS or TeX export,
 * and lets the user pick and drag one. DrawTextLabels prepares the context and passes each shown
 * label to DrawTextLabel, or in TeXMode hands the whole list to WriteTeXLabels. Drawing, except
 * for print and EPS, stores the measured right and bottom edges in the label; printing, TeX export
 * and HitTextLabel later read that box. Coordinates are kept relative to the label's anchor, so
 * methods add the anchor before converting them and subtract it afterwards.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "graph/dvk_wint.h"
#include "graph/eps_writer.h"
#include "graph/svg_writer.h"
#include "graph/writer_primitives.h"
#include "platform/dialog_units.h"
#include "platform/input_queue.h"
#include "platform/window.h"
#include "shell/print_text_dpi.h"

namespace {

// Radians per tenth of a degree, as the hit test has always used.
constexpr long double kHitRadiansPerTenth = 0.00174533L;

// The edge vectors of a label's box on the screen (y grows downward): u
// along the baseline, v down the text.
void BoxEdges(TSize size, int32_t escapement, TPoint* u, TPoint* v) {
  if (escapement == 0) {
    *u = TPoint{size.cx, 0};
    *v = TPoint{0, size.cy};
    return;
  }
  // At 900 tenths the text runs straight up: a box of 40 by 10 gives u = (0, -40) and v = (10, 0).
  const long double a = escapement * kHitRadiansPerTenth;
  *u = TPoint{RoundToInt(size.cx * std::cos(a)), RoundToInt(-size.cx * std::sin(a))};
  *v = TPoint{RoundToInt(size.cy * std::sin(a)), RoundToInt(size.cy * std::cos(a))};
}

int64_t Dot(TPoint a, TPoint b) {
  // The products need 64 bits: PixelLength allows sides up to 2e9, whose square, 4e18, still fits.
  return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y;
}

// Truncated toward zero, and kept within 32 bits.
int PixelLength(long double v) {
  // A length that is no finite number becomes 0, and a box with a zero side can never be hit.
  if (!std::isfinite(v)) return 0;
  if (v > 2e9L) return 2000000000;
  if (v < -2e9L) return -2000000000;
  return static_cast<int>(v);
}

}  // namespace

ColorRef TDvkWint::ItemColourOr(int index, ColorRef fallback) const {
  if (!ItemColours || index < 0 || index >= ItemColourCount()) return fallback;
  return ItemColours[index];
}

void TDvkWint::DrawTextLabels(TDC& dc, TextLabel* list, bool forceTransparent, bool texFlag, int16_t backgroundSlot,
                              int16_t fontIndex) {
  if (!list) return;
  if (TeXMode) {
    WriteTeXLabels(list, texFlag);
    return;
  }
  // A slot outside the colour table falls back to slot 0 instead of reading past its end.
  const int slot = backgroundSlot >= 0 && backgroundSlot < kColorRoleCount ? backgroundSlot : 0;
  const ColorRef background = PaletteColor(ColourIndexTable[slot]);
  dc.SetTextAlign(0);
  if (!EmfRecording || EmfBackground) dc.SetBkColor(background);
  const TPen oldPen = dc.GetPen();
  dc.SelectStockObject(NULL_PEN);
  // One buffer serves all labels in turn, so its text is valid only until the next label is drawn.
  auto text = std::make_unique<char[]>(kLabelTextBufferSize);
  for (TextLabel* p = list; p; p = p->next) {
    if (p->shown) DrawTextLabel(dc, p, text.get(), forceTransparent, background, fontIndex);
  }
  dc.SelectObject(oldPen);
}

void TDvkWint::DrawTextLabel(TDC& dc, TextLabel* label, char* text, bool forceTransparent, ColorRef background,
                             int16_t fontIndex) {
  LabelText(*label, text, kLabelTextBufferSize);
  if (EmfRecording && !EmfBackground) {
    dc.SetBkMode(OPAQUE);
  } else {
    dc.SetBkMode(forceTransparent || label->transparent ? TRANSPARENT : OPAQUE);
  }
  LOGFONT lf = label->font;
  int size = TextLabelPointSize(*label);
  ColorRef colour = label->colour;
  // A valid fontIndex replaces the label's own font and size with the table's, and its colour with
  // that of the item, if there is one. An index out of range, such as -1, keeps the label's own.
  if (fontIndex >= 0 && fontIndex < kFontCount) {
    lf = FontTable.Fonts[fontIndex];
    size = FontTable.Sizes[fontIndex];
    colour = ItemColourOr(label->index, label->colour);
  }
  if (Printing) {
    // A negative height asks for the character height without internal leading. 12 points at 600
    // dpi give -100.
    lf.lfHeight = -MulDiv(std::abs(size), PrintTextDpi(*this), 72);
  } else if (EmfRecording) {
    // With EmfScale 1 the resolution rounds to 96, so 12 points give -16.
    lf.lfHeight = -MulDiv(std::abs(size), RoundToInt(1.33L * 72.0L * EmfScale), 72);
  } else {
    // A height beyond 99 points only comes from a damaged document.
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    // At 96 dpi the limit is 132 pixels; a 12 point label with a height of -500 is set back to
    // -16.
    const int64_t limit = static_cast<int64_t>(kHideWithPointFlag - 1) * dpi / 72;
    if (std::llabs(static_cast<long long>(lf.lfHeight)) > limit) lf.lfHeight = -MulDiv(size, dpi, 72);
  }
  TFont font(lf);
  dc.SelectObject(font);
  dc.SetTextColor(Printing && !PrintLayout.ColourPrinter ? 0 : colour);
  // From here to SubtractLabelAnchor the label holds absolute coordinates. A return in between
  // would leave it shifted for good.
  AddLabelAnchor(label);
  const TSize extent = dc.GetTextExtent(text);
  int px;
  int py;
  if (Printing) {
    // The printer's font need not measure the same as the screen's, so the text is centred on the
    // stored box instead of starting at its corner. With the centre at 400 and an extent of 120 it
    // starts at 340.
    px = WorldToScreenX((label->x + label->right) / 2) - extent.cx / 2;
    py = WorldToScreenY((label->y + label->bottom) / 2) - extent.cy / 2;
  } else {
    px = WorldToScreenX(label->x);
    py = WorldToScreenY(label->y);
  }
  // A label goes away with its item only if it is marked to hide with it.
  const bool visible = LinkedItemShown(label->anchor) || !HidesWithPoint(*label);
  if (px > -1 && py > -1 && label->shown && visible) {
    const ColorRef* box = label->transparent ? nullptr : &background;
    if (SvgMode) {
      SvgWriteText(*this, dc, px, py, text, label->colour, label->font.lfFaceName, size, label->font.lfWeight, 1,
                   -1, label->font.lfItalic != 0, label->font.lfEscapement, box);
    } else if (EpsMode) {
      EpsWriteText(*this, dc, px, py, text, label->colour, label->font.lfFaceName, size, 1, -1,
                   label->font.lfItalic != 0, label->font.lfEscapement, box, label->font.lfWeight >= FW_BOLD);
    } else {
      dc.TextOut(px, py, text);
    }
  }
  if (!Printing && !EpsMode) {
    // The box is stored unrotated even for slanted text; HitTextLabel turns it by the escapement.
    // This has to happen while the anchor is still added, so that the edges are shifted back along
    // with the corner.
    label->right = ScreenToWorldX(px + extent.cx);
    label->bottom = ScreenToWorldY(py + extent.cy);
  }
  SubtractLabelAnchor(label);
  // The font is a local object, so it has to leave the context before it is destroyed at the end
  // of this method.
  dc.RestoreFont();
}

void TDvkWint::WriteTeXLabels(TextLabel* list, bool texFlag) {
  if (!list) return;
  // The first label decides for the whole list whether formulas are set in display style.
  const bool linked = list->evalLink > -1;
  auto text = std::make_unique<char[]>(kLabelTextBufferSize);
  char xText[128];
  char yText[128];
  for (TextLabel* p = list; p; p = p->next) {
    if (!p->shown) continue;
    LabelText(*p, text.get(), kLabelTextBufferSize);
    AddLabelAnchor(p);
    const LdVec2 q = FramePoint(LdVec2{(p->x + p->right) / 2, (p->y + p->bottom) / 2});
    FormatFixed(q.x, Decimals + 2, Decimals, xText, sizeof xText);
    FormatFixed(q.y, Decimals + 2, Decimals, yText, sizeof yText);
    std::string line = TeXEscapeText;
    line += "put {";
    if (texFlag) {
      line += "$";
      if (linked) line += std::string(TeXEscapeText) + "displaystyle{";
    }
    line += TeXEscape(text.get(), texFlag, true);
    if (texFlag) {
      // The brace opened after displaystyle has to close before the dollar sign that ends the
      // formula.
      if (linked) line += "}";
      line += "$";
    }
    line += "} at ";
    line += xText;
    line += " ";
    line += yText;
    ExportWriteLine(line);
    SubtractLabelAnchor(p);
  }
}

// Returns the first hit in list order. offset and size are overwritten for every shown label
// tried, so they describe the result only when one is returned.
TextLabel* TDvkWint::HitTextLabel(TPoint point, TPoint* offset, TSize* size, TextLabel* list) {
  for (TextLabel* p = list; p; p = p->next) {
    if (!p->shown) continue;
    AddLabelAnchor(p);
    const int cx = WorldToScreenX(p->x);
    const int cy = WorldToScreenY(p->y);
    // A corner clamped off the left or top edge was never drawn.
    const bool onView = cx > -1 && cy > -1;
    *offset = TPoint{point.x - cx, point.y - cy};
    *size = TSize{PixelLength((p->right - p->x) * PixelsPerUnit.x), PixelLength((p->y - p->bottom) * PixelsPerUnit.y)};
    const int32_t escapement = p->font.lfEscapement;
    // The anchor comes off before any of the exits below, so every path leaves the label as it
    // was.
    SubtractLabelAnchor(p);
    if (!onView) continue;
    bool hit;
    if (escapement == 0) {
      hit = offset->x > 0 && offset->x < size->cx && offset->y > 0 && offset->y < size->cy;
    } else {
      TPoint u;
      TPoint v;
      BoxEdges(*size, escapement, &u, &v);
      // The offset is projected on both edges, and the point is inside when each projection lies
      // between 0 and the edge's squared length. With u = (0, -40), v = (10, 0) and offset (5,
      // -20) that is 800 of 1600 and 50 of 100, a hit.
      const int64_t ou = Dot(*offset, u);
      const int64_t ov = Dot(*offset, v);
      hit = ou > 0 && ou < Dot(u, u) && ov > 0 && ov < Dot(v, v);
    }
    if (hit) return p;
  }
  return nullptr;
}

// On entry *point is the pointer position, on return the box's top left corner. offset, the
// distance between the two, stays fixed during the drag.
void TDvkWint::DragRotatedBox(TPoint* point, TPoint offset, TSize size, int32_t escapement) {
  TPoint u;
  TPoint v;
  BoxEdges(size, escapement, &u, &v);
  TClientDC dc(this);
  dc.SelectStockObject(HOLLOW_BRUSH);
  dc.SelectStockObject(BLACK_PEN);
  TPoint topLeft{point->x - offset.x, point->y - offset.y};
  const auto outline = [&] {
    if (escapement == 0) {
      dc.Rectangle(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy);
    } else {
      DrawQuadrilateral(dc, topLeft.x, topLeft.y, u.x, u.y, v.x, v.y);
    }
    dc.Flush();
  };
  outline();
  SetCapture();
  for (bool done = false; !done;) {
    TMessage msg;
    if (!PeekWindowMessage(this, kMouseMessageKinds, &msg, true)) {
      // The capture went elsewhere: the drag ends where the pointer was.
      if (!HasCapture()) break;
      // The capture is checked again at least this often.
      WaitForWindowMessage(this, kMouseMessageKinds, kDragWaitMs);
      continue;
    }
    // With the mouse captured the pointer can leave the window to the left or top; the 16-bit cast
    // turns a coordinate such as 65535 back into -1.
    topLeft = TPoint{static_cast<int16_t>(msg.point.x) - offset.x, static_cast<int16_t>(msg.point.y) - offset.y};
    // Copying the layer back wipes the previous outline, so it has to come before the new one is
    // drawn.
    BlitLayer(0, dc);
    outline();
    // A move with the button up means the release was missed.
    done = msg.kind == TMessage::LButtonUp || (msg.kind == TMessage::MouseMove && !(msg.flags & MK_LBUTTON));
  }
  ReleaseCapture();
  BlitLayer(0, dc);
  dc.RestoreObjects();
  // A corner dropped outside the client area puts the box back where the drag began.
  if (topLeft.x < 0 || topLeft.x > ClientWidth || topLeft.y < 0 || topLeft.y > ClientHeight) {
    topLeft = TPoint{point->x - offset.x, point->y - offset.y};
  }
  *point = topLeft;
}

bool TDvkWint::DragTextLabel(TPoint point, TextLabel* list) {
  TPoint offset;
  TSize size;
  TextLabel* label = HitTextLabel(point, &offset, &size, list);
  if (!label) return false;
  DragRotatedBox(&point, offset, size, label->font.lfEscapement);
  label->x = ScreenToWorldX(point.x);
  label->y = ScreenToWorldY(point.y);
  // The new corner is in absolute coordinates, so the anchor is subtracted here without having
  // been added first.
  SubtractLabelAnchor(label);
  Modified = 1;
  return true;
}
