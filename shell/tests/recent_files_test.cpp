// Recent-file lists: their order, their files, the menu block and the main
// frame keeping every window of a kind in step.
#include "shell/recent_files.h"

#include <gtest/gtest.h>
#include "platform/testing/blocking_files.h"
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/system.h"
#include "shell/dvk_frame.h"
#include "shell/tests/doc_window_fixture.h"
#include "shell/window_slots.h"

namespace {

// Entries without a name stay as RecentList's own construction leaves them. The names are not
// counted against the array, so pass no more than six.
RecentList ListOf(const std::vector<std::string>& names) {
  RecentList list;
  for (size_t i = 0; i < names.size(); ++i) CopyBounded(list.Names[i], names[i].c_str());
  return list;
}

// Empty entries are copied too, so expected lists must always spell out six strings.
std::vector<std::string> NamesOf(const RecentList& list) {
  std::vector<std::string> names;
  for (const auto& n : list.Names) names.push_back(n);
  return names;
}

// One call of InsertRecent: the list and count going in, the value it returns, and the list and
// count it must leave. When changed is false, both have to stay as they were.
struct InsertCase {
  std::vector<std::string> before;
  int countBefore;
  const char* name;
  bool changed;
  std::vector<std::string> after;
  int countAfter;
};

TEST(RecentListTest, InsertPutsTheNameFirstWithoutDuplicates) {
  const InsertCase cases[] = {
      // Third entry saved again: first, the others keep their order.
      {{"a", "b", "c", "d"}, 4, "c", true, {"c", "a", "b", "d", "", ""}, 4},
      // A seventh name drops the oldest.
      {{"a", "b", "c", "d", "e", "f"}, 6, "g", true, {"g", "a", "b", "c", "d", "e"}, 6},
      {{"a", "b"}, 2, "novo", true, {"novo", "a", "b", "", "", ""}, 3},
      {{}, 0, "primeiro", true, {"primeiro", "", "", "", "", ""}, 1},
      // Already the newest: nothing changes.
      {{"a", "b"}, 2, "a", false, {"a", "b", "", "", "", ""}, 2},
      // Case counts.
      {{"a", "b"}, 2, "B", true, {"B", "a", "b", "", "", ""}, 3},
      {{"a"}, 1, "", false, {"a", "", "", "", "", ""}, 1},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecentList list = ListOf(c.before);
    int count = c.countBefore;
    EXPECT_EQ(InsertRecent(list, c.name, &count), c.changed);
    EXPECT_EQ(NamesOf(list), c.after);
    EXPECT_EQ(count, c.countAfter);
  }
}

TEST(RecentListTest, ANameThatDoesNotFitARecordIsNotListed) {
  RecentList list = ListOf({"a"});
  int count = 1;
  // A record has 256 bytes including the terminating zero, so 256 characters are one too many. The
  // name is refused whole rather than cut, as a shortened path would name another file.
  std::string longName(256, 'x');
  EXPECT_FALSE(InsertRecent(list, longName.c_str(), &count));
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(list.Names[0], "a");
  longName.pop_back();  // 255 bytes fit
  EXPECT_TRUE(InsertRecent(list, longName.c_str(), &count));
  EXPECT_EQ(std::strlen(list.Names[0]), 255u);
}

class RecentFilesTest : public DocWindowTest {
 protected:
  void SetUp() override {
    DocWindowTest::SetUp();
    // The table is global; without this, slots taken by windows of an earlier test would still
    // look occupied.
    std::memset(WindowSlotTable, 0, sizeof WindowSlotTable);
    char settings[256];
    ASSERT_TRUE(GetSettingsFolder(settings, sizeof settings));
    settingsFolder = settings;
    GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory);  // as the frame does
    // Removes lists left by earlier tests, which the frame would otherwise read when it starts.
    // The folder's name has to end in a separator, because file names are appended to it directly.
    ASSERT_EQ(std::system(("mkdir -p '" + settingsFolder + "' && rm -f '" + settingsFolder + "'*.lf6").c_str()), 0);
  }
  void TearDown() override {
    windows.clear();
    CloseFrame();
    DocWindowTest::TearDown();
  }

  void OpenFrame() {
    frame = new TPlotFrame(nullptr, "Kurvata");
    ASSERT_TRUE(frame->Create());
  }
  // Does nothing without a frame, so TearDown can call it after a test has closed its own.
  // Modified is cleared while the windows still exist, and the list of pointers is emptied after
  // the delete, when they no longer point to anything.
  void CloseFrame() {
    if (!frame) return;
    for (auto& w : windows) w->Modified = 0;
    frame->Destroy();
    delete frame;  // deletes the document windows it holds
    frame = nullptr;
    windows.clear();
    testhooks::ProcessMessages();
  }
  // A document window of the kind, set up as the frame sets up its windows.
  TestDocWin* OpenDoc(const char* name, int32_t kind = kSlotKind2D, int list = 0) {
    // The frame becomes the parent and owns the window; the pointer kept in windows must not be
    // deleted.
    auto* w = new TestDocWin(Path(name).c_str(), frame);
    int slot = FindFreeWindowSlot();
    WindowSlotTable[slot] = kind;
    frame->DocWindows[slot] = w;
    w->SlotIndex = slot;
    w->Frame = frame;
    // Points into the frame's own array, so windows given the same index share one list.
    w->KindRecentList = &frame->RecentLists[list];
    EXPECT_TRUE(w->Create());
    // The false says that this new menu has no block to remove yet.
    RebuildRecentMenu(w, false, frame->RecentMenuPosition, frame->RecentLists[list], frame->RecentCounts[list],
                      frame->ShowRecentFiles);
    windows.push_back(w);
    return w;
  }
  void SaveAs(TestDocWin* w, const char* name) {
    // The name the save dialog will receive; it has to be queued before command 58 is sent.
    typedNames.push_back(Path(name));
    WriteBytes(Path(name), "");  // so that it exists; the overwrite is agreed
    Answer("YNCMBOX", 88);
    testhooks::SendCommand(w, 58);
  }
  // The commands of the first menu, 0 for separators, -1 for popups.
  static std::vector<int> FirstMenuIds(TWindow* w) {
    std::vector<int> ids;
    TMenu first = w->GetMenu().GetSubMenu(0);
    for (int i = 0; i < first.GetMenuItemCount(); ++i) ids.push_back(first.GetMenuItemID(i));
    return ids;
  }
  // Looks the six possible entries up by command and skips those absent, so the result has as many
  // texts as the block has files.
  static std::vector<std::string> BlockTexts(TWindow* w) {
    std::vector<std::string> texts;
    for (int id = 380; id <= 385; ++id) {
      testhooks::MenuItemState s = testhooks::GetMenuItemState(w, id);
      if (s.found) texts.push_back(s.text);
    }
    return texts;
  }

  std::string settingsFolder;
  TPlotFrame* frame = nullptr;
  std::vector<TestDocWin*> windows;  // owned by the frame
};

TEST_F(RecentFilesTest, TheListFileHoldsSixRecordsOf256Bytes) {
  // The files must exist, because ReadRecentList drops names whose file is missing.
  for (const char* n : {"a.kv2", "b.kv2"}) WriteBytes(Path(n), "");
  RecentList list = ListOf({Path("a.kv2"), Path("b.kv2")});
  ASSERT_TRUE(WriteRecentList(list, "kv2.lf6"));
  std::string bytes = Contents(settingsFolder + "kv2.lf6");
  // Six records of 256 bytes, 6 * 256 = 1536, even though only two are in use.
  ASSERT_EQ(bytes.size(), 1536u);
  EXPECT_EQ(bytes.substr(0, Path("a.kv2").size() + 1), Path("a.kv2") + '\0');
  EXPECT_EQ(bytes.substr(256, Path("b.kv2").size() + 1), Path("b.kv2") + '\0');
  // The third record starts at 2 * 256 = 512, and an empty name begins with its terminator.
  EXPECT_EQ(bytes[512], '\0');
  RecentList back;
  // Starts at a value no list can have, which shows that the reader sets it.
  int count = -1;
  EXPECT_TRUE(ReadRecentList(back, "kv2.lf6", &count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(NamesOf(back), NamesOf(list));
}

TEST_F(RecentFilesTest, FilesThatNoLongerExistAndBrokenRecordsAreDropped) {
  std::string bytes;
  // Pads each name with zeros to a full record, the layout the reader expects.
  auto record = [&](const std::string& name) {
    std::string r = name;
    r.resize(256, '\0');
    bytes += r;
  };
  for (const char* n : {"1.kv2", "2.kv2", "4.kv2", "5.kv2", "6.kv2"}) WriteBytes(Path(n), "");
  record(Path("1.kv2"));
  record(Path("2.kv2"));
  record(Path("3-apagado.kv2"));  // deleted
  record(Path("4.kv2"));
  record(Path("5.kv2"));
  record(Path("6.kv2"));
  WriteBytes(settingsFolder + "kv2.lf6", bytes);
  // The old name must disappear: reading replaces the list and does not add to it.
  RecentList list = ListOf({"velho"});
  int count = 0;
  EXPECT_TRUE(ReadRecentList(list, "kv2.lf6", &count));
  // The entries after the missing file move up, leaving the gap at the end.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(NamesOf(list), (std::vector<std::string>{Path("1.kv2"), Path("2.kv2"), Path("4.kv2"), Path("5.kv2"),
                                                      Path("6.kv2"), ""}));
  // A record without its terminator, and a file shorter than six records.
  std::string broken(256, 'x');
  std::string shortFile = broken + Path("1.kv2");
  // The file ends 100 bytes into its second record. That record still counts, because the name and
  // its terminator lie within those bytes.
  shortFile.resize(256 + 100, '\0');
  WriteBytes(settingsFolder + "kvl.lf6", shortFile);
  EXPECT_TRUE(ReadRecentList(list, "kvl.lf6", &count));
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(list.Names[0], Path("1.kv2").c_str());
  // A list file that does not exist gives false and a count of 0, not the count left from the read
  // before.
  EXPECT_FALSE(ReadRecentList(list, "kvz.lf6", &count));
  EXPECT_EQ(count, 0);
}

TEST_F(RecentFilesTest, TheBlockFollowsTheFirstItemOfTheFirstMenu) {
  OpenFrame();
  TestDocWin* w = OpenDoc("doc.tdoc");
  // Taken while the list is still empty, so these are the menu's own items without a block.
  const std::vector<int> plain = FirstMenuIds(w);
  RecentList list = ListOf({"/pasta/curva.kv2", "/pasta/sem extensão", "/outra/superfície.kv3"});
  RebuildRecentMenu(w, false, 1, list, 3, true);
  std::vector<int> expected = plain;
  // Position 1 is just after the first item; the zeros are the separators that enclose the three
  // entries.
  expected.insert(expected.begin() + 1, {0, 380, 381, 382, 0});
  EXPECT_EQ(FirstMenuIds(w), expected);
  // The texts drop folder and extension, and the ampersand makes the number the key of the item.
  EXPECT_EQ(BlockTexts(w), (std::vector<std::string>{"&1. curva", "&2. sem extensão", "&3. superfície"}));
  // Rebuilt: the old block goes first.
  list = ListOf({"/pasta/nova.kv2"});
  RebuildRecentMenu(w, true, 1, list, 1, true);
  expected = plain;
  expected.insert(expected.begin() + 1, {0, 380, 0});
  EXPECT_EQ(FirstMenuIds(w), expected);
  // Hidden: no block at all.
  RebuildRecentMenu(w, true, 1, list, 1, false);
  EXPECT_EQ(FirstMenuIds(w), plain);
  // A block that was not there deletes nothing.
  RebuildRecentMenu(w, true, 1, list, 0, true);
  EXPECT_EQ(FirstMenuIds(w), plain);
}

TEST_F(RecentFilesTest, TwoWindowsOfAKindShowTheSameBlockAfterASaveInEither) {
  OpenFrame();
  TestDocWin* a = OpenDoc("a.tdoc");
  TestDocWin* b = OpenDoc("b.tdoc");
  // A window of another kind on another list, which must not gain an entry from the saves in a and
  // b.
  TestDocWin* other = OpenDoc("c.tdoc", kSlotKind3D, 1);
  SaveAs(a, "primeiro.kv2");
  SaveAs(b, "segundo.kv2");
  std::vector<std::string> expected = {"&1. segundo", "&2. primeiro"};
  EXPECT_EQ(BlockTexts(a), expected);
  EXPECT_EQ(BlockTexts(b), expected);
  EXPECT_TRUE(BlockTexts(other).empty());
  // Saving the older again moves it up in both, with one block each.
  a->Modified = 1;
  testhooks::SendCommand(a, 57);
  expected = {"&1. primeiro", "&2. segundo"};
  EXPECT_EQ(BlockTexts(a), expected);
  EXPECT_EQ(BlockTexts(b), expected);
  // Comparing the whole menu also catches a second block or a stray separator, which BlockTexts
  // would not see.
  EXPECT_EQ(FirstMenuIds(a), FirstMenuIds(b));
  // Saving a listed name again moves it and does not count it twice.
  EXPECT_EQ(frame->RecentCounts[0], 2);
}

TEST_F(RecentFilesTest, TheOptionRemovesAndRestoresEveryBlock) {
  OpenFrame();
  TestDocWin* a = OpenDoc("a.tdoc");
  TestDocWin* b = OpenDoc("b.tdoc");
  SaveAs(a, "um.kv2");
  // Command 390 toggles the option, so sending it twice brings the blocks back.
  testhooks::SendCommand(frame, 390);
  EXPECT_TRUE(BlockTexts(a).empty());
  EXPECT_TRUE(BlockTexts(b).empty());
  const std::vector<int> plain = FirstMenuIds(a);
  testhooks::SendCommand(frame, 390);
  EXPECT_EQ(BlockTexts(a), (std::vector<std::string>{"&1. um"}));
  EXPECT_EQ(BlockTexts(b), (std::vector<std::string>{"&1. um"}));
  // One entry adds three items: a separator, the entry and a separator.
  EXPECT_EQ(FirstMenuIds(a).size(), plain.size() + 3);
}

TEST_F(RecentFilesTest, ListsSurviveARestartWithoutTheDeletedFiles) {
  OpenFrame();
  TestDocWin* a = OpenDoc("a.tdoc");
  // The newest comes first, so the list reads tambem, apagado, fica; without the deleted file it
  // must restart as tambem, fica.
  SaveAs(a, "fica.kv2");
  SaveAs(a, "apagado.kv2");
  SaveAs(a, "tambem.kv2");
  CloseFrame();
  std::remove(Path("apagado.kv2").c_str());
  OpenFrame();
  EXPECT_EQ(frame->RecentCounts[0], 2);
  EXPECT_EQ(frame->RecentShown[0], 1);
  EXPECT_STREQ(frame->RecentLists[0].Names[0], Path("tambem.kv2").c_str());
  EXPECT_STREQ(frame->RecentLists[0].Names[1], Path("fica.kv2").c_str());
  EXPECT_EQ(frame->RecentCounts[1], 0);
  TestDocWin* b = OpenDoc("b.tdoc");
  EXPECT_EQ(BlockTexts(b), (std::vector<std::string>{"&1. tambem", "&2. fica"}));
}

TEST_F(RecentFilesTest, ARecentEntryOpensItsDocumentAndMovesUp) {
  OpenFrame();
  TestDocWin* a = OpenDoc("a.tdoc");
  SaveAs(a, "velho.kv2");
  SaveAs(a, "novo.kv2");
  // Gives the file a loadable document in place of the content left by SaveAs, with a text that
  // shows which file was opened.
  WriteBytes(Path("velho.kv2"), DocBytes("o velho"));
  TestDocWin* b = OpenDoc("b.tdoc");
  // 381 is the second entry: the list is novo, velho at this point, so this opens velho and moves
  // it to the front.
  testhooks::SendCommand(b, 381);
  EXPECT_STREQ(b->Text, "o velho");
  EXPECT_STREQ(b->GetCaption(), "velho");
  EXPECT_EQ(BlockTexts(a), (std::vector<std::string>{"&1. velho", "&2. novo"}));
  EXPECT_EQ(BlockTexts(b), BlockTexts(a));
  // A file deleted while the program runs reports the load's error.
  std::remove(Path("novo.kv2").c_str());
  // The entries have changed places, so the same command now means novo, the file just deleted.
  testhooks::SendCommand(b, 381);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não é possível abrir arquivo");
  // A failed load must leave the window with the name and caption of the document it had.
  EXPECT_STREQ(b->FileData->FileName, Path("velho.kv2").c_str());
  EXPECT_STREQ(b->GetCaption(), "velho");
}

TEST_F(RecentFilesTest, AFifoInAListNeitherHoldsTheStartNorStaysListed) {
  ASSERT_TRUE(testing_files::MakeFifo(Path("fila.kv2")));
  ASSERT_EQ(mkdir(Path("pasta.kv2").c_str(), 0700), 0);
  WriteBytes(Path("real.kv2"), "");
  // The FIFO and the folder come before the real file, so the reader has to get past both to reach
  // it.
  std::string bytes;
  for (const std::string& name : {Path("fila.kv2"), Path("pasta.kv2"), Path("real.kv2")}) {
    std::string r = name;
    r.resize(kRecentRecordSize, '\0');
    bytes += r;
  }
  bytes.resize(kRecentEntries * kRecentRecordSize, '\0');
  WriteBytes(settingsFolder + "kv2.lf6", bytes);
  // Opening a FIFO for reading normally blocks until a writer appears, so the watchdog has to be
  // in place before the frame reads its lists.
  testing_files::FifoWatchdog watchdog(Path("fila.kv2"));
  OpenFrame();
  EXPECT_FALSE(watchdog.Stop()) << "the start waited on the FIFO";
  EXPECT_EQ(frame->RecentCounts[0], 1);
  EXPECT_STREQ(frame->RecentLists[0].Names[0], Path("real.kv2").c_str());
  CloseFrame();
  // The list itself in the place of a FIFO: read as no list, and kept.
  ASSERT_TRUE(testing_files::MakeFifo(settingsFolder + "kv3.lf6"));
  testing_files::FifoWatchdog listWatchdog(settingsFolder + "kv3.lf6");
  RecentList list;
  int count = -1;
  EXPECT_FALSE(ReadRecentList(list, "kv3.lf6", &count));
  EXPECT_FALSE(listWatchdog.Stop()) << "the reader waited on the FIFO";
  EXPECT_EQ(count, 0);
}

}  // namespace
