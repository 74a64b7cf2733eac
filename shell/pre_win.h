// The drawing-surface layer of every window that paints a picture: the
// palette and its grey levels, the fifteen colour roles, the drawing area,
// up to three cached picture layers and the background picture.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dc.h"
#include "platform/gdi_objects.h"
#include "shell/font_win.h"
#include "shell/palette.h"

inline constexpr int kColorRoleCount = 15;
inline constexpr int kLayerCount = 3;
// The cached layers: the top one holds the items plus labels, pictures and
// sketch; the item layer holds the grid, axes and items.
inline constexpr int kTopLayer = 0;
inline constexpr int kItemLayer = 1;
// The client area is never lower than this.
inline constexpr int kMinClientHeight = 40;

class TPreWin : public TFontWin {
 public:
  TPreWin(TWindow* parent, const char* title);
  ~TPreWin() override;

  void SetupWindow() override;

  // ---- operations the drawing classes override ---------------------------------
  // A colour role was edited (its change code); the plot windows drop and
  // repaint the layers it concerns.
  virtual void ColorChanged(int code) {}
  // Sets the menu's check marks from the window's flags, each layer its own
  // and then its base's; redraws the menu bar when asked.
  virtual void UpdateMenuChecks(bool redraw);
  // The background colour and, over it, the background picture.
  virtual void PaintBackground(TDC& dc);
  // Keeps the client area at least 40 pixels high, then marks the
  // background's layer out of date and repaints.
  void EvSize(unsigned sizeType, const TSize& size) override;
  // A palette entry of this window was edited.
  virtual void ColorEdited() {}
  // The background picture from PictureFileName: 0, 2 (missing) or 11
  // (unreadable).
  virtual int LoadBackgroundBitmap();

  // ---- palette and colours --------------------------------------------------------
  ColorRef PaletteColor(int index) const { return Palette[PaletteSlot(index)]; }
  // The grey of entry index (0..60; others as entry 0).
  ColorRef GreyOfIndex(int index) const;
  void ResetPalette();
  // The background colour (role 0).
  ColorRef BackgroundColor() const { return PaletteColor(ColourIndexTable[0]); }

  // ---- layers and the drawing area ----------------------------------------------------
  // Makes layers 0 .. level anew at the drawing-area size, all out of date,
  // paints the background into the highest and rebuilds the region.
  void RecreateLayers(int level, TDC& dc);
  // Copies layer min(level, 2) to dc at the drawing area, when it exists.
  void BlitLayer(int level, TDC& dc);
  // Marks one layer out of date: 2 for any level of 2 or more.
  void InvalidateLayers(int level);
  TRegion CreateDrawRegion() const;
  void ReadClientSize();
  // ReadClientSize; true when the size changed or a relayout was asked.
  bool UpdateClientSize();
  TBitmap* Layer(int k) { return k >= 0 && k < kLayerCount ? Layers[k].get() : nullptr; }

  // ---- background picture -------------------------------------------------------------
  void DeleteBackground();
  bool HasBackground() const { return BackgroundBitmap != nullptr; }
  // out (capacity cap) = name with the extension of its file name replaced
  // by "1.bmp" (curva.kv2 gives curva1.bmp); false, with out a plain copy,
  // when the file name has no extension.
  static bool MakeBitmapFileName(char* out, size_t cap, const char* name);
  // The base save, then the offer to save a pasted background picture
  // beside the document.
  bool SaveDocument() override;

  // Fills the rectangle with palette colour index, outlined in black when
  // selected.
  void DrawColorBox(TDC& dc, int left, int top, int right, int bottom, int16_t index, bool selected);

  // ---- fields -------------------------------------------------------------------------------
  bool LayerUpToDate[kLayerCount] = {false, false, false};
  bool RelayoutRequested = true;
  bool TransparentText = false;  // text in recorded metafiles keeps a transparent background
  bool EmfRecording = false;     // set by the metafile writer while it records
  int32_t ClientWidth = 11;      // the drawing area
  int32_t ClientHeight = 11;
  int32_t ClientWidth8 = 1;      // eighths of it, for the labels
  int32_t ClientHeight8 = 1;
  int16_t DrawOffsetX = 0;       // its top-left corner on the output
  int16_t DrawOffsetY = 0;
  uint16_t EmfScale = 1;         // line-thickness factor while a metafile is recorded
  int32_t LayerLevel = 0;        // the layer holding the background; 1 in the plot windows
  std::unique_ptr<TBitmap> Layers[kLayerCount];
  std::unique_ptr<TBitmap> BackgroundBitmap;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  char PictureFileName[256] = "";
  bool PictureFromFile = false;  // read from its file (a pasted one is not)
  TRegion DrawRegion;
  int16_t ColourIndexTable[kColorRoleCount];
  int32_t ChangeCodes[kColorRoleCount];
  int32_t CaptionIds[kColorRoleCount] = {};
  bool PaletteDevice = false;
  ColorRef Palette[kPaletteSize];
  int16_t GreyLevels[kPaletteSize];

 private:
  void CmOpenBackground();
  void CmPasteBackground();
  void CeBackgroundOnClipboard(TCommandEnabler& ce);
  void CmDropBackground();
  void CeHasBackground(TCommandEnabler& ce);
  void CmTransparentText();
  // After a new background: its layer, a repaint and the menu checks.
  void BackgroundChanged();

  DECLARE_RESPONSE_TABLE(TPreWin);
};

// Recomputes the window's grey levels from its palette.
void ComputeGreyLevels(TPreWin* window);
