// A person's view of the screen: the progress display on the terminal this
// test runs in, with the real clock and speaker. Disabled in the ordinary
// test run; the terminal tests run it under tmux, and anyone can run it by
// hand:
//   build/test_screen_terminal --gtest_also_run_disabled_tests
//       --gtest_filter=ScreenDemo.*
// VNT_DEMO_RECORDS sets the number of records (default 150).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "recordio/console.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "screen/screen_primitives.h"
#include "screen/screen_session.h"

namespace vnt {
namespace {

TEST(ScreenDemo, DISABLED_ProgressDisplay) {
  StandardConsoleIo standard;
  ScreenSession session(standard);
  Console console(session.consoleIo());
  ProgressDisplay progress(session.screen());
  highlightCommandLine(session.screen());
  int records = 150;
  if (const char* text = std::getenv("VNT_DEMO_RECORDS")) records = std::atoi(text);
  static const Layout intro(R"(/, " PROGRESS DISPLAY OF ", I5, " RECORDS", /, " PRESS ENTER TO START: ", \)");
  writeConsole(console, intro, static_cast<std::int16_t>(records));
  std::array<char, 1> answer{};
  readConsole(console, Layout("A1"), answer);
  for (int i = 0; i < records; ++i) progress.showProgress(static_cast<std::int16_t>(records));
  progress.finish();
  // The screen is given back: wait here so that it can be looked at.
  readConsole(console, Layout("A1"), answer);
  static const Layout done(R"(" DONE")");
  writeConsole(console, done);
}

}  // namespace
}  // namespace vnt
