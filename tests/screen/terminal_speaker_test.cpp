#include <gtest/gtest.h>

#include <chrono>

#include "screen/real_services.h"

namespace vnt {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The speaker on a clock that only moves while it sleeps.
class Speaker : public ::testing::Test {
 protected:
  Speaker()
      : speaker([this] { ++bells; }, [this](microseconds d) { now += d; },
                [this] { return std::chrono::steady_clock::time_point(now); }) {}

  int bells = 0;
  std::chrono::steady_clock::duration now{std::chrono::hours(1)};
  TerminalSpeaker speaker;
};

TEST_F(Speaker, TheWarningBeepRingsOnceForAQuarterOfASecond) {
  speaker.sound(5199, 100);
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(now, std::chrono::hours(1) + milliseconds(250));
}

TEST_F(Speaker, TheExistingFileAlarmRingsOnceAndLastsItsLength) {
  for (int i = 0; i < 32; ++i) {
    speaker.sound(1331000 / 500, 2);
    speaker.sound(1331000 / 100, 3);
  }
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(now, std::chrono::hours(1) + milliseconds(400));
}

TEST_F(Speaker, BeepsWithAPauseBetweenThemRingEach) {
  speaker.sound(5199, 100);
  now += milliseconds(500);
  speaker.sound(5199, 100);
  EXPECT_EQ(bells, 2);
}

}  // namespace
}  // namespace vnt
