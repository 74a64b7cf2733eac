// A document the window refuses leaves the window, its caption and its
// inventory dialog as they were, already while the error box is up.
#include <filesystem>
#include <fstream>
#include <string>

#include "items/inventory/fn_list_dlg.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

class RefusedDocumentTest : public Plot2Test {
 protected:
  bool SaveAs(TPlot2Win& w, const std::string& file) {
    testhooks::SetFileDialogHook([file](std::string& name) {
      name = file;
      return true;
    });
    const bool sent = testhooks::SendCommand(&w, 58);
    testhooks::SetFileDialogHook(nullptr);
    return sent && std::filesystem::exists(file);
  }
  static std::string ReadAll(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static void WriteAll(const std::string& file, const std::string& bytes) {
    std::ofstream f(file, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

struct Damage {
  const char* name;
  // The refused file made from a good document's bytes.
  std::string (*make)(const std::string& good);
};

class RefusedDocument : public RefusedDocumentTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(RefusedDocument, KeepsTheWindowAndTheInventoryDialogAsTheyWere) {
  // The refused file comes from a document of other items.
  TPlot2Win& source = Make();
  NewExplicit("x^3");
  NewExplicit("sin(x)");
  const std::string goodOther = Path("outro.kv2");
  ASSERT_TRUE(SaveAs(source, goodOther));
  const std::string bad = Path("estragado.kv2");
  WriteAll(bad, GetParam().make(ReadAll(goodOther)));

  TPlot2Win& w = Make();
  NewExplicit("x^2");
  const std::string own = Path("propria.kv2");
  ASSERT_TRUE(SaveAs(w, own));
  testhooks::ProcessMessages();
  ASSERT_TRUE(w.InventoryDialog->IsWindowVisible());
  const std::string caption = w.GetCaption();
  const std::string inventoryCaption = w.InventoryDialog->GetCaption();
  ASSERT_EQ(inventoryCaption, "inventário [propria]");

  // What the window holds while the box is up.
  int itemsDuringBox = -2;
  std::string textDuringBox, inventoryCaptionDuringBox;
  std::vector<std::string> rowsDuringBox;
  testhooks::DialogDriver list(w.InventoryDialog);
  const std::vector<std::string> rows = list.Items(293);
  ASSERT_EQ(rows.size(), 1u);
  boxes.clear();
  testhooks::SetMessageBoxHook([&](const char* text, const char*, unsigned) {
    boxes.push_back(text);
    itemsDuringBox = w.Inv->LastUsedIndex;
    if (itemsDuringBox >= 0) textDuringBox = w.Item(0).text[1];
    inventoryCaptionDuringBox = w.InventoryDialog->GetCaption();
    rowsDuringBox = list.Items(293);
    return 1;
  });
  testhooks::SetFileDialogHook([bad](std::string& name) {
    name = bad;
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 59));
  testhooks::SetFileDialogHook(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(itemsDuringBox, 0);
  EXPECT_EQ(textDuringBox, "x^2");
  EXPECT_EQ(inventoryCaptionDuringBox, inventoryCaption);
  EXPECT_EQ(rowsDuringBox, rows);

  ASSERT_EQ(w.Inv->LastUsedIndex, 0);
  EXPECT_STREQ(w.Item(0).text[1], "x^2");
  EXPECT_STREQ(w.FileData->FileName, own.c_str());
  EXPECT_EQ(std::string(w.GetCaption()), caption);
  EXPECT_EQ(std::string(w.InventoryDialog->GetCaption()), inventoryCaption);
  EXPECT_EQ(list.Items(293), rows);
  // The inventory lists the kept curve and "inventário" names it on the next show.
  ASSERT_TRUE(testhooks::SendCommand(&w, 504));
  EXPECT_EQ(std::string(w.InventoryDialog->GetCaption()), inventoryCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, RefusedDocument,
    ::testing::Values(Damage{"CutShort", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
                      Damage{"NewerVersion",
                             [](const std::string& good) {
                               std::string b = good;
                               // The header's format version, past the kind word.
                               b[4] = static_cast<char>(0x7F);
                               return b;
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
