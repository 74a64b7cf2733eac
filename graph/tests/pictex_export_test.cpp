// The PicTeX export as a user runs it: the menu command, the file dialog,
// the options dialog, the frame files of a sequence and their list, and
// what the user is told.
#include <sys/resource.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graph/tests/export_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "platform/testing/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// An empty string leaves its dialog field as it was opened, so a test names only what it changes.
// Designated initializers must follow the order of these members.
struct Options {
  int kind = -1;  // -1 keeps the checked kind
  std::string width;
  std::string box;
  bool pages = false;
  std::string count;
  std::string parameter;
};

class PicTeXExportTest : public ExportFixture {
 protected:
  void SetUp() override { Open(400, 400, true); }
  // The next options dialog filled in and confirmed; each refusal is
  // followed by cancel.
  void Fill(const Options& o) {
    // The options are captured by value because the answer runs only when the command opens the
    // dialog, after Fill has returned.
    testhooks::AnswerDialog("PICTEX", [this, o](testhooks::DialogDriver& d) {
      // Visibility is read before any click, so it tells how the dialog opened.
      pagesShown = d.IsVisible(271);
      if (o.kind >= 0) d.Click(251 + o.kind);
      if (!o.width.empty()) d.Type(211, o.width);
      if (!o.box.empty()) d.Type(212, o.box);
      // The count and parameter fields are hidden until this click, so it comes before typing into
      // them.
      if (o.pages) d.Click(271);
      if (!o.count.empty()) d.Type(214, o.count);
      if (!o.parameter.empty()) d.Type(215, o.parameter);
      d.Click(1);
      // A refusal leaves the dialog open after OK. Clicking 2 then cancels it, as otherwise the
      // command would never return to the test.
      if (d.IsOpen()) {
        refused = true;
        d.Click(2);
      }
    });
  }
  // The file name and the options are queued first, since SendCommand runs through both dialogs
  // before it returns.
  void Export(const std::string& name, const Options& o = {}) {
    ChooseFile(name);
    Fill(o);
    testhooks::SendCommand(win.get(), 70);
    testhooks::ProcessMessages();
  }
  std::string File(const std::string& name) { return ReadWholeFile(dir + "/" + name); }
  // Directory order is unspecified, hence the sort. Digits sort before capitals, so "wave2.tex"
  // comes before "waveANIM.tex" in the expected lists.
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The dialog answer only ever sets this to true, so a test that exports several times must clear
  // it before each round.
  bool refused = false;
  bool pagesShown = false;
};

const std::string kSuccess = "sucesso: salvo em arquivo TeX";
const std::string kCannotSave = "Kurvata: não é possível salvar arquivo";

// Every line gets CR LF, including the last, so comparisons made with this helper also check the
// line ends of the file.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
// The size check comes first because the subtraction would wrap around for a text shorter than the
// suffix, and compare would then throw.
bool EndsWith(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// The four phantom dots fix the picture's extent. Frames list the corners going round the
// rectangle, while kDefaultBody lists them column by column, so the two texts are not
// interchangeable. A width of 8 cm over the 10 units from -5 to 5 gives 0.8 cm per unit.
const std::string kSequenceBody = Lines({"\\beginpicture", "\\setcoordinatesystem units <0.80000cm,0.80000cm>",
                                         "\\put {\\phantom{.}} at -5.00000 -5.00000",
                                         "\\put {\\phantom{.}} at 5.00000 -5.00000",
                                         "\\put {\\phantom{.}} at 5.00000 5.00000",
                                         "\\put {\\phantom{.}} at -5.00000 5.00000", "\\setlinear",
                                         "\\setshadesymbol <z,z,z,z> ({\\fiverm .})"});

const std::string kDefaultBody = Lines({"\\beginpicture", "\\setcoordinatesystem units <0.80000cm,0.80000cm>",
                                        "\\put {\\phantom{.}} at -5.00000 -5.00000",
                                        "\\put {\\phantom{.}} at -5.00000 5.00000",
                                        "\\put {\\phantom{.}} at 5.00000 -5.00000",
                                        "\\put {\\phantom{.}} at 5.00000 5.00000", "\\setlinear",
                                        "\\setshadesymbol <z,z,z,z> ({\\fiverm .})"});

TEST_F(PicTeXExportTest, EachKindOpensAndClosesItsFile) {
  struct Case {
    int kind;
    std::string head, tail;
  };
  const Case cases[] = {
      {0, Lines({"\\font\\fiverm = cmr5", "\\setbox1=\\vbox{"}), Lines({"\\endpicture}"})},
      {1, Lines({"\\font\\fiverm = cmr5", "\\input prepictex", "\\input pictex", "\\input postpictex"}),
       Lines({"\\endpicture"})},
      {2, Lines({"\\input pictex"}), Lines({"\\endpicture", "\\bye"})},
      {3, "", Lines({"\\endpicture"})},
  };
  // Returning false cancels the file dialog, so this first command only records the name offered
  // before anything has been exported.
  testhooks::SetFileDialogHook([](std::string&) { return false; });
  testhooks::SendCommand(win.get(), 70);
  EXPECT_EQ(testhooks::LastFileDialog().initialName, "semnome.tex");
  for (const Case& c : cases) {
    boxes.clear();
    const std::string name = "pic" + std::to_string(c.kind);
    Export(name + ".tex", {.kind = c.kind});
    const std::string text = File(name + ".tex");
    EXPECT_TRUE(StartsWith(text, c.head + kDefaultBody)) << c.kind << "\n" << text.substr(0, 400);
    EXPECT_TRUE(EndsWith(text, c.tail)) << c.kind;
    EXPECT_EQ(win->TeXVariant, c.kind);
    EXPECT_EQ(boxes, std::vector<std::string>{kSuccess});
    // After success the next dialog starts with the bare name.
    EXPECT_EQ(win->TeXBaseName, name);
    // The next dialog offers that name with the filter and extension.
    ChooseFile("");
    testhooks::SendCommand(win.get(), 70);
    const testhooks::FileDialogCall call = testhooks::LastFileDialog();
    EXPECT_EQ(call.initialName, name + ".tex");
    EXPECT_EQ(call.filter, "Arquivos TeX (*.TEX)|*.tex");
    EXPECT_EQ(call.defExt, "TEX");
  }
  // A kind read from a damaged document counts as the plain box.
  win->TeXVariant = 9;
  // No kind is passed, so the dialog's choice is not clicked and the out-of-range value itself has
  // to be handled by the export.
  Export("odd.tex");
  EXPECT_TRUE(StartsWith(File("odd.tex"), Lines({"\\font\\fiverm = cmr5", "\\setbox1=\\vbox{"})));
  EXPECT_TRUE(EndsWith(File("odd.tex"), Lines({"\\endpicture}"})));
}

TEST_F(PicTeXExportTest, AFrameSequenceSharesOneCoordinateSystemAndListsItsFrames) {
  std::vector<long double> drawnWith;
  // The hook runs after each frame and records the parameter value it was drawn with, which shows
  // that the three frames really step through 1, 2 and 3.
  win->AfterFrame = [&](int, long double a) { drawnWith.push_back(a); };
  win->PrintLayout.PrintFrame = 1;
  win->UpdateCaption(false, nullptr);
  const std::string caption = win->GetCaption();
  // Kind 2 would add \input pictex and \bye to a single file, so the checks on the frames below
  // show that a sequence drops them. The parameter is typed in lower case and kept as "A".
  Export("wave.tex", {.kind = 2, .pages = true, .count = "3", .parameter = "a"});
  EXPECT_EQ(Files(), (std::vector<std::string>{"wave0.tex", "wave1.tex", "wave2.tex", "waveANIM.tex"}));
  EXPECT_EQ(drawnWith, (std::vector<long double>{1, 2, 3}));
  EXPECT_EQ(win->Params[0].current, 1);  // restored
  EXPECT_STREQ(win->TeXParameterText, "A");
  EXPECT_EQ(win->AnimationKind, 1);
  EXPECT_EQ(std::string(win->GetCaption()), caption);
  EXPECT_EQ(boxes, std::vector<std::string>{kSuccess});
  for (const char* name : {"wave0.tex", "wave1.tex", "wave2.tex"}) {
    const std::string text = File(name);
    // No kind lines, units and corners of the frame rectangle, no brace.
    EXPECT_TRUE(StartsWith(text, kSequenceBody)) << name;
    EXPECT_TRUE(EndsWith(text, Lines({"\\endpicture"}))) << name;
    // The frame in frame coordinates, not widened.
    EXPECT_NE(text.find(Lines({"\\putrule from -5.00000 5.00000 to -5.00000 -5.00000",
                               "\\putrule from -5.00000 -5.00000 to 5.00000 -5.00000",
                               "\\putrule from 5.00000 -5.00000 to 5.00000 5.00000",
                               "\\putrule from 5.00000 5.00000 to -5.00000 5.00000"})),
              std::string::npos);
  }
  // \newframe stands only between frames, so three frames need two of them. The names carry
  // neither folder nor extension.
  EXPECT_EQ(File("waveANIM.tex"), Lines({"\\begin{animateinline}[poster=first,controls]{1}", "\\input{wave0}",
                                         "\\newframe", "\\input{wave1}", "\\newframe", "\\input{wave2}",
                                         "\\end{animateinline}"}));
}

TEST_F(PicTeXExportTest, FrameNumbersTakeTheDigitsOfTheCount) {
  Export("f.tex", {.pages = true, .count = "10", .parameter = "A"});
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back("f0" + std::to_string(i) + ".tex");
  expected.push_back("fANIM.tex");
  EXPECT_EQ(Files(), expected);
  const std::string list = File("fANIM.tex");
  EXPECT_NE(list.find("\\input{f00}\r\n"), std::string::npos);
  EXPECT_NE(list.find("\\input{f09}\r\n\\end{animateinline}\r\n"), std::string::npos);
  // Ten \input lines, nine \newframe separators and the opening and closing lines of the
  // environment make 21 lines.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 10 + 9 + 2);
}

TEST_F(PicTeXExportTest, AnInnerDotStaysInTheFrameNamesAndTheirList) {
  Export("my.pic.tex", {.pages = true, .count = "2", .parameter = "A"});
  EXPECT_EQ(Files(), (std::vector<std::string>{"my.pic0.tex", "my.pic1.tex", "my.picANIM.tex"}));
  EXPECT_NE(File("my.picANIM.tex").find("\\input{my.pic0}\r\n\\newframe\r\n\\input{my.pic1}\r\n"),
            std::string::npos);
  // The name kept for the next dialog ends at the first dot, unlike the frame names, which lose
  // only the final extension.
  EXPECT_STREQ(win->TeXBaseName, "my");
}

TEST_F(PicTeXExportTest, PressingSStopsTheSequenceWithoutAList) {
  // Frame numbers start at 0, so the key arrives once the second file is written. The pump makes
  // the export see it at its next poll, which leaves s0 and s1 but neither the later frames nor
  // the list.
  win->AfterFrame = [this](int frame, long double) {
    if (frame != 1) return;
    testhooks::PostKey(win.get(), 'S');
    testhooks::PumpAtNextPoll();
  };
  Export("s.tex", {.pages = true, .count = "5", .parameter = "A"});
  EXPECT_EQ(Files(), (std::vector<std::string>{"s0.tex", "s1.tex"}));
  EXPECT_EQ(boxes, std::vector<std::string>{kCannotSave});
  // A stopped sequence must put this flag back to 0, or a later export could replace an existing
  // file without asking.
  EXPECT_EQ(win->NoAskOverwrite, 0);
  // The status prompt is gone from the caption.
  EXPECT_STREQ(win->GetCaption(), "t");
}

TEST_F(PicTeXExportTest, TheFrameHeightFollowsTheViewAtEverySetUp) {
  // Halving the height while x still spans 5 units to each side leaves 2.5 units above and below
  // the centre. The frame size and the phantom corners have to follow that rather than stay
  // square.
  testhooks::SetClientSize(win.get(), 400, 200);
  win->UpdateView();
  ASSERT_EQ(win->HalfExtents.y, 2.5L);
  Export("h.tex", {.pages = true, .count = "2", .parameter = "A"});
  EXPECT_EQ(win->FrameHalfSize.x, 5);
  EXPECT_EQ(win->FrameHalfSize.y, 2.5L);
  EXPECT_TRUE(StartsWith(File("h0.tex"), Lines({"\\beginpicture", "\\setcoordinatesystem units <0.80000cm,0.80000cm>",
                                               "\\put {\\phantom{.}} at -5.00000 -2.50000"})));
}

TEST_F(PicTeXExportTest, OnlyTheFirstFrameFileIsAskedAbout) {
  // o0.tex is left out on purpose of the check: only the first frame can raise the question, so o1
  // and o2 must be replaced without one.
  for (const char* name : {"o1.tex", "o2.tex"}) std::ofstream(dir + "/" + name) << "velho";
  Export("o.tex", {.pages = true, .count = "3", .parameter = "A"});
  EXPECT_EQ(testhooks::PendingDialogAnswers("YNCMBOX"), 0);
  EXPECT_EQ(boxes, std::vector<std::string>{kSuccess});
  EXPECT_TRUE(StartsWith(File("o1.tex"), kSequenceBody));
  // An existing first frame is asked about, and "no" keeps it.
  std::ofstream(dir + "/q.tex") << "velho";
  int asked = 0;
  testhooks::AnswerDialog("YNCMBOX", [&asked](testhooks::DialogDriver& d) {
    ++asked;
    d.Click(89);
  });
  boxes.clear();
  Export("q.tex");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(File("q.tex"), "velho");
  EXPECT_EQ(boxes, std::vector<std::string>{kCannotSave});
}

TEST_F(PicTeXExportTest, AListThatCannotBeWrittenFailsTheExportAndKeepsTheFrames) {
  // A folder with the list's name makes the list impossible to write, while the frames, which are
  // written before it, succeed.
  fs::create_directory(dir + "/dANIM.tex");
  Export("d.tex", {.pages = true, .count = "2", .parameter = "A"});
  EXPECT_EQ(boxes, std::vector<std::string>{kCannotSave});
  EXPECT_TRUE(StartsWith(File("d0.tex"), kSequenceBody));
  EXPECT_TRUE(StartsWith(File("d1.tex"), kSequenceBody));
  EXPECT_TRUE(fs::is_directory(dir + "/dANIM.tex"));
}

TEST_F(PicTeXExportTest, TheChosenNameMustEndInTheExtension) {
  // The folder name contains ".tex" too. An export that cut the path at the first match would
  // write x.tex beside the folder, which the check at the end rules out.
  fs::create_directory(dir + "/x.tex.d");
  struct Case {
    std::string typed;
    std::string written;  // empty: the export ends silently
  };
  const Case cases[] = {
      {"x.tex.d/a.tex", "x.tex.d/a.tex"},
      // The frame file takes the writer's own extension.
      {"b.TEX", "b.tex"},
      {"c", "c.tex"},  // the dialog completes "c.TEX"
      {"e.tex.bak", ""},
      {"g.txt", ""},
  };
  for (const Case& c : cases) {
    boxes.clear();
    // A rejected name ends the command before the options dialog, so its queued answer is still
    // waiting. Without this call the next case would pick it up and count in the wrong variable.
    testhooks::ClearDialogAnswers();
    int shown = 0;
    ChooseFile(c.typed);
    testhooks::AnswerDialog("PICTEX", [&shown](testhooks::DialogDriver& d) {
      ++shown;
      d.Click(1);
    });
    testhooks::SendCommand(win.get(), 70);
    if (c.written.empty()) {
      EXPECT_EQ(shown, 0) << c.typed;
      EXPECT_TRUE(boxes.empty()) << c.typed;
    } else {
      EXPECT_TRUE(StartsWith(File(c.written), Lines({"\\font\\fiverm = cmr5"}))) << c.typed;
      EXPECT_EQ(boxes, std::vector<std::string>{kSuccess}) << c.typed;
    }
  }
  EXPECT_FALSE(fs::exists(dir + "/x.tex"));
  EXPECT_FALSE(fs::exists(dir + "/e.tex"));
}

TEST_F(PicTeXExportTest, AFailedWriteKeepsTheOldFile) {
  std::ofstream(dir + "/full.tex") << "o desenho anterior";
  // The target already exists, so the overwrite question has to be switched off for the export to
  // reach the write.
  win->NoAskOverwrite = 1;
  {
    // The opening lines of the picture alone exceed 200 bytes, so the write fails partway. The
    // braces end the limit before the checks run.
    FileSizeLimit limit(200);
    Export("full.tex");
  }
  EXPECT_EQ(boxes, std::vector<std::string>{kCannotSave});
  EXPECT_EQ(File("full.tex"), "o desenho anterior");
}

TEST_F(PicTeXExportTest, TheOptionsDialogRefusesBadValuesAndCancelChangesNothing) {
  struct Case {
    Options options;
    std::string error;  // empty: accepted
  };
  // Box 300 is refused for kind 0 but accepted for kind 2, whose file uses no box register, so the
  // number is checked only where it matters. A count of 1000000 is one above the largest allowed.
  const Case cases[] = {
      {{.width = "0.05"}, "dados inconsistentes"},
      {{.width = "inf"}, "dados inconsistentes"},
      {{.kind = 0, .box = "300"}, "fora dos limites"},
      {{.kind = 1, .box = "-1"}, "fora dos limites"},
      {{.kind = 2, .box = "300"}, ""},
      {{.pages = true, .count = "0", .parameter = "A"}, "dados inconsistentes"},
      {{.pages = true, .count = "1000000", .parameter = "A"}, "fora dos limites"},
      {{.pages = true, .count = "2", .parameter = "Q"}, "não foi possível achar"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    refused = false;
    // The starting values are set again for every case because the accepted one changes them. They
    // differ from what the cases type, so a refused value that was stored anyway would show up.
    win->TeXVariant = 3;
    win->TeXPictureWidth = 8;
    win->TeXFrameCount = 1;
    win->AnimationKind = 0;
    CopyBounded(win->TeXParameterText, "B");
    Export("r.tex", c.options);
    if (c.error.empty()) {
      EXPECT_FALSE(refused);
      EXPECT_EQ(boxes, std::vector<std::string>{kSuccess});
      continue;
    }
    EXPECT_TRUE(refused) << c.error;
    EXPECT_EQ(boxes, std::vector<std::string>{"Kurvata: " + c.error});
    // Refused, then cancelled: the export keeps what it had.
    EXPECT_EQ(win->TeXVariant, 3) << c.error;
    EXPECT_EQ(win->TeXPictureWidth, 8) << c.error;
    EXPECT_EQ(win->TeXFrameCount, 1) << c.error;
    EXPECT_EQ(win->AnimationKind, 0) << c.error;
    EXPECT_STREQ(win->TeXParameterText, "B") << c.error;
  }
}

TEST_F(PicTeXExportTest, TheDialogShowsWhatTheExportHas) {
  win->TeXPictureWidth = 6.5L;
  win->TeXVariant = 2;
  win->TeXFrameCount = 4;
  CopyBounded(win->TeXParameterText, "A");
  ChooseFile("v.tex");
  std::vector<std::string> seen;
  testhooks::AnswerDialog("PICTEX", [&seen](testhooks::DialogDriver& d) {
    // Everything is gathered in one vector and compared at once, with an empty string for a
    // control that is hidden. Field 214 already holds "4" although it is not visible yet.
    seen = {d.Caption(), d.Text(211), d.Text(212), d.Text(214), d.Text(215), d.Text(213),
            d.IsChecked(253) ? "2" : "?", d.IsVisible(213) ? "213" : "", d.IsVisible(231) ? "231" : "",
            d.IsVisible(214) ? "214" : ""};
    // This click reveals the count and parameter fields. The dialog is then closed without
    // confirming, so no file may appear.
    d.Click(271);
    seen.push_back(d.IsVisible(214) && d.IsVisible(215) && d.IsVisible(232) ? "shown" : "hidden");
    d.Close();
  });
  testhooks::SendCommand(win.get(), 70);
  EXPECT_EQ(seen, (std::vector<std::string>{"configuração PiCTeX", "6.50", "1", "4", "A", "0.0", "2", "", "", "",
                                            "shown"}));
  EXPECT_FALSE(fs::exists(dir + "/v.tex"));
  // A window without frame sequences hides "páginas".
  win->FramesAllowed = 0;
  Export("w.tex");
  EXPECT_FALSE(pagesShown);
  win->FramesAllowed = 1;
  Export("w.tex");
  EXPECT_TRUE(pagesShown);
}

TEST_F(PicTeXExportTest, TheMenuOffersTheExportsAndGreysPicTeXWhenTheWindowCannot) {
  win->TeXAllowed = false;
  EXPECT_FALSE(testhooks::GetMenuItemState(win.get(), 70).enabled);
  // The other exports do not depend on TeXAllowed and must stay enabled while the PiCTeX item is
  // grey.
  for (int id : {85, 87, 374}) EXPECT_TRUE(testhooks::GetMenuItemState(win.get(), id).enabled) << id;
  win->TeXAllowed = true;
  EXPECT_TRUE(testhooks::GetMenuItemState(win.get(), 70).enabled);
  EXPECT_EQ(testhooks::GetMenuItemState(win.get(), 70).text, "&PiCTeX ...");
}

}  // namespace

namespace {

// The frame-count prompt of the exports whose set-up has no options dialog.
TEST_F(PicTeXExportTest, TheFrameCountPromptAsksTheParameterOnlyForSeveralFrames) {
  struct Case {
    std::vector<std::string> answers;  // typed into the prompts in turn; "" cancels
    int framesAllowed;
    bool result;
    int32_t count;
    int kind;
    std::string text;
    std::vector<std::string> boxes;
  };
  // One typed name gives kind 1, an expression kind 2, and both are stored in capitals. With
  // framesAllowed 2 only the count is asked, and with 0 nothing is asked and the count becomes 1.
  const Case cases[] = {
      {{"1"}, 1, true, 1, 0, "b", {}},
      {{"4", "a"}, 1, true, 4, 1, "A", {}},
      {{"4", "x\\vturn"}, 1, true, 4, 2, "X\\VTURN", {}},
      {{""}, 1, false, 7, 0, "b", {}},
      {{"0"}, 1, false, 7, 0, "b", {"Kurvata: fora dos limites"}},
      {{"1000000"}, 1, false, 7, 0, "b", {"Kurvata: fora dos limites"}},
      {{"4", "q"}, 1, false, 4, 0, "b", {"Kurvata: não foi possível achar"}},
      {{"4", ""}, 1, false, 4, 0, "b", {}},
      {{"4"}, 2, true, 4, 0, "b", {}},  // frames without parameters
      {{}, 0, true, 1, 0, "b", {}},
  };
  for (const Case& c : cases) {
    boxes.clear();
    testhooks::ClearDialogAnswers();
    // The prompts share one dialog name, so the answers are used in the order they are queued:
    // first the count, then the parameter.
    for (const std::string& a : c.answers)
      testhooks::AnswerDialog("ONEINPUT", [a](testhooks::DialogDriver& d) {
        if (a.empty()) return d.Click(2);
        d.Type(211, a);
        d.Click(1);
      });
    win->FramesAllowed = c.framesAllowed;
    // The value 5 matches no expected kind, so each case proves that the prompt sets the kind
    // itself, even when it is cancelled or refused.
    win->AnimationKind = 5;
    int32_t count = 7;
    char text[41] = "b";
    SCOPED_TRACE(c.answers.empty() ? "-" : c.answers[0]);
    EXPECT_EQ(win->PromptFrameCount(count, text), c.result);
    if (c.result) EXPECT_EQ(count, c.count);
    EXPECT_EQ(win->AnimationKind, c.kind);
    EXPECT_STREQ(text, c.text.c_str());
    EXPECT_EQ(boxes, c.boxes);
    // An answer left over would mean that a prompt the case expects never opened.
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  }
}

TEST(FrameFileNameTest, TheNumberTakesTheDigitsOfTheCount) {
  ExportTestWin w;
  struct Case {
    int32_t count, k;
    const char* name;
  };
  const Case cases[] = {{1, 0, "/fig/wave.svg"},      {12, 0, "/fig/wave00.svg"},   {12, 11, "/fig/wave11.svg"},
                        {10, 9, "/fig/wave09.svg"},     {9, 8, "/fig/wave8.svg"},     {100, 5, "/fig/wave005.svg"},
                        {999999, 42, "/fig/wave000042.svg"}};
  for (const Case& c : cases) {
    // The width is kept in the window, so it must be set before a name is built. It follows the
    // count and not the highest index: 10 frames end in "09", while 9 frames need one digit. A
    // single frame gets no number at all.
    w.SetFrameNumberWidth(c.count);
    EXPECT_EQ(w.FrameFileName("/fig/wave", c.count, c.k, ".svg"), c.name) << c.count;
  }
}

}  // namespace
