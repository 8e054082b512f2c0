// The yes/no answers of the writers' dialogues.
#include <gtest/gtest.h>

#include "recordio/console.h"
#include "recordio/layout.h"
#include "support/fake_console.h"
#include "writers/writer_toolkit.h"

namespace vnt::testing {
namespace {

struct YesNoCase {
  std::string typed;
  YesNo answer;
};

class YesNoAnswer : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNoAnswer, TakesOnlyTheFirstCharacterOfTheLine) {
  FakeConsoleIo io(GetParam().typed);
  Console console(io);
  EXPECT_EQ(readYesNoAnswer(console), GetParam().answer);
}

TEST_P(YesNoAnswer, AskYesNoIsYesOnlyForYes) {
  static const Layout prompt{R"(" OK? ", \)"};
  FakeConsoleIo io(GetParam().typed);
  Console console(io);
  EXPECT_EQ(askYesNo(console, prompt), GetParam().answer == YesNo::yes);
  EXPECT_EQ(io.out, "OK? ");
}

INSTANTIATE_TEST_SUITE_P(Answers, YesNoAnswer,
                         ::testing::Values(YesNoCase{"Y\n", YesNo::yes}, YesNoCase{"y\n", YesNo::yes},
                                           YesNoCase{"yes please\n", YesNo::yes},
                                           YesNoCase{"N\n", YesNo::no}, YesNoCase{"nope\n", YesNo::no},
                                           YesNoCase{"\n", YesNo::neither}, YesNoCase{" Y\n", YesNo::neither},
                                           YesNoCase{"X\n", YesNo::neither}));

TEST(YesNoAnswer, EndOfInputEndsTheRun) {
  FakeConsoleIo io("");
  Console console(io);
  try {
    readYesNoAnswer(console);
    FAIL() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, 6501);
  }
}

}  // namespace
}  // namespace vnt::testing
