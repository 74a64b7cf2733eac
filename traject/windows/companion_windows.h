// The companion windows of a plot window: the time windows, which show one
// coordinate of the parent's trajectories (or all of them) against t, and
// the phase windows of a 3D parent, which show them in one coordinate
// plane. They own no items: they draw the parent's inventory with the
// parent's interpreter, redraw everything when painted and draw each step
// the parent traces straight onto the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "items/inventory/plot1_win.h"

// What a companion reads of the window that owns it beyond the layers it
// shares: whether the owner is closing (its items may be on their way out)
// and the centre of the owner's view box. The owner fills it in.
struct CompanionOwner {
  TPlot1Win& window;
  const uint8_t& closing;
  std::function<LdVec3()> cameraCentre;
};

// Document kinds of the companions' defaults files; no other window uses
// them, so each reads back the file it wrote.
inline constexpr int32_t kTimeWindowKind = 843;
inline constexpr int32_t kPhaseWindowKind = 844;

// What both companions share: the parent, the shared inventory and
// interpreter, the file data and the placement on the screen.
class TCompanionWin : public TPlot1Win {
 public:
  TCompanionWin(const CompanionOwner& owner, const char* title, int k, int16_t dimension);

  void SetupWindow() override;
  bool CanClose() override { return true; }
  // The close box hides the window like "&Fechar": the parent keeps it.
  void EvClose() override { HideWindow(); }
  void Paint(TDC& dc, bool erase, TRect& rect) override;

  // The document name again from the parent's, after the parent's took
  // another name (saved under a new one, a new document).
  void FollowParentName();

  TPlot1Win& Parent;
  const int K;

 protected:
  const uint8_t& ParentClosing;
  std::function<LdVec3()> ParentCameraCentre;

  // Title, document name and caption, defaults file and axis names.
  void Name(const char* title, const char* defaultsFile);
  // Grid and axes, then the shown items of the kinds drawn here between
  // the stop prompt and the caption, the variables saved around them.
  int DrawCompanionItems(TDC& dc, bool timeWindow);
  // One step as a plain line between world points, on the screen.
  void DrawStepLines(const PenSpec& pen, const std::vector<std::pair<LdVec2, LdVec2>>& lines);

 private:
  void CmMiscellanyHelp();

  char Title[64] = "";

  DECLARE_RESPONSE_TABLE(TCompanionWin);
};

class TTimeWin : public TCompanionWin {
 public:
  // k 0..3: x, y, z against t, or every coordinate when k is the
  // parent's dimension.
  TTimeWin(const CompanionOwner& owner, const char* title, int k);

  int DrawAllItems(TDC& dc) override;
  void DrawTrajectoryStep(long double t0, long double t1, const LdVec3& a, const LdVec3& b, const PenSpec& pen);
};

class TPhasWin : public TCompanionWin {
 public:
  // k 0..2: the xy, zx and yz planes.
  TPhasWin(const CompanionOwner& owner, const char* title, int k);

  void SetupWindow() override;
  int DrawAllItems(TDC& dc) override;
  void DrawTrajectoryStep(const LdVec3& a, const LdVec3& b, const PenSpec& pen);
};

// The parent's factory and step forwarding.
TPlot1Win* MakeCompanion(const CompanionOwner& owner, bool phase, int k, const char* title);
void DrawStepInCompanion(TPlot1Win& companion, bool phase, long double t0, long double t1, const LdVec3& a,
                         const LdVec3& b, const PenSpec& pen);
