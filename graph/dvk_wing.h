// The graph layer of every plot window: the view (world rectangle, scales,
// history), the mapping between world points and device pixels, the output
// modes and the pens made for them, segment clipping and plane tests. The
// axis and grid settings live here too; the drawing primitives, axes, view
// commands, labels and picture writers of the later layers build on it.
//
// Files: view_mapping.cpp (mapping and setting the view), view_history.cpp,
// pens.cpp (line widths, pens, device output), segment_clip.cpp,
// plane_tests.cpp, tick_label_texts.cpp, tick_labels.cpp (numbers on the
// graph), axis_names.cpp, arrowheads.cpp, draw_primitives.cpp
// (lines, markers), label_text.cpp (placed texts), visible_segments.cpp,
// view_commands.cpp, typed_view.cpp, standard_view.cpp, tick_fit.cpp,
// view_dialog.cpp, grid_dialog.cpp (in TGridWin), grid_and_axes.cpp (the
// grid-and-axes pass, rectangular and dot grids), axes.cpp, polar_grid.cpp,
// the picture export and the PicTeX writer (picture_export.cpp,
// export_files.cpp, pictex_*.cpp), the EPS writer (eps_*.cpp), the SVG
// writer (svg_file.cpp, svg_dialog.*, svg_primitives.cpp, svg_text.cpp,
// svg_writer.h), export_background.cpp, text_box_placement.*, bmp_export.cpp
// (bitmap frames), dvk_wing.cpp (construction and the rest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/axis_settings.h"
#include "graph/export_state.h"
#include "graph/output_mode.h"
#include "graph/view_record.h"
#include "graph/view_state.h"
#include "platform/dc.h"
#include "platform/gdi_objects.h"
#include "platform/types.h"
#include "shell/dvk_win.h"
#include "shell/ldvec.h"

class TSafeFile;

// The points a clipping call collects, sorted by their line parameter: at
// most an inside end, four side crossings and the other end.
struct ClipList {
  struct Node {
    LdVec2 p;
    long double t;
  };
  static constexpr int kCapacity = 6;
  Node Nodes[kCapacity];
  int Count = 0;
};

// For the tests: while set, every tick number drawn is noted with its axis
// and text rectangle, in drawing order.
struct DrawnTickNumber {
  bool xAxis;
  TRect rect;
};
void SetTickNumberProbe(std::vector<DrawnTickNumber>* probe);

class TDvkWing : public TDvkWin, public ViewState, public AxisSettings, public OutputMode, public ExportState {
 public:
  TDvkWing(TWindow* parent, const char* title);
  ~TDvkWing() override;

  // ---- the view (view_mapping.cpp, view_history.cpp) -------------------------
  // op -1: restore the newest record and drop it; 0: drop every record; 1:
  // push the current view. Any op ends with UpdateMenuChecks(false).
  virtual void ViewHistory(int op);
  // Command 111: the newest record back, and a repaint. The document's
  // modified mark is left as it is.
  virtual void PreviousView();
  // Reads the drawing-area size, makes the view consistent for it (bounds
  // from centre and half-extents, or back), then ComputeScales. Overrides
  // call the base first, then recompute their lengths that follow the
  // scales.
  virtual void UpdateView();
  // Centre mode with square units; pushes the view first, repaints and
  // marks the document modified. A half-width that is not a finite
  // positive number keeps the view.
  virtual void SetViewCentre(LdVec2 centre, long double halfWidth);
  // Pushes the view, then SetViewExtents, repaints and marks the document
  // modified; extents SetViewExtents refuses keep the view unpushed.
  virtual void SetViewBox(long double cx, long double cy, long double hx, long double hy, bool box);
  // Called last by SetViewCentre and SetViewBox.
  virtual void AfterSetViewCentre() {}
  virtual void AfterSetViewBox() {}
  virtual void ScreenToWorld(TPoint p, LdVec2* out);
  // A typed text as a number: 0 with *value set, or an error code the
  // caller shows while keeping its field. Here the leading decimal number
  // (0 when there is none: "2abc" reads 2, "pi" 0); the interpreter layer
  // evaluates formulas.
  virtual int EvaluateText(const char* text, long double* value);
  // The view and the axis settings into a record, and back. Restoring does
  // not update the view; the caller does.
  virtual void SaveViewState(ViewRecord& rec);
  virtual void RestoreViewState(const ViewRecord& rec);

  // Sets the view without pushing or repainting. Box mode: the bounds
  // cx -+ hx, cy -+ hy. Centre mode: centre and hx, hy following from
  // AspectFactor, hx widened when that shows less than the given hy.
  // False, with the view kept, when hx (and in box mode hy) is not a finite
  // positive number, or hy is infinite.
  bool SetViewExtents(long double cx, long double cy, long double hx, long double hy, bool box);
  // Whether SetViewExtents accepts these extents.
  static bool ViewExtentsUsable(long double hx, long double hy, bool box);
  // UnitsPerPixel and PixelsPerUnit from HalfExtents and the drawing area.
  void ComputeScales();

  // ---- world and device coordinates (view_mapping.cpp) ------------------------
  // The pixel of p, offset added; a coordinate beyond the area is clamped to
  // -1 or W + 1 (H + 1) before the offset. True when p maps inside (edges
  // included); a coordinate that is not a number maps to -1.
  bool WorldToScreen(LdVec2 p, TPoint* out) const;
  // One coordinate; clamped values come without the offset.
  int WorldToScreenX(long double x) const;
  int WorldToScreenY(long double y) const;
  // As above, but the offset is added to clamped values too; false when
  // clamped.
  bool WorldToScreenXChecked(long double x, int* out) const;
  bool WorldToScreenYChecked(long double y, int* out) const;
  // Unrounded and unclamped, offset included.
  long double WorldToScreenXExact(long double x) const;
  long double WorldToScreenYExact(long double y) const;
  long double ScreenToWorldX(int px) const;
  long double ScreenToWorldY(int py) const;
  // Inside ViewBox, bounds included (AltViewBox while UseAltViewBox).
  bool IsInView(LdVec2 p) const;
  // 0 <= x <= W and 0 <= y <= H; the offset is subtracted only while
  // printing.
  bool IsPixelInDrawingArea(int x, int y) const;
  // The pixel rectangle of a world rectangle, cut to the drawing area.
  void WorldRectToScreen(const LdBox& box, TRect* out) const;
  void ScreenRectToWorld(const TRect& r, LdBox* out) const;

  // ---- output to devices, line widths and pens (pens.cpp) ---------------------
  // Before drawing on a printer or into a metafile, once the caller has set
  // the drawing area for that device: the base's preparation, the scales
  // for the device's size and a new drawing-area region.
  void BeginDeviceOutput() override;
  // LineWidthPx for the device of dc.
  void UpdateLineWidth(TDC& dc);
  // Device pixels of thickness t on dc, by its horizontal resolution; at
  // least 1, times EmfScale while a metafile is recorded.
  int LineWidthForDevice(TDC& dc, int t) const;
  // A pen of a pen record: the printer's extra width while printing, then
  // EmfScale while recording; black on a printer without colour, else the
  // effective colour (never the background's on the screen).
  TPen MakePen(PenSpec pen) const;
  TPen MakePenOf(int16_t color, int16_t width, int16_t style) const;
  // A pen of an explicit colour and a device pen style, with the same
  // width adjustments and nothing else.
  TPen MakePenRgb(ColorRef color, int16_t width, int16_t deviceStyle) const;
  // The device pen style of a pen record's style (-1 none, 0 solid, 1 dot,
  // 2 dash, 3 dash-dot, 4 dash-dot-dot; any other solid).
  static int DevicePenStyle(int16_t style);

  // ---- clipping (segment_clip.cpp) ----------------------------------------------
  // Clips the segment p1 p2 (or, as a line, the chord of the line through
  // them, in the direction p1 to p2) to the rectangle, with a tolerance of
  // 1e-13 for crossings. False, with p1 and p2 unchanged, when nothing is
  // visible.
  static bool ClipSegmentToRect(long double xmin, long double xmax, long double ymin, long double ymax, LdVec2* p1,
                                LdVec2* p2, bool asLine);
  static bool ClipToRect(const LdBox& box, LdVec2* p1, LdVec2* p2, bool asLine);
  // Unchanged when both ends are in view, else clipped one pixel inside
  // the view.
  bool ClipSegmentToView(LdVec2* p1, LdVec2* p2) const;
  // Adds a point to the list in the order of t; without force only
  // 0 <= t <= 1 is taken.
  static void InsertClipPoint(ClipList& list, LdVec2 p, long double t, bool force);

  // ---- planes and angles (plane_tests.cpp) ---------------------------------------
  // Stores the plane through a, b and c, normal (a - b) x (c - b) of unit
  // length; false, keeping the stored plane, for collinear points.
  bool SetPlaneThrough(LdVec3 a, LdVec3 b, LdVec3 c);
  // Signed distance from the stored plane.
  long double PlaneValue(LdVec3 p) const;
  // The plane q0 x + q1 y + q2 z = q3: q is normalised in place and stored;
  // false when (q0, q1, q2) is shorter than 1e-16.
  bool SetPlaneFromEquation(long double q[4]);
  static long double PlaneValueOf(const long double q[4], LdVec3 p);
  // Where segment ab meets the plane q, with tolerance tol: 17 the segment
  // lies in it, 26 parallel apart; else *t and *point and -1 before a, 0 at
  // a, 1 between, 2 at b, 3 beyond b.
  static int IntersectSegmentPlane(const long double q[4], LdVec3 a, LdVec3 b, long double tol, LdVec3* point,
                                   long double* t);
  static long double Atan2(long double x, long double y);
  static long double PolarAngle(LdVec2 p);

  // ---- tick label texts (tick_label_texts.cpp) ---------------------------------------
  // Buffers the tick-label drawing hands these: a label or a numerator, and
  // a denominator. Texts are UTF-8 with the ASCII '-'; the user's minus sign
  // replaces it when a label is placed, so a decimal text keeps room for
  // three bytes per '-'.
  static constexpr int LabelTextMax = 52;
  static constexpr int DenominatorTextMax = 24;
  // 10 to the power e: "0.001" .. "1000" for -3..3, else "10E5" (caret form
  // "10^5"), "10E-4".
  static void PowerOfTenLabel(int32_t exponent, char* out, size_t cap, bool caret);
  // value as a fraction of pi with a denominator up to maxDenominator: the
  // numerator text with the pi sign of the active output ("" for 1, "-" for
  // -1), and the denominator text ("" for 1). piCode is the code-page code
  // of the screen's pi character.
  void PiMultipleLabel(char* numerator, size_t numeratorCap, char* denominator, size_t denominatorCap,
                       long double value, int32_t maxDenominator, int piCode) const;
  // The whole label of the tick at world coordinate value: a power of ten
  // on a logarithmic axis, else the number in its decimals, or its pi
  // fraction, then the unit character when the decimals setting is above 9.
  void XTickLabel(char* out, size_t cap, long double value) const;
  void YTickLabel(char* out, size_t cap, long double value) const;

  // ---- tick numbers and axis names (tick_labels.cpp, axis_names.cpp) --------------------
  // The numbers of the axes that do not draw their own, then the origin
  // label "O", and the axis names when they lie above the items
  // (OpaqueAxisText). Runs after the items, in the tick font (entry 1).
  void DrawTickLabels(TDC& dc);
  // The numbers of the x (or y) axis, at the ticks the axes pass would
  // number.
  void DrawAxisNumbers(TDC& dc, bool xAxis);
  // One x number centred below the tick point (x, y), or above it when
  // above is set on a linear window without the alternative view box; the
  // caller selected the font. A number that would cross the drawing area's
  // edge is left out. remember keeps its rectangle in LastLabelRect. The
  // background is used only while OpaqueAxisText is set.
  virtual void DrawXTickLabel(TDC& dc, long double x, long double y, bool above, bool remember, ColorRef color,
                              int fontIndex, const ColorRef* background);
  // The same number as a pi fraction, numerator over a bar over
  // denominator; the bar takes the DC's pen, or bar in the picture files.
  void DrawXPiFraction(TDC& dc, long double x, long double y, bool above, bool remember, ColorRef color,
                       int fontIndex, PenSpec bar, const ColorRef* background);
  // One y number left of the point (right of it when right is set on a
  // linear window without the alternative view box), vertically centred;
  // nothing below ViewBox.ymin. With NumberOptions 7, avoidOverlap leaves
  // out a number that would cover the x number in LastLabelRect.
  void DrawYTickLabel(TDC& dc, long double x, long double y, bool right, bool avoidOverlap, ColorRef color,
                      int fontIndex, const ColorRef* background);
  void DrawYPiFraction(TDC& dc, long double x, long double y, bool right, bool avoidOverlap, ColorRef color,
                       int fontIndex, PenSpec bar, const ColorRef* background);
  // After the axis settings changed: the label margins, the world tick
  // lengths, a redraw of the axes' layer; the document counts as modified.
  void ApplyAxisSettings();
  // Room for the tick numbers round the view; windows whose numbers stand
  // outside the view (the log-axes window) override it. The view is final
  // when it returns.
  virtual void FitLabelMargins() {}
  // The world lengths of the tick, dot and arrow sizes for the current
  // scales; the view-commands layer computes them.
  virtual void ComputeTickLengths() {}
  // The colour of tick numbers, the origin label and the axis names: palette
  // entry 0 in monochrome drawing, else the axes colour.
  ColorRef AxisTextColor() const;
  // The x and y names beside the ends of the axes, on the background colour.
  void DrawAxisNames(TDC& dc);
  // Command 102: the three names in a dialog.
  void CmAxisNames();
  // The document holding the axis names has changed: this window's; a
  // window whose names another window's document stores marks that one.
  virtual void MarkAxisNamesModified() { Modified = 1; }

  // Pixels between an x tick point and its number (x only; y numbers keep
  // 3 pixels).
  LdVec2 TickLabelGap{3.0L, 3.0L};
  // The rectangle of the number at the first x index of the last x pass;
  // left -1 when there is none.
  TRect LastLabelRect{-1, 0, 0, 0};
  // The rectangle of the last number drawn on the axis being numbered; left
  // -1 before the first.
  TRect PreviousNumberRect{-1, 0, 0, 0};
  // The names of the x, y and z axes, stored with the document.
  static constexpr int AxisNameSize = 20;
  char AxisNames[3][AxisNameSize] = {"x", "y", "z"};

  // ---- arrowheads (arrowheads.cpp) ---------------------------------------------------
  // The offsets from the tip to the two barbs of a head of length L (world
  // x units) pointing along direction, measured on the screen through
  // AspectFactor. False, with a and b unchanged, for a direction too short.
  bool ArrowheadVectors(LdVec2 direction, long double length, LdVec2* a, LdVec2* b) const;
  // The head with barbs a and b in the active output: two strokes, or a
  // triangle filled in the pen's colour. On a device context the strokes
  // take its current pen and the triangle its current pen and brush.
  void DrawArrowhead(TDC& dc, LdVec2 barbA, LdVec2 tip, LdVec2 barbB, bool filled, PenSpec pen);
  // Full width of a head over its length.
  long double ArrowWidthRatio = 0.9L;

  // ---- picture-file shapes (svg_primitives.cpp, eps_primitives.cpp) ---------------
  // SVG: a line between the pixels of two world points (clamped, not
  // clipped); a polygon through pixel points, unfilled or filled (hatch > 0
  // a pattern), its outline in stroke, or a 1-pixel outline in the fill
  // colour for a negative width.
  void SvgLineWorld(LdVec2 a, LdVec2 b, PenSpec pen);
  void SvgPolygon(const TPoint* points, int count, bool unfilled, ColorRef fill, int width, ColorRef stroke,
                  int hatch);
  // EPS: a stroked segment between world points; a closed polygon through
  // count world points, filled (fillMode 0) and/or outlined.
  void EpsLineWorld(LdVec2 a, LdVec2 b, PenSpec pen);
  void EpsPolygon(const LdVec2* points, int count, bool noFill, ColorRef fill, int width, ColorRef outline,
                  int fillMode);
  // A line between two pixels: SVG, and EPS through their world points.
  void SvgLinePixels(int x1, int y1, int x2, int y2, PenSpec pen);
  void EpsLinePixels(int x1, int y1, int x2, int y2, PenSpec pen);

  // ---- drawing primitives on a device context --------------------------------------
  // Lines and markers in draw_primitives.cpp, placed texts in label_text.cpp,
  // the visible-segments polyline in visible_segments.cpp; the members the
  // picture-file writers own are declared here and live with the writers.
  // The caller selects pen, brush, font and colours before each call.

  // The line from a to b. With clip it is first cut to the view, and false
  // (nothing drawn) when none of it is visible; without, an end out of view
  // is drawn to its clamped pixel one past the border.
  bool DrawWorldLine(TDC& dc, LdVec2 a, LdVec2 b, bool clip);
  // Marker shape 0..13 of half-size s centred on pixel (x, y); any other
  // shape draws nothing. While printing s is scaled by PrintScale. Filled
  // shapes take the brush and are outlined with the pen; lines leave out
  // their last pixel.
  //   0 square, 1 circle, 2..5 triangles pointing up, down, right, left,
  //   6 boxed plus, 7 open square, 8 X, 9 plus, 10 boxed X, 11 arrow up,
  //   12 arrow down, 13 cross-hair over the whole drawing area.
  void DrawMarker(TDC& dc, int x, int y, int shape, int s);
  // DrawMarker at p's pixel, clamped to the border when p is out of view.
  void DrawMarkerAtWorld(TDC& dc, LdVec2 p, int shape, int s);
  // The closed outline p, p + a, p + a + b, p + b.
  void DrawQuadrilateral(TDC& dc, int x, int y, int ax, int ay, int bx, int by);

  // The pixel rectangle of text placed at world point p: h -1 puts its
  // right edge at p, 0 centres it, 1 starts it at p; v -1 puts its top at
  // p, 0 centres it, 1 puts it above. p becomes the world point of the
  // rectangle's top-left corner. True when the rectangle lies inside the
  // drawing area (right and bottom edges exclusive). With MinusReplace the
  // text's '-' become MinusChar first, in the buffer itself (textCap bytes):
  // hand it a work copy with room for the longer sign, never a stored text;
  // a text whose replaced form does not fit keeps its '-'.
  bool TextRectAt(TDC& dc, char* text, size_t textCap, LdVec2* p, int h, int v, TRect* r);
  // Whether a pixel rectangle lies inside the drawing area (right and
  // bottom edges exclusive), as TextRectAt tells of its rectangle.
  bool RectInDrawingArea(const TRect& r) const;
  // The text with its top-left corner at a pixel: on the given background
  // colour, or transparent without one; while a metafile is recorded
  // without the window background, on the DC's own background colour.
  void DrawTextAtPixel(TDC& dc, const char* text, TPoint at, ColorRef color, int fontIndex,
                       const ColorRef* background);
  // The label text at pixel (x, y) in the active output: a writer's text,
  // or on the device the caller's font, colour and alignment (TextOut).
  // h and v tell where (x, y) lies on the text's box, as for TextRectAt;
  // math sets a picture-code text in math mode.
  void DrawLabelText(TDC& dc, int x, int y, const char* text, ColorRef color, int fontIndex, int h, int v,
                     const ColorRef* box, bool math);
  // The picture-code placement of a text whose point lies at (h, v) on its
  // box: "[", "r" or "l", "t" or "b", "]" (out: at least 5 bytes).
  static void TeXPlacement(int h, int v, char* out);
  // Whether a label rectangle may be drawn: always, unless UseAltViewBox is
  // set and a label frame is set; then only inside it.
  bool DrawLabelBox(const TRect& r) const;
  // The same test for the top-left corner alone.
  bool LabelBoxInFrame(const TRect& r) const;

  // The visible-segments polyline pts[0..n]: segment i joins points i - 1
  // and i. out[0..n] gets -1 at a flagged point, and the unflagged points
  // after it count 0, 1, 0, 1 ... (the first point starts at 0).
  static void ComputeRunParity(int32_t* out, const uint8_t* flags, int n);
  // Whether segment i is drawn: in mode 0 always; otherwise when both ends
  // are flagged, and in mode 1 also from parity 0 to 1 (a dashed look).
  static bool SegmentSelected(const int32_t* parity, int i, int mode);
  // Each selected segment as a line with the DC's pen. n < 1 or above
  // RunParityCapacity draws nothing, in every member.
  void DrawVisibleSegments(TDC& dc, const LdVec2* pts, const uint8_t* flags, int n, int mode);
  // The writers' members: one plot command per run of selected segments
  // (only while TeXMode); one stroked path; one path element.
  void TeXVisibleSegments(const LdVec2* pts, const uint8_t* flags, int n, int mode);
  void EpsVisibleSegments(const LdVec2* pts, const uint8_t* flags, int n, PenSpec pen, int mode);
  void SvgVisibleSegments(const LdVec2* pts, const uint8_t* flags, int n, PenSpec pen, int mode);
  // A picture-code text at world point p, with its placement ("[t]", "[l]"
  // ... or empty), in math mode when asked; a literal text (what the user
  // typed) prints every character as typed.
  void TeXPutText(const char* text, const char* placement, LdVec2 p, bool math, bool literal = false);

  static constexpr int32_t RunParityCapacity = 500;  // segments of one visible-segments call
  int32_t RunParityBuffer[RunParityCapacity + 1] = {};
  // The pixel rectangle labels keep to while UseAltViewBox is set; unset,
  // no frame.
  std::optional<TRect> LabelFrameRect;

  // ---- view and axes commands (view_commands.cpp) ---------------------------------------
  // One zoom step about the view centre: out multiplies both half-extents by
  // ZoomFactor, in divides them. Box mode keeps its independent scales,
  // centre mode comes back to square units. Pushes the view, repaints and
  // marks the document modified.
  virtual void ZoomView(bool out);
  // Moves the view by dx full widths and dy full heights.
  virtual void ShiftView(long double dx, long double dy);
  // Axes on or off; pushes the view first, so the previous view brings
  // them back.
  virtual void ToggleAxes();
  virtual void ToggleAxisArrowFlag();
  // Command 110 while both axes are not logarithmic.
  virtual void CeAxisArrowFlag(TCommandEnabler& ce);
  // The move commands while MoveEnabled.
  virtual void CeMoveLeft(TCommandEnabler& ce) { ce.Enable(MoveEnabled != 0); }
  virtual void CeMoveRight(TCommandEnabler& ce) { ce.Enable(MoveEnabled != 0); }
  virtual void CeMoveUp(TCommandEnabler& ce) { ce.Enable(MoveEnabled != 0); }
  virtual void CeMoveDown(TCommandEnabler& ce) { ce.Enable(MoveEnabled != 0); }
  // Asks the character of the minus sign in axis texts; cancelling turns
  // the replacement off.
  virtual void ChooseMinusSign();
  // Decorations a window draws round its picture (the 3D axes and box): 0,
  // or the key that stopped them. Here none.
  virtual int DrawFrameDecor(TDC&) { return 0; }
  // Before every grid-and-axes pass: the tick spacing and index range. This
  // layer computes nothing; the view-commands layer fits them.
  virtual void FitTickSpacing() {}
  // The frame for the picture writers, then the base's frame on dc.
  void DrawFrame(TDC& dc) override;
  // Check marks of 220, 110, 109 and 92, then the base's.
  void UpdateMenuChecks(bool redraw) override;
  // The five corners of the writers' frame: the view grown by one pixel
  // (EmfScale pixels while recording) on every side, the first again last.
  void FrameOutline(LdVec2 corners[5]) const;
  // Asks a pen width (prompt string promptId) into field: true when a new
  // value was stored. A negative value is error 14, one beyond 32767 error
  // 17; both keep the field.
  bool AskWidthValue(int16_t& field, int promptId);
  // The writers' frame shapes: a polyline through w[0..n] (SVG, in pixels
  // of the world points; EPS, stroked in the pen style: 0 solid, 1..4 the
  // dash patterns, none below 0, solid above 4), and the PicTeX frame.
  void SvgPolylineWorld(const LdVec2* w, int n, ColorRef colour, int width);
  void EpsStrokePolyline(const LdVec2* pts, int n, ColorRef colour, int width, int16_t style = 0);
  void TeXFrame();

  void CmToggleAxes() { ToggleAxes(); }
  void CmOpaqueAxisText();
  void CmAxisArrowFlag() { ToggleAxisArrowFlag(); }
  void CmZoomFactor();
  void CmMoveStep();
  void CmMoveLeft() { ShiftView(-MoveStep, 0.0L); }
  void CmMoveRight() { ShiftView(MoveStep, 0.0L); }
  void CmMoveDown() { ShiftView(0.0L, -MoveStep); }
  void CmMoveUp() { ShiftView(0.0L, MoveStep); }
  void CmAxisPenWidth();
  void CmAxisPenWidthPrint();
  void CmGridPenWidth();
  void CmGridPenWidthPrint();
  void CmMinusSign() { ChooseMinusSign(); }
  void CmPiChar();

  long double ZoomFactor = 1.1L;  // one zoom step
  long double MoveStep = 0.01L;   // one move, a fraction of the view's width (height)
  uint8_t MoveEnabled = 1;
  // String ids of the width prompts.
  static constexpr int ScreenWidthPrompt = 30;
  static constexpr int PrinterWidthPrompt = 31;


  // ---- picture export (picture_export.cpp, export_files.cpp, pictex_file.cpp,
  // pictex_dialog.cpp, pictex_primitives.cpp, pictex_shading.cpp) ----------------
  // The window's frame loops and bodies. The base writes nothing and reports
  // success; plot windows write frames 0..n-1 through the format's frame
  // writer, stepping the letters ScanParameterLetters marked.
  // The typed animation parameter, upper-cased in place: 2 a turning 3D
  // view, 1 a marked letter, 0 nothing usable.
  virtual int ScanParameterLetters(char*) { return 0; }
  virtual void CeExportTeX(TCommandEnabler& ce) { ce.Enable(CanExportTeX()); }
  virtual bool CanExportTeX() { return true; }
  virtual void DrawTeXBody(TDC&, int) {}
  virtual void CeExportEPS(TCommandEnabler& ce) { ce.Enable(CanExportEPS()); }
  virtual bool CanExportEPS() { return true; }
  virtual void DrawEPSBody(TDC&, int) {}
  virtual bool CanExportSVG() { return true; }
  virtual void DrawSVGBody(TDC&, int) {}
  virtual void CeExportSVG(TCommandEnabler& ce) { ce.Enable(CanExportSVG()); }
  virtual void DrawBMPFrame() {}
  virtual void BeforeTeXExport() {}
  virtual bool ExportBMPFrames() { return true; }
  virtual bool ExportEPSFrames() { return true; }
  virtual bool ExportTeXFrames() { return true; }
  virtual bool ExportSVGFrames() { return true; }

  // Commands 70, 85, 87, 374: set-up, the format's output on, the frame
  // loop, the output off, the frame list when several frames were written,
  // then the success text or error 12.
  void CmExportTeX();
  void CmExportEPS();
  void CmExportSVG();
  void CmExportBMP();
  // The set-ups of the other writers; false: no export.
  bool SetupEpsExport();
  bool SetupSvgExport();
  bool SetupBmpExport();

  // The frame count and animation parameter asked after a file dialog:
  // false (with error 17 or 2 shown where due) when the export is not to
  // run. count and text are the format's fields (text 41 bytes).
  bool PromptFrameCount(int32_t& count, char* text);
  // FrameNumberWidth: the decimal digits of n (1..6).
  void SetFrameNumberWidth(int32_t n);
  // base, then k with FrameNumberWidth digits when count > 1, then ext.
  std::string FrameFileName(const char* base, int32_t count, int32_t k, const char* ext) const;
  // A chosen path as a base name: the file's own name must end with ext
  // (".tex", any case) and keep something before it; ext is cut off. False
  // with path unchanged otherwise.
  static bool CutExportExtension(char* path, const char* ext);
  // The success text (caption string 88), then base keeps only its file
  // name without folder and extension.
  void ReportExportSuccess(int stringId, char* base, size_t baseCap);
  // "(re) + (im)i" in the scientific form of decimals digits.
  static void FormatComplexText(long double re, long double im, int decimals, bool star, char* out, size_t cap);

  // Every file an export writes is opened and committed by this pair: a
  // safe file whose stream is DocFile until the commit. The old file stays
  // unless every write and the commit succeeded.
  bool OpenExportFile(const char* path);
  bool CommitExportFile();
  // The frame lists: base + "ANIM.txt" with one line per frame, and
  // TeXBaseName + "ANIM.tex" for the LaTeX animation; false on any failure.
  bool WriteAnimationList(int32_t n, const char* base);
  bool WriteAnimationTeX();

  // SVG file (svg_file.cpp, svg_dialog.cpp, svg_primitives.cpp, svg_text.cpp,
  // export_background.cpp) and BMP frames (bmp_export.cpp).
  // The header of a picture width x height into SvgHeader.
  void WriteSvgHeader(int32_t width, int32_t height);
  // The file of frame `frame`: asked about only when it is the first.
  bool WriteSvgFrame(TDC& dc, int frame);
  // The page under the picture in the SVG or EPS output.
  void ExportBackground();
  // SVG shapes in pixels of the drawing area. A line with a null pen writes
  // nothing; a polyline runs through p[0..n], a move at each 'M' of
  // commands (n + 1 letters), or only at the start without them.
  void SvgLine(int x1, int y1, int x2, int y2, PenSpec pen);
  void SvgPolyline(const TPoint* p, int n, ColorRef colour, int width, const char* commands, int16_t style = 0);
  // (x, y) is the corner written whatever the signs of w and h; a negative
  // width outlines it with the fill text.
  void SvgRect(int x, int y, int w, int h, bool unfilled, ColorRef fill, int width, ColorRef stroke, int rx, int ry,
               int hatch);
  void SvgEllipse(int cx, int cy, int r, ColorRef fill, ColorRef stroke);
  // Stroke from the pen, fill palette entry fillIndex; a negative index
  // leaves that part out.
  void SvgCircle(int cx, int cy, int r, PenSpec pen, int fillIndex, int hatch);
  // The marker shapes of DrawMarker with half-size r; the world variant
  // draws only inside the drawing area.
  void SvgMarker(int x, int y, int shape, int r, ColorRef colour);
  void SvgMarkerAtWorld(LdVec2 p, int shape, int r, ColorRef colour);
  // The bitmap file of frame `frame`, the top layer as it is painted then.
  bool WriteBmpFrame(int frame);

  // PicTeX file: the file dialog, the options dialog, the preamble.
  bool SetupTeXExport();
  void WriteTeXPreamble(int box);
  // "\endpicture" and what closes the kind, then the commit.
  bool WriteTeXEnd();
  // The file of frame `frame`: asked about only when it is the first.
  bool WriteTeXFrame(TDC& dc, int frame);
  // p in the coordinates of the picture being written: frame coordinates
  // while a sequence of the active output is written, else p.
  LdVec2 FramePoint(LdVec2 p) const;
  // TeXVariant, any stored value outside 0..3 counting as 0.
  int TeXKind() const { return TeXVariant >= 0 && TeXVariant <= 3 ? TeXVariant : 0; }

  // PicTeX primitives: world points, each through FramePoint; numbers in
  // the window's decimals. A point that is not a number writes nothing.
  void TeXLine(LdVec2 p1, LdVec2 p2, int32_t dots);
  void TeXRule(LdVec2 p1, LdVec2 p2, bool inViewTest);
  // Style 1..4 a dash pattern, solid set (or style 5 and more) solid lines;
  // nothing below 1.
  void TeXSetDash(int16_t style, bool solid);
  void TeXBeginPlot();
  void TeXPlotPoint(LdVec2 p);
  void TeXEndPlot();
  void TeXPolyline(const LdVec2* points, int n);
  void TeXPutPointMark(LdVec2 p, int32_t size, bool open);
  void TeXBeginMultiput(int32_t size);
  void TeXMultiputPoint(LdVec2 p);
  void TeXEndMultiput();
  // A head of length L (world x units) at tip t pointing along d.
  void TeXArrow(LdVec2 d, LdVec2 t, long double L, bool filled);
  // The text with the characters TeX would take as commands escaped: in
  // text mode # $ % & _ ^ ~, in math mode # $ % & only. A literal text
  // also has its backslashes, braces, < > and " printed as typed, in
  // LaTeX's default font encoding (math mode keeps _ and ^ as sub- and
  // superscripts).
  static std::string TeXEscape(const char* text, bool math, bool literal = false);
  // "% " + text while an EPS or PicTeX file is written.
  void ExportComment(const char* text);
  // Shading: the grid line of pattern k (false for 1, nothing written),
  // and the polygon as one band of shade commands.
  bool TeXSetShadeGrid(int32_t k);
  bool TeXShade(const LdVec2* points, int n, bool vertical, int32_t k);

  // Writing into the open export file.
  void ExportWrite(const std::string& s);
  void ExportWriteLine(const std::string& s) { ExportWrite(s + "\r\n"); }
  // A coordinate in the window's number format.
  std::string TeXNumber(long double v) const;
  // The fixed form of v, whole whatever its size.
  static std::string FixedText(long double v, int width, int decimals);

  std::unique_ptr<TSafeFile> ExportFile;
  // ---- the typed view (typed_view.cpp; the view dialog) --------------------------------
  // box: the bounds a.x -+ b.x, a.y -+ b.y in box mode; else centre a and
  // half-width b.x in centre mode.
  virtual void SetView(LdVec2 a, LdVec2 b, bool box);
  // The log-axes window's view from typed edges: a logarithmic axis snaps
  // to the nearest decades (AltViewBox holds their exponents), a linear one
  // takes the edges. Only a change sets LogRangeX/Y, pushes the view, lays
  // the view out anew, repaints and marks the document modified.
  void SetLogAxesView(LdBox edges);
  // The smallest and largest x (y) the log-axes mapping accepts.
  LdVec2 LogRangeX{0.1L, 10.0L};
  LdVec2 LogRangeY{0.1L, 10.0L};

  // ---- EPS picture file (eps_file.cpp, eps_primitives.cpp, eps_text.cpp,
  // eps_markers.cpp; the plain operations in eps_writer.h) ---------------------
  // Page size, points per pixel and dash lines from the screen's resolution
  // and the drawing area.
  void EpsPageSetup();
  // The file of frame `frame`: header, the window's body, trailer.
  bool WriteEpsFrame(TDC& dc, int frame);
  // "x y" of world point p through FramePoint and EpsPoint, coordinates
  // with 3 decimals; false (out untouched) when either is not a number.
  bool EpsPointText(LdVec2 p, std::string* out) const;
  // The path through pts[0..n], closed back to pts[0] with close; with
  // commands, 'M' moves and any other character draws. A point that is
  // not a number ends the run; the next one moves. Append to text, or
  // write it.
  void AppendEpsPath(std::string& text, const LdVec2* pts, int n, bool close, const char* commands) const;
  void EpsWritePath(const LdVec2* pts, int n, bool close);
  void EpsWriteCommandPath(const LdVec2* pts, int n, const char* commands);
  void EpsStrokeCommandPath(const LdVec2* pts, int n, ColorRef colour, int width, const char* commands);
  // Circles; a negative palette index means none.
  void EpsCircle(LdVec2 centre, long double radius, int width, int fillIndex, int outlineIndex, int fillMode);
  void EpsCirclePixels(int x, int y, int r, int width, int fillIndex, int outlineIndex, int fillMode);
  void EpsFillStrokeCircle(LdVec2 centre, long double radius, int width, ColorRef fill, ColorRef outline,
                           int fillMode);
  void EpsFillCircle(LdVec2 centre, long double radius, ColorRef fill, int fillMode);
  void EpsStrokeCircle(LdVec2 centre, long double radius, int width, ColorRef outline);
  void EpsRectPixels(int x, int y, int w, int h, bool noFill, ColorRef fill, int width, ColorRef outline, int radius,
                     int fillMode);
  // Marker shape 0..13 of half-size s pixels centred on world point p.
  void EpsMarker(LdVec2 p, int shape, int s, ColorRef colour);

  long double EpsPointsPerPixel = 0;
  LdVec2 EpsPageSize;
  char EpsDashPatterns[5][60] = {};
  LdVec2 EpsScale{0.0L, 0.0L};

  DECLARE_RESPONSE_TABLE(TDvkWing);

  // ---- grid and axes (grid_and_axes.cpp, axes.cpp, polar_grid.cpp) ---------------
  // The pass over the active output: rectangular grid, polar grid, dot
  // grid, x axis, y axis and, while OpaqueAxisText is clear, the axis
  // names. Its pens and brush live for the pass only. All of AxesShown,
  // GridDots and GridFlags zero: nothing, AxisRedrawPending kept; else it
  // ends by clearing AxisRedrawPending.
  void DrawGridAndAxes(TDC& dc);
  // Lines every tick spacing in the quadrants of GridFlags while GridRect
  // is set; every YLabelEvery-th (XLabelEvery-th) line is major.
  virtual void DrawRectGrid(TDC& dc, const TPen& gridPen, const TPen& thinPen, PenSpec gridSpec, PenSpec thinSpec);
  // A small plus at every grid node inside the view while GridDots is set.
  void DrawDotGrid(TDC& dc, const TPen& gridPen, PenSpec gridSpec);
  // An axis-parallel segment from a (lower end) to b, cut to AltViewBox
  // while UseAltViewBox; false when nothing of it is left in that range.
  bool ClampToAltViewBox(bool horizontal, LdVec2& a, LdVec2& b) const;
  // Line, arrowhead, ticks and (with XLabelsWithTicks) numbers of one axis.
  void DrawXAxis(TDC& dc, const TPen& axisPen, const TBrush& axisBrush, PenSpec axisSpec);
  void DrawYAxis(TDC& dc, const TPen& axisPen, const TBrush& axisBrush, PenSpec axisSpec);
  // Their shared parts: the line with its arrowhead and export comments,
  // and one segment in the picture file being written.
  void DrawAxisLine(TDC& dc, const TPen& axisPen, const TBrush& axisBrush, PenSpec axisSpec, LdVec2 p1, LdVec2 p2,
                    LdVec2 tip, LdVec2 direction, const char* name);
  void ExportAxisSegment(LdVec2 a, LdVec2 b, PenSpec axisSpec, std::optional<bool> texClampHorizontal);
  // The ticks and numbers of one axis: tick k at k x spacing from first to
  // last. A tick where ticks are drawn on linear axes, at the origin only
  // for the AxisChoice that draws this axis alone; a number at every
  // labelEvery-th tick, where numbers are drawn, but not at the origin when
  // the other axis passes there.
  struct AxisTickWalk {
    const char* name;  // of the export comments: "<name> begin", "<name> end"
    int64_t first, last;
    long double spacing;
    int16_t labelEvery;
    bool ticks, numbers;
    int aloneChoice;
    bool otherAxis;
  };
  // The tick font and the axis text colour are selected while it runs;
  // tick draws the tick at a coordinate in the axis pen, number the number
  // at it (first: the walk's first) outside the alternative view box on
  // logarithmic axes.
  void WalkAxisTicks(TDC& dc, const AxisTickWalk& walk, const TPen& axisPen,
                     const std::function<void(long double)>& tick,
                     const std::function<void(long double, bool first, ColorRef text, const ColorRef* background)>& number);
  // Circles every TickSpacing.x round the origin and PolarSectors rays,
  // only where the view can see them, while GridPolar is set.
  void DrawPolarGrid(TDC& dc, const TPen& gridPen, PenSpec gridSpec);
  // The angles under which the rectangle is seen from p, counter-clockwise
  // from *thetaMin to *thetaMax; true (0 to TwoPiD) when p lies in it,
  // edges included.
  static bool AngleRangeOfRect(const LdBox& r, LdVec2 p, long double* thetaMin, long double* thetaMax);
  // The least and greatest distance from p to the rectangle; the far
  // corner is chosen by the side of ViewCentre p lies on. True when the
  // least distance is below 1e-16.
  bool DistanceRangeOfRect(const LdBox& r, LdVec2 p, long double* rMin, long double* rMax) const;
  // The arc of the circle from angle theta1 counter-clockwise to theta2, or
  // the whole unfilled circle for a full turn. False when it was not drawn,
  // also when its pixel box lies beyond the device coordinate range.
  bool DrawCircleArc(TDC& dc, LdVec2 centre, long double r, long double theta1, long double theta2);
  // The whole pixels of a length meant to be whole: a product such as
  // 5 * 0.02 * 50 may come out just below 5.
  static int32_t WholePixels(long double pixels);
  // The farthest a box coordinate may lie from the drawing area.
  static constexpr long double DeviceCoordinateLimit = 268435456.0L;  // 2^28

  // ---- overrides ---------------------------------------------------------------
  // Drops the view history, then the base's.
  void Destroy(int retVal = 0) override;
  // The print layout's picture width when above 0, else the view's width
  // times the layout's interval factor.
  long double PrintWidth() override;

  // ---- fields --------------------------------------------------------------------
  int32_t LineWidthPx = 1;  // from LineThickness, by UpdateLineWidth
  LdVec3 PlaneNormal;       // the stored plane, after SetPlaneThrough
  long double PlaneConstant = 0.0L;

 private:
  void FreeViewHistory();
  // The view changed: the item layer and the window are out of date.
  void ViewChanged();
};
