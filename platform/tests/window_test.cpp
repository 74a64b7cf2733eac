// Windows, response tables, commands, accelerators, placement and drops,
// driven through the test hooks on the headless desktop.
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "platform/test_hooks.h"

namespace {

// Shared by the window classes below: handlers append a line as they run, and a test compares the
// whole list, so a missing, extra or misplaced call fails it. SetUp empties it for each
// WindowTest.
std::vector<std::string> g_log;

// A client area that handles one command itself.
class LoggingClient : public TWindow {
 public:
  explicit LoggingClient(TWindow* parent) : TWindow(parent) {}
  void CmClientOnly() { g_log.push_back("client 403"); }
  // The number logged is the virtual key code, while EvChar logs the typed character, so one key
  // press can leave two lines.
  void EvKeyDown(unsigned key, unsigned, unsigned) override { g_log.push_back("key " + std::to_string(key)); }
  void EvChar(unsigned ch, unsigned, unsigned) override { g_log.push_back("char " + std::to_string(ch)); }
  DECLARE_RESPONSE_TABLE(LoggingClient);
};
// Binds command 403 to this window alone. The second macro argument names the class whose table is
// searched when this one has no entry.
DEFINE_RESPONSE_TABLE(LoggingClient, TWindow)
  EV_COMMAND(403, CmClientOnly),
END_RESPONSE_TABLE;

class BaseFrame : public TFrameWindow {
 public:
  // Menu and accelerators are named here, before Create, and come from resources of the same name.
  // DerivedFrame inherits this constructor, so its windows have them too.
  BaseFrame(TWindow* parent, const char* title, TWindow* client = nullptr) : TFrameWindow(parent, title, client) {
    AssignMenu("PLOTMENU");
    LoadAcceleratorTable("PLOTMENU");
  }
  void Cm402() { g_log.push_back("base 402"); }
  void Cm404() { g_log.push_back("base 404"); }
  void Ce404(TCommandEnabler& ce) { ce.SetCheck(1); }
  // Logs just while the window exists, so a second call adds no line. The line is written before
  // the base runs, because the base destroys the children, and that order is what puts an owner
  // ahead of its children in the log.
  void Destroy(int retVal = 0) override {
    if (GetHandle()) g_log.push_back(std::string("destroy ") + GetCaption());
    TFrameWindow::Destroy(retVal);
  }
  // One line for each file, in index order, so the log shows both the names and their order.
  void EvDropFiles(TDropInfo drop) override {
    for (int i = 0; i < drop.DragQueryFileCount(); ++i) g_log.push_back("drop " + drop.DragQueryFile(i));
  }
  DECLARE_RESPONSE_TABLE(BaseFrame);
};
DEFINE_RESPONSE_TABLE(BaseFrame, TFrameWindow)
  EV_COMMAND(402, Cm402),
  EV_COMMAND(404, Cm404),
  EV_COMMAND_ENABLE(404, Ce404),
END_RESPONSE_TABLE;

class DerivedFrame : public BaseFrame {
 public:
  using BaseFrame::BaseFrame;
  // Not virtual: it hides the base's handler of the same name, and command 402 reaches it through
  // this class's own table entry.
  void Cm402() { g_log.push_back("derived 402"); }
  // The answer follows enable402 at the moment of asking, so a test greys or frees the command by
  // setting the field.
  void Ce402(TCommandEnabler& ce) { ce.Enable(enable402); }
  bool enable402 = true;
  DECLARE_RESPONSE_TABLE(DerivedFrame);
};
DEFINE_RESPONSE_TABLE(DerivedFrame, BaseFrame)
  EV_COMMAND(402, Cm402),
  EV_COMMAND_ENABLE(402, Ce402),
END_RESPONSE_TABLE;

class WindowTest : public ::testing::Test {
 protected:
  // The log is global and outlives a test, so it is emptied before each one.
  void SetUp() override { g_log.clear(); }
  void TearDown() override { testhooks::ProcessMessages(); }
};

TEST_F(WindowTest, DerivedTableComesFirstThenTheBase) {
  DerivedFrame frame(nullptr, "f");
  ASSERT_TRUE(frame.Create());
  EXPECT_TRUE(testhooks::SendCommand(&frame, 402));
  // The derived table has no entry for 404, so the search goes on to BaseFrame's. For 405 neither
  // table has one, and SendCommand reports false.
  EXPECT_TRUE(testhooks::SendCommand(&frame, 404));  // only the base binds it
  EXPECT_FALSE(testhooks::SendCommand(&frame, 405));
  EXPECT_EQ(g_log, (std::vector<std::string>{"derived 402", "base 404"}));
  frame.Destroy();
}

TEST_F(WindowTest, EnablersGreyAndCheckAndUnhandledCommandsAreGrey) {
  DerivedFrame frame(nullptr, "f");
  ASSERT_TRUE(frame.Create());
  // The enabler runs anew for each state query: flipping the field changes the answer with no
  // redraw or message in between.
  frame.enable402 = false;
  EXPECT_FALSE(testhooks::GetMenuItemState(&frame, 402).enabled);
  frame.enable402 = true;
  EXPECT_TRUE(testhooks::GetMenuItemState(&frame, 402).enabled);
  // An enabler that only checks leaves the item enabled, as it has a handler.
  testhooks::MenuItemState s404 = testhooks::GetMenuItemState(&frame, 404);
  EXPECT_TRUE(s404.enabled);
  EXPECT_TRUE(s404.checked);
  // Nobody handles 409: greyed.
  EXPECT_FALSE(testhooks::GetMenuItemState(&frame, 409).enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(&frame, 24310).enabled);  // the frame's exit
  // An id that is not in the menu is told by found, not by enabled, which is also false for an
  // item that is there but greyed.
  EXPECT_FALSE(testhooks::GetMenuItemState(&frame, 12345).found);
  frame.Destroy();
}

TEST_F(WindowTest, CommandsGoToTheFocusWindowFirst) {
  // The client is made without a parent and handed to the frame's constructor; the test does not
  // delete it.
  auto* client = new LoggingClient(nullptr);
  DerivedFrame frame(nullptr, "f", client);
  ASSERT_TRUE(frame.Create());
  frame.Show(SW_SHOW);
  client->SetFocus();
  testhooks::ProcessMessages();
  EXPECT_TRUE(testhooks::SendCommand(&frame, 403));  // the client's own
  EXPECT_TRUE(testhooks::SendCommand(&frame, 402));  // up to the frame
  EXPECT_EQ(g_log, (std::vector<std::string>{"client 403", "derived 402"}));
  frame.Destroy();
}

// Keys typed after a new item go to the plot window even though its inventory
// dialog was raised in between; focus given to a window that another top-level
// window has active leaves that one active.
TEST_F(WindowTest, FocusTakesTheKeysBackFromTheWindowsOwnDialogOnly) {
  auto* client = new LoggingClient(nullptr);
  DerivedFrame frame(nullptr, "f", client);
  // Has no parent, so it is a top-level window unrelated to the frame; the dialog further down
  // belongs to the frame. That difference decides who keeps the activation.
  BaseFrame other(nullptr, "other");
  ASSERT_TRUE(frame.Create());
  ASSERT_TRUE(other.Create());
  frame.Show(SW_SHOW);
  other.Show(SW_SHOW);
  other.BringWindowToTop();
  ASSERT_TRUE(testhooks::WaitUntilActive(&other));
  client->SetFocus();
  // Gives a wrong change of activation time to show before the next line checks that the other
  // window is still active.
  testhooks::ProcessMessages(20);
  EXPECT_TRUE(testhooks::WaitUntilActive(&other, 100));

  // Owned by the frame, unlike the other window, so focus given to the client brings the frame
  // back in front of it.
  TDialog dlg(&frame, "SETOBS");
  ASSERT_TRUE(dlg.Create());
  dlg.Show(SW_SHOW);
  dlg.BringWindowToTop();
  ASSERT_TRUE(testhooks::WaitUntilActive(&dlg));
  client->SetFocus();
  EXPECT_TRUE(testhooks::WaitUntilActive(&frame));
  dlg.Destroy();
  other.Destroy();
  frame.Destroy();
}

TEST_F(WindowTest, AcceleratorsRunTheirCommandUnlessGreyed) {
  auto* client = new LoggingClient(nullptr);
  DerivedFrame frame(nullptr, "f", client);
  ASSERT_TRUE(frame.Create());
  frame.Show(SW_SHOW);
  testhooks::PressKey(&frame, VK_F2);
  // From here on the enabler greys 402, which the menu and the F2 accelerator share.
  frame.enable402 = false;
  testhooks::PressKey(&frame, VK_F2);  // greyed: the key does nothing
  testhooks::PressKey(&frame, 'A');    // no accelerator: the window gets it
  testhooks::PressKey(&frame, VK_LEFT);
  // F2 gives one command and no key line, not even when greyed. 'A' gives the key code 65 and then
  // the character 97, a small letter as Shift is not held. The left arrow gives 37 and no
  // character.
  EXPECT_EQ(g_log, (std::vector<std::string>{"derived 402", "key 65", "char 97", "key 37"}));
  frame.Destroy();
}

TEST_F(WindowTest, MenuChecksByCommandIgnoreUnknownIds) {
  DerivedFrame frame(nullptr, "f");
  ASSERT_TRUE(frame.Create());
  TMenu menu = frame.GetMenu();
  ASSERT_TRUE(menu.IsValid());
  // The result is the state before the call, hence unchecked on the first check; -1 tells that no
  // item has the id.
  EXPECT_EQ(menu.CheckMenuItem(48, MF_CHECKED), static_cast<int>(MF_UNCHECKED));
  EXPECT_EQ(menu.CheckMenuItem(9999, MF_CHECKED), -1);
  EXPECT_TRUE(testhooks::GetMenuItemState(&frame, 48).checked);
  EXPECT_EQ(testhooks::MenuBarTexts(&frame), (std::vector<std::string>{"Janela", "Ajuda"}));
  // The bar shows a change once it is redrawn.
  ASSERT_TRUE(menu.InsertMenu(1, MF_BYPOSITION, 357, "&Fechar"));
  // The model already holds three entries here, while the bar still shows the two it was last
  // drawn with.
  EXPECT_EQ(testhooks::MenuBarTexts(&frame), (std::vector<std::string>{"Janela", "Ajuda"}));
  frame.DrawMenuBar();
  EXPECT_EQ(testhooks::MenuBarTexts(&frame), (std::vector<std::string>{"Janela", "&Fechar", "Ajuda"}));
  frame.Destroy();
}

class TimerFrame : public TFrameWindow {
 public:
  TimerFrame() : TFrameWindow(nullptr, "t") {}
  // The third call stops the timer from inside its own handler, so the list must end at exactly
  // three entries.
  void EvTimer(unsigned id) override {
    fired.push_back(id);
    if (fired.size() == 3) KillTimer(id);
  }
  std::vector<unsigned> fired;
};

TEST_F(WindowTest, TimersFireByTheirIdUntilKilled) {
  TimerFrame frame;
  ASSERT_TRUE(frame.Create());
  ASSERT_TRUE(frame.SetTimer(7, 5));
  // Waits for three calls but gives up after 200 rounds, so a timer that does not fire fails the
  // test instead of hanging it.
  for (int i = 0; i < 200 && frame.fired.size() < 3; ++i) testhooks::ProcessMessages(5);
  // Runs on well past the interval of 5, so that a timer still alive would add a fourth entry.
  testhooks::ProcessMessages(50);
  EXPECT_EQ(frame.fired, (std::vector<unsigned>{7, 7, 7}));
  // The handler has already removed the timer, so there is nothing left to kill and the call says
  // so.
  EXPECT_FALSE(frame.KillTimer(7));
  frame.Destroy();
}

TEST_F(WindowTest, OwnedFramesAreDestroyedWithTheirOwnerEachThroughItsOwnDestroy) {
  // On the heap, as the test deletes it itself below. The two children are left to the owner and
  // must not be deleted here.
  auto* owner = new BaseFrame(nullptr, "owner");
  ASSERT_TRUE(owner->Create());
  auto* a = new BaseFrame(owner, "a");
  auto* b = new BaseFrame(owner, "b");
  a->Create();
  b->Create();
  a->Show(SW_SHOW);
  // Just one of the three was shown, so the list counts hidden windows too.
  EXPECT_EQ(testhooks::TopLevelWindows().size(), 3u);
  owner->Destroy();
  // The owner first: overrides do their part, then the base destroys the children.
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy owner", "destroy a", "destroy b"}));
  EXPECT_TRUE(testhooks::TopLevelWindows().empty());
  delete owner;  // and the objects with it
}

TEST_F(WindowTest, ClosingAnOwnedWindowDeletesItAfterTheMessage) {
  BaseFrame owner(nullptr, "owner");
  ASSERT_TRUE(owner.Create());
  auto* doc = new BaseFrame(&owner, "doc");
  doc->Create();
  doc->Show(SW_SHOW);
  // The window is destroyed within this call, as the log shows at once, but the object goes later,
  // once messages are processed. After that the pointer must not be used.
  testhooks::RequestClose(doc);
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy doc"}));
  testhooks::ProcessMessages();
  EXPECT_TRUE(owner.GetChildren().empty());
  owner.Destroy();
}

// A hidden document window that asks something (save on the way out)
// puts its box over the nearest window the user sees.
TEST_F(WindowTest, AHiddenWindowsBoxGoesOverItsShownOwner) {
  BaseFrame owner(nullptr, "owner");
  ASSERT_TRUE(owner.Create());
  owner.Show(SW_SHOW);
  auto* doc = new BaseFrame(&owner, "doc");
  ASSERT_TRUE(doc->Create());
  // The same window is asked in both states: shown, it carries the box itself; hidden, the box
  // moves up to its owner, which is on screen.
  struct Row {
    const char* name;
    bool docShown;
    TWindow* expected;
  } rows[] = {{"shown", true, doc}, {"hidden", false, &owner}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    doc->Show(r.docShown ? SW_SHOW : SW_HIDE);
    EXPECT_EQ(testhooks::MessageBoxOwner(doc), r.expected);
  }
  // With no window to start from, the box gets no owner.
  EXPECT_EQ(testhooks::MessageBoxOwner(nullptr), nullptr);
  owner.Destroy();
}

TEST_F(WindowTest, PlacementWorksWhileHiddenAndStateChangesAreSeen) {
  BaseFrame frame(nullptr, "f");
  // There is no window to move yet, so the object has to keep the rectangle and Create has to
  // apply it.
  frame.SetWindowPos(30, 40, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);  // before the window exists
  ASSERT_TRUE(frame.Create());
  TRect r = frame.GetWindowRect();
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.Width(), 300);
  EXPECT_EQ(r.Height(), 200);
  // Moves the window while it is hidden; the new rectangle must be readable at once, without
  // showing it.
  frame.SetWindowPos(50, 60, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(frame.IsWindowVisible());
  r = frame.GetWindowRect();
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.Width(), 320);
  frame.Show(SW_SHOW);
  // Showing must not let the desktop choose another place: the position set while hidden has to
  // survive.
  r = frame.GetWindowRect();
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  frame.Show(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(frame.IsZoomed());
  frame.Show(SW_MINIMIZE);
  EXPECT_TRUE(frame.IsIconic());
  // Restoring undoes the last step, not both: the window was maximised before it was minimised, so
  // it comes back maximised, not at its normal size.
  frame.Show(SW_RESTORE);  // back to maximised
  EXPECT_FALSE(frame.IsIconic());
  EXPECT_TRUE(frame.IsZoomed());
  frame.Destroy();
}

// Reads a fresh list at each call, so the answer is the state at that moment. A window that is not
// in the list gives an empty record, not an error.
testhooks::WindowInfo InfoOf(TWindow* w) {
  for (const testhooks::WindowInfo& info : testhooks::TopLevelWindows())
    if (info.window == w) return info;
  return {};
}

TEST_F(WindowTest, AFrameWithoutSystemMenuHasNoTitleButtonsAndStaysOwned) {
  BaseFrame owner(nullptr, "owner");
  ASSERT_TRUE(owner.Create());
  auto* plain = new BaseFrame(&owner, "plain");
  auto* bare = new BaseFrame(&owner, "bare");
  // Called before Create, so the window is made without its buttons.
  bare->SetNoSystemMenu();
  ASSERT_TRUE(plain->Create());
  ASSERT_TRUE(bare->Create());
  struct Row {
    TWindow* window;
    TWindow* owner;
    bool buttons;
  } rows[] = {{&owner, nullptr, true}, {plain, &owner, true}, {bare, &owner, false}};
  // One pass covers a top-level frame, an owned one and an owned one without a system menu, so the
  // missing buttons can be laid to SetNoSystemMenu and not to having an owner.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.window->GetCaption());
    testhooks::WindowInfo info = InfoOf(r.window);
    EXPECT_EQ(info.owner, r.owner);
    // Checked for the bare frame alone; the test leaves open what holds for the others.
    if (r.window == bare) EXPECT_TRUE(info.keptAboveOwner);
    EXPECT_EQ(info.closeButton, r.buttons);
    EXPECT_EQ(info.minimizeButton, r.buttons);
    EXPECT_EQ(info.maximizeButton, r.buttons);
  }
  // Still a sizable frame with its menu bar, and a close request still
  // reaches the window.
  bare->Show(SW_SHOW);
  bare->SetWindowPos(10, 10, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  // A second, larger size: the width must follow from 300 to 360, which shows that the frame can
  // still be resized once it is on screen.
  bare->SetWindowPos(10, 10, 360, 260, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(bare->GetWindowRect().Width(), 360);
  EXPECT_FALSE(testhooks::MenuBarTexts(bare).empty());
  testhooks::RequestClose(bare);
  // The request runs the window's own Destroy override although there is no close button to press.
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy bare"}));
  testhooks::ProcessMessages();
  owner.Destroy();
}

TEST_F(WindowTest, ShowWithoutActivationRestoresAMinimisedWindowAndLeavesTheActiveOne) {
  BaseFrame owner(nullptr, "owner");
  ASSERT_TRUE(owner.Create());
  owner.Show(SW_SHOW);
  ASSERT_TRUE(testhooks::WaitUntilActive(&owner));
  auto* linked = new BaseFrame(&owner, "linked");
  linked->SetNoSystemMenu();
  ASSERT_TRUE(linked->Create());
  // Each row first puts the linked window into a state, then shows it without activation. The
  // minimised one must be restored; the shown one has nothing to restore. In both the owner must
  // stay active.
  struct Row {
    const char* name;
    int before;  // how the window is before the show
  } rows[] = {{"minimised", SW_MINIMIZE}, {"shown", SW_SHOWNOACTIVATE}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    linked->Show(r.before);
    testhooks::ProcessMessages(20);
    // The headless desktop activates every window it maps (so a hidden one
    // cannot be tried here), a minimised one too: the owner takes the
    // activation back first.
    owner.BringWindowToTop();
    ASSERT_TRUE(testhooks::WaitUntilActive(&owner));
    linked->Show(SW_SHOWNOACTIVATE);
    // Leaves time for a late activation to arrive, which would make the checks on the active
    // window fail.
    testhooks::ProcessMessages(50);
    EXPECT_TRUE(linked->IsWindowVisible());
    EXPECT_FALSE(linked->IsIconic());
    EXPECT_TRUE(InfoOf(&owner).active);
    EXPECT_FALSE(InfoOf(linked).active);
  }
  owner.Destroy();
}

TEST_F(WindowTest, DroppedFilesArriveInOrderWithTheirFullNames) {
  BaseFrame frame(nullptr, "f");
  ASSERT_TRUE(frame.Create());
  frame.DragAcceptFiles(true);
  // 5 + 300 + 4 = 309 bytes, longer than the classic Windows path limit of 260 characters, so a
  // name cut to such a buffer would show in the log.
  std::string longName = "/tmp/" + std::string(300, 'x') + ".kv2";
  // The second name holds spaces and a letter of two bytes in UTF-8; it must arrive whole and
  // unquoted.
  testhooks::DropFiles(&frame, {"/tmp/b.kv2", "/tmp/pasta com espaço/a.kv3", longName});
  EXPECT_EQ(g_log, (std::vector<std::string>{"drop /tmp/b.kv2", "drop /tmp/pasta com espaço/a.kv3", "drop " + longName}));
  frame.Destroy();
}

TEST_F(WindowTest, CaptionAndIcon) {
  BaseFrame frame(nullptr, "semnome1.kv2");
  ASSERT_TRUE(frame.Create());
  EXPECT_STREQ(frame.GetCaption(), "semnome1.kv2");
  frame.SetCaption("contradomínio [domínio1]");
  // Index 0 is enough because this frame is the sole top-level window, which relies on earlier
  // tests having destroyed theirs.
  EXPECT_EQ(testhooks::TopLevelWindows().at(0).caption, "contradomínio [domínio1]");
  EXPECT_TRUE(frame.SetIcon("PLOTICON"));
  // An icon name without a resource is reported as false.
  EXPECT_FALSE(frame.SetIcon("NOSUCHICON"));
  frame.Destroy();
}

// Uses TEST without the fixture: the menu is built from a resource in memory, so no window and no
// log are needed.
TEST(MenuModel, InsertAndDeleteByPositionAndByCommand) {
  MenuRes res;
  MenuItemRes file;
  file.kind = MenuItemRes::Popup;
  file.text = "&Arquivo";
  for (int id : {78, 59, 57}) {
    MenuItemRes item;
    item.text = "item " + std::to_string(id);
    item.id = id;
    file.children.push_back(item);
  }
  res.items.push_back(file);
  TMenu bar = TMenu::FromResource(res);
  // A handle to the popup inside the bar, not a copy: what is inserted through it is found through
  // the bar below, and the other way round.
  TMenu first = bar.GetSubMenu(0);
  ASSERT_TRUE(first.IsValid());
  // A block after the first item: separator, two entries, separator.
  first.InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  // The block is inserted last entry first: each insert at position 1 pushes the earlier ones
  // down, so 381 followed by 380 ends up as 380, 381.
  first.InsertMenu(1, MF_BYPOSITION, 381, "&2. b");
  first.InsertMenu(1, MF_BYPOSITION, 380, "&1. a");
  first.InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  std::vector<int> ids;
  for (int i = 0; i < first.GetMenuItemCount(); ++i) ids.push_back(first.GetMenuItemID(i));
  // A separator takes a position like any item and reports the id 0.
  EXPECT_EQ(ids, (std::vector<int>{78, 0, 380, 381, 0, 59, 57}));
  EXPECT_TRUE(bar.DeleteMenu(380, MF_BYCOMMAND));  // found inside the popup
  EXPECT_TRUE(bar.DeleteMenu(381, MF_BYCOMMAND));
  EXPECT_FALSE(bar.DeleteMenu(382, MF_BYCOMMAND));
  // With both entries gone the popup is 78, separator, separator, 59, 57. After the first delete
  // the second separator moves up to position 1, so the same call removes it too.
  first.DeleteMenu(1, MF_BYPOSITION);
  first.DeleteMenu(1, MF_BYPOSITION);
  EXPECT_EQ(first.GetMenuItemCount(), 3);
  // Three items are left at positions 0 to 2, so 3 is just past the end.
  EXPECT_FALSE(first.DeleteMenu(3, MF_BYPOSITION));
  // By command the place is found by id, in the popup although the call goes to the bar. 59 stood
  // at position 1, so the new item takes that position and the popup reads 78, 77, 59, 57.
  EXPECT_TRUE(bar.InsertMenu(59, MF_BYCOMMAND, 77, "before 59"));
  EXPECT_EQ(first.GetMenuItemID(1), 77);
}

TEST(MenuModel, GetMenuStringCutsAtACharacterBoundary) {
  TMenu popup = TMenu::CreatePopupMenu();
  popup.AppendMenu(MF_STRING, 49, "&Usar padrão");
  // Room for 11 bytes of text and the terminating zero.
  char buf[12];
  // "&Usar padr" is 10 bytes; the 'ã' takes two and does not fit in 11.
  EXPECT_EQ(popup.GetMenuString(49, buf, sizeof buf, MF_BYCOMMAND), 10);
  EXPECT_STREQ(buf, "&Usar padr");
  // An unknown id must also empty the buffer, or the text of the earlier call would still be in
  // it.
  EXPECT_EQ(popup.GetMenuString(50, buf, sizeof buf, MF_BYCOMMAND), 0);
  EXPECT_STREQ(buf, "");
}

}  // namespace

namespace {

// A frame with a menu bar: its drawing area lies below the bar, inside the
// frame's rectangle.
TEST_F(WindowTest, DesktopPlacementGivesTheDrawingAreasScreenOrigin) {
  testhooks::DesktopPlacement none;
  // No window, no placement: the call reports false.
  EXPECT_FALSE(testhooks::GetDesktopPlacement(nullptr, &none));
  BaseFrame frame(nullptr, "f");
  frame.SetWindowPos(30, 40, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(frame.Create());
  // Replaces the menu named in the constructor, this time on a window that already exists.
  frame.AssignMenu("TESTMENU");
  frame.Show(SW_SHOW);
  testhooks::ProcessMessages();
  testhooks::DesktopPlacement at;
  ASSERT_TRUE(testhooks::GetDesktopPlacement(&frame, &at));
  EXPECT_NE(at.id, 0u);
  const TRect r = frame.GetWindowRect();
  // The two checks differ on purpose: the drawing area may start at the frame's left edge, but the
  // menu bar always pushes its top below the frame's.
  EXPECT_GE(at.clientX, r.left);
  EXPECT_GT(at.clientY, r.top);
  EXPECT_LT(at.clientY, r.top + r.Height());
  frame.SetWindowPos(70, 90, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  testhooks::DesktopPlacement moved;
  ASSERT_TRUE(testhooks::GetDesktopPlacement(&frame, &moved));
  // 70 - 30 = 40 across and 90 - 40 = 50 down: the origin moves by as much as the frame does. No
  // messages are processed in between, so the placement has to be current right after the move.
  EXPECT_EQ(moved.clientX - at.clientX, 40);
  EXPECT_EQ(moved.clientY - at.clientY, 50);
  EXPECT_EQ(moved.id, at.id);
  frame.Destroy();
}

}  // namespace
