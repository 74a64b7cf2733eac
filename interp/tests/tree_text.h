// Tree shapes as text for tests: "(SIN _ X)" is a SIN node with no first
// child and X as second; "#p" shows a nonzero param; trailing absent
// children are left out.
#pragma once

#include <cstdio>
#include <string>

#include "interp/expr_node.h"
#include "interp/keywords.h"

inline std::string CodeName(int code) {
  switch (code) {
    case '+': case '-': case '*': case '/': case '^': case '|': case '@':
      return std::string(1, static_cast<char>(code));
    case NodeCode::Square: return "SQ";
    case NodeCode::Abs2: return "ABS2";
    case NodeCode::Arg2: return "ARG2";
    case NodeCode::Join: return "JOIN";
    case NodeCode::Der: return "DER";
    case NodeCode::Udfn: return "UDFN";
    case NodeCode::Integral: return "INT";
    case NodeCode::IntPart: return "INTPART";
    default: break;
  }
  if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code));
  for (const KeywordRecord& k : kBuiltInKeywords)
    if (k.code == code) return k.name;
  return std::to_string(code);
}

inline std::string NumberText(const Complex& v) {
  char buf[64];
  if (v.im == 0)
    std::snprintf(buf, sizeof buf, "%.10Lg", v.re);
  else
    std::snprintf(buf, sizeof buf, "%.10Lg%+.10Lgi", v.re, v.im);
  return buf;
}

inline std::string TreeText(const ExprNode* n) {
  if (!n) return "_";
  std::string head = n->code == NodeCode::Number ? NumberText(n->value) : CodeName(n->code);
  if (n->param != 0) head += "#" + std::to_string(n->param);
  int last = 3;
  while (last >= 0 && !n->child[last]) --last;
  if (last < 0) return head;
  std::string s = "(" + head;
  for (int i = 0; i <= last; ++i) s += " " + TreeText(n->child[i]);
  return s + ")";
}
