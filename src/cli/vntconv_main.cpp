// vntconv: converts VANTREL data files. With options it converts (or
// describes) from the command line alone; with no argument, or a root
// alone, it runs the dialogue.
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/command_line_run.h"
#include "cli/standard_streams.h"
#include "driver/conversion_driver.h"
#include "recordio/console.h"
#include "recordio/interruption.h"
#include "recordio/os_files.h"
#include "screen/real_services.h"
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
  vnt::ScreenSession session(vnt::standardConsoleIo());
  return vnt::runProgram([&] { vnt::runConversion(tail); });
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
