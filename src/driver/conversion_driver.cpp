#include "driver/conversion_driver.h"

#include <any>
#include <vector>

#include "datafile/data_file.h"
#include "naming/file_check.h"
#include "naming/file_names.h"
#include "naming/name_platform.h"
#include "recordio/console.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "screen/screen_primitives.h"
#include "writers/format_table.h"
#include "writers/writers.h"

namespace vnt {
namespace {

const Layout& inputPrompt() {
  static const Layout layout{R"(" ENTER ROOT NAME OF VANTREL INPUT FILE: ", \)"};
  return layout;
}

const Layout& firstOutputPrompt() {
  static const Layout layout{R"(/,
      " GIVE A ROOT NAME FOR THE ", '"', A4, '"', " OUTPUT FILE ", /,
      " (TO USE THE SAME ROOT NAME, JUST PRESS ENTER) : ", \)"};
  return layout;
}

const Layout& shortOutputPrompt() {
  static const Layout layout{R"(" GIVE A ROOT NAME FOR THE ", '"', A4, '"', " OUTPUT FILE: ", \)"};
  return layout;
}

const Layout& closingRecords() {
  static const Layout layout{R"(/,
      " THE VANTREL INPUT FILE WAS ", A32, /,
      " THE OUTPUT FILE IS ", A32)"};
  return layout;
}

const Layout& textAnswer() {
  static const Layout layout{"A"};
  return layout;
}

bool isBlankName(const Name& name) { return trimmedLength(name.data(), static_cast<int>(name.size())) == 0; }

// Until a name of an existing data file is accepted.
void settleInputName(RunContext& context, DriverState& state, bool promptFirst) {
  bool prompt = promptFirst || isBlankName(state.inputName);
  for (;;) {
    if (prompt) {
      writeConsole(context.console, inputPrompt());
      readConsole(context.console, textAnswer(), state.inputName);
    }
    prompt = true;
    state.typedInputRoot = state.inputName;
    state.nameRejected = composeFileName(context, state.inputName, inputExtension);
    if (state.nameRejected) continue;
    state.nameRejected = checkInputFileForUse(context, state.inputName);
    if (!state.nameRejected) return;
  }
}

// The menu: an empty record, the question, one record per format (six
// blanks, its key, ") " and its text, then "," after each entry but the last
// two, ", OR" after the last but one and "?" after the last), and the
// answer prompt that names every key.
void writeFormatMenu(Console& console, FormatTable formats) {
  std::string notation = R"(/, " DO YOU WANT TO CREATE:")";
  std::vector<std::string> texts;
  std::string answer = "ANSWER ";
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const OutputFormat& format = formats[i];
    const bool last = i + 1 == formats.size();
    const bool lastButOne = i + 2 == formats.size();
    texts.push_back(std::string(1, format.menuKey) + ") " + format.menuText + (last ? "?" : lastButOne ? ", OR" : ","));
    notation += ", /, 6X, A";
    answer += (last && i > 0 ? "OR " : "") + std::string(1, format.menuKey) + (last ? ": " : ", ");
  }
  texts.push_back(answer);
  notation += R"(, /, 9X, A, \)";
  const Layout menu = Layout::fromRuntimeText(notation);
  std::vector<Value> values;
  for (const std::string& text : texts) values.emplace_back(std::string_view(text));
  writeConsole(console, menu, std::span<const Value>(values));
}

// The menu until an answer that is one of the formats' keys.
void chooseFormat(RunContext& context, DriverState& state, FormatTable formats) {
  for (;;) {
    writeFormatMenu(context.console, formats);
    readConsole(context.console, textAnswer(), state.menuAnswer);
    state.format = formatByMenuKey(formats, state.menuAnswer[0]);
    if (state.format != nullptr) return;
  }
}

// Until an output name is accepted.
void settleOutputName(RunContext& context, DriverState& state) {
  const Extension& extension = state.format->extension;
  writeConsole(context.console, firstOutputPrompt(), extension);
  for (;;) {
    if (state.nameRejected) writeConsole(context.console, shortOutputPrompt(), extension);
    readConsole(context.console, textAnswer(), state.outputName);
    if (isBlankName(state.outputName)) state.outputName = state.typedInputRoot;
    state.nameRejected = composeFileName(context, state.outputName, extension);
    if (state.nameRejected) continue;
    state.nameRejected = checkFileForUse(context, state.outputName, purposeOutput, &state.renamedOutput);
    if (!state.nameRejected) return;
  }
}

}  // namespace

std::string commandTailFromArguments(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    tail += ' ';
    tail += argument;
  }
  return tail;
}

bool copyCommandTail(std::string_view commandTail, Name& inputName) {
  if (commandTail.size() <= 1) return true;
  const std::string_view root = commandTail.substr(1);
  if (root.size() > inputName.size()) return false;
  copyBytes(root.data(), inputName.data(), static_cast<int>(root.size()));
  return true;
}

void dispatchWriter(RunContext& context, DriverState& state, ConversionProgress& progress) {
  const OutputFormat& format = *state.format;
  const std::any options = format.askOptions(context, state.items);
  format.writeFile(state.items, options, progress);
}

void convertToOutput(RunContext& context, DriverState& state) {
  WriterItems& items = state.items;
  FileTable& files = context.files;
  // An existing file the user chose to overwrite stays as it was until the
  // new output is complete.
  openFile(files, items.outputUnit, platformPath(state.outputName), state.format->fileForm,
           FileStatus::replaceWhenComplete);
  if (!isBlankName(state.renamedOutput)) {
    noteOldFileRenamed(files, items.outputUnit, platformPath(state.renamedOutput));
  }
  // Records that go to the terminal (CON, ERR, a terminal device) stay on its
  // normal screen: a progress display over them would take them away.
  SilentProgress noProgress;
  RecordMarkingProgress progress(unitShownOnTerminal(files, items.outputUnit)
                                     ? static_cast<ConversionProgress&>(noProgress)
                                     : context.progress,
                                 files, items.outputUnit);

  readHeaderItems(items);

  dispatchWriter(context, state, progress);

  // Both files are closed before the closing lines: a failure to write out
  // or close either of them must be reported instead of a normal end. The
  // output is written out while it is still open, so that after a write
  // failure the closing that follows the report still tries to keep the
  // lines written before it.
  flushFile(files, items.outputUnit);
  closeFile(files, items.outputUnit);
  closeFile(files, items.inputUnit);
  // The progress display holds its final count only now, so that the file
  // is complete on disk while the user watches 100 percent.
  progress.finish();
}

void runConversion(RunContext& context, std::string_view commandTail, FormatTable formats) {
  DriverState state(context.files);

  // A tail longer than a name can hold is refused like a typed name that is
  // too long, rather than cut to a different name.
  const bool tailFits = copyCommandTail(commandTail, state.inputName);
  highlightCommandLine(context.screen);
  if (!tailFits) reportNameTooLong(context);

  settleInputName(context, state, !tailFits);
  openFile(context.files, state.items.inputUnit, platformPath(state.inputName), FileForm::recordContainer,
           FileStatus::old);

  chooseFormat(context, state, formats);
  settleOutputName(context, state);
  convertToOutput(context, state);

  writeConsole(context.console, closingRecords(), state.inputName, state.outputName);
  stopWithMessage(context.console, "NORMAL END OF PROGRAM");
}

}  // namespace vnt
