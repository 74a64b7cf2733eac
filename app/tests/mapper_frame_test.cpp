// The mapper pair as the frame opens it from its "Janela" menu: the range
// beside its domain without a close box, the first map drawn there, and
// the domain's close box taking both.
#include <gtest/gtest.h>

#include "app/tests/frame_fixture.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "shell/helpers.h"
#include "win2d/mapper_win.h"

TEST_F(FrameTest, TheZMapperOpensBesideItsDomainDrawsItsMapAndClosesWithIt) {
  OpenFrame();
  ASSERT_TRUE(testhooks::SendCommand(frame, 407));
  std::vector<TWindow*> docs = DocWindows();
  ASSERT_EQ(docs.size(), 2u);
  auto* domain = dynamic_cast<TDom2Win*>(docs[0]);
  auto* range = dynamic_cast<TRan2Win*>(docs[1]);
  ASSERT_TRUE(domain && range);
  // s to the right of the domain where the screen has room for it.
  const Placement& beside = domain->rangePlacement;
  EXPECT_EQ(beside.left - domain->WinPlacement.left, domain->DefaultSide);
  if (PlacementOnScreen(beside, 60, 60, domain->ScreenWidth, domain->ScreenHeight)) {
    EXPECT_EQ(range->GetWindowRect().left, beside.left);
    EXPECT_EQ(range->GetWindowRect().Width(), beside.width);
  }
  EXPECT_EQ(std::string(range->GetCaption()).rfind("contradomínio [", 0), 0u) << range->GetCaption();
  for (const testhooks::WindowInfo& info : testhooks::TopLevelWindows())
    if (info.window == range) EXPECT_FALSE(info.closeButton);
  // A close request on the range is refused.
  testhooks::RequestClose(range);
  testhooks::ProcessMessages();
  EXPECT_EQ(DocWindows().size(), 2u);

  testhooks::AnswerDialog("EQUA401", [](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "zz");
    EXPECT_FALSE(d.IsVisible(354));
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(domain, 1102));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_EQ(range->MappingItemIndex, 2);
  ASSERT_TRUE(testhooks::SendCommand(range, 764));
  range->InvalidateLayers(kItemLayer);
  {
    TClientDC dc(*range);
    TRect r{};
    range->Paint(dc, false, r);
  }
  const TBitmap& layer = *range->Layer(kItemLayer);
  const ColorRef grid = range->PaletteColor(16);
  int n = 0;
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) n += layer.GetPixel(x, y) == grid;
  EXPECT_GT(n, 100);

  domain->Modified = 0;
  testhooks::RequestClose(domain);
  testhooks::ProcessMessages();
  EXPECT_TRUE(DocWindows().empty());
  EXPECT_EQ(TakenSlots(), 0);
}
