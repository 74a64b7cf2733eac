// The table window of a plot window: a text window that shows a table of
// values of one item at a time (the builders by kind are in
// table_layouts.cpp). A table holds up to a million characters in one
// buffer; the edit control shows one section of it at a time, at most
// 30000 characters cut at a row's end, and the "Seção" menu moves between
// them. What the user types into a section stays in the control: saving
// writes it, the table itself only changes when it is rebuilt or a file
// is opened. Before a rebuild or another section replaces a changed
// section, the user is asked whether to save it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "shell/text_win.h"
#include "traject/table_rows.h"

class TPlot0Win;
struct OrbitRecord;
struct PlotItem;

inline constexpr size_t kTableBufferSize = kTableTextLimit + 1;
inline constexpr size_t kTableSectionLength = 30000;
inline constexpr int kTableSectionEntries = 51;
// The highest step count a table keeps (the item stores it in 16 bits).
inline constexpr int kMaxTableSteps = 32767;

// The kinds whose table is one trajectory of the item at a time.
bool IsTrajectoryKind(uint16_t kind);

class TTableWin : public TTextWin {
 public:
  // Made hidden by its plot window, which outlives it.
  explicit TTableWin(TPlot0Win* plotWin);
  ~TTableWin() override;

  // ---- overrides, in slot order ---------------------------------------------------------
  // The text window's set-up; the table shows in the desktop's fixed-pitch
  // font.
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // Columns are decimals + 5 wide, whatever the dialog set; then the table
  // anew.
  void NumberFormatChanged() override;
  // The current section into the control, not undoable, unmodified, at its
  // first line.
  void ShowText() override;
  // The control's edits stay in the control (the table is the builders').
  void ReadControlText() override {}
  // The font chosen (or a new one of the font table); what the control
  // shows stays, edits included.
  void ApplyFont() override;
  // A file opened replaces the table (at most 64000 characters) and is
  // shown from its first section.
  int ReadDocument() override;

  // ---- the item shown -------------------------------------------------------------------
  // The item and, for a trajectory kind, the position of its trajectory in
  // the item's list (0 the head); both are looked up when used, so an item
  // or trajectory edited or deleted meanwhile cannot be followed.
  void SelectItem(int itemIndex, int trajectoryPosition = 0);
  // The same with a trajectory of the item's list (null: its head).
  void SelectTrajectory(int itemIndex, const OrbitRecord* trajectory);
  // The current item, or null when the index is no item any more.
  PlotItem* CurrentItem() const;
  // The current trajectory, or null.
  OrbitRecord* CurrentTrajectory() const;

  // Rebuilds the table of the current item and shows its first section;
  // the caption and the "Seção" menu follow. Nothing when the user keeps a
  // changed section.
  void BuildTableForItem();
  // The next trajectory of the item, else the next item (from the last to
  // item 0).
  void AdvanceTableItem();
  bool HasNoTable() const;
  // The item's table has a range and step count of its own (command 758).
  bool HasParameters() const;
  // Sections: every one but the last at most 30000 characters, ending at a
  // line end when there is one within them, else at a character start;
  // never more than 51.
  void SplitTableSections();
  void UpdateTableCaption();
  // The start of section k and its length.
  size_t SectionStart(int k) const { return SectionStarts[k]; }
  size_t SectionLength(int k) const;

  // ---- commands ---------------------------------------------------------------------------
  void CmNextExample();
  void CmParameters();
  void CeParameters(TCommandEnabler& ce);
  void CmSectionBack();
  void CeSectionBack(TCommandEnabler& ce) { ce.Enable(CurrentSection > 0); }
  void CmSectionJump();
  void CeSectionJump(TCommandEnabler& ce) { ce.Enable(LastSection > 0); }
  void CmSectionForward();
  void CeSectionForward(TCommandEnabler& ce) { ce.Enable(CurrentSection < LastSection); }
  void CmTableHelp();

  // ---- fields ------------------------------------------------------------------------------
  TPlot0Win* PlotWin;
  int16_t ItemIndex = 0;
  uint16_t ItemKind = 0;
  int32_t TrajectoryPosition = -1;  // -1: none
  size_t SectionStarts[kTableSectionEntries] = {};
  int32_t CurrentSection = 0;
  int32_t LastSection = 0;
  // The table text: the window's text buffer.
  std::unique_ptr<char[]> TableBuffer;
  TableText Table;

 private:
  void ShowSection(int k);
  void UpdateSectionMenu();

  DECLARE_RESPONSE_TABLE(TTableWin);
};

// ---- the builders of the tables, by kind (table_layouts.cpp) ----------------------------
// Each writes the whole table text of the window's current item anew and
// then splits and shows it.
void BuildTrajectoryTable(TTableWin& t);
void BuildIntrinsicTable(TTableWin& t);
void BuildIntegralCurveTable(TTableWin& t);
void BuildOrbitSystemTable(TTableWin& t);
void BuildWebTable(TTableWin& t);
void BuildFunctionTable(TTableWin& t);
void BuildSurfaceTable(TTableWin& t);
void BuildSpaceCurveTable(TTableWin& t);
// The header line of the kind's column names; the text is emptied first.
void WriteTableHeader(TTableWin& t);
