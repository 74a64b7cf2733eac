// The plot-window layer that every 2D and 3D window inherits: the inventory
// dialog and its placement beside the window, the modeless tool dialogs of
// the point, combination, arc-length and distance commands, the companion
// time and phase windows that follow the trajectories, new point items, and
// the parameter dialogs with their commands.
//
// The inventory dialog, the tool dialogs and the companions are made
// through the Make* operations, which the windows that own those classes
// fill in; here they make nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "items/inventory/plot1_win.h"
#include "services/slide_dlg.h"

class TDataWin;
class TDlg;
class TFnListDlg;
struct OrbitRecord;

inline constexpr int kTimeWindowCount = 4;
inline constexpr int kPhaseWindowCount = 3;
inline constexpr int kIvpDialogCount = 4;  // kinds x10, x11, x12, x20

// The modeless tool dialogs, made on first use.
enum class ToolDialog : int {
  PointList,             // "PTLIST"
  ManyPoints,            // "MANYPTS"
  Combinations,          // "COMBOS"
  Distance,              // "DIST"
  ArcLength,             // "ARCLEN"
  ImplicitInequalities,  // the 2D window's
  Ivp10,
  Ivp12,
  Ivp20,
  LineIntegral,
  SurfaceIntegral,
  Count
};

// Where the inventory dialog of width (right - left) * 15 / 26 goes beside
// a window: right of it, else left of it when that would leave the screen,
// and at x = 50 when that is off the screen too.
struct InventoryPlace {
  int x, y, width;
};
InventoryPlace PlaceInventoryDialog(const TRect& window, int screenWidth);

// Settings the document carries that no drawing code of this program reads;
// kept so that a document reopens with them as it was written.
struct DocumentCarry {
  int16_t stereo[3] = {60, 8, 1};  // the three stereogram settings
  int16_t lagrangeSetting = 2;
  uint8_t lagrangeFlag = 1;
  int16_t webDefault = 0;
  uint8_t box280 = 0;
  uint8_t frequencyMarks = 0;  // bit 0 x, bit 1 y
  uint8_t spacingMarks = 0;
  uint8_t markSizeMark = 0;
  uint8_t tickLabels = 0;
  uint8_t reservedFlags[3] = {};
  long double spareValue = 0;
  long double revolution[2] = {};
  long double stereoValue = 0;
};

class TPlot11Win : public TPlot1Win {
 public:
  TPlot11Win(TWindow* parent, const char* title);

  // ---- operations this layer introduces, in slot order ------------------------------
  virtual void AfterLoad() {}
  virtual void RestoreItemPoints(int16_t index) {}
  virtual void DrawGuideLines(TDC& dc, int16_t item, const TPen& solid, const TPen& dotted, const TPen& wide,
                              const TPen& itemPen) {}
  // After an orbit system was read: false refuses the document.
  virtual bool PrepareOrbitSystem(int16_t index) { return true; }
  virtual void OpenLineIntegral() {}
  virtual void OpenIvp10() {}
  virtual void OpenIvp11() {}
  virtual void OpenIvp12() {}
  virtual void OpenIvp20() {}
  // The open (and shown) companions and initial-value dialogs as the
  // document keeps them: 1, 2, 4, 8 the time windows, 16 IVP10, 64 IVP12,
  // 128, 256, 512 the phase windows, 1024 IVP20. 32 (IVP11) is the 2D
  // window's to add.
  virtual int CompanionWindowMask();
  virtual void RestoreToolDialog(int16_t w54, int16_t w55, int16_t w56) {}
  // Whether the words fit the items just read; a document whose words do
  // not is damaged.
  virtual bool ToolDialogStateUsable(int16_t w54, int16_t w55, int16_t w56) const { return true; }
  // The whole body was read: a window may refuse what it would use unchecked.
  virtual bool ReadBodyUsable(int32_t version) const { return true; }
  virtual void SaveToolDialogState(int16_t& w54, int16_t& w55, int16_t& w56) {}
  // Before a document's settings are applied: 0 when this window takes
  // the stored log mode (word 51, versions above 32) and view corners
  // (xmin, xmax, ymin, ymax), else the error code. A window without
  // logarithmic axes takes only mode 0.
  virtual int AcceptStoredView(int32_t version, int16_t logMode, const long double corners[4]) {
    return version > 32 && logMode != 0 && LogAxesMode == 0 ? 6 : 0;
  }

  // ---- what the owning classes make ---------------------------------------------------
  // The inventory dialog (made hidden by the set-up).
  virtual TDlg* MakeInventoryDialog();
  // A tool dialog on its template for the item kinds (the list ends in -1).
  // Here only the arc-length dialog.
  virtual TDlg* MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds);
  // Time window k (phase false) or phase window k, with this window as
  // parent and the caption; the window is created by the caller.
  virtual TPlot1Win* MakeCompanionWindow(bool phase, int k, const char* caption);
  // One trajectory step in one companion (its class draws it), and a
  // finished orbit traced again live there.
  virtual void DrawCompanionStep(TPlot1Win& companion, bool phase, long double t0, long double t1, const LdVec3& a,
                                 const LdVec3& b, const PenSpec& pen);
  // The centre of the 3D view, which a new phase window centres on; here
  // the box centre.
  virtual LdVec3 CameraCentre() const;
  virtual void DrawCompanionOrbit(TPlot1Win& companion, bool phase, int index, OrbitRecord* orbit);

  // ---- overrides ---------------------------------------------------------------------
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // The inventory, tool, grid, view and user-function dialogs, the data
  // window and the time and phase windows go out of sight with the window;
  // each comes back by its own command.
  void HideWindow() override;
  void UpdateView() override;
  // The document body (services/tools/plot_document.cpp): the writer goes through
  // a temporary file; a refused read leaves the window as it was.
  bool WriteDocument() override;
  int ReadDocument() override;
  int LoadDocument() override;
  void LoadDocumentQuietly(const char* name) override;
  // The header and body from an open stream (the window takes it and
  // closes it): 0, 6, 8 or 11.
  int ReadDocumentFrom(std::FILE* f);
  // The whole document as the writer would store it; empty when it fails.
  std::string DocumentBytes();
  void UserFunctionsChanged() override;
  void NewDocument() override;
  void ClearModified() override;
  // The inventory dialog names the document too.
  void UpdateCaption(bool saving, const char* suffix) override;
  // The data window lists the records anew.
  void MarkedPointsChanged() override;
  void RepaintCompanions() override;
  void DrawSolutionsInCompanions(long double t0, long double t1, LdVec3 a, LdVec3 b, PenSpec pen) override;
  void PreviewInCompanions(int index, OrbitRecord* orbit) override;
  void RefreshToolDialogs(bool closeAll) override;
  // Also the inventory dialog's busy mark, so its commands refuse too.
  void LockInventoryDialog(bool release) override;
  // With keep, the dialog's list refilled with item 0 selected.
  bool ResizeInventory(int n, bool keep) override;
  // The inventory dialog's "tabela": the table window on the item.
  void ShowTables(int16_t item) override { TPlot01Win::ShowTables(item); }
  int ShownParameterLetter() override;
  // The inventory dialog's rectangle while it is shown.
  void InventoryDialogRect(TRect& out) override;

  // ---- the inventory dialog -----------------------------------------------------------
  // True while the inventory dialog edits nothing; else error 111.
  bool CheckInventoryIdle();
  // The inventory dialog as the list of items, or null (none, or another
  // class made by MakeInventoryDialog).
  TFnListDlg* InventoryList() const;
  // What the 2D and 3D windows' InventoryChanged(all) does for the dialog:
  // the list refilled with the newest item selected when all is non-zero,
  // with nothing selected otherwise.
  void RefreshInventoryDialog(int all);
  // With the password of mask 2: beside the window, shown and raised.
  void ShowInventoryDialog();

  // ---- items and companions -------------------------------------------------------------
  // A point item (0 Cartesian, 1 polar or cylindrical, 2 spherical, 4
  // complex) through its editor; dropped again when cancelled. False when
  // nothing was added.
  bool NewPoint(int mode);
  void OpenTimeWindow(int k);
  void OpenPhaseWindow(int k);

  // ---- tool dialogs ------------------------------------------------------------------------
  // Made when missing (kinds end in -1), then shown and raised; null when
  // it cannot be made.
  TDlg* OpenToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds);
  TDlg* Tool(ToolDialog which) const { return ToolDialogs[static_cast<int>(which)]; }
  // Closes, deletes and forgets one.
  void CloseToolDialog(ToolDialog which);
  // Command 769 of the 2D window: the implicit regions dialog ("CENTROID"),
  // which the window's MakeToolDialog makes for ImplicitInequalities.
  void OpenImplicitRegionsDialog() { OpenToolDialog(ToolDialog::ImplicitInequalities, "CENTROID", nullptr); }

  // ---- the parameter dialogs --------------------------------------------------------------
  void OpenParameterDialog(int index) { ::OpenParameterDialog(*this, ParameterDialogs, index, &animator_); }

  // ---- fields ------------------------------------------------------------------------------
  TDlg* InventoryDialog = nullptr;
  // Cleared while the inventory dialog edits an item.
  uint8_t InventoryIdle = 1;
  // The next showing puts the dialog beside the window (at creation and
  // after a new document).
  uint8_t PlaceInventory = 1;
  TDlg* ToolDialogs[static_cast<int>(ToolDialog::Count)] = {};
  int16_t IvpItems[kIvpDialogCount] = {-1, -1, -1, -1};
  int16_t MapperViewFlag = 0;
  int16_t LevelBackground = 1;
  int16_t LevelSecondColour = 0;
  uint8_t LoadingDocument = 0;
  uint8_t ThickLines = 0;
  LdVec3 RangeView{0, 0, 5};  // the mapper range window's centre x, y and half-width
  TPlot1Win* TimeWindows[kTimeWindowCount] = {};
  TPlot1Win* PhaseWindows[kPhaseWindowCount] = {};
  TDataWin* DataWindow = nullptr;
  // Set by a view move, cleared by the next paint: the companions are
  // left alone meanwhile.
  uint8_t ViewMoved = 0;
  // Set when the window begins to close: its companions paint nothing more.
  uint8_t Closing = 0;
  DocumentCarry Carry;

 private:
  bool WriteDocumentBody();
  void ClearDocumentBody();
  int ReadDocumentBody(int32_t version);
  int ReadDocumentItems(int32_t version, int16_t last, int16_t nameLength);
  int ReadEvalTextLabels();
  void AfterDocumentLoad(const struct DocSettings& s);
  void RestoreDocumentBytes(const std::string& bytes);
  // While a refused read is undone: the lock as it was.
  int keepUnlocked_ = -1;
  bool writingCopy_ = false;
  // The dialogs' animations run as this window's.
  class Animator : public ParameterAnimator {
   public:
    explicit Animator(TPlot11Win& w) : w_(w) {}
    void AnimateParams(int letter, bool bounce, bool stopAtValue, long double stopValue) override {
      w_.AutoAnimateParams(letter, bounce, stopAtValue, stopValue);
    }
    void AnimateIntegerParam(int letter, bool bounce, int n) override { w_.AutoAnimateIntegerParam(letter, bounce, n); }
    void AnimateFrames(int letter, bool bounce, int lastFrame) override { w_.AutoAnimateFrames(letter, bounce, lastFrame); }
    void SetRealTimeAnimation() override { w_.RealTimeAnimation = 1; }

   private:
    TPlot11Win& w_;
  };
  // The shown companions, each with whether it is a phase window.
  template <class Fn>
  void ForEachShownCompanion(Fn fn);
  void OpenCompanion(bool phase, int k);
  template <int K>
  void OpenTimeWindowCommand() {
    OpenTimeWindow(K);
  }
  template <int K>
  void OpenPhaseWindowCommand() {
    OpenPhaseWindow(K);
  }
  void CmParameterDialog(int index);
  template <int Index>
  void CmParameter() {
    CmParameterDialog(Index);
  }
  void CmInventory();
  void CeInventory(TCommandEnabler& ce);
  void CmPointList();
  void CmManyPoints();
  void CmArcLength();
  void CmCombinations();
  void CmDistances();
  void CmDataWindow();
  void CeHasCurve(TCommandEnabler& ce);
  void CeCombinations(TCommandEnabler& ce);
  void CeLineIntegral(TCommandEnabler& ce);
  void CeDistances(TCommandEnabler& ce);
  void CeImplicitRegions(TCommandEnabler& ce);

  Animator animator_{*this};

  DECLARE_RESPONSE_TABLE(TPlot11Win);
};

// Whether a tool dialog may stay open for this window's items; closeAll
// aside, RefreshToolDialogs closes the others.
bool ToolDialogStillServed(TPlot11Win& w, ToolDialog which);
