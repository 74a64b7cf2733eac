// The layer that makes a plot window three-dimensional: dimension 3, the
// projected coordinate mode, the 3D menu and defaults file, the 3D
// settings in the settings block, the clearing of a document, and the
// slots through which a 3D window opens and closes its companion windows.
// The base of the 3D window proper, the level-curve window and the
// stereogram window.
//
// Files: plot_q_win.cpp (this class), plot_q_settings.cpp (the settings
// block).
#pragma once

#include <cstdint>

#include "services/tools/plot111_win.h"

inline constexpr int kPlot3DocumentKind = 961;
inline constexpr int kProgramFormatVersion3D = 55;

class TPlotQWin : public TPlot111Win {
 public:
  TPlotQWin(TWindow* parent, const char* title);

  // ---- operations this layer introduces, in slot order ------------------------------
  // The companions of the 3D window; here there are none. The level
  // window on an item at a level of an axis (24..26), with the item's
  // search switches; false when it could not be had.
  virtual bool OpenLevelWindow(int16_t item, int16_t axis, long double level, bool slow, bool untilS, bool now,
                               bool currentOnly) {
    return false;
  }
  virtual void CloseLevelWindow() {}
  // The intersection window on an intersection item with its search
  // switches; false when it could not be had.
  virtual bool OpenIntersectionWindow(int16_t item, bool now, bool untilS, bool slow) { return false; }
  virtual void CloseIntersectionWindow() {}
  virtual void ShowStereogramWindow() {}
  // The level window recomputes its angle.
  virtual void AngleChanged() {}
  virtual void CloseStereogramWindow() {}

  // ---- overrides ---------------------------------------------------------------------
  // Adds 777, the polar double integral, right below 774 in "&Um".
  void SetupWindow() override;
  void PackWindowSettings() override;
  // Only after the defaults file was read; each entry into its range.
  void UnpackWindowSettings() override;
  void ClearDocument() override;
  void Destroy(int retVal = 0) override;

  // "kurvata3 v." and the format version; the frame gives the version after
  // construction, so set-up writes it again.
  void UpdateMetafileDescription();

  // Set when the defaults say the axes were shown: they come on at the
  // first item edit.
  uint8_t DeferredAxes = 0;
  // Every finished slice is copied to the screen at once.
  uint8_t ProgressiveDrawing = 0;
};

// The text of 777 from the text of 774: cut before its first "f(" and
// completed with "f(r,t) r dr dt ...", else " r dr dt" after the whole
// text. out holds at least 64 bytes.
void PolarIntegralMenuText(const char* text774, char* out, size_t cap);
// Appends a point item at (x, y, z), compiled, labelled and drawn; nothing
// on a full inventory.
void AddPoint3D(TPlotQWin& w, long double x, long double y, long double z);
// The window's overlay drawn at once.
void RedrawNow(TPlotWin& w);
