// The 2D window's picture after view changes and its document dialogs, as
// the user meets them: the grid's colour, "Restaurar", a stored implicit
// trace in another view, tick numbers that would cover each other, a save
// that fails, the open dialog's name and the numbers the tools list.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "graph/dvk_wing.h"
#include "graph/view_dialog.h"
#include "interp/plot_records.h"
#include "platform/keys.h"
#include "shell/col_win.h"
#include "shell/text_win.h"
#include "traject/orbit_tracer.h"
#include "win2d/result_search.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

class Plot2ViewTest : public Plot2Test {
 protected:
  // The paint the window does when it is due: nothing is marked out of date
  // beforehand, so a stale layer stays as the user would see it.
  const TBitmap& PaintAsDue() {
    TPlot2Win& w = Win();
    TClientDC dc(w);
    TRect r{};
    w.Paint(dc, false, r);
    return *w.Layer(kItemLayer);
  }
  static std::vector<ColorRef> Pixels(const TBitmap& b) {
    std::vector<ColorRef> out;
    out.reserve(static_cast<size_t>(b.Width()) * b.Height());
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) out.push_back(b.GetPixel(x, y));
    return out;
  }
  // Pixels of colour c within r pixels of the world point.
  int Near(const TBitmap& b, LdVec2 p, int r, ColorRef c) {
    TPoint q;
    Win().WorldToScreen(p, &q);
    int n = 0;
    for (int y = q.y - r; y <= q.y + r; ++y)
      for (int x = q.x - r; x <= q.x + r; ++x)
        if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && b.GetPixel(x, y) == c) ++n;
    return n;
  }
};

// ---- the grid ----------------------------------------------------------------------------------

TEST_F(Plot2ViewTest, TheDefaultGridIsDrawnInAColourTheBackgroundDoesNotHide) {
  struct Case {
    const char* name;
    int16_t kind;
  } cases[] = {{"retangular", GridRect}, {"setores polares", GridPolar}};
  for (const Case& c : cases) {
    TPlot2Win& w = Make();
    ASSERT_EQ(w.ColourIndexTable[10], w.ColourIndexTable[0]) << "the grid starts in the background's colour";
    w.GridFlags = static_cast<int16_t>(w.GridFlags | c.kind);
    const TBitmap& layer = Paint();
    const ColorRef background = w.BackgroundColor();
    const ColorRef grid = w.EffectiveColor(w.ColourIndexTable[10]);
    EXPECT_NE(grid, background) << c.name;
    // Away from the axes: a vertical grid line at x = 1, or the polar circle r = 2 at 45 degrees.
    const LdVec2 on = c.kind == GridRect ? LdVec2{1, 2.5L} : LdVec2{std::sqrt(2.0L), std::sqrt(2.0L)};
    EXPECT_GT(Near(layer, on, 2, grid), 0) << c.name;
  }
}

TEST_F(Plot2ViewTest, TheColourWindowOfAGridOrAxesRoleIsCaptionedByTheRole) {
  TPlot2Win& w = Make();
  ASSERT_NE(w.ColorWindow, nullptr);
  struct Case {
    int command;
    const char* caption;
  } cases[] = {{210, "linhas de grade"}, {203, "eixo"}, {200, "fundo"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
    testhooks::PaintToBitmap(w.ColorWindow);
    EXPECT_STREQ(w.ColorWindow->GetCaption(), c.caption) << c.command;
  }
}

// A curve, a shade and a point in the background's own colour stay
// visible, each in the colour that replaces it on the screen.
TEST_F(Plot2ViewTest, ItemsInTheBackgroundsColourStayVisible) {
  TPlot2Win& w = Make();
  const int16_t background = w.ColourIndexTable[0];
  const ColorRef shown = w.EffectiveColor(background);
  ASSERT_NE(shown, w.BackgroundColor());
  w.AxesShown = 0;
  w.FilledShading = 1;
  const int parabola = AddItem(ItemKind::Explicit, {{1, "x^2-4"}});
  w.Item(parabola).pen = {background, 1, 0};
  const int point = AddItem(ItemKind::Point, {{0, "3"}, {1, "-3"}});
  w.Item(point).pen = {background, 5, 0};
  auto* shade = new ShadeRecord;
  shade->firstItem = static_cast<uint16_t>(parabola);
  shade->secondBound = kShadeAbove;
  shade->color = background;
  shade->next = w.Shades;
  w.Shades = shade;
  const TBitmap& b = Paint();
  struct Probe {
    const char* name;
    LdVec2 at;
    int radius;
  } probes[] = {{"the shade", {0.5L, -1.5L}, 0}, {"the curve", {1.5L, -1.75L}, 2}, {"the point", {3, -3}, 1}};
  for (const Probe& p : probes) EXPECT_GT(Near(b, p.at, p.radius, shown), 0) << p.name;
}

// ---- "Restaurar" --------------------------------------------------------------------------------

TEST_F(Plot2ViewTest, RestoreRedrawsTheItemLayerInTheStandardView) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  PaintAsDue();
  testhooks::PressKey(&w, VK_PRIOR);  // zoom in
  PaintAsDue();
  testhooks::PressKey(&w, 'R', true);  // "Restaurar"
  const std::vector<ColorRef> shown = Pixels(PaintAsDue());
  EXPECT_EQ(w.HalfExtents.x, 5.0L);
  const std::vector<ColorRef> fresh = Pixels(Paint());
  ASSERT_EQ(shown.size(), fresh.size());
  size_t differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != fresh[i];
  EXPECT_EQ(differing, 0u);
}

TEST_F(Plot2ViewTest, EveryViewChangeRedrawsTheItemLayer) {
  struct Case {
    const char* name;
    int key;
    bool ctrl;
  } cases[] = {{"PgUp", VK_PRIOR, false}, {"PgDn", VK_NEXT, false}, {"Ctrl+R", 'R', true}, {"Ctrl+L", 'L', true}};
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  testhooks::PressKey(&w, VK_NEXT);
  PaintAsDue();
  for (const Case& c : cases) {
    testhooks::PressKey(&w, c.key, c.ctrl);
    const std::vector<ColorRef> shown = Pixels(PaintAsDue());
    EXPECT_TRUE(shown == Pixels(Paint())) << c.name;
  }
}

// ---- a stored implicit trace --------------------------------------------------------------------

TEST_F(Plot2ViewTest, AStoredImplicitCircleIsWholeInAnotherView) {
  struct Case {
    const char* name;
    bool redrawImplicit;
  } cases[] = {{"stored trace replayed", false}, {"traced anew", true}};
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
      TPlot2Win& w = Make();
      SeedRandom(seed);
      w.RedrawImplicitFlag = c.redrawImplicit;
      const int circle = AddItem(ItemKind::Implicit, {{2, "x^2+y^2-4"}});
      w.Item(circle).pen = {5, 1, 0};
      w.Item(circle).flag56 = 1;  // traced at the next paint, as a new curve is
      const ColorRef ink = TracerColour(w, 5);
      auto whole = [&](const TBitmap& b, const char* view) {
        for (int deg = 0; deg < 360; deg += 5) {
          const long double a = deg * kPi / 180;
          EXPECT_GT(Near(b, {2 * std::cos(a), 2 * std::sin(a)}, 2, ink), 0)
              << c.name << ", seed " << seed << ", " << view << ", " << deg << " degrees";
        }
      };
      whole(Paint(), "default view");
      w.SetViewBox(0, 1.5L, 3, 3.5L, true);  // "cantos" (-3, -2) .. (3, 5)
      whole(PaintAsDue(), "the view (-3, -2) .. (3, 5)");
      w.SetViewBox(0, 0, 5, 5, true);
      whole(PaintAsDue(), "back in a wide view");
    }
  }
}

// A view typed in "&Ver ..." drops the stored traces under "Redesenhar
// implícitas" as PgUp does, and keeps them without it.
TEST_F(Plot2ViewTest, ATypedViewDropsStoredImplicitTracesAsAMoveDoes) {
  struct Case {
    const char* name;
    bool typed;  // else PgUp
    uint8_t redrawImplicit;
  } cases[] = {{"PgUp, flag on", false, 1}, {"typed view, flag on", true, 1}, {"typed view, flag off", true, 0}};
  for (const Case& c : cases) {
    TPlot2Win& w = Make();
    w.RedrawImplicitFlag = c.redrawImplicit;
    const int circle = AddItem(ItemKind::Implicit, {{2, "x^2+y^2-4"}});
    w.Item(circle).flag56 = 1;
    Paint();
    ASSERT_EQ(w.Item(circle).flag56, 0) << c.name;
    if (c.typed) {
      testhooks::SendCommand(&w, 104);
      ASSERT_NE(w.ViewDialog, nullptr);
      testhooks::DialogDriver d(w.ViewDialog);
      d.Click(252);
      d.Type(211, "-3");
      d.Type(212, "3");
      d.Type(213, "-2");
      d.Type(214, "5");
      d.Click(1);
      EXPECT_EQ(w.ViewBox.ymax, 5) << c.name;
    } else {
      testhooks::PressKey(&w, VK_PRIOR);
    }
    EXPECT_EQ(w.Item(circle).flag56, c.redrawImplicit) << c.name;
  }
}

// ---- tick numbers -------------------------------------------------------------------------------

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(Plot2ViewTest, TickNumbersThatWouldCoverEachOtherAreLeftOut) {
  struct Case {
    const char* name;
    bool home;  // Home on x sin x, else the view -11 .. 11
    int leastX, leastY;  // numbers still drawn
  } cases[] = {{"the view -11 .. 11", false, 5, 5}, {"Home on x sin x", true, 3, 3}};
  for (const Case& c : cases) {
    TPlot2Win& w = Make();
    if (c.home) {
      NewExplicit("xsin(x)");
      testhooks::PressKey(&w, VK_HOME);
    } else {
      w.SetViewCentre({0, 0}, 11);
    }
    std::vector<DrawnTickNumber> drawn;
    SetTickNumberProbe(&drawn);
    Paint();
    SetTickNumberProbe(nullptr);
    int counts[2] = {0, 0};
    for (size_t i = 0; i < drawn.size(); ++i) {
      ++counts[drawn[i].xAxis ? 0 : 1];
      for (size_t j = i + 1; j < drawn.size(); ++j)
        if (drawn[i].xAxis == drawn[j].xAxis)
          EXPECT_FALSE(Overlap(drawn[i].rect, drawn[j].rect)) << c.name << ": numbers " << i << " and " << j;
    }
    EXPECT_GE(counts[0], c.leastX) << c.name;
    EXPECT_GE(counts[1], c.leastY) << c.name;
  }
}

// Numbers that do not touch are all kept: in the standard view of this
// window's size every y number and every positive x number (the negative
// ones are wider and every other one gives way).
TEST_F(Plot2ViewTest, NumbersThatDoNotTouchAreAllKept) {
  TPlot2Win& w = Make();
  std::vector<DrawnTickNumber> drawn;
  SetTickNumberProbe(&drawn);
  Paint();
  SetTickNumberProbe(nullptr);
  ASSERT_GT(w.TickSpacing.x, 0);
  // A number stands centred under its x tick, and beside its y tick.
  auto numbered = [&](bool xAxis, long double at) {
    TPoint tick;
    w.WorldToScreen(xAxis ? LdVec2{at, 0} : LdVec2{0, at}, &tick);
    return std::any_of(drawn.begin(), drawn.end(), [&](const DrawnTickNumber& d) {
      const int centre = xAxis ? (d.rect.left + d.rect.right) / 2 : (d.rect.top + d.rect.bottom) / 2;
      return d.xAxis == xAxis && std::abs(centre - (xAxis ? tick.x : tick.y)) <= 3;
    });
  };
  for (int64_t k = 1; k * w.TickSpacing.x < w.ViewBox.xmax - w.TickSpacing.x / 2; ++k)
    EXPECT_TRUE(numbered(true, k * w.TickSpacing.x)) << "x = " << static_cast<double>(k * w.TickSpacing.x);
  for (int64_t k = w.TickFirstY; k <= w.TickLastY; ++k) {
    const long double y = k * w.TickSpacing.y;
    if (k == 0 || y - w.TickSpacing.y / 2 < w.ViewBox.ymin || y + w.TickSpacing.y / 2 > w.ViewBox.ymax) continue;
    EXPECT_TRUE(numbered(false, y)) << "y = " << static_cast<double>(y);
  }
  const auto xs = std::count_if(drawn.begin(), drawn.end(), [](const DrawnTickNumber& d) { return d.xAxis; });
  EXPECT_GE(xs, (w.TickLastX - w.TickFirstX) * 2 / 3);
}

// ---- "Salvar como" that fails -----------------------------------------------------------------

TEST_F(Plot2ViewTest, ARefusedSaveAsKeepsTheDocumentsNameFolderAndCaption) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  const std::string good = Path("parabola.kv2");
  std::vector<std::string> proposed;
  std::string answer = good;
  testhooks::SetFileDialogHook([&](std::string& name) {
    proposed.push_back(name);
    name = answer;
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  const std::string caption = w.GetCaption();
  w.Modified = 1;

  // A folder that cannot be written (it does not exist).
  answer = Path("gone/parabola2.kv2");
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_STREQ(w.FileData->FileName, good.c_str());
  EXPECT_EQ(std::string(w.GetCaption()), caption);
  EXPECT_TRUE(w.Named);

  // Ctrl+S saves where the document was saved, without a dialog.
  const int dialogs = testhooks::FileDialogCount();
  std::filesystem::remove(good);
  ASSERT_TRUE(testhooks::SendCommand(&w, 57));
  EXPECT_EQ(testhooks::FileDialogCount(), dialogs);
  EXPECT_TRUE(std::filesystem::exists(good));
  EXPECT_FALSE(w.Modified);

  // The next "Salvar como" proposes the document's own name.
  answer = good;
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  EXPECT_EQ(proposed.back(), good);
}

TEST_F(Plot2ViewTest, ARefusedFirstSaveLeavesTheDocumentUnnamed) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  const std::string before = w.FileData->FileName;
  testhooks::SetFileDialogHook([&](std::string& name) {
    name = Path("gone/a.kv2");
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 57));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(std::string(w.FileData->FileName), before);
  EXPECT_FALSE(w.Named);
  EXPECT_TRUE(w.Modified);
}

// ---- "Abrir" ------------------------------------------------------------------------------------

TEST_F(Plot2ViewTest, TheOpenDialogStartsWithoutANameAndSaveDialogsPropose) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  std::vector<std::string> proposed;
  std::string answer;
  testhooks::SetFileDialogHook([&](std::string& name) {
    proposed.push_back(name);
    name = answer;
    return !answer.empty();
  });
  w.Modified = 0;
  ASSERT_TRUE(testhooks::SendCommand(&w, 59));  // "Abrir", cancelled
  ASSERT_EQ(proposed.size(), 1u);
  EXPECT_EQ(proposed[0], "");
  EXPECT_FALSE(testhooks::LastFileDialog().save);

  const std::string file = Path("parabola.kv2");
  answer = file;
  w.Modified = 1;
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));  // "Salvar como"
  ASSERT_EQ(proposed.size(), 2u);
  EXPECT_EQ(proposed[1], "semnome1.kv2");

  answer.clear();
  ASSERT_TRUE(testhooks::SendCommand(&w, 59));  // in the document's folder, no name
  ASSERT_EQ(proposed.size(), 3u);
  EXPECT_EQ(proposed[2], dir + "/");
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  EXPECT_EQ(proposed.back(), file);
}

// ---- the numbers the tools list ---------------------------------------------------------------

TEST_F(Plot2ViewTest, AResultThatRoundsToZeroIsListedWithoutASign) {
  TPlot2Win& w = Make();
  const std::string zero = FormatResultValue(w, 0.0L);
  struct Case {
    long double value;
    bool zero;
  } cases[] = {{-0.0L, true}, {-1e-30L, true}, {1e-30L, true}, {-1e-3L, false}, {-2.5L, false}};
  for (const Case& c : cases) {
    const std::string text = FormatResultValue(w, c.value);
    if (c.zero)
      EXPECT_EQ(text, zero) << static_cast<double>(c.value);
    else
      EXPECT_EQ(text.find('-') != std::string::npos, true) << text;
  }
  EXPECT_EQ(zero.find('-'), std::string::npos);
}

}  // namespace

// ---- windows shown again ----------------------------------------------------------------------

namespace {

// Under a real window manager: the desktop id of the window on top of the
// stack and of the active one, from the root window's properties; 0 when
// there is no such desktop.
unsigned long long RootWindowProperty(const char* name, bool last) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string(platform) != "xcb") return 0;
  std::string command = std::string("xprop -root ") + name + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return 0;
  char line[4096] = "";
  const bool read = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  if (!read) return 0;
  std::string text = line;
  const size_t at = last ? text.rfind("0x") : text.find("0x");
  return at == std::string::npos ? 0 : std::stoull(text.substr(at), nullptr, 16);
}

}  // namespace

TEST_F(Plot2ViewTest, AWindowShownAgainComesToTheFrontActive) {
  TPlot2Win& w = Make();
  w.Show(SW_SHOW);
  ASSERT_TRUE(testhooks::WaitUntilActive(&w));
  ASSERT_NE(w.HelpWindow, nullptr);
  ASSERT_NE(w.ResultWindow, nullptr);
  struct Case {
    const char* name;
    int first, again;
    TWindow* shown;
  } cases[] = {
      {"\"&Ajuda\" twice", 330, 331, w.HelpWindow},
      {"\"Texto do inventário\" twice", 762, 762, w.ResultWindow},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testhooks::SendCommand(&w, c.first)) << c.name;
    ASSERT_TRUE(testhooks::WaitUntilActive(c.shown)) << c.name;
    // The user goes back to the 2D window, which covers it.
    w.BringWindowToTop();
    ASSERT_TRUE(testhooks::WaitUntilActive(&w)) << c.name;
    ASSERT_TRUE(testhooks::SendCommand(&w, c.again)) << c.name;
    EXPECT_TRUE(testhooks::WaitUntilActive(c.shown, 3000)) << c.name;
    testhooks::DesktopPlacement at{};
    ASSERT_TRUE(testhooks::GetDesktopPlacement(c.shown, &at));
    if (const unsigned long long top = RootWindowProperty("_NET_CLIENT_LIST_STACKING", true)) {
      EXPECT_EQ(top, at.id) << c.name << ": on top";
      EXPECT_EQ(RootWindowProperty("_NET_ACTIVE_WINDOW", false), at.id) << c.name << ": active";
    }
  }
}

// ---- message boxes ------------------------------------------------------------------------------

TEST_F(Plot2ViewTest, AMessageBoxIsAnsweredByTheBareUnderlinedLetter) {
  TPlot2Win& w = Make();
  struct Case {
    const char* templateName;
    int kind;
    int key;
    int answer;
  } cases[] = {
      {"YNCMBOX", 2, 'S', IDYES}, {"YNCMBOX", 2, 'N', IDNO}, {"YNCMBOX", 2, 'C', IDCANCEL},
      {"YNMBOX", 1, 'S', IDYES},  {"YNMBOX", 1, 'N', IDNO},
  };
  for (const Case& c : cases) {
    testhooks::AnswerDialog(c.templateName, [&c](testhooks::DialogDriver& d) { d.PressKey(c.key); });
    EXPECT_EQ(w.MessageDlg("pergunta", "salvar?", c.kind), c.answer) << c.templateName << " " << char(c.key);
  }
  // A letter that no button underlines answers nothing.
  testhooks::AnswerDialog("YNMBOX", [](testhooks::DialogDriver& d) {
    d.PressKey('X');
    EXPECT_TRUE(d.IsOpen());
    d.Click(88);
  });
  EXPECT_EQ(w.MessageDlg("pergunta", "salvar?", 1), IDYES);
}

// ---- the texts the user reads -------------------------------------------------------------------

TEST(PortugueseTexts, TheDialogsAndMessagesOfTheWindowArePortuguese) {
  struct Case {
    const char* templateName;
    const char* text;
  } present[] = {{"AXVBLS", "1º"},  {"AXVBLS", "2º"},    {"AXVBLS", "3º"},
                 {"IVP12", "termos"}, {"IVP10", "atraso"}, {"IVP10", "duração limite"}};
  auto has = [](const DialogRes& d, const std::string& text) {
    return std::any_of(d.controls.begin(), d.controls.end(), [&](const DialogControlRes& c) { return c.text == text; });
  };
  for (const Case& c : present) {
    const DialogRes* d = FindDialogResource(c.templateName);
    ASSERT_NE(d, nullptr) << c.templateName;
    EXPECT_TRUE(has(*d, c.text)) << c.templateName << ": " << c.text;
  }
  const char* const foreign[] = {"1st", "2nd", "3rd", "terms", "retraso", "duración límite"};
  for (const std::string& name : AllDialogResourceNames()) {
    const DialogRes* d = FindDialogResource(name);
    for (const char* text : foreign) EXPECT_FALSE(d && has(*d, text)) << name << ": " << text;
  }
  EXPECT_EQ(StringResource(519), "não é possível trocar estes");  // error 119
}
