// vntconv: converts one VANTREL data file into one of eight formats.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/conversion_driver.h"
#include "recordio/console.h"
#include "recordio/interruption.h"
#include "recordio/os_files.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "screen/run_context.h"
#include "screen/screen_session.h"
#include "writers/format_table.h"

namespace {

constexpr std::string_view usage =
    "usage: vntconv [ROOT]\n"
    "\n"
    "Converts the VANTREL data file ROOT.VNT (or ROOT.vnt) into one of the\n"
    "formats below. Without ROOT the program asks for it. The format, the output\n"
    "root and the format's own questions are answered in the dialogue that\n"
    "follows; answers may also be piped in. Directories in names are separated\n"
    "by \\ (backslash), e.g. data\\SAMPLE.\n"
    "\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the program's version\n"
    "  --formats      list the formats, one line each: menu answer, name,\n"
    "                 extension, file form (text or bytes) and menu entry\n"
    "\n"
    "Formats:\n";

// One line per format of the table.
std::string formatList(const std::string& indent) {
  std::string list;
  for (const vnt::OutputFormat& format : vnt::standardFormats()) {
    list += indent + format.menuKey + ' ' + format.commandName + ' ' + std::string(vnt::extensionText(format)) +
            (format.fileForm == vnt::FileForm::rawBytes ? " bytes " : " text  ") + format.menuText + '\n';
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (!vnt::fillClosedStandardHandles()) return 1;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool alone = arguments.size() == 1;
  if (alone && (arguments[0] == "--help" || arguments[0] == "-h")) {
    const std::string text = std::string(usage) + formatList("  ");
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (alone && arguments[0] == "--formats") {
    const std::string list = formatList("");
    std::fwrite(list.data(), 1, list.size(), stdout);
    return 0;
  }
  if (alone && (arguments[0] == "--version" || arguments[0] == "-V")) {
    std::printf("vntconv %s\n", VNT_VERSION);
    return 0;
  }

  const std::string tail = vnt::commandTailFromArguments(arguments);
  int status = 0;
  {
    // The run and everything it works with, passed down from here.
    vnt::StandardConsoleIo standard;
    vnt::ScreenSession session(standard);
    vnt::Console console(session.consoleIo());
    const std::unique_ptr<vnt::OsFiles> os = vnt::makePosixOsFiles(session.waitHook());
    vnt::FileTable files(*os, &console);
    vnt::ProgressDisplay progress(session.screen());
    vnt::RunContext context{console, files, session.screen(), progress};
    status = vnt::runProgram(console, files, [&] { vnt::runConversion(context, tail); });
  }
  // An interrupted run ends as the signal ends a program, once the terminal
  // is given back: a shell or script that started it sees the signal.
  if (const int signal = vnt::interruptionThatEndedTheRun()) vnt::endBySignal(signal);
  return status;
}
