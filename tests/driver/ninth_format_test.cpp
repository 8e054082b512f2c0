// A ninth format added in the tests alone (a row and a small writer) is
// offered by the menu, picked by its key and converted through its own
// dialogue and writer, like the eight.
#include <gtest/gtest.h>

#include <string>

#include "format_runs.h"
#include "in_process_program.h"
#include "ninth_format.h"
#include "support/dialogue_texts.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

// The menu of nine: the ", OR" moves to the eighth entry.
const std::string nineFormatMenuText =
    "\r\nDO YOU WANT TO CREATE:"
    "\r\n     1) A \".DAT\" FILE FOR GOLDEN SOFTWARE PROGRAMS,"
    "\r\n     2) A \".CHR\" FILE FOR INPUT TO THE BASIC PROGRAMS,"
    "\r\n     3) A \".CMN\" FILE FOR TELECOMMUNICATIONS,"
    "\r\n     4) A \".DIF\" FILE FOR INPUT TO LOTUS 1-2-3,"
    "\r\n     5) A \".EPA\" FILE FOR INPUT TO THE EPA PROGRAMS,"
    "\r\n     6) A \".KLD\" FILE FOR INPUT TO THE KELDOR PROGRAM,"
    "\r\n     7) A \".QNT\" FILE FOR INPUT TO THE QUINTA PROGRAM,"
    "\r\n     8) A \".DBF\" FILE FOR INPUT TO DBASE-III, OR"
    "\r\n     9) A \".TST\" FILE FOR THE TESTS?"
    "\r\n        ANSWER 1, 2, 3, 4, 5, 6, 7, 8, OR 9: ";

ProgramSetup ninthFormatRun(std::string typed) {
  ProgramSetup setup;
  setup.commandTail = " SAMPLE";
  setup.typed = std::move(typed);
  setup.files["SAMPLE.VNT"] = dataFileBytes(exampleTable());
  setup.formats = formatsWithNinth();
  return setup;
}

TEST(NinthFormat, IsOfferedPickedAndConvertedThroughItsRow) {
  // An answer beyond the keys brings the menu back, as with eight.
  const ProgramResult run = runProgramInProcess(ninthFormatRun("A\n9\nOUT\nY\n"));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, nineFormatMenuText + nineFormatMenuText + firstOutputPromptText(".TST") +
                         "WITH THE SECONDARY ROW IDS? Y/N: " + closingText("SAMPLE.VNT", "OUT.TST"));
  EXPECT_EQ(run.files.at("OUT.TST"), "    2\r\n    1 S0001    A       \r\n    2 S0002    B       \r\n");
}

TEST(NinthFormat, TheEightKeepTheirMenuAndKeys) {
  const ProgramResult nine = runProgramInProcess(ninthFormatRun("2\nOUT\n"));
  ProgramSetup eightSetup = ninthFormatRun("9\n2\nOUT\n");
  eightSetup.formats = standardFormats();
  const ProgramResult eight = runProgramInProcess(eightSetup);
  ASSERT_EQ(nine.exitStatus, 0) << nine.err;
  ASSERT_EQ(eight.exitStatus, 0) << eight.err;
  EXPECT_EQ(eight.out, formatMenuText + formatMenuText + firstOutputPromptText(".CHR") +
                           closingText("SAMPLE.VNT", "OUT.CHR"));
  EXPECT_EQ(nine.files.at("OUT.CHR"), eight.files.at("OUT.CHR"));
}

}  // namespace
}  // namespace vnt::testing
