// What each output format is told to write: one struct per format, holding
// every answer its dialogue gives and everything else the writing depends
// on. A dialogue (askDatOptions and the others, writers.h) fills one from
// the user's answers; a writer (writeDatFile and the others) writes the
// whole file from one and asks nothing. Columns are numbered from 1, as the
// column listing of the dialogue shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "screen/clock_and_speaker.h"

namespace vnt {

// A column of the data file by its number in the column listing (1 for the
// first column).
using ColumnNumber = std::int16_t;

// The most columns each format takes. The .KLD maximum leaves out the
// latitude and longitude columns, which every line carries anyway; a file
// with fewer columns offers fewer (the smaller of its columns and 50, less
// those two).
constexpr std::size_t maxDatColumns = 5;
constexpr std::size_t maxEpaColumns = 48;
constexpr std::size_t maxKldColumns = 48;
constexpr std::size_t kldRunIdLength = 80;

// .DAT, for Golden Software programs.
struct DatOptions {
  // The columns whose values make up each line, in the order they are
  // written: 1 to 5 of them (no more than the file has); a column may be
  // chosen more than once.
  std::vector<ColumnNumber> columns;
};

// .CHR, for the BASIC programs: the whole file, nothing to choose.
struct ChrOptions {};

// .CMN, for telecommunications: the whole file, nothing to choose.
struct CmnOptions {};

// .DIF, for spreadsheets: the label row and one row per sample, each value
// in a cell of its own.
struct DifOptions {
  bool includeSecondaryId = false;     // a column of secondary row identifiers after the primary ones
  bool includeLatLong = false;         // a latitude and a longitude column (the whole numbers of each sample)
  bool includeQualifierCodes = false;  // after each value's cell, a cell with its qualifier code
};

// .EPA, for the EPA programs. Every qualified value (one with a code) is
// written as 1.0E31.
struct EpaOptions {
  // The columns of each record, in order: 1 to 48 of them (no more than the
  // file has); a column may be chosen more than once.
  std::vector<ColumnNumber> columns;
  // Each record on one line followed by its row identifiers between
  // apostrophes (the primary one and two characters of the secondary one);
  // without them, five values to a line.
  bool includeRowIds = false;
};

// .KLD, the posting file for KELDOR.
struct KldOptions {
  // The columns whose values are each sample's latitude and longitude.
  ColumnNumber latitudeColumn = 0;
  ColumnNumber longitudeColumn = 0;
  // The variables posted after the coordinates, in order: 0 to 48 columns,
  // never the latitude or the longitude column; a column may be chosen more
  // than once.
  std::vector<ColumnNumber> columns;
  // The name above each of those variables in the heading line, in the same
  // order (8 characters, blank-padded). The dialogue gives the column
  // identifiers in capitals (keldorHeadings).
  std::vector<Ident> headings;
  // Northern latitudes keep their signs; otherwise every latitude is made
  // negative. Western longitudes are made negative; otherwise they keep
  // their signs. (A stored negative value stays negative either way.)
  bool northern = false;
  bool western = false;
  // The run identifier on the file's first line, at most 80 characters
  // (blank-padded to 80 there).
  std::string runId;
};

// What each .QNT line holds besides its two coordinates.
enum class QntContent : std::int16_t {
  xyValue = 1,       // X, Y and a Z value
  xyRowId = 2,       // X, Y and the primary row identifier
  latLongValue = 3,  // latitude, longitude and a Z value
  latLongRowId = 4,  // latitude, longitude and the primary row identifier
};

// .QNT, coordinates for the QUINTA mapping program.
struct QntOptions {
  QntContent content = QntContent::xyValue;
  // The column of the first coordinate of each line (X, or the latitude)
  // and of the second (Y, or the longitude).
  ColumnNumber xColumn = 0;
  ColumnNumber yColumn = 0;
  // The column of the Z value; used by the contents with a Z value only.
  ColumnNumber zColumn = 0;
  // Latitude/longitude contents only: western longitudes and southern
  // latitudes are made negative (a stored negative value stays negative).
  bool western = false;
  bool southern = false;
};

// .DBF, a dBASE III table of the whole file. Besides the one answer, the
// table's field names, types and decimals, which the dialogue works out from
// the header and a first pass over the records (dbfFieldNames,
// scanQualifiedColumns), and the date its header carries.
struct DbfOptions {
  // Every value written from the left of its field, the blanks before it
  // becoming zeros after its decimals. The dialogue asks only when a column
  // is a character field.
  bool leftJustify = false;
  // One name per column, in column order: the column identifiers made into
  // dBASE field names (capitals, digits and underscores, padded with zero
  // bytes; no two alike).
  std::vector<Ident> fieldNames;
  // One type per column: 'C' (character) for a column that carries a
  // qualifier code in any record, whose texts then end in the code letter;
  // 'N' (numeric) for the others.
  std::vector<char> fieldTypes;
  // One decimal count per column, 0 to 5, for the numeric fields: the
  // decimals the field declares and every value of the column is written
  // with. 5 (four and the digit 0 after them) when all its values fit; fewer
  // for a column with values of a million or more, so that a reader holding
  // the field as declared keeps every digit. Not used for a character field.
  std::vector<int> fieldDecimals;
  // The date of the table's header (the conversion's day).
  CalendarDate date;
};

}  // namespace vnt
