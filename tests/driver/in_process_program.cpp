#include "in_process_program.h"

#include <regex>

#include "driver/conversion_driver.h"
#include "recordio/console.h"
#include "recordio/text_io.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/fake_screen_services.h"
#include "support/test_run.h"

namespace vnt::testing {
namespace {

// Takes a look at the file system whenever the program waits after it has
// done something to its files (once per wait: nothing touches the files
// while it waits).
class LastWaitClock : public FakeClock {
 public:
  LastWaitClock(const FakeOsFiles& fs, ProgramResult& result) : fs_(fs), result_(result) {}
  void idle() override {
    if (!result_.waited || fs_.calls != callsAtLastLook_) {
      result_.waited = true;
      callsAtLastLook_ = fs_.calls;
      result_.filesAtLastWait.clear();
      for (const auto& [path, node] : fs_.files) result_.filesAtLastWait[path] = node.bytes;
      result_.openHandlesAtLastWait = fs_.openHandles();
    }
    FakeClock::idle();
  }

 private:
  const FakeOsFiles& fs_;
  ProgramResult& result_;
  std::size_t callsAtLastLook_ = 0;
};

}  // namespace

ProgramResult runProgramInProcess(const ProgramSetup& setup) {
  TestRun run(setup.typed, setup.terminal);
  FakeOsFiles& fs = run.fs;
  for (const auto& [path, bytes] : setup.files) fs.files[path].bytes = bytes;
  fs.failCall = setup.failCall;
  // The console's writes count as calls of the run, and may be the one that
  // fails.
  if (setup.failConsoleWrites) {
    run.io.writeFault = [&fs](ConsoleStream stream) {
      return fs.countCall(stream == ConsoleStream::output ? "writeOut" : "writeErr", "");
    };
  }
  fs.diskSpace = setup.diskSpace;

  ProgramResult result;
  LastWaitClock clock(fs, result);
  clock.date = setup.today;
  run.screen.useClock(clock);
  result.exitStatus =
      runProgram(run.console, run.files, [&] { runConversion(run.context, setup.commandTail, setup.formats); });
  result.out = run.io.out;
  result.err = run.io.err;
  for (const auto& [path, node] : fs.files) result.files[path] = node.bytes;
  result.calls = fs.calls;
  result.callLog = fs.callLog;
  result.openHandles = fs.openHandles();
  if (setup.failCall > 0 && setup.failCall <= fs.callLog.size()) {
    result.failedCall = fs.callLog[setup.failCall - 1];
  }
  return result;
}

bool isOneFailureReport(const std::string& err) {
  static const std::regex form{
      "(vntconv: [^\r\n]+\r\n)*"
      "\r\nrun-time error F[0-9]{4}: (READ|WRITE|OPEN|REWIND|ENDFILE)\\([^\r\n]*\\)\r\n(- [^\r\n]+)?\r\n"
      "(vntconv: [^\r\n]+\r\n)*"};
  return std::regex_match(err, form);
}

std::vector<std::string> outcomeLines(const std::string& err) {
  std::vector<std::string> found;
  const std::size_t report = err.find("run-time error ");
  for (std::size_t at = err.find("vntconv: ", report == std::string::npos ? 0 : report); at != std::string::npos;
       at = err.find("vntconv: ", at)) {
    const std::size_t end = err.find("\r\n", at);
    found.push_back(err.substr(at + 9, end - at - 9));
    at = end;
  }
  return found;
}

}  // namespace vnt::testing
