// The picture layer of the plot windows: pasted pictures and the metafile
// copy and export.
//
// Files: dvk_winm.cpp (construction), emf_export.cpp (the clipboard copy,
// the metafile recording and the metafile frames).
#pragma once

#include <cstdint>

#include "graph/dvk_wint.h"

class TDvkWinm : public TDvkWint {
 public:
  TDvkWinm(TWindow* parent, const char* title);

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

  int32_t EmfFrameCount = 1;
  char EmfBaseName[256] = "";   // folder and name, without ".emf"
  char EmfParameterText[41] = "";
  uint8_t HighResEmf = 0;       // record at nine times the screen's resolution
  // The application part of the metafiles' description, set by each
  // window class: program name, " v." and the document version.
  char MetafileDescription[50] = "";

  DECLARE_RESPONSE_TABLE(TDvkWinm);
};
