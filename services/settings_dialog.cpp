/*
 * Runs the settings dialog of a plot window, one dialog class for nine kinds of window. A table
 * per kind gives every control its page and label, and the colour targets their slots; the
 * constructor picks the table and creates the controls in the order of kControlIds, which all
 * arrays here share. SetupWindow fills the combo lists, and Refresh then writes labels, shows the
 * page and loads the window's values. The handlers write straight into the window, redraw where
 * needed and mostly set Modified; they do nothing while Filling is set. Page and font changes made
 * while a font chooser is open wait until it closes.
 */
#include "services/settings_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/resources.h"
#include "services/plot01_win.h"
#include "shell/helpers.h"

namespace {

// ---- the kind tables ---------------------------------------------------------------

// The 54 controls that live on one page, then the five frames, the five
// page radios and "fechar".
constexpr int kControlIds[kSettingsControlCount] = {
    251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266,  //
    271, 272, 273, 274, 275, 276, 277, 278, 279, 280,                                //
    231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243,                 //
    211, 212, 213, 214, 895, 732, 733, 763, 291, 292, 293, 294, 295, 296, 297,       //
    101, 102, 103, 104, 105, 221, 222, 223, 224, 225, 2};
// Indices into kControlIds: 0 to 53 are the paged controls, 54 to 58 the frames, 59 to 63 the page
// radios, and the last one is the close button. A control added to the list moves these and both
// tables of pages and labels.
constexpr int kPagedCount = 54;
constexpr int kFirstFrame = 54;
constexpr int kFirstPageRadio = 59;
// Real pages are 0 to 4, so a control with page 9 never matches the current one and stays hidden.
constexpr int kNever = 9;

// Pages of the 54 paged controls per kind, in kControlIds order (blanks
// only for reading), then the five page radios (1 shown).
struct KindSource {
  const char* templateName;
  // One digit for each paged control. In the SETT2D row the group "1339" belongs to controls 895,
  // 732, 733 and 763: the first is on page 1, the next two on page 3, and 763 is never shown.
  const char* pages;
  const char* pageRadios;
  // Colour slot of each colour target, handed to PickColor when the target is chosen.
  int8_t colours[kColourTargetCount];
  // Labels that differ from the common ones: id, string, ..., 0.
  int16_t labelChanges[20];
};

enum LabelString : int16_t {
  kCoordinates = 1300, kInventory = 165, kTable = 1302, kAxisScale = 1303, kAxisNames = 1304, kAxis = 1305,
  kGridLines = 1306, kCursor = 1307, kWeb = 1308, kTangent = 1309, kSecant = 1310, kOpaque = 1311,
  kNotXor = 1312, kXor = 1313, kDraw = 1314, kEquations = 1315, kBackground = 1316, kFrenet = 1317, kBox = 1318,
  kCurve = 1319, kGuess = 1320, kAsymptotes = 1321, kGradient = 1322, kDirection = 1323, kUseDefault = 1324,
  kInBlack = 1325, kHighResEmf = 1326, kSolidArrows = 1327, kFillInequalities = 1328, kMinusSign = 1329,
  kBlackDrawing = 1330, kAbruptAngles = 1331, kInfiniteSlope = 1332, kArrowSize = 1333, kDottedBox = 1334,
  kPlanarity = 1335, kScreenThickness = 1336, kExtraThickness = 1337, kPrinterThickness = 1338,
  kDecimals = 1339, kMixedFill = 1340, kAscii = 1341, kPiSign = 1342, kPixelUnits = 1343, kColours = 1344,
  kFonts = 1345, kThickness = 1346, kTolerances = 1347, kOthers = 1348, kEdit = 1349, kNullVector = 1350,
  kLoopClose = 1351, kClose = 1352,
};

// The SettingsKind value is used directly as the index, so the rows have to stay in the order of
// that enumeration. A row may hold nine label changes at most, because the closing 0 must fit into
// the 20 numbers.
constexpr KindSource kSources[] = {
    {"SETT2D", "11111 0000 00 000 01 4444 010 331 2222222 401132 3311 1339 22222 42", "11111",
     {3, 10, 1, 12, 4, 5, 13}, {0}},
    {"SETTDOM", "11111 0900 00 999 01 4444 910 331 2222222 491132 3311 1339 22222 42", "11111",
     {3, 10, 1, 0, 4, 5, 13}, {259, kBackground, 0}},
    {"SETT3D", "11191 0000 00 999 01 4444 420 391 2222222 499939 3343 1333 22222 49", "11111",
     {3, 0, 1, 6, 4, 5, 2},
     {257, kBackground, 259, kFrenet, 262, kBox, 265, kBox, 275, kArrowSize, 276, kDottedBox, 279, kPlanarity, 233,
      kBox, 237, kBox, 0}},
    {"SETTRAN", "19911 0000 99 999 99 9444 919 999 2222222 491199 9911 1999 22222 49", "11101",
     {3, 10, 1, 0, 4, 5, 13}, {259, kBackground, 0}},
    {"SETTLOG", "11111 0000 99 999 91 4444 910 391 2222222 491139 3311 1339 22222 49", "11111",
     {3, 10, 1, 0, 4, 5, 13}, {259, kBackground, 0}},
    {"SETTGUE", "19111 0000 00 999 99 9444 910 999 2222222 491192 9911 1999 22222 42", "11101",
     {3, 10, 8, 0, 13, 11, 0}, {258, kCurve, 259, kBackground, 260, kGuess, 261, kAsymptotes, 243, kCurve, 0}},
    {"SETTTX", "19911 0090 99 999 99 9444 910 339 2222222 491139 3311 1999 22222 49", "11101",
     {3, 10, 1, 0, 4, 5, 13}, {259, kBackground, 0}},
    {"SETTLEV", "11111 0000 00 999 99 9444 910 399 2222222 491139 3311 1339 22222 49", "11111",
     {3, 10, 1, 0, 4, 5, 13}, {259, kBackground, 260, kGradient, 261, kDirection, 0}},
    {"SETTRDS", "99999 9990 99 999 99 9449 990 999 9999999 999999 9999 9999 99999 99", "10001",
     {3, 10, 1, 0, 4, 5, 13}, {259, kBackground, 0}},
};
constexpr int kKindCount = sizeof kSources / sizeof kSources[0];

// The common labels, in kControlIds order.
constexpr int16_t kCommonLabels[kSettingsControlCount] = {
    kCoordinates, kInventory, kTable, kAxisScale, kAxisNames, kAxis, kGridLines, kCursor, kWeb, kTangent, kSecant,
    kOpaque, kNotXor, kXor, kDraw, kEquations,  //
    kUseDefault, kInBlack, kHighResEmf, kSolidArrows, kFillInequalities, kMinusSign, kBlackDrawing, kAbruptAngles,
    kInfiniteSlope, 0,  //
    kScreenThickness, kAxis, kGridLines, kExtraThickness, kPrinterThickness, kAxis, kGridLines, kDecimals,
    kMixedFill, kAscii, kPiSign, kPixelUnits, kDraw,  //
    0, 0, 0, 0, kEdit, kNullVector, kLoopClose, kPlanarity, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, kColours, kFonts, kThickness, kTolerances, kOthers, kClose};

// Gives -1 for an id that is not in the list; callers that index with the result must rule that
// out.
int IndexOfControl(int id) {
  for (int i = 0; i < kSettingsControlCount; ++i)
    if (kControlIds[i] == id) return i;
  return -1;
}

SettingsKindTable MakeTable(const KindSource& src) {
  SettingsKindTable t{};
  t.templateName = src.templateName;
  int at = 0;
  for (const char* p = src.pages; *p && at < kPagedCount; ++p)
    if (*p != ' ') t.pages[at++] = static_cast<int8_t>(*p - '0');
  // Frame k belongs to page k. A page radio is on every page (-1) or, where the kind lacks that
  // page, on none.
  for (int k = 0; k < kSettingsPageCount; ++k) {
    t.pages[kFirstFrame + k] = static_cast<int8_t>(k);
    t.pages[kFirstPageRadio + k] = static_cast<int8_t>(src.pageRadios[k] == '1' ? -1 : kNever);
  }
  t.pages[kSettingsControlCount - 1] = -1;
  std::copy(std::begin(kCommonLabels), std::end(kCommonLabels), t.labels);
  // Runs over the pairs until the 0. Each id must be in kControlIds, since IndexOfControl's -1
  // would write in front of the labels.
  for (int i = 0; src.labelChanges[i] != 0; i += 2) t.labels[IndexOfControl(src.labelChanges[i])] = src.labelChanges[i + 1];
  std::copy(std::begin(src.colours), std::end(src.colours), t.colourIndices);
  return t;
}

const SettingsKindTable* Tables() {
  // Built once, at the first call, and kept until the program ends, so a dialog can hold a pointer
  // to its table.
  static const auto tables = [] {
    struct All {
      SettingsKindTable t[kKindCount];
    } all{};
    for (int k = 0; k < kKindCount; ++k) all.t[k] = MakeTable(kSources[k]);
    return all;
  }();
  return tables.t;
}

// Font slot of each font target; radio of each font and colour target.
constexpr int kFontSlots[kFontTargetCount] = {8, 7, 6, 1, 5, 2};
// Target 5 has radio 266, apart from the others, because 256 to 265 are taken by colours and
// shading modes. Loops over the font radios therefore go through this array and not through an id
// range.
constexpr int kFontRadios[kFontTargetCount] = {251, 252, 253, 254, 255, 266};
constexpr int kColourRadios[kColourTargetCount] = {256, 257, 258, 259, 260, 261, 265};
constexpr int kTableFontTarget = 2;

constexpr int kCaptionString = 380;  // "configurações"
constexpr int kRangeNameString = 157;  // "contradomínio"
constexpr int16_t kPositiveValue = 14;
constexpr int16_t kOutOfBounds = 17;
constexpr long double kMinTolerance = 1e-13L;
constexpr int kToleranceChars = 20;
// Nine digits make 999999999 at most, which still fits a 32-bit int; the callers check the range
// before they narrow the value to 16 bits.
constexpr int kIntegerChars = 9;

}  // namespace

const int* SettingsControlIds() { return kControlIds; }

SettingsKind SettingsKindOf(const TPlot01Win& w) {
  const bool log = w.LogAxesMode >= 1;
  // The tests run in rising priority and the last one that holds wins. A range window with
  // logarithmic axes becomes Range and then Log; a level window with such axes ends as Level.
  SettingsKind kind = SettingsKind::Plain2D;
  if (w.DomainWindow) kind = SettingsKind::Domain;
  if (w.Dimension == 3) kind = SettingsKind::Space;
  if (w.RangeWindow || log) kind = SettingsKind::Range;
  if (log) kind = SettingsKind::Log;
  if (w.GameWindow) kind = SettingsKind::Game;
  if (w.Trajectory.TimeWindow || w.PhaseWindow) kind = SettingsKind::Time;
  if (w.LevelWindow) kind = SettingsKind::Level;
  if (w.StereogramWindow) kind = SettingsKind::Stereo;
  return kind;
}

const SettingsKindTable& SettingsTableOf(SettingsKind kind) { return Tables()[static_cast<int>(kind)]; }

// Most radios pass their target or page as a template argument. Radio 262 has a handler of its own
// because its meaning depends on the kind of window, while 263 and 264 pass the shading mode
// directly.
DEFINE_RESPONSE_TABLE(TSettDlg, TDlg)
  EV_COMMAND(2, CmCancel),
  EV_COMMAND(1, CmOk),
  EV_COMMAND(221, CmPage<0>),
  EV_COMMAND(222, CmPage<1>),
  EV_COMMAND(223, CmPage<2>),
  EV_COMMAND(224, CmPage<3>),
  EV_COMMAND(225, CmPage<4>),
  EV_COMMAND(251, CmFontTarget<0>),
  EV_COMMAND(252, CmFontTarget<1>),
  EV_COMMAND(253, CmFontTarget<2>),
  EV_COMMAND(254, CmFontTarget<3>),
  EV_COMMAND(255, CmFontTarget<4>),
  EV_COMMAND(266, CmFontTarget<5>),
  EV_COMMAND(256, CmColourTarget<0>),
  EV_COMMAND(257, CmColourTarget<1>),
  EV_COMMAND(258, CmColourTarget<2>),
  EV_COMMAND(259, CmColourTarget<3>),
  EV_COMMAND(260, CmColourTarget<4>),
  EV_COMMAND(261, CmColourTarget<5>),
  EV_COMMAND(265, CmColourTarget<6>),
  EV_COMMAND(262, CmBoxColour),
  EV_COMMAND(263, CmShading<892>),
  EV_COMMAND(264, CmShading<893>),
  EV_COMMAND(895, CmEditFont),
  EV_CBN_SELCHANGE(291, CmCombo<291>),
  EV_CBN_SELCHANGE(292, CmCombo<292>),
  EV_CBN_SELCHANGE(293, CmCombo<293>),
  EV_CBN_SELCHANGE(294, CmCombo<294>),
  EV_CBN_SELCHANGE(295, CmCombo<295>),
  EV_CBN_SELCHANGE(296, CmCombo<296>),
  EV_CBN_SELCHANGE(297, CmCombo<297>),
  EV_COMMAND(271, CmCheck<271>),
  EV_COMMAND(272, CmCheck<272>),
  EV_COMMAND(273, CmCheck<273>),
  EV_COMMAND(274, CmCheck<274>),
  EV_COMMAND(275, CmCheck<275>),
  EV_COMMAND(276, CmCheck<276>),
  EV_COMMAND(277, CmCheck<277>),
  EV_COMMAND(278, CmCheck<278>),
  EV_COMMAND(279, CmCheck<279>),
  EV_COMMAND(280, CmCheck<280>),
  EV_COMMAND(732, CmNullVectorTolerance),
  EV_COMMAND(733, CmLoopTolerance),
  EV_COMMAND(763, CmPlanarity),
END_RESPONSE_TABLE;

TSettDlg::TSettDlg(TPlot01Win* window, const char* templateName, int32_t* rememberedPos)
    : TDlg(window, templateName, rememberedPos), Window(window) {
  TPlot01Win& w = *window;
  Space = w.Dimension == 3;
  Domain = w.DomainWindow != 0;
  Time = w.Trajectory.TimeWindow != 0;
  // Wider than SettingsKind::Plain2D: game, level or phase windows of dimension 2 also count here.
  // Kind selects pages and labels, while these flags select the fields that the handlers write.
  Plain2D = w.Dimension == 2 && !Domain && !Time;
  Log = w.LogAxesMode >= 1;
  RangeOrLog = w.RangeWindow != 0 || Log;
  Game = w.GameWindow != 0;
  Level = w.LevelWindow != 0;
  Stereo = w.StereogramWindow != 0;
  Phase = w.PhaseWindow != 0;
  Kind = SettingsKindOf(w);
  Table = &SettingsTableOf(Kind);
  for (int i = 0; i < kSettingsControlCount; ++i) {
    const int id = kControlIds[i];
    TControl* c;
    // The id alone decides the class of the control. The casts in SetChecked, FillCombo and the
    // handlers rely on these ranges, so the two must change together.
    if (id >= 231 && id <= 243) c = new TStatic(this, id);
    else if (id >= 101 && id <= 105) c = new TGroupBox(this, id);
    else if (id >= 271 && id <= 280) c = new TCheckBox(this, id);
    else if ((id >= 251 && id <= 266) || (id >= 221 && id <= 225)) c = new TRadioButton(this, id);
    else if (id >= 291 && id <= 297) c = new TComboBox(this, id);
    else if (id >= 211 && id <= 214) c = new TEdit(this, id);
    else c = new TButton(this, id);
    Controls[i] = c;
  }
}

TControl* TSettDlg::Control(int id) const {
  const int i = IndexOfControl(id);
  return i < 0 ? nullptr : Controls[i];
}

// An unknown id counts as a control that is never shown.
int TSettDlg::PageOf(int id) const {
  const int i = IndexOfControl(id);
  return i < 0 ? kNever : Table->pages[i];
}

void TSettDlg::SetupWindow() {
  TDlg::SetupWindow();
  // The position in a list stands for the value: entry 0 is 1 in most combos, but 0 in combo 295.
  // The handlers and FillFromWindow convert with the same offsets.
  auto fill = [this](int id, int from, int to) {
    auto* box = static_cast<TComboBox*>(Control(id));
    if (!box) return;
    box->ClearList();
    for (int v = from; v <= to; ++v) {
      char text[4];
      std::snprintf(text, sizeof text, "%d", v);
      box->AddString(text);
    }
  };
  for (int id : {291, 292, 293, 294, 297}) fill(id, 1, 9);
  fill(295, 0, 9);
  fill(296, 1, 16);
  FontTarget = 0;
  // The stereogram table shows only the radios of pages 0 and 4, so page 1 would be no valid start
  // there.
  Page = Stereo ? 4 : 1;
  // For these windows the first target is 259, which the tables label as the background; its radio
  // is on the colour page in every kind, unlike 258.
  ColourTarget = Time || Stereo || Level || Game || Phase ? 3 : 0;
  CheckOnly(221, 225, 221 + Page);
  Label();
  ShowPage();
}

void TSettDlg::Label() {
  for (int i = 0; i < kSettingsControlCount; ++i) {
    char text[128] = "";
    // A label of 0 sets an empty text, which also clears the edit fields. Their values must be
    // written after this, as Refresh does.
    if (Table->labels[i]) LoadString(Table->labels[i], text);
    // The inventory's name is the first word of a longer text.
    if (kControlIds[i] == 252) {
      if (char* blank = std::strchr(text, ' ')) *blank = '\0';
    }
    Controls[i]->SetText(text);
  }
}

void TSettDlg::ShowPage() {
  for (int i = 0; i < kSettingsControlCount; ++i) {
    const int page = Table->pages[i];
    const bool shown = page == -1 || page == Page;
    Controls[i]->Show(shown ? SW_SHOW : SW_HIDE);
  }
  // Puts the radios in line with Page, also when the page was changed by code and not by a click.
  CheckOnly(221, 225, 221 + Page);
}

void TSettDlg::ShowAt(int x, int y) {
  // The zero size is ignored because of SWP_NOSIZE; only the position changes.
  SetWindowPos(x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Show(SW_SHOW);
  DialogHidden = 0;
}

void TSettDlg::Refresh() {
  Filling = false;
  if (!IsWindowVisible()) {
    Show(SW_SHOW);
    DialogHidden = 0;
  }
  Label();
  ShowPage();
  // On the colour page the colour window has to follow the current target, so it is set again
  // here.
  if (Page == 0) Window->PickColor(Table->colourIndices[ColourTarget]);
  // Has to come after Label, which empties the edit fields.
  FillFromWindow();
}

bool TSettDlg::FontChooserOpen() const { return Window->FontDialogOpen || Window->TableFontDialogOpen(); }

bool TSettDlg::Checked(int id) const {
  auto* box = static_cast<TCheckBox*>(Control(id));
  return box && box->GetCheck() == BF_CHECKED;
}

void TSettDlg::SetChecked(int id, bool on) {
  if (auto* box = static_cast<TCheckBox*>(Control(id))) box->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

void TSettDlg::CheckOnly(int first, int last, int id) {
  for (int i = first; i <= last; ++i) SetChecked(i, i == id);
}

int TSettDlg::ReadInteger(int id, int chars) const {
  char text[32] = "";
  // The limit counts the closing zero, so chars is the number of characters read, capped by the
  // size of the buffer.
  GetDlgItemText(id, text, std::min<int>(chars + 1, sizeof text));
  return ReadDecimal(text);
}

void TSettDlg::RedrawLayer(int layer) {
  // The layer is marked first, then a repaint without erasing is requested.
  Window->InvalidateLayers(layer);
  Window->Invalidate(false);
}

void TSettDlg::FillCombo(int id, int index) {
  if (auto* box = static_cast<TComboBox*>(Control(id))) box->SetSelIndex(index);
}

// ---- pages and targets -------------------------------------------------------------------

void TSettDlg::ChoosePage(int page, int radio) {
  // Leaving or entering page 0 also hides or shows the colour window. PageOf and ShowPage depend
  // on Page alone, so nothing else has to be told about the change.
  if (Filling) return;
  if (Page == 1 && FontChooserOpen()) {
    // The chooser edits a font of this page: the page stays until it closes.
    if (page != 1) {
      // The click has already moved the check mark, so it is put back on page 1; CmEditFont
      // carries out the wish later.
      SetChecked(radio, false);
      SetChecked(222, true);
      PendingPage = page;
    }
    return;
  }
  if (page == 0) {
    Window->PickColor(Table->colourIndices[ColourTarget]);
  } else if (Page == 0) {
    Window->HideColorWindow();
  }
  Page = page;
  ShowPage();
}

void TSettDlg::ChooseFontTarget(int target) {
  if (Filling) return;
  if (FontChooserOpen()) {
    // As in ChoosePage, the check mark returns to the font being edited and the new target waits
    // in PendingFontTarget.
    SetChecked(kFontRadios[target], false);
    SetChecked(kFontRadios[FontTarget], true);
    PendingFontTarget = target;
    return;
  }
  FontTarget = target;
}

void TSettDlg::ChooseColourTarget(int target) {
  // Colour targets count only while the colour page is open, since PickColor would otherwise bring
  // up the colour window on another page.
  if (Filling || Page != 0) return;
  ColourTarget = target;
  Window->PickColor(Table->colourIndices[target]);
}

void TSettDlg::CmBoxColour() {
  // In the 3D window radio 262 is the box's colour; elsewhere "opaco".
  if (Space) {
    // Target 6 is the one that radio 265 also chooses.
    ChooseColourTarget(6);
  } else {
    ShadingChosen(891);
  }
}

void TSettDlg::ShadingChosen(int mode) {
  if (Filling || !Plain2D) return;
  Window->SetShadeMode(static_cast<uint16_t>(mode));
}

void TSettDlg::CmEditFont() {
  if (Filling || FontChooserOpen()) return;
  if (FontTarget == kTableFontTarget) {
    Window->ChooseTableFont();
  } else {
    Window->ChooseWindowFont(kFontSlots[FontTarget]);
  }
  // The dialog may have been closed while the chooser was open. Without a handle there are no
  // controls to update, so the pending choices are left alone.
  if (!GetHandle()) return;
  if (PendingFontTarget >= 0) {
    // The font target is applied before the page, and both happen only after the chooser has
    // returned; ChoosePage would otherwise just store the page again.
    FontTarget = PendingFontTarget;
    PendingFontTarget = -1;
    for (int r : kFontRadios) SetChecked(r, r == kFontRadios[FontTarget]);
  }
  if (PendingPage >= 0) {
    const int page = PendingPage;
    // Cleared before the call, so the request is carried out once and not repeated after the next
    // font.
    PendingPage = -1;
    ChoosePage(page, 221 + page);
  }
  ShowPage();
}

// ---- combos, checks, tolerances ------------------------------------------------------

void TSettDlg::CmComboChanged(int id) {
  if (Filling) return;
  auto* box = static_cast<TComboBox*>(Control(id));
  if (!box) return;
  const int index = box->GetSelIndex();
  // A negative index means that no entry is selected; there is no value to store.
  if (index < 0) return;
  TPlot01Win& w = *Window;
  // The lists start at 1, so entry 0 stands for thickness 1. Combo 296 uses the same number as its
  // count of decimals.
  const auto thickness = static_cast<int16_t>(index + 1);
  switch (id) {
    case 291:
      w.AxisPenWidth = thickness;
      RedrawLayer(kItemLayer);
      break;
    // Combos 292 and 294 edit the grid's width in a Plain2D window and the second thickness
    // elsewhere. FillFromWindow makes the same choice, and the two have to agree.
    case 292:
      (Plain2D ? w.GridPenWidth : w.SecondScreenThickness) = thickness;
      RedrawLayer(kItemLayer);
      break;
    // The widths for the printer do not change the screen, so no layer is redrawn here or for 294
    // and 295.
    case 293:
      w.AxisPenWidthPrint = thickness;
      break;
    case 294:
      (Plain2D ? w.GridPenWidthPrint : w.SecondPrinterThickness) = thickness;
      break;
    case 295:
      // This list starts at 0, so the index is the value itself.
      w.PrinterPenExtra = static_cast<int16_t>(index);
      break;
    case 296:
      // The number format is no part of the drawing: no modified mark.
      w.Decimals = thickness;
      w.UpdateRoundingUnit();
      w.NumberFormatChanged();
      return;
    case 297:
      // In a game window the combo sets the pens of items 0 and 1 and leaves LineThickness
      // unchanged. Item 0 gets the width in opt24 too.
      if (Game) {
        // The game's curve and guess: their pens, no modified mark.
        for (int i = 0; i < 2; ++i)
          if (w.IsUsedItem(i)) w.Item(i).pen.width = thickness;
        if (w.IsUsedItem(0)) w.Item(0).opt24 = thickness;
        RedrawLayer(kItemLayer);
        return;
      }
      w.LineThickness = static_cast<uint16_t>(thickness);
      break;
    default:
      return;
  }
  w.Modified = 1;
}

void TSettDlg::CheckToggled(int id) {
  if (Filling) return;
  TPlot01Win& w = *Window;
  const bool on = Checked(id);
  switch (id) {
    case 271:
      w.UseDefault = on;
      break;
    case 272:
      w.EmfBackground = on;
      break;
    case 273:
      w.HighResEmf = on;
      break;
    case 274:
      w.AxisArrowFlag = on;
      RedrawLayer(kItemLayer);
      break;
    case 275:
      // Check box 275 has two meanings: arrows in a 3D window, filled shading in a Plain2D one.
      // Any other window returns without the modified mark.
      if (Space) {
        if (on) {
          const int size = ReadInteger(213, kIntegerChars);
          // Sizes 2 to 100 are accepted. On 1 or 101 the box is unchecked and the arrows go off,
          // the old size stays, and the document is not marked as modified.
          if (size < 2 || size > 100) {
            SetChecked(275, false);
            w.ArrowsShown = 0;
            w.ErrorBox(kOutOfBounds);
            return;
          }
          w.ArrowSizePx = static_cast<int16_t>(size);
          // Comes after the new ArrowSizePx is stored, because it works on the window's current
          // values.
          w.ComputeWorldTickSize();
        }
        w.ArrowsShown = on;
        // Redraws only when the axes are shown, as the shading below does only when there are
        // shades; the setting itself is stored either way.
        if (w.AxesShown) RedrawLayer(kItemLayer);
      } else if (Plain2D) {
        w.FilledShading = on;
        if (w.Shades) RedrawLayer(kItemLayer);
      } else {
        return;
      }
      break;
    case 276:
      if (Space) {
        w.DottedBox = on;
        RedrawLayer(kItemLayer);
      } else if (Plain2D || Domain || Time || Phase) {
        if (on) {
          const int minus = ReadInteger(213, kIntegerChars);
          const int pi = ReadInteger(214, kIntegerChars);
          // Both edits must hold a code from 32 to 255 before either is stored, so one bad field
          // leaves the old pair in place. Switching the option off does not read them at all.
          if (minus < 32 || minus > 255 || pi < 32 || pi > 255) {
            SetChecked(276, false);
            w.MinusReplace = 0;
            w.ErrorBox(kOutOfBounds);
            return;
          }
          w.MinusChar = static_cast<int16_t>(minus);
          w.PiChar = static_cast<int16_t>(pi);
        }
        w.MinusReplace = on;
        if (w.AxesShown) RedrawLayer(kItemLayer);
      } else {
        return;
      }
      break;
    case 277:
      // Black drawing is a view of the picture, not a change of the document.
      w.ToggleMonochrome();
      return;
    case 278:
      w.AbruptAngles = on;
      break;
    case 279:
      if (!Plain2D && !Domain) return;
      w.InfiniteSlope = on;
      break;
    case 280:
      w.OverlayFlag = on;
      // The only check box here that redraws the top layer instead of the item layer.
      RedrawLayer(kTopLayer);
      break;
    default:
      return;
  }
  w.Modified = 1;
}

void TSettDlg::ReadPixelTolerance(int editId) {
  if (Filling) return;
  char text[kToleranceChars + 1] = "";
  GetDlgItemText(editId, text, sizeof text);
  // Text that does not begin with a number gives 0 and fails the minimum below. Characters after a
  // number are ignored: "12x" is read as 12.
  const long double v = std::strtold(text, nullptr);
  // A value that is not a number (or infinite) would pass the comparison.
  if (!std::isfinite(v) || v < kMinTolerance) {
    Window->ErrorBox(kPositiveValue);
    return;
  }
  (editId == 211 ? Window->NullVectorTolerancePx : Window->LoopCloseTolerancePx) = v;
  Window->UpdateView();  // the world lengths that the tracers use
  Window->Modified = 1;
  char shown[64] = "";
  Window->FormatValue(v, shown, sizeof shown, false);
  // Shows the value as it was stored, replacing what was typed. After an error the typed text
  // stays and the window keeps its old value.
  SetDlgItemText(editId, shown);
}

void TSettDlg::CmPlanarity() {
  if (Filling || !Space) return;
  // Edit 214 holds the planarity in a 3D window and the code for pi in the others, hence the test
  // for Space above.
  const int v = ReadInteger(214, kIntegerChars);
  if (v < 1 || v > INT16_MAX) {
    Window->ErrorBox(kPositiveValue);
    return;
  }
  Window->PlanarityTolerance = static_cast<int16_t>(v);
  // The world value is a thousandth of the number entered: 25 gives 0.025. Both fields have to be
  // set together.
  Window->PlanarityWorld = v * 0.001L;
  Window->Modified = 1;
  RedrawLayer(kItemLayer);
}

// ---- from the window ------------------------------------------------------------------

void TSettDlg::FillFromWindow() {
  TPlot01Win& w = *Window;
  // Turns a width into a list position and keeps it inside the list: 3 gives 2, 0 gives 0 and 12
  // gives 8. The window's own value is not changed.
  auto index19 = [](int v) { return std::clamp(v, 1, 9) - 1; };
  FillCombo(291, index19(w.AxisPenWidth));
  FillCombo(292, index19(Plain2D ? w.GridPenWidth : w.SecondScreenThickness));
  FillCombo(293, index19(w.AxisPenWidthPrint));
  FillCombo(294, index19(Plain2D ? w.GridPenWidthPrint : w.SecondPrinterThickness));
  FillCombo(297, index19(Game && w.IsUsedItem(0) ? w.Item(0).pen.width : w.LineThickness));
  FillCombo(295, std::clamp<int>(w.PrinterPenExtra, 0, 9));
  FillCombo(296, std::clamp<int>(w.Decimals, 1, 16) - 1);

  char text[64] = "";
  w.FormatValue(w.NullVectorTolerancePx, text, sizeof text, false);
  SetDlgItemText(211, text);
  w.FormatValue(w.LoopCloseTolerancePx, text, sizeof text, false);
  SetDlgItemText(212, text);

  // This id range holds three independent groups: fonts, colours and shading modes. All are
  // cleared first, then each group gets its own mark.
  for (int id = 251; id <= 266; ++id) SetChecked(id, false);
  SetChecked(kFontRadios[FontTarget], true);
  SetChecked(kColourRadios[ColourTarget], true);
  // The modes 891 to 893 belong to radios 262 to 264, hence the offset: 892 - 629 = 263.
  if (Plain2D && w.ShadeMode >= 891 && w.ShadeMode <= 893) SetChecked(w.ShadeMode - 629, true);

  for (int id = 271; id <= 280; ++id) SetChecked(id, false);
  // Edits 213 and 214 are shared with the 3D settings. The Space block further down writes them
  // later, so it wins if both conditions hold.
  if (Plain2D || Domain || Time || Phase) {
    std::snprintf(text, sizeof text, "%d", w.MinusChar);
    SetDlgItemText(213, text);
    std::snprintf(text, sizeof text, "%d", w.PiChar);
    SetDlgItemText(214, text);
  }
  if (Plain2D || Domain) SetChecked(279, w.InfiniteSlope);
  if (Plain2D) SetChecked(275, w.FilledShading);
  if (Space) {
    std::snprintf(text, sizeof text, "%d", w.ArrowSizePx);
    SetDlgItemText(213, text);
    std::snprintf(text, sizeof text, "%d", w.PlanarityTolerance);
    SetDlgItemText(214, text);
    SetChecked(275, w.ArrowsShown);
  }
  SetChecked(278, w.AbruptAngles);
  SetChecked(277, w.Monochrome);
  // Shows the field that CheckToggled writes for 276 in this kind of window.
  SetChecked(276, Space ? w.DottedBox : w.MinusReplace);
  SetChecked(274, w.AxisArrowFlag);
  SetChecked(273, w.HighResEmf);
  SetChecked(272, w.EmfBackground);
  SetChecked(271, w.UseDefault);
  SetChecked(280, w.OverlayFlag);

  char caption[128] = "";
  LoadString(kCaptionString, caption);
  char name[260] = "";
  // A window without file data gets an empty name, and the caption then ends in empty brackets.
  FileNameOfPath(name, sizeof name, w.FileData ? w.FileData->FileName : "", w.CaptionNoExtension != 0);
  if (w.RangeWindow && !Log) {
    char range[64] = "";
    LoadString(kRangeNameString, range);
    // Large enough for the longest parts: 63 characters of range, 259 of name and two brackets
    // make 324, plus the closing zero.
    char wrapped[330] = "";
    StrCatMany(wrapped, range, "(", name, ")");
    CopyBounded(name, wrapped);
  }
  AppendBounded(caption, " [");
  AppendBounded(caption, name);
  AppendBounded(caption, "]");
  SetCaption(caption);
}
