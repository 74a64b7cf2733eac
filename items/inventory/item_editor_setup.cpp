// The item editor's set-up: the working copy, the colour slots, and every
// bound control filled from the item, with the kind's labels, caption and
// hidden or read-only controls.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "items/inventory/item_editor_dlg.h"
#include "items/item_text.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"

namespace {

// Values that come from documents: saturated, and not a number as 0.
int TruncateToInt(long double v) {
  // Tested first because every comparison with NaN is false, so it would pass both limits below
  // and reach a cast whose result is undefined.
  if (std::isnan(v)) return 0;
  // The limits themselves are caught here too, so the cast sees only values strictly inside the
  // range of int and drops the fraction toward zero: 2.9 gives 2, -2.9 gives -2.
  if (v >= static_cast<long double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<long double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// A parameter letter stored in an item: 1..23 for A..W, anything else none.
int ValidLetter(long long letter) { return letter >= 1 && letter <= 23 ? static_cast<int>(letter) : 0; }

// Kinds whose edits 216 and 217 hold marker sizes rather than mesh counts. The kind alone does not
// settle it: FillEdits and the fill of checks 273 and 274 also test Polynomial.
bool IsMarkerKind(int kind) {
  return kind == ItemKind::Explicit || kind == ItemKind::Polar || kind == ItemKind::Parametric ||
         kind == ItemKind::IndefiniteIntegral;
}

// Kinds whose radios 251..253 stand for pen.style 0..2.
bool IsPenStyleKind(int kind) {
  return kind == ItemKind::Segment || kind == ItemKind::Line || kind == ItemKind::Point ||
         kind == ItemKind::DerivedCurve || kind == ItemKind::SpacePoint;
}

// Only in these kinds is opt24 a colour index. Elsewhere the same field holds other things, such
// as the profile kind of a revolution or the axis groups of a point.
bool IsFieldKind(int kind) {
  return kind == ItemKind::Flow || kind == ItemKind::Slope || kind == ItemKind::SpaceFlow;
}

// A null text reads as empty, since building a std::string from a null pointer is undefined.
std::string Text(const PlotItem& it, int k) { return it.text[k] ? it.text[k] : ""; }

}  // namespace

// An edit the kind does not bind is null and is passed over, so the fill code can write every id
// without asking which kind is open.
void TEditExmpDlg::SetEditText(int id, const char* text) {
  if (TEdit* e = Edit(id)) e->SetText(text);
}

void TEditExmpDlg::SetChecked(TCheckBox* box, bool on) {
  if (box) box->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

void TEditExmpDlg::LoadWorkingCopy() {
  const PlotItem* item = InventoryItem();
  if (!item) return;
  // A member by member copy, so for the moment Work points at the item's own buffers, trees and
  // texts. The lines below must cut each of these links before anything edits Work.
  Work = *item;
  // The copy borrows none of the item's buffers, lists or trees.
  Work.meshPoints = nullptr;
  Work.meshAux = nullptr;
  Work.numbers = nullptr;
  Work.meshFlags = nullptr;
  Work.orbits = nullptr;
  Work.marks = nullptr;
  for (ExprNode*& t : Work.tree) t = nullptr;
  for (int k = 0; k < kItemTextCount; ++k) {
    // Texts are copied into the dialog's own buffers, cut to their size, with null becoming empty.
    // Work.text is then aimed at those buffers, so after loading no text pointer in Work is null
    // or leads into the inventory.
    CopyBounded(texts_[k], sizeof texts_[k], item->text[k] ? item->text[k] : "");
    Work.text[k] = texts_[k];
  }
  // Set only once the copy is complete; the early return for a vanished item leaves it false.
  workLoaded_ = true;
  Window->ColourIndexTable[6] = Work.frontColor;
  Window->ColourIndexTable[7] = Work.backColor;
  Window->ColourIndexTable[8] = Work.pen.color;
  // Slot 9 is left as it was for other kinds, because their opt24 is not a colour.
  if (IsFieldKind(Work.kind)) Window->ColourIndexTable[9] = Work.opt24;
  // Must follow the slot assignments, as it looks up the colours through the table entries just
  // written. Slot 9 is cached for every kind, whatever index it holds.
  for (int s = 0; s < 4; ++s) CachedColours[s] = Window->PaletteColor(Window->ColourIndexTable[6 + s]);
}

// Shows one end marker. The two values give the size by their magnitude, the radio by which one is
// nonzero, and the check by their sign. With circle 0 and arrow -5 the edit shows "5", the third
// radio is on and the check is off; arrow 5 would turn the check on.
void TEditExmpDlg::FillMarkers(long double circle, long double arrow, int edit, int noneRadio, int check) {
  // Widened to long long because the values may be saturated: negating the smallest int, or adding
  // two large sizes, would overflow an int.
  const long long c = TruncateToInt(circle), a = TruncateToInt(arrow);
  const long long size = (c < 0 ? -c : c) + (a < 0 ? -a : a);
  char buf[32] = "";
  // Size 0 means no marker: the edit stays empty and the first radio of the three is chosen.
  if (size != 0) std::snprintf(buf, sizeof buf, "%lld", size);
  SetEditText(edit, buf);
  SetChecked(Radio(noneRadio), size == 0);
  SetChecked(Radio(noneRadio + 1), c != 0);
  SetChecked(Radio(noneRadio + 2), a != 0);
  SetChecked(Check(check), a > 0 || c >= 1);
}

// Writes a bound as its stored number or, when linked to a parameter letter, as that parameter's
// current value with the letter behind it. The letter indexes VariableTable, so callers pass it
// through ValidLetter first.
void TEditExmpDlg::FormatLinkedBound(int letter, long double stored, char* out, size_t cap) const {
  if (letter == 0) {
    Window->FormatValue(stored, out, cap, false);
    return;
  }
  Window->FormatValue(Window->Interp.VariableTable[letter].re, out, cap, false);
  // Letter 1 is A, so 3 gives the tail "@C".
  const char tail[3] = {'@', static_cast<char>('A' + letter - 1), 0};
  AppendBounded(out, cap, tail);
}

// Fills the edits from Work and the two interval pairs, so LoadWorkingCopy must have run and
// RangePair, FreePair and ShownPair must be set. Many fields change meaning with the kind, hence
// the branches for each group of edits.
void TEditExmpDlg::FillEdits() {
  const PlotItem& w = Work;
  const int kind = DialogKind;
  char buf[2 * kItemTextSize];

  // 215: the density.
  if (kind == ItemKind::SpaceSegment || kind == ItemKind::Plane) {
    SetEditText(215, w.text[5]);
  } else {
    std::snprintf(buf, sizeof buf, "%d", w.density);
    // The trailing "@" shows flag49, as in "300@" for density 300. The range test relies on the
    // order of the ItemKind values from Explicit to Parametric.
    if (kind >= ItemKind::Explicit && kind <= ItemKind::Parametric && w.flag49 && Window->FormatVersion > 22)
      AppendBounded(buf, "@");
    SetEditText(215, buf);
  }

  // 216, 217: marker sizes or mesh counts.
  if (IsMarkerKind(kind) && !Polynomial) {
    // aux[3] and aux[4] are marker sizes only in these kinds; a revolution packs its parameter
    // letters into the same two fields.
    FillMarkers(w.aux[15], w.aux[3], 216, 251, 273);
    FillMarkers(w.aux[16], w.aux[4], 217, 254, 274);
  } else {
    if (kind == ItemKind::Revolution && w.opt26 > 0) {
      // Half the mesh count is shown, plus one when opt26 is below 10, then opt26 itself: gridU 20
      // with opt26 3 gives "11@3", with opt26 12 gives "10@12".
      std::snprintf(buf, sizeof buf, "%d@%d", w.gridU / 2 + (w.opt26 < 10 ? 1 : 0), w.opt26);
      SetEditText(216, buf);
    } else if (kind == ItemKind::SpaceSegment) {
      SetEditText(216, w.text[6]);
    } else {
      std::snprintf(buf, sizeof buf, "%d", w.gridU);
      SetEditText(216, buf);
    }
    std::snprintf(buf, sizeof buf, "%d", w.gridV);
    SetEditText(217, buf);
  }

  SetEditText(218, w.text[4]);
  std::snprintf(buf, sizeof buf, "%d", w.opt117);
  SetEditText(219, buf);
  std::snprintf(buf, sizeof buf, "%d", w.opt119);
  SetEditText(220, buf);

  // 221..224: the intervals; a surface of revolution may link its bounds.
  if (kind == ItemKind::Revolution && w.flag56) {
    // Each value packs two letters, the lower bound's in the last two digits and the upper bound's
    // in the hundreds: 301 links 221 to A and 223 to C. A part outside 1..23 counts as no link,
    // and the stored number is shown.
    const long long a3 = TruncateToInt(w.aux[3]), a4 = TruncateToInt(w.aux[4]);
    FormatLinkedBound(ValidLetter(a3 % 100), w.aux[6], buf, sizeof buf);
    SetEditText(221, buf);
    FormatLinkedBound(ValidLetter(a3 / 100), w.aux[7], buf, sizeof buf);
    SetEditText(223, buf);
    FormatLinkedBound(ValidLetter(a4 % 100), w.aux[9], buf, sizeof buf);
    SetEditText(222, buf);
    FormatLinkedBound(ValidLetter(a4 / 100), w.aux[10], buf, sizeof buf);
    SetEditText(224, buf);
  } else {
    // Only the first interval has two pairs of texts to choose from; the second, below, is
    // formatted straight from its numeric bounds.
    const char (*pair)[kItemTextSize] = ShownPair ? RangePair : FreePair;
    SetEditText(221, pair[0]);
    SetEditText(223, pair[1]);
    Window->FormatValue(w.rangeLo[1], buf, sizeof buf, false);
    SetEditText(222, buf);
    Window->FormatValue(w.rangeHi[1], buf, sizeof buf, false);
    SetEditText(224, buf);
  }

  // 225, 226: point size, field length and columns, or the start texts.
  if (Polynomial) {
    std::snprintf(buf, sizeof buf, "%d", w.opt14);
    SetEditText(225, buf);
  } else if (IsFieldKind(kind)) {
    // A length linked to a parameter shows its value and letter; otherwise opt18 counts tenths, so
    // 15 shows as 1.5. For the two flow kinds flag55 adds square brackets around the whole text.
    const int letter = ValidLetter(w.opt32);
    char length[64] = "";
    if (letter) {
      FormatFixed(Window->Interp.VariableTable[letter].re, 3, 1, length, sizeof length);
      const char tail[3] = {'@', static_cast<char>('A' + letter - 1), 0};
      AppendBounded(length, tail);
    } else {
      FormatFixed(w.opt18 * 0.1L, 3, 1, length, sizeof length);
    }
    if ((kind == ItemKind::Flow || kind == ItemKind::SpaceFlow) && w.flag55)
      std::snprintf(buf, sizeof buf, "[%s]", length);
    else
      CopyBounded(buf, length);
    SetEditText(225, buf);
    std::snprintf(buf, sizeof buf, "%d", w.opt14);
    SetEditText(226, buf);
  } else if (kind == ItemKind::Intrinsic) {
    // The start texts sit one place further on in the space kind: 4 and 5 here, 5 and 6 there.
    SetEditText(225, w.text[4]);
    SetEditText(226, w.text[5]);
  } else if (kind == ItemKind::SpaceIntrinsic) {
    SetEditText(225, w.text[5]);
    SetEditText(226, w.text[6]);
  }

  // 227: the pen width, "?" where the width marks the curve.
  std::snprintf(buf, sizeof buf, "%d", w.pen.width);
  // A parametric curve keeps this mark in opt8 because its polarFlag already drives check 271.
  const bool marked = kind == ItemKind::Parametric
                          ? w.opt8 == 1
                          : (kind == ItemKind::Explicit || kind == ItemKind::Polar ||
                             kind == ItemKind::IndefiniteIntegral || kind == ItemKind::Roulette ||
                             kind == ItemKind::Intrinsic) &&
                                w.polarFlag;
  if (marked) AppendBounded(buf, "?");
  SetEditText(227, buf);

  // 234..236: arrow position and size, or aux values.
  if (kind == ItemKind::Parametric || kind == ItemKind::SpaceCurve) {
    SetEditText(234, w.text[5]);
  } else {
    Window->FormatValue(w.aux[0], buf, sizeof buf, false);
    SetEditText(234, buf);
  }
  if (kind == ItemKind::Parametric || kind == ItemKind::SpaceCurve || kind == ItemKind::Segment ||
      kind == ItemKind::SpaceSegment) {
    // opt30 is stored as an offset from 10: 0 shows as 10 and -3 as 7.
    std::snprintf(buf, sizeof buf, "%d", w.opt30 + 10);
    SetEditText(235, buf);
  } else if (kind == ItemKind::Series) {
    std::snprintf(buf, sizeof buf, "%d", w.opt24);
    SetEditText(235, buf);
  } else {
    Window->FormatValue(w.aux[1], buf, sizeof buf, false);
    SetEditText(235, buf);
  }
  Window->FormatValue(w.aux[2], buf, sizeof buf, false);
  SetEditText(236, buf);
}

// Ticks each box from the flag that the kind uses for it. One flag can serve different boxes in
// different kinds, so every flag is tested together with its kinds, except flag51, which ticks 272
// in any kind.
void TEditExmpDlg::FillChecksAndRadios() {
  const PlotItem& w = Work;
  const int kind = DialogKind;
  const bool surface = IsSurfaceItem(w, false);

  SetChecked(Check(271), ((kind == ItemKind::Explicit || kind == ItemKind::IndefiniteIntegral) && w.rangeLocked) ||
                             (kind == ItemKind::Implicit && w.flag55) ||
                             ((kind == ItemKind::Parametric || kind == ItemKind::SpaceCurve) && w.polarFlag) ||
                             ((kind == ItemKind::Sequence || kind == ItemKind::SpaceSequence) && w.polynomialFlag) ||
                             (kind == ItemKind::SpaceFlow && w.opt16 == 2));
  SetChecked(Check(272), ((kind == ItemKind::Polar || kind == ItemKind::Implicit || kind == ItemKind::Flow ||
                           kind == ItemKind::SpaceFlow) &&
                          w.flag50) ||
                             (Polynomial && w.flag55) || (kind == ItemKind::Series && w.flag56) || w.flag51);
  // For marker kinds FillMarkers has already set 273 and 274, and filling them here would
  // overwrite that. A polynomial got no markers, so its two boxes are set here.
  if (!IsMarkerKind(kind) || Polynomial) {
    SetChecked(Check(273), kind == ItemKind::Implicit && w.periodicFlag);
    // For a surface the sense is reversed: the box is ticked when polarFlag is clear. Check 276
    // treats flag53 of the flow kinds the same way.
    SetChecked(Check(274), (surface && !w.polarFlag) ||
                               ((kind == ItemKind::Implicit || kind == ItemKind::Flow || kind == ItemKind::Slope ||
                                 kind == ItemKind::Sequence) &&
                                w.flag52));
  }
  SetChecked(Check(275), ((kind == ItemKind::Point || kind == ItemKind::SpacePoint) && w.polynomialFlag) ||
                             (surface && w.polynomialFlag));
  SetChecked(Check(276), ((kind == ItemKind::Flow || kind == ItemKind::SpaceFlow) && !w.flag53) ||
                             ((kind == ItemKind::Sequence || kind == ItemKind::SpaceSequence ||
                               kind == ItemKind::Series || kind == ItemKind::Parametric) &&
                              w.flag60) ||
                             (surface && w.flag60));

  // Radios 251..256 of these kinds show the marker choice made in FillMarkers; going on would
  // clear some of them.
  if (IsMarkerKind(kind)) return;
  const bool field = kind == ItemKind::Flow || kind == ItemKind::Slope;
  const bool styled = IsPenStyleKind(kind);
  SetChecked(Radio(251), (field && w.opt16 == 0) || (styled && w.pen.style == 0) ||
                             (kind == ItemKind::Roulette && w.flag55));
  SetChecked(Radio(252), (field && w.opt16 == 1) || (styled && w.pen.style == 1) ||
                             (kind == ItemKind::Roulette && !w.flag55));
  SetChecked(Radio(253), (kind == ItemKind::Flow && w.opt16 == 2) || (styled && w.pen.style == 2));
  // Option numbers from documents may name a radio the kind lacks: none then.
  if (kind == ItemKind::Segment) {
    // Every radio of the group is written, so at most one ends up on: opt32 2 selects 256, and a
    // value outside 0..3 selects none.
    for (int id = 254; id <= 257; ++id) SetChecked(Radio(id), id == 254 + w.opt32);
  } else if (kind == ItemKind::SpaceSegment) {
    for (int id = 251; id <= 254; ++id) SetChecked(Radio(id), id == 251 + w.opt32);
  } else if (kind == ItemKind::NthOrder) {
    for (int id = 252; id <= 260; ++id) SetChecked(Radio(id), id == 250 + w.order);
  }
}

// Runs after the fills because it replaces some of what they wrote, and decides labels, caption
// and visibility from the working copy.
void TEditExmpDlg::ApplyKindRules() {
  const PlotItem& w = Work;
  const int kind = DialogKind;
  const std::string sep = Window->ListSeparator;
  auto label = [this](int id, const char* text) {
    if (TStatic* s = Static(id)) s->SetText(text);
  };

  if (kind == ItemKind::Segment) {
    const char* const cart[4] = {"x1 =", "y1 =", "x2 =", "y2 ="};
    const char* const polar[4] = {"r1 =", "t1 =", "r2 =", "t2 ="};
    for (int i = 0; i < 4; ++i) label(281 + i, w.polarFlag ? polar[i] : cart[i]);
  }

  if (kind == ItemKind::Point || kind == ItemKind::SpacePoint) {
    // A complex point has a single formula, so its second coordinate is hidden along with the
    // third, which no plane point has.
    const bool complexPoint = kind == ItemKind::Point && w.flag55;
    if (kind == ItemKind::Point) {
      Show(Static(283), false);
      Show(Edit(213), false);
    }
    if (complexPoint) {
      Show(Static(282), false);
      Show(Edit(212), false);
    }
    char point[64] = "";
    LoadString(262, point);
    std::string caption = point;
    // The caption lists the coordinates with the window's list separator: with a comma, a polar
    // plane point ends in " (r,t)" and a space point with opt32 1 in " (r,t,z)". A complex point
    // gets " z" and no brackets.
    if (complexPoint) {
      caption += " z";
      label(281, "z = ");
    } else if ((kind == ItemKind::Point && w.polarFlag) || (kind == ItemKind::SpacePoint && w.opt32 == 1)) {
      label(281, "r = ");
      label(282, "t = ");
      caption += " (r" + sep + "t";
      if (kind == ItemKind::SpacePoint) caption += sep + "z";
    } else if (kind == ItemKind::SpacePoint && w.opt32 == 2) {
      label(281, "rho =");
      label(282, "theta =");
      label(283, "phi =");
      caption += " (rho" + sep + "theta" + sep + "phi";
    } else {
      caption += " (x" + sep + "y";
      if (kind == ItemKind::SpacePoint) caption += sep + "z";
    }
    if (!complexPoint) caption += ")";
    SetCaption(caption.c_str());
  }

  if (kind == ItemKind::Revolution) {
    // For a revolution opt24 is the kind of its profile, which decides the formula edits left
    // visible: 211 and 212 for a parametric curve or segment, 213 alone for a polar or implicit
    // one, 212 alone for the rest.
    const int profile = w.opt24;
    if (profile != ItemKind::Parametric && profile != ItemKind::Segment) {
      Show(Static(281), false);
      Show(Edit(211), false);
    }
    if (profile == ItemKind::Polar || profile == ItemKind::Implicit) {
      Show(Static(282), false);
      Show(Edit(212), false);
    }
    if (profile != ItemKind::Polar && profile != ItemKind::Implicit) {
      Show(Static(283), false);
      Show(Edit(213), false);
    }
    if (profile == ItemKind::Segment) {
      const std::string pair = w.flag60 ? "r" + sep + "t" : "x" + sep + "y";
      label(281, pair.c_str());
      label(282, pair.c_str());
    }
    if (profile == ItemKind::Implicit) {
      for (int id = 284; id <= 291; ++id) Show(Static(id), false);
      // Edit 218 is the one left visible in this run of mesh and interval edits.
      for (int id = 216; id <= 224; ++id)
        if (id != 218) Show(Edit(id), false);
      for (int id : {272, 274, 275, 276}) Show(Check(id), false);
      for (int id : {206, 207, 210}) Show(Button(id), false);
      label(283, "0 =");
    }
  }

  if (kind == ItemKind::Sequence && w.flag55) {
    char z[64] = "";
    LoadString(288, z);
    AppendBounded(z, " =");
    label(281, z);
    Show(Static(282), false);
    Show(Edit(212), false);
  }

  if (kind == ItemKind::NthOrder) {
    for (int id = 252; id <= 260; ++id) SetChecked(Radio(id), false);
    SetChecked(Radio(250 + w.order), w.order >= 2 && w.order <= 10);
    // FillChecksAndRadios does not count flag52 for this kind, so the box gets its state here.
    SetChecked(Check(274), w.flag52);
    SetEditText(213, w.text[2]);
  }

  if (kind == ItemKind::PointList && w.opt24 != ItemKind::Explicit) label(281, "t =");

  // IsUsedItem comes first so that Item is asked only for an index in use. When the source's
  // interval is locked, the integral's bounds can be read but not typed over, and its marker
  // controls are hidden.
  if (kind == ItemKind::IndefiniteIntegral && Window->IsUsedItem(w.sourceA) && Window->Item(w.sourceA).rangeLocked) {
    for (int id : {221, 223})
      if (TEdit* e = Edit(id)) e->SetReadOnly(true);
    for (int id : {271, 273, 274}) Show(Check(id), false);
    Show(Edit(216), false);
    Show(Edit(217), false);
    for (int id = 251; id <= 256; ++id) Show(Radio(id), false);
    for (int id = 281; id <= 284; ++id) Show(Static(id), false);
    endMarkersHidden_ = true;
  }

  if (kind == ItemKind::SpaceIntrinsic && w.derivedOp == 190)
    for (int id : {218, 221, 223, 225, 226})
      if (TEdit* e = Edit(id)) e->SetReadOnly(true);

  if (kind == ItemKind::SpaceCurve && w.derivedOp == 190) {
    // The interval stays visible but cannot be edited, while the arrow edits and check 271
    // disappear.
    for (int id : {221, 223})
      if (TEdit* e = Edit(id)) e->SetReadOnly(true);
    Show(Edit(234), false);
    Show(Edit(235), false);
    Show(Static(11), false);
    Show(Check(271), false);
  }
}

// Opens the dialog in a fixed order: hiding that depends on the window or the inventory item, then
// the working copy, the interval pairs, the controls, the kind's rules, and last the handlers that
// react to the checks.
void TEditExmpDlg::SetupWindow() {
  TDlg::SetupWindow();
  const PlotItem* item = InventoryItem();
  // With no item behind the index the dialog keeps its bare template state, and no working copy is
  // loaded.
  if (!Window || !item) return;
  const int kind = DialogKind;

  // Up to LoadWorkingCopy the code must read the inventory item, because Work is not filled yet.
  if (kind == ItemKind::DerivedCurve) SetCaption(DerivedCurveCaption(item->opt38).c_str());

  if (kind == ItemKind::Segment && !Window->CanAddItem(true)) Show(Check(275), false);

  const int logMode = Window->LogAxesMode;
  if (logMode >= 1 && logMode <= 3) {
    switch (kind) {
      case ItemKind::Parametric:
        Show(Check(271), false);
        Show(Check(276), false);
        Show(Edit(234), false);
        Show(Edit(235), false);
        Show(Static(11), false);
        break;
      case ItemKind::Segment:
        Show(Static(11), false);
        for (int id = 254; id <= 257; ++id) Show(Radio(id), false);
        Show(Static(239), false);
        Show(Edit(235), false);
        break;
      case ItemKind::Point:
        Show(Check(275), false);
        Show(Edit(214), false);
        break;
      case ItemKind::Sequence:
        Show(Check(271), false);
        Show(Check(276), false);
        break;
      default:
        break;
    }
  }

  // A curve derived from a locked one takes its interval.
  if (kind == ItemKind::Explicit && item->derivedOp == 110 && Window->IsUsedItem(item->sourceA) &&
      Window->Item(item->sourceA).rangeLocked) {
    Show(Check(271), false);
    Show(Check(272), false);
    Show(Edit(221), false);
    Show(Edit(223), false);
    Show(Static(13), false);
    Show(Static(14), false);
  }

  LoadWorkingCopy();

  // The third argument falls as the dimension grows: 6 for Dimension 2, 4 for Dimension 3.
  SplitRangeText(Work, 10 - 2 * Window->Dimension, RangePair[0], RangePair[1]);
  // Both pairs are prepared whichever is shown, so that SwapRangeTexts has texts for either.
  Window->FormatValue(Work.rangeLo[0], FreePair[0], sizeof FreePair[0], false);
  Window->FormatValue(Work.rangeHi[0], FreePair[1], sizeof FreePair[1], false);
  // Has to be known before FillEdits, which picks the pair for 221 and 223 by it.
  ShownPair = ItemHasRangeText(Work) ? 1 : 0;

  // An open colour window is pointed at slot 8, which LoadWorkingCopy has just set to the item's
  // pen colour.
  if (Window->ColorWindowShown()) Window->PickColor(8);

  if (kind == ItemKind::Revolution && Work.opt24 == ItemKind::Segment) {
    const std::string sep = Window->ListSeparator;
    // A segment has four coordinates but only two edits here, so each edit takes a pair: texts 1,
    // 0, 2, 5 with a comma as separator become "1,0" and "2,5".
    const std::string first = Text(Work, 0) + sep + Text(Work, 1);
    const std::string second = Text(Work, 2) + sep + Text(Work, 3);
    SetEditText(211, first.c_str());
    SetEditText(212, second.c_str());
  } else {
    for (int k = 0; k < 4; ++k)
      if (TEdit* e = Edit(211 + k)) SetFormulaEdit(*Window, ItemIndex, k, *e);
  }

  if (kind == ItemKind::Point || kind == ItemKind::SpacePoint) {
    char groups[16] = "";
    DecodeAxisGroups(Work.opt24, groups);
    SetEditText(214, groups);
  }

  FillEdits();
  FillChecksAndRadios();
  ApplyKindRules();

  // Called directly, as no click happens on opening. They come after the checks are filled and
  // after ApplyKindRules has set endMarkersHidden_.
  CmPolar();
  CmLockInterval();
  // A periodic curve keeps its interval texts on the screen.
  if (kind == ItemKind::Explicit && !Polynomial && !(Check(271) && Check(271)->GetCheck() == BF_CHECKED) &&
      Check(272) && Check(272)->GetCheck() == BF_CHECKED)
    CmPeriodic();
}
