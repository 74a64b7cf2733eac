// The 2D window's top layer: tick numbers, labels and the sketch over the
// cached item layer, and the live marks of the shown tool dialogs on the
// screen and in the EPS and SVG pictures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "graph/dvk_wint.h"
#include "items/sketch.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/trace_traj_dlg.h"
#include "traject/orbit_records.h"
#include "win2d/extremes_dlg.h"
#include "win2d/intersections_dlg.h"
#include "win2d/riemann_dlg.h"
#include "win2d/solid_dlgs.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win2d/zeros_dlg.h"
#include "win2d/tests/picture_exports.h"
#include "platform/testing/test_folder.h"

namespace {

// Counts DrawItemPoints calls, the Lagrange points' seam.
class PointsWin : public TPlot2Win {
 public:
  PointsWin() : TPlot2Win(nullptr, "semnome1.kv2") {}
  void DrawItemPoints(TDC& dc, int index) override { drawn.push_back(index); }
  std::vector<int16_t> drawn;
};

class OverlayLayerTest : public Plot2Test {
 protected:
  // The view -5..5 in both directions, without grid; axes as asked.
  TPlot2Win& MakeView(bool axes = false) {
    auto w = std::make_unique<PointsWin>();
    w->FormatVersion = 55;
    EXPECT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    w->UpdateView();
    w->SetViewExtents(0, 0, 5, 5, true);
    w->GridFlags = 0;
    if (!axes) w->AxesShown = 0;
    w->NumberOptions = 3;  // numbers on both axes
    // Marks in a colour of their own, not the background's.
    w->ColourIndexTable[1] = 4;
    w->ColourIndexTable[4] = 2;
    windows.push_back(std::move(w));
    return Win();
  }
  PointsWin& Points() { return static_cast<PointsWin&>(Win()); }
  // Both layers painted anew; the top one copied.
  TBitmap Top() {
    TPlot2Win& w = Win();
    w.InvalidateLayers(kItemLayer);
    TClientDC dc(w);
    TRect r{};
    w.Paint(dc, false, r);
    return *w.Layer(kTopLayer);
  }
  // Pixels in which the top layer differs from the item layer, in a box of
  // half-size h round a world point (the whole area for h < 0).
  int OverlayInk(const TBitmap& top, LdVec2 at = {0, 0}, int h = -1) {
    TPlot2Win& w = Win();
    const TBitmap& items = *w.Layer(kItemLayer);
    int x0 = 0, y0 = 0, x1 = kWidth - 1, y1 = kHeight - 1;
    if (h >= 0) {
      TPoint p;
      w.WorldToScreen(at, &p);
      x0 = std::max(0, p.x - h), x1 = std::min(kWidth - 1, p.x + h);
      y0 = std::max(0, p.y - h), y1 = std::min(kHeight - 1, p.y + h);
    }
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += top.GetPixel(x, y) != items.GetPixel(x, y);
    return n;
  }
  ColorRef MarkColour() { return Win().PaletteColor(Win().EffectiveColorIndex(Win().ColourIndexTable[1])); }
  TPoint Pixel(LdVec2 p) {
    TPoint px;
    Win().WorldToScreen(p, &px);
    return px;
  }

  // The exports through their commands.
  std::string Eps(const std::string& name) {
    EXPECT_TRUE(ExportEpsAtScaleOne(Win(), Path(name)));
    EXPECT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=" + name + ".png " + name), 0)
        << Read("run.log");
    return Read(name);
  }
  std::string Svg(const std::string& name) {
    EXPECT_TRUE(ExportSvgAtWindowSize(Win(), Path(name)));
    EXPECT_EQ(Run("xmllint --noout --nonet " + name), 0) << Read("run.log");
    EXPECT_EQ(Run("rsvg-convert -o " + name + ".png " + name), 0) << Read("run.log");
    return Read(name);
  }
  std::string Read(const std::string& name) { return ReadWholeFile(Path(name)); }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  static int Count(const std::string& text, const std::string& what) { return CountOccurrences(text, what); }
  static std::string Hex(ColorRef c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", static_cast<unsigned>(c & 0xFF), static_cast<unsigned>((c >> 8) & 0xFF),
                  static_cast<unsigned>((c >> 16) & 0xFF));
    return s;
  }

  TextLabel* Label(const char* text, LdVec2 at) {
    auto* l = new TextLabel;
    std::strncpy(l->text, text, sizeof l->text - 1);
    l->x = at.x;
    l->y = at.y;
    l->anchor = AnchorFree;
    l->style = 12;
    l->colour = ColorRef(0x0000C0);
    l->font.lfHeight = -16;
    l->font.lfWeight = FW_NORMAL;
    SetLogFontFace(&l->font, "DejaVu Sans");
    return l;
  }
  void Sketch(LdVec2 a, LdVec2 b) {
    auto* start = new SketchNode;
    RgbPenSpec pen;
    SetRgbPenSpec(&pen, ColorRef(0x00A000), 3, 0);
    SetSketchNodePen(*start, pen);
    start->sketchCode = kSketchStart;
    auto* p = new SketchNode;
    p->sketchCode = kSketchPoint;
    SetSketchNodePoint(*p, a);
    auto* q = new SketchNode;
    q->sketchCode = kSketchPoint;
    SetSketchNodePoint(*q, b);
    auto* end = new SketchNode;
    end->sketchCode = kSketchLast;
    SetSketchNodePoint(*end, b);
    start->next = p;
    p->next = q;
    q->next = end;
    Win().SketchHead = start;
    Win().SketchTail = end;
  }
  // x^2 - 1 with its zeros dialog showing the zero at -1.
  TZeroDlg& ZeroOfParabola() {
    AddItem(ItemKind::Explicit, {{1, "x^2-1"}});
    Win().InventoryChanged(1);
    EXPECT_TRUE(testhooks::SendCommand(&Win(), 707));
    auto* z = dynamic_cast<TZeroDlg*>(Win().ZerosDialog);
    EXPECT_NE(z, nullptr);
    return *z;
  }
  // The trace dialog on the only item, its point at the typed value, the
  // demonstrations clicked (271 secant, 272 tangent).
  testhooks::DialogDriver Trace(const char* value, std::initializer_list<int> boxes) {
    Win().InventoryChanged(1);
    EXPECT_TRUE(testhooks::SendCommand(&Win(), 708));
    testhooks::DialogDriver d(Win().TraceDialog);
    d.Type(211, value);
    d.Focus(211);
    d.PressKey(VK_RETURN);
    for (int id : boxes) d.Click(id);
    return d;
  }
};

// What the user puts on the window without a tool shows on the top layer
// and leaves the item layer as it was.
TEST_F(OverlayLayerTest, TicksLabelsAndSketchAreDrawnOverTheItems) {
  struct Case {
    const char* what;
    bool axes;
    std::function<void()> setUp;
    LdVec2 at;
    int half;
    bool ink;
  } cases[] = {
      {"nothing", false, [] {}, {0, 0}, -1, false},
      {"axes: their numbers", true, [] {}, {2, -0.3L}, 10, true},
      {"mouse label", false, [this] { Win().MouseTextList = Label("etiqueta", {1, 2}); },
       {1.5L, 1.8L}, 15, true},
      {"hidden mouse label", false,
       [this] {
         Win().MouseTextList = Label("etiqueta", {1, 2});
         Win().MouseTextList->shown = 0;
       },
       {0, 0}, -1, false},
      {"sketch", false, [this] { Sketch({-3, -3}, {-1, -3}); }, {-2, -3}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeView(c.axes);
    c.setUp();
    const TBitmap top = Top();
    if (c.ink)
      EXPECT_GT(OverlayInk(top, c.at, c.half), 0);
    else
      EXPECT_EQ(OverlayInk(top), 0);
  }
}

// The zero marker is an arrow standing above the zero with its tip on the
// axis; a found zero of a hidden dialog is not marked.
TEST_F(OverlayLayerTest, TheZeroIsMarkedByAnArrowDownOntoTheAxis) {
  MakeView();
  TZeroDlg& z = ZeroOfParabola();
  ASSERT_TRUE(z.Found);
  ASSERT_NEAR(static_cast<double>(z.Root), -1, 1e-9);
  TBitmap top = Top();
  const TPoint p = Pixel({-1, 0});
  const TBitmap& items = *Win().Layer(kItemLayer);
  EXPECT_EQ(top.GetPixel(p.x, p.y - 10), MarkColour());
  EXPECT_NE(items.GetPixel(p.x, p.y - 10), MarkColour());
  // Barbs near the tip, nothing below the axis.
  EXPECT_EQ(top.GetPixel(p.x - 3, p.y - 3), MarkColour());
  EXPECT_EQ(top.GetPixel(p.x + 3, p.y - 3), MarkColour());
  EXPECT_EQ(OverlayInk(top, {-1, -0.3L}, 4), 0);
  testhooks::DialogDriver(&z).Click(2);
  EXPECT_EQ(OverlayInk(Top()), 0);
}

// Screen markers only in view; EPS keeps zeros, extremes and intersections
// found outside it, but not the trace's point.
TEST_F(OverlayLayerTest, MarkersOutsideTheViewReachOnlyTheEps) {
  struct Case {
    const char* what;
    int command;
    std::function<void(TPlot2Win&, LdVec2)> place;
    bool epsOutside;
  } cases[] = {
      {"extreme", 709,
       [](TPlot2Win& w, LdVec2 p) {
         auto* e = dynamic_cast<TExtrDlg*>(w.ExtremesDialog);
         e->Found = 1;
         e->X = p.x;
         e->Y = p.y;
       },
       true},
      {"intersection", 710,
       [](TPlot2Win& w, LdVec2 p) {
         auto* x = dynamic_cast<TInterCCDlg*>(w.IntersectionsDialog);
         x->Status = 1;
         x->X = p.x;
         x->Y = p.y;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlot2Win& w = MakeView();
    AddItem(ItemKind::Explicit, {{1, "x^2-1"}});
    AddItem(ItemKind::Explicit, {{1, "x"}});
    w.InventoryChanged(1);
    ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
    c.place(w, {2, 3});
    EXPECT_GT(OverlayInk(Top(), {2, 3}, 8), 0);
    const std::string inView = Eps(std::string(c.what) + "_in.eps");
    const std::string svgIn = Svg(std::string(c.what) + "_in.svg");
    c.place(w, {20, 3});
    EXPECT_EQ(OverlayInk(Top()), 0);
    const std::string outside = Eps(std::string(c.what) + "_out.eps");
    const std::string svgOut = Svg(std::string(c.what) + "_out.svg");
    c.place(w, {20, 3});
    auto* d = c.command == 709 ? w.ExtremesDialog : w.IntersectionsDialog;
    testhooks::DialogDriver(d).Click(2);
    const std::string none = Eps(std::string(c.what) + "_none.eps");
    const std::string svgNone = Svg(std::string(c.what) + "_none.svg");
    EXPECT_GT(inView.size(), none.size());
    EXPECT_EQ(outside.size() > none.size(), c.epsOutside);
    EXPECT_GT(Count(svgIn, Hex(MarkColour())), Count(svgNone, Hex(MarkColour())));
    EXPECT_EQ(Count(svgOut, Hex(MarkColour())), Count(svgNone, Hex(MarkColour())));
  }
}

// The osculating circle: only with the tangent demonstration, a Taylor
// degree of 2 or more and a curvature; never in the picture files.
TEST_F(OverlayLayerTest, TheOsculatingCircleNeedsTangentDegreeAndCurvature) {
  struct Case {
    const char* what;
    const char* x;
    const char* y;
    std::initializer_list<int> boxes;
    int degree;  // combo position
    bool circle;
  } cases[] = {
      {"ellipse, tangent, degree 2", "2cos(t)", "sin(t)", {272}, 2, true},
      {"ellipse, tangent, degree 1", "2cos(t)", "sin(t)", {272}, 1, false},
      {"ellipse, secant", "2cos(t)", "sin(t)", {271}, 2, false},
      {"line, tangent, degree 2", "2+t", "t", {272}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlot2Win& w = MakeView();
    const int i = AddItem(ItemKind::Parametric, {{0, c.x}, {1, c.y}});
    w.Item(i).rangeLo[0] = -3.14159L;
    w.Item(i).rangeHi[0] = 3.14159L;
    testhooks::DialogDriver d = Trace("0", c.boxes);
    Top();
    d.Select(298, c.degree);
    // A new degree repaints the top layer when it may change the circle.
    EXPECT_EQ(w.LayerUpToDate[kTopLayer], !w.TraceDialog->TangentShown());
    ASSERT_EQ(w.TraceDialog->TaylorDegree(), c.degree);
    // The ellipse's circle of curvature at (2, 0) has its centre at
    // (1.5, 0) and radius 0.5: (1.5, 0.5) lies on it, clear of the curve.
    const TBitmap top = Top();
    EXPECT_EQ(OverlayInk(top, {1.5L, 0.5L}, 2) > 0, c.circle);
    if (c.circle) {
      const std::string eps = Eps("circle.eps"), svg = Svg("circle.svg");
      d.Select(298, 1);
      EXPECT_EQ(eps, Eps("nocircle.eps"));
      EXPECT_EQ(svg, Svg("nocircle.svg"));
    }
    d.Click(2);
  }
}

// The secant and tangent of a graph are lines across the view; those of a
// curve are arrows when their tip is in view.
TEST_F(OverlayLayerTest, GraphsGetFullLinesAndCurvesArrows) {
  struct Case {
    const char* what;
    uint16_t kind;
    const char* f;
    const char* g;
    int box;
    LdVec2 onIt;   // a point of the demonstration
    LdVec2 beyond; // on its line, past the arrow's tip
    bool line;
  } cases[] = {
      // y = x^2 at 1: the tangent y = 2x - 1.
      {"graph tangent", ItemKind::Explicit, "x^2", "", 272, {0.5L, 0}, {-1.5L, -4}, true},
      // The unit circle at t = 0: the tangent (0, 1) from (1, 0).
      {"curve tangent", ItemKind::Parametric, "cos(t)", "sin(t)", 272, {1, 0.5L}, {1, -2.5L}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlot2Win& w = MakeView();
    const int i = c.kind == ItemKind::Explicit ? AddItem(c.kind, {{1, c.f}}) : AddItem(c.kind, {{0, c.f}, {1, c.g}});
    w.Item(i).rangeLo[0] = -3;
    w.Item(i).rangeHi[0] = 3;
    testhooks::DialogDriver d = Trace(c.kind == ItemKind::Explicit ? "1" : "0", {c.box});
    const TBitmap top = Top();
    const ColorRef tangent = w.PaletteColor(w.EffectiveColorIndex(w.ColourIndexTable[4]));
    const TPoint a = Pixel(c.onIt), b = Pixel(c.beyond);
    int near = 0, far = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        near += top.GetPixel(a.x + dx, a.y + dy) == tangent;
        far += top.GetPixel(b.x + dx, b.y + dy) == tangent;
      }
    EXPECT_GT(near, 0);
    EXPECT_EQ(far > 0, c.line);
    d.Click(2);
  }
}

// With the Riemann dialog and "visualizar" on, strips need a sum kind.
TEST_F(OverlayLayerTest, RiemannStripsNeedASumKind) {
  for (bool kind : {false, true}) {
    SCOPED_TRACE(kind);
    TPlot2Win& w = MakeView();
    AddItem(ItemKind::Explicit, {{1, "2"}});
    w.InventoryChanged(1);
    ASSERT_TRUE(testhooks::SendCommand(&w, 721));
    testhooks::DialogDriver d(w.Riemann());
    if (kind) d.Click(271);
    d.Click(277);
    d.Type(211, "-4");
    d.Type(212, "4");
    d.Type(213, "4");
    d.Click(761);
    ASSERT_TRUE(w.RiemannOptions[6]);
    EXPECT_EQ(OverlayInk(Top(), {-2, 1}, 5) > 0, kind);
    d.Click(2);
  }
}

// Lagrange points: shown polynomial items while in Lagrange mode, or with
// their points always visible.
TEST_F(OverlayLayerTest, LagrangePointsOfShownPolynomials) {
  struct Case {
    const char* what;
    uint16_t mouseMode;
    uint8_t polynomial, visible, pointsShown;
    bool drawn;
  } cases[] = {
      {"Lagrange mode", 126, 1, 1, 0, true},  {"points always shown", 0, 1, 1, 1, true},
      {"neither", 0, 1, 1, 0, false},         {"hidden item", 126, 1, 0, 1, false},
      {"plain explicit", 126, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlot2Win& w = MakeView();
    AddItem(ItemKind::Explicit, {{1, "x"}});
    const int i = AddItem(ItemKind::Explicit, {{1, "x^2"}});
    w.Item(i).polynomialFlag = c.polynomial;
    w.Item(i).visible = c.visible;
    w.Item(i).flag55 = c.pointsShown;
    w.MouseMode = c.mouseMode;
    Top();
    EXPECT_EQ(Points().drawn, c.drawn ? std::vector<int16_t>{static_cast<int16_t>(i)} : std::vector<int16_t>{});
  }
}

// The labels and markers reach both picture files.
TEST_F(OverlayLayerTest, PicturesHoldTheLabelsAndTheZeroMarker) {
  TPlot2Win& w = MakeView(true);
  w.MouseTextList = Label("etiqueta", {1, 2});
  TZeroDlg& z = ZeroOfParabola();
  ASSERT_TRUE(z.Found);
  const std::string eps = Eps("pic.eps"), svg = Svg("pic.svg");
  EXPECT_NE(eps.find("etiqueta"), std::string::npos);
  EXPECT_NE(svg.find("etiqueta"), std::string::npos);
  EXPECT_GT(Count(svg, Hex(MarkColour())), 0);
  testhooks::DialogDriver(&z).Click(2);
  EXPECT_LT(Eps("nozero.eps").size(), eps.size());
}

// Marks whose table entry holds the background's colour (as every entry
// does in a window without defaults) are drawn in a colour that shows.
TEST_F(OverlayLayerTest, MarksInTheBackgroundColourStillShowInPictures) {
  TPlot2Win& w = MakeView();
  w.ColourIndexTable[1] = w.ColourIndexTable[0];
  TZeroDlg& z = ZeroOfParabola();
  ASSERT_TRUE(z.Found);
  const std::string background = Hex(w.BackgroundColor());
  const std::string svg = Svg("zero.svg");
  testhooks::DialogDriver(&z).Click(2);
  const std::string none = Svg("none.svg");
  EXPECT_GT(svg.size(), none.size());
  EXPECT_EQ(Count(svg, background), Count(none, background));
}

// The arc of a surface of revolution: the item again, wider, over the
// dialog's limits only; the item keeps its interval and width.
TEST_F(OverlayLayerTest, TheRevolutionArcWidensTheItemBetweenItsLimits) {
  struct Case {
    const char* from;
    const char* to;
    bool arc;
  } cases[] = {{"-2", "2", true}, {"2", "-2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.to);
    TPlot2Win& w = MakeView();
    const int i = AddItem(ItemKind::Explicit, {{1, "1"}});
    w.Item(i).rangeLo[0] = -4;
    w.Item(i).rangeHi[0] = 4;
    w.Item(i).rangeLocked = 1;
    auto* s = new TSurfDlg(w);
    w.SurfaceDialog = s;
    ASSERT_TRUE(s->Create());
    s->Show(SW_SHOW);
    testhooks::DialogDriver d(s);
    d.Type(211, c.from);
    d.Type(212, c.to);
    const int16_t width = w.Item(i).pen.width;
    const TBitmap top = Top();
    EXPECT_EQ(OverlayInk(top, {0, 1}, 3) > 0, c.arc);
    EXPECT_EQ(OverlayInk(top, {3, 1}, 3), 0);
    EXPECT_EQ(w.Item(i).rangeLo[0], -4);
    EXPECT_EQ(w.Item(i).rangeHi[0], 4);
    EXPECT_EQ(w.Item(i).pen.width, width);
  }
}

// The trajectory trace: a dot at the point and the field vector from it
// with its head, while the dialog is shown.
TEST_F(OverlayLayerTest, TheTracedTrajectoryShowsItsPointAndVector) {
  TPlot2Win& w = MakeView();
  AddItem(ItemKind::Flow, {{0, "-y"}, {1, "x"}});
  NewFlowOrbit(w, 0, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 10);
  w.CmTrajectoryTrace();
  ASSERT_NE(w.TrajectoryTraceDialog, nullptr);
  const TrajectoryTraceState& s = w.TrajectoryTraceDialog->State();
  ASSERT_TRUE(s.PointValid);
  const LdVec2 p{s.Point.x, s.Point.y}, v{s.DrawnVector.x, s.DrawnVector.y};
  ASSERT_NEAR(static_cast<double>(std::hypot(v.x, v.y)), 1, 1e-9);
  TBitmap top = Top();
  EXPECT_GT(OverlayInk(top, p, 2), 0);
  EXPECT_GT(OverlayInk(top, {p.x + v.x / 2, p.y + v.y / 2}, 1), 0);
  EXPECT_GT(OverlayInk(top, {p.x + v.x, p.y + v.y}, 2), 0);
  // Nothing beyond the tip.
  EXPECT_EQ(OverlayInk(top, {p.x + 2 * v.x, p.y + 2 * v.y}, 3), 0);
  testhooks::DialogDriver(w.TrajectoryTraceDialog).Click(2);
  EXPECT_EQ(OverlayInk(Top()), 0);
}

}  // namespace
