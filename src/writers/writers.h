// One dialogue and one writer per output format. The driver calls both
// after the header record has been read and both files are open: the
// dialogue runs the format's questions on the console and returns the
// answers as the format's options (format_options.h); the writer then reads
// exactly recordCount data records into the work areas and writes the whole
// output file from those options, asking nothing, reporting each record to
// the progress it is given. The format table (format_table.h) holds both
// for every format.
#pragma once

#include <cstdint>
#include <vector>

#include "datafile/data_file.h"
#include "recordio/record_layer.h"
#include "screen/conversion_progress.h"
#include "writers/format_options.h"

namespace vnt {

// The driver's items a dialogue and a writer work with. The driver owns them
// for the whole run; a writer takes what it needs. The work areas (rowIds
// to qualifierCodes) are refilled by every data-record read.
struct WriterItems {
  Unit inputUnit = 10;   // the VANTREL data file, at its first data record
  Unit outputUnit = 11;  // the output file
  std::int16_t recordCount = 0;
  std::int16_t columnCount = 0;
  std::int16_t packedWordCount = 0;  // (columnCount + 4) / 5
  PackedQualifiers packedQualifiers{};
  Ident fileId{};
  ColumnIds columnIds{};
  RowIds rowIds{};
  LatLong latLong{};
  ColumnValues columnValues{};
  QualifierCodes qualifierCodes{};
};

// Reads the header record from the data file (inputUnit, at its start)
// into the items: file identifier, counts, column identifiers and the
// packed words per record. The data file then stands at its first data
// record.
void readHeaderItems(WriterItems& items);

DatOptions askDatOptions(WriterItems& items);
void writeDatFile(WriterItems& items, const DatOptions& options, ConversionProgress& progress);

ChrOptions askChrOptions(WriterItems& items);
void writeChrFile(WriterItems& items, const ChrOptions& options, ConversionProgress& progress);

CmnOptions askCmnOptions(WriterItems& items);
void writeCmnFile(WriterItems& items, const CmnOptions& options, ConversionProgress& progress);

DifOptions askDifOptions(WriterItems& items);
void writeDifFile(WriterItems& items, const DifOptions& options, ConversionProgress& progress);

EpaOptions askEpaOptions(WriterItems& items);
void writeEpaFile(WriterItems& items, const EpaOptions& options, ConversionProgress& progress);

KldOptions askKldOptions(WriterItems& items);
void writeKeldorFile(WriterItems& items, const KldOptions& options, ConversionProgress& progress);
// The heading of each chosen column in the .KLD heading line: its
// identifier in capitals.
std::vector<Ident> keldorHeadings(const WriterItems& items, const std::vector<ColumnNumber>& columns);

QntOptions askQntOptions(WriterItems& items);
void writeQuintaFile(WriterItems& items, const QntOptions& options, ConversionProgress& progress);

// The dialogue reads the data file once before it asks (scanQualifiedColumns)
// and leaves it at its first data record again.
DbfOptions askDbfOptions(WriterItems& items);
void writeDbfFile(WriterItems& items, const DbfOptions& options, ConversionProgress& progress);
// The .DBF field names of the columns: each identifier made into a dBASE
// name, then numbered where two would be alike.
std::vector<Ident> dbfFieldNames(const WriterItems& items);
// The first pass over the data file: per column its field type, 'C' when any
// record has a qualified value in it, else 'N', and the decimals all its
// values fit in a numeric field (5 down to 0; a value that fits none is left
// out). Leaves the data file at its first data record.
struct DbfFirstPass {
  std::vector<char> fieldTypes;
  std::vector<int> fieldDecimals;
};
DbfFirstPass scanQualifiedColumns(WriterItems& items);
// The options the data file decides: the first pass's field types and
// decimals and the field names (no left-justification, no date yet).
// Leaves the data file at its first data record.
DbfOptions dbfOptionsFromData(WriterItems& items);
// Whether a column is a character field. Only then is left-justification
// asked for and done: a table of numeric fields alone is never
// left-justified.
bool hasCharacterFields(const DbfOptions& options);

}  // namespace vnt
