// Editing pasted pictures as a user does: a right click pastes or opens the
// picture's dialog (size, link, background, cut, copy, delete, ok, cancel),
// a left-button drag moves it; linked pictures keep following their item.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graph/tests/export_test_window.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "platform/metafile_dc.h"
#include "platform/test_hooks.h"

namespace {

using testhooks::DialogDriver;

// Fills the test picture, so that one pixel tells whether the picture or the white ground is seen.
constexpr ColorRef kPictureRed = RGB(255, 0, 0);

// A window with two point items, 3 "P" and 7 "Q", whose anchors a test may
// move.
class PointsWin : public ExportTestWin {
 public:
  // With 0 here the dialog hides its link controls, which one test does on purpose.
  PointsWin() { HasLinkTargets = 1; }
  // Fills the list and LinkTargets in step, so that a chosen row leads back to its item: row 0 is
  // item 3 and row 1 is item 7, as the map is sorted by index. An anchor that matches no item,
  // such as -1, leaves no row selected. Returns the number of rows.
  int ListPointItems(TListBox* list, int anchor) override {
    list->ClearList();
    int row = 0;
    for (const auto& [index, name] : Names) {
      LinkTargets[row] = static_cast<int16_t>(index);
      list->AddString(name.c_str());
      if (index == anchor) list->SetSelIndex(row);
      ++row;
    }
    return row;
  }
  // Looking up an index that is not in the map adds it with an anchor at the origin.
  LdVec2 ItemAnchorPoint(int index) override { return Anchors[index]; }

  std::map<int, std::string> Names{{3, "P"}, {7, "Q"}};
  std::map<int, LdVec2> Anchors{{3, {1.0L, 1.0L}}, {7, {-2.1L, 0.37L}}};
};

// 1000 pixels per 250 mm and 96 dots per inch: a picture of 10 x 5 cm
// pastes as 400 x 200 pixels, which the dialog shows as 10.58 x 5.29 cm.
class PictureEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the window exists and before anything is pasted, since the pixel and centimetre
    // values of the tests follow from these metrics.
    testhooks::SetScreenMetrics(1000, 1000, 250, 250, 96, 96);
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    win = std::make_unique<PointsWin>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 800, 600);
    win->UpdateView();
  }
  void TearDown() override {
    // A dialog answer that was queued but not used means that an expected dialog did not open, and
    // fails the test. What is left is then cleared so that it cannot answer a dialog of the next
    // test.
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    testhooks::ClearDialogAnswers();
    win->Destroy();
    // The hook holds a pointer to this fixture and must go before the fixture does.
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::SetScreenMetrics(0, 0, 0, 0, 0, 0);
  }
  // A 10 x 5 cm red picture on the clipboard, pasted with its corner at p.
  PictureNode* Paste(TPoint p) {
    // The frame of an enhanced metafile counts in hundredths of a millimetre: 10000 is 10 cm, and
    // at 1000 pixels per 250 mm that makes 400 pixels.
    const TRect frame{0, 0, 10000, 5000};
    TMetaFileDC dc(nullptr, &frame, "t", "p");
    dc.FillRect({0, 0, 400, 200}, TBrush(kPictureRed));
    EXPECT_TRUE(TClipboard::SetMetafile(dc.Close().metafile));
    // The point must not lie on an existing picture, because PastePicture would then open that
    // picture's dialog instead of pasting.
    win->PastePicture(p);
    // A new picture goes to the end of the list. The pointer returned is owned by the list and is
    // dead once the picture is cut or deleted.
    PictureNode* last = win->PictureList.get();
    while (last && last->next) last = last->next.get();
    return last;
  }
  // Where the picture stands on the screen.
  TRect ScreenRect(const PictureNode* node) {
    // The conversion changes the node it is given, so it works on a copy. linkedItem has to be
    // copied too: it tells which anchor a relative rect belongs to.
    PictureNode copy;
    copy.rect = node->rect;
    copy.linkedItem = node->linkedItem;
    win->PictureToAbsolute(&copy);
    TRect r{};
    win->WorldRectToScreen(copy.rect, &r);
    return r;
  }
  int Count() {
    int n = 0;
    for (const PictureNode* p = win->PictureList.get(); p; p = p->next.get()) ++n;
    return n;
  }
  // The drawn pictures over a white ground.
  TBitmap Render() {
    // As large as the client area, so a pixel here has the same coordinates as on the screen.
    TBitmap bmp(800, 600);
    bmp.Fill(RGB(255, 255, 255));
    TMemoryDC dc(bmp);
    win->DrawPictures(dc);
    return bmp;
  }
  void Drag(TPoint grab, const std::vector<TPoint>& moves, TPoint release) {
    // The messages are queued before the call because DragPicture returns only when the drag is
    // over, and the test cannot post anything meanwhile.
    for (TPoint m : moves) testhooks::PostMouse(win.get(), TMessage::MouseMove, m.x, m.y, MK_LBUTTON);
    testhooks::PostMouse(win.get(), TMessage::LButtonUp, release.x, release.y, 0);
    testhooks::PumpAtNextPoll();
    EXPECT_TRUE(win->DragPicture(grab));
    // The mouse capture has to be given back however the drag ended, even after a release outside
    // the window.
    EXPECT_FALSE(win->HasCapture());
  }

  std::unique_ptr<PointsWin> win;
  std::vector<std::string> boxes;
};

TEST_F(PictureEditTest, ClickOnAPictureShowsItsSizeAndCancelChangesNothing) {
  PictureNode* p = Paste({100, 100});
  ASSERT_TRUE(p);
  const LdBox before = p->rect;
  // Cleared after the paste, so that the value checked later comes from the dialog alone.
  win->Modified = 0;
  testhooks::AnswerDialog("METADLG", [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "editar gráfico");
    // 400 pixels / 96 * 2.54 = 10.58 cm. The height is padded to the same five characters, hence
    // the blank before 5.29.
    EXPECT_EQ(d.Text(211), "10.58");
    EXPECT_EQ(d.Text(212), " 5.29");
    EXPECT_FALSE(d.IsChecked(271));
    EXPECT_TRUE(d.IsChecked(273));
    EXPECT_FALSE(d.IsChecked(272));
    EXPECT_EQ(d.Items(299), (std::vector<std::string>{"P", "Q"}));
    EXPECT_EQ(d.Selection(299), -1);
    // 271 turns on the size fields. Size and background are both changed here, so that cancel has
    // something to throw away.
    d.Click(271);
    d.Type(211, "1");
    d.Click(273);
    d.Click(2);
  });
  // The point lies inside the picture, which covers 100 to 500 and 100 to 300, so the click opens
  // the dialog and the count stays at 1.
  win->PastePicture({300, 200});
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(p->rect.xmax, before.xmax);
  EXPECT_EQ(p->rect.ymin, before.ymin);
  EXPECT_EQ(p->transparent, 1);
  EXPECT_EQ(win->Modified, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PictureEditTest, WithoutLinkTargetsTheLinkIsHidden) {
  win->HasLinkTargets = 0;
  Paste({100, 100});
  testhooks::AnswerDialog("METADLG", [](DialogDriver& d) {
    EXPECT_FALSE(d.IsVisible(272));
    EXPECT_FALSE(d.IsVisible(299));
    d.PressKey(VK_ESCAPE);
  });
  win->PastePicture({150, 150});
}

struct OkCase {
  const char* name;
  const char* width;   // typed with "tamanho da imagem" checked; null: not checked
  const char* height;
  bool toggleTransparent;
  // False when the input is refused: a message appears, the dialog stays open and the picture
  // keeps its old state.
  bool closes;
  TSize size;          // of the picture afterwards
  uint8_t transparent;
  int modified;
};

class PictureOkTest : public PictureEditTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(PictureOkTest, OkAppliesWhatChangedOrRefusesWhatDoesNotFit) {
  const OkCase& c = GetParam();
  PictureNode* p = Paste({100, 100});
  ASSERT_TRUE(p);
  win->Modified = 0;
  testhooks::AnswerDialog("METADLG", [&c](DialogDriver& d) {
    if (c.width) {
      d.Click(271);
      d.Type(211, c.width);
      d.Type(212, c.height);
    }
    if (c.toggleTransparent) d.Click(273);
    d.PressKey(VK_RETURN);
    EXPECT_EQ(d.IsOpen(), !c.closes);
    // A refused dialog is still open and has to be cancelled here so that PastePicture can return.
    if (d.IsOpen()) d.Click(2);
  });
  win->PastePicture({200, 200});
  const TRect r = ScreenRect(p);
  // A new size keeps the top left corner in place; only the right and bottom edges move.
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.right - r.left, c.size.cx);
  EXPECT_EQ(r.bottom - r.top, c.size.cy);
  EXPECT_EQ(p->transparent, c.transparent);
  EXPECT_EQ(p->linkedItem, -1);
  EXPECT_EQ(win->Modified, c.modified);
  EXPECT_EQ(boxes, c.closes ? std::vector<std::string>{} : std::vector<std::string>{"dados inconsistentes"});
}

// At 96 dots per inch 18.6 cm are 703 pixels, more than the 700 left, and 18.4 cm are 695.
// Downwards 500 pixels are left and 13.3 cm need 503. PastTheRightEdge also switches the
// background, which stays as it was: a refusal applies nothing, not even the valid part.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureOkTest,
    ::testing::Values(OkCase{"Unchanged", nullptr, nullptr, false, true, {400, 200}, 1, 0},
                      // 5.08 cm and 2.54 cm at 96 dots per inch.
                      OkCase{"NewSize", "5.08", "2.54", false, true, {192, 96}, 1, 1},
                      OkCase{"SameSizeCountsAsAChange", "10.58", "5.29", false, true, {400, 200}, 1, 1},
                      OkCase{"Background", nullptr, nullptr, true, true, {400, 200}, 0, 1},
                      OkCase{"TooThin", "0.05", "2", false, false, {400, 200}, 1, 0},
                      OkCase{"TooLow", "2", "0.09", false, false, {400, 200}, 1, 0},
                      OkCase{"NotANumber", "abc", "2", false, false, {400, 200}, 1, 0},
                      OkCase{"NaN", "nan", "2", false, false, {400, 200}, 1, 0},
                      // 700 pixels are left to the right edge: 18.52 cm.
                      OkCase{"PastTheRightEdge", "18.6", "2", true, false, {400, 200}, 1, 0},
                      OkCase{"NearTheRightEdge", "18.4", "2", false, true, {695, 76}, 1, 1},
                      OkCase{"PastTheBottom", "2", "13.3", false, false, {400, 200}, 1, 0}),
    [](const ::testing::TestParamInfo<OkCase>& i) { return std::string(i.param.name); });

struct ButtonCase {
  const char* name;
  int button;
  bool onClipboard;
  bool removed;
  int modified;
};

class PictureButtonTest : public PictureEditTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PictureButtonTest, CopyCutDeleteReadNoOtherControl) {
  const ButtonCase& c = GetParam();
  Paste({100, 100});
  // The corner at 500, 300 is where the first picture ends and no longer hits it, so this pastes a
  // second one.
  PictureNode* second = Paste({500, 300});
  ASSERT_EQ(Count(), 2);
  // Copied now, because cut and delete destroy the node before the comparison.
  const std::vector<uint8_t> bytes = second->metafile.Bytes();
  const LdBox before = second->rect;
  // Pasting has left a metafile on the clipboard. The text replaces it, so that a metafile found
  // afterwards must come from the button.
  TClipboard::SetText("x");
  win->Modified = 0;
  testhooks::AnswerDialog("METADLG", [&c](DialogDriver& d) {
    // Typed before the button and not applied.
    d.Click(271);
    d.Type(211, "1");
    d.Type(212, "1");
    d.Click(273);
    d.Click(c.button);
    EXPECT_FALSE(d.IsOpen());
  });
  win->PastePicture({550, 350});
  EXPECT_EQ(TClipboard::HasMetafile(), c.onClipboard);
  if (c.onClipboard) EXPECT_EQ(TClipboard::GetMetafile().Bytes(), bytes);
  EXPECT_EQ(Count(), c.removed ? 1 : 2);
  EXPECT_EQ(win->PictureList->index, 0);
  // After cut or delete the pointer is dead, so the node is read only if it was kept.
  if (!c.removed) {
    EXPECT_EQ(second->rect.xmax, before.xmax);
    EXPECT_EQ(second->transparent, 1);
  }
  EXPECT_EQ(win->Modified, c.modified);
  EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, PictureButtonTest,
                         ::testing::Values(ButtonCase{"Copy", 95, true, false, 0},
                                           ButtonCase{"Cut", 96, true, true, 1},
                                           ButtonCase{"Delete", 52, false, true, 1}),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

// A picture at 100, 100 linked to item 7 (its rect relative to the anchor).
PictureNode* LinkToSeven(PointsWin& win, PictureNode* p) {
  // The item is set first, since PictureToRelative gets nothing but the node and needs to know
  // whose anchor to use.
  p->linkedItem = 7;
  win.PictureToRelative(p);
  return p;
}

TEST_F(PictureEditTest, LinkedPictureCancelledStaysAndUnchangedOkCounts) {
  PictureNode* p = LinkToSeven(*win, Paste({100, 100}));
  const LdBox relative = p->rect;
  ASSERT_EQ(ScreenRect(p).left, 100);
  win->Modified = 0;
  // This runs inside PastePicture while the dialog is open, so it sees the picture in the state a
  // repaint would find.
  testhooks::AnswerDialog("METADLG", [&](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(272));
    EXPECT_EQ(d.Selection(299), 1);
    EXPECT_EQ(d.Text(211), "10.58");
    // While the dialog is open the picture stays relative to its item, and
    // a repaint draws it where it stands.
    EXPECT_EQ(p->rect.xmin, relative.xmin);
    EXPECT_EQ(Render().GetPixel(300, 200), kPictureRed);
    EXPECT_EQ(Render().GetPixel(90, 200), RGB(255, 255, 255));
    d.Click(2);
  });
  win->PastePicture({150, 150});
  EXPECT_EQ(p->rect.xmin, relative.xmin);
  EXPECT_EQ(p->rect.ymax, relative.ymax);
  EXPECT_EQ(p->linkedItem, 7);
  EXPECT_EQ(win->Modified, 0);

  // Ok without a change still sets Modified for a linked picture, whereas the "Unchanged" case of
  // an unlinked one leaves it at 0.
  testhooks::AnswerDialog("METADLG", [](DialogDriver& d) { d.Click(1); });
  win->PastePicture({150, 150});
  EXPECT_EQ(p->linkedItem, 7);
  EXPECT_EQ(ScreenRect(p).left, 100);
  EXPECT_EQ(win->Modified, 1);

  // It follows its item.
  win->Anchors[7].x += 20 * win->UnitsPerPixel.x;
  // The anchor went 20 pixels to the right, and 100 + 20 = 120.
  EXPECT_EQ(ScreenRect(p).left, 120);
}

struct LinkCase {
  const char* name;
  bool linkedBefore;
  // A click toggles the box, so for a picture that is already linked it takes the link away.
  bool checkLink;       // "ligar gráfico a" clicked
  int select;           // the row chosen, -1 none
  bool onlyOneItem;
  int linkedAfter;
};

class PictureLinkTest : public PictureEditTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PictureLinkTest, TheLinkRowRuleAndUnlinking) {
  const LinkCase& c = GetParam();
  if (c.onlyOneItem) win->Names.erase(7);
  PictureNode* p = Paste({100, 100});
  if (c.linkedBefore) LinkToSeven(*win, p);
  testhooks::AnswerDialog("METADLG", [&c](DialogDriver& d) {
    if (c.checkLink) d.Click(272);
    if (c.select >= 0) d.Select(299, c.select);
    d.Click(1);
    EXPECT_FALSE(d.IsOpen());
  });
  win->PastePicture({150, 150});
  EXPECT_EQ(p->linkedItem, c.linkedAfter);
  // Where it stands is kept, linked or not.
  EXPECT_EQ(ScreenRect(p).left, 100);
  EXPECT_EQ(ScreenRect(p).top, 100);
  EXPECT_EQ(win->Modified, 1);
  if (c.linkedAfter >= 0) {
    // World y points up, so a smaller y moves the anchor, and with it the picture, 10 pixels down
    // the screen.
    win->Anchors[c.linkedAfter].y -= 10 * win->UnitsPerPixel.y;
    EXPECT_EQ(ScreenRect(p).top, 110);
  }
}

// A chosen row links to its item. Without a choice a single row is taken by itself, but with two
// rows the picture stays unlinked, at -1.
INSTANTIATE_TEST_SUITE_P(
    Rows, PictureLinkTest,
    ::testing::Values(LinkCase{"ChosenRow", false, true, 0, false, 3},
                      LinkCase{"NoRowChosenOfTwo", false, true, -1, false, -1},
                      LinkCase{"TheOnlyRow", false, true, -1, true, 3},
                      LinkCase{"OtherRow", true, false, 0, false, 3},
                      LinkCase{"Unchecked", true, true, -1, false, -1}),
    [](const ::testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

TEST_F(PictureEditTest, SizeWithTheLinkUncheckedUnlinks) {
  PictureNode* p = LinkToSeven(*win, Paste({100, 100}));
  testhooks::AnswerDialog("METADLG", [](DialogDriver& d) {
    d.Click(272);
    d.Click(271);
    d.Type(211, "2.54");
    d.Type(212, "2.54");
    d.Click(1);
  });
  // The rect was relative to item 7 and must become absolute as the link goes, or the corner would
  // not stay at 100. 2.54 cm are 96 pixels.
  win->PastePicture({150, 150});
  EXPECT_EQ(p->linkedItem, -1);
  const TRect r = ScreenRect(p);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right - r.left, 96);
}

struct DragCase {
  const char* name;
  std::vector<TPoint> moves;
  TPoint release;
  // Where the corner of the picture, first at 100, 100, is expected after the release.
  TPoint topLeft;
};

class PictureDragTest : public PictureEditTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PictureDragTest, TheOutlineFollowsTheMouseAndThePictureKeepsItsSize) {
  const DragCase& c = GetParam();
  PictureNode* p = Paste({100, 100});
  win->Modified = 0;
  // The shift is the release point minus the grab point: 250 - 150 and 220 - 120 move the corner
  // by 100 each way. The last move before it, to 200, 170, does not decide.
  Drag({150, 120}, c.moves, c.release);
  const TRect r = ScreenRect(p);
  EXPECT_EQ(r.left, c.topLeft.x);
  EXPECT_EQ(r.top, c.topLeft.y);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 200);
  // Modified is set in the three cases alike, even when the picture ends where it began.
  EXPECT_EQ(win->Modified, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PictureDragTest,
    ::testing::Values(DragCase{"Moved", {{160, 130}, {200, 170}}, {250, 220}, {200, 200}},
                      DragCase{"ReleasedOutside", {{160, 130}}, {-30, 220}, {100, 100}},
                      DragCase{"NotMoved", {}, {150, 120}, {100, 100}}),
    [](const ::testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST_F(PictureEditTest, DragMissingEveryPictureDoesNothing) {
  Paste({100, 100});
  win->Modified = 0;
  // No mouse messages are queued: a grab that hits no picture returns at once.
  EXPECT_FALSE(win->DragPicture({50, 50}));
  EXPECT_EQ(win->Modified, 0);
}

TEST_F(PictureEditTest, DraggedLinkedPictureKeepsFollowingItsItem) {
  PictureNode* p = LinkToSeven(*win, Paste({100, 100}));
  // The mouse goes by 30 and 40 pixels, so the corner comes to 130, 140. The rect stays relative
  // to item 7, which is why moving the anchor back by 30 brings it to 100 again.
  Drag({110, 110}, {{130, 140}}, {140, 150});
  EXPECT_EQ(p->linkedItem, 7);
  EXPECT_EQ(ScreenRect(p).left, 130);
  EXPECT_EQ(ScreenRect(p).top, 140);
  win->Anchors[7].x -= 30 * win->UnitsPerPixel.x;
  EXPECT_EQ(ScreenRect(p).left, 100);
}

TEST_F(PictureEditTest, PictureBeyondTheEdgeMovesAsFarAsTheMouse) {
  PictureNode* p = Paste({100, 100});
  // 150 pixels of it beyond the left edge: the outline is the part inside.
  const long double shift = 250 * win->UnitsPerPixel.x;
  // Moves the picture from 100..500 to -150..250 on the screen without going through a drag.
  p->rect.xmin -= shift;
  p->rect.xmax -= shift;
  const long double xmin = p->rect.xmin;
  Drag({10, 150}, {{30, 150}}, {30, 150});
  // Measured on the picture's own rect: it must go the 20 pixels of the mouse, from 10 to 30, and
  // not be pulled in to where its visible part begins. The right edge follows from 250 to 270.
  EXPECT_NEAR(static_cast<double>((p->rect.xmin - xmin) / win->UnitsPerPixel.x), 20.0, 1e-6);
  EXPECT_EQ(ScreenRect(p).right, 270);
}

TEST_F(PictureEditTest, PasteClickEditDragAndDeleteAsAUserWould) {
  // With no metafile on the clipboard the click gives a message and adds no picture.
  TClipboard::SetText("x");
  win->PastePicture({100, 100});
  EXPECT_EQ(boxes, std::vector<std::string>{"sem gráficos na prancheta"});
  EXPECT_EQ(Count(), 0);

  Paste({100, 100});
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Render().GetPixel(300, 200), kPictureRed);
  EXPECT_EQ(Render().GetPixel(520, 200), RGB(255, 255, 255));

  // Half the size, then a move of 300 to the right.
  testhooks::AnswerDialog("METADLG", [](DialogDriver& d) {
    d.Click(271);
    d.Type(211, "5.29");
    d.Type(212, "2.645");
    d.Click(1);
  });
  win->PastePicture({120, 120});
  // The picture now has 200 x 100 pixels and goes 420 - 120 = 300 to the right, to 400..600 by
  // 100..200. The pixels read below lie just inside and just outside that area.
  Drag({120, 120}, {{300, 120}}, {420, 120});
  TBitmap bmp = Render();
  EXPECT_EQ(bmp.GetPixel(300, 150), RGB(255, 255, 255));
  EXPECT_EQ(bmp.GetPixel(450, 150), kPictureRed);
  EXPECT_EQ(bmp.GetPixel(598, 198), kPictureRed);
  EXPECT_EQ(bmp.GetPixel(602, 150), RGB(255, 255, 255));

  testhooks::AnswerDialog("METADLG", [](DialogDriver& d) { d.Click(52); });
  win->PastePicture({450, 150});
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Render().GetPixel(450, 150), RGB(255, 255, 255));
  // The one message is that of the empty paste at the start; nothing later raised another.
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
