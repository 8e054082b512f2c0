#include <gtest/gtest.h>

#include "screen/screen_primitives.h"
#include "support/fake_screen_services.h"

namespace vnt {
namespace {

using testing::FakeClock;
using testing::RecordingSpeaker;

struct BeepCase {
  std::int16_t frequency;
  std::int16_t duration;
  std::uint32_t divisor;
  std::int32_t units;
};

class Beep : public ::testing::TestWithParam<BeepCase> {};

TEST_P(Beep, SoundsTheDivisorForItsUnits) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  const BeepCase& c = GetParam();
  beep(screen, c.frequency, c.duration);
  ASSERT_EQ(test.speaker.tones.size(), 1u);
  EXPECT_EQ(test.speaker.tones[0], (RecordingSpeaker::Tone{c.divisor, c.units}));
}

INSTANTIATE_TEST_SUITE_P(SpeakerAndClock, Beep,
                         ::testing::Values(BeepCase{21, 1, 63380, 1},      // lowest tone
                                           BeepCase{256, 100, 5199, 100},  // the warning beep
                                           BeepCase{500, 2, 2662, 2},      // the alarm's tones
                                           BeepCase{100, 3, 13310, 3},
                                           BeepCase{1000, 0, 1331, 1},     // one unit at least
                                           BeepCase{1000, -4, 1331, 1}));

TEST(SpeakerAndClock, BeepAt20HertzOrLessNeitherSoundsNorWaits) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  beep(screen, 20, 100);
  beep(screen, 0, 100);
  beep(screen, -300, 100);
  EXPECT_TRUE(test.speaker.tones.empty());
  EXPECT_EQ(test.clock.reads, 0);
  EXPECT_EQ(test.clock.idles, 0);
}

TEST(SpeakerAndClock, WarningBeepIs256HertzFor100Units) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  warningBeep(screen);
  ASSERT_EQ(test.speaker.tones.size(), 1u);
  EXPECT_EQ(test.speaker.tones[0], (RecordingSpeaker::Tone{1331000u / 256u, 100}));
}

TEST(SpeakerAndClock, SystemDateTimeSplitsTheClocksDateAndTimeOfDay) {
  testing::TestScreen test(FakeClock::at(13, 5, 9, 42));
  Screen& screen = test.screen;
  test.clock.date = CalendarDate{1999, 12, 31, 6};
  const SystemDateTime now = readSystemDateTime(screen.clock());
  EXPECT_EQ(now.year, 1999);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 31);
  EXPECT_EQ(now.dayOfWeek, 6);
  EXPECT_EQ(now.hour, 13);
  EXPECT_EQ(now.minute, 5);
  EXPECT_EQ(now.second, 9);
  EXPECT_EQ(now.hundredths, 42);
}

TEST(SpeakerAndClock, TimeOfDayIsTheClockInHundredthsSinceMidnight) {
  testing::TestScreen test(FakeClock::at(23, 59, 59, 99));
  Screen& screen = test.screen;
  std::int32_t time = 0;
  timeOfDay(screen, time);
  EXPECT_EQ(time, 8'639'999);
}

struct WaitCase {
  const char* name;
  std::int32_t start;
  std::int32_t duration;
  std::int32_t end;          // time of day when the wait is over
  std::int32_t durationAfter;  // the caller's variable afterwards
};

class WaitHundredths : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitHundredths, EndsWhenTheTimeHasComeAndNoLater) {
  const WaitCase& c = GetParam();
  testing::TestScreen test(c.start);
  Screen& screen = test.screen;
  std::int32_t duration = c.duration;
  waitHundredths(screen, duration);
  EXPECT_EQ(test.clock.now, c.end);
  EXPECT_EQ(duration, c.durationAfter);
}

INSTANTIATE_TEST_SUITE_P(
    SpeakerAndClock, WaitHundredths,
    ::testing::Values(
        WaitCase{"TwoSeconds", FakeClock::at(10, 0, 0, 0), 200, FakeClock::at(10, 0, 2, 0), 200},
        WaitCase{"Nothing", 5000, 0, 5000, 0},
        WaitCase{"NegativeIsFiveMinutes", 0, -5, 30000, 30000},
        WaitCase{"AboveFiveMinutesIsFiveMinutes", 0, 30001, 30000, 30000},
        WaitCase{"FiveMinutesExactly", 100, 30000, 30100, 30000},
        WaitCase{"AcrossMidnight", FakeClock::at(23, 59, 59, 50), 200, FakeClock::at(0, 0, 1, 50),
                 200},
        WaitCase{"EndingAtMidnight", FakeClock::at(23, 59, 59, 0), 100, 0, 100}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST(SpeakerAndClock, WaitAcrossMidnightDoesNotEndBeforeMidnight) {
  // Started late in the day the target lies after midnight, and yet the
  // large times before midnight must not count as past it.
  testing::TestScreen test(FakeClock::at(23, 59, 0, 0));
  Screen& screen = test.screen;
  test.clock.step = 7;
  std::int32_t duration = 6100;  // one minute and one second
  waitHundredths(screen, duration);
  EXPECT_GE(test.clock.idled, 6100);
  EXPECT_LT(test.clock.idled, 6100 + 7);
}

}  // namespace
}  // namespace vnt
