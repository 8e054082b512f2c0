// The file the command line writes is byte for byte the file the dialogue
// writes for the same answers: each case converts one data file twice with
// the built program, once with the answers piped into the dialogue and once
// with the options, and compares the two outputs. Every format, every
// answer option, and the edge cases: no records, one and a hundred columns,
// columns chosen twice, a .KLD without variables, every .QNT content, .DBF
// tables with and without character fields.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "command_line_runs.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

struct IdentityCase {
  std::string name;
  DataTable table;
  std::string format;                // -f
  std::vector<std::string> options;  // the answers as options
  std::string dialogueAnswers;       // the same answers typed, after the menu and the output root
};

// The .DBF header's date is the day of the run: two runs either side of
// midnight differ there alone.
constexpr std::size_t dbfDateStart = 1;
constexpr std::size_t dbfDateLength = 3;

std::string menuKeyOf(const std::string& format) {
  static const std::string names[] = {"dat", "chr", "cmn", "dif", "epa", "kld", "qnt", "dbf"};
  for (std::size_t i = 0; i < 8; ++i) {
    if (names[i] == format) return std::to_string(i + 1);
  }
  return "?";
}

std::string extensionOf(const std::string& format) {
  std::string extension = "." + format;
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

// The column numbers 1 to n, one answer line each ("1\n2\n...").
std::string numberLines(int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i) lines += std::to_string(i) + "\n";
  return lines;
}

std::string numberList(int from, int to) {
  std::string list;
  for (int i = from; i <= to; ++i) list += (list.empty() ? "" : ",") + std::to_string(i);
  return list;
}

class ByteIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(ByteIdentity, TheCommandLineWritesTheDialoguesFile) {
  const IdentityCase& c = GetParam();
  const std::string extension = extensionOf(c.format);
  TempDir dir;
  writeFileBytes(dir / "IN.VNT", dataFileBytes(c.table));

  const ProgramRun dialogue = runVntconv({"IN"}, menuKeyOf(c.format) + "\nDLG\n" + c.dialogueAnswers, dir.path());
  ASSERT_EQ(dialogue.exitStatus, 0) << dialogue.out << dialogue.err;
  ASSERT_NE(dialogue.out.find("NORMAL END OF PROGRAM"), std::string::npos) << dialogue.out;

  std::vector<std::string> arguments = {"-f", c.format};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.insert(arguments.end(), {"-o", "CLI" + extension, "IN.VNT"});
  const ProgramRun commandLine = runCommandLine(arguments, dir.path());
  ASSERT_EQ(commandLine.exitStatus, 0) << commandLine.err;
  EXPECT_EQ(commandLine.out, "");
  EXPECT_EQ(commandLine.err, "");

  const std::string expected = readFileBytes(dir / ("DLG" + extension));
  std::string written = readFileBytes(dir / ("CLI" + extension));
  if (c.format == "dbf" && written.size() == expected.size()) {
    written.replace(dbfDateStart, dbfDateLength, expected.substr(dbfDateStart, dbfDateLength));
  }
  EXPECT_EQ(written, expected);
}

std::vector<IdentityCase> answerCases() {
  const DataTable survey = surveyTable(9);
  const DataTable sample = sampleTable(7, 12);
  const DataTable wide = sampleTable(100, 4);
  DataTable upperAndLower = surveyTable(4);
  upperAndLower.columnIds = {"cu", "lat", "long", "Zn", "ag", "pb"};
  return {
      // .DAT: columns by number and identifier, in any order, repeated.
      {"DatOneColumn", sample, "dat", {"--columns", "3"}, "1\n3\n"},
      {"DatFiveColumnsRepeated", sample, "dat", {"--columns", "ZN,cu,3,1,1"}, "5\n3\n1\n3\n1\n1\n"},
      {"DatShortForm", survey, "dat", {"-c", "LONGITUD,latitude"}, "2\n3\n2\n"},
      // .CHR and .CMN: no answers.
      {"Chr", sample, "chr", {}, ""},
      {"Cmn", sample, "cmn", {}, ""},
      // .DIF: each question alone, all, none.
      {"DifNone", sample, "dif", {}, "N\nN\nN\n"},
      {"DifSecondaryId", sample, "dif", {"--with-secondary-id"}, "Y\nN\nN\n"},
      {"DifLatLong", sample, "dif", {"--with-lat-long"}, "N\nY\nN\n"},
      {"DifCodes", sample, "dif", {"--with-codes"}, "N\nN\nY\n"},
      {"DifAll", sample, "dif", {"--with-secondary-id", "--with-lat-long", "--with-codes"}, "Y\nY\nY\n"},
      // .EPA: with and without the row identifiers, 48 columns of 100.
      {"EpaWithoutRowIds", sample, "epa", {"--columns", "7,2,2"}, "3\n7\n2\n2\nN\n"},
      {"EpaWithRowIds", sample, "epa", {"--columns", "AG,CU", "--with-row-ids"}, "2\n4\n1\nY\n"},
      {"EpaFortyEight", wide, "epa", {"--columns", numberList(53, 100)}, "48\n" + numberLines(53, 100) + "N\n"},
      // .KLD: the columns the dialogue guesses (confirmed), named ones, each
      // hemisphere, no variables, 48 variables, a run identifier of 80.
      {"KldAutoNorthWest",
       survey,
       "kld",
       {"--lat-long", "auto", "--north", "--west", "--columns", "CU,ZN", "--run-id", "RUN 1"},
       "Y\n2\n1\n4\nY\nY\nRUN 1\n"},
      {"KldNamedSouthEast",
       survey,
       "kld",
       {"--lat", "2", "--long", "LONGITUD", "--south", "--east", "-c", "PB,AG,PB"},
       "Y\n3\n6\n5\n6\nN\nN\n\n"},
      {"KldDeclinedGuess",
       survey,
       "kld",
       {"--lat", "4", "--long", "1", "--north", "--east", "--columns", "2"},
       "N\n4\n1\n1\n2\nY\nN\n\n"},
      {"KldNoGuess", sample, "kld", {"--lat", "1", "--long", "2", "--south", "--west"}, "1\n2\n0\nN\nY\n\n"},
      {"KldCountZero", survey, "kld", {"--lat-long", "auto", "--north", "--east", "--columns", ""}, "Y\n0\nY\nN\n\n"},
      {"KldOneColumnForBoth", sample, "kld", {"--lat", "3", "--long", "3", "--south", "--west"}, "3\n3\n0\nN\nY\n\n"},
      {"KldLowerCaseIdentifiers",
       upperAndLower,
       "kld",
       {"--lat-long", "auto", "--north", "--west", "--columns", "cu,ZN,Ag"},
       "Y\n3\n1\n4\n5\nY\nY\n\n"},
      {"KldFortyEight",
       wide,
       "kld",
       {"--lat", "1", "--long", "2", "--north", "--west", "--columns", numberList(3, 50), "--run-id",
        std::string(80, 'R')},
       "1\n2\n48\n" + numberLines(3, 50) + "Y\nY\n" + std::string(80, 'R') + "\n"},
      // .QNT: every content, hemispheres both ways, one column for two.
      {"QntXyz", survey, "qnt", {"--content", "xyz", "-x", "ZN", "-y", "CU", "-z", "6"}, "1\n4\n1\n6\n"},
      {"QntXyId", survey, "qnt", {"--content", "xy-id", "-x", "1", "-y", "1"}, "2\n1\n1\n"},
      {"QntLatLongZ",
       survey,
       "qnt",
       {"--content", "latlong-z", "--lat-long", "auto", "--west", "--south", "-z", "LATITUDE"},
       "3\nY\n1\n2\n2\n"},
      {"QntLatLongId", survey, "qnt", {"--content", "latlong-id", "--lat", "3", "--long", "2", "--east", "--north"},
       "4\nN\n3\n2\n2\n1\n"},
      {"QntLatLongNoGuess", sample, "qnt", {"--content", "latlong-id", "--lat", "5", "--long", "6", "--west",
       "--north"}, "4\n5\n6\n1\n1\n"},
      // .DBF: left-justified or not where there are character fields; the
      // flag changes nothing where there are none (nothing is asked).
      {"DbfLeftJustified", survey, "dbf", {"--left-justify"}, "Y\n"},
      {"DbfRightJustified", survey, "dbf", {}, "N\n"},
      {"DbfNoCharacterFieldsLeftJustify", plainTable(5, 4), "dbf", {"--left-justify"}, ""},
      {"DbfNoCharacterFields", plainTable(5, 4), "dbf", {}, ""},
  };
}

// Each format on a file of no records, of one column and of a hundred.
std::vector<IdentityCase> edgeCases() {
  struct Shape {
    std::string name;
    DataTable table;
  };
  const std::vector<Shape> shapes = {
      {"NoRecords", sampleTable(7, 0)},
      {"OneColumn", sampleTable(1, 5)},
      {"HundredColumns", sampleTable(100, 3)},
  };
  std::vector<IdentityCase> cases;
  for (const Shape& shape : shapes) {
    const int n = static_cast<int>(shape.table.columnIds.size());
    const bool anyCode = shape.table.rows.size() > 1 || n > 1;
    cases.push_back({"Dat" + shape.name, shape.table, "dat", {"--columns", std::to_string(n)},
                     "1\n" + std::to_string(n) + "\n"});
    cases.push_back({"Chr" + shape.name, shape.table, "chr", {}, ""});
    cases.push_back({"Cmn" + shape.name, shape.table, "cmn", {}, ""});
    cases.push_back({"Dif" + shape.name, shape.table, "dif", {"--with-secondary-id", "--with-lat-long",
                     "--with-codes"}, "Y\nY\nY\n"});
    cases.push_back({"Epa" + shape.name, shape.table, "epa", {"--columns", "1", "--with-row-ids"}, "1\n1\nY\n"});
    if (n >= 2) {
      cases.push_back({"Kld" + shape.name, shape.table, "kld",
                       {"--lat", "1", "--long", "2", "--north", "--west", "--columns", std::to_string(n)},
                       "1\n2\n" + std::string(n > 2 ? "1\n" + std::to_string(n) + "\n" : "0\n") + "Y\nY\n\n"});
    }
    cases.push_back({"Qnt" + shape.name, shape.table, "qnt", {"--content", "xyz", "-x", "1", "-y", "1", "-z", "1"},
                     "1\n1\n1\n1\n"});
    cases.push_back({"Dbf" + shape.name, shape.table, "dbf", {"--left-justify"},
                     shape.table.rows.empty() || !anyCode ? "" : "Y\n"});
  }
  return cases;
}

std::string caseName(const ::testing::TestParamInfo<IdentityCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Answers, ByteIdentity, ::testing::ValuesIn(answerCases()), caseName);
INSTANTIATE_TEST_SUITE_P(EdgeCases, ByteIdentity, ::testing::ValuesIn(edgeCases()), caseName);

}  // namespace
}  // namespace vnt::testing
