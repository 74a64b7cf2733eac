/*
 * Runs the life of a plot window: its hidden companion windows, its document, its colours on
 * screen and paper, and its menu commands. SetupWindow reads the defaults, makes the companions
 * and places the window; Destroy removes them and writes the defaults back. LoadDocument and
 * LoadDocumentQuietly both clear, read and place, but only the first shows the window and returns
 * a code. Colours are kept as palette indices and translated when asked for, with a different
 * result while Printing is set.
 */
#include "shell/dvk_win.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/message_box.h"
#include "platform/resources.h"
#include "shell/col_win.h"
#include "shell/doc_header.h"
#include "shell/printed_background.h"
#include "shell/help_texts.h"
#include "shell/plot_frame.h"
#include "shell/note_win.h"
#include "shell/text_win.h"

DEFINE_RESPONSE_TABLE(TDvkWin, TPreWin)
  EV_COMMAND(56, CmToggleColorEdits),
  EV_COMMAND(75, CmNotebook),
  EV_COMMAND_ENABLE(75, CeNotebook),
  EV_COMMAND(78, CmNew),
  EV_COMMAND(112, CmAnimationDelay),
  EV_COMMAND(303, CmPrint),
  EV_COMMAND(307, CmSimultaneousPrint),
  EV_COMMAND(93, CmPrinterSetup),
  EV_COMMAND(90, CmPictureSize),
  EV_COMMAND(310, CmCopyBitmap),
  EV_COMMAND(200, CmPickColor<0>),
  EV_COMMAND(201, CmPickColor<1>),
  EV_COMMAND(202, CmPickColor<2>),
  EV_COMMAND(203, CmPickColor<3>),
  EV_COMMAND(204, CmPickColor<4>),
  EV_COMMAND(205, CmPickColor<5>),
  EV_COMMAND(206, CmPickColor<6>),
  EV_COMMAND(207, CmPickColor<7>),
  EV_COMMAND(208, CmPickColor<8>),
  EV_COMMAND(209, CmPickColor<9>),
  EV_COMMAND(210, CmPickColor<10>),
  EV_COMMAND(211, CmPickColor<11>),
  EV_COMMAND(212, CmPickColor<12>),
  EV_COMMAND(213, CmPickColor<13>),
  EV_COMMAND(214, CmPickColor<14>),
END_RESPONSE_TABLE;

// Every concrete window class assigns its own menu, so the base assigns none.
TDvkWin::TDvkWin(TWindow* parent, const char* title) : TPreWin(parent, title) {}

TDvkWin::~TDvkWin() = default;

// ---- life -------------------------------------------------------------------------------

void TDvkWin::SetupWindow() {
  TPreWin::SetupWindow();
  // Read first: a defaults file carries the window's placement, which the end of this method
  // applies.
  DefaultsRead = ReadDefaults();

  // The companions are made hidden and live as long as the window; the
  // window's dialogs open them (help, colours), so they stay usable then.
  auto make = [](TFileMsgWin* w) {
    w->SetUsableUnderOwnerDialogs(true);
    w->Create();
    w->Show(SW_HIDE);
    // Kept by hand beside the real visibility: the code that shows a companion sets it back to 0,
    // and ColorWindowShown relies on it.
    w->Hidden = 1;
  };
  char help[64] = "";
  LoadString(25, help);
  HelpWindow = new TPreTextWin(this, help, help, help, TextFontIndex);
  make(HelpWindow);
  char untitled[64] = "";
  LoadString(29, untitled);
  AppendBounded(untitled, ".txt");
  ResultWindow = new TPreTextWin(this, untitled, untitled, "", TextFontIndex);
  make(ResultWindow);
  if (NotebookEnabled) {
    char notebook[64] = "";
    LoadString(93, notebook);
    AppendBounded(notebook, ".txt");
    Notebook = new TNoteWin(this, notebook, notebook, "", TextFontIndex);
    make(Notebook);
    Notebook->UpdateCaption();
  }
  ColorWindow = new TColWin(this, "");
  // Points into this window's own table, so the colour window must not outlive it; CloseCompanions
  // deletes it first.
  ColorWindow->CurrentIndex = &ColourIndexTable[0];
  make(ColorWindow);

  KeepPlacementOnScreen();
  SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetupDone = true;
}

namespace {

template <class W>
void CloseAndDelete(W*& w) {
  if (!w) return;
  w->Destroy();
  delete w;
  w = nullptr;
}

}  // namespace

void TDvkWin::CloseCompanions() {
  CloseAndDelete(HelpWindow);
  CloseAndDelete(ResultWindow);
  CloseAndDelete(ColorWindow);
  CloseAndDelete(Notebook);
}

void TDvkWin::Destroy(int retVal) {
  if (!GetHandle()) return;
  // From here on the companion pointers are null, so WriteDefaults cannot take anything from them.
  CloseCompanions();
  // A window whose set-up did not run to its end holds no settings of the
  // user's: it leaves their defaults file alone.
  if (SetupDone) WriteDefaults();
  SetupDone = false;
  AbandonDocFile();
  CloseDocFile();
  TPreWin::Destroy(retVal);
}

// The companions go with the window: a changed help or result text is
// asked about too.
bool TDvkWin::CanClose() {
  // The notebook's text is stored inside the document, so a change there counts as a change of the
  // document and CanDiscardChanges covers it.
  if (NotebookEnabled && Notebook && Notebook->IsModified()) Modified = 1;
  if (!CanDiscardChanges()) return false;
  for (TPreTextWin* w : {HelpWindow, ResultWindow})
    if (w && !w->CanClose()) return false;
  return true;
}

void TDvkWin::HideWindow() {
  if (Notebook && Notebook->IsWindowVisible()) Notebook->HideWindow();
  for (TFileMsgWin* w : {static_cast<TFileMsgWin*>(HelpWindow), static_cast<TFileMsgWin*>(ResultWindow),
                         static_cast<TFileMsgWin*>(ColorWindow)})
    if (w && w->IsWindowVisible()) w->HideWindow();
  TPreWin::HideWindow();
}

// ---- documents ----------------------------------------------------------------------------

bool TDvkWin::SaveDocument() {
  bool ok = TPreWin::SaveDocument();
  if (ok && Notebook) Notebook->UpdateCaption();
  return ok;
}

int TDvkWin::LoadDocument() {
  ClearDocument();
  int code = ReadDocument();
  // On a failure the old document is already cleared, but the window is not moved, listed as
  // recent or marked as named.
  if (code > 0) return code;
  KeepPlacementOnScreen();
  const Placement& p = WinPlacement;
  SetWindowPos(p.left, p.top, p.width, p.height, SWP_NOZORDER);
  Show(p.zoomed ? SW_SHOWMAXIMIZED : SW_SHOW);
  if (Frame && FileData) Frame->AddRecentFile(SlotIndex, FileData->FileName, Loading != 0);
  InvalidateLayers(LayerLevel);
  Named = 1;
  UpdateMenuChecks(RedrawMenuAfterLoad);
  Invalidate(EraseOnInvalidate);
  return 0;
}

int TDvkWin::ReadDocument() {
  // OpenDocFile's result is taken as the header's version. Version 0 becomes code 11 and one above
  // FormatVersion code 8; an equal or older one gives 0, which is success. The file is closed in
  // all three cases.
  int code = DocHeaderVersionCode(OpenDocFile(), FormatVersion);
  CloseDocFile();
  return code;
}

void TDvkWin::KeepPlacementOnScreen() {
  if (PlacementOnScreen(WinPlacement, 60, 60, ScreenWidth, ScreenHeight)) return;
  int32_t top = RandomBelow(30) + CaptionHeight;
  int32_t left = RandomBelow(80);
  SetPlacement(&WinPlacement, left, top, DefaultSide, DefaultSide, 0);
}

// Loads a document for PrintPage without showing the window, adding to the recent list or setting
// Named. The size is applied all the same, because the printed picture takes its proportions from
// the window. Modified is cleared so that a document loaded just for printing does not count as
// changed.
void TDvkWin::LoadDocumentQuietly(const char* name) {
  if (!FileData) InitFileData("", "");
  CopyBounded(FileData->FileName, name ? name : "");
  ClearDocument();
  ReadDocument();
  KeepPlacementOnScreen();
  const Placement& p = WinPlacement;
  SetWindowPos(p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
  Modified = 0;
  InvalidateLayers(LayerLevel);
}

// ---- device output ------------------------------------------------------------------------

void TDvkWin::BeginDeviceOutput() { ComputeGreyLevels(this); }

void TDvkWin::EndDeviceOutput() {
  // PrintPage leaves printer pixels in the client size, so it is read again before the region is
  // made.
  ReadClientSize();
  DrawRegion = CreateDrawRegion();
  DeviceScale = 1.0L;
}

// ---- settings -------------------------------------------------------------------------------

void TDvkWin::PackWindowSettings() {
  // Row 0 holds the delay, the colour count and then the colours. UnpackWindowSettings reads the
  // same places, so the two have to change together.
  Settings.A[0][0] = AnimationDelay;
  Settings.A[0][1] = kItemColorCount;
  for (int i = 0; i < kItemColorCount; ++i) Settings.A[0][2 + i] = ItemColors[i];
}

void TDvkWin::UnpackWindowSettings() {
  AnimationDelay = Settings.A[0][0];
  // The stored count decides how many colours are taken: with 3, entries 2 to 4 go to
  // ItemColors[0] to ItemColors[2] and the rest keep their values. A count above kItemColorCount
  // is cut to it, and zero or less changes none.
  int32_t n = Settings.A[0][1];
  if (n > 0)
    for (int i = 0; i < std::min<int32_t>(n, kItemColorCount); ++i)
      ItemColors[i] = static_cast<uint16_t>(Settings.A[0][2 + i]);
}

// ---- colours ----------------------------------------------------------------------------------

namespace {
// One window at a time can be registered; for another one PrintedScreenBackground gives -1, which
// stands for no colour.
const TDvkWin* printedWindow = nullptr;
int16_t printedBackground = -1;
}  // namespace

void SetPrintedScreenBackground(const TDvkWin* win, int16_t index) {
  printedWindow = win;
  printedBackground = index;
}

int PrintedScreenBackground(const TDvkWin* win) { return win && win == printedWindow ? printedBackground : -1; }

// Keeps items visible that share the background's colour. On screen with background 4, index 4
// becomes 0; with background 0, index 0 becomes 1. During a print the background role has already
// been changed, so the comparison uses the screen's index that PrintWindow registered.
int TDvkWin::VisibleColorIndex(int index) const {
  if (Printing) return index == PrintedScreenBackground(this) ? 0 : index;
  if (!Printing && index == ColourIndexTable[0]) return index == 0 ? 1 : 0;
  return index;
}

ColorRef TDvkWin::EffectiveColor(int index) const { return PaletteColor(VisibleColorIndex(index)); }

int TDvkWin::EffectiveColorIndex(int16_t index) const {
  if (Printing && !PrintLayout.ColourPrinter) return 0;
  return PaletteSlot(index);
}

ColorRef TDvkWin::OutputColor(int index, bool avoidBackground) const {
  if (Printing && !PrintLayout.ColourPrinter) return GreyOfIndex(index);
  return avoidBackground ? EffectiveColor(index) : PaletteColor(index);
}

void TDvkWin::ShowColorWindow(int captionId, int16_t* colourIndex, int changeCode, const char* caption) {
  if (!ColorWindow) return;
  ColorWindow->ChangeCode = changeCode;
  // The colour window is given the pointer and not the value, so the number it points to has to
  // live as long as that window can use it.
  ColorWindow->CurrentIndex = colourIndex;
  ColorWindow->SyncPalette();
  ColorWindow->CaptionId = captionId;
  CopyBounded(ColorWindow->CaptionText, caption ? caption : "");
  ColorWindow->Show(SW_SHOW);
  ColorWindow->Hidden = 0;
  ColorWindow->InvalidateLayers(0);
  ColorWindow->Invalidate(false);
}

bool TDvkWin::ColorWindowShown() const { return ColorWindow && !ColorWindow->Hidden; }

void TDvkWin::HideColorWindow() {
  if (ColorWindowShown()) ColorWindow->HideWindow();
}

void TDvkWin::PickColor(int role) {
  if (role < 0 || role >= kColorRoleCount) return;
  ShowColorWindow(CaptionIds[role], &ColourIndexTable[role], ChangeCodes[role], nullptr);
  // With ColorEditsModify on, opening the colour window already marks the document as changed; a
  // mark set earlier is kept.
  Modified = (Modified || ColorEditsModify) ? 1 : 0;
}

// ---- menus and commands -------------------------------------------------------------------------

void TDvkWin::UpdateMenuChecks(bool redraw) {
  TMenu menu = GetMenu();
  if (menu.IsValid()) menu.CheckMenuItem(56, MF_BYCOMMAND | (ColorEditsModify ? MF_CHECKED : MF_UNCHECKED));
  UpdateExtraMenuChecks();
  TPreWin::UpdateMenuChecks(redraw);
}

void TDvkWin::SetMouseMode(int16_t mode) {
  if (static_cast<uint16_t>(mode) == MouseMode) return;
  MouseMode = static_cast<uint16_t>(mode);
  UpdateMenuChecks(false);
}

void TDvkWin::CmToggleColorEdits() {
  ColorEditsModify = !ColorEditsModify;
  UpdateMenuChecks(true);
}

void TDvkWin::CmNotebook() {
  if (!NotebookEnabled || !Notebook || !AskPassword(4)) return;
  Notebook->Show(SW_SHOW);
  Notebook->Hidden = 0;
  Modified = 1;
}

void TDvkWin::CeNotebook(TCommandEnabler& ce) { ce.Enable(NotebookEnabled && Notebook); }

void TDvkWin::CmNew() {
  if (CanDiscardChanges()) NewDocument();
}

void TDvkWin::CmAnimationDelay() {
  int delay = AnimationDelay;
  int code = InputInteger(5, 24, 0, 2147483647, &delay, false);
  if (code > 0)
    ErrorBox(static_cast<int16_t>(code));
  else
    AnimationDelay = delay;
}

// ---- other operations -----------------------------------------------------------------------------

int TDvkWin::FormatValue(long double x, char* out, size_t cap, bool compact) const {
  // The compact width has room for one digit, the point and the decimals: 5 characters with 3
  // decimals.
  return FormatFixed(x, compact ? Decimals + 2 : FieldWidth, Decimals, out, cap);
}

void TDvkWin::CurrentValueLabel(char* out, char letter, int size) const {
  if (size <= 0) return;
  LoadString(86, out, static_cast<size_t>(size));
  // Replaces only a character that exists, so the terminator stays in place; a label of 18
  // characters or fewer is left as loaded.
  if (std::strlen(out) > 18) out[18] = letter;
}

void TDvkWin::PlaceWindow(const Placement& p) {
  WinPlacement = p;
  SetWindowPos(p.left, p.top, p.width, p.height, SWP_NOZORDER);
}

void TDvkWin::ResizeWindow(const Placement& p) {
  WinPlacement = p;
  // SWP_NOMOVE makes the zero position ignored, so the window stays where it is.
  SetWindowPos(0, 0, p.width, p.height, SWP_NOMOVE | SWP_NOZORDER);
}

void TDvkWin::GetWindowPlacement(Placement* out) const {
  // Right and bottom are exclusive: the width is their difference, so a
  // placement stored and restored gives back the same window.
  TRect r = GetWindowRect();
  SetPlacement(out, r.left, r.top, r.Width(), r.Height(), 0);
}

void TDvkWin::WriteNotebook() {
  if (!Notebook) {
    // An empty string is written all the same, because ReadNotebook reads one from the document
    // with or without a notebook.
    WriteCountedString("");
    return;
  }
  Notebook->ReadControlText();
  WriteCountedString(Notebook->Text);
  Notebook->ClearModified();
}

void TDvkWin::ReadNotebook() {
  if (!Notebook) {
    // Read past it all the same, so the document stays aligned.
    std::vector<char> skipped(kMaxTextLength + 1);
    ReadCountedString(skipped.data(), skipped.size());
    return;
  }
  ReadCountedString(Notebook->Text, Notebook->TextCapacity);
  Notebook->ShowText();
  Notebook->UpdateCaption();
}

// Help texts are data resources of the program: 11 when missing, 20 when
// larger than the help window's 100000-byte buffer.
void TDvkWin::ShowHelp(const char* resName, const char* findText) {
  constexpr int kHelpBufferSize = 100000;
  // nothrow turns a failed allocation into a null pointer, which is reported as code 3.
  std::unique_ptr<char[]> text(new (std::nothrow) char[kHelpBufferSize]);
  int code = text ? LoadHelpText(resName, text.get(), kHelpBufferSize) : 3;
  if (code != 0) {
    ErrorBox(static_cast<int16_t>(code));
    return;
  }
  if (!HelpWindow || !HelpWindow->ShowHelpText(text.get())) return;
  HelpWindow->Show(SW_SHOW);
  HelpWindow->Hidden = 0;
  if (findText && *findText) {
    // The search needs the new text in the window, so it comes after ShowHelpText. SearchText
    // takes the words even when they are not found; the view scrolls only on a hit.
    bool found = HelpWindow->FindInText(findText, true);
    CopyBounded(HelpWindow->SearchText, findText);
    if (found) HelpWindow->ScrollCaretLine(4);
  }
}
