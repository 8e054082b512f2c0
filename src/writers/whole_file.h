// The body shared by the writers that carry the whole data file, every
// column of every record with its qualifier code (.CHR and .CMN): the counts,
// the column identifiers, then per record its record line and its values.
// Only the layouts differ between the formats.
#pragma once

#include "recordio/layout.h"
#include "writers/writers.h"

namespace vnt {

struct WholeFileLayouts {
  const Layout& countLine;      // recordCount, columnCount
  const Layout& columnIdLines;  // the identifiers, one value each
  const Layout& recordLine;     // k, primary and secondary id, latitude, longitude
  const Layout& valueLines;     // every value followed by its code letter
};

void writeWholeFile(const WholeFileLayouts& layouts, WriterItems& items, ConversionProgress& progress);

}  // namespace vnt
