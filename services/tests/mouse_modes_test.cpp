// The mouse modes as a user clicks and drags in them, the zoom box, the
// overlay redraw and the equation labels of new items.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "graph/dvk_winm.h"
#include "items/item_text.h"
#include "platform/dialog.h"
#include "platform/input_queue.h"
#include "platform/resources.h"
#include "services/tests/plot0_test_win.h"
#include "shell/helpers.h"

namespace {

// Tests drive the window through queued messages: input is posted first, then a press, a direct
// call or a message pump makes the window consume it. Expected world coordinates are taken before
// the input, since a zoom or a recentring changes the pixel mapping.
class MouseModeTest : public Plot0Fixture<Plot0TestWin> {
 protected:
  void TearDown() override {
    // A poll hook may hold references to a test's locals, so it has to be gone before the base
    // fixture takes the window down.
    testhooks::SetPollHook(nullptr);
    Plot0Fixture<Plot0TestWin>::TearDown();
  }
  void Mouse(TMessage::Kind kind, int x, int y, unsigned buttons) {
    testhooks::PostMouse(win.get(), kind, x, y, buttons);
  }
  // A press, moves with the button held, and the release at the last point.
  // The press reaches the window as the desktop's would; the rest waits
  // for the loop it starts.
  void Drag(TPoint from, const std::vector<TPoint>& through) {
    // The moves and the release are queued before the press is delivered, because the press may
    // run a modal loop that returns only once it has seen them. The list must not be empty: its
    // last point is also the release point.
    for (const TPoint& p : through) Mouse(TMessage::MouseMove, p.x, p.y, MK_LBUTTON);
    Mouse(TMessage::LButtonUp, through.back().x, through.back().y, 0);
    testhooks::PumpAtNextPoll();
    TMessage press;
    press.kind = TMessage::LButtonDown;
    press.window = win->GetHandle();
    press.point = from;
    press.flags = MK_LBUTTON;
    DeliverMessage(press);
    // In a mode where the press starts no loop, the queued moves and the release are still waiting
    // and get dispatched here, so they can't leak into the next step.
    testhooks::ProcessMessages(30);
  }
  int HistoryDepth() const {
    int n = 0;
    for (const ViewRecord* r = win->ViewHistoryHead; r; r = r->Next) ++n;
    return n;
  }
  // Items 0 .. n - 1: explicit curves in colour 6 + i.
  void AddItems(int n) {
    for (int k = 0; k < n; ++k) {
      // New items go after the last used index, so from -1 the first one is item 0 and a second
      // call continues the numbering. The colour repeats after 40 items: item 40 gets 6 again.
      const int i = ++win->Inv->LastUsedIndex;
      InitPlotItem(&win->Item(i), ItemKind::Explicit, static_cast<int16_t>(6 + i % 40), 50);
      std::snprintf(win->Item(i).text[1], kItemTextSize, "x^%d", i);
      AddItemLabel(win.get());
    }
  }
  // The pixel of a window-anchored label's corner.
  TPoint LabelPixel(const TextLabel& label) {
    // Anchoring works on a detached copy: it rewrites the position into world coordinates, and the
    // label in the window's list must keep its offset from the anchor.
    TextLabel copy = label;
    copy.next = nullptr;
    win->AddLabelAnchor(&copy);
    return TPoint{win->WorldToScreenX(copy.x), win->WorldToScreenY(copy.y)};
  }
  int FontHeight() {
    TClientDC dc(*win);
    dc.SelectObject(TFont(win->FontTable.Fonts[7]));
    // At least 1, so the row arithmetic built on this height never works with a zero step.
    return std::max(dc.GetTextExtent("AA").cy, 1);
  }
  // A shown free label whose box covers pixels (x, y) .. (x + 40, y + 20).
  TextLabel* FreeLabelAt(int x, int y) {
    auto* label = new TextLabel;
    win->InitTextLabel(label, TPoint{x, y}, 1, win->FontTable.Fonts[7], 10);
    std::strcpy(label->text, "rótulo");
    label->right = win->ScreenToWorldX(x + 40);
    label->bottom = win->ScreenToWorldY(y + 20);
    // The label becomes the head of the list, which then holds it; FreeMouseTexts releases it.
    label->next = win->MouseTextList;
    win->MouseTextList = label;
    return label;
  }
};

TEST_F(MouseModeTest, ZoomBoxTakesTheDraggedRectangle) {
  win->SetMouseMode(121);
  Paint();
  // Screen y grows downwards, so the box's lower edge comes from pixel row 200 and its upper edge
  // from row 100.
  const LdBox want{win->ScreenToWorldX(100), win->ScreenToWorldX(300), win->ScreenToWorldY(200),
                   win->ScreenToWorldY(100)};
  const int depth = HistoryDepth();
  const int items = win->itemDraws;
  const size_t rescales = win->rescales.size();
  Drag({100, 100}, {{150, 120}, {220, 180}, {300, 200}});
  EXPECT_EQ(win->ViewBox.xmin, want.xmin);
  EXPECT_EQ(win->ViewBox.xmax, want.xmax);
  EXPECT_EQ(win->ViewBox.ymin, want.ymin);
  EXPECT_EQ(win->ViewBox.ymax, want.ymax);
  EXPECT_EQ(HistoryDepth(), depth + 1);
  // One item redraw for the whole drag: moving the outline over three points must not redraw the
  // curves.
  EXPECT_EQ(win->itemDraws, items + 1);
  EXPECT_FALSE(win->HasCapture());
  // The window-anchored labels follow the new half extents.
  ASSERT_EQ(win->rescales.size(), rescales + 1);
  // Each rescale record holds the new half extents first and the old ones second. The view started
  // at a half width of 5, and the new one is half the dragged box.
  EXPECT_EQ(win->rescales.back().second.x, 5.0L);
  EXPECT_EQ(win->rescales.back().first.x, (want.xmax - want.xmin) / 2);
  // Dragged up and to the left: the same box.
  win->PreviousView();
  // Going back restores the mapping that the expected box was computed in. On the zoomed view the
  // same pixels would stand for a different box.
  win->UpdateView();
  Drag({300, 200}, {{100, 100}});
  EXPECT_EQ(win->ViewBox.xmin, want.xmin);
  EXPECT_EQ(win->ViewBox.ymax, want.ymax);
}

TEST_F(MouseModeTest, ZoomBoxOfNoAreaChangesNothing) {
  win->SetMouseMode(121);
  // Three ways to have no area when starting at (100, 100): the same point, a box of no height and
  // a box of no width.
  const TPoint releases[] = {{100, 100}, {300, 100}, {100, 200}};
  for (const TPoint& at : releases) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    Paint();
    // The snapshot follows a full paint, so any pixel left over from the outline shows up as a
    // difference.
    const TBitmap before = testhooks::SurfaceToBitmap(win.get());
    const LdBox box = win->ViewBox;
    const int depth = HistoryDepth();
    // Out to a real rectangle first, then back onto the line.
    Drag({100, 100}, {{250, 250}, at});
    EXPECT_EQ(win->ViewBox.xmin, box.xmin);
    EXPECT_EQ(win->ViewBox.ymax, box.ymax);
    EXPECT_EQ(HistoryDepth(), depth);
    // The outline is gone and the picture under it intact.
    EXPECT_TRUE(testhooks::SurfaceToBitmap(win.get()) == before);
  }
}

TEST_F(MouseModeTest, ZoomBoxOutlineInvertsThePictureWhileDragging) {
  Paint();
  const long double right = win->ScreenToWorldX(300);
  const TBitmap before = testhooks::SurfaceToBitmap(win.get());
  // The loop is called directly here, without the press that would normally precede it, so the
  // test takes the capture itself. Without it the first move would end the drag.
  win->SetCapture();
  Mouse(TMessage::MouseMove, 300, 200, MK_LBUTTON);
  testhooks::PumpAtNextPoll();
  int polls = 0;
  TColor edge = 0, inside = 0;
  testhooks::SetPollHook([&] {
    // By the third poll the queued move has been handled and the outline is on screen. The pixels
    // are read there, and only then is the release sent that lets the loop return.
    if (++polls != 3) return;
    const TBitmap now = testhooks::SurfaceToBitmap(win.get());
    // For the box (100, 100) to (300, 200), pixel (200, 100) lies on the top edge and (200, 150)
    // well inside.
    edge = now.GetPixel(200, 100);
    inside = now.GetPixel(200, 150);
    Mouse(TMessage::LButtonUp, 300, 200, 0);
    testhooks::PumpAtNextPoll();
  });
  TPoint corner{100, 100};
  win->RubberBandBox(corner);
  // The hook refers to locals of this test and must not outlive them.
  testhooks::SetPollHook(nullptr);
  win->ReleaseCapture();
  // Inverting is an exclusive or with white, so drawing the same outline twice restores the
  // picture. The inside must stay untouched.
  EXPECT_EQ(edge, before.GetPixel(200, 100) ^ 0xFFFFFFu);
  EXPECT_EQ(inside, before.GetPixel(200, 150));
  EXPECT_EQ(corner.x, 100);
  EXPECT_EQ(win->ViewBox.xmax, right);
}

TEST_F(MouseModeTest, LostCaptureEndsTheZoomBox) {
  const LdBox want{win->ScreenToWorldX(100), win->ScreenToWorldX(300), win->ScreenToWorldY(200),
                   win->ScreenToWorldY(100)};
  // No capture held: the move is the last the drag sees, as a release.
  Mouse(TMessage::MouseMove, 300, 200, MK_LBUTTON);
  testhooks::PumpAtNextPoll();
  TPoint corner{100, 100};
  win->RubberBandBox(corner);
  EXPECT_EQ(win->ViewBox.xmin, want.xmin);
  EXPECT_EQ(win->ViewBox.ymin, want.ymin);
  // A move with the button up is a missed release.
  win->PreviousView();
  win->UpdateView();
  // Taken after the view is restored, for pixel 320: the move that reveals the missed release
  // still counts as the box's last corner, not the 300 before it.
  const long double right = win->ScreenToWorldX(320);
  win->SetCapture();
  Mouse(TMessage::MouseMove, 300, 200, MK_LBUTTON);
  Mouse(TMessage::MouseMove, 320, 220, 0);
  testhooks::PumpAtNextPoll();
  corner = {100, 100};
  win->RubberBandBox(corner);
  win->ReleaseCapture();
  EXPECT_EQ(win->ViewBox.xmax, right);
}

TEST_F(MouseModeTest, InvalidatePlotLayerRedrawsOnlyTheOverlays) {
  Paint();
  // The first paint has filled the item cache, so the counts taken here show what the invalidation
  // alone costs.
  const int items = win->itemDraws, overlays = win->overlayDraws;
  win->InvalidatePlotLayer();
  Paint();
  EXPECT_EQ(win->itemDraws, items);
  EXPECT_EQ(win->overlayDraws, overlays + 1);
}

TEST_F(MouseModeTest, RightClickRecentresAndZoomsByMode) {
  struct Row {
    uint16_t mode;
    long double halfWidth;
  };
  // From a half width of 5, mode 121 zooms in ten times to 0.5, while mode 125 only recentres and
  // keeps 5.
  const Row rows[] = {{121, 0.5L}, {125, 5.0L}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    // Each pass starts from the same view, since the previous click moved the centre and may have
    // changed the scale.
    win->SetViewCentre({0, 0}, 5);
    win->SetMouseMode(row.mode);
    LdVec2 at;
    // The clicked point is converted before the click; afterwards the same pixel means another
    // place, and this point is the new centre.
    win->ScreenToWorld(TPoint{300, 100}, &at);
    Mouse(TMessage::RButtonDown, 300, 100, MK_RBUTTON);
    testhooks::ProcessMessages(20);
    EXPECT_EQ(win->HalfExtents.x, row.halfWidth);
    EXPECT_EQ(win->ViewCentre.x, at.x);
    EXPECT_EQ(win->ViewCentre.y, at.y);
  }
}

TEST_F(MouseModeTest, TextModeDragsTheLabelOverAPicture) {
  for (uint16_t mode : {123, 124, 129}) {
    SCOPED_TRACE(mode);
    win->SetMouseMode(mode);
    auto picture = std::make_unique<PictureNode>();
    picture->rect = {win->ScreenToWorldX(200), win->ScreenToWorldX(320), win->ScreenToWorldY(260),
                     win->ScreenToWorldY(180)};
    // The box is copied before the picture is handed to the window, which leaves the local pointer
    // empty.
    const LdBox pictureBox = picture->rect;
    win->PictureList = std::move(picture);
    // The label covers pixels 240 to 280 by 200 to 220, wholly inside the picture, so a press at
    // (250, 210) hits both and the label has to win.
    TextLabel* label = FreeLabelAt(240, 200);
    Paint();
    const int items = win->itemDraws, overlays = win->overlayDraws;
    win->Modified = 0;
    Drag({250, 210}, {{270, 220}, {290, 240}});
    // The press at (250, 210) and the release at (290, 240) differ by (40, 30), so the corner goes
    // from (240, 200) to (280, 230). The grab point inside the label is kept.
    EXPECT_EQ(win->WorldToScreenX(label->x), 280);
    EXPECT_EQ(win->WorldToScreenY(label->y), 230);
    EXPECT_EQ(win->PictureList->rect.xmin, pictureBox.xmin);
    EXPECT_EQ(win->PictureList->rect.ymax, pictureBox.ymax);
    EXPECT_EQ(win->Modified, 1);
    EXPECT_EQ(win->itemDraws, items);
    // The overlays are redrawn once, after the drag, over the cached items.
    EXPECT_EQ(win->overlayDraws, overlays + 1);
    // Beside the label the picture moves.
    Drag({210, 250}, {{220, 255}});
    // The label now starts at column 280, so the press at (210, 250) finds only the picture. Ten
    // pixels to the right take its left edge from 200 to 210; the tolerance allows for rounding in
    // the shift.
    EXPECT_NEAR(win->PictureList->rect.xmin, win->ScreenToWorldX(210), 1e-12L);
    // Empty space drags nothing and repaints nothing.
    const int after = win->overlayDraws;
    win->Modified = 0;
    Drag({20, 20}, {{60, 60}});
    EXPECT_EQ(win->overlayDraws, after);
    EXPECT_EQ(win->Modified, 0);
    // Both objects go before the next mode, or its press would find leftovers from this one.
    win->FreeMouseTexts();
    win->PictureList.reset();
  }
}

TEST_F(MouseModeTest, RightClickInTheTextModesOpensTheLabelDialog) {
  for (uint16_t mode : {123, 129}) {
    SCOPED_TRACE(mode);
    win->SetMouseMode(mode);
    int asked = 0;
    // The answer is registered before the click that opens the dialog. The template depends on the
    // mode, and the count shows that the expected one opened exactly once.
    testhooks::AnswerDialog(mode == 123 ? "NEWTEXT" : "NEWTEXT1", [&asked](testhooks::DialogDriver& d) {
      ++asked;
      d.Click(IDCANCEL);
    });
    Mouse(TMessage::RButtonDown, 100, 100, MK_RBUTTON);
    testhooks::ProcessMessages(20);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(win->MouseTextList, nullptr);
    // The answer refers to this pass's counter, so it must not survive into the next pass.
    testhooks::ClearDialogAnswers();
  }
}

TEST_F(MouseModeTest, OtherModesDoNothing) {
  FreeLabelAt(240, 200);
  Paint();
  for (uint16_t mode : {120, 122, 127, 128}) {
    SCOPED_TRACE(mode);
    win->SetMouseMode(mode);
    const LdBox box = win->ViewBox;
    const int items = win->itemDraws, overlays = win->overlayDraws, depth = HistoryDepth();
    const long double x = win->MouseTextList->x;
    // The press lands on the free label, so a mode that wrongly allowed dragging would move it.
    Drag({250, 210}, {{300, 260}});
    Mouse(TMessage::RButtonDown, 250, 210, MK_RBUTTON);
    testhooks::ProcessMessages(20);
    EXPECT_EQ(win->ViewBox.xmin, box.xmin);
    EXPECT_EQ(win->ViewBox.ymax, box.ymax);
    EXPECT_EQ(HistoryDepth(), depth);
    EXPECT_EQ(win->MouseTextList->x, x);
    EXPECT_EQ(win->itemDraws, items);
    EXPECT_EQ(win->overlayDraws, overlays);
    EXPECT_FALSE(win->HasCapture());
  }
}

TEST_F(MouseModeTest, EquationLabelsFillColumnsDownTheWindow) {
  const int h = FontHeight();
  struct Row {
    int height;
    int rows;
  };
  // The drawing area as tall as 25 rows (406 pixels for 16-pixel text), and
  // lower than one row: one row per column.
  const Row rows[] = {{25 * h + 6, 25}, {10, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.height);
    win->FreeEquationLabels();
    for (int i = 0; i <= win->Inv->LastUsedIndex; ++i) FreePlotItem(&win->Item(i));
    // Reset only after the loop above, which needs the old index to free the items; numbering then
    // restarts at 0.
    win->Inv->LastUsedIndex = -1;
    win->ClientHeight = row.height;
    // Two more labels than a column holds: one full column, then the first two places after it.
    AddItems(row.rows + 2);
    // A column is a quarter of the width inside the margins, in whole pixels: a width of 406 gives
    // 100.
    const int column = (win->ClientWidth - 6) / 4;
    std::vector<TPoint> at;
    for (TextLabel* p = win->EquationLabelList; p; p = p->next) at.push_back(LabelPixel(*p));
    ASSERT_EQ(at.size(), static_cast<size_t>(row.rows + 2));
    EXPECT_EQ(at[0].x, 3);
    EXPECT_EQ(at[0].y, 3);
    EXPECT_EQ(at[row.rows - 1].x, 3);
    EXPECT_EQ(at[row.rows - 1].y, 3 + h * (row.rows - 1));
    EXPECT_EQ(at[row.rows].x, 3 + column);
    EXPECT_EQ(at[row.rows].y, 3);
    // With a single row the last label opens a third column at the top; otherwise it's the second
    // row of the second column.
    EXPECT_EQ(at[row.rows + 1].y, 3 + (row.rows > 1 ? h : 0));
  }
}

TEST_F(MouseModeTest, EquationLabelsAreHiddenInThePenColour) {
  EXPECT_EQ(AddItemLabel(win.get()), nullptr);  // no items: no label
  EXPECT_EQ(win->EquationLabelList, nullptr);
  AddItems(1);
  TextLabel* first = win->EquationLabelList;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->shown, 0);
  EXPECT_EQ(first->anchor, AnchorWindow);
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(first->colour, win->PaletteColor(win->Item(0).pen.color));
  // The window's colour table is kept in step with the label, under the item's index.
  EXPECT_EQ(win->ItemColours[0], first->colour);
  EXPECT_EQ(first->style, win->FontTable.Sizes[7]);
  // The next label takes the last one's font and size word.
  first->font.lfWeight = 700;
  first->style = 23;
  AddItems(1);
  TextLabel* second = first->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->font.lfWeight, 700);
  EXPECT_EQ(second->style, 23);
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(win->ItemColours[1], win->PaletteColor(win->Item(1).pen.color));
}

TEST_F(MouseModeTest, EquationLabelTextIsTheItemsFirst60Bytes) {
  AddItems(3);
  // 70 two-byte letters: 30 of them fit.
  std::string longText;
  for (int k = 0; k < 70; ++k) longText += "é";
  std::snprintf(win->Item(1).text[1], kItemTextSize, "%s", longText.c_str());
  char line[kItemLineSize];
  // The expected text is built as the label's should be: the full item line, cut at a whole
  // character within 60 bytes. The cut can fall short of 60, as a two-byte letter is never split.
  ItemText(*win, 1, line, sizeof line - 1, false);
  line[Utf8PrefixLength(line, 60)] = 0;
  win->UpdateItemLabel(1);
  TextLabel* second = win->EquationLabelList->next;
  EXPECT_STREQ(second->text, line);
  EXPECT_LE(std::strlen(second->text), 60u);
  // Item 1 without a label (an old document): item 2's label keeps its text.
  TextLabel* third = second->next;
  // The label is unlinked before it is deleted, so the list never points at freed memory.
  win->EquationLabelList->next = third;
  delete second;
  const std::string kept = third->text;
  // Labels are matched by the item index they store. Going by list position would hit item 2's
  // label here, now second in the list.
  win->UpdateItemLabel(1);
  EXPECT_EQ(kept, third->text);
  win->UpdateItemLabel(2);
  ItemText(*win, 2, line, sizeof line - 1, false);
  EXPECT_STREQ(third->text, line);
}

TEST_F(MouseModeTest, ItemAnchorsAndShownItems) {
  AddItems(2);
  PlotItem& point = win->Item(1);
  point.kind = ItemKind::Point;
  point.rangeLo[0] = 1.5L;
  point.rangeLo[1] = -2.5L;
  win->SetViewCentre({0.25L, 0.75L}, 5);
  struct Row {
    int index;
    LdVec2 want;
  };
  // Only the point item has an anchor of its own, its coordinates. No item (-1), a curve (0) and
  // an index past the last item (2) fall back to the view centre. The values are exact in binary,
  // so they can be compared for equality.
  const Row rows[] = {{-1, {0.25L, 0.75L}}, {0, {0.25L, 0.75L}}, {1, {1.5L, -2.5L}}, {2, {0.25L, 0.75L}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    const LdVec2 a = win->ItemAnchorPoint(row.index);
    EXPECT_EQ(a.x, row.want.x);
    EXPECT_EQ(a.y, row.want.y);
  }
  win->Item(0).visible = 0;
  // Only an existing item can hide what is linked to it; -1 and an index past the end count as
  // shown.
  EXPECT_FALSE(win->LinkedItemShown(0));
  EXPECT_TRUE(win->LinkedItemShown(1));
  EXPECT_TRUE(win->LinkedItemShown(-1));
  EXPECT_TRUE(win->LinkedItemShown(2));
}

TEST_F(MouseModeTest, ViewChangesKeepEquationLabelsOnTheScreen) {
  AddItems(3);
  // The second label is used because it sits a row below the margin, so an offset left unscaled by
  // the zoom would show in y as well. One pixel is allowed there for rounding.
  const TPoint before = LabelPixel(*win->EquationLabelList->next);
  win->SetMouseMode(121);
  Drag({100, 100}, {{300, 200}});
  EXPECT_EQ(LabelPixel(*win->EquationLabelList->next).x, before.x);
  EXPECT_NEAR(LabelPixel(*win->EquationLabelList->next).y, before.y, 1);
}

}  // namespace

namespace {

TEST(MouseModeHelp, TheHelpTextsOfTheAnimationAndTheMouseModesExist) {
  const std::pair<const char*, const char*> rows[] = {
      {"KVANIMH", "auto rev"}, {"KVANIMH", "ROTAÇÃO DO EIXO Z"}, {"KV2BTNSH", "Arrastar box"},
      {"KV3BTNSH", "Trajetórias"}, {"KV3BTNSH", "Recentralizar BD"}};
  for (const auto& [name, phrase] : rows) {
    const std::string* text = FindDataResource(name);
    // A missing text ends the test here, which also protects the unchecked lookup after the loop,
    // as that name is among the rows.
    ASSERT_NE(text, nullptr) << name;
    EXPECT_NE(text->find(phrase), std::string::npos) << name;
  }
  // The 3D window has no box to drag.
  EXPECT_EQ(FindDataResource("KV3BTNSH")->find("Arrastar box"), std::string::npos);
}

}  // namespace

namespace {

// A label typed with a right click shows at the next paint, over the
// cached items.
TEST_F(MouseModeTest, ATypedLabelShowsAtTheNextPaint) {
  win->SetMouseMode(123);
  Paint();
  // Counted after a paint, so the later comparison covers the dialog and the next paint together:
  // one overlay pass and no item redraw.
  const int items = win->itemDraws, overlays = win->overlayDraws;
  testhooks::AnswerDialog("NEWTEXT", [](testhooks::DialogDriver& d) {
    d.Type(211, "abc");
    d.Click(IDOK);
  });
  Mouse(TMessage::RButtonDown, 100, 100, MK_RBUTTON);
  testhooks::ProcessMessages(20);
  // Stops the test if the dialog added no label, since the next check reads through this pointer.
  ASSERT_NE(win->MouseTextList, nullptr);
  EXPECT_STREQ(win->MouseTextList->text, "abc");
  Paint();
  EXPECT_EQ(win->overlayDraws, overlays + 1);
  EXPECT_EQ(win->itemDraws, items);
}

}  // namespace
