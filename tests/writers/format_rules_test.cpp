// The strict checks every .DBF and .DIF of the tests goes through: a table
// the writers write passes, and each kind of fault a reader would trip over
// is found in it.
#include "support/format_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

struct Fault {
  std::string name;
  std::function<void(std::string&)> make;
  std::string found;  // a part of the fault's description
};

void replaceOnce(std::string& bytes, const std::string& from, const std::string& to) {
  const auto at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
}

// The example table: CU and PB character fields, ZN numeric (12, 5); its
// records begin at byte 257, each 69 bytes long.
TEST(FormatRules, DbfFaultsAreFound) {
  const std::string table = runWriter(Format::dbf, exampleTable(), "N\n").file;
  ASSERT_EQ(dbfFaults(table), "");
  const std::size_t zn = 32 + 6 * 32 + 17;  // ZN's decimal count
  const std::vector<Fault> faults = {
      {"asterisks in a numeric field", [](std::string& b) { replaceOnce(b, "   125.00000", "************"); },
       "is no number"},
      {"seven characters before the point of a field of 5 decimals",
       [](std::string& b) { replaceOnce(b, "   125.00000", "2500000.0000"); }, "7 characters before the point"},
      {"a decimal beyond those declared",
       [zn](std::string& b) {
         b[zn] = 3;
         replaceOnce(b, "   125.00000", "   125.00010");
       },
       "more decimals"},
      {"zeros beyond the declared decimals are fine, a point in a whole number is not",
       [zn](std::string& b) {
         b[zn] = 0;
         replaceOnce(b, "   125.00000", "        125.");
       },
       "a point in a whole-number field"},
      {"a coordinate of nine characters", [](std::string& b) { replaceOnce(b, "  402530", "********"); },
       "is no number"},
      {"a record length the fields do not make", [](std::string& b) { b[10] = static_cast<char>(b[10] + 1); },
       "record length"},
      {"a header length not of whole descriptors", [](std::string& b) { b[8] = static_cast<char>(b[8] + 1); },
       "header length"},
      {"a record missing", [](std::string& b) { b.resize(b.size() - 69); }, "bytes where the header says"},
      {"two fields of one name", [](std::string& b) { b.replace(32 + 5 * 32, 2, "CU"); }, "a name another field has"},
      {"a name in small letters", [](std::string& b) { b[32 + 4 * 32] = 'c'; }, "a name not beginning"},
      {"decimals a numeric field has no room for", [zn](std::string& b) { b[zn] = 11; }, "with 11 decimals"},
  };
  for (const Fault& fault : faults) {
    std::string bytes = table;
    fault.make(bytes);
    EXPECT_NE(dbfFaults(bytes).find(fault.found), std::string::npos) << fault.name << ": " << dbfFaults(bytes);
  }
  // What a reader holding the field as declared takes whole.
  std::string zerosBeyond = table;
  replaceOnce(zerosBeyond, "   125.00000", "125.00000000");
  EXPECT_EQ(dbfFaults(zerosBeyond), "");
}

TEST(FormatRules, DifFaultsAreFound) {
  DataTable example = exampleTable();
  const std::string file = runWriter(Format::dif, example, "Y\nY\nY\n").file;
  ASSERT_EQ(difFaults(file), "");
  const std::vector<Fault> faults = {
      {"asterisks on a number line",
       [](std::string& b) { replaceOnce(b, "0,       125.00000", "0,****************"); }, "no data item's type line"},
      {"a number line of text", [](std::string& b) { replaceOnce(b, "0,  402530", "0,  4025x0"); },
       "no data item's type line"},
      {"an indicator the format does not know", [](std::string& b) { replaceOnce(b, "\r\nV\r\n", "\r\nW\r\n"); },
       "no value indicator"},
      {"NA with a number", [](std::string& b) { replaceOnce(b, "\r\nV\r\n", "\r\nNA\r\n"); }, "other than 0"},
      {"a tuple count the file does not hold", [](std::string& b) { replaceOnce(b, "0,   3", "0,   4"); },
       "tuples where TUPLES says 4"},
      {"a cell missing from a tuple", [](std::string& b) { replaceOnce(b, "1,0\r\n\"S0002   \"\r\n", ""); },
       "cells, not 10"},
      {"a bare line feed", [](std::string& b) { replaceOnce(b, "\"S0002   \"", "\"S00\n2   \""); },
       "a line end other than CR LF"},
      {"no end of data", [](std::string& b) { b.resize(b.size() - 11); }, "no EOD"},
      {"lines after the end of data", [](std::string& b) { b += "-1,0\r\nBOT\r\n"; }, "lines after EOD"},
      {"an unquoted string", [](std::string& b) { replaceOnce(b, "\"SMPL  ID\"", "SMPL  ID"); },
       "no quoted string"},
      {"a header beginning elsewhere", [](std::string& b) { replaceOnce(b, "TABLE", "TITLE"); }, "not TABLE"},
  };
  for (const Fault& fault : faults) {
    std::string bytes = file;
    fault.make(bytes);
    EXPECT_NE(difFaults(bytes).find(fault.found), std::string::npos) << fault.name << ": " << difFaults(bytes);
  }
}

TEST(FormatRules, OtherFormatsAreNotChecked) {
  EXPECT_EQ(outputFormatFaults("OUT.CHR", "anything"), "");
  EXPECT_NE(outputFormatFaults("out.dbf", "short"), "");
  EXPECT_NE(outputFormatFaults("data/OUT.DIF", "TABLE\r\n"), "");
}

}  // namespace
}  // namespace vnt::testing
