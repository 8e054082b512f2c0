// Compiled by the layout notation checks (see CMakeLists.txt) with
// VNT_NOTATION set to a layout's text, written the way the program writes
// its layouts; a notation error must stop the compilation.
#include "recordio/layout.h"

const vnt::Layout& checkedLayout() {
  static const vnt::Layout layout{VNT_NOTATION};
  return layout;
}
