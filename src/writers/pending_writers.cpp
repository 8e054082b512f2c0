// Formats whose writers are not built yet. Choosing one must not look like a
// conversion: the run ends with a plain message on standard error and a
// non-zero status, never with the normal closing lines.
#include <string>
#include <string_view>

#include "recordio/text_io.h"
#include "writers/writers.h"

namespace vnt {
namespace {

constexpr int writerMissingStatus = 3;

[[noreturn]] void writerNotAvailable(std::string_view extension) {
  std::string message = "vntconv: writing ";
  message += extension;
  message += " files is not available in this version; nothing was converted.\n";
  consoleIo().writeErr(message);
  throw ProgramExit{writerMissingStatus};
}

}  // namespace

void writeKeldorFile(WriterItems&) { writerNotAvailable(".KLD"); }
void writeQuintaFile(WriterItems&) { writerNotAvailable(".QNT"); }

}  // namespace vnt
