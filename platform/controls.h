// Controls of dialogs, bound by id to the controls their template made
// (platform/dialog.h). A control object is constructed with its dialog as
// parent, usually in the dialog's constructor; it binds when the dialog is
// created (or at once when the dialog already exists). A control whose id
// the template lacks stays unbound: its operations do nothing and its
// queries give empty values.
//
// Texts are UTF-8. Every text copied into a caller's buffer is cut to the
// buffer's capacity (terminator included) at a character boundary.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

class TFont;

class TControl : public TWindow {
 public:
  TControl(TWindow* parent, int id);
  ~TControl() override;
  int GetId() const { return id_; }
  // Binds to the dialog's control; false when there is none with this id.
  bool Create() override;
  // Destroying a control takes its desktop control away with it.
  void Destroy(int retVal = 0) override;
  bool IsBound() const { return GetHandle() != 0; }

  void SetText(const char* text);
  // Copies the text into buf (capacity cap); returns its length.
  int GetText(char* buf, int cap) const;
  std::string GetText() const;
  int GetTextLen() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  // Show(SW_SHOW) and Show(SW_HIDE) (TWindow) show and hide the control.
  void SetWindowFont(const TFont& font, bool redraw = true);
  // Whether Tab stops at the control (its WS_TABSTOP); without it a click
  // still gives it the focus.
  void SetTabStop(bool tabStop);

 protected:
  // Applies what the object holds to a freshly bound control.
  virtual void Bound() {}

 private:
  int id_;
};

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, unsigned textLimit = 0) : TControl(parent, id), textLimit_(textLimit) {}
  unsigned GetTextLimit() const { return textLimit_; }

 private:
  unsigned textLimit_;
};

// Edit fields. The text limit counts the terminator, as buffers do: with a
// limit of n the user can type at most n - 1 bytes (0: no limit). It limits
// typing only; SetText stores any text.
class TEdit : public TControl {
 public:
  TEdit(TWindow* parent, int id, unsigned textLimit = 0) : TControl(parent, id), textLimit_(textLimit) {}
  void SetTextLimit(unsigned textLimit);
  unsigned GetTextLimit() const { return textLimit_; }
  // Selects bytes start .. end of the text (end -1: to the end).
  void SetSelection(int start, int end);
  void SelectAll() { SetSelection(0, -1); }
  void SetReadOnly(bool readOnly);
  bool IsModified() const;
  void ClearModify();
  void Clear() { SetText(""); }
  // Replaces the selection with text.
  void Insert(const char* text);
  // Lines of a multi-line edit (a single-line edit has one).
  int GetNumLines() const;
  int GetLineLength(int line) const;
  int GetLine(char* buf, int cap, int line) const;

 protected:
  void Bound() override;

 private:
  unsigned textLimit_;
};

class TButton : public TControl {
 public:
  TButton(TWindow* parent, int id) : TControl(parent, id) {}
};

enum : int { BF_UNCHECKED = 0, BF_CHECKED = 1, BF_GRAYED = 2 };

class TGroupBox : public TControl {
 public:
  TGroupBox(TWindow* parent, int id) : TControl(parent, id) {}
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWindow* parent, int id, TGroupBox* group = nullptr) : TControl(parent, id), group_(group) {}
  int GetCheck() const;
  void SetCheck(int state);
  void Check() { SetCheck(BF_CHECKED); }
  void Uncheck() { SetCheck(BF_UNCHECKED); }
  void Toggle() { SetCheck(GetCheck() == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED); }
  TGroupBox* GetGroup() const { return group_; }

 private:
  TGroupBox* group_;
};

// A click on an automatic radio button checks it and clears the other
// automatic radio buttons of its group (the controls from one with WS_GROUP
// up to the next one with WS_GROUP); SetCheck changes only this button.
class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TWindow* parent, int id, TGroupBox* group = nullptr) : TCheckBox(parent, id, group) {}
};

// Entries of list and combo boxes are numbered from 0; -1 is "none" (no
// selection, or an index out of range). A sorted box (LBS_SORT, CBS_SORT)
// adds an entry at its place in case-blind order.
class TListBox : public TControl {
 public:
  TListBox(TWindow* parent, int id) : TControl(parent, id) {}
  // The entry's index, or -1.
  int AddString(const char* text);
  // Before entry index (-1: at the end).
  int InsertString(const char* text, int index);
  // The number left, or -1.
  int DeleteString(int index);
  void ClearList();
  int GetCount() const;
  int GetStringLen(int index) const;  // -1 when out of range
  int GetString(char* buf, int cap, int index) const;
  std::string GetString(int index) const;
  // The first entry after indexStart (-1: from the top) that starts with
  // prefix, case-blind, searching round; -1 when none.
  int FindString(const char* prefix, int indexStart = -1) const;
  int FindExactString(const char* text, int indexStart = -1) const;
  // Single selection: the selected entry or -1; SetSelIndex(-1) clears it.
  int GetSelIndex() const;
  int SetSelIndex(int index);
  // Multiple selection.
  int GetSelCount() const;
  std::vector<int> GetSelIndexes() const;
  int SetSel(int index, bool select);
  bool GetSel(int index) const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  // The width in pixels that the list scrolls across horizontally (with
  // WS_HSCROLL).
  void SetHorizontalExtent(int pixels);
  int GetHorizontalExtent() const;

 private:
  int horizontalExtent_ = 0;
};

class TComboBox : public TControl {
 public:
  TComboBox(TWindow* parent, int id, unsigned textLimit = 0) : TControl(parent, id), textLimit_(textLimit) {}
  int AddString(const char* text);
  int InsertString(const char* text, int index);
  int DeleteString(int index);
  void ClearList();
  int GetCount() const;
  int GetStringLen(int index) const;
  int GetString(char* buf, int cap, int index) const;
  std::string GetString(int index) const;
  int FindString(const char* prefix, int indexStart = -1) const;
  int FindExactString(const char* text, int indexStart = -1) const;
  int GetSelIndex() const;
  int SetSelIndex(int index);
  // GetText and SetText (TControl) read and write the edit part; for a
  // drop-down list, the selected entry.

 protected:
  void Bound() override;

 private:
  unsigned textLimit_;
};

// Scroll codes of the scroll actions.
enum : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

// A scroll bar. Each action of the user reaches one of the SB handlers;
// their defaults move the bar by LineMagnitude or PageMagnitude or to the
// thumb through SetPosition, which every change of position passes.
class TScrollBar : public TControl {
 public:
  TScrollBar(TWindow* parent, int id) : TControl(parent, id) {}

  int LineMagnitude = 1;
  int PageMagnitude = 10;

  void SetRange(int min, int max, bool redraw = true);
  void GetRange(int& min, int& max) const;
  int GetPosition() const;
  // Clamped to the range.
  virtual void SetPosition(int position, bool redraw = true);
  // Moves by delta; returns the change made.
  int DeltaPos(int delta);
  // The thumb's size in positions (the page the bar shows).
  void SetPageSize(int page);

  virtual void SBLineUp();
  virtual void SBLineDown();
  virtual void SBPageUp();
  virtual void SBPageDown();
  virtual void SBThumbPosition(int thumbPos);
  virtual void SBThumbTrack(int thumbPos);
  virtual void SBTop();
  virtual void SBBottom();
  virtual void SBEndScroll() {}

  // Runs the handler of one scroll code (the layer calls this); false for
  // a code that has none.
  virtual bool ScrollAction(int code, int thumbPos);

 protected:
  void Bound() override;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int page_ = 0;
};
