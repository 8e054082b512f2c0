// A ninth output format that lives in the tests alone: one row added to the
// standard table, with a small dialogue and writer of its own, to show that
// a format is a writer and a row (the menu, the dispatch and the fault sweep
// take it up from the table).
#pragma once

#include "writers/format_table.h"

namespace vnt::testing {

// .TST: a count line, then per record its number and primary row
// identifier, and, when the one question is answered Y, the secondary one.
struct TstOptions {
  bool withSecondaryId = false;
};

// The eight formats and the ninth, menu key '9', command-line name "tst".
FormatTable formatsWithNinth();

}  // namespace vnt::testing
