// When the inventory dialog of a 2D window shows: with the first curve of
// a document, again after "Novo" cleared and hid it, and under the new
// document's name.
#include <fstream>
#include <iterator>
#include <string>

#include "items/inventory/fn_list_dlg.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

bool InventoryShown(TPlot2Win& w) {
  return w.InventoryDialog && w.InventoryDialog->GetHandle() && w.InventoryDialog->IsWindowVisible();
}

std::string InventoryCaption(TPlot2Win& w) { return w.InventoryDialog->GetCaption(); }

TEST_F(Plot2Test, TheInventoryShowsWithTheFirstCurveOfEveryDocument) {
  struct Row {
    const char* name;
    bool fromFile;
  };
  for (const Row& r : {Row{"new window", false}, Row{"opened document", true}}) {
    SCOPED_TRACE(r.name);
    std::string file;
    if (r.fromFile) {
      Make();
      NewExplicit("x^2");
      file = Path("saved.kv2");
      testhooks::SetFileDialogHook([file](std::string& name) {
        name = file;
        return true;
      });
      ASSERT_TRUE(testhooks::SendCommand(&Win(), 58));
      testhooks::SetFileDialogHook(nullptr);
    }
    TPlot2Win& w = Make(file);
    if (!r.fromFile) {
      EXPECT_FALSE(InventoryShown(w));
      NewExplicit("x^2");
    }
    testhooks::ProcessMessages();
    EXPECT_TRUE(InventoryShown(w));
    w.Modified = 0;
    ASSERT_TRUE(testhooks::SendCommand(&w, 78));
    testhooks::ProcessMessages();
    EXPECT_EQ(w.Inv->LastUsedIndex, -1);
    EXPECT_FALSE(InventoryShown(w));
    NewExplicit("x");
    testhooks::ProcessMessages();
    EXPECT_TRUE(InventoryShown(w));
    EXPECT_NE(InventoryCaption(w).find("semnome"), std::string::npos) << InventoryCaption(w);
  }
}

// A window that reads the defaults an earlier window left shows its
// inventory with its first curve as well.
TEST_F(Plot2Test, TheInventoryShowsInAWindowThatReadTheDefaults) {
  TPlot2Win& first = Make();
  char path[300];
  ASSERT_TRUE(first.DefaultsPath(path, sizeof path));
  NewExplicit("x^2");
  EXPECT_TRUE(InventoryShown(first));
  first.Modified = 0;
  first.Destroy();
  TPlot2Win& w = Make();
  EXPECT_TRUE(w.DefaultsRead);
  NewExplicit("x");
  testhooks::ProcessMessages();
  EXPECT_TRUE(InventoryShown(w));
  std::filesystem::remove(path);
}

}  // namespace

// A document that cannot be read leaves the window as it was: the
// inventory goes on naming the document the window holds.
TEST_F(Plot2Test, AFailedOpenLeavesTheInventoryUnderTheDocumentsName) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  const std::string good = Path("kept.kv2");
  std::string chosen = good;
  testhooks::SetFileDialogHook([&chosen](std::string& name) {
    name = chosen;
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  testhooks::ProcessMessages();
  ASSERT_EQ(InventoryCaption(w), "inventário [kept]");
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 400u);
  struct Row {
    const char* name;
    std::string content;
  } rows[] = {{"cut.kv2", bytes.substr(0, 400)}, {"empty.kv2", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    chosen = Path(r.name);
    std::ofstream(chosen, std::ios::binary) << r.content;
    boxes.clear();
    ASSERT_TRUE(testhooks::SendCommand(&w, 59));
    testhooks::ProcessMessages();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(w.Inv->LastUsedIndex, 0);
    EXPECT_STREQ(w.GetCaption(), "kept");
    EXPECT_EQ(InventoryCaption(w), "inventário [kept]");
  }
  testhooks::SetFileDialogHook(nullptr);
}
