// The data window of a plot window: the listing of an item's records in
// the window's number format, stepping through the items, deleting an
// item's records, refreshing on new records, and its limits.
#include "services/data_win.h"

#include <gtest/gtest.h>

#include <string>

#include "items/item_text.h"
#include "items/marked_points.h"
#include "platform/keys.h"
#include "services/tests/measure_test_win.h"

namespace {

namespace K = ItemKind;

// Opens the data window by its menu command and compares its text and title with records marked on
// the plot window's items. New records reach an open window by themselves, while F3 moves it from
// item to item and command 52 deletes the current item's records after a question. The window is
// created once and then hidden and shown again, so win->DataWindow stays valid after a close.
class DataWindowTest : public MeasureFixture {
 protected:
  void MakeFormatted() {
    Make();
    win->Decimals = 4;
    win->FieldWidth = 6;
  }
  TDataWin* Open() {
    EXPECT_TRUE(testhooks::SendCommand(win.get(), 866));
    EXPECT_NE(win->DataWindow, nullptr);
    return win->DataWindow;
  }
  // Four values are always stored, but count says how many are listed: with count 1, the values 1,
  // 2, 3, 0 read "valor = 1.0000", without brackets.
  void Mark(int item, long double a, long double b, long double value, long double n, int count = 4,
            const char* label = "comprimento do arco") {
    const long double v[kMarkValueCount] = {a, b, value, n};
    AddMarkedPoint(*win, item, 53, v, static_cast<int16_t>(count), label);
  }
  std::string Text() const { return win->DataWindow->Text; }
  std::string Title() const { return win->DataWindow->Title; }
};

TEST_F(DataWindowTest, ListsTheRecordsNewestFirstInTheWindowsFormat) {
  MakeFormatted();
  const int line = Add(K::Explicit, "", "x");
  Mark(line, 0, 5, 7.0710678118654752L, 1000);
  Open();
  EXPECT_EQ(Title(), "dados [" + ItemText(*win, line) + "]");
  EXPECT_EQ(win->DataWindow->GetCaption(), Title());
  EXPECT_EQ(Text(), "comprimento do arco = (0.0000,5.0000,7.0711,1000.0000)\r\n");
  // A new record refreshes the open window, at the head.
  Mark(line, 1, 2, 3, 0, 1, "valor");
  EXPECT_EQ(Text(),
            "valor = 1.0000\r\n"
            "comprimento do arco = (0.0000,5.0000,7.0711,1000.0000)\r\n");
  Mark(line, 4, 5, 6, 0, 2, "");
  Mark(line, 7, 8, 9, 0, 3, "");
  // 47 characters are the two newest rows, 27 for three values and 20 for two, line ends included.
  // An empty label leaves the row starting at " = ".
  EXPECT_EQ(Text().substr(0, 47), " = (7.0000,8.0000,9.0000)\r\n = (4.0000,5.0000)\r\n");
}

// The window keeps its place by item index: only F3 or an index past the end moves it, not a
// record arriving elsewhere.
TEST_F(DataWindowTest, StepsThroughTheItemsAndStaysOnItsOwn) {
  MakeFormatted();
  const int first = Add(K::Explicit, "", "x");
  const int second = Add(K::Explicit, "", "x^2");
  Mark(second, 0, 1, 2, 3);
  TDataWin* data = Open();
  EXPECT_EQ(Text(), "ainda sem dados");
  testhooks::PressKey(data, VK_F3);
  EXPECT_EQ(data->ItemIndex, second);
  EXPECT_NE(Text().find("(0.0000,1.0000,2.0000,3.0000)"), std::string::npos);
  // A record on another item refreshes without moving.
  Mark(first, 9, 9, 9, 9);
  EXPECT_EQ(data->ItemIndex, second);
  // F3 on the last item goes back to the first.
  testhooks::PressKey(data, VK_F3);
  EXPECT_EQ(data->ItemIndex, first);
  EXPECT_NE(Text().find("9.0000"), std::string::npos);
  // After a deletion the index is held to the items there are.
  data->ItemIndex = 7;
  data->ShowItemData();
  EXPECT_EQ(data->ItemIndex, second);
}

TEST_F(DataWindowTest, DeletingAsksFirst) {
  MakeFormatted();
  const int item = Add(K::Explicit, "", "x");
  Mark(item, 0, 1, 2, 3);
  Mark(item, 0, 1, 4, 3);
  TDataWin* data = Open();
  // Adding marks may have set the flag, so it is cleared to show what the answer alone does.
  win->Modified = 0;
  std::string asked;
  // The answer is registered before the command that raises the question. Button 89 declines, and
  // records, flag and text must then be unchanged; 88 further down accepts.
  testhooks::AnswerDialog("YNMBOX", [&](testhooks::DialogDriver& d) {
    asked = d.Caption() + ": " + d.Text(231);
    d.Click(89);
  });
  const std::string before = Text();
  EXPECT_TRUE(testhooks::SendCommand(data, 52));
  EXPECT_EQ(asked, "cuidado!: deletar dados deste exemplo?");
  EXPECT_EQ(Records(item), 2);
  EXPECT_EQ(win->Modified, 0);
  EXPECT_EQ(Text(), before);
  testhooks::AnswerDialog("YNMBOX", [](testhooks::DialogDriver& d) { d.Click(88); });
  EXPECT_TRUE(testhooks::SendCommand(data, 52));
  EXPECT_EQ(Records(item), 0);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(Text(), "ainda sem dados");
}

// With no items the window still opens on index 0, and neither F3 nor a confirmed deletion may
// move it or change its text.
TEST_F(DataWindowTest, AnEmptyInventory) {
  MakeFormatted();
  TDataWin* data = Open();
  EXPECT_EQ(Title(), "dados []");
  EXPECT_EQ(Text(), "ainda sem dados");
  testhooks::PressKey(data, VK_F3);
  EXPECT_EQ(data->ItemIndex, 0);
  testhooks::AnswerDialog("YNMBOX", [](testhooks::DialogDriver& d) { d.Click(88); });
  EXPECT_TRUE(testhooks::SendCommand(data, 52));
  EXPECT_EQ(Text(), "ainda sem dados");
}

TEST_F(DataWindowTest, ManyRecordsStayWithinTheTextsLimit) {
  MakeFormatted();
  const int item = Add(K::Explicit, "", "x");
  // The longest rows take 65 characters, such as the one from 2999.0000 to 1000.0000, so 3000
  // records far exceed what the text may hold.
  for (int k = 0; k < 3000; ++k) Mark(item, k, k + 1, 2 * k, 1000);
  Open();
  const std::string text = Text();
  EXPECT_LE(text.size(), static_cast<size_t>(kMaxTextLength));
  // The text must come within 200 characters of the limit and end in a full line: whole rows are
  // dropped, and they are the oldest, since the listing starts with the newest.
  EXPECT_GT(text.size(), static_cast<size_t>(kMaxTextLength) - 200);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(text.substr(0, 24), "comprimento do arco = (2");  // the newest first
}

TEST_F(DataWindowTest, TheTitleIsCutAtACharacterBoundary) {
  MakeFormatted();
  // "é" takes two bytes in UTF-8, so 140 of them overrun the 255 bytes of a title. The extra "a"
  // shifts them by one byte, so for one of the two titles a plain cut would fall inside a
  // character.
  for (const char* lead : {"", "a"}) {
    std::string formula = lead;
    for (int k = 0; k < 140; ++k) formula += "é";
    win->AddItem(K::Explicit, -5, 5, "", formula.c_str());
  }
  TDataWin* data = Open();
  for (int k = 0; k < 2; ++k) {
    const std::string title = Title();
    EXPECT_LE(title.size(), 255u);
    EXPECT_GT(title.size(), 250u);
    const auto last = static_cast<unsigned char>(title.back());
    // The last byte must be ASCII or a continuation byte. 0xC3 is the first byte of "é", and
    // finding it at the end would mean half a character was kept.
    EXPECT_TRUE(last < 0x80 || (last & 0xC0) == 0x80) << k;
    EXPECT_NE(last, 0xC3);
    testhooks::PressKey(data, VK_F3);
  }
}

TEST_F(DataWindowTest, FecharAndTheCloseBoxHideIt) {
  MakeFormatted();
  Add(K::Explicit, "", "x");
  TDataWin* data = Open();
  EXPECT_TRUE(data->IsWindowVisible());
  EXPECT_TRUE(testhooks::SendCommand(data, 357));
  EXPECT_FALSE(data->IsWindowVisible());
  // The same pointer comes back, so closing hid the window and did not destroy it.
  EXPECT_EQ(Open(), data);
  EXPECT_TRUE(data->IsWindowVisible());
  testhooks::RequestClose(data);
  // The close request is let through the message loop before its effect is checked.
  testhooks::ProcessMessages();
  EXPECT_FALSE(data->IsWindowVisible());
  EXPECT_EQ(win->DataWindow, data);
  const std::vector<std::string> menus = testhooks::MenuBarTexts(data);
  ASSERT_GE(menus.size(), 2u);
  EXPECT_EQ(menus[1], "&Edição");
  // The text includes the tab and the key name, so the label and the shortcut shown beside it are
  // checked together.
  EXPECT_EQ(testhooks::GetMenuItemState(data, 745).text, "&Proximo exemplo\tF3");
  EXPECT_EQ(testhooks::GetMenuItemState(data, 352).text, "Segui&nte\tF2");
}

}  // namespace
