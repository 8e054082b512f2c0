#include "driver/conversion_driver.h"

#include "datafile/data_file.h"
#include "naming/file_check.h"
#include "naming/file_names.h"
#include "naming/name_platform.h"
#include "recordio/console.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "screen/screen_primitives.h"
#include "writers/writers.h"

namespace vnt {
namespace {

const Layout& inputPrompt() {
  static const Layout layout{R"(" ENTER ROOT NAME OF VANTREL INPUT FILE: ", \)"};
  return layout;
}

const Layout& formatMenu() {
  static const Layout layout{R"(/,
      " DO YOU WANT TO CREATE:", /,
      6X, '1) A ".DAT" FILE FOR GOLDEN SOFTWARE PROGRAMS,', /,
      6X, '2) A ".CHR" FILE FOR INPUT TO THE BASIC PROGRAMS,', /,
      6X, '3) A ".CMN" FILE FOR TELECOMMUNICATIONS,', /,
      6X, '4) A ".DIF" FILE FOR INPUT TO LOTUS 1-2-3,', /,
      6X, '5) A ".EPA" FILE FOR INPUT TO THE EPA PROGRAMS,', /,
      6X, '6) A ".KLD" FILE FOR INPUT TO THE KELDOR PROGRAM,', /,
      6X, '7) A ".QNT" FILE FOR INPUT TO THE QUINTA PROGRAM, OR', /,
      6X, '8) A ".DBF" FILE FOR INPUT TO DBASE-III?', /,
      9X, "ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8: ", \)"};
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
void settleInputName(DriverState& state, bool promptFirst) {
  bool prompt = promptFirst || isBlankName(state.inputName);
  for (;;) {
    if (prompt) {
      writeConsole(inputPrompt());
      readConsole(textAnswer(), state.inputName);
    }
    prompt = true;
    state.typedInputRoot = state.inputName;
    state.nameRejected = composeFileName(state.inputName, extensionTable[inputExtensionIndex]);
    if (state.nameRejected) continue;
    state.nameRejected = checkInputFileForUse(state.inputName);
    if (!state.nameRejected) return;
  }
}

// The menu until an answer from 1 to 8.
void chooseFormat(DriverState& state) {
  for (;;) {
    writeConsole(formatMenu());
    readConsole(textAnswer(), state.menuAnswer);
    if (state.menuAnswer[0] >= '1' && state.menuAnswer[0] <= '8') break;
  }
  state.menuChoice = static_cast<std::int16_t>(state.menuAnswer[0] - '0');
}

// Until an output name is accepted.
void settleOutputName(DriverState& state) {
  const Extension& extension = extensionTable[state.menuChoice - 1];
  writeConsole(firstOutputPrompt(), extension);
  for (;;) {
    if (state.nameRejected) writeConsole(shortOutputPrompt(), extension);
    readConsole(textAnswer(), state.outputName);
    if (isBlankName(state.outputName)) state.outputName = state.typedInputRoot;
    state.nameRejected = composeFileName(state.outputName, extension);
    if (state.nameRejected) continue;
    state.nameRejected = checkFileForUse(state.outputName, purposeOutput, &state.renamedOutput);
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

void dispatchWriter(DriverState& state) {
  WriterItems& items = state.items;
  switch (state.menuAnswer[0]) {
    case '1': writeDatFile(items); return;
    case '2': writeChrFile(items); return;
    case '3': writeCmnFile(items); return;
    case '4': writeDifFile(items); return;
    case '5': writeEpaFile(items); return;
    case '6': writeKeldorFile(items); return;
    case '7': writeQuintaFile(items); return;
    case '8': writeDbfFile(items); return;
    default: return;  // chooseFormat admits nothing else
  }
}

void convertToOutput(DriverState& state) {
  WriterItems& items = state.items;
  // An existing file the user chose to overwrite stays as it was until the
  // new output is complete.
  openFile(items.outputUnit, platformPath(state.outputName),
           state.menuChoice == 8 ? FileForm::rawBytes : FileForm::text, FileStatus::replaceWhenComplete);
  if (!isBlankName(state.renamedOutput)) noteOldFileRenamed(items.outputUnit, platformPath(state.renamedOutput));
  // Records that go to the terminal (CON, ERR, a terminal device) stay on its
  // normal screen: a progress display over them would take them away.
  setProgressDisplayShown(!unitShownOnTerminal(items.outputUnit));

  HeaderRecord header;
  readHeaderRecord(items.inputUnit, header);
  items.fileId = header.fileId;
  items.recordCount = header.recordCount;
  items.columnCount = header.columnCount;
  items.columnIds = header.columnIds;
  items.packedWordCount = qualifierWordCount(header.columnCount);

  dispatchWriter(state);

  // Both files are closed before the closing lines: a failure to write out
  // or close either of them must be reported instead of a normal end. The
  // output is written out while it is still open, so that after a write
  // failure the closing that follows the report still tries to keep the
  // lines written before it.
  flushFile(items.outputUnit);
  closeFile(items.outputUnit);
  closeFile(items.inputUnit);
  // The progress display holds its final count only now, so that the file
  // is complete on disk while the user watches 100 percent.
  finishProgressDisplay();
}

void runConversion(std::string_view commandTail) {
  DriverState state;

  // A tail longer than a name can hold is refused like a typed name that is
  // too long, rather than cut to a different name.
  const bool tailFits = copyCommandTail(commandTail, state.inputName);
  highlightCommandLine();
  if (!tailFits) reportNameTooLong();

  settleInputName(state, !tailFits);
  openFile(state.items.inputUnit, platformPath(state.inputName), FileForm::recordContainer, FileStatus::old);

  chooseFormat(state);
  settleOutputName(state);
  convertToOutput(state);

  writeConsole(closingRecords(), state.inputName, state.outputName);
  stopWithMessage("NORMAL END OF PROGRAM");
}

}  // namespace vnt
