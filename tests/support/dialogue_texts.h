// The driver's console texts as a script on a pipe receives them (no line
// end before an answer), for the end-to-end transcripts.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace vnt::testing {

// A text as a field of `width` characters: blank-padded or cut (a name
// field is 32).
inline std::string padded(std::string_view text, std::size_t width = 32) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

inline const std::string inputPromptText = "ENTER ROOT NAME OF VANTREL INPUT FILE: ";

inline const std::string formatMenuText =
    "\r\nDO YOU WANT TO CREATE:"
    "\r\n     1) A \".DAT\" FILE FOR GOLDEN SOFTWARE PROGRAMS,"
    "\r\n     2) A \".CHR\" FILE FOR INPUT TO THE BASIC PROGRAMS,"
    "\r\n     3) A \".CMN\" FILE FOR TELECOMMUNICATIONS,"
    "\r\n     4) A \".DIF\" FILE FOR INPUT TO LOTUS 1-2-3,"
    "\r\n     5) A \".EPA\" FILE FOR INPUT TO THE EPA PROGRAMS,"
    "\r\n     6) A \".KLD\" FILE FOR INPUT TO THE KELDOR PROGRAM,"
    "\r\n     7) A \".QNT\" FILE FOR INPUT TO THE QUINTA PROGRAM, OR"
    "\r\n     8) A \".DBF\" FILE FOR INPUT TO DBASE-III?"
    "\r\n        ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8: ";

inline std::string firstOutputPromptText(const std::string& extension) {
  return "\r\nGIVE A ROOT NAME FOR THE \"" + extension + "\" OUTPUT FILE " +
         "\r\n(TO USE THE SAME ROOT NAME, JUST PRESS ENTER) : ";
}

// Without the line end before it: it follows a read.
inline std::string shortOutputPromptText(const std::string& extension) {
  return "GIVE A ROOT NAME FOR THE \"" + extension + "\" OUTPUT FILE: ";
}

// The question about an existing output file, as it follows a record.
inline const std::string existingOutputQuestionText =
    "\r\nDO YOU WANT TO:"
    "\r\n     1) OVERWRITE THE EXISTING FILE;"
    "\r\n     2) RENAME THE EXISTING FILE TO PREVENT AN OVERWRITE; OR,"
    "\r\n     3) ENTER A DIFFERENT NAME FOR THE OUTPUT FILE?"
    "\r\n        ANSWER 1, 2, OR 3: ";

// The warning for an existing output file and the question after it, as they
// follow an answer.
inline std::string existingOutputText(const std::string& name) {
  return "\r\n" + padded("WARNING** OUTPUT FILE " + name + " ALREADY EXISTS **", 80) + existingOutputQuestionText;
}

inline std::string closingText(const std::string& input, const std::string& output) {
  return "\r\nTHE VANTREL INPUT FILE WAS " + padded(input, 32) + "\r\nTHE OUTPUT FILE IS " + padded(output, 32) +
         "\r\nNORMAL END OF PROGRAM\r\n\r\n";
}

// The output file the closing lines name, as a path ("" when they are not
// there): the name as typed, trailing blanks dropped, "\\" as "/".
inline std::string namedOutputFile(const std::string& out) {
  static const std::string lead = "\r\nTHE OUTPUT FILE IS ";
  const auto at = out.rfind(lead);
  if (at == std::string::npos) return {};
  std::string name = out.substr(at + lead.size(), 32);
  name.erase(name.find_last_not_of(' ') + 1);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace vnt::testing
