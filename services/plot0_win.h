// The plot-window layer above the items: the commands that act on the
// window itself (linked parameters, inventory size, strobe, point size,
// field of view, mouse modes, the interpreter's help and the user-function
// dialog), their check marks, the paint entry, the printer, bitmap and
// metafile drawing, the bodies of the picture exports and the frame
// sequences that step parameters. It owns the shade and region lists.
//
// Files: plot0_win.cpp (construction, commands, checks), plot0_output.cpp
// (paint, devices, export bodies), frame_exports.cpp (the parameter
// letters and the frame loops), plot0_helpers.cpp (item lookup, axis
// groups, web iterates).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "items/plot_win.h"

class TBitmap;
class TMemoryDC;

inline constexpr int kLinkedParameterCount = 24;  // by parameter number; 1..23 used
inline constexpr int kFrameParameterCount = 27;   // by parameter number; 1..23 used
inline constexpr int kSlideCountEntries = 40;     // by parameter number; 0..23 animate
inline constexpr int kDefaultSlideCount = 100;
// The timer of the real-time animation.
inline constexpr unsigned kAnimationTimerId = 476;

class TPlot0Win : public TPlotWin {
 public:
  TPlot0Win(TWindow* parent, const char* title);
  ~TPlot0Win() override;

  // ---- operations this layer introduces, in slot order ------------------------
  // Nothing while printing; else the tick size from font 5, PaintView, the
  // caption and a pending inventory notice.
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  // A new client size first recreates both layers at it; then the layers.
  virtual void PaintView(TDC& dc);
  // Command 737's dialog: true when a new point size was stored.
  virtual bool ChoosePointSize();
  // The frames of a turning view; the 3D windows write them. False when a
  // frame failed or the user stopped.
  virtual bool ExportTurnFrames(TDC& dc) { return true; }
  virtual bool ExportTurnBitmaps() { return true; }
  virtual bool ExportTurnMetafiles() { return true; }
  // The equation label of the item takes the item's text (its first 60
  // characters); only the label that carries the item's index.
  virtual void UpdateItemLabel(int itemIndex);
  // Black drawing on or off; the item layer is drawn again.
  virtual void ToggleMonochrome();
  // The anchor lines of a point item to the axes, drawn before its dot; the
  // 2D and 3D windows draw them (with DrawSampledCurve2D/3D).
  virtual void DrawGuideLines(TDC& dc, int16_t itemIndex, const TPen& solid, const TPen& dotted, const TPen& wide,
                              PenSpec itemPen) {}

  // ---- overrides ------------------------------------------------------------------
  void Destroy(int retVal = 0) override;
  // The shade and region lists go with the document.
  void ClearDocument() override;
  void UpdateMenuChecks(bool redraw) override;
  void EndDeviceOutput() override;
  bool RenderToPrinter(TDC& dc) override;
  bool RenderToBitmap(TDC& dc) override;
  void RenderToMetafile(TDC& dc) override;
  int ScanParameterLetters(char* text) override;
  void DrawTeXBody(TDC& dc, int frame) override;
  void DrawEPSBody(TDC& dc, int frame) override;
  void DrawSVGBody(TDC& dc, int frame) override;
  void DrawBMPFrame() override;
  bool ExportBMPFrames() override;
  bool ExportEPSFrames() override;
  bool ExportTeXFrames() override;
  bool ExportSVGFrames() override;
  bool ExportEMFFrames() override;

  // Window-anchored labels of all three lists keep their place on the screen.
  void RescaleLabels(LdVec2 newHalf, LdVec2 oldHalf) override;
  // A point item's point; the view centre for any other index.
  LdVec2 ItemAnchorPoint(int index) override;
  // False only for an existing hidden item.
  bool LinkedItemShown(int index) override;
  // The mouse modes (mouse_modes.cpp).
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;

  // ---- parameter animation (parameter_animation.cpp) -----------------------------
  // Parameter i is animated with p when i is p or both are linked; first
  // and last are the lowest and highest animated index.
  void SelectAnimatedParams(bool selected[kLinkedParameterCount], int& first, int p, int& last) const;
  // Every animated parameter takes a step per frame until S; bounce turns
  // at the ends, else it wraps. With RealTimeAnimation, @ follows the clock
  // and stops at stopValue when stopAtValue.
  void AutoAnimateParams(int p, bool bounce, bool stopAtValue, long double stopValue);
  // Parameter p alone over L + 0 .. L + n in whole steps.
  void AutoAnimateIntegerParam(int p, bool bounce, int n);
  // Renders up to lastFrame + 1 frames into memory, then plays them until S;
  // the parameters are back afterwards.
  void AutoAnimateFrames(int p, bool bounce, int lastFrame);
  // The frame pool of the animations that draw their frames first: up to
  // count bitmaps of the drawing area, ending at the first that cannot be
  // made or would pass the drawing-memory budget.
  std::vector<std::unique_ptr<TBitmap>> MakeAnimationFrames(int count);
  // Plays frames 0 .. n on window (through frame) from frame 0 until S, or
  // Ctrl with ctrlEnds: space reverses, L adds 5 to delay and R takes 5 off
  // while it is above 5; bounce turns at the ends, else it wraps.
  void PlayAnimationFrames(TDC& window, TMemoryDC& frame, const std::vector<std::unique_ptr<TBitmap>>& frames, int n,
                           bool bounce, int32_t& delay, bool ctrlEnds);
  // The animations change the parameters without ParameterChanged: after
  // each frame of a live animation (live set), and when a frame sequence
  // has put the values back, with the letters it moved marked. Windows that
  // pass their parameters on hook in here.
  virtual void AnimatedParametersMoved(const bool moved[kLinkedParameterCount], bool live) {}

  // ---- small services --------------------------------------------------------------
  // A new shading mode (891 opaque, 892 not-XOR, 893 XOR) marks the
  // document modified; filled shades are drawn again.
  void SetShadeMode(uint16_t mode);
  // The lowest index whose kind is one of the seven and whose opt26 is not
  // negative; -1 when none.
  int FindItemOfTypes(uint16_t k1, uint16_t k2, uint16_t k3, uint16_t k4, uint16_t k5, uint16_t k6,
                      uint16_t k7) const;
  // The letters A..W in a list or combo box, entry index chosen.
  template <class Box>
  static void FillParameterLetters(Box& box, int index) {
    box.ClearList();
    for (char c = 'A'; c <= 'W'; ++c) {
      const char letter[2] = {c, 0};
      box.AddString(letter);
    }
    box.SetSelIndex(index);
  }

  // ---- commands ------------------------------------------------------------------------
  template <int Mode>
  void CmMouseMode() {
    SetMouseMode(Mode);
  }
  void CmParameterHelp();
  void CmUserFunctions() { ShowFunctionDialog(); }
  void CmLinkedParameters();
  void CmInventorySize();
  void CmToggleStrobe();
  void CmStrobeInterval();
  void CmPointSize();
  void CmFieldOfView();

  // ---- fields --------------------------------------------------------------------------
  // A set flag puts the parameter into the group the animation moves together.
  uint8_t LinkedParameters[kLinkedParameterCount] = {};
  // The parameters a frame sequence steps, set by ScanParameterLetters.
  uint8_t FrameParameters[kFrameParameterCount] = {};
  int16_t DefaultTableSteps = 50;  // new items' table step count
  // Shading (the lists themselves are the base's Shades and Regions).
  uint8_t ShadeIntersection = 0;
  uint8_t FilledShading = 0;
  uint16_t ShadeMode = 891;
  int16_t DotStep = 3;
  // Set by the item editor before it asks for a colour; the 3D window's
  // colour pick reads and clears it.
  uint8_t EditorColourRequest = 0;
  long double ClickZoomFactor = 0.1L;
  // The document reader asks the next paint to announce the new inventory.
  uint8_t InventoryNoticePending = 0;
  // Set by the level-1 layer's command 831.
  uint8_t EvaluateParameters = 0;
  // The switches of the 3D windows (in Camera) are checked here for every
  // window kind.
  // 116 follows AxisNamesShown.
  // The animation: the continuous step's factor, the frames' busy-wait
  // units, the slides of each parameter, the real-time mode of @ (for one
  // animation) and whether its step was measured.
  long double SpeedFactor = 1.0L;
  int32_t FrameDelay = 150;
  int32_t SlideCounts[kSlideCountEntries];
  uint8_t RealTimeAnimation = 0;
  uint8_t Calibrated = 0;

 private:
  // The frame loop of every output: frame k through write, the marked
  // parameters stepped between frames; turn the turning variant.
  template <class Write, class Turn>
  bool RunFrameExport(int32_t count, Write write, Turn turn);
  void FreeShadesAndRegions();
  // One animation frame on dc; the drawing's result (83: stopped by S).
  int DrawAnimationFrame(TDC& dc, int p, bool overlaysAfterStop, bool companions);
  // The key that steers an animation; a window event counts as S.
  int AnimationKey();
  // P shows the overlays on the frame and waits for P again; false when a
  // window event ended the pause (the animation ends too).
  bool PauseAnimation(TDC& window, TDC& frame);

  DECLARE_RESPONSE_TABLE(TPlot0Win);
};

// The equation label of the inventory's last item, appended to the
// equation labels; the label that was last before (null when none). Every
// operation that appends an item calls it right after.
TextLabel* AddItemLabel(TPlot0Win* w);
// Drags the label, then the picture, under point (modes 123, 124, 129).
void DragLabelOrPicture(TPlot0Win* w, TPoint* point);

// The axis-group code of a letter list: for X, Y, Z, R, T, P the group (1
// before the first "/", 2 up to the second, 3 after it) that last holds
// it, as base-4 digits from the lowest. The text is upper-cased in place and
// its blanks removed.
uint16_t EncodeAxisGroups(char* text);
// The letters back, groups apart by "/"; out holds at least 9 bytes.
void DecodeAxisGroups(int code, char* out);
// The web diagram's iterates of an explicit item: out[0] the start (the
// parameter opt24 names, 1..23, or else aux[15]), then opt34 images (less
// the 30000 the mapper's domain window adds to an item it excludes) under
// tree[1]. False when an evaluation failed or the steps do not fit
// capacity; out holds what was computed, *computed (when given) how many.
bool ComputeWebIterates(TPlot0Win& w, long double* out, int capacity, int itemIndex, int* computed = nullptr);
// A typed decimal: leading blanks and a sign, the digits up to the first
// other character (0 when none), saturated to the int range.
int ReadDecimal(const char* text);
