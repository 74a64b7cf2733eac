#include "graph/dvk_winm.h"

TDvkWinm::TDvkWinm(TWindow* parent, const char* title) : TDvkWint(parent, title) {}
