#include "naming/file_check.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "naming/name_platform.h"
#include "recordio/console.h"
#include "recordio/failure_codes.h"
#include "recordio/layout.h"
#include "recordio/record_layer.h"
#include "recordio/text_io.h"
#include "screen/screen_primitives.h"

namespace vnt {

namespace {

constexpr int nameLength = 32;
constexpr int messageLength = 80;
using MessageLine = std::array<char, messageLength>;

// The 80-character message: the lead text, the name in a 32-character field,
// then the tail right after the name's last non-blank character.
MessageLine buildMessageLine(std::string_view lead, const Name& name, std::string_view tail) {
  MessageLine line = fixedField<messageLength>(lead);
  copyBytes(name.data(), line.data() + lead.size(), nameLength);
  appendTrimmed(line.data(), messageLength, tail.data(), static_cast<int>(tail.size()));
  return line;
}

// An empty record, then a blank and the whole 80-character line.
void writeMessageLine(const MessageLine& line) {
  static const Layout layout{R"(/, " ", A)"};
  writeConsole(layout, line);
}

// The overwrite / rename / other-name question, asked until the answer is
// 1, 2 or 3. Returns the answer.
char askAboutExistingOutput() {
  static const Layout question{
      R"(" DO YOU WANT TO:"/)"
      R"("      1) OVERWRITE THE EXISTING FILE;"/)"
      R"("      2) RENAME THE EXISTING FILE TO PREVENT AN OVERWRITE; OR,"/)"
      R"("      3) ENTER A DIFFERENT NAME FOR THE OUTPUT FILE?"/)"
      R"("         ANSWER 1, 2, OR 3: "\)"};
  static const Layout answerField{"A1"};
  static const Layout mustAnswer{R"(" YOU MUST ANSWER 1, 2, OR 3")"};
  for (;;) {
    writeConsole(question);
    std::array<char, 1> answer{' '};
    readConsole(answerField, answer);
    if (answer[0] >= '1' && answer[0] <= '3') return answer[0];
    warningBeep();
    writeConsole(mustAnswer);
  }
}

// Whether anything of this name exists. A run that cannot tell ends with a
// failure report: taking "cannot tell" for "not there" could overwrite a
// file the user was not asked about.
bool fileExists(const std::string& path) {
  const OsResult found = osFiles().exists(path);
  if (!found.ok()) {
    failRun(codes::existenceUnknown, Operation::open, path,
            failureDescription(codes::existenceUnknown, found.error));
  }
  return found.value != 0;
}

}  // namespace

void soundAlarm() {
  for (int i = 0; i < 32; ++i) {
    beep(500, 2);
    beep(100, 3);
  }
}

bool renameExistingFile(const Name& existingName, Name* renamedTo) {
  static const Layout prompt{R"(" GIVE A NEW NAME FOR CURRENT FILE ", A32)"};
  static const Layout nameField{"A"};
  static const Layout unsuccessful{
      R"(" FILE RENAME WAS UNSUCCESSFUL-START OVER BY NAMING OUTPUT FILE ONCE MORE.")"};

  Name renameSource = existingName;
  Name renameTarget;
  renameTarget.fill(' ');
  writeConsole(prompt, renameSource);
  readConsole(nameField, renameTarget);

  // Both names are checked so that each one that cannot be terminated gets
  // its own message.
  const bool sourceFailed = makeAsciiz(renameSource.data(), nameLength);
  const bool targetFailed = makeAsciiz(renameTarget.data(), nameLength);

  bool failed = true;
  if (!sourceFailed && !targetFailed) {
    // Whatever the platform's reason, the existing file keeps its name and
    // the user names the output again.
    failed = !osFiles()
                  .renameNoReplace(platformPath(renameSource.data(), nameLength),
                                   platformPath(renameTarget.data(), nameLength))
                  .ok();
  }
  if (failed) writeConsole(unsuccessful);
  if (!failed && renamedTo != nullptr) *renamedTo = renameTarget;
  return failed;
}

namespace {

// The check of checkFileForUse; with `lowerCaseExtension`, a missing input
// name whose extension in lower case leads to a file is changed to that name
// and accepted.
bool checkName(Name& name, std::int16_t purpose, bool lowerCaseExtension, Name* renamedTo) {
  if (validateFileName(name)) return true;

  const std::string path = platformPath(name.data(), nameLength);
  const bool exists = fileExists(path);
  if (exists && purpose == purposeOutput) {
    static const Layout inputItself{
        R"(" ERROR** THIS OUTPUT FILE IS THE VANTREL INPUT FILE -- IT CANNOT BE OVERWRITTEN")"};
    soundAlarm();
    writeMessageLine(buildMessageLine("WARNING** OUTPUT FILE ", name, " ALREADY EXISTS **"));
    for (;;) {
      switch (askAboutExistingOutput()) {
        case '1':
          // The data file under another name (a link to it): overwriting it
          // would cut it while it is being read.
          if (!isOpenFile(path)) return false;
          warningBeep();
          writeConsole(inputItself);
          continue;
        case '2':
          return renameExistingFile(name, renamedTo);
        default:
          return true;
      }
    }
  }
  if (!exists && purpose == purposeInput && lowerCaseExtension) {
    Name lower = name;
    const int length = trimmedLength(lower.data(), nameLength);
    for (int i = std::max(0, length - 3); i < length; ++i) {
      lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    }
    if (fileExists(platformPath(lower))) {
      name = lower;
      return false;
    }
  }
  if (!exists && purpose == purposeInput) {
    warningBeep();
    writeMessageLine(buildMessageLine("ERROR** INPUT FILE ", name, " WAS NOT FOUND--TRY AGAIN **"));
    return true;
  }
  return false;
}

}  // namespace

bool checkFileForUse(const Name& name, std::int16_t purpose, Name* renamedTo) {
  Name checked = name;
  return checkName(checked, purpose, false, renamedTo);
}

bool checkInputFileForUse(Name& name) { return checkName(name, purposeInput, true, nullptr); }

}  // namespace vnt
