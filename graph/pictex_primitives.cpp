// What the drawing sites write while a PicTeX file is open: lines, rules,
// dash settings, plot commands, point marks, texts, arrows, the frame and
// comments. Points are world points, mapped through FramePoint.
#include <cmath>
#include <cstdio>
#include <string>

#include "graph/dvk_wing.h"
#include "shell/helpers.h"

namespace {

// TeXPlotPoint writes the plot text out in pieces once it comes within 100 characters of this
// size, so a run of points has no length limit.
constexpr size_t kPlotBufferSize = 64000;

bool Finite(LdVec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string Fixed(long double v, int width, int decimals) { return TDvkWing::FixedText(v, width, decimals); }

}  // namespace

// Writes nothing for a line whose width and height add up to less than a fifth of a pixel. A line
// parallel to an axis becomes a rule, any other a two-point plot.
void TDvkWing::TeXLine(LdVec2 p1, LdVec2 p2, int32_t dots) {
  if (!Finite(p1) || !Finite(p2)) return;
  const long double dx = std::fabs(p1.x - p2.x), dy = std::fabs(p1.y - p2.y);
  if (5.0L * (dx + dy) < UnitsPerPixel.x) return;
  if (dots > 0) ExportWriteLine("\\setdots <" + std::to_string(dots) + "pt>");
  if (dx < 1e-16L || dy < 1e-16L) {
    // With the view test on, TeXRule drops the whole rule if either end is out of view; the sloped
    // branch has no such test.
    TeXRule(p1, p2, true);
  } else {
    const LdVec2 a = FramePoint(p1), b = FramePoint(p2);
    ExportWriteLine("\\plot " + TeXNumber(a.x) + " " + TeXNumber(a.y) + " " + TeXNumber(b.x) + " " +
                    TeXNumber(b.y) + " /");
  }
  // The dot setting lasts until changed in TeX, so it is taken back here or the following lines
  // would be dotted too.
  if (dots >= 1) ExportWriteLine("\\setsolid");
}

namespace {

// Expects points already in frame coordinates and does no mapping of its own.
std::string RuleLine(const TDvkWing& w, LdVec2 a, LdVec2 b) {
  return "\\putrule from " + w.TeXNumber(a.x) + " " + w.TeXNumber(a.y) + " to " + w.TeXNumber(b.x) + " " +
         w.TeXNumber(b.y);
}

}  // namespace

void TDvkWing::TeXRule(LdVec2 p1, LdVec2 p2, bool inViewTest) {
  if (!Finite(p1) || !Finite(p2)) return;
  if (inViewTest && (!IsInView(p1) || !IsInView(p2))) return;
  ExportWriteLine(RuleLine(*this, FramePoint(p1), FramePoint(p2)));
}

// A style below 1 writes nothing, even when solid is set. Styles above 4 fall back to setsolid.
void TDvkWing::TeXSetDash(int16_t style, bool solid) {
  if (style < 1) return;
  const char* text = "setsolid";
  if (!solid) {
    switch (style) {
      case 1: text = "setdots<2pt>"; break;
      case 2: text = "setdashes"; break;
      case 3: text = "setdashpattern<3pt,2pt,10pt,2pt>"; break;
      case 4: text = "setdashpattern<3pt,2pt,10pt,2pt,3pt,2pt>"; break;
      default: break;
    }
  }
  ExportWriteLine(std::string("\\") + text);
}

// The sequence frame in frame coordinates, like the preamble's corners; a
// single picture along the view's edges.
void TDvkWing::TeXFrame() {
  if (!PrintLayout.PrintFrame) return;
  LdVec2 c[5];
  // These corners are frame coordinates already, so they go straight to RuleLine; TeXRule would
  // map them a second time.
  if (TeXFrameCount > 1) {
    const LdVec2 f = FrameHalfSize;
    c[0] = {-f.x, f.y};
    c[1] = {-f.x, -f.y};
    c[2] = {f.x, -f.y};
    c[3] = {f.x, f.y};
    c[4] = c[0];
    for (int i = 0; i < 4; ++i) ExportWriteLine(RuleLine(*this, c[i], c[i + 1]));
    return;
  }
  const LdBox& b = ViewBox;
  c[0] = {b.xmin, b.ymax};
  c[1] = {b.xmin, b.ymin};
  c[2] = {b.xmax, b.ymin};
  c[3] = {b.xmax, b.ymax};
  c[4] = c[0];
  for (int i = 0; i < 4; ++i) TeXRule(c[i], c[i + 1], false);
}

// Only fills the buffer. Nothing reaches the file before TeXEndPlot or a flush in TeXPlotPoint, so
// a run that turns out too short can still be dropped.
void TDvkWing::TeXBeginPlot() {
  if (!TeXMode) return;
  TeXPlotBuffer = "\\plot \r\n";
  TeXPlotCount = 0;
  TeXPlotBroken = false;
}

// A point that is not finite splits the run: A, B, NaN, C, D gives one plot through A and B and
// another through C and D. Several bad points in a row end the run only once.
void TDvkWing::TeXPlotPoint(LdVec2 p) {
  if (!TeXMode) return;
  if (!Finite(p)) {
    // TeX cannot read such a number: the run ends here, and the next
    // point starts a new one.
    if (!TeXPlotBroken) {
      TeXEndPlot();
      // Set after TeXEndPlot, which clears the flag itself.
      TeXPlotBroken = true;
    }
    return;
  }
  if (TeXPlotBroken) TeXBeginPlot();
  const LdVec2 q = FramePoint(p);
  TeXPlotBuffer += TeXNumber(q.x) + " " + TeXNumber(q.y) + "\r\n";
  ++TeXPlotCount;
  // The count is kept across this flush, so TeXEndPlot still sees more than one point and writes
  // the closing slash.
  if (TeXPlotBuffer.size() + 100 > kPlotBufferSize) {
    ExportWrite(TeXPlotBuffer);
    TeXPlotBuffer.clear();
  }
}

// A run of no points or one point is discarded, since it has no segment to draw. After a break the
// run is already closed and there is nothing left to write.
void TDvkWing::TeXEndPlot() {
  if (!TeXMode) return;
  if (!TeXPlotBroken) {
    TeXPlotBuffer += "/\r\n";
    if (TeXPlotCount > 1) ExportWrite(TeXPlotBuffer);
  }
  TeXPlotBuffer.clear();
  TeXPlotCount = 0;
  TeXPlotBroken = false;
}

// n is the index of the last point, not the number of points: the array must hold n + 1 entries.
void TDvkWing::TeXPolyline(const LdVec2* points, int n) {
  if (!TeXMode) return;
  TeXBeginPlot();
  for (int i = 0; i <= n; ++i) TeXPlotPoint(points[i]);
  TeXEndPlot();
}

// Segment i joins pts[i - 1] to pts[i], so pts needs n + 1 points. Neighbouring selected segments
// share one plot: with 1, 2 and 4 selected, points 0, 1, 2 form one run and points 3, 4 the next.
// RunParityBuffer is overwritten on each call and limits n.
void TDvkWing::TeXVisibleSegments(const LdVec2* pts, const uint8_t* flags, int n, int mode) {
  if (!TeXMode || n < 1 || n > RunParityCapacity) return;
  ComputeRunParity(RunParityBuffer, flags, n);
  bool open = false;
  for (int i = 1; i <= n; ++i) {
    if (SegmentSelected(RunParityBuffer, i, mode)) {
      if (!open) {
        TeXBeginPlot();
        TeXPlotPoint(pts[i - 1]);
        open = true;
      }
      TeXPlotPoint(pts[i]);
    } else if (open) {
      TeXEndPlot();
      open = false;
    }
  }
  if (open) TeXEndPlot();
}

namespace {

// Sizes 1 and 2 take the smallest circle, 3 and 4 the middle one, larger ones full size. Below 1
// the mark is a plain dot and open has no effect.
const char* PointMark(int32_t size, bool open) {
  if (size < 1) return "\\fiverm .";
  if (size <= 2) return open ? "$\\scriptscriptstyle\\circ$" : "$\\scriptscriptstyle\\bullet$";
  if (size <= 4) return open ? "$\\scriptstyle\\circ$" : "$\\scriptstyle\\bullet$";
  return open ? "$\\circ$" : "$\\bullet$";
}

}  // namespace

void TDvkWing::TeXPutPointMark(LdVec2 p, int32_t size, bool open) {
  if (!Finite(p)) return;
  const LdVec2 q = FramePoint(p);
  if (TeXFrameCount > 1) {
    // In a sequence the mark shrinks or grows with the frame: size 4 at a FrameScale of 0.6 gives
    // 2.4, cut to 2. The result is held between 1 and the largest int32_t, so the conversion
    // cannot overflow.
    const long double scaled = std::trunc(size * FrameScale);
    size = scaled >= 1 ? (scaled < 2147483647.0L ? static_cast<int32_t>(scaled) : 2147483647) : 1;
  }
  ExportWriteLine(std::string("\\put {") + PointMark(size, open) + "} at " + TeXNumber(q.x) + " " +
                  TeXNumber(q.y));
}

// Opens a list that TeXMultiputPoint fills and TeXEndMultiput closes with a slash. The size steps
// differ from those of PointMark, and the size is not scaled in a sequence.
void TDvkWing::TeXBeginMultiput(int32_t size) {
  if (!TeXMode) return;
  const char* mark = size < 2 ? "." : size <= 3 ? "$\\scriptstyle\\bullet$" : "$\\bullet$";
  ExportWriteLine(std::string("\\multiput {") + mark + "} at");
}

void TDvkWing::TeXMultiputPoint(LdVec2 p) {
  if (!Finite(p)) return;
  const LdVec2 q = FramePoint(p);
  ExportWriteLine(TeXNumber(q.x) + " " + TeXNumber(q.y));
}

void TDvkWing::TeXEndMultiput() {
  if (TeXMode) ExportWriteLine("/");
}

// With literal off, backslashes and braces pass through, so TeX commands in the text keep working.
// A null text gives an empty string.
std::string TDvkWing::TeXEscape(const char* text, bool math, bool literal) {
  std::string out;
  for (const char* s = text ? text : ""; *s; ++s) {
    const char c = *s;
    // Plain TeX and LaTeX alike, in LaTeX's default font encoding: its text
    // fonts have no backslash, braces, straight quote, < or > (< prints as
    // an inverted exclamation mark).
    if (literal && (c == '{' || c == '}' || c == '\\')) {
      // The blank after \backslash ends the command name; without it a following letter would be
      // read as part of the name. In text mode a\b becomes a$\backslash $b.
      const char* symbol = c == '{' ? "\\{" : c == '}' ? "\\}" : "\\backslash ";
      out += math ? symbol : std::string("$") + symbol + "$";
    } else if (literal && c == '"') {
      out += math ? "\\hbox{\\tt\\char34}" : "{\\tt\\char34}";
    } else if (literal && !math && (c == '<' || c == '>')) {
      out += std::string("$") + c + "$";
    } else if (c == '#' || c == '$' || c == '%' || c == '&') {
      // Escaped in math mode too, so a dollar sign in the text cannot close the formula that
      // TeXPutText opens.
      out += '\\';
      out += c;
    } else if (!math && c == '_') {
      // In math mode the underscore and the caret stay as they are and make subscripts and
      // superscripts.
      out += "\\_";
    } else if (!math && c == '^') {
      // The empty group gives the accent nothing to sit on, so it prints alone instead of over the
      // next letter.
      out += "\\^{}";
    } else if (!math && c == '~') {
      out += "\\~{}";
    } else {
      out += c;
    }
  }
  return out;
}

// placement goes in unchanged between the text and the position, and a null one is left out.
void TDvkWing::TeXPutText(const char* text, const char* placement, LdVec2 p, bool math, bool literal) {
  if (!Finite(p)) return;
  const LdVec2 q = FramePoint(p);
  std::string line = "\\put {";
  if (math) line += "$";
  line += TeXEscape(text, math, literal);
  if (math) line += "$";
  line += "} ";
  line += placement ? placement : "";
  line += " at " + TeXNumber(q.x) + " " + TeXNumber(q.y);
  ExportWriteLine(line);
}

// d is the direction, t the tip and L the head length in world units.
void TDvkWing::TeXArrow(LdVec2 d, LdVec2 t, long double L, bool filled) {
  if (!Finite(d) || !Finite(t) || !std::isfinite(L)) return;
  const long double len = std::hypot(d.x, d.y);
  // The direction is cut to one pixel in length, so the command draws hardly more than the head
  // and adds no visible shaft.
  if (len > 0) d = {d.x * UnitsPerPixel.x / len, d.y * UnitsPerPixel.x / len};
  if (filled) {
    LdVec2 a, b;
    if (!ArrowheadVectors(d, L, &a, &b)) return;
    const LdVec2 corners[3] = {t, {t.x + a.x, t.y + a.y}, {t.x + b.x, t.y + b.y}};
    // A triangle that cannot be shaded between a lower and an upper boundary is tried again
    // between a left and a right one.
    if (!TeXShade(corners, 3, true, 0)) TeXShade(corners, 3, false, 0);
  }
  const long double half = TeXFrameCount > 1 ? FrameHalfSize.x : HalfExtents.x;
  // World length to centimetres: with a half width of 10 and a picture 12 cm wide, L = 0.5 gives
  // 0.5 * 12 / 20 = 0.3 cm.
  const long double H = L * TeXPictureWidth / (2.0L * half);
  const LdVec2 from = FramePoint({t.x - d.x, t.y - d.y}), to = FramePoint(t);
  ExportWriteLine("\\arrow <" + Fixed(H, 5, 3) + "cm> [" + Fixed(TeXArrowShape, 5, 3) + "," +
                  Fixed(ArrowWidthRatio, 5, 3) + "] from " + Fixed(from.x, 7, 5) + " " + Fixed(from.y, 7, 5) +
                  " to " + Fixed(to.x, 7, 5) + " " + Fixed(to.y, 7, 5));
}

// The percent sign starts a comment in both PostScript and TeX, but only to the end of the line,
// so text must be a single line.
void TDvkWing::ExportComment(const char* text) {
  if (EpsMode || TeXMode) ExportWriteLine(std::string("% ") + (text ? text : ""));
}
