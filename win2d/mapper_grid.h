// The grid dialog of the mapper's domain window ("MAPGRID"): the box and
// the division counts of the current grid kind, the two families shown or
// not, and their colours.
#pragma once

#include <cstdint>

#include "shell/generic_dialogs.h"

class TDom2Win;

class TMapGridDlg : public TDlg {
 public:
  TMapGridDlg(TDom2Win* window, const char* templateName);

  void SetupWindow() override;
  // OK: the typed box and counts are checked; with an error the error box
  // shows it and the dialog stays open with nothing changed.
  bool CanClose() override;

  // 0 without an error, else the error code; on success the values go
  // into the window's grid fields and grid items.
  int ReadAndStore();

  TDom2Win* Window;
  // The colour-table offset: 0 Cartesian, 5 polar.
  const int Offset;
  bool ColourEdited = false;

 private:
  void CmColours0();
  void CmColours1();
  void SetText(int id, const char* text);
  void SetValue(int id, long double v);
  bool Checked(int id) const;

  DECLARE_RESPONSE_TABLE(TMapGridDlg);
};
