// The failure report's exact bytes.
#include <gtest/gtest.h>

#include "recordio/record_layer.h"
#include "support/vnt_fixture.h"

namespace vnt {
namespace {

// Every report has the same shape: a line end, "run-time error F" and the code, the operation
// word, the file name in parentheses, a line end, then "- " with the description and a closing
// line end.
TEST(FailureReport, ExactBytesForEachOperation) {
  struct Case {
    Operation operation;
    const char* word;
  };
  for (const Case c : {Case{Operation::read, ": READ("}, Case{Operation::write, ": WRITE("},
                       Case{Operation::open, ": OPEN("}, Case{Operation::rewind, ": REWIND("},
                       Case{Operation::endfile, ": ENDFILE("}}) {
    const RunFailure failure{6419, c.operation, "SAMPLE.VNT", "bad framing"};
    EXPECT_EQ(failureReport(failure),
              std::string("\r\nrun-time error F6419") + c.word + "SAMPLE.VNT)\r\n- bad framing\r\n");
  }
}

// With an empty description the "- " is left out but its line end stays, so the report ends in two
// line ends.
TEST(FailureReport, WithoutDescriptionTheDashIsLeftOut) {
  EXPECT_EQ(failureReport(RunFailure{6501, Operation::read, "A.VNT", ""}),
            "\r\nrun-time error F6501: READ(A.VNT)\r\n\r\n");
}

// Without a fourth argument failRun takes the code's own description; a given text replaces it.
TEST(FailureReport, FailRunFillsInTheCodesDescription) {
  const RunFailure failure = testing::failureOf([] { failRun(6501, Operation::read, "SAMPLE.VNT"); });
  EXPECT_EQ(failure.fileName, "SAMPLE.VNT");
  EXPECT_EQ(failure.description, failureDescription(6501));
  const RunFailure own = testing::failureOf([] { failRun(6512, Operation::read, "X", "too many columns: 250"); });
  EXPECT_EQ(own.description, "too many columns: 250");
}

// Each listed code must have some description, and none may hold CR or LF, since the report shows
// it after "- " on a single line.
TEST(FailureReport, EveryCodeHasAOneLineDescription) {
  for (int code : {6405, 6406, 6407, 6413, 6414, 6415, 6416, 6417, 6418, 6419, 6421, 6422, 6500, 6501, 6508,
                   6512, 6600}) {
    SCOPED_TRACE(code);
    const std::string_view text = failureDescription(code);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos);
  }
}

}  // namespace
}  // namespace vnt
