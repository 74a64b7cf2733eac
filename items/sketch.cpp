/*
 * Keeps freehand strokes in one linked list of the window, from the mouse to the screen, the
 * export and the document. A stroke is a start node with its pen, then points in world
 * coordinates, then an end mark; the mouse loop appends them one by one and repaints after each
 * point. Painting walks the list once and turns the nodes into device lines or export paths. Code
 * that links or removes nodes must keep SketchHead and SketchTail in step, because appending
 * relies on the tail when it is set. Saving copies the node bytes unchanged, so their layout in
 * memory is also the file format.
 */
#include "items/sketch.h"

#include <cstdio>
#include <cstring>

#include "graph/le_bytes.h"
#include "interp/number_lists.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "platform/input_queue.h"
#include "shell/binary_io.h"
#include "shell/plane_geometry.h"
#include "shell/vectors.h"

namespace {

constexpr int kSketchColourSlot = 13;
// Not a limit on a stroke: ExportPathAddWorld starts a new path when one is full.
constexpr int kPathCapacity = 2000;
// Two coordinates of ten bytes, the code of two and four filler bytes make up the 26 bytes of a
// stored node.
constexpr size_t kRealBytes = 10;

// Links node at the end, walking the list only when no tail is recorded. The tail is set to node
// itself, so a caller that passes a whole chain must set the tail afterwards, as LoadSketch does.
void Append(TPlotWin& win, SketchNode* node) {
  if (!win.SketchHead) {
    win.SketchHead = node;
  } else {
    SketchNode* tail = win.SketchTail ? win.SketchTail : LastSketchNode(win.SketchHead);
    tail->next = node;
  }
  win.SketchTail = node;
}

// The pixel is converted at once and only the world point kept, so the stroke stays with the
// coordinates when the view changes.
SketchNode* AppendPoint(TPlotWin& win, TPoint pixel, uint16_t code) {
  auto* node = new SketchNode;
  LdVec2 world;
  win.ScreenToWorld(pixel, &world);
  SetSketchNodePoint(*node, world);
  node->sketchCode = code;
  Append(win, node);
  win.SketchPointAdded(node);
  return node;
}

void ShowNewNode(TPlotWin& win, TDC& dc) {
  win.InvalidateLayers(kTopLayer);
  win.PaintLayers(dc);
}

// The bytes of a file from its position to its end; -1 when unknown.
long BytesLeft(std::FILE* f) {
  const long at = std::ftell(f);
  if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  // The position is put back, because the caller goes on reading from there.
  if (std::fseek(f, at, SEEK_SET) != 0 || end < at) return -1;
  return end - at;
}

}  // namespace

// The colour is in bytes 0 to 3, the width in 4 and 5 and the style in 6 and 7, low byte first.
RgbPenSpec SketchNodePen(const SketchNode& node) {
  RgbPenSpec pen;
  pen.color = lebytes::Get32(node.sketchData);
  pen.width = lebytes::Get16(node.sketchData + 4);
  pen.style = lebytes::Get16(node.sketchData + 6);
  return pen;
}

void SetSketchNodePen(SketchNode& node, const RgbPenSpec& pen) {
  // Bytes the pen does not use are zeroed, since SaveSketch writes the whole array.
  std::memset(node.sketchData, 0, sizeof node.sketchData);
  lebytes::Put32(node.sketchData, pen.color);
  lebytes::Put16(node.sketchData + 4, pen.width);
  lebytes::Put16(node.sketchData + 6, pen.style);
}

// The x87 format keeps its ten bytes first in memory.
LdVec2 SketchNodePoint(const SketchNode& node) {
  // Only ten bytes are copied into each variable; starting from zero gives its padding bytes a
  // defined value.
  long double x = 0, y = 0;
  std::memcpy(&x, node.sketchData, kRealBytes);
  std::memcpy(&y, node.sketchData + kRealBytes, kRealBytes);
  return {x, y};
}

void SetSketchNodePoint(SketchNode& node, LdVec2 p) {
  std::memcpy(node.sketchData, &p.x, kRealBytes);
  std::memcpy(node.sketchData + kRealBytes, &p.y, kRealBytes);
}

bool SaveSketch(TPlotWin& win) {
  std::FILE* f = win.DocFile;
  uint32_t count = 0;
  for (const SketchNode* n = win.SketchHead; n; n = n->next) ++count;
  if (!WriteUInt32LE(f, count)) return false;
  // Fills the last four bytes of a stored node; LoadSketch reads them and drops them.
  static const uint8_t noPointer[4] = {};
  for (const SketchNode* n = win.SketchHead; n; n = n->next) {
    if (!WriteBytes(f, n->sketchData, sizeof n->sketchData) || !WriteInt16LE(f, static_cast<int16_t>(n->sketchCode)) ||
        !WriteBytes(f, noPointer, sizeof noPointer))
      return false;
  }
  return true;
}

// Builds the chain apart from the window and links it in only when it is complete, so a failure
// leaves the existing sketch as it was.
bool LoadSketch(TPlotWin& win) {
  std::FILE* f = win.DocFile;
  uint32_t count = 0;
  if (!ReadUInt32LE(f, &count)) {
    win.DocumentDamaged = 1;
    return false;
  }
  // The count comes from the file: it must fit what the file still holds.
  const long left = BytesLeft(f);
  // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 60 bytes
  // left, 60 / 26 gives 2, so a count of 3 is refused before a node is allocated.
  if (left < 0 || count > static_cast<unsigned long>(left) / kSketchNodeBytes) {
    win.DocumentDamaged = 1;
    return false;
  }
  SketchNode* head = nullptr;
  SketchNode* tail = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    auto* node = new SketchNode;
    int16_t code = 0;
    uint8_t pointer[4];
    if (!ReadBytes(f, node->sketchData, sizeof node->sketchData) || !ReadInt16LE(f, &code) ||
        !ReadBytes(f, pointer, sizeof pointer)) {
      // This node is not in the chain yet, so FreeSketchList would not reach it.
      delete node;
      FreeSketchList(head);
      win.DocumentDamaged = 1;
      return false;
    }
    node->sketchCode = static_cast<uint16_t>(code);
    (tail ? tail->next : head) = node;
    tail = node;
  }
  // A count of 0 is a valid empty sketch, and Append must not be given a null node.
  if (!head) return true;
  Append(win, head);
  // Append has set the tail to the first loaded node; later strokes must go after the last one.
  win.SketchTail = tail;
  return true;
}

// Records one stroke in a message loop of its own and returns when it has ended. A click without a
// move still leaves three nodes: start, point and end mark.
void DrawSketchWithMouse(TPlotWin& win, TPoint point) {
  TClientDC dc(win);
  win.SetCapture();
  auto* start = new SketchNode;
  RgbPenSpec pen;
  const ColorRef colour = win.Monochrome ? 0 : win.EffectiveColor(win.ColourIndexTable[kSketchColourSlot]);
  SetRgbPenSpec(&pen, colour, win.Tools.SketchPenWidth, 0);
  SetSketchNodePen(*start, pen);
  start->sketchCode = kSketchStart;
  // The start node goes in before the points, because DrawSketch takes the pen from it when it
  // comes to them.
  Append(win, start);
  win.SketchPointAdded(start);
  // The press itself is the stroke's first point.
  AppendPoint(win, point, kSketchPoint);
  ShowNewNode(win, dc);
  TPoint current = point;
  for (bool released = false; !released;) {
    TMessage msg;
    if (!PeekWindowMessage(&win, kMouseMessageKinds, &msg, true)) {
      // A capture taken away means the release will never come.
      if (win.HasCapture()) {
        WaitForWindowMessage(&win, kMouseMessageKinds, kDragWaitMs);
        continue;
      }
      // The stroke is then closed at the last known position, so it still gets its end mark.
      released = true;
    } else {
      // Narrowing to 16 bits with a sign turns 65535 into -1, as can occur left of or above the
      // window while the mouse is captured.
      current = TPoint{static_cast<int16_t>(msg.point.x), static_cast<int16_t>(msg.point.y)};
      const bool moved = msg.kind == TMessage::MouseMove;
      // A move with the button up: the release was missed.
      released = msg.kind == TMessage::LButtonUp || (moved && !(msg.flags & MK_LBUTTON));
      if (!moved && !released) continue;
    }
    AppendPoint(win, current, released ? kSketchLast : kSketchPoint);
    ShowNewNode(win, dc);
  }
  win.ReleaseCapture();
}

void EraseSketchStrokeAt(TPlotWin& win, TPoint point) {
  LdVec2 p;
  win.ScreenToWorld(point, &p);
  // Three pixels in world units, by the x scale: 0.03 at 0.01 units per pixel.
  const long double reach = 3 * win.UnitsPerPixel.x;
  SketchNode* start = nullptr;        // the latest start node
  SketchNode* beforeStart = nullptr;  // the node before it
  SketchNode* previous = nullptr;
  bool found = false;
  // The search stops at the first segment that is near enough, and start is then the head of its
  // stroke.
  for (SketchNode* n = win.SketchHead; n && !found; previous = n, n = n->next) {
    if (n->sketchCode == kSketchStart) {
      beforeStart = previous;
      start = n;
      continue;
    }
    // Only a segment between two ordinary points counts; start nodes hold a pen in the same bytes,
    // not a point.
    if (n->sketchCode != kSketchPoint || !previous || previous->sketchCode != kSketchPoint) continue;
    LdVec2 foot;
    long double t = 0;
    if (!ProjectOnLineVec2(p, SketchNodePoint(*previous), SketchNodePoint(*n), foot, t)) continue;
    // The foot must lie strictly between the two points, so a click past the end of a segment does
    // not hit it.
    found = t > 0 && t < 1 && DistanceVec2(p, foot) < reach;
  }
  if (!found) return;
  // The stroke's nodes up to the next start node go.
  SketchNode* n = start ? start->next : win.SketchHead;
  while (n && n->sketchCode != kSketchStart) {
    SketchNode* next = n->next;
    delete n;
    n = next;
  }
  SketchNode* nextStart = n;
  // Three cases keep the list whole: points with no start node before them, the last stroke, and a
  // stroke with another one after it.
  if (!start) {
    // Points before any start node: the list begins at the next stroke.
    win.SketchHead = nextStart;
    if (!nextStart) win.SketchTail = nullptr;
  } else if (!nextStart) {
    delete start;
    if (beforeStart) {
      beforeStart->next = nullptr;
    } else {
      win.SketchHead = nullptr;
    }
    // Null when the stroke was the only one, which agrees with the empty head.
    win.SketchTail = beforeStart;
  } else {
    // The start node leads the next stroke, in that stroke's pen.
    std::memcpy(start->sketchData, nextStart->sketchData, sizeof start->sketchData);
    // Reusing the start node leaves the link from the node before it valid; the next stroke's own
    // start node is then the one to delete.
    start->next = nextStart->next;
    // The next stroke may consist of its start node alone, and the tail must not keep pointing at
    // the deleted node.
    if (win.SketchTail == nextStart) win.SketchTail = start;
    delete nextStart;
  }
  win.InvalidateLayers(kTopLayer);
  win.Invalidate(false);
  win.SketchChanged();
}

bool ClearSketch(TPlotWin& win) {
  // Noted before the list is freed, since the head is null afterwards.
  const bool had = win.SketchHead != nullptr;
  FreeSketchList(win.SketchHead);
  win.SketchHead = win.SketchTail = nullptr;
  return had;
}

TPen MakeItemPen(TPlotWin& win, const SketchNode& node, RgbPenSpec& penSpec) {
  if (node.sketchCode == kSketchStart) {
    penSpec = SketchNodePen(node);
    // The device pen gets a converted style, while penSpec keeps the stored one.
    return win.MakePenRgb(penSpec.color, penSpec.width, TDvkWing::DevicePenStyle(penSpec.style));
  }
  SetRgbPenSpec(&penSpec, 0, win.Tools.SketchPenWidth, 0);
  return TPen(0, win.Tools.SketchPenWidth, PS_SOLID);
}

// Walks the list with two flags: stroke says that an export path is open, broken that the next
// point starts a new line instead of continuing one.
void DrawSketch(TPlotWin& win, TDC& dc) {
  if (!win.SketchHead) return;
  if (win.EpsMode) win.ExportComment("begin rough section");
  const bool onDc = !win.TeXMode && !win.EpsMode && !win.SvgMode;
  dc.SelectObject(TPen(0, 1, PS_SOLID));
  // Points before any start node, or after a stroke's end, keep this pen.
  RgbPenSpec penSpec;
  SetRgbPenSpec(&penSpec, 0, 1, 0);
  bool stroke = false;
  bool broken = true;
  for (const SketchNode* n = win.SketchHead; n; n = n->next) {
    switch (n->sketchCode) {
      case kSketchStart:
        // A stroke without an end mark is closed by the next start node. This has to happen before
        // MakeItemPen replaces penSpec, or the old stroke would be written with the new pen.
        if (stroke) win.ExportPathFlush(penSpec.color, penSpec.width);
        dc.SelectObject(MakeItemPen(win, *n, penSpec));
        win.ExportPathBegin(kPathCapacity);
        stroke = true;
        broken = true;
        break;
      case kSketchPoint: {
        if (!stroke) {
          win.ExportPathBegin(kPathCapacity);
          stroke = true;
        }
        const LdVec2 p = SketchNodePoint(*n);
        TPoint pixel;
        if (!win.WorldToScreen(p, &pixel)) {
          // A point that cannot be shown interrupts the line. If the second of four points fails,
          // the device gets a move to the first, a move to the third and a line to the fourth, and
          // the export gets a break after the first.
          broken = true;
          win.ExportPathBreak();
          break;
        }
        if (onDc) {
          if (broken) {
            dc.MoveTo(pixel.x, pixel.y);
          } else {
            dc.LineTo(pixel.x, pixel.y);
          }
        }
        broken = false;
        win.ExportPathAddWorld(p, penSpec.color, penSpec.width);
        break;
      }
      case kSketchLast:
        broken = true;
        win.ExportPathFlush(penSpec.color, penSpec.width);
        // Points after a stroke's end belong to no stroke.
        dc.SelectObject(TPen(0, 1, PS_SOLID));
        SetRgbPenSpec(&penSpec, 0, 1, 0);
        stroke = false;
        break;
      default:
        break;  // not a node this list holds
    }
  }
  // Writes a last stroke that had no end mark; after a proper end the path is already gone and
  // nothing happens.
  win.ExportPathFlush(penSpec.color, penSpec.width);
  dc.RestorePen();
}
