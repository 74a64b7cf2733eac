// The names of the axes: the dialog that edits them and their place beside
// the ends of the x and y axes.
#include <cstring>

#include "graph/dvk_wing.h"
#include "shell/generic_dialogs.h"
#include "shell/helpers.h"

void TDvkWing::CmAxisNames() {
  char edited[3][AxisNameSize];
  for (int i = 0; i < 3; ++i) CopyBounded(edited[i], AxisNameSize, AxisNames[i]);
  if (TGenDlg(this, "AXVBLS", AxisNameSize, edited[0], edited[1], edited[2]).Execute() != IDOK) return;
  // Byte by byte: a change of case is a change.
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    changed |= std::strcmp(edited[i], AxisNames[i]) != 0;
    CopyBounded(AxisNames[i], AxisNameSize, edited[i]);
  }
  if (!changed) return;
  MarkAxisNamesModified();
  InvalidateLayers(LayerLevel);
  Invalidate(false);
}

namespace {

// Where one name goes: its anchor, the side of it the text takes (as for
// TextRectAt) and whether it is drawn at all.
struct NamePlace {
  LdVec2 anchor;
  int h, v;
  bool hidden;
};

}  // namespace

void TDvkWing::DrawAxisNames(TDC& dc) {
  if (!AxisNamesShown || !AxesShown) return;
  const LdBox& v = UseAltViewBox ? AltViewBox : ViewBox;
  const long double scale = EmfRecording ? EmfScale : 1;
  const LdVec2 u{UnitsPerPixel.x * scale, UnitsPerPixel.y * scale};
  const TFont oldFont = dc.GetFont();
  dc.SelectObject(MakeFont(5));
  const ColorRef color = AxisTextColor();
  const ColorRef background = BackgroundColor();
  dc.SetTextColor(color);
  // Room a name needs beside the other axis's ticks, in screen units.
  const long double mx = dc.GetTextExtent("m").cx * UnitsPerPixel.x + 2 * TickHalfLength.x;
  const long double my = dc.GetTextExtent("h").cy * UnitsPerPixel.y + 2 * TickHalfLength.y;

  NamePlace places[2];
  // x: left of the right end, above the axis when the x numbers lie below it.
  NamePlace& px = places[0];
  px.anchor.x = v.xmax - 4 * u.x;
  px.h = -1;
  if ((NumberOptions & 1) && !(NumberOptions & 4)) {
    px.anchor.y = TickHalfLength.y + 4 * u.y;
    px.v = 1;
    px.hidden = v.ymin > 1e-16L || (UseAltViewBox && my > v.ymax);
  } else {
    px.anchor.y = -TickHalfLength.y - 4 * u.y;
    px.v = -1;
    px.hidden = v.ymax < -1e-16L || (UseAltViewBox && v.ymin + my > 0);
  }
  px.hidden = px.hidden || LogAxesMode >= 2;
  // y: below the top end, right of the axis when the y numbers lie left.
  NamePlace& py = places[1];
  py.anchor.y = v.ymax - 2 * u.y;
  py.v = -1;
  if ((NumberOptions & 2) && !(NumberOptions & 4)) {
    py.anchor.x = TickHalfLength.x + 4 * u.x;
    py.h = 1;
    py.hidden = v.xmin + 1e-16L > 0 || (UseAltViewBox && mx > v.xmax);
  } else {
    py.anchor.x = -TickHalfLength.x - 4 * u.x;
    py.h = -1;
    py.hidden = v.xmax < 1e-16L || (UseAltViewBox && v.xmin + mx > 0);
  }
  py.hidden = py.hidden || (LogAxesMode & 1) != 0;

  for (int i = 0; i < 2; ++i) {
    const NamePlace& place = places[i];
    if (place.hidden) continue;
    // A work copy: the minus signs are replaced in it, with room for them.
    char text[3 * AxisNameSize];
    CopyBounded(text, sizeof text, AxisNames[i]);
    LdVec2 corner = place.anchor;
    TRect r;
    if (!TextRectAt(dc, text, sizeof text, &corner, place.h, place.v, &r) || !DrawLabelBox(r)) continue;
    if (TeXMode) {
      // The anchor with the letters of the placement: the text stands where
      // the screen shows it. The name as typed: TeX's math '-' is the minus
      // sign, a replacement character would be lost in its math fonts.
      char placement[5];
      TeXPlacement(place.h, place.v, placement);
      TeXPutText(AxisNames[i], placement, place.anchor, true, true);
    } else {
      DrawTextAtPixel(dc, text, {r.left, r.top}, color, 5, &background);
    }
  }
  dc.SelectObject(oldFont);
}
