#include "writers/format_table.h"

#include <algorithm>
#include <array>

namespace vnt {

FormatTable standardFormats() {
  using enum FileForm;
  static const std::array<OutputFormat, 8> formats = {
      makeOutputFormat('1', R"(A ".DAT" FILE FOR GOLDEN SOFTWARE PROGRAMS)", {'.', 'D', 'A', 'T'}, text, "dat",
                       askDatOptions, writeDatFile),
      makeOutputFormat('2', R"(A ".CHR" FILE FOR INPUT TO THE BASIC PROGRAMS)", {'.', 'C', 'H', 'R'}, text, "chr",
                       askChrOptions, writeChrFile),
      makeOutputFormat('3', R"(A ".CMN" FILE FOR TELECOMMUNICATIONS)", {'.', 'C', 'M', 'N'}, text, "cmn",
                       askCmnOptions, writeCmnFile),
      makeOutputFormat('4', R"(A ".DIF" FILE FOR INPUT TO LOTUS 1-2-3)", {'.', 'D', 'I', 'F'}, text, "dif",
                       askDifOptions, writeDifFile),
      makeOutputFormat('5', R"(A ".EPA" FILE FOR INPUT TO THE EPA PROGRAMS)", {'.', 'E', 'P', 'A'}, text, "epa",
                       askEpaOptions, writeEpaFile),
      makeOutputFormat('6', R"(A ".KLD" FILE FOR INPUT TO THE KELDOR PROGRAM)", {'.', 'K', 'L', 'D'}, text, "kld",
                       askKldOptions, writeKeldorFile),
      makeOutputFormat('7', R"(A ".QNT" FILE FOR INPUT TO THE QUINTA PROGRAM)", {'.', 'Q', 'N', 'T'}, text, "qnt",
                       askQntOptions, writeQuintaFile),
      makeOutputFormat('8', R"(A ".DBF" FILE FOR INPUT TO DBASE-III)", {'.', 'D', 'B', 'F'}, rawBytes, "dbf",
                       askDbfOptions, writeDbfFile),
  };
  return formats;
}

const OutputFormat* formatByMenuKey(FormatTable formats, char menuKey) {
  const auto found =
      std::find_if(formats.begin(), formats.end(), [menuKey](const OutputFormat& f) { return f.menuKey == menuKey; });
  return found == formats.end() ? nullptr : &*found;
}

const OutputFormat* formatByCommandName(FormatTable formats, std::string_view commandName) {
  const auto found = std::find_if(formats.begin(), formats.end(),
                                  [commandName](const OutputFormat& f) { return f.commandName == commandName; });
  return found == formats.end() ? nullptr : &*found;
}

}  // namespace vnt
