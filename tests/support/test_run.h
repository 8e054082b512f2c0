// A run's context for one test, all of it on fakes: typed answers on a fake
// console, files in an in-memory file system, the fake clock and a speaker
// that keeps its tones, and the screen, progress display and open-file
// table made on them. Each test makes its own; two never share anything.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "recordio/console.h"
#include "recordio/os_files.h"
#include "recordio/record_layer.h"
#include "screen/progress_display.h"
#include "screen/run_context.h"
#include "screen/screen_state.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/fake_screen_services.h"

namespace vnt::testing {

struct TestRun {
  explicit TestRun(std::string typed = {}, bool terminal = false, std::int32_t startTime = 0)
      : io(std::move(typed), terminal), clock(startTime), files(fs, &console) {}
  // The same with the real file system under the open-file table (`fs` then
  // stays unused).
  struct RealFiles {};
  explicit TestRun(RealFiles, std::string typed = {}, bool terminal = false)
      : io(std::move(typed), terminal), realOs(makePosixOsFiles()), files(*realOs, &console) {}
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;
  // What is still open is closed (written out) when the run goes.
  ~TestRun() { closeAllFiles(files); }

  FakeConsoleIo io;
  FakeOsFiles fs;
  std::unique_ptr<OsFiles> realOs;
  FakeClock clock;
  RecordingSpeaker speaker;
  Console console{io};
  FileTable files;
  Screen screen{clock, speaker};
  ProgressDisplay progress{screen};
  RunContext context{console, files, screen, progress};
};

// An open-file table on the real file system, without a console, for tests
// of the record layer on real files; what is still open is closed (written
// out) when it goes.
struct RealFileTable {
  RealFileTable() = default;
  RealFileTable(const RealFileTable&) = delete;
  RealFileTable& operator=(const RealFileTable&) = delete;
  ~RealFileTable() { closeAllFiles(files); }

  std::unique_ptr<OsFiles> os = makePosixOsFiles();
  FileTable files{*os};
};

}  // namespace vnt::testing
