// The settings dialog as a user meets it through command 896: its pages per
// window kind, labels, the deferral while a font chooser is open, and each
// kind of control writing its window field, with refusals.
#include <cmath>
#include <set>

#include "items/inventory/tests/plot1_test_win.h"
#include "platform/keys.h"
#include "shell/col_win.h"
#include "shell/text_win.h"

namespace {

// The order is shared with kTemplates, kPageRadios and the strings in PageRow: index k means the
// same kind in all of them, so a new kind has to go in at the same place everywhere.
constexpr TestKind kKinds[] = {TestKind::Plain2D, TestKind::Domain, TestKind::Space,
                               TestKind::Range,   TestKind::Log,    TestKind::Game,
                               TestKind::Time,    TestKind::Level,  TestKind::Stereo};
constexpr const char* kTemplates[] = {"SETT2D", "SETTDOM", "SETT3D", "SETTRAN", "SETTLOG",
                                      "SETTGUE", "SETTTX", "SETTLEV", "SETTRDS"};

// The page of each control per template, as the window kinds' table gives
// it: a group of controls, then per template one digit per control (9:
// never shown).
struct PageRow {
  // The character at position c of a string belongs to ids[c]. For the Domain window "0900" puts
  // 256, 258 and 259 on page 0 and never shows 257.
  std::vector<int> ids;
  const char* pages[9];  // 2D DOM 3D RAN LOG GUE TX LEV RDS
};
// Every string needs as many digits as its row has ids, because the test walks both with one
// index. Digit n stands for the page chosen by radio 221 + n.
const PageRow kPageRows[] = {
    {{251, 252, 253, 254, 255}, {"11111", "11111", "11191", "19911", "11111", "19111", "19911", "11111", "99999"}},
    {{256, 257, 258, 259}, {"0000", "0900", "0000", "0000", "0000", "0000", "0090", "0000", "9990"}},
    {{260, 261}, {"00", "00", "00", "99", "99", "00", "99", "00", "99"}},
    {{262, 263, 264}, {"000", "999", "999", "999", "999", "999", "999", "999", "999"}},
    {{265, 266}, {"01", "01", "01", "99", "91", "99", "99", "99", "99"}},
    {{271, 272, 273, 274}, {"4444", "4444", "4444", "9444", "4444", "9444", "9444", "9444", "9449"}},
    {{275, 276, 277}, {"010", "910", "420", "919", "910", "910", "910", "910", "990"}},
    {{278, 279, 280}, {"331", "331", "391", "999", "391", "999", "339", "399", "999"}},
    {{231, 232, 233, 234, 235, 236, 237},
     {"2222222", "2222222", "2222222", "2222222", "2222222", "2222222", "2222222", "2222222", "9999999"}},
    {{238, 239, 240, 241, 242, 243},
     {"401132", "491132", "499939", "491199", "491139", "491192", "491139", "491139", "999999"}},
    {{211, 212, 213, 214}, {"3311", "3311", "3343", "9911", "3311", "9911", "3311", "3311", "9999"}},
    {{895, 732, 733, 763}, {"1339", "1339", "1333", "1999", "1339", "1999", "1999", "1339", "9999"}},
    {{291, 292, 293, 294, 295, 296, 297},
     {"2222242", "2222242", "2222249", "2222249", "2222249", "2222242", "2222249", "2222249", "9999999"}},
};
// Page radios 221..225 shown per template.
const char* kPageRadios[9] = {"11111", "11111", "11111", "11101", "11111", "11101", "11101", "11111", "10001"};

}  // namespace

class SettingsDialogTest : public Plot1Fixture {};

TEST_F(SettingsDialogTest, EveryTemplateShowsEachPageAsTheKindTableSays) {
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(kTemplates[k]);
    Open(kKinds[k]);
    testhooks::DialogDriver d = ShowSettings();
    EXPECT_EQ(d.TemplateName(), kTemplates[k]);
    // A stereogram window offers only radios 221 and 225, so it cannot open on page 1 as the other
    // kinds do and starts on page 4.
    EXPECT_EQ(Dlg().Page, kKinds[k] == TestKind::Stereo ? 4 : 1);
    for (int page = 0; page < 5; ++page) {
      SCOPED_TRACE(page);
      EXPECT_EQ(d.IsVisible(221 + page), kPageRadios[k][page] == '1');
      // A page whose radio is hidden cannot be reached by a click, so its controls are not looked
      // at. The Range window, with "11101", skips page 3.
      if (kPageRadios[k][page] != '1') continue;
      d.Click(221 + page);
      EXPECT_TRUE(d.IsChecked(221 + page));
      // Page n has its own window 101 + n, and choosing a page must hide the other four.
      for (int other = 0; other < 5; ++other) EXPECT_EQ(d.IsVisible(101 + other), other == page) << 101 + other;
      // Controls of other pages are checked as hidden too, and a 9 matches no page from 0 to 4, so
      // such a control must stay hidden on every page visited.
      for (const PageRow& row : kPageRows)
        for (size_t c = 0; c < row.ids.size(); ++c)
          EXPECT_EQ(d.IsVisible(row.ids[c]), row.pages[k][c] - '0' == page) << row.ids[c];
      // Control 2, which hides the dialog, belongs to no page and stays visible on each of them.
      EXPECT_TRUE(d.IsVisible(2));
    }
    win->Destroy();
  }
}

// The same id can carry another text in another kind: 275 is the arrow size in the Space window
// and the filling of inequalities in the plain one. A label therefore has to be looked up by kind
// and id together.
TEST_F(SettingsDialogTest, KindsGetTheirLabels) {
  struct Case {
    TestKind kind;
    int id;
    const char* text;
  } cases[] = {
      {TestKind::Space, 257, "fundo"},        {TestKind::Space, 262, "box"},
      {TestKind::Space, 275, "tamanho das setas"}, {TestKind::Space, 233, "box"},
      {TestKind::Game, 258, "curva"},         {TestKind::Game, 260, "adivinha"},
      {TestKind::Level, 260, "gradiente"},    {TestKind::Plain2D, 252, "inventário"},
      {TestKind::Plain2D, 275, "preencher desigualdades explícitas"},
      {TestKind::Plain2D, 259, "web"},     {TestKind::Domain, 259, "fundo"},
      {TestKind::Plain2D, 224, "tolerâncias"}, {TestKind::Plain2D, 895, "editar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Open(c.kind);
    testhooks::DialogDriver d = ShowSettings();
    EXPECT_EQ(d.Text(c.id), c.text);
    win->Destroy();
  }
  Open(TestKind::Log);
  EXPECT_EQ(ShowSettings().TemplateName(), "SETTLOG");
}

TEST_F(SettingsDialogTest, HandlersWaitForTheFirstRefresh) {
  Open();
  testhooks::DialogDriver d(win->SettingsDialog);
  // Shows the dialog directly instead of through command 896, so the refresh that goes with the
  // command has not run. Clicks on a page radio and a check box must then leave the dialog and the
  // window as they were.
  Dlg().ShowAt(10, 10);
  d.Click(223);
  d.Click(271);
  EXPECT_EQ(Dlg().Page, 1);
  EXPECT_EQ(win->UseDefault, 0);
  EXPECT_EQ(win->Modified, 0);
}

TEST_F(SettingsDialogTest, ArrowSizeOfTheSpaceWindowIsCheckedWhenTheArrowsGoOn) {
  Open(TestKind::Space);
  testhooks::DialogDriver d = ShowSettings();
  d.Click(225);
  // Typing alone changes nothing in the window. The size is read when box 275 is clicked, and a
  // refusal takes the check mark back, leaves ArrowsShown at 0 and computes no ticks.
  d.Type(213, "1");
  d.Click(275);
  EXPECT_EQ(boxes, std::vector<std::string>{"fora dos limites"});
  EXPECT_FALSE(d.IsChecked(275));
  EXPECT_EQ(win->ArrowsShown, 0);
  EXPECT_EQ(win->tickComputations, 0);

  // Cleared so that the 1 checked below can only come from the accepted click.
  win->Modified = 0;
  d.Type(213, "50");
  d.Click(275);
  EXPECT_TRUE(d.IsChecked(275));
  EXPECT_EQ(win->ArrowsShown, 1);
  EXPECT_EQ(win->ArrowSizePx, 50);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(win->tickComputations, 1);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SettingsDialogTest, OwnMinusSignNeedsTwoCharacterCodes) {
  struct Case {
    const char* minus;
    const char* pi;
    bool accepted;
  } cases[] = {{"31", "112", false}, {"45", "256", false}, {"", "112", false}, {"45", "112", true}, {"255", "32", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minus) + " " + c.pi);
    Open();
    testhooks::DialogDriver d = ShowSettings();
    d.Type(213, c.minus);
    d.Type(214, c.pi);
    d.Click(276);
    EXPECT_EQ(d.IsChecked(276), c.accepted);
    EXPECT_EQ(win->MinusReplace, c.accepted ? 1 : 0);
    EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
    if (c.accepted) {
      EXPECT_EQ(win->MinusChar, std::atoi(c.minus));
      EXPECT_EQ(win->PiChar, std::atoi(c.pi));
    } else {
      // In the case of 45 and 256 the minus code is good by itself, yet 150 stays. Both codes are
      // checked before either is stored.
      EXPECT_EQ(win->MinusChar, 150);
    }
    // Emptied so that the next case counts only its own message boxes.
    boxes.clear();
    win->Destroy();
  }
}

TEST_F(SettingsDialogTest, PageAndTargetClicksWaitWhileTheFontChooserIsOpen) {
  Open();
  testhooks::DialogDriver d = ShowSettings();
  bool asked = false;
  // The hook runs inside the click on 895 below, in place of the chooser, so the clicks made here
  // arrive while that first click is still being handled. They must leave radios and pages as they
  // are and only be remembered.
  testhooks::SetFontDialogHook([&](const char*, bool, TFontChoice&) {
    asked = true;
    d.Click(223);
    EXPECT_TRUE(d.IsChecked(222));
    EXPECT_FALSE(d.IsChecked(223));
    EXPECT_TRUE(d.IsVisible(895));
    EXPECT_FALSE(d.IsVisible(291));
    d.Click(254);
    EXPECT_TRUE(d.IsChecked(251));
    EXPECT_FALSE(d.IsChecked(254));
    // A second "editar" waits too.
    d.Click(895);
    return false;
  });
  d.Click(895);
  EXPECT_TRUE(asked);
  // After the chooser closes the remembered clicks take effect. The page is the radio's id less
  // 221, here 223 to 2, and the font target is the id less 251, here 254 to 3. A value of -1 means
  // that nothing is waiting.
  EXPECT_EQ(Dlg().Page, 2);
  EXPECT_TRUE(d.IsChecked(223));
  EXPECT_TRUE(d.IsVisible(291));
  EXPECT_FALSE(d.IsVisible(895));
  EXPECT_EQ(Dlg().FontTarget, 3);
  EXPECT_EQ(Dlg().PendingPage, -1);
  EXPECT_EQ(Dlg().PendingFontTarget, -1);
}

TEST_F(SettingsDialogTest, EditarOpensTheFontOfTheTarget) {
  // Target radios and the window's font slots they edit; "tabela" edits the
  // table window's own font.
  const std::pair<int, int> cases[] = {{251, 8}, {252, 7}, {253, -1}, {254, 1}, {255, 5}, {266, 2}};
  for (const auto& [radio, slot] : cases) {
    SCOPED_TRACE(radio);
    Open();
    // Each slot told apart by its size.
    for (int s = 0; s < kFontCount; ++s) win->FontTable.Sizes[s] = 10 + s;
    win->TableWin->FontTable.Sizes[win->TableWin->FontIndex] = 50;
    std::vector<int> sizes;
    // The chooser is handed the current font in tenths of a point, so slot 8 arrives as 180 and is
    // noted as 18. The hook then declines, and the size seen tells which font was about to be
    // edited.
    testhooks::SetFontDialogHook([&](const char*, bool, TFontChoice& choice) {
      sizes.push_back(choice.pointSizeTenths / 10);
      return false;
    });
    testhooks::DialogDriver d = ShowSettings();
    d.Click(radio);
    d.Click(895);
    // One entry is expected, so the button opens the chooser once per click.
    EXPECT_EQ(sizes, std::vector<int>{slot < 0 ? 50 : 10 + slot});
    win->Destroy();
  }
}

TEST_F(SettingsDialogTest, CombosWriteTheirThicknesses) {
  struct Case {
    TestKind kind;
    int combo;
    int index;
    int16_t Plot1TestWin::*field;
    int expected;
    bool modified;
  } cases[] = {
      {TestKind::Plain2D, 291, 4, &TPlotWin::AxisPenWidth, 5, true},
      {TestKind::Plain2D, 292, 2, &TPlotWin::GridPenWidth, 3, true},
      {TestKind::Space, 292, 2, &TPlotWin::SecondScreenThickness, 3, true},
      {TestKind::Plain2D, 293, 8, &TPlotWin::AxisPenWidthPrint, 9, true},
      {TestKind::Plain2D, 294, 0, &TPlotWin::GridPenWidthPrint, 1, true},
      {TestKind::Domain, 294, 5, &TPlotWin::SecondPrinterThickness, 6, true},
      {TestKind::Plain2D, 295, 0, &TPlotWin::PrinterPenExtra, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    Open(c.kind);
    testhooks::DialogDriver d = ShowSettings();
    d.Click(223);
    win->Modified = 0;
    d.Select(c.combo, c.index);
    EXPECT_EQ((*win).*(c.field), c.expected);
    EXPECT_EQ(win->Modified, c.modified ? 1 : 0);
    // The display shows what the control sets.
    Dlg().FillFromWindow();
    EXPECT_EQ(d.Selection(c.combo), c.index);
    win->Destroy();
  }
}

TEST_F(SettingsDialogTest, DrawingThicknessOfTheGameGoesToItsTwoItems) {
  Open(TestKind::Game);
  // The two items must exist before the choice, since in the Game window the combo writes to items
  // 0 and 1 and not to the window's own thickness.
  win->AddExplicit("x");
  win->AddExplicit("x^2");
  testhooks::DialogDriver d = ShowSettings();
  d.Click(223);
  win->Modified = 0;
  const uint16_t own = win->LineThickness;
  // Index 6 means thickness 7. It goes to both pens and is also kept in opt24, while LineThickness
  // and the Modified mark stay as they were.
  d.Select(297, 6);
  EXPECT_EQ(win->Item(0).pen.width, 7);
  EXPECT_EQ(win->Item(1).pen.width, 7);
  EXPECT_EQ(win->Item(0).opt24, 7);
  EXPECT_EQ(win->LineThickness, own);
  EXPECT_EQ(win->Modified, 0);
  win->Destroy();

  // Elsewhere the window's own, kept by documents up to 9.
  Open();
  testhooks::DialogDriver d2 = ShowSettings();
  d2.Click(223);
  d2.Select(297, 8);
  EXPECT_EQ(win->LineThickness, 9);
  EXPECT_EQ(win->Modified, 1);
}

TEST_F(SettingsDialogTest, DecimalsFollowTheNumberFormatWithoutAModifiedMark) {
  Open();
  // Set before the show, because the show fills the combo. The list ends at 16, so 20 is displayed
  // as its last entry, index 15.
  win->Decimals = 20;
  testhooks::DialogDriver d = ShowSettings();
  d.Click(225);
  EXPECT_EQ(d.Selection(296), 15);
  EXPECT_EQ(d.Text(296), "16");
  // Index 3 means 4 decimals, and the values that depend on them must follow at once: the rounding
  // unit becomes 0.0001 and the field width 4 + 2 = 6.
  d.Select(296, 3);
  EXPECT_EQ(win->Decimals, 4);
  EXPECT_NEAR(static_cast<double>(win->RoundingUnit), 1e-4, 1e-12);
  EXPECT_EQ(win->FieldWidth, 6);
  EXPECT_EQ(win->Modified, 0);
}

TEST_F(SettingsDialogTest, ColourTargetsPickTheirColourAndOtherPagesHideTheColourWindow) {
  Open();
  testhooks::DialogDriver d = ShowSettings();
  // Going to page 0 picks the colour of the current target straight away, without a click on a
  // target radio, and brings up the colour window.
  d.Click(221);
  EXPECT_EQ(win->picks, std::vector<int>{3});
  EXPECT_TRUE(win->ColorWindowShown());
  d.Click(258);
  d.Click(265);
  // The numbers are colour slots and not target numbers: radio 258 gives slot 1 and radio 265
  // gives slot 13.
  EXPECT_EQ(win->picks, (std::vector<int>{3, 1, 13}));
  EXPECT_TRUE(d.IsChecked(265));
  d.Click(223);
  EXPECT_FALSE(win->ColorWindowShown());
  win->Destroy();

  // Windows whose curves are not the colour of interest start at target 3.
  struct Case {
    TestKind kind;
    int colour;
  } cases[] = {{TestKind::Time, 0}, {TestKind::Game, 0}, {TestKind::Level, 0}, {TestKind::Space, 3}};
  for (const Case& c : cases) {
    Open(c.kind);
    testhooks::DialogDriver dk = ShowSettings();
    dk.Click(221);
    EXPECT_EQ(win->picks.back(), c.colour) << static_cast<int>(c.kind);
    win->Destroy();
  }
}

TEST_F(SettingsDialogTest, PixelTolerancesRefuseWhatIsNotAPositiveNumber) {
  struct Case {
    int edit, button;
    const char* typed;
    bool accepted;
    const char* shown;
  } cases[] = {
      {211, 732, "1e-14", false, ""}, {211, 732, "nan", false, ""},   {212, 733, "inf", false, ""},
      {212, 733, "-3", false, ""},    {211, 732, "0.5", true, "0.50000"}, {212, 733, "2", true, "2.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    testhooks::DialogDriver d = ShowSettings();
    d.Click(224);
    const long double before = c.edit == 211 ? win->NullVectorTolerancePx : win->LoopCloseTolerancePx;
    d.Type(c.edit, c.typed);
    d.Click(c.button);
    const long double after = c.edit == 211 ? win->NullVectorTolerancePx : win->LoopCloseTolerancePx;
    if (c.accepted) {
      EXPECT_TRUE(boxes.empty());
      // An exact comparison is right here, since 0.5 and 2 have exact binary forms and go through
      // the same kind of conversion.
      EXPECT_EQ(after, std::strtold(c.typed, nullptr));
      EXPECT_EQ(d.Text(c.edit), c.shown);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{"valor positivo?"});
      EXPECT_EQ(after, before);
    }
    boxes.clear();
    win->Destroy();
  }
}

TEST_F(SettingsDialogTest, PlanarityStoresItsWorldValue) {
  Open(TestKind::Space);
  testhooks::DialogDriver d = ShowSettings();
  d.Click(224);
  d.Type(214, "0");
  d.Click(763);
  EXPECT_EQ(boxes, std::vector<std::string>{"valor positivo?"});
  // The refused 0 leaves the starting value of 100 in place.
  EXPECT_EQ(win->PlanarityTolerance, 100);
  d.Type(214, "250");
  d.Click(763);
  EXPECT_EQ(win->PlanarityTolerance, 250);
  // The entry is kept as typed, and a second field holds it in world units, here a thousandth of
  // it: 250 gives 0.25. An accepted entry must renew both.
  EXPECT_NEAR(static_cast<double>(win->PlanarityWorld), 0.25, 1e-15);
}

TEST_F(SettingsDialogTest, CheckBoxesWriteTheirFlags) {
  struct Case {
    TestKind kind;
    int page, box;
    uint8_t Plot1TestWin::*field;
  } cases[] = {
      {TestKind::Plain2D, 4, 271, &TPlotWin::UseDefault},    {TestKind::Plain2D, 4, 272, &TPlotWin::EmfBackground},
      {TestKind::Plain2D, 4, 273, &TPlotWin::HighResEmf},    {TestKind::Plain2D, 4, 274, &TPlotWin::AxisArrowFlag},
      {TestKind::Plain2D, 0, 275, &TPlot0Win::FilledShading}, {TestKind::Space, 2, 276, &TPlotWin::DottedBox},
      {TestKind::Plain2D, 3, 279, &TPlotWin::InfiniteSlope}, {TestKind::Plain2D, 1, 280, &TPlotWin::OverlayFlag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Open(c.kind);
    testhooks::DialogDriver d = ShowSettings();
    d.Click(221 + c.page);
    // Cleared after the page change, so that the mark can only come from the box.
    win->Modified = 0;
    d.Click(c.box);
    EXPECT_EQ((*win).*(c.field), 1);
    EXPECT_EQ(win->Modified, 1);
    d.Click(c.box);
    EXPECT_EQ((*win).*(c.field), 0);
    win->Destroy();
  }
  // "ângulos abruptos" starts on; black drawing leaves the document alone.
  Open();
  testhooks::DialogDriver d = ShowSettings();
  d.Click(224);
  EXPECT_TRUE(d.IsChecked(278));
  d.Click(278);
  EXPECT_EQ(win->AbruptAngles, 0);
  // Box 277 is on page 0, so the page has to change before it can be clicked.
  d.Click(221);
  win->Modified = 0;
  d.Click(277);
  EXPECT_TRUE(win->Monochrome);
  EXPECT_EQ(win->Modified, 0);
}

TEST_F(SettingsDialogTest, ShadingRadiosSetTheMode) {
  Open();
  testhooks::DialogDriver d = ShowSettings();
  d.Click(221);
  // The mode is the radio's id plus 629: 264 gives 893 and 262 gives 891.
  d.Click(264);
  EXPECT_EQ(win->ShadeMode, 893);
  EXPECT_EQ(win->Modified, 1);
  d.Click(262);
  EXPECT_EQ(win->ShadeMode, 891);
}

TEST_F(SettingsDialogTest, FillFromWindowChecksTheCurrentTargetsAndMode) {
  Open();
  testhooks::DialogDriver d = ShowSettings();
  // The fields are set directly, past the click handlers, so only FillFromWindow can bring the
  // radios into line.
  Dlg().FontTarget = 3;
  Dlg().ColourTarget = 6;
  win->ShadeMode = 892;
  Dlg().FillFromWindow();
  std::set<int> checked;
  // The range spans three groups of radios: font target, colour target and shading mode.
  // Collecting every checked id, and not just testing the three expected, also catches an old mark
  // that was not taken away. Target 3 gives 254, mode 892 gives 263 and colour target 6 gives 265.
  for (int id = 251; id <= 266; ++id)
    if (d.IsChecked(id)) checked.insert(id);
  EXPECT_EQ(checked, (std::set<int>{254, 263, 265}));
}

TEST_F(SettingsDialogTest, CaptionNamesTheDocument) {
  Open(TestKind::Plain2D, "/tmp/curva.kv2");
  // The caption uses the file name without folder and extension. A Range window wraps that name in
  // "contradomínio(...)".
  EXPECT_EQ(ShowSettings().Caption(), "configurações [curva]");
  win->Destroy();
  Open(TestKind::Range, "/tmp/curva.kv2");
  EXPECT_EQ(ShowSettings().Caption(), "configurações [contradomínio(curva)]");
}

TEST_F(SettingsDialogTest, EscapeAndTheCloseBoxHideAndTheCommandBringsItBackInPlace) {
  Open();
  testhooks::DialogDriver d = ShowSettings();
  d.MoveTo(333, 222);
  // Read back after the move, so the later checks compare with the place the dialog really took.
  const TRect at = d.WindowRect();
  // Escape hides the dialog and sets DialogHidden, but must not destroy it: command 896 shows the
  // same dialog again, at the place it had.
  d.PressKey(VK_ESCAPE);
  EXPECT_FALSE(win->SettingsDialog->IsWindowVisible());
  EXPECT_EQ(win->SettingsDialog->DialogHidden, 1);
  ShowSettings();
  EXPECT_TRUE(win->SettingsDialog->IsWindowVisible());
  EXPECT_EQ(d.WindowRect().left, at.left);
  EXPECT_EQ(d.WindowRect().top, at.top);
  d.Close();
  EXPECT_FALSE(win->SettingsDialog->IsWindowVisible());
  d.Click(2);
  ShowSettings();
  d.Click(2);
  EXPECT_FALSE(win->SettingsDialog->IsWindowVisible());
  // The window is still there and the dialog with it.
  EXPECT_TRUE(win->GetHandle());
  // After Escape, the close box and button 2 the handles must still be valid, for the dialog is
  // meant to live as long as its window.
  EXPECT_TRUE(win->SettingsDialog->GetHandle());
}
