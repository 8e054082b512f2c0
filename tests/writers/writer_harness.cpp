#include "writer_harness.h"

#include <array>

#include "datafile/data_file.h"
#include "recordio/record_layer.h"
#include "screen/screen_state.h"
#include "support/fake_console.h"
#include "support/program_runner.h"
#include "writers/writers.h"

namespace vnt::testing {

WriterRun runWriter(WholeFileFormat format, const DataTable& table, const std::string& typed) {
  TempDir dir;
  const std::string inputName = (dir / "IN.VNT").string();
  const std::string outputName = (dir / "OUT.TXT").string();
  WriterRun run;
  {
    ConsoleFixture console(typed);
    resetScreen();
    writeDataFile(inputName, table);

    const Unit inputUnit = 10;
    const Unit outputUnit = 11;
    openFile(inputUnit, inputName, FileForm::recordContainer, FileStatus::old);
    openFile(outputUnit, outputName, FileForm::text, FileStatus::unknown);
    HeaderRecord header;
    readHeaderRecord(inputUnit, header);
    const std::int16_t packedWordCount = qualifierWordCount(header.columnCount);

    RowIds rowIds{};
    LatLong latLong{};
    ColumnValues columnValues{};
    PackedQualifiers packedQualifiers{};
    QualifierCodes qualifierCodes{};
    try {
      switch (format) {
        case WholeFileFormat::chr:
          writeChrFile(inputUnit, outputUnit, header.recordCount, header.columnCount, packedWordCount,
                       packedQualifiers, qualifierCodes, header.columnIds, rowIds, latLong, columnValues);
          break;
        case WholeFileFormat::cmn:
          writeCmnFile(inputUnit, outputUnit, header.recordCount, header.columnCount, packedWordCount,
                       packedQualifiers, qualifierCodes, header.columnIds, rowIds, latLong, columnValues);
          break;
        case WholeFileFormat::dif:
          writeDifFile(inputUnit, outputUnit, header.recordCount, header.columnCount, packedWordCount,
                       packedQualifiers, qualifierCodes, header.columnIds, rowIds, latLong, columnValues);
          break;
      }
    } catch (const RunFailure& failure) {
      run.failureCode = failure.code;
    }
    closeAllFiles(run.failureCode == 0);
    run.console = console.io.out;
  }
  run.file = readFileBytes(outputName);
  return run;
}

std::vector<std::string> splitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF>" + bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string crLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string blanks(std::string_view withDots) {
  static constexpr std::string_view dot{"\u00B7"};
  std::string text;
  for (std::size_t i = 0; i < withDots.size();) {
    if (withDots.substr(i, dot.size()) == dot) {
      text += ' ';
      i += dot.size();
    } else {
      text += withDots[i++];
    }
  }
  return text;
}

DataRow makeRow(const std::string& primaryId, const std::string& secondaryId, std::int32_t latitude,
                std::int32_t longitude, std::vector<float> values, std::string codes) {
  DataRow row;
  row.primaryId = primaryId;
  row.secondaryId = secondaryId;
  row.latitude = latitude;
  row.longitude = longitude;
  row.values = std::move(values);
  row.codes = std::move(codes);
  return row;
}

}  // namespace vnt::testing
