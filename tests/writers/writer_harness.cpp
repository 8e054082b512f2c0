#include "writer_harness.h"

#include <gtest/gtest.h>

#include "driver/conversion_driver.h"
#include "recordio/record_layer.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/fake_screen_services.h"
#include "support/format_rules.h"

namespace vnt::testing {

WriterRun runWriter(Format format, const DataTable& table, const std::string& typed,
                    const std::optional<std::string>& existingOutput, CalendarDate today) {
  ConsoleFixture console(typed);
  FakeOsFixture files;
  ScreenFixture screen;
  screen.clock.date = today;
  writeDataFile("IN.VNT", table);
  if (existingOutput) files.fs.files["OUT"].bytes = *existingOutput;
  files.fs.writeSizes.clear();  // only the output is written from here on

  DriverState state;
  state.inputName = fixedField<32>("IN.VNT");
  state.outputName = fixedField<32>("OUT");
  state.menuAnswer[0] = static_cast<char>('0' + static_cast<int>(format));
  state.format = formatByMenuKey(standardFormats(), state.menuAnswer[0]);

  WriterRun run;
  try {
    openFile(state.items.inputUnit, "IN.VNT", FileForm::recordContainer, FileStatus::old);
    convertToOutput(state);
  } catch (const RunFailure& failure) {
    run.failureCode = failure.code;
  }
  if (run.failureCode == 0) {
    closeAllFiles(true);
  } else {
    closeAllFilesAfterFailure();
  }
  const auto output = files.fs.files.find("OUT");
  run.fileExists = output != files.fs.files.end();
  if (run.fileExists) run.file = output->second.bytes;
  run.console = console.io.out;
  run.outputWrites = files.fs.writeSizes;
  run.waitedHundredths = screen.clock.idled;
  for (const auto& tone : screen.speaker.tones) run.beeps += tone.divisor == warningBeepDivisor;
  // Every table the writers write keeps its format's rules.
  if (run.failureCode == 0 && run.fileExists) {
    const std::string faults = outputFormatFaults(format == Format::dbf ? "OUT.DBF" : format == Format::dif ? "OUT.DIF" : "OUT", run.file);
    if (!faults.empty()) ADD_FAILURE() << "the output breaks its format's rules:\n" << faults;
  }
  return run;
}

namespace {

class CountingProgress final : public ConversionProgress {
 public:
  void showProgress(std::int16_t) override { ++calls; }
  void finish() override { ++finished; }
  int calls = 0;
  int finished = 0;
};

// A console that keeps what it is given and has nothing to read.
class WatchedConsole final : public FakeConsoleIo {
 public:
  bool readLine(std::string& line, std::size_t capacity) override {
    read = true;
    return FakeConsoleIo::readLine(line, capacity);
  }
  bool read = false;
};

}  // namespace

OptionsRun writeFromOptions(const OutputFormat& format, const DataTable& table,
                            const std::function<std::any(WriterItems&)>& options) {
  ConsoleFixture console;
  WatchedConsole watched;
  installConsoleIo(watched);
  FakeOsFixture files;
  writeDataFile("IN.VNT", table);

  OptionsRun run;
  CountingProgress progress;
  WriterItems items;
  try {
    openFile(items.inputUnit, "IN.VNT", FileForm::recordContainer, FileStatus::old);
    openFile(items.outputUnit, "OUT", format.fileForm, FileStatus::unknown);
    readHeaderItems(items);
    format.writeFile(items, options(items), progress);
    closeAllFiles(true);
  } catch (const RunFailure& failure) {
    run.failureCode = failure.code;
    closeAllFilesAfterFailure();
  }
  run.file = files.fs.bytesOf("OUT");
  run.console = watched.out + watched.err;
  run.consoleRead = watched.read;
  run.progressCalls = progress.calls;
  run.progressFinished = progress.finished;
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
