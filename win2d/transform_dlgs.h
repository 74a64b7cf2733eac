// The reflection, rotation and translation dialogs of the 2D window
// ("REFLECT", "ROTATE", "TRANSLATE"): formula texts for the transform, the
// chosen item (with every other item of its group), and "desfazer" for
// the last copy this kind of dialog made.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "items/item_pickers.h"

class TButton;
class TCheckBox;
class TEdit;
class TPlotCWin;
class TRadioButton;
class TStatic;

class TTransformDlg : public TComboDlg {
 public:
  // undoCodes: the derived codes whose last item "desfazer" removes.
  TTransformDlg(TPlotCWin& window, const char* templateName, const int16_t* kinds,
                std::initializer_list<int16_t> undoCodes);

  void SetupWindow() override;
  void RefreshFromWindow() override;
  virtual void ShowDefaults() = 0;

  // The chosen item and, when it carries the group mark, every other
  // marked item of the list, in list order; -1 ends it.
  std::vector<int16_t> ItemsToTransform() const;
  bool LastItemIsOurs() const;
  void UpdateUndo();
  void CmUndo();
  std::string EditText(TEdit& edit) const;
  void Transform(int16_t code, const char* t1, const char* t2, const char* t3, bool showLine);

  TPlotCWin& Plot;
  TEdit* Edit1;
  TEdit* Edit2;
  TEdit* Edit3;
  TCheckBox* AxesBox;
  TButton* UndoButton;
  std::vector<int16_t> UndoCodes;

  DECLARE_RESPONSE_TABLE(TTransformDlg);
};

class TReflDlg : public TTransformDlg {
 public:
  explicit TReflDlg(TPlotCWin& window);
  void ShowDefaults() override;
  void MirrorChosen();
  void CmReflect();

  TRadioButton* Mirrors[4];
  TCheckBox* LineBox;

  DECLARE_RESPONSE_TABLE(TReflDlg);
};

class TRotaDlg : public TTransformDlg {
 public:
  explicit TRotaDlg(TPlotCWin& window);
  void ShowDefaults() override;
  void CmRotate();

  TRadioButton* HalfTurn;
  TRadioButton* Angle;

  DECLARE_RESPONSE_TABLE(TRotaDlg);
};

class TTranDlg : public TTransformDlg {
 public:
  explicit TTranDlg(TPlotCWin& window);
  void ShowDefaults() override;
  void CmTranslate();

  TStatic* ThirdLabel;

  DECLARE_RESPONSE_TABLE(TTranDlg);
};
