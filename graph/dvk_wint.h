// The text-label layer of the plot windows: mouse texts, evaluated texts
// and equation labels on the graph.
//
// Files: text_labels.cpp (records, lists, anchors, commands, life cycle),
// text_label_codec.cpp (the document blocks), text_label_drawing.cpp
// (drawing, PicTeX lines, hit test, drag), equation_labels.cpp (the Home
// layout and the view changes), eval_texts.cpp (the evaluated-text store),
// eval_text_codec.cpp (its stored record), mouse_texts.cpp (making and
// editing labels with the mouse), text_dialog.cpp (their dialog).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graph/grid_win.h"
#include "platform/gdi_objects.h"
#include "shell/helpers.h"

class TListBox;

inline constexpr int kLinkTargetCount = 8000;

// Anchors of a label: its x and y are offsets from the view centre, world
// coordinates, or offsets from the anchor point of item k >= 0.
inline constexpr int16_t AnchorWindow = -2;
inline constexpr int16_t AnchorFree = -1;
// An evaluated-text link is this plus the record's number.
inline constexpr int16_t EvalLinkBase = 1000;

inline constexpr int kTextLabelTextSize = 61;
// The stored record.
inline constexpr int kTextLabelBytes = 179;
// The style holds the point size and this when the label hides with its point.
inline constexpr int16_t kHideWithPointFlag = 100;
// What LabelText may fill, terminator included.
inline constexpr int kLabelTextBufferSize = 1024;

struct TextLabel {
  int16_t index = 0;
  uint8_t transparent = 0;
  char text[kTextLabelTextSize] = {};
  ColorRef colour = 0;
  long double x = 0.0L;       // top-left corner, relative to the anchor
  long double right = 0.0L;   // absolute, as last drawn on the screen
  long double bottom = 0.0L;
  long double y = 0.0L;
  LOGFONT font;
  int16_t style = 0;
  TextLabel* next = nullptr;
  int16_t anchor = AnchorFree;
  uint8_t shown = 1;
  int16_t evalLink = -1;
};

// ---- list operations ------------------------------------------------------------
// The last shown label, or with all the last one; null when none qualifies.
TextLabel* LastTextLabel(TextLabel* list, bool all);
void RenumberTextLabels(TextLabel* list, int start);
int CountTextLabels(const TextLabel* list);
// Follows up to n links; null past the end.
TextLabel* NthTextLabel(TextLabel* list, int n);
// Follows n links of a list known to be long enough; the head for n < 1.
TextLabel* NthTextLabelUnchecked(TextLabel* list, int n);
// The label before the first one whose index is not below index; null when
// that is the head or no label qualifies.
TextLabel* TextLabelBefore(TextLabel* list, int index);
TextLabel* CopyTextLabelList(const TextLabel* list);
void FreeTextLabelList(TextLabel* list);
// Unlinks and frees the first label whose index is not below index and
// renumbers from 0; the new head. No such label changes nothing.
TextLabel* RemoveTextLabel(TextLabel* list, int index);
void ClearLabelEvalLinks(TextLabel* list);
int TextLabelPointSize(const TextLabel& label);
// tenths / 10, kept within 1..99, the hide flag kept.
void SetTextLabelPointSize(TextLabel* label, int tenths);
void SetHideWithPoint(TextLabel* label, bool flag);
bool HidesWithPoint(const TextLabel& label);
// Each list takes the opposite of its head's shown flag, for every label.
void ToggleTextLabelsShown(TextLabel* list);
// Multiplies the offsets of window-anchored labels by the ratio of the half
// extents; a zero or non-finite old extent leaves them.
void RescaleWindowAnchoredLabels(TextLabel* list, LdVec2 newHalf, LdVec2 oldHalf);

// The record's stored form, field by field. The text is taken as stored; a
// text without a terminator is cut to 60 bytes at a character boundary.
void TextLabelToBytes(const TextLabel& label, uint8_t out[kTextLabelBytes]);
void TextLabelFromBytes(const uint8_t in[kTextLabelBytes], TextLabel* label);


// ---- evaluated texts --------------------------------------------------------------
// Up to three formula lines and a name line; the plot windows compute the
// shown text of an evaluated-text label from its record each time it is drawn.
inline constexpr int kEvalTextRecordBytes = 81;
inline constexpr int kEvalTextSize = 256;
inline constexpr int kEvalTextLines = 4;
inline constexpr int kEvalTextNameLine = 3;
inline constexpr int kEvalFlagName = 3;
inline constexpr int kEvalFlagExpressions = 4;
inline constexpr int kEvalTextMaxDecimals = 15;
inline constexpr int kEvalTextGrowth = 20;

struct EvalTextRecord {
  char texts[kEvalTextLines][kEvalTextSize] = {};
  // 0..2: line i is evaluated; kEvalFlagName, kEvalFlagExpressions.
  uint8_t flags[5] = {};
  int32_t count = 0;
  // Windows-1252 code that replaces each '-' of the shown expressions; 0 none.
  int32_t dash = 0;
  int32_t decimals[3] = {};
  int32_t reserved[10] = {};
};

// "0" in the four lines, line 0 evaluated, decimals 3.
void InitEvalTextRecord(EvalTextRecord* record);
// Everything but the texts; count recounted, decimals kept within 0..15.
void CopyEvalTextOptions(EvalTextRecord* destination, const EvalTextRecord& source);
int CountEvalFlags(const EvalTextRecord& record);
// The stored form: the text pointers as zero bytes, then the options. Reading
// takes the options only; the texts follow the record in a document.
// Every '-' of text becomes Windows-1252 character code (1..255).
std::string ReplaceHyphensWith(const std::string& text, int code);
// The shown text of a record: the name line, then the flagged lines' values,
// with their expressions when asked. evaluate gives 0 and the value of a
// formula, or an error code. Cut at a character boundary to cap - 1 bytes.
using EvalTextEvaluator = int (*)(void* context, const char* formula, long double* value);
// The pieces of text between '~', alternately literal and evaluated (the
// first literal with startLiteral); an evaluated piece shows its value with
// the decimals (0..15), or "?" when evaluate fails.
std::string FormatEvalPieces(const char* text, bool startLiteral, int decimals, EvalTextEvaluator evaluate,
                             void* context);
void ComposeEvalText(const EvalTextRecord& record, EvalTextEvaluator evaluate, void* context, char* out, size_t cap);
void EvalTextRecordToBytes(const EvalTextRecord& record, uint8_t out[kEvalTextRecordBytes]);
void EvalTextRecordFromBytes(const uint8_t in[kEvalTextRecordBytes], EvalTextRecord* record);

class TDvkWint : public TGridWin {
 public:
  TDvkWint(TWindow* parent, const char* title);
  ~TDvkWint() override;

  // The layer the labels are drawn on, the top one: invalidating it
  // repaints them over the cached item layer.
  static constexpr int LabelLayerLevel = kTopLayer;

  // ---- the layer's virtual operations ----------------------------------------------
  // Fills LinkTargets and the dialog's item list, selecting the entry of
  // anchor; here nothing.
  virtual int ListPointItems(TListBox* list, int anchor) { return 0; }
  // The mouse texts' window offsets after a change of half extents.
  virtual void RescaleLabels(LdVec2 newHalf, LdVec2 oldHalf);
  // The world point labels linked to item index follow.
  virtual LdVec2 ItemAnchorPoint(int index) { return LdVec2{0.0L, 0.0L}; }
  // False only for an existing hidden item.
  virtual bool LinkedItemShown(int index) { return true; }
  // The shown text of a label into out (cap bytes): here its own text.
  virtual void LabelText(const TextLabel& label, char* out, size_t cap);
  // Copies record link - EvalLinkBase into out; false for a link to none.
  virtual bool GetEvalText(EvalTextRecord* out, int link) { return false; }
  // Checks (validate) or stores the record; an error code, 0 on success.
  virtual int SetEvalText(const EvalTextRecord& record, int16_t* link, bool validate) { return 0; }
  virtual void HomeEquations();

  // ---- anchors --------------------------------------------------------------------
  void AddLabelAnchor(TextLabel* label);
  void SubtractLabelAnchor(TextLabel* label);
  // Window-anchored labels outside the view, shown or not, back into its
  // top-left corner, one below the other.
  void RecoverWindowLabels(TextLabel* list);

  // ---- document blocks ---------------------------------------------------------------
  // The count, then each record; false when a write failed.
  bool WriteTextLabels(const TextLabel* list);
  // A new list; a block cut short keeps its whole records and sets
  // DocumentDamaged. Without keepHidden every label is shown.
  TextLabel* ReadTextLabels(bool keepHidden);

  // ---- drawing, PicTeX lines, hit test, drag -------------------------------------------
  void DrawTextLabels(TDC& dc, TextLabel* list, bool forceTransparent, bool texFlag, int16_t backgroundSlot,
                      int16_t fontIndex);
  void DrawTextLabel(TDC& dc, TextLabel* label, char* text, bool forceTransparent, ColorRef background,
                     int16_t fontIndex);
  void WriteTeXLabels(TextLabel* list, bool texFlag);
  // The first shown label under point, with the point's offset from its
  // corner and its pixel size.
  TextLabel* HitTextLabel(TPoint point, TPoint* offset, TSize* size, TextLabel* list);
  // Drags the outline with the mouse; point becomes its new top-left pixel
  // (the old one when released outside the drawing area).
  void DragRotatedBox(TPoint* point, TPoint offset, TSize size, int32_t escapement);
  bool DragTextLabel(TPoint point, TextLabel* list);
  // The label colour of item index, or fallback when the window has none.
  ColorRef ItemColourOr(int index, ColorRef fallback) const;
  // Entries of ItemColours; the plot-window layer keeps it.
  virtual int ItemColourCount() const { return 0; }

  // ---- view operations that keep window labels in place ----------------------------------
  void PreviousView() override;
  void SetViewCentre(LdVec2 centre, long double halfWidth) override;
  void SetViewBox(long double cx, long double cy, long double hx, long double hy, bool box) override;
  void RestoreDefaultView() override;

  // ---- commands ---------------------------------------------------------------------
  bool HasMouseTexts() const { return MouseTextList || EvalTextList; }
  void DeleteTextsCommand();
  void HomeEquationsCommand() { HomeEquations(); }
  void ToggleTextsCommand();
  void CeDeleteTexts(TCommandEnabler& ce) { ce.Enable(HasMouseTexts()); }
  void CeHomeEquations(TCommandEnabler& ce) { ce.Enable(EquationLabelList != nullptr); }
  void CeToggleTexts(TCommandEnabler& ce) { ce.Enable(HasMouseTexts()); }
  void FreeMouseTexts();
  void FreeEquationLabels();
  // The evaluated-text records: n > 0 sets up n + 1 fresh ones, -1 frees them.
  void AllocEvalTexts(int n);
  // A full store gets kEvalTextGrowth more records, the used ones kept.
  void GrowEvalTexts();
  // The record of an evaluated-text link; null for a link to none.
  EvalTextRecord* EvalTextRecordOf(int link);
  // A right click in the text modes: creates or edits the mouse text (mode
  // 129: the evaluated-text label) under point.
  void MouseText(TPoint point);
  void EvaluatedText(TPoint point);
  // A new label at a pixel point: empty text, free, no link, shown and
  // transparent left as they are.
  void InitTextLabel(TextLabel* label, TPoint point, int colourIndex, const LOGFONT& font, int16_t style);

  void Destroy(int retVal = 0) override;

  // ---- fields -----------------------------------------------------------------------
  TextLabel* MouseTextList = nullptr;
  TextLabel* EvalTextList = nullptr;
  TextLabel* EquationLabelList = nullptr;
  // Set by the plot-window layer: labels can be tied to items, and the label
  // dialog offers hiding a label with its point.
  uint8_t HasLinkTargets = 0;
  uint8_t OffersHideWithPoint = 0;
  // The item index of each entry of the label dialog's item list; it
  // starts with room for kLinkTargetCount and grows with the item list.
  std::vector<int16_t> LinkTargets = std::vector<int16_t>(kLinkTargetCount);
  // One label colour per inventory item, kept by the plot-window layer; null
  // in windows without items.
  ColorRef* ItemColours = nullptr;
  // The evaluated-text records 0..EvalTextLast; 0..EvalTextCurrent are in
  // use (a deleted label's record keeps its place until all are reset).
  std::vector<EvalTextRecord> EvalTexts;
  int32_t EvalTextCurrent = -1;
  int32_t EvalTextLast = -1;

  DECLARE_RESPONSE_TABLE(TDvkWint);
};
