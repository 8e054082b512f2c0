#include "gdal/damaged_data_files.h"

#include "recordio/failure_codes.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {

std::vector<DamagedDataFile> damagedDataFiles() {
  DataTable table = sampleTable(7, 3);
  const std::string sound = dataFileBytes(table);
  table.recordCountOverride = 4;
  const std::string fewerRecords = dataFileBytes(table);
  std::string badClose = sound;
  badClose[badClose.size() - 2] ^= 0x01;  // the last record's closing length byte
  constexpr const char* endOfFile = "end of file encountered";
  constexpr const char* badFraming = "bad record framing in the data file";
  constexpr const char* tooShort = "record too short for the items read";
  return {
      {"empty", "", -1, codes::endOfFile, endOfFile},
      {"cut in the header", sound.substr(0, 20), -1, codes::endOfFile, endOfFile},
      {"wrong file mark", "X" + sound.substr(1), -1, codes::badFraming, badFraming},
      {"too many columns", container({headerBytes("BIG", 1, 101)}), -1, codes::tooManyColumns,
       "too many columns: 101 (at most 100)"},
      {"fewer identifiers than columns", container({headerBytes("F", 1, 4) + "onlyone."}), -1,
       codes::recordTooShort, tooShort},
      {"fewer records than announced", fewerRecords, 3, codes::endOfFile, endOfFile},
      {"damaged closing length byte", badClose, 2, codes::badFraming, badFraming},
      {"record too short", container({headerBytes("S", 2, {"A", "B"}), std::string(20, 'r')}), 0,
       codes::recordTooShort, tooShort},
      {"cut inside a record", sound.substr(0, sound.size() - 10), 2, codes::endOfFile, endOfFile},
  };
}

}  // namespace vnt::testing
