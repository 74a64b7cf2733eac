// The guessing game: the window shows a hidden random function with its
// asymptotes; the user types guesses, which are checked at 25 random
// abscissas, and a wrong one is drawn beside the hidden graph. It keeps no
// document; its choices live in "guess.ini".
#pragma once

#include <cstdint>
#include <memory>

#include "shell/generic_dialogs.h"
#include "win2d/plot_c_win.h"

class TCheckBox;
struct ExprNode;

// One node of an asymptote list: vertical lists hold x values, horizontal
// ones y values.
struct AsymptoteNode {
  long double value = 0;
  std::unique_ptr<AsymptoteNode> next;
};
using AsymptoteList = std::unique_ptr<AsymptoteNode>;

inline constexpr int kGuessFlagCount = 15;

class TPlotGWin : public TPlotCWin {
 public:
  TPlotGWin(TWindow* parent, const char* title);
  ~TPlotGWin() override;

  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // 20 and 21 recolour the hidden function and the guess, 22 the asymptotes.
  void ColorChanged(int code) override;
  void UpdateMenuChecks(bool redraw) override;
  // The game has no document to save.
  bool CanClose() override { return true; }
  void PackWindowSettings() override;
  // Drawn at the window's own pixel size.
  void RenderToMetafile(TDC& dc) override;
  // Grid and axes, asymptotes, the hidden function and the guess; the tick
  // numbers come from the top layer.
  int DrawAllItems(TDC& dc) override;

  // A new hidden example; always true.
  bool NewGuessExample();
  // Its first part: a kind drawn among the enabled ones, the lists emptied,
  // the kind's generator run (text, view, asymptotes); nothing compiled.
  void MakeHiddenExample();
  // Whether the compiled guess agrees with item 0 at 25 random abscissas.
  bool CheckGuess(ExprNode* guess);
  void DrawAsymptotes(TDC& dc, bool vertical);

  void CmNewExample();
  void CmGuess();
  void CmShowAnswer();
  void CmSelectKinds();
  void CmSelectAllKinds();
  void CmRestoreKinds();
  // The metafile commands record at scale 1, whatever the settings say.
  void CmCopyMetafile();
  void CmExportMetafile();

  // Flag 0: absolute values allowed; flag k: GuessKind k may be chosen.
  uint8_t EnableFlags[kGuessFlagCount] = {};
  int32_t LowestDegree = 2;
  int32_t HighestDegree = 2;
  AsymptoteList VerticalAsymptotes;
  AsymptoteList HorizontalAsymptotes;
  // Set by the polynomial generator around one call of its root chooser.
  uint8_t SimpleRoots = 0;
  // Called with each abscissa CheckGuess compares at (tests).
  void (*GuessAbscissaHook)(long double x) = nullptr;

 private:
  // The entry-14 code and entry-15 flag that the degrees displace in the
  // settings block, as the window was built.
  int16_t BuiltPiChar = 0;
  uint8_t BuiltAnglesInDegrees = 0;

  DECLARE_RESPONSE_TABLE(TPlotGWin);
};

// "SWITCH": which kinds the game may choose, and the degrees.
class TSwitchDlg : public TDlg {
 public:
  explicit TSwitchDlg(TPlotGWin& win);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  TPlotGWin& Win;
  TCheckBox* Boxes[kGuessFlagCount];
};
