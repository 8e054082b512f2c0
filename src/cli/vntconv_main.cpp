// vntconv: converts VANTREL data files. With options it converts (or
// describes) from the command line alone; with no argument, or a root
// alone, it runs the dialogue.
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/command_line_run.h"
#include "cli/standard_streams.h"
#include "driver/conversion_driver.h"
#include "recordio/console.h"
#include "recordio/interruption.h"
#include "recordio/os_files.h"
#include "recordio/record_layer.h"
#include "screen/progress_display.h"
#include "screen/real_services.h"
#include "screen/run_context.h"
#include "screen/screen_session.h"

namespace {

int runCommandLine(const std::vector<std::string>& arguments) {
  const auto files = vnt::makePosixOsFiles();
  vnt::cli::HandleStream out(1);
  vnt::cli::HandleStream err(2);
  vnt::RealClock clock;
  vnt::cli::CliContext context{*files, out, err, clock};
  return vnt::cli::runCommandLine(arguments, context);
}

int runDialogue(const std::vector<std::string>& arguments) {
  const std::string tail = vnt::commandTailFromArguments(arguments);
  // The run and everything it works with, passed down from here.
  vnt::StandardConsoleIo standard;
  vnt::ScreenSession session(standard);
  vnt::Console console(session.consoleIo());
  const std::unique_ptr<vnt::OsFiles> os = vnt::makePosixOsFiles(session.waitHook());
  vnt::FileTable files(*os, &console);
  vnt::ProgressDisplay progress(session.screen());
  vnt::RunContext context{console, files, session.screen(), progress};
  return vnt::runProgram(console, files, [&] { vnt::runConversion(context, tail); });
}

}  // namespace

int main(int argc, char** argv) {
  if (!vnt::fillClosedStandardHandles()) return 1;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int status = vnt::cli::isCommandLine(arguments) ? runCommandLine(arguments) : runDialogue(arguments);
  // An interrupted run ends as the signal ends a program, once the terminal
  // is given back: a shell or script that started it sees the signal.
  if (const int signal = vnt::interruptionThatEndedTheRun()) vnt::endBySignal(signal);
  return status;
}
