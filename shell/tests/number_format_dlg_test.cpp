// The number-format dialogs: the template of each kind, their limits and
// what they store.
#include "shell/number_format_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/tests/doc_window_fixture.h"

namespace {

class NumberFormatTest : public CreatedDocWindowTest {
 protected:
  NumberFormatTest() : CreatedDocWindowTest("n.tdoc") {}
  // Runs the dialog of the template with typed decimals and width (empty:
  // left as shown) and "ok"; the error texts shown on the way are kept.
  int Run(const char* templateName, const std::string& decimals, const std::string& width,
          const std::function<void(testhooks::DialogDriver&)>& more = nullptr) {
    testhooks::AnswerDialog(templateName, [&](testhooks::DialogDriver& d) {
      if (!decimals.empty()) d.Type(211, decimals);
      if (!width.empty()) d.Type(212, width);
      if (more) more(d);
      d.Click(1);
      stayedOpen = d.IsOpen();
      if (stayedOpen) d.Click(2);
    });
    TFWDlg dlg(win.get(), templateName);
    return dlg.Execute();
  }
  bool stayedOpen = false;
};

TEST_F(NumberFormatTest, KindChoosesTheTemplate) {
  struct Case {
    int32_t kind;
    const char* name;
  } cases[] = {{1, "DP"}, {2, "FW"}, {3, "FWDP"}, {5, "DPSN"}, {15, "FWDPSN"}, {19, "FWDPTAB"},
               {0, "DP"}, {4, "DP"}, {31, "DP"}, {-1, "DP"}};
  for (const Case& c : cases) {
    win->NumberFormatKind = c.kind;
    std::string opened;
    testhooks::AnswerDialog(c.name, [&](testhooks::DialogDriver& d) {
      opened = d.TemplateName();
      EXPECT_EQ(d.Caption(), "formatar");
      d.Click(2);
    });
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 105));
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0) << c.kind;
    EXPECT_EQ(opened, c.name) << c.kind;
  }
}

TEST_F(NumberFormatTest, ValuesOutOfRangeOrInconsistentAreRefused) {
  struct Case {
    const char* decimals;
    const char* width;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"5", "6", "dados inconsistentes"},
      {"5", "7", nullptr},
      {"-1", "9", "fora dos limites"},
      {"16", "30", "fora dos limites"},
      {"15", "17", nullptr},
      {"0", "2", "fora dos limites"},    // below MinFieldWidth (3)
      {"0", "3", nullptr},
      {"2", "100", nullptr},             // the widest field
      {"2", "101", "fora dos limites"},  // wider than the tables' buffers
      {"2", "99999999999", "fora dos limites"},
      {"x", "9", nullptr},               // no digits: 0 decimals
  };
  for (const Case& c : cases) {
    boxes.clear();
    int result = Run("FWDP", c.decimals, c.width);
    if (c.error) {
      EXPECT_TRUE(stayedOpen) << c.decimals << " " << c.width;
      ASSERT_EQ(boxes.size(), 1u) << c.decimals << " " << c.width;
      EXPECT_EQ(boxes[0].text, c.error);
      EXPECT_EQ(result, IDCANCEL);
    } else {
      EXPECT_EQ(result, IDOK) << c.decimals << " " << c.width;
      EXPECT_TRUE(boxes.empty()) << c.decimals << " " << c.width;
      EXPECT_EQ(win->FieldWidth, std::atoi(c.width));
      EXPECT_EQ(win->Decimals, std::atoi(c.decimals));
    }
  }
}

TEST_F(NumberFormatTest, RefusedValuesLeaveTheFormatAndCanBeCorrected) {
  win->Decimals = 4;
  win->FieldWidth = 10;
  testhooks::AnswerDialog("FWDP", [&](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "4");
    EXPECT_EQ(d.Text(212), "10");
    d.Type(211, "5");
    d.Type(212, "6");
    d.Click(1);
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.Text(212), "6");  // as typed
    EXPECT_EQ(win->Decimals, 4);
    d.Type(212, "8");
    d.Click(1);
    EXPECT_FALSE(d.IsOpen());
  });
  EXPECT_EQ(TFWDlg(win.get(), "FWDP").Execute(), IDOK);
  EXPECT_EQ(win->Decimals, 5);
  EXPECT_EQ(win->FieldWidth, 8);
}

TEST_F(NumberFormatTest, ScientificNotationWidensTheField) {
  EXPECT_EQ(Run("DPSN", "6", "", [](testhooks::DialogDriver& d) { d.Click(271); }), IDOK);
  EXPECT_EQ(win->ScientificNotation, 1);
  EXPECT_EQ(win->FieldWidth, 15);
  // Without the notation the width only fits the decimals.
  win->FieldWidth = 3;
  EXPECT_EQ(Run("DPSN", "6", "", [](testhooks::DialogDriver& d) { d.Click(271); }), IDOK);
  EXPECT_EQ(win->ScientificNotation, 0);
  EXPECT_EQ(win->FieldWidth, 8);
  // In "FWDPSN" a wider typed width stays.
  EXPECT_EQ(Run("FWDPSN", "2", "30", [](testhooks::DialogDriver& d) { d.Click(271); }), IDOK);
  EXPECT_EQ(win->FieldWidth, 30);
}

TEST_F(NumberFormatTest, TemplatesWithoutAFieldKeepTheWindowsValue) {
  // "FW": the decimals stay; the width must still fit them.
  win->Decimals = 6;
  EXPECT_EQ(Run("FW", "", "12"), IDOK);
  EXPECT_EQ(win->Decimals, 6);
  EXPECT_EQ(win->FieldWidth, 12);
  EXPECT_EQ(Run("FW", "", "7"), IDOK);
  EXPECT_EQ(win->FieldWidth, 8);  // widened to decimals + 2: no inconsistency without both edits
  // "DP": the width starts from the window's.
  win->FieldWidth = 20;
  EXPECT_EQ(Run("DP", "3", ""), IDOK);
  EXPECT_EQ(win->FieldWidth, 20);
  // Neither shows the notation, the hidden option nor the tabs: they stay.
  win->ScientificNotation = 1;
  win->NumberFormatOption = 1;
  win->UseTabs = 1;
  EXPECT_EQ(Run("DP", "3", ""), IDOK);
  EXPECT_EQ(win->ScientificNotation, 1);
  EXPECT_EQ(win->NumberFormatOption, 1);
  EXPECT_EQ(win->UseTabs, 1);
}

TEST_F(NumberFormatTest, TabsOrFixedWidths) {
  win->UseTabs = 0;
  EXPECT_EQ(Run("FWDPTAB", "", "", [](testhooks::DialogDriver& d) {
              EXPECT_TRUE(d.IsChecked(251));
              EXPECT_FALSE(d.IsChecked(252));
              d.Click(252);
            }),
            IDOK);
  EXPECT_EQ(win->UseTabs, 1);
  EXPECT_EQ(Run("FWDPTAB", "", "", [](testhooks::DialogDriver& d) {
              EXPECT_TRUE(d.IsChecked(252));
              d.Click(251);
            }),
            IDOK);
  EXPECT_EQ(win->UseTabs, 0);
}

TEST_F(NumberFormatTest, CommandUpdatesTheRoundingUnitAndTheBaseWidth) {
  win->NumberFormatKind = 3;
  testhooks::AnswerDialog("FWDP", [](testhooks::DialogDriver& d) {
    d.Type(211, "3");
    d.Type(212, "12");
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 105));
  EXPECT_EQ(win->RoundingUnit, 1.0L * 0.1L * 0.1L * 0.1L);
  EXPECT_EQ(win->FieldWidth, 5);  // the base's NumberFormatChanged: decimals + 2
  // Cancel changes nothing.
  testhooks::AnswerDialog("FWDP", [](testhooks::DialogDriver& d) {
    d.Type(211, "9");
    d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 105));
  EXPECT_EQ(win->Decimals, 3);
  EXPECT_EQ(win->RoundingUnit, 1.0L * 0.1L * 0.1L * 0.1L);
}

}  // namespace
