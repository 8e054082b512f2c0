// The output formats as one table: one row per format with everything the
// rest of the program needs to know about it (its menu entry, extension,
// file form and command-line name, its dialogue and its writer). The driver
// builds its menu, its answer check, the output name and the output file's
// form from the table, and converts through the chosen row. A new format is
// one writer file (its options, dialogue and writer) and one row.
#pragma once

#include <any>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "naming/file_names.h"
#include "recordio/record_layer.h"
#include "screen/conversion_progress.h"
#include "writers/writers.h"

namespace vnt {

struct OutputFormat {
  char menuKey = ' ';       // the menu answer that picks it: '1' to '8'
  std::string menuText;     // its menu entry after "1) ", without the punctuation that follows
  Extension extension{};    // of the output file, e.g. ".DAT"
  FileForm fileForm = FileForm::text;  // text lines, or raw bytes
  std::string commandName;  // its name on a command line: dat, chr, ...

  // The format's dialogue: asks its questions and returns its options (the
  // format's own options type, e.g. DatOptions, inside the std::any).
  std::function<std::any(WriterItems&)> askOptions;
  // The format's writer: writes the whole output file from options of that
  // type (std::bad_any_cast for another type).
  std::function<void(WriterItems&, const std::any&, ConversionProgress&)> writeFile;
};

using FormatTable = std::span<const OutputFormat>;

// The eight formats, in menu order.
FormatTable standardFormats();

// A row from a format's typed dialogue and writer.
template <class Options>
OutputFormat makeOutputFormat(char menuKey, std::string menuText, const Extension& extension, FileForm fileForm,
                              std::string commandName, Options (*ask)(WriterItems&),
                              void (*write)(WriterItems&, const Options&, ConversionProgress&)) {
  OutputFormat format;
  format.menuKey = menuKey;
  format.menuText = std::move(menuText);
  format.extension = extension;
  format.fileForm = fileForm;
  format.commandName = std::move(commandName);
  format.askOptions = [ask](WriterItems& items) { return std::any(ask(items)); };
  format.writeFile = [write](WriterItems& items, const std::any& options, ConversionProgress& progress) {
    write(items, std::any_cast<const Options&>(options), progress);
  };
  return format;
}

// The row with this menu key or command-line name; null when there is none.
const OutputFormat* formatByMenuKey(FormatTable formats, char menuKey);
const OutputFormat* formatByCommandName(FormatTable formats, std::string_view commandName);

// The extension as text, e.g. ".DAT".
inline std::string_view extensionText(const OutputFormat& format) {
  return std::string_view(format.extension.data(), format.extension.size());
}

}  // namespace vnt
