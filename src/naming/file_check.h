// Whether a composed name may be used: the input must exist; an existing
// output leads to the overwrite / rename / other-name question.
#pragma once

#include <cstdint>

#include "naming/file_names.h"

namespace vnt {

constexpr std::int16_t purposeOutput = 1;
constexpr std::int16_t purposeInput = 2;

// true = rejected, ask again. When the user has the existing output renamed
// out of the way, `renamedTo` (if given) receives the new name it bears.
bool checkFileForUse(const Name& name, std::int16_t purpose, Name* renamedTo = nullptr);
// checkFileForUse for the input name, where data files are often named with
// a lower-case extension: when the composed name (ROOT.VNT) leads to nothing
// but ROOT.vnt exists, the name becomes ROOT.vnt and is accepted.
bool checkInputFileForUse(Name& name);
void soundAlarm();
// true = failed. On success `renamedTo` (if given) receives the new name as
// typed.
bool renameExistingFile(const Name& existingName, Name* renamedTo = nullptr);

}  // namespace vnt
