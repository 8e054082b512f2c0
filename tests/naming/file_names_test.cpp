#include "naming/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "naming/name_platform.h"
#include "naming_fixture.h"

namespace vnt::testing {
namespace {

std::string illegalCharacterMessage(char c) {
  return std::string("ERROR** THE PATH AND/OR FILE NAME TYPED IN CONTAINS\r\n") +
         "THE FOLLOWING ILLEGAL CHARACTER: `" + c + "'";
}
const std::string extensionTooLong = "ERROR**  FILE EXTENSION EXCEEDS 3 CHARACTERS";
const std::string endsWithBackslash = "ERROR**  FILE NAME WAS TERMINATED BY A BACKSLASH";

TEST(TrimmedLength, CountsUpToTheLastNonBlank) {
  EXPECT_EQ(trimmedLength("        ", 8), 0);
  EXPECT_EQ(trimmedLength("AB      ", 8), 2);
  EXPECT_EQ(trimmedLength(" A B    ", 8), 4);
  EXPECT_EQ(trimmedLength("ABCDEFGH", 8), 8);
  EXPECT_EQ(trimmedLength("ABCD  XY", 4), 4);  // only the first `capacity` characters count
  EXPECT_EQ(trimmedLength("AB", 0), 0);
}

TEST(CopyBytes, CopiesExactlyTheCount) {
  char target[] = "........";
  copyBytes("ABCDEFGH", target, 3);
  EXPECT_STREQ(target, "ABC.....");
  copyBytes("XYZ", target, 0);
  copyBytes("XYZ", target, -2);
  EXPECT_STREQ(target, "ABC.....");
}

TEST(AppendTrimmed, PutsTheTextRightAfterTheLastNonBlank) {
  auto target = fixedField<10>("");
  EXPECT_FALSE(appendTrimmed(target.data(), 10, ".VNT", 4));
  EXPECT_EQ(std::string(target.data(), 10), ".VNT      ");

  target = fixedField<10>("A B");
  EXPECT_FALSE(appendTrimmed(target.data(), 10, " XY  ", 5));  // leading blank kept, trailing dropped
  EXPECT_EQ(std::string(target.data(), 10), "A B XY    ");

  target = fixedField<10>("ABCDEF");
  EXPECT_FALSE(appendTrimmed(target.data(), 10, ".VNT", 4));  // exactly fills the target
  EXPECT_EQ(std::string(target.data(), 10), "ABCDEF.VNT");
}

TEST(AppendTrimmed, TooLongLeavesTheTargetUnchanged) {
  auto target = fixedField<10>("ABCDEFG");
  EXPECT_TRUE(appendTrimmed(target.data(), 10, ".VNT", 4));
  EXPECT_EQ(std::string(target.data(), 10), "ABCDEFG   ");
}

// --- composeFileName ---------------------------------------------------------

struct ComposeCase {
  const char* root;
  const char* extension;
  bool rejected;
  std::string name;     // the root afterwards (blank-padded to 32)
  std::string console;  // what the console shows
};

const std::string root28(28, 'R');
const std::string root29(29, 'R');

const ComposeCase composeCases[] = {
    {"SAMPLE", ".VNT", false, "SAMPLE.VNT", ""},
    {"C:\\DATA\\SAMPLE", ".DIF", false, "C:\\DATA\\SAMPLE.DIF", ""},
    {"", ".VNT", false, ".VNT", ""},
    {"MY FILE", ".DAT", false, "MY FILE.DAT", ""},  // the character check refuses it later
    {" SAMPLE", ".VNT", false, " SAMPLE.VNT", ""},
    {root28.c_str(), ".VNT", false, root28 + ".VNT", ""},
    {root29.c_str(), ".VNT", true, root29, "PATH AND FILE NAME TOO LONG -- TRY AGAIN"},
    {"SAMPLE.VNT", ".VNT", true, "SAMPLE.VNT.VNT", "YOU MAY NOT ADD AN EXTENSION TO THE NAME"},
    {"SAMPLE.", ".DAT", true, "SAMPLE..DAT", "YOU MAY NOT ADD AN EXTENSION TO THE NAME"},
    {"C:\\A.B\\SAMPLE", ".VNT", false, "C:\\A.B\\SAMPLE.VNT", ""},  // dot before the last "\"
    {"..\\SAMPLE", ".VNT", false, "..\\SAMPLE.VNT", ""},
    {"A.B\\C.D", ".VNT", true, "A.B\\C.D.VNT", "YOU MAY NOT ADD AN EXTENSION TO THE NAME"},
};

class ComposeFileNameTest : public NamingTest, public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(ComposeFileNameTest, AppendsOrRefuses) {
  const ComposeCase& c = GetParam();
  Name root = nameOf(c.root);
  EXPECT_EQ(composeFileName(context(), root, fixedField<4>(c.extension)), c.rejected);
  EXPECT_EQ(asText(root), padded(c.name));
  EXPECT_EQ(out(), c.console);
  if (c.rejected) {
    // The warning beep sounds before the message is written.
    EXPECT_EQ(speaker.tones, (std::vector<Tone>{{warningDivisor, 100, 0}}));
  } else {
    EXPECT_TRUE(speaker.tones.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ComposeFileNameTest, ::testing::ValuesIn(composeCases));

// --- validateFileName --------------------------------------------------------

struct ValidateCase {
  std::string name;
  std::string console;  // empty = accepted
};

std::vector<ValidateCase> validateCases() {
  std::vector<ValidateCase> cases = {
      {"SAMPLE.VNT", ""},
      {".VNT", ""},
      {"C:\\DATA\\SAMPLE.DIF", ""},
      {"DATA\\SAMPLE", ""},  // no extension at all
      {"SAMPLE.AB", ""},
      {std::string(28, 'R') + ".VNT", ""},
      // Rule a: every illegal character, also a blank inside or before the name.
      {"MY FILE.VNT", illegalCharacterMessage(' ')},
      {" SAMPLE.VNT", illegalCharacterMessage(' ')},
      {"", illegalCharacterMessage(' ')},  // an all-blank name is looked at in position 1
      // Rule b: a second dot anywhere.
      {"C:\\A.B\\SAMPLE.VNT", illegalCharacterMessage('.')},
      {"..\\SAMPLE.VNT", illegalCharacterMessage('.')},
      {".\\SAMPLE.VNT", illegalCharacterMessage('.')},
      // Rule c: a doubled backslash.
      {"C:\\\\SAMPLE.VNT", illegalCharacterMessage('\\')},
      {"DATA\\\\", illegalCharacterMessage('\\')},  // found while scanning, before rule e
      // Position by position: the first offending position decides.
      {"A+B..VNT", illegalCharacterMessage('+')},
      {"A.B.C+D", illegalCharacterMessage('.')},
      {"A\\\\B=C.VNT", illegalCharacterMessage('\\')},
      {"A=B\\\\C.VNT", illegalCharacterMessage('=')},
      // Rule d: more than 3 characters after the dot.
      {"SAMPLE.VNTX", extensionTooLong},
      {"A.B\\SAMPLE", extensionTooLong},
      {"ABCDE.FGH\\", extensionTooLong},  // rule d comes before rule e
      // Rule e: the name ends with a backslash.
      {"DATA\\", endsWithBackslash},
      {"A.B\\", endsWithBackslash},
      {"\\", endsWithBackslash},
      // So does a root that names only a directory, once its extension is
      // added: no file name is before the extension.
      {"DATA\\.CHR", endsWithBackslash},
      {"\\.CHR", endsWithBackslash},
      {"C:\\.DBF", endsWithBackslash},
  };
  // The zero byte too: the file system would end the name there.
  for (char c : std::string("+=[]?/><|,*;") + '\0') {
    cases.push_back({std::string("SAM") + c + "PLE.VNT", illegalCharacterMessage(c)});
  }
  cases.push_back({std::string("OUT") + '\0' + "\\Y.CHR", illegalCharacterMessage('\0')});
  return cases;
}

class ValidateFileNameTest : public NamingTest, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ValidateFileNameTest, ChecksTheRulesInOrder) {
  const ValidateCase& c = GetParam();
  const bool refused = !c.console.empty();
  EXPECT_EQ(validateFileName(context(), nameOf(c.name)), refused);
  EXPECT_EQ(out(), c.console);
  if (refused) {
    EXPECT_EQ(speaker.tones, (std::vector<Tone>{{warningDivisor, 100, 0}}));
  } else {
    EXPECT_TRUE(speaker.tones.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ValidateFileNameTest, ::testing::ValuesIn(validateCases()));

// --- makeAsciiz --------------------------------------------------------------

class MakeAsciizTest : public NamingTest {};

TEST_F(MakeAsciizTest, NameOf31CharactersGetsItsZeroByte) {
  const std::string text(31, 'N');
  Name name = nameOf(text);
  EXPECT_FALSE(makeAsciiz(context(), name.data(), 32));
  EXPECT_EQ(std::string(name.data(), 31), text);
  EXPECT_EQ(name[31], '\0');
  EXPECT_EQ(out(), "");
}

TEST_F(MakeAsciizTest, ShortNameKeepsItsBlanksBeforeTheZeroByte) {
  Name name = nameOf("OLD.DAT");
  EXPECT_FALSE(makeAsciiz(context(), name.data(), 32));
  EXPECT_EQ(std::string(name.data(), 31), padded("OLD.DAT", 31));
  EXPECT_EQ(name[31], '\0');
  // Already terminated: still fine.
  EXPECT_FALSE(makeAsciiz(context(), name.data(), 32));
}

TEST_F(MakeAsciizTest, NameFillingAll32PositionsFailsWithoutBeep) {
  const std::string text = std::string(31, 'N') + "X";
  Name name = nameOf(text);
  EXPECT_TRUE(makeAsciiz(context(), name.data(), 32));
  EXPECT_EQ(asText(name), text);
  EXPECT_EQ(out(), "ERROR** CANNOT FORM ASCIIZ STRING FROM " + text);
  EXPECT_TRUE(speaker.tones.empty());
}

// --- platformPath ------------------------------------------------------------

TEST(PlatformPath, BackslashesBecomeSlashesAndTrailingBlanksGo) {
  struct Case {
    std::string name;
    std::string path;
  };
  const Case cases[] = {
      {"SAMPLE.VNT", "SAMPLE.VNT"},
      {"data\\SAMPLE.VNT", "data/SAMPLE.VNT"},
      {"C:\\DATA\\SAMPLE.DIF", "C:/DATA/SAMPLE.DIF"},
      {" SAMPLE", " SAMPLE"},  // only trailing blanks are dropped
      {"", ""},
      {std::string("OLD.DAT") + std::string(24, ' ') + '\0', "OLD.DAT"},  // after makeAsciiz
      {std::string(32, 'L'), std::string(32, 'L')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platformPath(nameOf(c.name)), c.path) << c.name;
  }
}

}  // namespace
}  // namespace vnt::testing
