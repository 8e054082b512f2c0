// A person's view of the screen: the progress display on the terminal this
// test runs in, with the real clock and speaker. Disabled in the ordinary
// test run; the terminal tests run it under tmux, and anyone can run it by
// hand:
//   build/test_screen_terminal --gtest_also_run_disabled_tests
//       --gtest_filter=ScreenDemo.*
// VNT_DEMO_RECORDS sets the number of records (default 150).
// ScreenDemo.DISABLED_ErrorBox shows the box of a refused number over the
// dialogue the way numeric entry draws it; VNT_DEMO_LINES lines of dialogue
// come first (default 0).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "screen/screen_primitives.h"
#include "screen/screen_session.h"

namespace vnt {
namespace {

TEST(ScreenDemo, DISABLED_ProgressDisplay) {
  ScreenSession session(standardConsoleIo());
  resetConsole();
  highlightCommandLine();
  int records = 150;
  if (const char* text = std::getenv("VNT_DEMO_RECORDS")) records = std::atoi(text);
  static const Layout intro(R"(/, " PROGRESS DISPLAY OF ", I5, " RECORDS", /, " PRESS ENTER TO START: ", \)");
  writeConsole(intro, static_cast<std::int16_t>(records));
  std::array<char, 1> answer{};
  readConsole(Layout("A1"), answer);
  for (int i = 0; i < records; ++i) showProgress(static_cast<std::int16_t>(records));
  // The screen is given back: wait here so that it can be looked at.
  readConsole(Layout("A1"), answer);
  static const Layout done(R"(" DONE")");
  writeConsole(done);
}

TEST(ScreenDemo, DISABLED_ErrorBox) {
  ScreenSession session(standardConsoleIo());
  resetConsole();
  int lines = 0;
  if (const char* text = std::getenv("VNT_DEMO_LINES")) lines = std::atoi(text);
  static const Layout line(R"(" DIALOGUE LINE", I3)");
  for (int i = 1; i <= lines; ++i) writeConsole(line, static_cast<std::int16_t>(i));
  static const Layout prompt(R"(/, " ENTER A NUMBER: ", \)");
  writeConsole(prompt);
  std::int16_t row = 0;
  std::int16_t column = 0;
  getCursor(row, column, 0);
  std::array<char, 6> answer{};
  readConsole(Layout("A6"), answer);

  std::array<std::uint8_t, 280> saved{};
  copyRegion(saved.data(), 6, 10, 26, 53, 0, 0);
  if (row == 24) row = 23;
  std::uint16_t shape = 0;
  hideCursor(shape);
  clearWindow(6, 10, 26, 53, 0, 3);
  writeCentered("ERROR&", 6, 7, 0);
  writeCentered("REENTER VALUE&", 1, 9, 0);
  writeCentered("INTEGER VALUE WAS EXPECTED&", 1, 8, 0);
  warningBeep();
  std::int32_t hold = 200;
  waitHundredths(hold);
  copyRegion(saved.data(), 6, 10, 26, 53, 1, 0);
  eraseToLineEnd(row, column);
  setCursorShape(shape);
  readConsole(Layout("A6"), answer);
  static const Layout done(R"(" DONE")");
  writeConsole(done);
}

}  // namespace
}  // namespace vnt
