// The freehand sketch as a user draws and erases it with the mouse, in the
// document, in the picture files and with the printer's and metafile's
// pens; damaged sketches from documents.
#include <cstring>
#include <string>
#include <vector>

#include "interp/number_lists.h"
#include "items/tests/segment_test_win.h"
#include "shell/binary_io.h"
#include "shell/helpers.h"

namespace {

// One queued mouse message: its kind, the client pixel it happens at, and the buttons held, which
// is 0 for a release.
struct Step {
  TMessage::Kind kind;
  TPoint at;
  unsigned buttons;
};

// Drives the window through its own mouse handler and reads the result back from the node list,
// the painted pixels or the exported files. Client pixels map to world units as x = (px - 250) /
// 50 and y = (250 - py) / 50 until a test changes the view, so pixel 100 is world x = -3.
class SketchTest : public SegmentFixture {
 protected:
  void SetUp() override {
    SegmentFixture::SetUp();
    win->mode = SegmentTestWin::Drawing;
    // The default sketch colour is the background's grey.
    win->ColourIndexTable[13] = 12;
    // This first paint builds the layers, so setting draws to zero afterwards lets a test prove
    // that a stroke did not redraw the items.
    win->Invalidate(false);
    testhooks::PaintToBitmap(win.get());
    win->draws = 0;
  }
  // A press at `press` in the window's mouse mode, the steps queued as
  // the desktop delivers them while the press is handled.
  void Stroke(TPoint press, const std::vector<Step>& steps) {
    // The steps must be queued before the press, because the stroke is followed inside the press
    // handler. The final ProcessMessages handles whatever the handler left in the queue.
    for (const Step& s : steps) testhooks::PostMouse(win.get(), s.kind, s.at.x, s.at.y, s.buttons);
    testhooks::PumpAtNextPoll();
    win->EvLButtonDown(MK_LBUTTON, press);
    testhooks::ProcessMessages();
  }
  void Click(TPoint at) { Stroke(at, {{TMessage::LButtonUp, at, 0}}); }
  // Move and release share one position, so the list gets four nodes: the start with the pen, the
  // press, the move and the last node, with codes 0, 1, 1, 2.
  void Line(TPoint from, TPoint to) {
    Stroke(from, {{TMessage::MouseMove, to, MK_LBUTTON}, {TMessage::LButtonUp, to, 0}});
  }
  std::vector<uint16_t> Codes() {
    std::vector<uint16_t> codes;
    for (SketchNode* n = win->SketchHead; n; n = n->next) codes.push_back(n->sketchCode);
    return codes;
  }
  TBitmap Shown() {
    win->Invalidate(false);
    return testhooks::PaintToBitmap(win.get());
  }
  // Looked up at the time of the call, so it follows a change of table entry 13. A test that
  // changes the entry must keep the earlier colour itself.
  ColorRef SketchColour() { return win->PaletteColor(win->ColourIndexTable[13]); }
  // A node for crafted sketches.
  SketchNode* Node(uint16_t code, LdVec2 p = {}) {
    auto* n = new SketchNode;
    n->sketchCode = code;
    SetSketchNodePoint(*n, p);
    return n;
  }
  // A start node carries a pen in its data instead of a point. Its code is not set here; the tests
  // count on a new node having code 0.
  SketchNode* Start(ColorRef colour, int16_t width = 1) {
    auto* n = new SketchNode;
    RgbPenSpec pen;
    SetRgbPenSpec(&pen, colour, width, 0);
    SetSketchNodePen(*n, pen);
    return n;
  }
  // Takes ownership: the nodes go into the window's list, and a later ClearSketch frees them. The
  // old sketch is freed first, and an empty vector leaves head and tail null. Layer 0 is marked
  // stale because no mouse code ran to do it.
  void SetSketch(std::vector<SketchNode*> nodes) {
    ClearSketch(*win);
    // Written as i + 1 < size because size() - 1 would wrap round for an empty vector.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->next = nodes[i + 1];
    win->SketchHead = nodes.empty() ? nullptr : nodes.front();
    win->SketchTail = nodes.empty() ? nullptr : nodes.back();
    win->InvalidateLayers(0);
  }
  // Counts pixels of exactly this colour in rows y0 up to but not including y1, over the full
  // width of 501.
  int CountColour(const TBitmap& b, ColorRef c, int y0 = 0, int y1 = 501) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 501; ++x) n += b.GetPixel(x, y) == c;
    return n;
  }
};

TEST_F(SketchTest, AStrokeKeepsItsPointsAndShowsInTheTopLayerOnly) {
  Stroke({100, 100}, {{TMessage::MouseMove, {150, 100}, MK_LBUTTON},
                      {TMessage::MouseMove, {200, 100}, MK_LBUTTON},
                      {TMessage::LButtonUp, {200, 100}, 0}});
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{0, 1, 1, 1, 2}));
  // The start node is reported as well: start, press, two moves and last make five calls.
  EXPECT_EQ(win->pointsAdded, 5);
  EXPECT_FALSE(win->HasCapture());
  const RgbPenSpec pen = SketchNodePen(*win->SketchHead);
  EXPECT_EQ(pen.color, SketchColour());
  EXPECT_EQ(pen.width, 1);
  EXPECT_EQ(pen.style, 0);
  // The head holds the pen and the node after it the press at 100, so the third node is the first
  // move, at 150.
  const LdVec2 second = SketchNodePoint(*win->SketchHead->next->next);
  EXPECT_EQ(PixelOf(second).x, 150);
  EXPECT_EQ(PixelOf(second).y, 100);
  // What the stroke painted on the surface, without a paint.
  const TBitmap surface = testhooks::SurfaceToBitmap(win.get());
  for (int x = 100; x < 200; x += 10) EXPECT_EQ(surface.GetPixel(x, 100), SketchColour()) << x;
  EXPECT_EQ(win->draws, 0);
  const TBitmap shown = Shown();
  EXPECT_EQ(shown.GetPixel(175, 100), SketchColour());
  // Still zero after a full paint: the stroke made only the sketch's layer stale, and the items'
  // layer was reused.
  EXPECT_EQ(win->draws, 0);
}

TEST_F(SketchTest, AClickDrawsNothingAndAMonochromeStrokeIsBlack) {
  const TBitmap before = Shown();
  Stroke({100, 100}, {{TMessage::LButtonUp, {100, 100}, 0}});
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{0, 1, 2}));
  // Compared with the count before the click rather than with zero, so other parts of the picture
  // may have the same colour.
  EXPECT_EQ(CountColour(Shown(), SketchColour()), CountColour(before, SketchColour()));
  ClearSketch(*win);
  win->Monochrome = true;
  Line({100, 100}, {200, 150});
  EXPECT_EQ(SketchNodePen(*win->SketchHead).color, 0u);
  win->Monochrome = false;
}

TEST_F(SketchTest, AfterAZoomAStrokeLeavingTheViewBreaksAtItsEdge) {
  // World x = -3, -1, 0, 1, 3 at y = 0.
  Stroke({100, 250}, {{TMessage::MouseMove, {200, 250}, MK_LBUTTON},
                      {TMessage::MouseMove, {250, 250}, MK_LBUTTON},
                      {TMessage::MouseMove, {300, 250}, MK_LBUTTON},
                      {TMessage::MouseMove, {400, 250}, MK_LBUTTON},
                      {TMessage::LButtonUp, {400, 250}, 0}});
  // Start, press, four moves and last.
  ASSERT_EQ(Codes().size(), 7u);
  // Twice as close: -3 and 3 leave the view, the segments to them go.
  win->SetViewCentre({0, 0}, 2.5L);
  win->UpdateView();
  const TBitmap shown = Shown();
  for (const long double x : {-0.9L, 0.0L, 0.9L})
    EXPECT_EQ(shown.GetPixel(PixelOf({x, 0}).x, 250), SketchColour()) << x;
  // These lie in view but on the segments from -3 to -1 and from 1 to 3. Such a segment is dropped
  // whole, not clipped at the edge.
  for (const long double x : {-2.0L, -1.2L, 1.2L, 2.0L})
    EXPECT_NE(shown.GetPixel(PixelOf({x, 0}).x, 250), SketchColour()) << x;
  // In SVG the part inside is one path of the three points in view.
  ExportSvg("zoom.svg");
  char hex[8];
  ColorToHex(SketchColour(), hex, sizeof hex);
  std::vector<WrittenPath> strokes;
  for (const WrittenPath& p : SvgPaths(File("zoom.svg")))
    if (p.colour == hex) strokes.push_back(p);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].points, 3);
}

TEST_F(SketchTest, AClickNearAStrokeErasesItAndTheNextStrokeKeepsItsColour) {
  Line({100, 100}, {300, 100});
  const ColorRef first = SketchColour();
  // Only later strokes take the new colour; the first one keeps the pen stored in its start node.
  win->ColourIndexTable[13] = 9;
  Line({100, 300}, {300, 300});
  const ColorRef second = SketchColour();
  ASSERT_NE(first, second);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{0, 1, 1, 2, 0, 1, 1, 2}));
  win->mode = SegmentTestWin::Eraser;
  // Not near: nothing changes.
  Click({200, 110});
  EXPECT_EQ(Codes().size(), 8u);
  EXPECT_EQ(win->sketchChanges, 0);
  // Two pixels below the line and 100 pixels from its nearest node, so nearness is measured to the
  // segment, not to the nodes. Ten pixels away, as in the click before, is too far.
  Click({200, 102});
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{0, 1, 1, 2}));
  EXPECT_EQ(SketchNodePen(*win->SketchHead).color, second);
  EXPECT_EQ(win->sketchChanges, 1);
  const TBitmap shown = Shown();
  EXPECT_EQ(shown.GetPixel(200, 300), second);
  EXPECT_NE(shown.GetPixel(200, 100), first);
  // The last stroke: the list is empty.
  Click({200, 298});
  EXPECT_EQ(win->SketchHead, nullptr);
  EXPECT_EQ(win->SketchTail, nullptr);
  EXPECT_EQ(win->sketchChanges, 2);
}

TEST_F(SketchTest, ALostCaptureEndsTheStrokeWithALastNode) {
  // The capture goes after the move's node; no release ever comes.
  win->loseCaptureAt = 3;
  Stroke({100, 100}, {{TMessage::MouseMove, {150, 120}, MK_LBUTTON}});
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{0, 1, 1, 2}));
  EXPECT_FALSE(win->HasCapture());
  // With no release to give a position, the last node repeats the last point reached.
  const LdVec2 last = SketchNodePoint(*win->SketchTail);
  EXPECT_EQ(PixelOf(last).x, 150);
  EXPECT_EQ(PixelOf(last).y, 120);
}

// ---- the document ----------------------------------------------------------------

TEST_F(SketchTest, SavedSketchesReadBackInOrderAndAppend) {
  Line({100, 100}, {300, 200});
  Line({50, 400}, {60, 410});
  const std::vector<uint16_t> codes = Codes();
  win->DocFile = std::tmpfile();
  ASSERT_TRUE(SaveSketch(*win));
  std::fflush(win->DocFile);
  // A 4-byte count, then 26 bytes a node: 20 of data, 2 of code and 4 for the pointer. The two
  // lines give 8 nodes, so 4 + 26 * 8 = 212 bytes.
  EXPECT_EQ(std::ftell(win->DocFile), static_cast<long>(4 + 26 * codes.size()));
  std::vector<std::vector<uint8_t>> data;
  for (SketchNode* n = win->SketchHead; n; n = n->next) data.emplace_back(n->sketchData, n->sketchData + 20);
  // The bytes of the first node: the pen, zeros, the code and a zero pointer.
  std::rewind(win->DocFile);
  uint8_t bytes[30];
  ASSERT_EQ(std::fread(bytes, 1, 30, win->DocFile), 30u);
  // The low byte of the count is enough for 8 nodes. The first node's data starts at byte 4, with
  // the pen in bytes 4 to 11.
  EXPECT_EQ(bytes[0], codes.size());
  for (int i = 12; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[24] | bytes[25] << 8, 0);
  for (int i = 26; i < 30; ++i) EXPECT_EQ(bytes[i], 0) << i;
  std::rewind(win->DocFile);
  // Into the same window: appended after the nodes there.
  ASSERT_TRUE(LoadSketch(*win));
  std::vector<uint16_t> twice = codes;
  twice.insert(twice.end(), codes.begin(), codes.end());
  EXPECT_EQ(Codes(), twice);
  size_t i = 0;
  for (SketchNode* n = win->SketchHead; n; n = n->next, ++i)
    EXPECT_EQ(std::vector<uint8_t>(n->sketchData, n->sketchData + 20), data[i % data.size()]) << i;
  EXPECT_EQ(win->SketchTail->next, nullptr);
  EXPECT_EQ(win->SketchTail, LastSketchNode(win->SketchHead));
  EXPECT_EQ(win->DocumentDamaged, 0);
  // The clear-drawing operation frees it and marks the top layer.
  win->LayerUpToDate[0] = true;
  win->ClearSketch();
  EXPECT_EQ(win->SketchHead, nullptr);
  EXPECT_EQ(win->SketchTail, nullptr);
  EXPECT_FALSE(win->LayerUpToDate[0]);
  // With nothing left to free, the result is false.
  EXPECT_FALSE(ClearSketch(*win));
}

TEST_F(SketchTest, ACountTheFileCannotHoldIsRefusedAndTheSketchStays) {
  Line({100, 100}, {300, 200});
  const std::vector<uint16_t> codes = Codes();
  struct Case {
    const char* what;
    uint32_t count;
    size_t nodeBytes;
  } cases[] = {{"1000 counted, 10 present", 1000, 260}, {"a node cut short", 2, 40}, {"no count", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (win->DocFile) std::fclose(win->DocFile);
    win->DocFile = std::tmpfile();
    if (c.nodeBytes || c.count) {
      WriteUInt32LE(win->DocFile, c.count);
      std::vector<uint8_t> zeros(c.nodeBytes, 0);
      // Offset 20 in a node is the low byte of its code, so the nodes present are ordinary points
      // and only the count is wrong.
      for (size_t k = 20; k < zeros.size(); k += 26) zeros[k] = 1;
      WriteBytes(win->DocFile, zeros.data(), zeros.size());
    }
    std::rewind(win->DocFile);
    win->DocumentDamaged = 0;
    EXPECT_FALSE(LoadSketch(*win));
    EXPECT_EQ(win->DocumentDamaged, 1);
    // The nodes that could be read must not be appended either: a load adds the whole sketch or
    // nothing.
    EXPECT_EQ(Codes(), codes);
  }
}

// ---- picture files --------------------------------------------------------------

TEST_F(SketchTest, TheSketchGoesIntoEpsAndSvgInItsColour) {
  Line({100, 100}, {300, 250});
  ExportEps("sketch.eps");
  const std::string eps = File("sketch.eps");
  EXPECT_NE(eps.find("% begin rough section\r\n"), std::string::npos);
  EXPECT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -sOutputFile=s.png sketch.eps"), 0)
      << Log();
  ExportSvg("sketch.svg");
  char hex[8];
  ColorToHex(SketchColour(), hex, sizeof hex);
  std::vector<WrittenPath> strokes;
  for (const WrittenPath& p : SvgPaths(File("sketch.svg")))
    if (p.colour == hex) strokes.push_back(p);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].first, "100 100");
  // The move and the last node are both at 300, 250, and the repeated point is not written twice.
  EXPECT_EQ(strokes[0].points, 2);
  EXPECT_EQ(File("sketch.svg").find("rough"), std::string::npos);
  RenderSvg("sketch.svg");
}

// ---- pens -------------------------------------------------------------------------

TEST_F(SketchTest, PrintingWidensAndRecordingScalesTheStrokesPen) {
  struct Case {
    const char* what;
    int16_t width;
    bool printing, recording;
    int extra, scale;
    int drawn;
  } cases[] = {{"printing", 3, true, false, 2, 1, 5}, {"recording", 1, false, true, 0, 9, 9},
               {"screen", 2, false, false, 2, 9, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSketch({Start(RGB(0, 0, 200), c.width), Node(1, {-3, 0}), Node(1, {3, 0}), Node(2, {3, 0})});
    win->Printing = c.printing;
    win->PrinterPenExtra = static_cast<int16_t>(c.extra);
    win->EmfRecording = c.recording;
    win->EmfScale = static_cast<uint16_t>(c.scale);
    TBitmap b(501, 501);
    {
      TMemoryDC dc(b);
      dc.FillRect({0, 0, 501, 501}, TBrush(RGB(255, 255, 255)));
      DrawSketch(*win, dc);
    }
    win->Printing = false;
    win->PrinterPenExtra = 0;
    win->EmfRecording = false;
    win->EmfScale = 1;
    // The line is horizontal at y = 0, so the coloured pixels in column 250 give its thickness.
    int column = 0;
    for (int y = 0; y < 501; ++y) column += b.GetPixel(250, y) == RGB(0, 0, 200);
    EXPECT_EQ(column, c.drawn);
  }
}

// ---- damaged sketches ----------------------------------------------------------------

TEST_F(SketchTest, DamagedSketchesDrawInBlackAndEraseWithoutFault) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint16_t, LdVec2>> nodes;  // code 0 gets a blue pen
    std::vector<uint16_t> afterErase;
  } cases[] = {
      {"points before any start", {{1, {-3, 0}}, {1, {3, 0}}, {2, {3, 0}}, {0, {}}, {1, {-3, -3}}, {1, {3, -3}}},
       {0, 1, 1}},
      {"a point after the last node",
       {{0, {}}, {1, {-3, 3}}, {2, {3, 3}}, {1, {-3, 0}}, {1, {3, 0}}, {7, {1, 1}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SketchNode*> nodes;
    // A start node ignores the point given in the table. Its blue shows that the line at y = 0,
    // which has no start or follows a last node, does not take that pen.
    for (const auto& [code, p] : c.nodes) nodes.push_back(code == 0 ? Start(RGB(0, 0, 200)) : Node(code, p));
    SetSketch(nodes);
    const TBitmap shown = Shown();
    // The line at y = 0 in black, one pixel wide.
    const TPoint mid = PixelOf({0, 0});
    EXPECT_EQ(shown.GetPixel(mid.x, mid.y), RGB(0, 0, 0));
    EXPECT_NE(shown.GetPixel(mid.x, mid.y - 1), RGB(0, 0, 0));
    EXPECT_NE(shown.GetPixel(mid.x, mid.y + 1), RGB(0, 0, 0));
    // In the picture files too, without writing past any buffer.
    ExportEps("damaged.eps");
    ExportSvg("damaged.svg");
    EXPECT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -sOutputFile=d.png damaged.eps"), 0)
        << Log();
    // Each export must have closed its path, even though the sketch has no proper end.
    EXPECT_FALSE(win->ExportPathBegun());
    EraseSketchStrokeAt(*win, {mid.x, mid.y + 2});
    EXPECT_EQ(Codes(), c.afterErase);
    // Covers the empty list as well, where both sides must be null.
    EXPECT_EQ(win->SketchTail, LastSketchNode(win->SketchHead));
  }
}

}  // namespace
