/*
 * Passes parent and title down; the label fields keep their defaults.
 */
#include "graph/dvk_wint.h"

TDvkWint::TDvkWint(TWindow* parent, const char* title) : TGridWin(parent, title) {}
