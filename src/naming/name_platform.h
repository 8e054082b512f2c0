// Where a file name reaches the file system: the existence test and the
// rename that never replaces a file. Names are typed as byte strings with "\"
// as the directory separator; platformPath turns one into the path the
// operating system is given.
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

class NamePlatform {
 public:
  virtual ~NamePlatform() = default;
  // Does anything of this name exist?
  virtual bool exists(const std::string& path) = 0;
  // Renames `from` to `to` without ever replacing an existing `to`, also when
  // another process creates it meanwhile. True = renamed.
  virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
};

// The real file system.
NamePlatform& realNamePlatform();

// The platform the naming operations use (the real one unless replaced).
NamePlatform& namePlatform();
// Replaces it (not owned; must outlive its use). Tests install a fake and put
// realNamePlatform() back afterwards.
void installNamePlatform(NamePlatform& platform);

}  // namespace vnt
