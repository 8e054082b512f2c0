// What the tests that read our files with other people's programs share:
// finding such a program, building the small Fortran readers kept under
// tests/writers/readers, reading CSV, and random data tables whose cells a
// foreign reader must give back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datafile/data_table.h"

namespace vnt::testing {

// The full path of a program on PATH; "" when there is none.
std::string findProgram(const std::string& name);

// Compiles tests/writers/readers/<name>.f90 with gfortran once per test
// program and returns the executable; "" when gfortran is not installed.
// A compilation error fails the calling test.
std::string fortranReader(const std::string& name);

// Rows of CSV fields; quoted fields may hold commas and doubled quotes.
std::vector<std::vector<std::string>> parseCsv(const std::string& text);

// The rows gnumeric's converter makes of `bytes`, stored as a file named
// `fileName` and read with `importType` ("Gnumeric_dif:dif",
// "Gnumeric_stf:stf_csvtab"). A failed conversion fails the calling test
// and gives no row.
std::vector<std::vector<std::string>> readWithGnumeric(const std::string& ssconvert, const std::string& bytes,
                                                       const std::string& fileName, const std::string& importType);

// `rows` records of `columns` random values over eleven decades, both
// signs and some zeros, with random qualifier codes. Identifiers (file,
// columns, rows) start with a letter and hold only capitals, digits, blanks,
// "-" and ".", so that no reader needs to quote anything in them.
DataTable randomTable(std::uint32_t seed, int columns, int rows);

// The table with LATITUDE and LONGITUD as the identifiers of columns
// `latitude` and `longitude` (from 1) and no L in any other identifier, so
// that the latitude/longitude guess offers exactly those two columns.
DataTable withLatLongColumns(DataTable table, int latitude, int longitude);

}  // namespace vnt::testing
