#include "naming/file_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "naming_fixture.h"
#include "recordio/console.h"
#include "recordio/record_layer.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

const std::string mustAnswer = "YOU MUST ANSWER 1, 2, OR 3";
const std::string renameFailed =
    "FILE RENAME WAS UNSUCCESSFUL-START OVER BY NAMING OUTPUT FILE ONCE MORE.";

std::string renamePrompt(const std::string& name) {
  return "GIVE A NEW NAME FOR CURRENT FILE " + padded(name);
}

// The empty record and the 80-character warning line, then the question.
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
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.VNT"), purposeInput));
  const std::string record = padded("ERROR** INPUT FILE SAMPLE.VNT WAS NOT FOUND--TRY AGAIN **", 80);
  EXPECT_EQ(out(), "\r\n" + record);
  EXPECT_EQ(speaker.tones, (std::vector<Tone>{{warningDivisor, 100, 0}}));
}

TEST_F(CheckFileForUse, LongestMissingInputNameStillFitsTheMessageLine) {
  const std::string name = std::string(28, 'N') + ".VNT";
  EXPECT_TRUE(checkFileForUse(context(), nameOf(name), purposeInput));
  EXPECT_EQ(out(), "\r\n" + padded("ERROR** INPUT FILE " + name + " WAS NOT FOUND--TRY AGAIN **", 80));
}

TEST_F(CheckFileForUse, ExistingInputAndNewOutputPassSilently) {
  files.addFiles({"SAMPLE.VNT"});
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.VNT"), purposeInput));
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(speaker.tones.empty());
}

TEST_F(CheckFileForUse, NameReachesTheFileSystemWithSlashesAndWithoutBlanks) {
  files.addFiles({"data/SAMPLE.VNT"});
  EXPECT_FALSE(checkFileForUse(context(), nameOf("data\\SAMPLE.VNT"), purposeInput));
  EXPECT_EQ(files.existenceTests, std::vector<std::string>{"data/SAMPLE.VNT"});
}

TEST_F(CheckFileForUse, RefusedNameIsNotLookedUp) {
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAM*PLE.VNT"), purposeInput));
  EXPECT_EQ(out(),
            "ERROR** THE PATH AND/OR FILE NAME TYPED IN CONTAINS\r\n"
            "THE FOLLOWING ILLEGAL CHARACTER: `*'");
  EXPECT_TRUE(files.existenceTests.empty());
}

TEST_F(CheckFileForUse, ExistingOutputAnswer1Overwrites) {
  files.addFiles({"SAMPLE.DAT"});
  type("1\n");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputText("SAMPLE.DAT"));
  EXPECT_EQ(speaker.tones, alarmTones());  // the alarm comes before anything is written
  EXPECT_EQ(files.paths(), std::set<std::string>{"SAMPLE.DAT"});
}

TEST_F(CheckFileForUse, AnswersOutsideOneToThreeAskTheWholeQuestionAgain) {
  files.addFiles({"SAMPLE.DAT"});
  type("4\n0\nX\n\n3\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  std::string expected = existingOutputText("SAMPLE.DAT");
  std::vector<std::size_t> beepAt;
  for (int i = 0; i < 4; ++i) {
    beepAt.push_back(expected.size());
    expected += mustAnswer + existingOutputQuestionText;
  }
  EXPECT_EQ(out(), expected);
  const std::vector<Tone> beeps = warningBeeps();
  ASSERT_EQ(beeps.size(), 4u);
  for (std::size_t i = 0; i < beeps.size(); ++i) EXPECT_EQ(beeps[i].outputSoFar, beepAt[i]);
}

// The input name as composed (ROOT.VNT) or, when only that exists, with its
// extension in lower case; missing both, the name as composed is reported.
TEST_F(CheckFileForUse, InputNameWithALowerCaseExtension) {
  struct Case {
    std::set<std::string> files;
    const char* name;
    const char* taken;  // "" when refused
  };
  for (const Case& c : {Case{{"sample.vnt"}, "sample.VNT", "sample.vnt"},
                        Case{{"data/SAMPLE.vnt"}, "data\\SAMPLE.VNT", "data\\SAMPLE.vnt"},
                        Case{{"SAMPLE.VNT", "SAMPLE.vnt"}, "SAMPLE.VNT", "SAMPLE.VNT"},
                        Case{{"SAMPLE.Vnt"}, "SAMPLE.VNT", ""}, Case{{}, "SAMPLE.VNT", ""}}) {
    SCOPED_TRACE(c.name);
    files.files.clear();
    for (const std::string& path : c.files) files.files[path];
    run.io.out.clear();
    Name name = nameOf(c.name);
    const bool refused = std::string(c.taken).empty();
    EXPECT_EQ(checkInputFileForUse(context(), name), refused);
    EXPECT_EQ(name, nameOf(refused ? c.name : c.taken));
    EXPECT_EQ(out().empty(), !refused);
  }
}

// An existing output that is the open data file under another name (a link
// to it): overwriting it would cut the file being read, so answer 1 is
// refused after the beep and the question asked again; the other answers
// stay open.
class OutputLeadsToTheDataFile : public CheckFileForUse {
 protected:
  void SetUp() override {
    files.files["SAMPLE.VNT"].bytes = container({"header"});
    files.files["SAMPLE.DAT"].linkTo = "SAMPLE.VNT";
    openFile(run.files, 10, "SAMPLE.VNT", FileForm::recordContainer, FileStatus::old);
  }
};

const std::string inputItself =
    "ERROR** THIS OUTPUT FILE IS THE VANTREL INPUT FILE -- IT CANNOT BE OVERWRITTEN";

TEST_F(OutputLeadsToTheDataFile, Answer1IsRefusedAndTheQuestionAskedAgain) {
  type("1\n3\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  const std::string opening = existingOutputText("SAMPLE.DAT");
  EXPECT_EQ(out(), opening + inputItself + existingOutputQuestionText);
  const std::vector<Tone> beeps = warningBeeps();
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].outputSoFar, opening.size());
  EXPECT_EQ(files.bytesOf("SAMPLE.VNT"), container({"header"}));
}

TEST_F(OutputLeadsToTheDataFile, RenamingTheLinkIsAllowed) {
  type("2\nOLD\n");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(files.files.at("OLD").linkTo, "SAMPLE.VNT");
}

TEST_F(OutputLeadsToTheDataFile, AnotherFileIsOverwrittenAsUsual) {
  files.files["OTHER.VNT"].bytes = "other";
  files.files["OTHER.DAT"].linkTo = "OTHER.VNT";
  type("1\n");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("OTHER.DAT"), purposeOutput));
}

// Whether the output is the data file cannot be told: the run ends with a
// failure report instead of guessing.
TEST_F(OutputLeadsToTheDataFile, IdentityThatCannotBeToldEndsTheRun) {
  struct Case {
    const char* call;
    std::size_t callsLater;  // after the existence test: the path's identity, then the handle's
  };
  for (const Case c : {Case{"identifyPath SAMPLE.DAT", 2}, Case{"identifyHandle", 3}}) {
    SCOPED_TRACE(c.call);
    type("1\n");
    files.failCall = files.calls + c.callsLater;
    const RunFailure failure = failureOf([&] { checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput); });
    EXPECT_EQ(files.callLog.at(files.failCall - 1).rfind(c.call, 0), 0u);
    EXPECT_EQ(failure.code, 6420);
    EXPECT_EQ(failure.fileName, "SAMPLE.DAT");
  }
}

TEST_F(CheckFileForUse, Answer3AsksForAnotherName) {
  files.addFiles({"SAMPLE.DAT"});
  type("3\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputText("SAMPLE.DAT"));
  EXPECT_TRUE(files.renames.empty());
}

TEST_F(CheckFileForUse, Answer2RenamesToExactlyTheTypedName) {
  files.addFiles({"SAMPLE.DAT"});
  type("23\nOLD\n");  // only the first character of the answer counts
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputText("SAMPLE.DAT") + renamePrompt("SAMPLE.DAT") + "\r\n");
  EXPECT_EQ(files.renames, (std::vector<std::pair<std::string, std::string>>{{"SAMPLE.DAT", "OLD"}}));
  EXPECT_EQ(files.paths(), std::set<std::string>{"OLD"});
}

TEST_F(CheckFileForUse, RenameTargetIsTakenAsTypedWithBackslashesAsSeparators) {
  files.addDirectories({"out", "keep"});
  files.addFiles({"out/SAMPLE.DAT"});
  type("2\nkeep\\SAMPLE.OLD\n");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("out\\SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(files.renames,
            (std::vector<std::pair<std::string, std::string>>{{"out/SAMPLE.DAT", "keep/SAMPLE.OLD"}}));
}

// Whatever the platform's reason for refusing the rename, every file stays as
// it was and the output is named again.
TEST_F(CheckFileForUse, RefusedRenameKeepsEveryFile) {
  struct Case {
    const char* what;
    std::string target;
    int platformError;
  };
  const Case cases[] = {
      {"onto an existing file", "OTHER.DAT", 0},
      {"into a missing directory", "nowhere\\SAMPLE.DAT", 0},
      {"another device", "NEW.DAT", EXDEV},
      {"an input/output error", "NEW.DAT", EIO},
  };
  files.addFiles({"SAMPLE.DAT", "OTHER.DAT"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.io.out.clear();
    run.console.lineState() = {};  // each case as a run starts
    files.renameError = c.platformError;
    type("2\n" + c.target + "\n");
    EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
    EXPECT_EQ(out(),
              existingOutputText("SAMPLE.DAT") + renamePrompt("SAMPLE.DAT") + "\r\n" + renameFailed);
    EXPECT_EQ(files.paths(), (std::set<std::string>{"SAMPLE.DAT", "OTHER.DAT"}));
  }
}

// An existence test that fails for another reason than "not there" must not
// be taken for either answer: a missing output would be created over a file
// nobody was asked about.
TEST_F(CheckFileForUse, ExistenceTestThatCannotTellEndsTheRun) {
  files.addFiles({"SAMPLE.DAT"});
  files.existsError = EACCES;
  for (const std::int16_t purpose : {purposeInput, purposeOutput}) {
    const RunFailure failure = failureOf([&] { checkFileForUse(context(), nameOf("SAMPLE.DAT"), purpose); });
    EXPECT_EQ(failure.code, 6420);
    EXPECT_EQ(failure.operation, Operation::open);
    EXPECT_EQ(failure.fileName, "SAMPLE.DAT");
    EXPECT_EQ(failure.description, "cannot tell whether the file exists (Permission denied)");
  }
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(speaker.tones.empty());
}

TEST_F(CheckFileForUse, NewNameFilling32PositionsCannotBeTerminated) {
  const std::string longName(32, 'L');
  files.addFiles({"SAMPLE.DAT"});
  type("2\n" + longName + "\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(out(), existingOutputText("SAMPLE.DAT") + renamePrompt("SAMPLE.DAT") + "\r\n" +
                       "ERROR** CANNOT FORM ASCIIZ STRING FROM " + longName + "\r\n" + renameFailed);
  EXPECT_TRUE(files.renames.empty());
}

TEST_F(CheckFileForUse, BothNamesThatCannotBeTerminatedGetTheirOwnMessage) {
  const std::string existing = std::string(28, 'E') + ".DAT";
  const std::string longName(32, 'L');
  files.addFiles({existing});
  type("2\n" + longName + "\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf(existing), purposeOutput));
  EXPECT_EQ(out(), existingOutputText(existing) + renamePrompt(existing) + "\r\n" +
                       "ERROR** CANNOT FORM ASCIIZ STRING FROM " + existing + "\r\n" +
                       "ERROR** CANNOT FORM ASCIIZ STRING FROM " + longName + "\r\n" + renameFailed);
  EXPECT_TRUE(files.renames.empty());
  EXPECT_EQ(files.paths(), std::set<std::string>{existing});
}

TEST_F(CheckFileForUse, ExistingOutputNamedAgainBringsTheAlarmAgain) {
  files.addFiles({"SAMPLE.DAT"});
  type("3\n3\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(speaker.tones.size(), 128u);
}

}  // namespace
}  // namespace vnt::testing
