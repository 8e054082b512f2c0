#include "naming/file_names.h"

#include <string_view>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/run_context.h"
#include "screen/screen_primitives.h"

namespace vnt {

namespace {

constexpr int nameLength = 32;

// The characters no name may hold; "." and "\" have rules of their own.
// The zero byte as well: the file system would take it as the end of the
// name, and another file than the one shown would be used.
constexpr std::string_view illegalNameCharacters{" +=[]?/><|,*;\0", 14};

bool isIllegal(char c) { return illegalNameCharacters.find(c) != std::string_view::npos; }

void reportIllegalCharacter(RunContext& context, char c) {
  static const Layout message{
      R"(" ERROR** THE PATH AND/OR FILE NAME TYPED IN CONTAINS"/" THE FOLLOWING ILLEGAL CHARACTER: `", A1, "'")"};
  warningBeep(context.screen);
  writeConsole(context.console, message, std::string_view(&c, 1));
}

}  // namespace

int trimmedLength(const char* text, int capacity) {
  int length = capacity;
  while (length > 0 && text[length - 1] == ' ') --length;
  return length < 0 ? 0 : length;
}

void copyBytes(const char* source, char* destination, int count) {
  for (int i = 0; i < count; ++i) destination[i] = source[i];
}

bool appendTrimmed(char* target, int targetCapacity, const char* text, int textCapacity) {
  const int targetLength = trimmedLength(target, targetCapacity);
  const int textLength = trimmedLength(text, textCapacity);
  if (targetLength + textLength > targetCapacity) return true;
  copyBytes(text, target + targetLength, textLength);
  return false;
}

void reportNameTooLong(RunContext& context) {
  static const Layout tooLong{R"(" PATH AND FILE NAME TOO LONG -- TRY AGAIN")"};
  warningBeep(context.screen);
  writeConsole(context.console, tooLong);
}

bool composeFileName(RunContext& context, Name& root, const Extension& extension) {
  static const Layout extensionAdded{R"(" YOU MAY NOT ADD AN EXTENSION TO THE NAME")"};

  if (appendTrimmed(root.data(), nameLength, extension.data(), static_cast<int>(extension.size()))) {
    reportNameTooLong(context);
    return true;
  }
  // Only the last path component counts: dots in directory names are left to
  // the character check.
  int dots = 0;
  for (int position = nameLength; position >= 1; --position) {
    const char c = root[position - 1];
    if (c == '\\') break;
    if (c == '.') ++dots;
  }
  if (dots > 1) {
    warningBeep(context.screen);
    writeConsole(context.console, extensionAdded);
    return true;
  }
  return false;
}

bool validateFileName(RunContext& context, const Name& name) {
  static const Layout extensionTooLong{R"(" ERROR**  FILE EXTENSION EXCEEDS 3 CHARACTERS")"};
  static const Layout endsWithBackslash{R"(" ERROR**  FILE NAME WAS TERMINATED BY A BACKSLASH")"};

  int last = trimmedLength(name.data(), nameLength);
  if (last == 0) last = 1;

  int dotPosition = 0;
  for (int position = 1; position <= last; ++position) {
    const char c = name[position - 1];
    if (isIllegal(c)) {
      reportIllegalCharacter(context, c);
      return true;
    }
    if (c == '.') {
      if (dotPosition != 0) {
        reportIllegalCharacter(context, c);
        return true;
      }
      dotPosition = position;
    }
    if (c == '\\' && position < nameLength && name[position] == '\\') {
      reportIllegalCharacter(context, c);
      return true;
    }
  }
  if (dotPosition != 0 && last - dotPosition > 3) {
    warningBeep(context.screen);
    writeConsole(context.console, extensionTooLong);
    return true;
  }
  // A root that names only a directory ("DATA\" or "\") has no file name
  // before the extension added to it: refused as the root itself would be,
  // rather than used for a file that is nothing but an extension.
  if (name[last - 1] == '\\' || (dotPosition > 1 && name[dotPosition - 2] == '\\')) {
    warningBeep(context.screen);
    writeConsole(context.console, endsWithBackslash);
    return true;
  }
  return false;
}

bool makeAsciiz(RunContext& context, char* buffer, int length) {
  static const Layout message{R"(" ERROR** CANNOT FORM ASCIIZ STRING FROM ", A)"};
  if (length > 0 && (buffer[length - 1] == ' ' || buffer[length - 1] == '\0')) {
    buffer[length - 1] = '\0';
    return false;
  }
  writeConsole(context.console, message, std::string_view(buffer, length > 0 ? static_cast<std::size_t>(length) : 0));
  return true;
}

}  // namespace vnt
