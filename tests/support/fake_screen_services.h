// A clock and a speaker for tests of the screen, so that nothing waits or
// sounds: the clock's time moves on only while the screen idles on it, and
// the speaker keeps every tone asked of it. Header-only.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/clock_and_speaker.h"
#include "screen/screen_state.h"

namespace vnt::testing {

// The timer divisor of the warning beep (256 Hz) as the speaker receives it.
constexpr std::uint32_t warningBeepDivisor = 1331000 / 256;

class FakeClock : public Clock {
 public:
  static constexpr std::int32_t day = 8'640'000;

  explicit FakeClock(std::int32_t start = 0, std::int32_t step = 1) : now(start), step(step) {}

  CalendarDate today() override { return date; }
  std::int32_t hundredthsSinceMidnight() override {
    ++reads;
    return now;
  }
  void idle() override {
    ++idles;
    idled += step;
    now = (now + step) % day;
  }

  void setTime(std::int32_t hundredths) { now = hundredths; }
  static constexpr std::int32_t at(int hours, int minutes, int seconds, int hundredths) {
    return ((hours * 60 + minutes) * 6000) + seconds * 100 + hundredths;
  }

  CalendarDate date{2005, 3, 7, 2};  // a Monday
  std::int32_t now;
  std::int32_t step;
  long reads = 0;
  long idles = 0;
  std::int64_t idled = 0;  // hundredths that went by while idling
};

class RecordingSpeaker : public Speaker {
 public:
  struct Tone {
    std::uint32_t divisor;
    std::int32_t durationUnits;
    bool operator==(const Tone&) const = default;
  };
  void sound(std::uint32_t divisor, std::int32_t durationUnits) override {
    tones.push_back({divisor, durationUnits});
  }
  std::vector<Tone> tones;
};

// A screen of its own for one test, on the fake clock and a speaker that
// keeps its tones.
struct TestScreen {
  explicit TestScreen(std::int32_t startTime = 0) : clock(startTime) {}
  TestScreen(const TestScreen&) = delete;
  TestScreen& operator=(const TestScreen&) = delete;

  FakeClock clock;
  RecordingSpeaker speaker;
  Screen screen{clock, speaker};
};

}  // namespace vnt::testing
