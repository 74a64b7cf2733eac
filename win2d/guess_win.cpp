/*
 * Runs a guessing game: a curve is drawn from a hidden formula, and the user types a formula for
 * it. Item 0 holds the hidden function and item 1 a wrong guess, with Inv->LastUsedIndex telling
 * whether the guess is drawn. MakeHiddenExample draws an enabled kind and has the generator write
 * the example; NewGuessExample then compiles it. CmGuess compiles the typed text, and CheckGuess
 * compares both functions at random points of the view. TSwitchDlg edits the enabled kinds and the
 * degrees, which travel in the window settings.
 */
#include "win2d/guess_win.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win2d/guess_examples.h"

namespace {

constexpr int kGameTitle = 205;
constexpr int kAnswerCaption = 213;
constexpr int kGuessCaption = 214;
constexpr int kAsymptoteCaption = 215;
constexpr int kRightText = 542;
constexpr int kWrongText = 543;
constexpr int kErrorTexts = 400;
constexpr int16_t kOutOfBounds = 17;
constexpr int16_t kNeedsOne = 25;

constexpr int kHiddenRole = 8;
constexpr int kAsymptoteRole = 11;
constexpr int kGuessRole = 13;
constexpr int kHiddenChange = 20, kGuessChange = 21, kAsymptoteChange = 22;

constexpr int kFirstBox = 270;
constexpr int kLowestEdit = 211, kHighestEdit = 212;
constexpr int kKindCount = 14;
// The factor choosers have eight nonzero points, -4..-1 and 1..4, so a higher degree made of
// single roots could never be filled.
constexpr int kMaxDegree = 8;
constexpr int kDefaultDegree = 2;
constexpr int kParabolaFlag = 3;
constexpr int kPolynomialFlag = 1;
constexpr int kSamples = 25;
constexpr long double kRightBelow = 0.001L;
// Serves both as the gap between a line's ends and the edge of the view and as the distance from 0
// up to which a line counts as lying on an axis.
constexpr long double kAsymptoteInset = 0.001L;
// Letters are numbered from A = 1, so X is 88 - 64 = 24.
constexpr int kX = 'X' - '@';
constexpr int kGuessDensity = 3;
constexpr uint16_t kItemTableSteps = 50;
constexpr int16_t kDottedStyle = 1;
constexpr int kTeXDots = 2;
constexpr size_t kGuessSize = 256;

void SetName(TPlotGWin& w, int stringId) {
  // The game's title or the outcome of a guess takes the place of the file name; without FileData
  // nothing is written.
  if (w.FileData) LoadString(stringId, w.FileData->FileName, sizeof w.FileData->FileName);
}

bool DegreesValid(int lo, int hi) { return lo >= 1 && hi <= kMaxDegree && lo <= hi; }

// Up to eight characters as a decimal integer; no number gives 0.
int ReadDegree(const std::string& text) { return std::atoi(text.substr(0, 8).c_str()); }

}  // namespace

DEFINE_RESPONSE_TABLE(TPlotGWin, TPlotCWin)
  EV_COMMAND(791, CmNewExample),
  EV_COMMAND(404, CmGuess),
  EV_COMMAND(806, CmShowAnswer),
  EV_COMMAND(870, CmSelectKinds),
  EV_COMMAND(119, CmSelectAllKinds),
  EV_COMMAND(871, CmRestoreKinds),
  EV_COMMAND(311, CmCopyMetafile),
  EV_COMMAND(370, CmExportMetafile),
END_RESPONSE_TABLE;

TPlotGWin::TPlotGWin(TWindow* parent, const char* title) : TPlotCWin(parent, title) {
  CopyBounded(DefaultsFileName, "guess.ini");
  AssignMenu("GUESSMENU");
  LoadAcceleratorTable("GUESSMENU");
  InitFileData("kv2", title);
  GameWindow = 1;
  ViewDialogKind = 0;
  FramesAllowed = 0;
  CopyBounded(EpsCreator, "Dravik Guess plotter");
  CopyBounded(SvgTitle, "Dravik Guess plotter");
  ColourIndexTable[0] = 34;
  ColourIndexTable[kAsymptoteRole] = 6;
  CaptionIds[kAsymptoteRole] = kAsymptoteCaption;
  ChangeCodes[kAsymptoteRole] = kAsymptoteChange;
  ColourIndexTable[kGuessRole] = 4;
  CaptionIds[kGuessRole] = kGuessCaption;
  ChangeCodes[kGuessRole] = kGuessChange;
  ChangeCodes[kHiddenRole] = kHiddenChange;
  // One kind has to be on from the start, because MakeHiddenExample draws until it hits an enabled
  // one.
  EnableFlags[kPolynomialFlag] = 1;
  // Remembered because unpacking the settings would read the stored degrees into these two;
  // SetupWindow puts the values back.
  BuiltPiChar = PiChar;
  BuiltAnglesInDegrees = AnglesInDegrees;
}

TPlotGWin::~TPlotGWin() {
  // The inventory frees only the items in use; the guess is kept while
  // none is shown.
  if (Inv->LastUsedIndex < 1 && Inv->LastAllowedIndex >= 1) FreePlotItem(&Item(1));
  FreeAsymptoteList(VerticalAsymptotes);
  FreeAsymptoteList(HorizontalAsymptotes);
}

void TPlotGWin::SetupWindow() {
  TPlotCWin::SetupWindow();
  UnpackWindowSettings();
  // The degrees live where the base keeps these two.
  PiChar = BuiltPiChar;
  AnglesInDegrees = BuiltAnglesInDegrees;
  if (DefaultsRead) {
    const uint8_t* c0 = Settings.C[0];
    bool anyKind = false;
    for (int i = 0; i < kGuessFlagCount; ++i) {
      EnableFlags[i] = c0[i] == 'T';
      // Flag 0 is the abs option and not a kind, so settings with that flag alone fall back to
      // polynomials.
      if (i > 0) anyKind = anyKind || EnableFlags[i];
    }
    if (!anyKind) EnableFlags[kPolynomialFlag] = 1;
    LowestDegree = Settings.A[2][14];
    HighestDegree = Settings.A[2][15];
    // A pair out of order or outside 1..8 is replaced as a whole by 2..2.
    if (!DegreesValid(LowestDegree, HighestDegree)) LowestDegree = HighestDegree = kDefaultDegree;
  }
  // Both items must be initialised before NewGuessExample writes a text into item 0 and compiles
  // it.
  for (int i = 0; i < 2 && i <= Inv->LastAllowedIndex; ++i) {
    FreePlotItem(&Item(i));
    InitPlotItem(&Item(i), ItemKind::Explicit, 0, kItemTableSteps);
  }
  Inv->LastUsedIndex = 0;
  NewGuessExample();
  Inv->LastUsedIndex = 0;
  for (int i = 0; i < 2; ++i) Item(i).visible = 1;
  Item(0).pen.color = ColourIndexTable[kHiddenRole];
  Item(1).pen.color = ColourIndexTable[kGuessRole];
  Item(0).opt24 = 1;

  for (auto& name : HelpNames.Menus) name[0] = 0;
  CopyBounded(HelpNames.General, "KVGHELP");
  CopyBounded(HelpNames.Menus[0], "KVGFILEH");
  CopyBounded(HelpNames.Menus[1], "KVGEQUAH");
  CopyBounded(HelpNames.Menus[2], "KVGVIEWH");
  CopyBounded(HelpNames.Menus[3], "KVGBTNSH");
  CopyBounded(HelpNames.Menus[7], "KVGMISCH");

  ReadClientSize();
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  UpdateMenuChecks(true);
}

void TPlotGWin::Destroy(int retVal) {
  // The destructor empties the lists once more, which does nothing when they are already empty.
  FreeAsymptoteList(VerticalAsymptotes);
  FreeAsymptoteList(HorizontalAsymptotes);
  TPlotCWin::Destroy(retVal);
}

void TPlotGWin::ColorChanged(int code) {
  // The items carry a pen colour of their own and need it copied from the table. The asymptotes
  // read the table while drawing, so a redraw is enough for them.
  switch (code) {
    case kHiddenChange: Item(0).pen.color = ColourIndexTable[kHiddenRole]; break;
    case kGuessChange: Item(1).pen.color = ColourIndexTable[kGuessRole]; break;
    case kAsymptoteChange: break;
    default: TPlotWin::ColorChanged(code); return;
  }
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

void TPlotGWin::UpdateMenuChecks(bool redraw) { TPlotCWin::UpdateMenuChecks(redraw); }

void TPlotGWin::PackWindowSettings() {
  // The base goes first, so that the degrees written afterwards replace what it keeps in A[2][14]
  // and A[2][15].
  TPlotCWin::PackWindowSettings();
  uint8_t* c0 = Settings.C[0];
  for (int i = 0; i < kGuessFlagCount; ++i) c0[i] = EnableFlags[i] ? 'T' : 'F';
  c0[kGuessFlagCount] = 0;
  Settings.A[2][14] = LowestDegree;
  Settings.A[2][15] = HighestDegree;
}

void TPlotGWin::RenderToMetafile(TDC& dc) {
  EmfRecording = true;
  if (EmfBackground) PaintBackground(dc);
  if (DrawAllItems(dc) == 0) PaintOverlays(dc);
  EmfRecording = false;
}

namespace {

// The metafile recorder's scale comes from the high-resolution setting;
// the game's picture has no rescaled size, so it records at scale 1.
class PlainResolution {
 public:
  explicit PlainResolution(TPlotGWin& w) : w_(w), saved_(w.HighResEmf) { w.HighResEmf = 0; }
  ~PlainResolution() { w_.HighResEmf = saved_; }

 private:
  TPlotGWin& w_;
  uint8_t saved_;
};

}  // namespace

void TPlotGWin::CmCopyMetafile() {
  // This has to be a named local: it lives to the end of the method, so the setting comes back
  // only after the copy is done.
  PlainResolution plain(*this);
  CmCopyPicture();
}

void TPlotGWin::CmExportMetafile() {
  PlainResolution plain(*this);
  CmExportEmf();
}

int TPlotGWin::DrawAllItems(TDC& dc) {
  // The order decides what covers what: asymptotes lie under the curves, and the guess is drawn
  // over the hidden curve.
  DrawGridAndAxes(dc);
  DrawAsymptotes(dc, true);
  DrawAsymptotes(dc, false);
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) TPlotCWin::DrawItem(dc, static_cast<int16_t>(i));
  UpdateCaption(false, nullptr);
  return 0;
}

void TPlotGWin::DrawAsymptotes(TDC& dc, bool vertical) {
  const AsymptoteNode* node = (vertical ? VerticalAsymptotes : HorizontalAsymptotes).get();
  if (!node) return;
  const bool vectorFile = EpsMode || SvgMode;
  const PenSpec pen{static_cast<int16_t>(Monochrome ? 0 : ColourIndexTable[kAsymptoteRole]),
                    static_cast<int16_t>(vectorFile ? Item(0).opt24 : 1), kDottedStyle};
  TPen p = MakePen(pen);
  dc.SelectObject(p);
  dc.SetBkColor(BackgroundColor());
  // A line at 0 would hide the axis it lies on: the y axis (modes 2 and 3)
  // for a vertical one, the x axis (modes 1 and 3) for a horizontal one.
  const bool axisThere = AxesShown && (AxisChoice == 3 || AxisChoice == (vertical ? 2 : 1));
  for (; node; node = node->next.get()) {
    const long double v = node->value;
    if (std::fabs(v) <= kAsymptoteInset && axisThere) continue;
    // The line spans the view, drawn in a little at both ends: a vertical one at 2 in a view from
    // -5 to 5 runs from (2, -4.999) to (2, 4.999).
    LdVec2 a = vertical ? LdVec2{v, ViewBox.ymin + kAsymptoteInset} : LdVec2{ViewBox.xmin + kAsymptoteInset, v};
    LdVec2 b = vertical ? LdVec2{v, ViewBox.ymax - kAsymptoteInset} : LdVec2{ViewBox.xmax - kAsymptoteInset, v};
    if (TeXMode || EpsMode || SvgMode) {
      // An asymptote outside the view has nothing left after clipping and is passed over.
      if (!ClipSegmentToView(&a, &b)) continue;
      if (TeXMode)
        TeXLine(a, b, kTeXDots);
      else if (EpsMode)
        EpsLineWorld(a, b, pen);
      else
        SvgLineWorld(a, b, pen);
    } else {
      DrawWorldLine(dc, a, b, true);
    }
  }
  // The pen is a local object, so it must leave the device context before it is destroyed.
  dc.RestorePen();
}

void TPlotGWin::MakeHiddenExample() {
  int k;
  // Drawing again until a kind is enabled gives the enabled kinds equal chances. With none of
  // flags 1..14 set the loop would not end, which is why SetupWindow, CmSelectKinds and
  // CmRestoreKinds each make sure that one is on.
  do k = RandomBelow(kKindCount) + 1;
  while (!EnableFlags[k]);
  // The generators append to these lists, so the lines of the previous example would otherwise
  // stay.
  FreeAsymptoteList(VerticalAsymptotes);
  FreeAsymptoteList(HorizontalAsymptotes);
  MakeGuessExample(*this, k);
}

bool TPlotGWin::NewGuessExample() {
  MakeHiddenExample();
  PlotItem& hidden = Item(0);
  // The range is read after MakeHiddenExample, because the generator may just have moved the view.
  hidden.rangeLo[0] = ViewBox.xmin;
  hidden.rangeHi[0] = ViewBox.xmax;
  hidden.density = kGuessDensity;
  CompileItem(*this, 0);
  // Takes an earlier guess off the picture; CmGuess then also opens with an empty text.
  Inv->LastUsedIndex = 0;
  SetName(*this, kGameTitle);
  return true;
}

void TPlotGWin::CmNewExample() {
  if (!NewGuessExample()) return;
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

bool TPlotGWin::CheckGuess(ExprNode* guess) {
  // The largest difference over 25 random abscissas of the view decides. Against a hidden x the
  // guess x+0.0005 passes, as 0.0005 is below 0.001, and x+0.01 does not.
  long double largest = 0;
  int compared = 0;
  // The sampling overwrites X, so the variables are saved here and restored after the loop.
  Interp.SaveVariables();
  for (int i = 0; i < kSamples; ++i) {
    const long double x = ViewBox.xmin + 2 * HalfExtents.x * RandomBetween(0, 1);
    if (GuessAbscissaHook) GuessAbscissaHook(x);
    Interp.SetVariable(kX, x);
    long double hidden = 0, guessed = 0;
    // A point where either function fails to evaluate is left out and does not count as compared.
    if (!EvaluateItemTree(Interp, Item(0).tree[1], &hidden) || !EvaluateItemTree(Interp, guess, &guessed)) continue;
    const long double d = std::fabs(hidden - guessed);
    ++compared;
    // A difference that is not a number counts as a miss.
    if (!(d <= largest)) largest = std::isnan(d) ? INFINITY : d;
  }
  Interp.RestoreVariables();
  // A guess that could be compared nowhere is not right.
  return compared > 0 && largest < kRightBelow;
}

void TPlotGWin::CmGuess() {
  char caption[64] = "";
  LoadString(kGameTitle, caption, sizeof caption);
  char text[kGuessSize] = "";
  // A wrong guess still on show is offered again for editing.
  if (Inv->LastUsedIndex == 1) CopyBounded(text, Item(1).text[1]);
  TInpDlg dialog(this, caption, "y =", text, sizeof text);
  // Cancelling leaves the old guess and its curve as they are.
  if (dialog.Execute() != IDOK) return;
  PlotItem& guess = Item(1);
  // From here the old guess is gone: its trees are freed, and setting LastUsedIndex to 0 keeps
  // item 1 from being drawn. The index becomes 1 again only for a new wrong guess, not for a text
  // that fails to compile.
  for (ExprNode*& tree : guess.tree) {
    FreeTree(tree);
    tree = nullptr;
  }
  Inv->LastUsedIndex = 0;
  const int code = Interp.CompileExpression(text);
  if (code != 0) {
    // The error code selects the message: code 5 shows string 405.
    SetName(*this, kErrorTexts + code);
  } else {
    // The tree taken here belongs to this method and serves the comparison alone. A wrong guess is
    // compiled afresh from its text into item 1.
    ExprNode* tree = Interp.TakeCompiledTree();
    const bool right = CheckGuess(tree);
    FreeTree(tree);
    if (right) {
      SetName(*this, kRightText);
    } else {
      Inv->LastUsedIndex = 1;
      CopyBounded(guess.text[1], kItemTextSize, text);
      guess.rangeLo[0] = ViewBox.xmin;
      guess.rangeHi[0] = ViewBox.xmax;
      CompileItem(*this, 1);
      SetName(*this, kWrongText);
    }
  }
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

void TPlotGWin::CmShowAnswer() {
  char caption[64] = "";
  LoadString(kAnswerCaption, caption, sizeof caption);
  // The eight extra characters leave room for "y = " in front of a formula of full length.
  char text[kItemTextSize + 8] = "";
  StrCatMany(text, "y = ", Item(0).text[1]);
  MessageBox(this, text, caption, MB_OK);
}

void TPlotGWin::CmSelectKinds() {
  TSwitchDlg dialog(*this);
  dialog.Execute();
  // Counted whatever Execute returns: CanClose stores the boxes before it accepts the degrees, so
  // a dialog cancelled after a refusal may have cleared the kinds as well.
  int kinds = 0;
  for (int i = 1; i <= kKindCount; ++i) kinds += EnableFlags[i] != 0;
  if (kinds == 0) {
    EnableFlags[kParabolaFlag] = 1;
    ErrorBox(kNeedsOne);
  }
}

void TPlotGWin::CmSelectAllKinds() {
  // This includes flag 0, so the abs variants come on too.
  for (uint8_t& f : EnableFlags) f = 1;
  LowestDegree = 1;
  HighestDegree = kMaxDegree;
}

void TPlotGWin::CmRestoreKinds() {
  for (uint8_t& f : EnableFlags) f = 0;
  EnableFlags[kParabolaFlag] = 1;
  LowestDegree = HighestDegree = kDefaultDegree;
}

// ---- "SWITCH" ---------------------------------------------------------------------------

TSwitchDlg::TSwitchDlg(TPlotGWin& win) : TDlg(&win, "SWITCH"), Win(win) {
  // The control number minus 270 is the flag index: 270 is the abs option and 273 the vertex
  // parabola.
  for (int i = 0; i < kGuessFlagCount; ++i) Boxes[i] = new TCheckBox(this, kFirstBox + i);
}

void TSwitchDlg::SetupWindow() {
  TDlg::SetupWindow();
  for (int i = 0; i < kGuessFlagCount; ++i)
    if (Win.EnableFlags[i]) Boxes[i]->Check();
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(Win.LowestDegree));
  SetDlgItemText(kLowestEdit, text);
  std::snprintf(text, sizeof text, "%d", static_cast<int>(Win.HighestDegree));
  SetDlgItemText(kHighestEdit, text);
}

bool TSwitchDlg::CanClose() {
  // The flags are stored at once, the degrees only when the pair is valid. An empty or non-numeric
  // field reads as 0 and fails the lower limit, which keeps the dialog open.
  for (int i = 0; i < kGuessFlagCount; ++i) Win.EnableFlags[i] = Boxes[i]->GetCheck() == BF_CHECKED;
  const int lo = ReadDegree(GetDlgItemText(kLowestEdit));
  const int hi = ReadDegree(GetDlgItemText(kHighestEdit));
  if (!DegreesValid(lo, hi)) {
    Win.ErrorBox(kOutOfBounds);
    return false;
  }
  Win.LowestDegree = lo;
  Win.HighestDegree = hi;
  return TDlg::CanClose();
}
