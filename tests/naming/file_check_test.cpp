#include "naming/file_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming_fixture.h"

namespace vnt::testing {
namespace {

const std::string question =
    "DO YOU WANT TO:\r\n"
    "     1) OVERWRITE THE EXISTING FILE;\r\n"
    "     2) RENAME THE EXISTING FILE TO PREVENT AN OVERWRITE; OR,\r\n"
    "     3) ENTER A DIFFERENT NAME FOR THE OUTPUT FILE?\r\n"
    "        ANSWER 1, 2, OR 3: ";
const std::string mustAnswer = "YOU MUST ANSWER 1, 2, OR 3";
const std::string renameFailed =
    "FILE RENAME WAS UNSUCCESSFUL-START OVER BY NAMING OUTPUT FILE ONCE MORE.";

std::string renamePrompt(const std::string& name) {
  return "GIVE A NEW NAME FOR CURRENT FILE " + padded(name);
}

// The empty record and the 80-character warning line, then the question.
std::string existingOutputOpening(const std::string& name) {
  return "\r\n" + padded("WARNING** OUTPUT FILE " + name + " ALREADY EXISTS **", 80) + "\r\n" + question;
}

std::vector<Tone> alarmTones() {
  std::vector<Tone> tones;
  for (int i = 0; i < 32; ++i) {
    tones.push_back({alarmHighDivisor, 2, 0});
    tones.push_back({alarmLowDivisor, 3, 0});
  }
  return tones;
}

class CheckFileForUse : public NamingTest {};

TEST_F(CheckFileForUse, MissingInputIsReportedAfterTheBeep) {
  EXPECT_TRUE(checkFileForUse(nameOf("SAMPLE.VNT"), purposeInput));
  const std::string record = padded("ERROR** INPUT FILE SAMPLE.VNT WAS NOT FOUND--TRY AGAIN **", 80);
  EXPECT_EQ(out(), "\r\n" + record);
  EXPECT_EQ(speaker.tones, (std::vector<Tone>{{warningDivisor, 100, 0}}));
}

TEST_F(CheckFileForUse, LongestMissingInputNameStillFitsTheMessageLine) {
  const std::string name = std::string(28, 'N') + ".VNT";
  EXPECT_TRUE(checkFileForUse(nameOf(name), purposeInput));
  EXPECT_EQ(out(), "\r\n" + padded("ERROR** INPUT FILE " + name + " WAS NOT FOUND--TRY AGAIN **", 80));
}

TEST_F(CheckFileForUse, ExistingInputAndNewOutputPassSilently) {
  files.files = {"SAMPLE.VNT"};
  EXPECT_FALSE(checkFileForUse(nameOf("SAMPLE.VNT"), purposeInput));
  EXPECT_FALSE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(speaker.tones.empty());
}

TEST_F(CheckFileForUse, NameReachesTheFileSystemWithSlashesAndWithoutBlanks) {
  files.files = {"data/SAMPLE.VNT"};
  EXPECT_FALSE(checkFileForUse(nameOf("data\\SAMPLE.VNT"), purposeInput));
  EXPECT_EQ(files.tested, std::vector<std::string>{"data/SAMPLE.VNT"});
}

TEST_F(CheckFileForUse, RefusedNameIsNotLookedUp) {
  EXPECT_TRUE(checkFileForUse(nameOf("SAM*PLE.VNT"), purposeInput));
  EXPECT_EQ(out(),
            "ERROR** THE PATH AND/OR FILE NAME TYPED IN CONTAINS\r\n"
            "THE FOLLOWING ILLEGAL CHARACTER: `*'");
  EXPECT_TRUE(files.tested.empty());
}

TEST_F(CheckFileForUse, ExistingOutputAnswer1Overwrites) {
  files.files = {"SAMPLE.DAT"};
  type("1\n");
  EXPECT_FALSE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputOpening("SAMPLE.DAT"));
  EXPECT_EQ(speaker.tones, alarmTones());  // the alarm comes before anything is written
  EXPECT_EQ(files.files, std::set<std::string>{"SAMPLE.DAT"});
}

TEST_F(CheckFileForUse, AnswersOutsideOneToThreeAskTheWholeQuestionAgain) {
  files.files = {"SAMPLE.DAT"};
  type("4\n0\nX\n\n3\n");
  EXPECT_TRUE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  std::string expected = existingOutputOpening("SAMPLE.DAT");
  std::vector<std::size_t> beepAt;
  for (int i = 0; i < 4; ++i) {
    beepAt.push_back(expected.size());
    expected += mustAnswer + "\r\n" + question;
  }
  EXPECT_EQ(out(), expected);
  const std::vector<Tone> beeps = warningBeeps();
  ASSERT_EQ(beeps.size(), 4u);
  for (std::size_t i = 0; i < beeps.size(); ++i) EXPECT_EQ(beeps[i].outputSoFar, beepAt[i]);
}

TEST_F(CheckFileForUse, Answer3AsksForAnotherName) {
  files.files = {"SAMPLE.DAT"};
  type("3\n");
  EXPECT_TRUE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputOpening("SAMPLE.DAT"));
  EXPECT_TRUE(files.renames.empty());
}

TEST_F(CheckFileForUse, Answer2RenamesToExactlyTheTypedName) {
  files.files = {"SAMPLE.DAT"};
  type("23\nOLD\n");  // only the first character of the answer counts
  EXPECT_FALSE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputOpening("SAMPLE.DAT") + renamePrompt("SAMPLE.DAT") + "\r\n");
  EXPECT_EQ(files.renames, (std::vector<std::pair<std::string, std::string>>{{"SAMPLE.DAT", "OLD"}}));
  EXPECT_EQ(files.files, std::set<std::string>{"OLD"});
}

TEST_F(CheckFileForUse, RenameTargetIsTakenAsTypedWithBackslashesAsSeparators) {
  files.files = {"out/SAMPLE.DAT"};
  type("2\nkeep\\SAMPLE.OLD\n");
  EXPECT_FALSE(checkFileForUse(nameOf("out\\SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(files.renames,
            (std::vector<std::pair<std::string, std::string>>{{"out/SAMPLE.DAT", "keep/SAMPLE.OLD"}}));
}

TEST_F(CheckFileForUse, RenameOntoAnExistingFileIsRefused) {
  files.files = {"SAMPLE.DAT", "OTHER.DAT"};
  type("2\nOTHER.DAT\n");
  EXPECT_TRUE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputOpening("SAMPLE.DAT") + renamePrompt("SAMPLE.DAT") + "\r\n" + renameFailed);
  EXPECT_EQ(files.files, (std::set<std::string>{"SAMPLE.DAT", "OTHER.DAT"}));
}

TEST_F(CheckFileForUse, NewNameFilling32PositionsCannotBeTerminated) {
  const std::string longName(32, 'L');
  files.files = {"SAMPLE.DAT"};
  type("2\n" + longName + "\n");
  EXPECT_TRUE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputOpening("SAMPLE.DAT") + renamePrompt("SAMPLE.DAT") + "\r\n" +
                       "ERROR** CANNOT FORM ASCIIZ STRING FROM " + longName + "\r\n" + renameFailed);
  EXPECT_TRUE(files.renames.empty());
}

TEST_F(CheckFileForUse, BothNamesThatCannotBeTerminatedGetTheirOwnMessage) {
  const std::string existing = std::string(28, 'E') + ".DAT";
  const std::string longName(32, 'L');
  files.files = {existing};
  type("2\n" + longName + "\n");
  EXPECT_TRUE(checkFileForUse(nameOf(existing), purposeOutput));
  EXPECT_EQ(out(), existingOutputOpening(existing) + renamePrompt(existing) + "\r\n" +
                       "ERROR** CANNOT FORM ASCIIZ STRING FROM " + existing + "\r\n" +
                       "ERROR** CANNOT FORM ASCIIZ STRING FROM " + longName + "\r\n" + renameFailed);
  EXPECT_TRUE(files.renames.empty());
  EXPECT_EQ(files.files, std::set<std::string>{existing});
}

TEST_F(CheckFileForUse, ExistingOutputNamedAgainBringsTheAlarmAgain) {
  files.files = {"SAMPLE.DAT"};
  type("3\n3\n");
  EXPECT_TRUE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_TRUE(checkFileForUse(nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(speaker.tones.size(), 128u);
}

}  // namespace
}  // namespace vnt::testing
