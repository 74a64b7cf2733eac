/*
 * A function-local static, so the table exists before a registration function fills it.
 */
#include "shell/doc_window_kinds.h"

DocWindowConstructors& DocWindowKinds() {
  static DocWindowConstructors kinds;
  return kinds;
}
