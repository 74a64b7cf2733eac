// The picture layer of the plot windows: pasted pictures and the metafile
// copy and export.
//
// Files: dvk_winm.cpp (construction), emf_export.cpp (the clipboard copy,
// the metafile recording and the metafile frames), pasted_pictures.cpp (the
// pictures' list, paste, drag, drawing and document block),
// picture_dialog.cpp (the dialog of one picture).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/enh_metafile.h"

#include "graph/dvk_wint.h"

// One pasted picture, in paste order.
struct PictureNode {
  TEnhMetaFile metafile;
  int32_t index = 0;
  int32_t linkedItem = -1;  // the item it follows, -1 none
  uint8_t transparent = 1;  // drawn without a background rectangle
  // The world rectangle it fills; relative to the item's anchor while
  // linked.
  LdBox rect{};
  std::unique_ptr<PictureNode> next;
};

class TDvkWinm : public TDvkWint {
 public:
  TDvkWinm(TWindow* parent, const char* title);

  void Destroy(int retVal = 0) override;

  // ---- metafile copy and export (emf_export.cpp) --------------------------------
  // Records the picture into a metafile: into the file name, or onto the
  // clipboard when name is null. True when the file or the clipboard got
  // all of it; a file not written whole leaves the old one in place.
  bool RecordEmf(const char* name);
  // File dialog and frame prompt; false when the export is not to run.
  bool SetupEmfExport();
  // Frame k into its file: false when the user refused to overwrite it or
  // the file was not written.
  bool WriteEmfFrame(int k);
  // Draws the window's picture into the recording DC. Here nothing.
  virtual void RenderToMetafile(TDC&) {}
  // The frame loop; here nothing is written and the loop succeeds.
  virtual bool ExportEMFFrames() { return true; }
  // Enables the copy and the metafile export; not in this layer.
  virtual bool CanCopyPicture() { return false; }
  // Commands 311 and 370.
  void CmCopyPicture();
  void CmExportEmf();
  void CeCopyPicture(TCommandEnabler& ce) { ce.Enable(CanCopyPicture()); }

  // ---- pasted pictures (pasted_pictures.cpp) -----------------------------------
  void FreePictureList(std::unique_ptr<PictureNode>& list) { list.reset(); }
  // Unlinks the node from PictureList and frees it.
  void RemovePicture(const PictureNode* node);
  // The anchor of a linked node added to its rect, or taken off again.
  void PictureToAbsolute(PictureNode* node);
  void PictureToRelative(PictureNode* node);
  // The oldest picture whose screen rectangle holds p, with p's offset in
  // it and its size; null when none does.
  PictureNode* PictureAtPixel(TPoint p, TPoint* offset, TSize* size);
  // Pastes the clipboard's metafile with its top-left corner at p, at its
  // own size cut to the drawing area, proportions kept. Error 5 without a
  // metafile, 6 when its frame is under a pixel or the screen reports no
  // size; false then.
  bool PasteNewPicture(TPoint p);
  // A right click in the paste mode: the dialog of the picture under p,
  // else a new picture from the clipboard at p.
  void PastePicture(TPoint p);
  // Moves the picture under p with the mouse until the button is released;
  // false when there is none. The caller repaints.
  bool DragPicture(TPoint p);
  // Every picture, later ones over earlier ones; the background under the
  // opaque ones only on screen or when recordings carry backgrounds.
  void DrawPictures(TDC& dc);
  // The pictures block into DocFile; false when a write failed.
  bool WritePictures(const PictureNode* list);
  // A pictures block from DocFile into out. False when a count or a size
  // does not fit what is left of the file (out stays empty); a picture
  // whose bytes are not a sound metafile is left out.
  bool ReadPictures(std::unique_ptr<PictureNode>& out);

  std::unique_ptr<PictureNode> PictureList;

  int32_t EmfFrameCount = 1;
  char EmfBaseName[256] = "";   // folder and name, without ".emf"; "semnome" at first
  char EmfParameterText[41] = "";
  uint8_t HighResEmf = 0;       // record at nine times the screen's resolution
  // The application part of the metafiles' description, set by each
  // window class: program name, " v." and the document version.
  char MetafileDescription[50] = "";

  DECLARE_RESPONSE_TABLE(TDvkWinm);
};
