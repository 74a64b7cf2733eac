// The modal editor of one point's coordinates ("LAGPT"): the 2D tools and
// the level window's point tool use it.
#pragma once

#include <cstdint>

#include "shell/generic_dialogs.h"
#include "shell/ldvec.h"

class TButton;
class TDvkWing;
class TEdit;

// Ends with 1 (the point replaced), 2 (untouched) or 999 ("apagar": the
// point untouched, the caller deletes it).
class TEditCoorDlg : public TDlg {
 public:
  static constexpr int kDeletePoint = 999;

  TEditCoorDlg(TDvkWing& window, const char* templateName, LdVec2& point, bool deleteButton, bool inView);

  void SetupWindow() override;
  bool CanClose() override;
  void CmDelete();

  TDvkWing& Window;
  LdVec2& Point;
  uint8_t DeleteButton;
  uint8_t InView;
  TEdit* XEdit;
  TEdit* YEdit;
  TButton* DeletePoint;

  DECLARE_RESPONSE_TABLE(TEditCoorDlg);
};
