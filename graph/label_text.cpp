// Texts placed relative to a world point or a pixel, and the one call
// through which label texts reach whichever output is active.
#include "graph/dvk_wing.h"
#include "graph/writer_primitives.h"
#include "shell/helpers.h"

bool TDvkWing::TextRectAt(TDC& dc, char* text, size_t textCap, LdVec2* p, int h, int v, TRect* r) {
  if (MinusReplace) ReplaceMinusSigns(text, textCap, MinusChar);
  r->left = WorldToScreenX(p->x);
  r->top = WorldToScreenY(p->y);
  const TSize extent = dc.GetTextExtent(text);
  // Integer division truncates toward zero: an odd width centred moves
  // the left edge by one pixel less than half.
  r->left += ((h - 1) * extent.cx) / 2;
  r->top -= ((v + 1) * extent.cy) / 2;
  r->right = r->left + extent.cx;
  r->bottom = r->top + extent.cy;
  *p = {ScreenToWorldX(r->left), ScreenToWorldY(r->top)};
  return RectInDrawingArea(*r);
}

bool TDvkWing::RectInDrawingArea(const TRect& r) const {
  return DrawOffsetX <= r.left && DrawOffsetY <= r.top && r.right < DrawOffsetX + ClientWidth &&
         r.bottom < DrawOffsetY + ClientHeight;
}

void TDvkWing::DrawTextAtPixel(TDC& dc, const char* text, TPoint at, ColorRef color, int fontIndex,
                               const ColorRef* background) {
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  if (EmfRecording && !EmfBackground) {
    // A metafile without the window background still hides what lies
    // under its texts.
    dc.SetBkMode(OPAQUE);
  } else if (background) {
    dc.SetBkColor(*background);
    dc.SetBkMode(OPAQUE);
  } else {
    dc.SetBkMode(TRANSPARENT);
  }
  DrawLabelText(dc, at.x, at.y, text, color, fontIndex, 1, -1, background, false);
}

void TDvkWing::TeXPlacement(int h, int v, char* out) {
  int n = 0;
  out[n++] = '[';
  if (h < 0) out[n++] = 'r';
  if (h > 0) out[n++] = 'l';
  if (v < 0) out[n++] = 't';
  if (v > 0) out[n++] = 'b';
  out[n++] = ']';
  out[n] = 0;
}

void TDvkWing::DrawLabelText(TDC& dc, int x, int y, const char* text, ColorRef color, int fontIndex, int h, int v,
                             const ColorRef* box, bool math) {
  if (SvgMode) {
    SvgText(*this, dc, x, y, text, color, fontIndex, h, v, box);
  } else if (EpsMode) {
    EpsText(*this, dc, x, y, text, color, fontIndex, h, v, box);
  } else if (TeXMode) {
    char placement[5];
    TeXPlacement(h, v, placement);
    TeXPutText(text, placement, {ScreenToWorldX(x), ScreenToWorldY(y)}, math);
  } else {
    dc.TextOut(x, y, text);
  }
}

bool TDvkWing::DrawLabelBox(const TRect& r) const {
  if (!UseAltViewBox || !LabelFrameRect) return true;
  const TRect& f = *LabelFrameRect;
  return r.left >= f.left && r.right <= f.right && r.top >= f.top && r.bottom <= f.bottom;
}

bool TDvkWing::LabelBoxInFrame(const TRect& r) const {
  if (!UseAltViewBox || !LabelFrameRect) return true;
  const TRect& f = *LabelFrameRect;
  return r.left >= f.left && r.left <= f.right && r.top >= f.top && r.top <= f.bottom;
}
