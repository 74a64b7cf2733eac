/*
 * Builds the one-line text describing an item from its kind, its formula texts and the items it
 * derives from. Line is the guarded, cached entry; it takes the body from Primary or Derived and
 * adds the family and web suffixes. Derived quotes its sources through Source, which calls Line
 * again, so the work recurses down the chain of sources. The public text functions make a new
 * builder for each call, so a cached line never outlives the call that built it. Building is not
 * read-only: several derived operations also store their result in the item's own text buffers.
 */
#include "items/item_text.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

namespace Str {
inline constexpr int LeftSide = 122;
inline constexpr int RightSide = 123;
inline constexpr int Family = 134;
inline constexpr int Steps = 135;
inline constexpr int Periodic = 140;
inline constexpr int AxisX = 142;
inline constexpr int AxisY = 143;
inline constexpr int Reflect = 144;
inline constexpr int Tube = 145;
inline constexpr int Revolve = 146;
inline constexpr int Axis = 147;
inline constexpr int StartValue = 148;
inline constexpr int Web = 150;
inline constexpr int Plug = 158;
inline constexpr int PolarSegment = 159;
inline constexpr int Radius = 161;
inline constexpr int Trace = 164;
inline constexpr int Start = 173;
inline constexpr int Arm = 198;
inline constexpr int NotEditable = 201;
inline constexpr int Cycloid = 202;
inline constexpr int Polynomial = 204;
inline constexpr int Derivative = 210;
inline constexpr int Degree = 211;
inline constexpr int Taylor = 212;
inline constexpr int OrbitSystem = 216;
inline constexpr int Evolute = 219;
inline constexpr int Segment = 244;
inline constexpr int Points = 279;
inline constexpr int Rotate = 280;
inline constexpr int Centre = 281;
inline constexpr int Angle = 282;
inline constexpr int TangentAt = 329;
inline constexpr int Plane = 330;
inline constexpr int Tangent = 333;
inline constexpr int Sum = 343;
inline constexpr int Projection = 347;
inline constexpr int Perpendicular = 348;
inline constexpr int Gradient = 351;
inline constexpr int Indefinite = 352;
inline constexpr int Frenet = 353;
inline constexpr int Intrinsic = 378;
}  // namespace Str

std::string S(int id) {
  char text[256];
  LoadString(id, text);
  return text;
}

// Missing texts and indexes out of range become an empty string, so callers can join the result
// without a null check. The pointer leads into the item's own buffer and is not a copy.
const char* T(const PlotItem& it, int k) { return k >= 0 && k < kItemTextCount && it.text[k] ? it.text[k] : ""; }

std::string Fixed(long double v, int width, int decimals) {
  char text[256];
  FormatFixed(v, width, decimals, text, sizeof text);
  return text;
}

std::string WindowNumber(const TPlotWin& w, long double v) {
  char text[256];
  w.FormatValue(v, text, sizeof text, false);
  return text;
}

// A letter code from a document: outside the alphabet it shows as "?".
std::string LetterOf(int code, int base) {
  if (code < 0 || code > 26) return "?";
  return std::string(1, static_cast<char>(base + code));
}

// The length comes from Utf8PrefixLength so that a multi-byte character is not split; the result
// can therefore be shorter than n.
void CutAt(std::string& s, size_t n) {
  if (s.size() > n) s.resize(Utf8PrefixLength(s.c_str(), n));
}

// Copies at most limit bytes and then the terminating zero, so the buffer must hold limit + 1. A
// negative limit counts as 0 and writes just the zero; a null buffer is left alone.
void Deliver(std::string s, char* out, int limit) {
  if (!out) return;
  if (limit < 0) limit = 0;
  CutAt(s, static_cast<size_t>(limit));
  std::memcpy(out, s.c_str(), s.size() + 1);
}

// Writes a text that the tools keep in the item itself: its buffers hold 255 bytes.
void StoreItemText(PlotItem& it, int k, std::string s) {
  // An item without a buffer for this text is skipped; nothing is allocated here.
  if (!it.text[k]) return;
  CutAt(s, kItemTextSize - 1);
  std::memcpy(it.text[k], s.c_str(), s.size() + 1);
}

bool IsExplicitLike(uint16_t kind) { return kind == ItemKind::Explicit || kind == ItemKind::IndefiniteIntegral; }

// Sources nest no deeper than this; the line holds little of what lies
// deeper, and a chain of tool items from a document must not exhaust the stack.
constexpr int kMaxSourceDepth = 200;

// The item texts. Each line is built once per builder, so sources shared
// many times over cost no more than the items; sources from damaged
// documents may form cycles, and an item met again while its own line is
// being built quotes as empty.
class LineBuilder {
 public:
  explicit LineBuilder(TPlotWin& w)
      : w_(w), sep_(w.ListSeparator), building_(static_cast<size_t>(w.Inv->LastUsedIndex + 1)) {}

  bool Valid(int i) const { return w_.IsUsedItem(i); }

  std::string Line(int index, bool marks) {
    // Valid has to come first, because building_ has entries only up to the last used index. The
    // other two tests end cycles and overlong chains. If item 4 quotes 7 and 7 quotes 4, the inner
    // request for 4 returns empty, and the line of 7 is finished and cached with that gap.
    if (!Valid(index) || building_[index] || depth_ >= kMaxSourceDepth) return "";
    // The marks change the text, so each variant has its own cache.
    auto& cache = lines_[marks ? 1 : 0];
    if (auto found = cache.find(index); found != cache.end()) return found->second;
    // The flag and the depth bracket the build and must both be undone after it; a flag left set
    // would make every later quote of this item empty.
    building_[index] = 1;
    ++depth_;
    std::string s = BuildLine(index, marks);
    --depth_;
    building_[index] = 0;
    cache.emplace(index, s);
    return s;
  }

  std::string BuildLine(int index, bool marks) {
    const PlotItem& it = w_.Item(index);
    std::string s = it.derivedOp == 0 ? Primary(index, marks) : Derived(index);
    if (it.familyOn) {
      const std::string letter = LetterOf(it.familyLetter, 96);
      s += " " + S(Str::Family) + "[" + letter + " = " + Fixed(it.familyFrom, 5, 3) + " --> " + letter + " = " +
           Fixed(it.familyTo, 5, 3) + "; " + std::to_string(std::abs(static_cast<int>(it.familySteps))) + " " +
           S(Str::Steps) + "]";
    }
    if (it.kind == ItemKind::Explicit && it.flag60) {
      // A positive opt24 names a letter, so 3 shows as "C"; otherwise the start is the number in
      // aux[15].
      const std::string start = it.opt24 >= 1 ? LetterOf(it.opt24, 64) : Fixed(it.aux[15], 5, 3);
      s += " " + S(Str::Web) + "[" + S(Str::StartValue) + " " + start + "; " + std::to_string(it.opt34) + " " +
           S(Str::Steps) + "]";
    }
    // The body was already cut to this size, but the suffixes above can lengthen it again.
    CutAt(s, kItemLineSize - 1);
    return s;
  }

  // Works from the item's own fields and follows no sources, which lets DerivativeText call it
  // without going through the guards in Line. An unknown kind gives an empty text.
  std::string Primary(int index, bool marks) {
    if (!Valid(index)) return "";
    PlotItem& it = w_.Item(index);
    const std::string& sep = sep_;
    std::string s;
    switch (it.kind) {
      case ItemKind::Explicit:
        if (it.polynomialFlag) {
          s = "y = " + S(Str::Polynomial) + std::to_string(it.opt36) + "(x)";
        } else {
          s = marks ? std::string("y = |") + T(it, 1) + "|" : std::string("y = ") + T(it, 1);
        }
        // The periodic form wraps the text so far in brackets, so it has to run before the range
        // is appended; the range then stands outside them. Both calls may leave the text
        // unchanged.
        if (it.periodicFlag) PeriodicSuffix(w_, s, index);
        ItemRangeSuffix(w_, index, s);
        break;
      case ItemKind::Polar:
        s = std::string("r = ") + T(it, 2);
        ItemRangeSuffix(w_, index, s);
        break;
      case ItemKind::Parametric:
        s = "(" + (it.flag60 ? "r" + sep + "t)" : "x" + sep + "y)") + " = (" + T(it, 0) + sep + T(it, 1) + ")";
        ItemRangeSuffix(w_, index, s);
        break;
      case ItemKind::Implicit:
      case ItemKind::ImplicitSurface:
        s = T(it, 4);
        break;
      case ItemKind::Segment:
      case ItemKind::SpaceSegment: {
        const char* texts[kItemTextCount];
        // T replaces null texts, since SegmentText joins its pointers unchecked.
        for (int k = 0; k < kItemTextCount; ++k) texts[k] = T(it, k);
        s = SegmentText(w_, texts, it.polarFlag != 0, it.opt32);
        break;
      }
      case ItemKind::Line:
        AppendLineText(w_, index, s, kItemLineSize - 1);
        break;
      case ItemKind::Point:
        if (it.polarFlag) {
          s = "(r" + sep + "t) = (" + T(it, 0) + sep + T(it, 1) + ")";
        } else if (it.flag55) {
          s = std::string("z = ") + T(it, 0);
        } else {
          s = "(x" + sep + "y) = (" + T(it, 0) + sep + T(it, 1) + ")";
        }
        break;
      case ItemKind::Flow:
        s = "[x'" + sep + "y'] = [" + T(it, 0) + sep + T(it, 1) + "]";
        break;
      case ItemKind::Slope:
        s = std::string("dy/dx = ") + T(it, 2);
        break;
      case ItemKind::Sequence:
        if (w_.Interp.ComplexSyntax) {
          s = std::string("z==>") + T(it, 0);
        } else {
          s = "(x" + sep + "y)==>(" + T(it, 0) + sep + T(it, 1) + ")";
        }
        break;
      case ItemKind::Series:
        s = S(Str::Sum) + "(" + T(it, 1) + sep + T(it, 0) + sep + std::to_string(it.gridU) + sep +
            std::to_string(it.gridV) + ")";
        break;
      case ItemKind::OrbitSystem:
        s = S(Str::OrbitSystem);
        break;
      case ItemKind::NthOrder:
        s = "xdot(" + std::to_string(it.order) + ") = " + T(it, 2);
        break;
      case ItemKind::Intrinsic:
      case ItemKind::SpaceIntrinsic: {
        const bool space = it.kind == ItemKind::SpaceIntrinsic;
        s = S(Str::Intrinsic) + "(" + T(it, 0) + "; ";
        if (space) s += std::string(T(it, 1)) + "; ";
        s += Fixed(it.rangeLo[0], 8, 6) + " <= s <= " + Fixed(it.rangeHi[0], 8, 6) + "; (" + T(it, 4) + "); [" +
             T(it, 5) + "]";
        if (space) s += std::string("; [") + T(it, 6) + "]";
        s += ")";
        break;
      }
      case ItemKind::ExplicitSurface:
      case ItemKind::CylindricalSurface:
        s = std::string("z = ") + T(it, 2);
        break;
      case ItemKind::ParametricSurface:
      case ItemKind::SpaceCurve:
        s = "(x" + sep + "y" + sep + "z) = (" + T(it, 0) + sep + T(it, 1) + sep + T(it, 2) + ")";
        break;
      case ItemKind::Tube:
        s = S(Str::Tube) + "(" + T(it, 0) + "," + T(it, 1) + "," + T(it, 2) + "); " + S(Str::Radius) + " = " +
            T(it, 3);
        break;
      case ItemKind::Revolution:
        s = S(Str::Revolve) + " [" + T(it, 6) + "] " + S(Str::Axis) + " ax+by=c (" + WindowNumber(w_, it.aux[0]) +
            "," + WindowNumber(w_, it.aux[1]) + "," + WindowNumber(w_, it.aux[2]) + ")";
        break;
      case ItemKind::SpacePoint:
        s = it.opt32 == 1   ? "(r" + sep + "t" + sep + "z) = "
            : it.opt32 == 2 ? "(rho" + sep + "theta" + sep + "phi) = "
                            : "(x" + sep + "y" + sep + "z) = ";
        s += std::string("(") + T(it, 0) + sep + T(it, 1) + sep + T(it, 2) + ")";
        break;
      case ItemKind::SpaceFlow:
        s = "[x'" + sep + "y'" + sep + "z'] = [" + T(it, 0) + sep + T(it, 1) + sep + T(it, 2) + "]";
        break;
      case ItemKind::SpaceSequence:
        s = "(x" + sep + "y" + sep + "z)==>(" + T(it, 0) + sep + T(it, 1) + sep + T(it, 2) + ")";
        break;
      case ItemKind::Plane:
        s = S(Str::Plane) + "{[" + T(it, 0) + "," + T(it, 1) + "," + T(it, 2) + "];(" + T(it, 3) + ")}";
        break;
      case ItemKind::SphericalSurface:
        s = std::string("r = ") + T(it, 3);
        break;
      case ItemKind::ComplexMap:
        s = std::string("z==>") + T(it, 0);
        break;
      case ItemKind::PlaneMap:
        s = "(x" + sep + "y)==>(" + T(it, 0) + sep + T(it, 1) + ")";
        break;
      default:
        break;
    }
    CutAt(s, kItemLineSize - 1);
    return s;
  }

  // May be entered directly, without Line marking the item first. An item that is its own source
  // is then quoted one level deep, until Line meets it a second time and returns empty.
  std::string Derived(int index) {
    if (!Valid(index)) return "";
    PlotItem& it = w_.Item(index);
    const std::string& sep = sep_;
    const std::string prefix = KindPrefix(it.kind);
    const int a = it.sourceA;
    // Operation 125 keeps a text number in sourceB, not an item index, so it must not be followed
    // as a source; its case reads the field itself.
    const int b = it.sourceB >= 0 && it.derivedOp != 125 ? it.sourceB : -1;
    auto srcA = [&](bool cut) { return Source(a, cut); };
    auto srcB = [&](bool cut) { return Source(b, cut); };
    auto marker = [](const std::string& v) { return " @ " + v + " = "; };
    auto varOf = [&](int source) {
      return Valid(source) && w_.Item(source).kind == ItemKind::Explicit ? std::string("x") : std::string("t");
    };
    std::string s;
    switch (it.derivedOp) {
      case 42:
      case 43:
      case 45:
      case 47:
      case 94:
        // The operation number is the operator's character code: 43 is "+", so sources sin(x) and
        // x in an explicit item give "y = (sin(x))+(x)". The sources are cut so that their ranges
        // stay out of the operands; the item's own range follows at the end.
        s = prefix + "(" + srcA(true) + ")" + static_cast<char>(it.derivedOp) + "(" + srcB(true) + ")";
        ItemRangeSuffix(w_, index, s);
        break;
      case 65:
      case 66:
        // SourceText takes the raw formula text of the source, neither its name nor its built
        // line, so nothing recurses here.
        s = "y = " + S(Str::Taylor) + "{" + SourceText(a, 1) + "; " + S(Str::Degree) + " " + std::to_string(it.opt8) +
            marker("x") + T(it, 3) + "}";
        StoreItemText(it, 1, s);
        break;
      case 68:
        s = DerivativeText(index, prefix);
        break;
      case 71: {
        const std::string src = srcA(false);
        // An equation is turned into right side minus left side, split at the first "=": "x^2=y"
        // becomes "(y)-(x^2)". A source without "=", which may be just a name, is quoted whole.
        const size_t eq = src.find('=');
        s = S(Str::Gradient) + "{" +
            (eq == std::string::npos ? src : "(" + src.substr(eq + 1) + ")-(" + src.substr(0, eq) + ")") + "}";
        break;
      }
      case 73: {
        std::string inner = b >= 0 ? "(" + SourceText(a, 1) + ")-(" + SourceText(b, 1) + ")" : SourceText(a, 1);
        // Stored first and read back on the next line, so the line shows the text as the item
        // holds it, cut to the buffer. With a second source the integrand is the difference of the
        // two formulas.
        StoreItemText(it, 1, S(Str::Indefinite) + "{" + inner + " @ " + T(it, 0) + "}");
        s = std::string("y = ") + T(it, 1);
        ItemRangeSuffix(w_, index, s);
        break;
      }
      case 76:
        s = S(Str::Tangent) + "{" + srcA(false) + "}" + marker("t") + T(it, 3);
        break;
      case 77:
      case 81: {
        char lo[kItemTextSize], hi[kItemTextSize];
        SplitRangeText(it, 6, lo, hi);
        s = S(it.derivedOp == 77 ? Str::TangentAt : Str::Tangent) + "{" + srcA(false) + "; (" + lo + "," + hi + ")}";
        // Each build overwrites text 3 of these items, so nothing else can be kept there.
        StoreItemText(it, 3, S(Str::NotEditable));
        break;
      }
      case 78:
      case 109:
        s = S(Str::Trace) + " pt ";
        if (it.derivedOp == 78) {
          s += "(";
          const int n = w_.Dimension == 3 ? 3 : 2;
          for (int k = 0; k < n; ++k) {
            if (k) s += sep;
            // Shows the values held in the expression trees, not the formula texts; a coordinate
            // without a tree shows as zero.
            s += Fixed(it.tree[k] ? it.tree[k]->value.re : 0.0L, 7, 5);
          }
          s += ") <-- ";
        }
        s += "{" + srcA(true) + "}" + marker(varOf(a)) + T(it, 3);
        break;
      case 79:
      case 80:
        s = S(Str::Tangent) + " {" + srcA(false) + "}" + marker("t") + Fixed(it.aux[15], 7, 5);
        break;
      case 82:
        s = S(Str::Cycloid) + srcA(false) + "; " + S(Str::Start) + WindowNumber(w_, it.aux[0]) + "; " +
            S(Str::Radius) + " " + WindowNumber(w_, it.aux[1]) + "; " + S(Str::Arm) + WindowNumber(w_, it.aux[2]) +
            "; " + S(it.flag55 ? Str::LeftSide : Str::RightSide) + "}";
        break;
      case 83:
        s = S(Str::Evolute) + "{" + srcA(false) + "}";
        break;
      case 99:
        s = S(Str::Points) + " {" + srcA(true) + marker(varOf(a)) + T(it, 3) + "}";
        break;
      case 100:
        AppendLineText(w_, index, s, kItemLineSize - 1);
        break;
      case 101:
      case 102:
      case 103:
      case 104: {
        // Indexed by operation - 101. The third entry is only a filler: operation 103 gives k = 2,
        // which uses the fixed "y = x" and loads no string.
        static const int names[] = {Str::AxisX, Str::AxisY, 0, Str::Axis};
        const int k = it.derivedOp - 101;
        s = S(Str::Reflect) + "{" + srcA(true) + "} | " + (k == 2 ? std::string("y = x") : S(names[k])) + " ";
        // For this operation texts 0 to 2 of the item itself are the coefficients of the mirror
        // line. The limit applies to the whole of s, not only to the part added.
        if (it.derivedOp == 104) AppendLineText(w_, index, s, kItemLineSize - 1);
        break;
      }
      case 105:
      case 106:
        s = S(Str::Rotate) + "{" + srcA(true) + "}; " + S(Str::Angle) + " " + T(it, 0) + "; " + S(Str::Centre) +
            " (" + T(it, 1) + sep + T(it, 2) + ")";
        break;
      case 110:
        s = "{" + srcA(false) + "} + [" + T(it, 0) + sep + T(it, 1) + "]";
        break;
      case 111:
        if (Valid(a) && w_.Inv->Names && w_.Inv->Names[a][0]) {
          s = prefix + "|" + NameOf(a) + "|";
        } else {
          // With marks on, an explicit source puts the bars around its own formula. Its line
          // already begins with a prefix, so none is added here.
          s = SourceLine(a, true);
        }
        break;
      case 120:
        s = DerivedCurveCaption(it.opt38);
        break;
      case 125: {
        const int k = it.sourceB;
        // The pair is texts k and k + 1, so k may not be the last text. An unknown source or a bad
        // k leaves both places empty but keeps the brackets.
        const bool known = Valid(a) && k >= 0 && k + 1 < kItemTextCount;
        const PlotItem* source = known ? &w_.Item(a) : nullptr;
        s = "(" + (it.polarFlag ? "r" + sep + "t) = " : "x" + sep + "y) = ") + "(" +
            (source ? T(*source, k) : "") + sep + (source ? T(*source, k + 1) : "") + ")";
        break;
      }
      case 142:
      case 143:
      case 144:
      case 145:
      case 146:
      case 147:
      case 152:
      case 153:
      case 154:
        s = "{" + srcA(false) + "} X {" + srcB(false) + "}";
        break;
      case 150:
      case 151:
        s = "{" + srcA(false) + "} " + S(it.derivedOp == 150 ? Str::Projection : Str::Perpendicular) + " {" +
            srcB(false) + "}";
        break;
      case 177:
        s = prefix + S(Str::Plug) + "{" + srcA(true) + "} <-- {" + srcB(true) + "}";
        StoreItemText(it, 1, s);
        break;
      case 180:
        s = srcA(false) + marker(LetterOf(it.opt36, 96)) + WindowNumber(w_, it.aux[16]);
        break;
      case 190: {
        static const char* const frames[] = {" T", " N", " B"};
        // The range test guards the array: opt36 of 2 picks " N", and values outside 1 to 3 show
        // no letter.
        s = S(Str::Frenet) + (it.opt36 >= 1 && it.opt36 <= 3 ? frames[it.opt36 - 1] : "") + "{" + srcA(false) + "}";
        break;
      }
      default:
        break;
    }
    CutAt(s, kItemLineSize - 1);
    return s;
  }

 private:
  // Used both to write a prefix and to strip one in Source, so these strings must match the
  // openings that Primary writes; a mismatch would leave the prefix inside quoted sources.
  std::string KindPrefix(uint16_t kind) const {
    switch (kind) {
      case ItemKind::Explicit:
        return "y = ";
      case ItemKind::Polar:
        return "r = ";
      case ItemKind::Parametric:
        return "(x" + sep_ + "y) = ";
      case ItemKind::SpaceCurve:
        return "(x" + sep_ + "y" + sep_ + "z) = ";
      default:
        return "";
    }
  }

  std::string NameOf(int i) const {
    const char* name = w_.Inv->Names[i];
    // The length is bounded because a name may fill its whole field without a terminating zero.
    return std::string(name, strnlen(name, kItemNameSize));
  }

  std::string SourceLine(int i, bool marks) { return Line(i, marks); }

  // A source as a derived text quotes it: its name, else its line without
  // its kind prefix; with cut, up to its first "; ".
  std::string Source(int i, bool cut) {
    if (!Valid(i)) return "";
    std::string s;
    if (w_.Inv->Names && w_.Inv->Names[i][0]) {
      s = NameOf(i);
    } else {
      s = SourceLine(i, false);
      const std::string prefix = KindPrefix(w_.Item(i).kind);
      // The prefix is compared before it is erased because a line need not start with it: a
      // periodic item begins with its bracketed caption, and a parametric one with flag60 set
      // begins with "(r".
      if (!prefix.empty() && s.compare(0, prefix.size(), prefix) == 0) s.erase(0, prefix.size());
    }
    if (cut) {
      // Drops what follows the main formula, such as a range: "sin(x); 0 <= x <= 1" becomes
      // "sin(x)". A name holding "; " is cut as well.
      const size_t end = s.find("; ");
      if (end != std::string::npos) s.resize(end);
    }
    return s;
  }

  std::string SourceText(int i, int k) { return Valid(i) ? std::string(T(w_.Item(i), k)) : std::string(); }

  // Follows the sources down to the first item of order 0.
  std::string DerivativeText(int index, const std::string& prefix) {
    const PlotItem& it = w_.Item(index);
    int base = index;
    // Item 6 of order 2, from item 5 of order 1, from item 2 of order 0, ends at base 2. The step
    // count stops a cycle of sources, as a path without repeats cannot be longer than the number
    // of items. A cycle or an unused source ends at -1, which quotes an empty base.
    for (int steps = w_.Inv->LastUsedIndex + 1; base >= 0 && w_.Item(base).order >= 1;) {
      if (steps-- <= 0) {
        base = -1;
        break;
      }
      base = Valid(w_.Item(base).sourceA) ? w_.Item(base).sourceA : -1;
    }
    const std::string order = std::to_string(it.order);
    if (it.kind > 400) {
      return "z==>" + S(Str::Derivative) + "{" + order + "," + (base >= 0 ? T(w_.Item(base), 0) : "") + "}";
    }
    std::string baseText;
    if (base >= 0) {
      if (w_.Inv->Names && w_.Inv->Names[base][0]) {
        baseText = NameOf(base);
      } else {
        baseText = Primary(base, false);
      }
    }
    return prefix + S(Str::Derivative) + "{" + order + "," + baseText + "}";
  }

  TPlotWin& w_;
  std::string sep_;
  std::vector<uint8_t> building_;
  std::unordered_map<int, std::string> lines_[2];  // without and with marks
  int depth_ = 0;
};

}  // namespace

std::string ItemText(TPlotWin& w, int index, bool marks) { return LineBuilder(w).Line(index, marks); }

void ItemText(TPlotWin& w, int index, char* out, int limit, bool marks) {
  std::string s = ItemText(w, index, marks);
  if (limit < 5) {
    // limit - 5 would be negative: the text is cut, without the dots.
    Deliver(std::move(s), out, limit - 1);
    return;
  }
  if (s.size() > static_cast<size_t>(limit)) {
    // Leaves room for the four bytes of " ...": with limit 20, a text of 30 bytes is cut to at
    // most 15 and ends with at most 19.
    CutAt(s, static_cast<size_t>(limit - 5));
    s += " ...";
  }
  Deliver(std::move(s), out, limit);
}

void PrimaryItemText(TPlotWin& w, int index, char* out, int limit, bool marks) {
  Deliver(LineBuilder(w).Primary(index, marks), out, limit);
}

void DerivedItemText(TPlotWin& w, int index, char* out, int limit) {
  Deliver(LineBuilder(w).Derived(index), out, limit);
}

void ItemRangeSuffix(TPlotWin& w, int index, std::string& text) {
  if (!w.IsUsedItem(index)) return;
  const PlotItem& it = w.Item(index);
  const bool explicitLike = IsExplicitLike(it.kind);
  // An explicit item shows its range only when the range is locked; other kinds show it whenever
  // this is called.
  if (explicitLike && !it.rangeLocked) return;
  std::string lo, hi;
  if (ItemHasRangeText(it)) {
    char l[kItemTextSize], h[kItemTextSize];
    // The range text is number 4 in three dimensions and number 6 otherwise. Without such a text
    // the numeric limits are shown.
    SplitRangeText(it, w.Dimension == 3 ? 4 : 6, l, h);
    lo = l;
    hi = h;
  } else {
    lo = Fixed(it.rangeLo[0], 8, 6);
    hi = Fixed(it.rangeHi[0], 8, 6);
  }
  // For explicit-like items the signs of aux[15] and aux[16] choose the comparisons: -1 and 1 give
  // "lo < x <= hi". Other kinds use t and closed ends.
  text += "; " + lo + (explicitLike && it.aux[15] < 0 ? " < " : " <= ") + (explicitLike ? "x" : "t") +
          (explicitLike && it.aux[16] < 0 ? " < " : " <= ") + hi;
}

void PeriodicSuffix(TPlotWin& w, std::string& text, int index) {
  if (!w.IsUsedItem(index)) return;
  const PlotItem& it = w.Item(index);
  // Without a ";" in text 6 there are no two limits to split, so the text stays as it is.
  if (it.kind != ItemKind::Explicit || !it.periodicFlag || !std::strchr(T(it, 6), ';')) return;
  char lo[kItemTextSize], hi[kItemTextSize];
  SplitRangeText(it, 6, lo, hi);
  // The upper end is open because the next period starts there.
  text = S(Str::Periodic) + "[" + text + "; " + lo + " <= x < " + hi + "]";
}

void AppendLineText(TPlotWin& w, int index, std::string& text, size_t limit) {
  if (!w.IsUsedItem(index)) return;
  const PlotItem& it = w.Item(index);
  text += std::string("(") + T(it, 0) + ")x + (" + T(it, 1) + ")y = " + T(it, 2);
  CutAt(text, limit);
}

std::string SegmentText(TPlotWin& w, const char* const texts[7], bool polar, int arrows) {
  const std::string& sep = w.ListSeparator;
  const bool space = w.Dimension == 3;
  std::string s = S(polar && !space ? Str::PolarSegment : Str::Segment) + " (" + texts[0] + sep + texts[1];
  if (space) s += sep + texts[2];
  s += ")";
  // 0 gives "--", 1 gives "<--", 2 gives "-->" and 3 gives "<-->". The test is for not zero
  // because the remainder of a negative odd number is -1.
  if (arrows % 2 != 0) s += "<";
  s += "--";
  if (arrows > 1) s += ">";
  s += "(";
  // In space the second end is texts 3, 5 and 6. Text 4 is left out; ItemRangeSuffix uses that
  // slot for the range in three dimensions.
  s += space ? texts[3] + sep + texts[5] + sep + texts[6] : texts[2] + sep + texts[3];
  return s + ")";
}

std::string DerivedCurveCaption(int n) {
  std::string s = "[" + S(Str::AxisX) + "," + S(Str::AxisY) + "]";
  // The count comes from documents; the line holds no more anyway.
  if (n > 0) s.append(static_cast<size_t>(n < static_cast<int>(kItemLineSize) ? n : kItemLineSize), '\'');
  return s;
}

void SetFormulaEdit(TPlotWin& w, int index, int k, TEdit& edit) {
  if (!w.IsUsedItem(index)) return;
  const PlotItem& it = w.Item(index);
  edit.SetText(T(it, k));
  // The text of a derived item is shown but locked, except for operation 99, which stays editable.
  edit.SetReadOnly(it.derivedOp > 0 && it.derivedOp != 99);
}
