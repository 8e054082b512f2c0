// Where a file name reaches the file system. Names are typed as byte strings
// with "\" as the directory separator; platformPath turns one into the path
// the operating system is given (through the record layer's OsFiles, which
// also holds the existence test and the rename).
#pragma once

#include <string>

#include "naming/file_names.h"

namespace vnt {

// The file-system path of a fixed name field of `length` characters: the name
// ends at its first zero byte (if any), trailing blanks are dropped and each
// "\" becomes "/". What the user sees on the console stays as typed.
std::string platformPath(const char* name, int length);
inline std::string platformPath(const Name& name) {
  return platformPath(name.data(), static_cast<int>(name.size()));
}

}  // namespace vnt
