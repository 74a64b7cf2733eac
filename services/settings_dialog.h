// The modeless settings dialog of a plot window ("configurações"): five
// pages ("cores", "fontes", "espessura", "tolerâncias", "outros") of
// controls that write straight into the window's fields, with no OK step.
// Every window kind has its own template; all hold the same controls
// without texts, and a table per kind labels them and puts each on its
// page.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TPlot01Win;

// The window kinds, in the order in which their flags are tested.
enum class SettingsKind : uint8_t { Plain2D, Domain, Space, Range, Log, Game, Time, Level, Stereo };

inline constexpr int kSettingsControlCount = 65;
inline constexpr int kSettingsPageCount = 5;
inline constexpr int kColourTargetCount = 7;
inline constexpr int kFontTargetCount = 6;

// One record per window kind.
struct SettingsKindTable {
  const char* templateName;
  // Per entry of SettingsControlIds(): its label's string id (0: none) and
  // its page (0..4; 9 never shown; frames, page radios and "fechar" have
  // their own rules).
  int16_t labels[kSettingsControlCount];
  int8_t pages[kSettingsControlCount];
  int8_t colourIndices[kColourTargetCount];
};

// The ids of the 65 controls, in the tables' order.
const int* SettingsControlIds();
// The kind a window's flags choose; a later match replaces an earlier one.
SettingsKind SettingsKindOf(const TPlot01Win& window);
const SettingsKindTable& SettingsTableOf(SettingsKind kind);

class TSettDlg : public TDlg {
 public:
  TSettDlg(TPlot01Win* window, const char* templateName, int32_t* rememberedPos);

  void SetupWindow() override;
  // Moves the dialog's top-left corner to the screen point and shows it.
  void ShowAt(int x, int y);
  // Ends the filling state, shows the dialog and its page, refills it.
  void Refresh();
  // Every control from the window, and the caption.
  void FillFromWindow();
  // "fechar", Escape and the close box hide it.
  void CmCancel() override { HideDialog(); }
  void CmOk() override {}

  // A control's page in this dialog's kind (9: never shown, -1 always).
  int PageOf(int id) const;
  TControl* Control(int id) const;

  TPlot01Win* Window;
  // The window kind's flags, taken at construction.
  bool Plain2D, Space, Domain, RangeOrLog, Log, Game, Time, Level, Stereo, Phase;
  SettingsKind Kind;
  const SettingsKindTable* Table;
  // While set, every control handler does nothing.
  bool Filling = true;
  int Page = 1;
  int FontTarget = 0;
  int ColourTarget = 0;
  // Clicks kept while a font chooser is open; -1 when none.
  int PendingPage = -1;
  int PendingFontTarget = -1;

 private:
  TControl* Controls[kSettingsControlCount] = {};

  void Label();
  void ShowPage();
  bool FontChooserOpen() const;
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  void CheckOnly(int first, int last, int id);
  int ReadInteger(int id, int chars) const;
  void RedrawLayer(int layer);
  // The window's fields as the combos and edits show them.
  void FillCombo(int id, int index);

  void ChoosePage(int page, int radio);
  void ChooseFontTarget(int target);
  void ChooseColourTarget(int target);
  template <int K>
  void CmPage() {
    ChoosePage(K, 221 + K);
  }
  template <int T>
  void CmFontTarget() {
    ChooseFontTarget(T);
  }
  template <int T>
  void CmColourTarget() {
    ChooseColourTarget(T);
  }
  void CmBoxColour();
  template <int Mode>
  void CmShading() {
    ShadingChosen(Mode);
  }
  void ShadingChosen(int mode);
  void CmEditFont();
  void CmComboChanged(int id);
  template <int Id>
  void CmCombo() {
    CmComboChanged(Id);
  }
  template <int Id>
  void CmCheck() {
    CheckToggled(Id);
  }
  void CheckToggled(int id);
  void CmNullVectorTolerance() { ReadPixelTolerance(211); }
  void CmLoopTolerance() { ReadPixelTolerance(212); }
  void ReadPixelTolerance(int editId);
  void CmPlanarity();

  DECLARE_RESPONSE_TABLE(TSettDlg);
};
