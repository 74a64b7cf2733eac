// Trajectory records: the factories, their descriptions, starts given by
// formulas, and the check of records read from documents.
#include <cmath>
#include <limits>
#include <cstring>
#include <string>

#include "interp/evaluator.h"
#include "traject/orbit_records.h"
#include "traject/tests/traject_test_win.h"

namespace {

using OrbitRecordTest = TrajectTest;

// Checks trajectory records from their making to their use: the text that describes them, the
// factories that put them at the head of an item's list, starts computed from formulas, and the
// test that decides whether a record may be traced. Records are built either by this helper, which
// sets links, parameter and axis to -1 and leaves the caller to fill in what its kind needs, or by
// the factories on items of a test window. Formulas read the window's current variables and log
// mode, so a test sets those before it evaluates or describes a record.
OrbitRecord* Record(uint16_t kind, LdVec3 start, long double t0, long double end) {
  OrbitRecord* r = new OrbitRecord;
  InitOrbitRecord(r, kind, -1, -1, -1, -1, -1, 1);
  r->startX = start.x;
  r->startY = start.y;
  r->startZ = start.z;
  r->startT = t0;
  r->endT = end;
  return r;
}

std::string Text(TPlotWin& w, const OrbitRecord& r, int decimals = 2, size_t size = 2000) {
  // Filled with a byte that no expected text contains, so a missing closing zero would show up as
  // extra characters in the comparison.
  std::string out(size, '\x7f');
  OrbitText(w, r, decimals, out.data(), size);
  return out.c_str();
}

TEST_F(OrbitRecordTest, DescriptionsByKind) {
  Make();
  struct Case {
    const char* what;
    uint16_t kind;
    int16_t dimension;
    long double end;
    int16_t axis;
    const char* expected;
  };
  // The end of a sequence is the index of its last term, so 511 gives 512 terms; 1e30 is held to
  // 2147483647, and adding 1 to that needs 64 bits. An end equal to t0 is not greater than it and
  // reads as backwards.
  const Case cases[] = {
      {"flow forwards", 210, 2, 5, 0, "(1.00,2.00) t = 0.00 para frente t = 5.00"},
      {"flow backwards", 210, 2, -5, 0, "(1.00,2.00) t = 0.00 para trás t = -5.00"},
      {"end at t0 counts as backwards", 210, 2, 0, 0, "(1.00,2.00) t = 0.00 para trás t = 0.00"},
      {"sequence", 212, 2, 511, -1, "(1.00,2.00) --> 512 termos"},
      {"sequence of 2^31 terms in 64 bits", 212, 2, 1e30L, -1, "(1.00,2.00) --> 2147483648 termos"},
      {"slope, modified Euler", 211, 2, 20, 1, "(1.00,2.00) passos 0.10 Euler modificado"},
      {"slope, any other method", 211, 2, 20, 7, "(1.00,2.00) passos 0.10 Runge-Kutta"},
      {"space flow", 310, 3, 5, 0, "(1.00,2.00,3.00) t = 0.00 para frente t = 5.00"},
      {"intersection curve", 317, 3, -1, 0, "(1.00,2.00,3.00) para trás"},
      {"level curve of a surface", 301, 3, 5, 26, "(1.00,2.00,3.00z curva de nível"},
      {"level curve of an implicit surface", 305, 3, 5, 24, "(1.00,2.00,3.00x curva de nível"},
      {"damaged axis letter", 305, 3, 5, -200, "(1.00,2.00,3.00? curva de nível"},
  };
  for (const Case& c : cases) {
    win->Dimension = c.dimension;
    OrbitRecord* r = Record(c.kind, {1, 2, 3}, 0, c.end);
    // The meaning of this field depends on the kind: for slopes it selects the method, and for
    // level curves it counts letters from 1, so 24 is x and 26 is z. A number outside the alphabet
    // prints as "?".
    r->axisCode = c.axis;
    r->stepSize = 0.1L;
    EXPECT_EQ(Text(*win, *r), c.expected) << c.what;
    FreeOrbitList(r);
  }
}

TEST_F(OrbitRecordTest, ValueListsFormulasAndLogAxes) {
  Make();
  OrbitRecord* nth = Record(220, {}, 0, 50);
  nth->stepSize = 0.1L;
  nth->axisCode = 0;
  // The list is stored with a ";" after every value, and the description drops the last one.
  SetValueListText(nth, "1;0;");
  EXPECT_EQ(Text(*win, *nth), "(1;0) t = 0.00 passos 0.10 Euler");
  // A document may hold an empty list: nothing before it is lost.
  SetValueListText(nth, "");
  EXPECT_EQ(Text(*win, *nth), "() t = 0.00 passos 0.10 Euler");
  FreeOrbitList(nth);

  // The numeric start differs from the formulas on purpose: the description has to show the texts
  // "A" and "2*A", not 7 and 8. The time still comes from startT.
  OrbitRecord* formulas = Record(1210, {7, 8, 9}, 0, 5);
  AllocOrbitStrings(formulas);
  std::strcpy(formulas->orbitText[0], "A");
  std::strcpy(formulas->orbitText[1], "2*A");
  EXPECT_EQ(Text(*win, *formulas), "(A,2*A) t = 0.00 para frente t = 5.00");
  FreeOrbitList(formulas);

  // Plot coordinates on log axes are shown as values.
  win->LogAxesMode = 3;
  OrbitRecord* flow = Record(210, {0, 1, 0}, 0, 5);
  EXPECT_EQ(Text(*win, *flow), "(1.00,10.00) t = 0.00 para frente t = 5.00");
  FreeOrbitList(flow);
}

TEST_F(OrbitRecordTest, TheTextIsCutToItsBufferAtACharacterBoundary) {
  Make();
  OrbitRecord* flow = Record(210, {1, 2, 0}, 0, -5);
  // 29 bytes would end inside the "á" of "trás".
  EXPECT_EQ(Text(*win, *flow, 2, 30), "(1.00,2.00) t = 0.00 para tr");
  // A buffer of one byte has room for the closing zero only.
  EXPECT_EQ(Text(*win, *flow, 2, 1), "");
  FreeOrbitList(flow);

  OrbitRecord* nth = Record(220, {}, 0, 50);
  std::string list;
  while (list.size() < 3000) list += "1;";
  SetValueListText(nth, list.c_str());
  // The list alone is 3000 bytes long. As it is plain ASCII, no character is split and the text
  // fills all 1999 bytes before the zero.
  const std::string shown = Text(*win, *nth, 2, 2000);
  EXPECT_EQ(shown.size(), 1999u);
  EXPECT_EQ(shown.substr(0, 5), "(1;1;");
  FreeOrbitList(nth);
}

TEST_F(OrbitRecordTest, FactoriesPrependWithTheNextIndexAndTheirDefaults) {
  Make();
  AddItem(ItemKind::Flow);
  win->ColourIndexTable[8] = 11;
  SetVariable('A', 2.5L);
  // The end is the start time plus the duration in the last argument, 3 + 4 = 7. The parameter is
  // letter 1, so paramValue takes the value A has at this moment.
  OrbitRecord* a = NewFlowOrbit(*win, 0, {1, 2, 0}, 3, 1, 0, 1, -1, 0, 1, 2, 4);
  EXPECT_EQ(a->orbitIndex, 0);
  EXPECT_EQ(a->orbitKind, 210);
  EXPECT_EQ(a->orbitFlag, 1);
  EXPECT_EQ(a->endT, 7);
  EXPECT_EQ(a->paramValue, 2.5L);
  EXPECT_EQ(a->orbitPen.color, 11);
  EXPECT_EQ(a->orbitPen.width, 2);
  EXPECT_EQ(a->orbitPen.style, 0);
  EXPECT_EQ(a->link2, 1);
  // A duration of -1 means no limit, and the negative direction puts the end that far before t0.
  // Parameter 0 is no letter, so paramValue is 0.
  OrbitRecord* b = NewFlowOrbit(*win, 0, {}, 3, -5, 0, 1, -1, 0, 0, 1, -1);
  EXPECT_EQ(b->paramValue, 0);
  EXPECT_EQ(b->endT, 3 - kUnlimitedDuration);
  // A direction of 0 counts as forwards.
  OrbitRecord* c = NewFlowOrbit(*win, 0, {}, 3, 0, 0, 1, -1, 0, 0, 1, -1);
  EXPECT_EQ(c->endT, 3 + kUnlimitedDuration);
  // The subtraction is done in long double before the cast, because a double near 1 cannot resolve
  // 1e-17.
  EXPECT_NEAR(static_cast<double>(kUnlimitedDuration / 1.73927494152050105e18L - 1), 0, 1e-17);
  EXPECT_EQ(kUnlimitedDuration, std::exp(42.0L));
  EXPECT_EQ(win->Item(0).orbits, c);

  // Deleting the middle record leaves 2 and 0; the next one gets 3.
  ASSERT_EQ(c->next, b);
  c->next = a;
  // FreeOrbitList goes on along next, so b must let go of a first or a would be freed with it.
  b->next = nullptr;
  FreeOrbitList(b);
  EXPECT_EQ(c->orbitIndex, 2);
  EXPECT_EQ(c->next->orbitIndex, 0);
  // The new index is one above the highest, not the number of records: two are left, and 2 would
  // repeat the index of c.
  EXPECT_EQ(NewFlowOrbit(*win, 0, {}, 0, 1, 0, 1, -1, 0, 0, 1, 1)->orbitIndex, 3);
}

TEST_F(OrbitRecordTest, SlopeSequenceAndNthOrderFactories) {
  Make();
  AddItem(ItemKind::Slope);
  AddItem(ItemKind::Sequence);
  AddItem(ItemKind::NthOrder);
  // Sets the colour of records whose factory takes no colour argument. The nth-order record below
  // gets 9 from here, while the slope and the sequence keep the 4 and 6 passed to them.
  win->ColourIndexTable[8] = 9;
  OrbitRecord* s = NewSlopeOrbit(*win, 0, {1, 2, 0}, 0.25L, 4, 2, 3);
  EXPECT_EQ(s->orbitKind, 211);
  EXPECT_EQ(s->endT, 20);
  EXPECT_EQ(s->stepSize, 0.25L);
  EXPECT_EQ(s->axisCode, 2);
  EXPECT_EQ(s->paramLetter, -1);
  EXPECT_EQ(s->link1, -1);
  EXPECT_EQ(s->link3, -1);
  EXPECT_EQ(s->orbitPen.color, 4);
  OrbitRecord* q = NewSequenceOrbit(*win, 1, {1, 2, 0}, 6, 1, 99);
  EXPECT_EQ(q->orbitKind, 212);
  EXPECT_EQ(q->endT, 99);
  OrbitRecord* x = NewXdotOrbit(*win, 2, "1;2;", 0.5L, 0.1L, 2, 1, 1);
  EXPECT_EQ(x->orbitKind, 220);
  // The end is a fixed 50 for this kind, not a duration added to the start time.
  EXPECT_EQ(x->endT, 50);
  EXPECT_EQ(x->orbitPen.color, 9);
  // For kind 220 this field holds the order of the equation, here 2 to go with the two values in
  // "1;2;", and not a letter.
  EXPECT_EQ(x->paramLetter, 2);
  EXPECT_STREQ(x->orbitText[0], "1;2;");
  // The chain holds the two values, the last one outermost.
  ASSERT_NE(x->orbitTree[0], nullptr);
  // The head's own right-hand child is the closing 0, so the last value is found one step down.
  ExprNode* last = x->orbitTree[0]->child[0];
  ASSERT_TRUE(EvaluateTree(win->Interp, last->child[1]));
  EXPECT_EQ(last->child[1]->value.re, 2);

  // Changes the records of item 0 alone; the sequence in item 1 keeps its colour, as the last
  // check shows.
  SetOrbitColors(*win, 0, 13);
  SetOrbitWidths(*win, 0, 5);
  EXPECT_EQ(s->orbitPen.color, 13);
  EXPECT_EQ(s->orbitPen.width, 5);
  EXPECT_EQ(q->orbitPen.color, 6);
}

TEST_F(OrbitRecordTest, StartsFromFormulasAtTheCurrentParameters) {
  Make();
  OrbitRecord* r = Record(1210, {7, 8, 9}, 4, 5);
  AllocOrbitStrings(r);
  const char* texts[] = {"A", "2*A", "0", "0"};
  for (int k = 0; k < 4; ++k) std::strcpy(r->orbitText[k], texts[k]);
  // Compiled once for all cases. Each case then changes only A or the log mode, so the start has
  // to follow from evaluating the same trees again.
  CompileOrbitRecord(*win, r);
  struct Case {
    long double a;
    int32_t logMode;
    long double x, y;
  };
  // In log mode 3 the results are stored as logarithms: A = 3 gives log10(3) = 0.477 and log10(6)
  // = 0.778. Z and t stay 0 in every case, as no logarithm is taken of them.
  const Case cases[] = {{3, 0, 3, 6}, {5, 0, 5, 10}, {3, 3, 0.477121254719662L, 0.778151250383644L}};
  for (const Case& c : cases) {
    SetVariable('A', c.a);
    win->LogAxesMode = c.logMode;
    EvaluateOrbitStart(*win, *r);
    EXPECT_NEAR(static_cast<double>(r->startX), static_cast<double>(c.x), 1e-14) << c.a << " " << c.logMode;
    EXPECT_NEAR(static_cast<double>(r->startY), static_cast<double>(c.y), 1e-14) << c.a << " " << c.logMode;
    EXPECT_EQ(r->startZ, 0);
    EXPECT_EQ(r->startT, 0);
  }
  // A formula that did not compile keeps its coordinate.
  win->LogAxesMode = 0;
  std::strcpy(r->orbitText[0], "1+");
  CompileOrbitRecord(*win, r);
  EXPECT_EQ(r->orbitTree[0], nullptr);
  // Any other start would do; it only has to survive the evaluation. The second formula still
  // compiles and gives 6, since the last case left A at 3.
  r->startX = 7;
  EvaluateOrbitStart(*win, *r);
  EXPECT_EQ(r->startX, 7);
  EXPECT_EQ(r->startY, 6);
  FreeOrbitList(r);

  // Records without formulas keep their start.
  OrbitRecord* plain = Record(210, {1, 2, 3}, 4, 5);
  EvaluateOrbitStart(*win, *plain);
  EXPECT_EQ(plain->startX, 1);
  EXPECT_EQ(plain->startT, 4);
  FreeOrbitList(plain);
}

TEST_F(OrbitRecordTest, RecordsFromDocumentsAreCheckedForWhatTheTracersIndex) {
  Make();
  struct Case {
    const char* what;
    uint16_t itemKind, recordKind;
    int16_t selectors[3];
    int16_t parameter;
    bool usable;
    // Rows that give no step get this usable one, so that only the field under test can refuse
    // them.
    long double step = 0.1L;
  };
  const long double inf = std::numeric_limits<long double>::infinity();
  // A selector from 0 to 6 names a tree and from 8 to 14 the negation of one; a negative selector
  // is a constant and is allowed. That leaves 7 and everything from 15 up to be refused.
  // Parameters may reach 26, the last letter, except for kind 220, where the field must be an
  // order from 2 to 10.
  const Case cases[] = {
      {"flow, every tree and its negation", 210, 210, {0, 6, 14}, 26, true},
      {"flow, constant components", 210, 1210, {-1, 8, -30}, -5, true},
      {"flow, selector 7", 210, 210, {0, 7, 1}, 0, false},
      {"flow, selector 15", 210, 210, {0, 1, 15}, 0, false},
      {"flow, selector 16", 210, 210, {16, 1, 2}, 0, false},
      {"flow, parameter 27", 210, 210, {0, 1, 2}, 27, false},
      {"implicit curve, selector 7", 204, 204, {7, 1, 2}, 0, false},
      {"surface level curve, selector 15", 301, 301, {15, 1, 2}, 0, false},
      {"implicit surface, parameter 40", 305, 305, {0, 1, 2}, 40, false},
      {"space flow, selector 7", 310, 310, {0, 1, 7}, 0, false},
      {"intersection curve, selector 99", 317, 317, {0, 99, 2}, 0, false},
      {"orbit system bodies are not checked", 219, 219, {7, 15, 16}, 99, true},
      {"sequence is not checked", 212, 212, {7, 7, 7}, 30, true},
      {"nth order 2", 220, 220, {-1, -1, -1}, 2, true},
      {"nth order 10", 220, 220, {-1, -1, -1}, 10, true},
      {"nth order 11", 220, 220, {-1, -1, -1}, 11, false},
      {"nth order 1", 220, 220, {-1, -1, -1}, 1, false},
      // A step that cannot move t never ends a solution.
      {"nth order, h 0", 220, 220, {-1, -1, -1}, 2, false, 0},
      {"nth order, h 1e-17", 220, 220, {-1, -1, -1}, 2, false, 1e-17L},
      {"nth order, h -0.1", 220, 220, {-1, -1, -1}, 2, true, -0.1L},
      {"nth order, h 1e-16", 220, 220, {-1, -1, -1}, 2, true, 1e-16L},
      {"nth order, h infinite", 220, 220, {-1, -1, -1}, 2, false, inf},
      {"nth order, h not a number", 220, 220, {-1, -1, -1}, 2, false, std::nanl("")},
  };
  for (const Case& c : cases) {
    PlotItem item;
    item.kind = c.itemKind;
    OrbitRecord* r = Record(c.recordKind, {}, 0, 1);
    r->link1 = c.selectors[0];
    r->link2 = c.selectors[1];
    r->link3 = c.selectors[2];
    r->paramLetter = c.parameter;
    r->stepSize = c.step;
    EXPECT_EQ(OrbitRecordUsable(item, *r), c.usable) << c.what;
    // One such record anywhere refuses the list.
    OrbitRecord* good = Record(c.recordKind, {}, 0, 1);
    // 2 is valid both as a letter and as an order, so this record passes for every kind and the
    // result rests on the one behind it.
    good->paramLetter = 2;
    good->stepSize = 0.1L;
    good->next = r;
    item.orbits = good;
    EXPECT_EQ(OrbitListUsable(item), c.usable) << c.what;
    // Frees r too, as it hangs on good->next.
    FreeOrbitList(good);
  }
}

TEST_F(OrbitRecordTest, SelectorsPickTreesTheirNegationsOrZero) {
  Make();
  PlotItem& it = AddItem(ItemKind::Flow, {"x+1", "", "", "", "", "", "2*x"});
  SetVariable('X', 2);
  struct Case {
    int16_t selector;
    bool null;
    long double value;
  };
  // With X = 2, tree 0 gives 3 and tree 6 gives 4, and adding 8 to a selector negates them. An
  // empty formula gives a null tree, negated or not, whereas a selector that names no tree gives a
  // real tree with the value 0.
  const Case cases[] = {{0, false, 3}, {8, false, -3}, {6, false, 4}, {14, false, -4}, {1, true, 0},
                        {9, true, 0},  {7, false, 0},  {15, false, 0}, {-1, false, 0}, {300, false, 0}};
  for (const Case& c : cases) {
    ExprNode* t = NewFieldComponent(it, c.selector);
    EXPECT_EQ(t == nullptr, c.null) << c.selector;
    if (t) {
      ASSERT_TRUE(EvaluateTree(win->Interp, t));
      EXPECT_EQ(t->value.re, c.value) << c.selector;
    }
    // The component belongs to the caller and is freed here while the item goes on to the next
    // case.
    FreeTree(t);
  }
}

}  // namespace
