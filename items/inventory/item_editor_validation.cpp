// The item editor's OK: every bound control read back into the working
// copy, each value checked and each formula compiled once as a test (the
// tree freed at once), then either one error message with the dialog kept
// open, or the working copy written into the item with the change code.
//
// The blocks run in a fixed order: colours and first options, formulas,
// the explicit curve's options, intervals and values, counts, check boxes
// and radio buttons, then the interval text and the end. A formula error is
// shown as soon as it is found; intervals and values, and counts, show the
// last failure of their block at its end.
#include <cmath>
#include <cstring>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "interp/number_lists.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/equation_difference.h"
#include "items/item_compiler.h"
#include "items/inventory/item_editor_dlg.h"
#include "items/item_routines.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "traject/orbit_records.h"

namespace {

namespace K = ItemKind;
namespace R = EditorResultCode;

// An absolute tolerance that serves two ends: values closer than this count as unchanged, and an
// interval shorter than this is refused as empty.
constexpr long double kTolerance = 1e-13L;
constexpr int kNotUnderstood = 1;
constexpr int kInconsistent = 6;
constexpr int kPositiveValue = 14;
constexpr int kOutOfLimits = 17;
constexpr int kMissingEquals = 112;
// A formula edit holds one text; those of a segment profile hold two.
constexpr size_t kReadSize = 2 * kItemTextSize;

// A null text compares as an empty one, so a slot without text and a blank text are no change.
bool SameText(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }
// With one NaN the subtraction gives NaN and the first test fails, so the second reports a value
// that has become NaN or stopped being one. Two NaNs count as equal.
bool Differ(long double a, long double b) { return std::fabs(a - b) > kTolerance || (std::isnan(a) != std::isnan(b)); }
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// For these kinds edits 216 and 217 hold the sizes of end markers, so ReadCounts must not read
// them as grid counts.
bool IsMarkerKind(int kind) {
  return kind == K::Explicit || kind == K::Polar || kind == K::Parametric || kind == K::IndefiniteIntegral;
}
bool IsFieldKind(int kind) { return kind == K::Flow || kind == K::Slope || kind == K::SpaceFlow; }
// Kinds whose radios 251..253 choose the pen's style.
bool IsPenStyleKind(int kind) {
  return kind == K::Segment || kind == K::Line || kind == K::Point || kind == K::DerivedCurve || kind == K::SpacePoint;
}
int ValidLetter(long long letter) { return letter >= 1 && letter <= 23 ? static_cast<int>(letter) : 0; }

// The index of a kind's arrow-size default.
int ArrowDefaultSlot(int kind) {
  // The one caller, edit 235, deals with Series before asking, so the default branch serves space
  // segments.
  switch (kind) {
    case K::Parametric:
      return 0;
    case K::Segment:
      return 1;
    case K::SpaceCurve:
      return 2;
    default:
      return 3;  // 308
  }
}

// The first separator outside brackets, or npos.
size_t SplitPoint(const std::string& s, char separator) {
  // Brackets of different shapes share one depth and are not matched against each other. In
  // "f(1,2),3" the comma at index 3 has depth 1 and is skipped, so the result is 6.
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // A stray closing bracket leaves the depth at zero, so a separator after it is still found:
      // "a),b" gives 2.
      if (depth > 0) --depth;
    } else if (c == separator && depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

// The window defaults an OK updates; applied only when it succeeds.
struct PendingDefaults {
  // In this struct -1 means leave the default alone. The arrow size can itself be negative, so
  // arrowSlot tells whether there is one to apply.
  int penWidth = -1;
  int arrowSlot = -1, arrowSize = 0;
  int fieldLength = -1;
  int fieldColumns = -1;
  int pointSize = -1, pointStyle = -1;
  int order = -1;
  int sequenceArrows = -1, sequenceConnect = -1;
};

// One run of OK over the dialog; the inventory item is only read until
// the write-back.
class EditorOk {
 public:
  // Window is dereferenced here, so the caller must have checked it. W refers to the dialog's own
  // working copy, not to a duplicate: what a refused OK has already stored there stays, and the
  // next OK reads the controls over it.
  EditorOk(TEditExmpDlg& dlg, PlotItem& item)
      : d(dlg), w(*dlg.Window), W(dlg.Work), it(item), K(dlg.DialogKind), derived(item.derivedOp > 0),
        poly(dlg.Polynomial != 0) {}

  bool Run() {
    // Later steps rely on values set by earlier ones: flag50 decides whether edit 214 is a
    // formula, periodicFlag how an interval change is marked, and the pen width becomes a
    // point-size default. Keep this order when adding a step.
    ReadColoursAndFirstOptions();
    if (!ReadFormulas()) return false;
    ReadExplicitOptions();
    if (!ReadIntervalsAndValues()) return false;
    if (!ReadCounts()) return false;
    ReadChecksAndRadios();
    return Finish();
  }

 private:
  // ---- controls ------------------------------------------------------------------------
  bool Bound(int id) const { return d.Edit(id) != nullptr; }
  // An edit that is not bound reads as an empty string, so callers that must tell it from a blank
  // one ask Bound first.
  std::string Read(int id, size_t cap = kItemTextSize) const {
    TEdit* e = d.Edit(id);
    if (!e) return std::string();
    char buf[kReadSize] = "";
    e->GetText(buf, static_cast<int>(cap < sizeof buf ? cap : sizeof buf));
    return buf;
  }
  // A bound check box (270..281) or radio button (250..261) that is on.
  bool On(int id) const {
    // The id alone selects the lookup: from kEditorCheckBase upward it is a check box, below that
    // a radio button. A control that is not bound counts as off.
    if (id >= kEditorCheckBase) {
      const TCheckBox* c = d.Check(id);
      return c && c->GetCheck() == BF_CHECKED;
    }
    const TRadioButton* r = d.Radio(id);
    return r && r->GetCheck() == BF_CHECKED;
  }
  bool Refuse(int code) {
    w.ErrorBox(static_cast<int16_t>(code));
    return false;
  }

  // ---- formulas ------------------------------------------------------------------------
  // Compiles text once; the tree is freed before returning. rootCode gets
  // the root's node code.
  int TestCompile(const char* text, int* rootCode = nullptr) {
    const int code = w.Interp.CompileExpression(text);
    if (code != 0) return code;
    // Taking the tree gives it an owner, so it is freed on every return below, the refusal of an
    // integral included.
    TreePtr tree(w.Interp.TakeCompiledTree());
    if (rootCode) *rootCode = tree ? tree->code : 0;
    // This compares the numeric order of the kinds: Implicit and all kinds numbered after it
    // refuse a formula that contains an integral. A new kind's number therefore decides whether it
    // may use one.
    if (K >= K::Implicit && TreeUsesCode(tree.get(), NodeCode::Integral)) return kOutOfLimits;
    return 0;
  }
  // Compares the working text with the item's, so it has to follow Store. It only adds bits; a
  // mark set earlier is not withdrawn.
  void MarkText(int k, uint32_t mark) {
    if (!SameText(W.text[k], it.text[k])) code |= mark;
  }
  void Store(int k, const std::string& s) { CopyBounded(W.text[k], kItemTextSize, s.c_str()); }
  // Edit id into text k, compiled; false after the message.
  bool Formula(int id, int k) {
    Store(k, Read(id));
    if (const int c = TestCompile(W.text[k])) return Refuse(c);
    MarkText(k, R::Formulas | R::Options);
    return true;
  }
  // One half of a segment profile's edit, split at the first separator
  // outside brackets.
  bool SplitProfile(int id, int k) {
    // The edit holds two formulas, hence the double read size. With a comma as separator,
    // "cos(t),2t" goes into texts k and k+1 as "cos(t)" and "2t".
    const std::string s = Read(id, kReadSize);
    const char sep = w.ListSeparator[0] ? w.ListSeparator[0] : ',';
    const size_t at = SplitPoint(s, sep);
    if (at == std::string::npos) return Refuse(kInconsistent);
    const std::string a = s.substr(0, at), b = s.substr(at + 1);
    // The double-size read lets one half be longer than a text slot. Refusing it here keeps Store
    // from being handed a formula that does not fit.
    if (a.size() >= kItemTextSize || b.size() >= kItemTextSize) return Refuse(kOutOfLimits);
    Store(k, a);
    Store(k + 1, b);
    return true;
  }
  // A list of n formulas in text k; its error is held for the end of the
  // interval block.
  void HeldList(int id, int k, int n) {
    Store(k, Read(id));
    // A failure does not stop the reading; a later failure replaces it, and ReadIntervalsAndValues
    // shows what is left unless it refuses for another reason first.
    if (const int c = CompileExpressionList(w, W.text[k], n, nullptr, nullptr, nullptr)) held = c;
    MarkText(k, R::Options);
  }

  void ReadColoursAndFirstOptions() {
    W.frontColor = w.ColourIndexTable[6];
    W.backColor = w.ColourIndexTable[7];
    W.pen.color = w.ColourIndexTable[8];
    // opt24 changes meaning with the kind: a colour index for fields, the profile's kind for a
    // surface of revolution, the encoded axis groups for points, a number for Series and a turn
    // count for cylindrical surfaces. Test the kind before using it.
    if (IsFieldKind(K)) W.opt24 = w.ColourIndexTable[9];
    // Radios 252 to 260 stand for orders 2 to 10, so radio 253 gives order 3.
    if (K == K::NthOrder) {
      // No radio on: the order stays.
      for (int n = 2; n <= 10; ++n)
        if (On(250 + n)) W.order = static_cast<int16_t>(n);
      W.flag52 = On(274);
      pending.order = W.order;
    }
    // This has to be known before the formulas are read, because for implicit items and flows it
    // decides whether edit 214 is compiled into text 3.
    if (K == K::Polar || K == K::Implicit || K == K::Flow || K == K::SpaceFlow) W.flag50 = On(272);
  }

  bool ReadFormulas() {
    const bool profileKind = K == K::Revolution;
    // Meaningful for surfaces of revolution alone; the tests below pair it with profileKind
    // because other kinds keep something else in opt24.
    const int profile = W.opt24;
    const bool segmentProfile = profileKind && profile == K::Segment;

    // Derived items keep their formulas, so their edits are passed over here. A surface of
    // revolution uses this edit as a single formula for a parametric profile only.
    if (Bound(211) && !derived && (!profileKind || profile == K::Parametric)) {
      Store(0, Read(211));
      int root = 0;
      if (const int c = TestCompile(W.text[0], &root)) return Refuse(c);
      // For Series this text has to be a bare letter: the root of its tree must be a letter node,
      // so an expression built around a letter is refused.
      if (K == K::Series && (root < NodeCode::LetterA || root > NodeCode::LetterZ)) return Refuse(kNotUnderstood);
      MarkText(0, R::Formulas | R::Options);
    }
    if (Bound(212) && !segmentProfile && !poly && K != K::IndefiniteIntegral && !derived &&
        !((K == K::Point || K == K::Sequence) && W.flag55) && !(profileKind && profile == K::Polar) &&
        !(profileKind && profile == kImplicitProfile))
      if (!Formula(212, 1)) return false;
    // Edit 211 fills texts 0 and 1, edit 212 fills 2 and 3. Both edits are split before anything
    // is compiled, so a missing separator is reported ahead of a formula error.
    if (segmentProfile && !derived) {
      if (!SplitProfile(211, 0) || !SplitProfile(212, 2)) return false;
      for (int k = 0; k < 4; ++k)
        if (const int c = TestCompile(W.text[k])) return Refuse(c);
      for (int k = 0; k < 4; ++k) MarkText(k, R::Formulas | R::Options);
    }
    if (Bound(213) && K != K::Point && !derived && (!profileKind || profile == K::Polar))
      if (!Formula(213, 2)) return false;

    // Edit 214 is not a formula here. Points encode its axis groups into opt24, while a point list
    // keeps the raw text, which WriteBackItem parses into numbers.
    if (K == K::Point || K == K::SpacePoint) {
      char groups[kItemTextSize] = "";
      CopyBounded(groups, Read(214).c_str());
      W.opt24 = static_cast<int16_t>(EncodeAxisGroups(groups));
      W.polynomialFlag = On(275);
    } else if (K == K::PointList) {
      Store(3, Read(214));
      MarkText(3, R::Options);
    }
    // For implicit items and flows the edit counts only while flag50 is on; otherwise it is
    // neither read nor checked and text 3 keeps its content.
    if (((K == K::Implicit || K == K::Flow || K == K::SpaceFlow) && W.flag50) || K == K::Segment ||
        K == K::Tube || K == K::SpaceSegment || K == K::SphericalSurface) {
      if (!Formula(214, 3)) return false;
      if (K == K::SphericalSurface) {
        // "(" + radius + the longest tail must fit a text.
        const std::string r = W.text[3];
        // The tail ")sin(u)cos(t)" has 13 characters and the opening bracket is one more, hence
        // 14. Refusing equality too leaves room for the terminating null.
        if (r.size() + 14 >= kItemTextSize) return Refuse(kOutOfLimits);
        // The brackets make a sum multiply as a whole: radius 1+a gives "(1+a)sin(u)cos(t)". Texts
        // 0 to 2 are rebuilt from text 3 at each OK, so a direct change to them would not last.
        Store(0, "(" + r + ")sin(u)cos(t)");
        Store(1, "(" + r + ")sin(u)sin(t)");
        Store(2, "(" + r + ")cos(u)");
        for (int k = 0; k < 3; ++k) MarkText(k, R::Formulas | R::Options);
      }
    }
    if (K == K::Plane && !derived) {
      Store(3, Read(214));
      if (const int c = CompileExpressionList(w, W.text[3], 3, nullptr, nullptr, nullptr)) return Refuse(c);
      MarkText(3, R::Formulas | R::Options);
    }
    if (K == K::SpaceSegment || K == K::Plane)
      if (!Formula(215, 5)) return false;
    if (K == K::SpaceSegment)
      if (!Formula(216, 6)) return false;
    if (K == K::Intrinsic) {
      HeldList(225, 4, 2);
      HeldList(226, 5, 2);
    } else if (K == K::SpaceIntrinsic && W.derivedOp != 190) {
      HeldList(218, 4, 3);
      HeldList(225, 5, 3);
      HeldList(226, 6, 3);
    }
    if ((K == K::Implicit && !derived) || K == K::ImplicitSurface) {
      const std::string eq = Read(218);
      // Text 4 keeps the equation as typed, for the editor. The compiled form goes into text 2 for
      // an implicit curve and text 3 for an implicit surface.
      Store(4, eq);
      const int k = K == K::Implicit ? 2 : 3;
      const size_t at = eq.find('=');
      // A sign at the very end, as in "y=", is refused like a missing one, since there would be no
      // right side to subtract from.
      if (at == std::string::npos || at + 1 >= eq.size()) return Refuse(kMissingEquals);
      // "R-(L)" is two characters longer than "L=R".
      if (eq.size() + 2 >= kItemTextSize) return Refuse(kOutOfLimits);
      // "y=x^2" becomes "x^2-(y)", 5 characters growing to 7. The brackets carry the minus over
      // the whole left side when that is a sum.
      EquationToDifference(W.text[k], kItemTextSize, eq.c_str());
      if (const int c = TestCompile(W.text[k])) return Refuse(c);
      MarkText(4, R::Formulas | R::Options);
      MarkText(k, R::Formulas | R::Options);
    }
    return true;
  }

  void ReadExplicitOptions() {
    if (K != K::Explicit) return;
    // Check box 272 has two meanings for an explicit item: flag55 for a polynomial, the periodic
    // flag for other curves.
    if (poly) {
      W.flag55 = On(272);
      return;
    }
    W.periodicFlag = On(272);
    // Runs before the intervals are read because the periodic flag decides there how their changes
    // are marked. A derived item has no formula of its own to recompile for this, so it gets
    // Options alone.
    if (W.periodicFlag != it.periodicFlag) code |= R::Options | (derived ? 0 : R::Formulas);
  }

  // ---- intervals and values -------------------------------------------------------
  int EvaluateParam(int id, long double* v, int* letter) {
    char buf[kItemTextSize] = "";
    CopyBounded(buf, Read(id).c_str());
    return EvaluateTextWithParam(w.Interp, buf, v, letter);
  }
  int Evaluate(int id, long double* v) { return w.EvaluateText(Read(id).c_str(), v); }
  // The size of an end marker from its edit into circle or arrow; 0 or
  // the error.
  int Marker(int edit, int solidCheck, int circleRadio, long double* circle, long double* arrow) {
    *circle = *arrow = 0;
    // The arrow radio must have the id directly after the circle radio. With neither on, the size
    // edit is ignored, even if it holds nonsense, and both results stay 0.
    const bool toCircle = On(circleRadio), toArrow = On(circleRadio + 1);
    if (!toCircle && !toArrow) return 0;
    const std::string s = Read(edit);
    if (IsBlank(s)) return kInconsistent;
    char buf[kItemTextSize] = "";
    CopyBounded(buf, s.c_str());
    int16_t size = 0;
    if (const int c = EvaluateShortInRange(w.Interp, buf, 1, 19, &size)) return c;
    // The sign carries the fill: size 5 is stored as 5 when solid and as -5 when not. Sizes start
    // at 1, so 0 remains free to mean no marker.
    const long double v = On(solidCheck) ? size : -size;
    (toCircle ? *circle : *arrow) = v;
    return 0;
  }
  // A 307 bound's letter into one digit pair of aux[slot].
  void Link(int slot, bool high, int letter) {
    // One number packs two letters, the lower bound's in the last two digits and the upper bound's
    // above them. From 305, which is lower 5 and upper 3, setting the upper to 7 gives 705. Letter
    // 0 clears its pair, and an invalid pair already stored is reset to 0.
    const long long packed = RoundToInt(W.aux[slot]);
    const int lo = ValidLetter(packed % 100), hi = ValidLetter(packed / 100);
    W.aux[slot] = high ? letter * 100 + lo : hi * 100 + letter;
  }

  bool ReadIntervalsAndValues() {
    const bool revolution = K == K::Revolution;
    const bool markers = IsMarkerKind(K) && !poly;
    long double v = 0;
    int letter = 0;
    if (Bound(221)) {
      if (const int c = EvaluateParam(221, &v, &letter)) return Refuse(c);
      // A surface of revolution keeps its bounds in aux: 6 and 7 for the first interval with their
      // letters in slot 3, 9 and 10 for the second with theirs in slot 4. Other kinds use rangeLo
      // and rangeHi.
      if (revolution) {
        W.aux[6] = v;
        Link(3, false, letter);
      } else {
        W.rangeLo[0] = v;
      }
    }
    if (markers) {
      if (const int c = Marker(216, 273, 252, &W.aux[15], &W.aux[3])) return Refuse(c);
    }
    // Modes 1 and 3 are those with a logarithmic x axis, where the curve may not start below the
    // axis's own lower limit.
    if (K == K::Explicit && (w.LogAxesMode == 1 || w.LogAxesMode == 3) && W.rangeLo[0] < w.LogRangeX.x - kTolerance)
      return Refuse(kInconsistent);
    if (Bound(222)) {
      const int c = revolution ? EvaluateParam(222, &v, &letter) : Evaluate(222, &v);
      if (c) {
        held = c;
      } else if (revolution) {
        W.aux[9] = v;
        Link(4, false, letter);
      } else {
        W.rangeLo[1] = v;
      }
    }
    if (Bound(223)) {
      if (const int c = EvaluateParam(223, &v, &letter)) return Refuse(c);
      if (revolution) {
        W.aux[7] = v;
        Link(3, true, letter);
      } else {
        W.rangeHi[0] = v;
      }
      if (markers)
        if (const int c = Marker(217, 274, 255, &W.aux[16], &W.aux[4])) return Refuse(c);
      const long double lo = revolution ? W.aux[6] : W.rangeLo[0], hi = revolution ? W.aux[7] : W.rangeHi[0];
      // Written as a negated comparison so that a NaN at either end is refused as well; hi < lo
      // would let it pass.
      if (!(hi >= lo + kTolerance)) return Refuse(kInconsistent);
    }
    if (Bound(224)) {
      const int c = revolution ? EvaluateParam(224, &v, &letter) : Evaluate(224, &v);
      if (c) {
        held = c;
      } else if (revolution) {
        W.aux[10] = v;
        Link(4, true, letter);
      } else {
        W.rangeHi[1] = v;
        // Compares with the lower bound just read from edit 222. If that edit failed, the old
        // bound is still in place and the OK is refused in the end anyway.
        if (!(W.rangeHi[1] >= W.rangeLo[1] + kTolerance)) held = kInconsistent;
      }
    }
    if (revolution)
      for (int slot : {3, 4, 6, 7, 9, 10})
        if (Differ(W.aux[slot], it.aux[slot])) code |= R::Formulas;
    // For a periodic curve a new interval or end marker calls for a recompile. MarkOtherChanges
    // would mark the same differences as Options only.
    if (!poly && W.periodicFlag && !derived &&
        (Differ(W.rangeLo[0], it.rangeLo[0]) || Differ(W.rangeHi[0], it.rangeHi[0]) ||
         Differ(W.aux[15], it.aux[15]) || Differ(W.aux[3], it.aux[3]) || Differ(W.aux[16], it.aux[16]) ||
         Differ(W.aux[4], it.aux[4])))
      code |= R::Formulas;

    if (Bound(234)) {
      const int c = Evaluate(234, &v);
      if (K == K::Parametric || K == K::SpaceCurve) {
        // With check box 271 off the edit has no effect, and an error in it is dropped.
        if (On(271)) {
          if (c) {
            held = c;
          } else {
            // The value was computed only as a test; the text itself is kept, so a formula typed
            // here survives as a formula.
            Store(5, Read(234));
            MarkText(5, derived ? R::Options : R::Formulas);
          }
        }
      } else if (c) {
        held = c;
      } else if (Differ(v, W.aux[0])) {
        W.aux[0] = v;
        code |= R::Options | (revolution ? R::Formulas : 0);
      }
    }
    if (Bound(235)) {
      if (K == K::Parametric || K == K::SpaceCurve || K == K::Segment || K == K::SpaceSegment || K == K::Series) {
        char buf[kItemTextSize] = "";
        CopyBounded(buf, Read(235).c_str());
        int16_t size = 0;
        if (const int c = EvaluateShortInRange(w.Interp, buf, 1, 1000, &size)) {
          held = c;
        } else if (K == K::Series) {
          W.opt24 = size;
        } else {
          // Stored ten below what was typed: 25 becomes 15, 10 becomes 0, and the allowed 1 to
          // 1000 becomes -9 to 990.
          W.opt30 = static_cast<int16_t>(size - 10);
          pending.arrowSlot = ArrowDefaultSlot(K);
          pending.arrowSize = W.opt30;
        }
      } else if (const int c = Evaluate(235, &v)) {
        held = c;
      } else if (K == K::Roulette && !(v >= kTolerance)) {
        // ReadChecksAndRadios divides by this value, so zero must be stopped here. The negated
        // comparison also catches NaN.
        held = kPositiveValue;
      } else {
        W.aux[1] = v;
        if (revolution && Differ(W.aux[1], it.aux[1])) code |= R::Formulas;
      }
    }
    if (Bound(236)) {
      if (const int c = Evaluate(236, &v)) {
        held = c;
      } else if (Differ(v, W.aux[2])) {
        W.aux[2] = v;
        code |= R::Options | (revolution ? R::Formulas : 0);
      }
    }
    // Shows one message for the whole block, including errors held from the lists read with the
    // formulas.
    if (held) return Refuse(held);
    return true;
  }

  // ---- counts ----------------------------------------------------------------------
  int ShortInRange(int id, int lo, int hi, int16_t* out) {
    char buf[kItemTextSize] = "";
    CopyBounded(buf, Read(id).c_str());
    return EvaluateShortInRange(w.Interp, buf, static_cast<int16_t>(lo), static_cast<int16_t>(hi), out);
  }
  // A decimal count in lo..hi into out; 0 or 17.
  static int Count(const std::string& text, int lo, int hi, int16_t* out) {
    // Takes a plain decimal number, while ShortInRange evaluates an expression. On failure the
    // output keeps its earlier value.
    const int n = ReadDecimal(text.c_str());
    if (n < lo || n > hi) return kOutOfLimits;
    *out = static_cast<int16_t>(n);
    return 0;
  }

  bool ReadCounts() {
    int failed = 0;
    const bool markerKind = IsMarkerKind(K);
    // Space segments and planes have a formula in this edit, already read into text 5.
    if (Bound(215) && K != K::SpaceSegment && K != K::Plane) {
      std::string s = Read(215);
      if (K >= K::Explicit && K <= K::Parametric) {
        // An @ sets flag49 and is cut off with everything after it: "200@" gives density 200 with
        // the flag on. Negative densities are accepted down to -10000; zero is not.
        const size_t at = s.find('@');
        W.flag49 = at != std::string::npos;
        if (W.flag49) s.erase(at);
      }
      const int n = ReadDecimal(s.c_str());
      if (n == 0 || n > 10000 || n < -10000) {
        failed = kOutOfLimits;
      } else {
        W.density = static_cast<int16_t>(n);
      }
    }
    if (Bound(216) && K == K::Revolution) {
      std::string s = Read(216);
      int c = 0;
      if (const size_t at = s.find('@'); at != std::string::npos) {
        // "40@12" means 40 grid steps with decoration 12. The valid codes are 1 to 3 and 11 to 13;
        // another number after the @ counts as no decoration, not as an error.
        c = ReadDecimal(s.c_str() + at + 1);
        if (!(c % 10 >= 1 && c % 10 <= 3 && (c / 10 == 0 || c / 10 == 1))) c = 0;
        s.erase(at);
      }
      if (const int e = Count(s, 1, 1500, &W.gridU)) {
        failed = e;
      } else {
        W.opt26 = static_cast<int16_t>(c);
        // A decorated item holds its compiled count, so any count read
        // recompiles it, and the compiler derives that count afresh.
        if (W.opt26 != it.opt26 || (c > 0 && W.gridU != it.gridU)) code |= R::Formulas;
      }
    } else if (Bound(216) && !markerKind && K != K::SpaceSegment) {
      if (const int e = Count(Read(216), K == K::Series ? -32765 : 1, K == K::Series ? 32767 : 1500, &W.gridU))
        failed = e;
    }
    if (Bound(217) && !markerKind) {
      if (const int e = Count(Read(217), K == K::Series ? -32765 : 1, K == K::Series ? 32767 : 6000, &W.gridV))
        failed = e;
      // The grid has one more node than steps each way, and 6000 nodes is the limit: 75 by 76
      // steps make 76*77 = 5852 and pass, 76 by 77 make 77*78 = 6006 and fail.
      if ((W.gridU + 1L) * (W.gridV + 1L) > 6000) failed = kOutOfLimits;
      if (K == K::Series && W.gridV < W.gridU) failed = kInconsistent;
      // A decorated surface needs more nodes along u, so its limit is reached sooner: 40 by 71
      // gives 83*72 = 5976, which passes, while 40 by 72 gives 83*73 = 6059. Edit 216 must be read
      // first, as it sets opt26.
      if (K == K::Revolution && W.opt26 > 0 && (2L * W.gridU + 3) * (W.gridV + 1L) > 6000) failed = kOutOfLimits;
    }
    if (Bound(219))
      if (const int e = ShortInRange(219, 1, 32000, &W.opt117)) failed = e;
    if (Bound(220))
      if (const int e = ShortInRange(220, 2, 32000, &W.opt119)) failed = e;

    if (Bound(225) && IsFieldKind(K)) {
      std::string s = Read(225);
      const bool opens = !s.empty() && s.front() == '[';
      bool lengthValid = false;
      // A lone "[" also ends here, since it is its own last character. The stripping below can
      // therefore count on two characters or more.
      if (opens && s.back() != ']') {
        failed = kInconsistent;
      } else {
        if (opens) s = s.substr(1, s.size() - 2);
        if (K != K::Slope) W.flag55 = opens;
        char buf[kItemTextSize] = "";
        CopyBounded(buf, s.c_str());
        long double v = 0;
        int letter = 0;
        if (const int e = EvaluateTextWithParam(w.Interp, buf, &v, &letter)) {
          failed = e;
        } else {
          // Tenths in a 16-bit field.
          const long double n = std::round(v * 10);
          // A length of 0.5 is held as 5, so the range runs from 0.2 to 3276.7. NaN fails the test
          // too, before the cast to 16 bits.
          if (!(n >= 2 && n <= 32767)) {
            failed = kOutOfLimits;
          } else {
            W.opt18 = static_cast<int16_t>(n);
            W.opt32 = static_cast<int16_t>(letter);
            // A parameter letter tied to the length, or one removed, calls for a recompile; a
            // change of the number alone is left to MarkOtherChanges.
            if (W.opt32 != it.opt32) code |= R::Formulas;
            pending.fieldLength = W.opt18;
            lengthValid = true;
          }
        }
      }
      if (Bound(226)) {
        if (const int e = ShortInRange(226, 1, 100, &W.opt14)) {
          failed = e;
        } else if (lengthValid) {
          pending.fieldColumns = W.opt14;
        }
      }
    } else if (Bound(225) && poly) {
      if (const int e = ShortInRange(225, 1, 100, &W.opt14)) failed = e;
    }

    if (Bound(227)) {
      // The width may carry two signs in any position: ? sets a flag of the item and @ makes the
      // width the default for new items. Both are removed before the number is evaluated, so "3@?"
      // is width 3 with both.
      std::string s = Read(227);
      const bool marked = s.find('?') != std::string::npos, asDefault = s.find('@') != std::string::npos;
      char buf[kItemTextSize] = "";
      CopyBounded(buf, s.c_str());
      RemoveChar(buf, '?');
      RemoveChar(buf, '@');
      int16_t width = 0;
      if (const int e = EvaluateShortInRange(w.Interp, buf, 1, 30, &width)) return Refuse(e);
      W.pen.width = width;
      if (asDefault) pending.penWidth = width;
      // Parametric curves keep the ? mark in opt8 because check box 271 sets their polarFlag
      // afterwards and would overwrite it.
      if (K == K::Parametric)
        W.opt8 = marked ? 1 : 0;
      else if (K == K::Explicit || K == K::Polar || K == K::IndefiniteIntegral || K == K::Roulette ||
               K == K::Intrinsic)
        W.polarFlag = marked;
    }
    if (failed) return Refuse(failed);
    return true;
  }

  // ---- check boxes and radio buttons ----------------------------------------------
  void ReadChecksAndRadios() {
    if (K == K::SpaceFlow) W.opt16 = On(271) ? 2 : 0;
    if (K == K::Explicit || K == K::IndefiniteIntegral) W.rangeLocked = On(271);
    if (K == K::Implicit) W.flag55 = On(271);
    if (K == K::Parametric || K == K::SpaceCurve) W.polarFlag = On(271);
    if (K == K::Parametric) {
      W.flag60 = On(276);
      if (W.flag60 != it.flag60) code |= R::Formulas;
    }
    if (IsSurfaceItem(W, false)) {
      W.polarFlag = !On(274);
      W.polynomialFlag = On(275);
      W.flag60 = On(276);
    }
    if (K == K::Implicit) W.periodicFlag = On(273);
    if (K == K::Implicit || K == K::Flow || K == K::Slope || K == K::Sequence) W.flag52 = On(274);
    // An interval that is not locked follows the view, so whatever the edits gave for it is
    // replaced by the visible x range.
    if ((K == K::Explicit || K == K::IndefiniteIntegral) && !W.rangeLocked) {
      const bool logX = w.LogAxesMode == 1 || w.LogAxesMode == 3;
      W.rangeLo[0] = logX ? w.LogRangeX.x : w.ViewBox.xmin;
      W.rangeHi[0] = logX ? w.LogRangeX.y : w.ViewBox.xmax;
    }
    if (d.Check(272)) W.flag51 = On(272);
    // Inverted: the checked box clears flag53. Testing that the box is bound keeps the flag as it
    // was for dialogs without it.
    if (d.Check(276)) W.flag53 = !On(276);
    if (K == K::Segment) W.polynomialFlag = On(275);
    if (K == K::Sequence || K == K::SpaceSequence) {
      W.polynomialFlag = On(271);
      W.flag60 = On(276);
      pending.sequenceArrows = W.polynomialFlag;
      pending.sequenceConnect = W.flag60;
    }
    if (IsPenStyleKind(K) || K == K::Flow || K == K::Slope) {
      // Style 2 is what remains when neither radio 251 nor 252 is on.
      const int16_t style = On(251) ? 0 : On(252) ? 1 : 2;
      W.opt16 = style;
      if (K == K::Flow || K == K::Slope) {
        // For flows and slopes the choice is an option of the item; for the other kinds it is only
        // the look of the pen.
        if (W.opt16 != it.opt16) code |= R::Options;
      } else {
        W.pen.style = style;
        if (W.pen.style != it.pen.style) code |= R::Appearance;
      }
      if (K == K::Point || K == K::SpacePoint) {
        pending.pointStyle = style;
        pending.pointSize = W.pen.width;
      }
    }
    // No radio of the group on: the item's value stays.
    if (K == K::Segment)
      for (int id = 254; id <= 257; ++id)
        if (On(id)) W.opt32 = static_cast<int16_t>(id - 254);
    if (K == K::SpaceSegment)
      for (int id = 251; id <= 254; ++id)
        if (On(id)) W.opt32 = static_cast<int16_t>(id - 251);
    if (K == K::Implicit || K == K::ImplicitSurface) W.flag56 = 1;
    if (K == K::CylindricalSurface) {
      // Whole turns in the interval. The 0.01 keeps an exact multiple from counting as one more: 0
      // to 4 pi gives about 1.998, hence 1, and 0 to 2 pi gives 0.
      const long double turns = std::trunc((W.rangeHi[0] - W.rangeLo[0] - 0.01L) * 0.5L / 3.14159265358979323846264338327950288L);
      // The limits and the NaN test come before the cast because converting a floating value that
      // does not fit the integer type is undefined.
      W.opt24 = static_cast<int16_t>(turns > 32767 ? 32767 : turns < -32768 ? -32768 : std::isnan(turns) ? 0 : turns);
    }
    if (K == K::Roulette) {
      // Slots 3 to 5 are worked out from slots 1 and 2, which were read and checked with the
      // values. MarkOtherChanges skips them for that reason.
      W.aux[3] = 1 / W.aux[1];
      W.aux[4] = W.aux[2] / W.aux[1];
      W.aux[5] = 0;
      W.flag55 = On(251);
    }
    if (K == K::Series) {
      W.flag60 = On(276);
      W.flag56 = On(272);
    }

    // Colours: the index or the palette colour it stands for.
    const int16_t before[3] = {it.frontColor, it.backColor, it.pen.color};
    // Comparing the indices alone would miss a palette entry that was recoloured while its index
    // stayed the same, so the cached colours are compared as well.
    const int16_t now[3] = {W.frontColor, W.backColor, W.pen.color};
    for (int s = 0; s < 3; ++s)
      if (before[s] != now[s] || w.PaletteColor(now[s]) != d.CachedColours[s]) code |= R::Appearance;
    if (IsFieldKind(K) && (W.opt24 != it.opt24 || w.PaletteColor(W.opt24) != d.CachedColours[3]))
      code |= R::Appearance;
    if (IsSurfaceItem(W, false) && W.opt34 != it.opt34) code |= R::Appearance;
    if (W.pen.width != it.pen.width) code |= R::Appearance;
  }

  // ---- the end ------------------------------------------------------------------------
  // Any other written value that changed.
  void MarkOtherChanges() {
    // A free interval was just filled from the view, so a difference from the item reflects a
    // moved view and not an edit.
    const bool freeInterval = (K == K::Explicit || K == K::IndefiniteIntegral) && !W.rangeLocked;
    bool other = false;
    if (!freeInterval)
      other |= Differ(W.rangeLo[0], it.rangeLo[0]) || Differ(W.rangeHi[0], it.rangeHi[0]);
    other |= Differ(W.rangeLo[1], it.rangeLo[1]) || Differ(W.rangeHi[1], it.rangeHi[1]);
    // A decorated surface of revolution stores its compiled count.
    const int16_t gridU = K == K::Revolution ? UserGridCount(it) : it.gridU;
    other |= W.density != it.density || W.gridU != gridU || W.gridV != it.gridV || W.opt14 != it.opt14 ||
             W.opt18 != it.opt18 || W.opt26 != it.opt26 || W.opt30 != it.opt30 || W.opt32 != it.opt32 ||
             W.order != it.order || W.opt8 != it.opt8 || W.rangeLocked != it.rangeLocked ||
             W.flag49 != it.flag49 || W.flag50 != it.flag50 || W.flag52 != it.flag52 || W.flag55 != it.flag55 ||
             W.periodicFlag != it.periodicFlag || W.polarFlag != it.polarFlag ||
             W.polynomialFlag != it.polynomialFlag || W.flag60 != it.flag60;
    // Set by the editor itself, not edited: the trace mark of implicit items.
    if (K != K::Implicit && K != K::ImplicitSurface && K != K::Revolution) other |= W.flag56 != it.flag56;
    // This field and the next two are compared in ReadChecksAndRadios for the kinds left out here,
    // mostly as Appearance. Including those kinds would turn a mere change of look into an Options
    // change. A cylindrical surface's opt24 simply follows from its interval.
    if (!IsPenStyleKind(K) && K != K::Flow && K != K::Slope) other |= W.opt16 != it.opt16;
    if (!IsFieldKind(K) && K != K::CylindricalSurface) other |= W.opt24 != it.opt24;
    if (!IsSurfaceItem(W, false)) other |= W.opt34 != it.opt34;
    for (int k = 0; k < kItemAuxCount; ++k) {
      if (K == K::Roulette && k >= 3 && k <= 5) continue;
      other |= Differ(W.aux[k], it.aux[k]);
    }
    if (other) code |= R::Options;
    if (W.opt117 != it.opt117 || W.opt119 != it.opt119 || W.flag51 != it.flag51 || W.flag53 != it.flag53)
      code |= R::Appearance;
  }

  bool Finish() {
    const int k = RangeTextIndex(w);
    if (ItemHasRangeText(W)) {
      // value@X sets parameter X and keeps X as the bound.
      std::string bounds[2];
      long double values[2] = {};
      int letters[2] = {};
      for (int b = 0; b < 2; ++b) {
        std::string s = Read(b ? 223 : 221);
        // The bounds were already evaluated for their numbers; here their text is built. "5@C"
        // gives value 5 and letter 3, so the bound is stored as "C" and C is to be set to 5. If
        // this evaluation fails, the text stays as typed.
        if (s.find('@') != std::string::npos) {
          char buf[kItemTextSize] = "";
          CopyBounded(buf, s.c_str());
          if (EvaluateTextWithParam(w.Interp, buf, &values[b], &letters[b]) == 0 && letters[b] > 0)
            s = std::string(1, static_cast<char>('A' + letters[b] - 1));
          else
            letters[b] = 0;
        }
        bounds[b] = s;
      }
      // The interval text must hold both halves: a cut one would lose them.
      if (bounds[0].size() + 1 + bounds[1].size() >= kItemTextSize) return Refuse(kOutOfLimits);
      // Parameters belong to the interpreter, not to this item, so they are set only after the
      // last check that can refuse the OK.
      for (int b = 0; b < 2; ++b)
        if (letters[b] > 0) w.Interp.SetVariable(letters[b], values[b]);
      Store(k, bounds[0] + ";" + bounds[1]);
      MarkText(k, R::Formulas);
    }
    MarkOtherChanges();

    // Slot 8 is the pen colour. If it was the last one chosen while the colour window is shown,
    // new items take that colour; if it changed without the window, the fixed colour is withdrawn.
    if (d.LastColourSlot == 8) {
      if (w.ColorWindowShown())
        w.NewItem.FixedColor = W.pen.color;
      else if (W.pen.color != it.pen.color)
        w.NewItem.FixedColor = -1;
    }
    ApplyDefaults();

    if (K == K::Segment && On(275)) code |= R::EndPoints;
    // Comes after all the marking, so that no earlier step can leave the Formulas bit set for an
    // indefinite integral.
    if (K == K::IndefiniteIntegral) code &= ~R::Formulas;
    // A changed item becomes visible again. The flag must be set before WriteBackItem, which
    // copies it.
    if (code != 0) W.visible = 1;
    if (d.Result) *d.Result = code;

    // it refers to the live item, so these comparisons must be made before the write-back;
    // afterwards both sides would be equal and the orbits would keep their old look.
    const bool newTraceColour = W.pen.color != it.pen.color, newTraceWidth = W.pen.width != it.pen.width;
    d.WriteBackItem();
    if (K == K::Implicit) {
      if (newTraceColour) SetOrbitColors(w, d.ItemIndex, W.pen.color);
      if (newTraceWidth) SetOrbitWidths(w, d.ItemIndex, W.pen.width);
    }
    if (K == K::Revolution) {
      // Repeated on the item because the write-back has just copied the working copy's flag over
      // it. The parameter ranges are loaded last, from the bounds now stored.
      w.Item(d.ItemIndex).flag56 = 1;
      LoadItemParameterRanges(w, d.ItemIndex);
    }
    if (d.UsedColorWindow) w.HideColorWindow();
    return true;
  }

  void ApplyDefaults() {
    NewItemDefaults& n = w.NewItem;
    if (pending.penWidth >= 0) n.PenWidth = static_cast<int16_t>(pending.penWidth);
    if (pending.arrowSlot >= 0) n.ArrowSize[pending.arrowSlot] = static_cast<int16_t>(pending.arrowSize);
    if (pending.fieldLength >= 0) n.FieldLength = static_cast<int16_t>(pending.fieldLength);
    // Two and three dimensions keep separate column defaults; the conditional yields the field
    // itself, which is then assigned.
    if (pending.fieldColumns >= 0) (w.Dimension == 3 ? n.FieldColumns3D : n.FieldColumns2D) = static_cast<int16_t>(pending.fieldColumns);
    if (pending.pointSize >= 0) n.PointSize = static_cast<int16_t>(pending.pointSize);
    if (pending.pointStyle >= 0) n.PointStyle = static_cast<int16_t>(pending.pointStyle);
    if (pending.order >= 0) n.NthOrder = static_cast<int16_t>(pending.order);
    if (pending.sequenceArrows >= 0) n.SequenceArrows = static_cast<uint8_t>(pending.sequenceArrows);
    if (pending.sequenceConnect >= 0) n.SequenceConnect = static_cast<uint8_t>(pending.sequenceConnect);
  }

  TEditExmpDlg& d;
  TPlot0Win& w;
  PlotItem& W;
  const PlotItem& it;
  // The member shares its name with the namespace alias. Before :: the language looks only for
  // namespaces and types, so K::Point still finds the alias while a bare K is the dialog's kind.
  const int K;
  const bool derived;
  const bool poly;
  // Bits of EditorResultCode gathered during the run. They start at 0 for each OK, so marks from a
  // refused attempt do not carry over.
  uint32_t code = 0;
  int held = 0;  // the last failure of a block that shows it at its end
  PendingDefaults pending;
};

}  // namespace

bool TEditExmpDlg::CanClose() {
  // With no window, no live item or no working text there is nothing to check: the dialog may
  // close and reports no change.
  if (!Window || !Window->IsUsedItem(ItemIndex) || !Work.text[0]) {
    if (Result) *Result = 0;
    return true;
  }
  EditorOk run(*this, Window->Item(ItemIndex));
  return run.Run();
}

void TEditExmpDlg::WriteBackItem() {
  if (!Window || !Window->IsUsedItem(ItemIndex)) return;
  PlotItem& it = Window->Item(ItemIndex);
  // Here w is the working copy, whereas in EditorOk that name is the window.
  const PlotItem& w = Work;
  const bool derived = it.derivedOp > 0;
  const int rangeText = RangeTextIndex(*Window);

  for (int k = 0; k < kItemTextCount; ++k) {
    // A derived item keeps its own texts except those the editor may change: a point list's
    // numbers, text 5 of planes and of operations 76 and 81, and the interval text.
    const bool take = !derived || (k == 3 && it.kind == K::PointList) ||
                      (k == 5 && (it.kind == K::Plane || it.derivedOp == 76 || it.derivedOp == 81)) ||
                      (k == rangeText && ItemHasRangeText(w));
    if (take && it.text[k] && w.text[k]) CopyBounded(it.text[k], kItemTextSize, w.text[k]);
  }
  // A moved interval takes the table of values with it.
  if (it.kind == K::Parametric || it.kind == K::SpaceCurve) {
    // Has to run before the bounds are copied below, while the item still holds the old interval
    // to compare with.
    const long double lo = std::fabs(w.rangeLo[0] - it.rangeLo[0]) + std::fabs(w.rangeLo[1] - it.rangeLo[1]);
    const long double hi = std::fabs(w.rangeHi[0] - it.rangeHi[0]) + std::fabs(w.rangeHi[1] - it.rangeHi[1]);
    if (lo > kTolerance || hi > kTolerance) {
      it.tableFrom = w.rangeLo[0];
      it.tableTo = w.rangeHi[0];
    }
  }
  for (int p = 0; p < 2; ++p) {
    it.rangeLo[p] = w.rangeLo[p];
    it.rangeHi[p] = w.rangeHi[p];
  }
  it.density = w.density;
  it.gridU = w.gridU;
  if (it.kind == K::Revolution) it.userGridU = w.gridU;  // the user's count; the compile derives gridU
  it.gridV = w.gridV;
  it.grid3 = w.grid3;
  it.opt117 = w.opt117;
  it.opt119 = w.opt119;
  it.opt16 = w.opt16;
  it.opt18 = w.opt18;
  it.opt14 = w.opt14;
  it.frontColor = w.frontColor;
  it.backColor = w.backColor;
  it.order = w.order;
  it.rangeLocked = w.rangeLocked;
  // Uses the lock just copied, so an interval locked by this very OK already sets the table's
  // range.
  if ((it.kind == K::Explicit || it.kind == K::IndefiniteIntegral) && it.rangeLocked) {
    it.tableFrom = w.rangeLo[0];
    it.tableTo = w.rangeHi[0];
  }
  it.visible = w.visible;
  it.flag49 = w.flag49;
  it.flag50 = w.flag50;
  it.opt24 = w.opt24;
  it.opt26 = it.kind > 400 ? 4 : w.opt26;
  it.familyDelay = w.familyDelay;
  it.opt30 = w.opt30;
  it.opt32 = w.opt32;
  it.opt34 = w.opt34;
  it.flag55 = w.flag55;
  it.flag56 = w.flag56;
  it.periodicFlag = w.periodicFlag;
  it.polarFlag = w.polarFlag;
  it.polynomialFlag = w.polynomialFlag;
  it.flag60 = w.flag60;
  // Items from these three operations keep their own aux values from slot 12 upward; slots 0 to 11
  // are copied for all items.
  const bool keepsTail = it.derivedOp == 78 || it.derivedOp == 79 || it.derivedOp == 80;
  for (int k = 0; k < kItemAuxCount; ++k)
    if (k < 12 || !keepsTail) it.aux[k] = w.aux[k];
  it.flag52 = w.flag52;
  it.opt8 = w.opt8;
  it.flag53 = w.flag53;
  it.pen = w.pen;
  it.flag51 = w.flag51;
  it.flag54 = w.flag54;
  // Parses the item's own text, so it depends on the text copy at the top of this method having
  // been done. The number of values read becomes opt36.
  if (it.kind == K::PointList && it.numbers && it.text[3])
    it.opt36 = static_cast<int16_t>(ParseNumberList(it.text[3], it.numbers));
}
