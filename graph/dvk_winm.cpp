#include "graph/dvk_winm.h"

#include "platform/resources.h"
#include "shell/helpers.h"

TDvkWinm::TDvkWinm(TWindow* parent, const char* title) : TDvkWint(parent, title) {
  // "semnome", at most 44 characters, as the other exports' base names.
  char untitled[45] = "";
  LoadString(29, untitled);
  CopyBounded(EmfBaseName, untitled);
}

void TDvkWinm::Destroy(int retVal) {
  FreePictureList(PictureList);
  TDvkWint::Destroy(retVal);
}
