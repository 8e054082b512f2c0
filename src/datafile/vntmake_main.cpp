// vntmake: writes a VANTREL data file from a plain-text table.
//   vntmake TABLE.txt OUT.VNT
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "datafile/data_table.h"
#include "recordio/os_files.h"

namespace {

constexpr const char* usage =
    "usage: vntmake TABLE.txt OUT.VNT\n"
    "Writes the VANTREL data file OUT.VNT from the plain-text table TABLE.txt.\n";

}  // namespace

int main(int argc, char** argv) {
  if (!vnt::fillClosedStandardHandles()) return 1;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << usage;
    return 0;
  }
  if (argc != 3) {
    std::cerr << usage;
    return 1;
  }
  const std::string tablePath = argv[1];
  const std::string outputPath = argv[2];

  std::ifstream input(tablePath, std::ios::binary);
  if (!input) {
    std::cerr << "vntmake: cannot read " << tablePath << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  std::ostringstream text;
  text << input.rdbuf();

  vnt::DataTable table;
  try {
    table = vnt::parseDataTable(text.str());
  } catch (const std::exception& error) {
    std::cerr << "vntmake: " << tablePath << ": " << error.what() << "\n";
    return 1;
  }

  try {
    const std::unique_ptr<vnt::OsFiles> os = vnt::makePosixOsFiles();
    vnt::writeDataFile(*os, outputPath, table);
  } catch (const vnt::RunFailure& failure) {
    std::cerr << vnt::failureReport(failure);
    return 1;
  }
  std::cout << "vntmake: wrote " << outputPath << " (" << table.rows.size() << " records, "
            << table.columnIds.size() << " columns)\n";
  return 0;
}
