// Stand-ins for simplification and differentiation until those exist; this
// file goes away when they land. Simplification leaves the tree as it is,
// and a derivative reports failure so DER formulas are refused rather than
// compiled wrong.
#include "interp/differentiate.h"
#include "interp/simplify.h"

bool SimplifyTree(Interpreter&, ExprNode*) { return false; }

bool NthDerivative(Interpreter&, int, const ExprNode*, ExprNode*) { return false; }
