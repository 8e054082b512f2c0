// The clocks and speakers of a run: the real ones, used when a person
// watches the terminal, and the quiet ones, used otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "screen/clock_and_speaker.h"

namespace vnt {

// Hundredths of a second since local midnight, and today's local date, from
// the system clock.
std::int32_t localHundredthsSinceMidnight();
CalendarDate localDate();

// The time of day; idling sleeps a little so that waits do not spin.
class RealClock : public Clock {
 public:
  CalendarDate today() override { return localDate(); }
  std::int32_t hundredthsSinceMidnight() override { return localHundredthsSinceMidnight(); }
  void idle() override;
};

// Nobody watches when output is not a terminal: the time of day is the real
// one, but every wait is over at once (idling moves this clock on).
class QuietClock : public Clock {
 public:
  CalendarDate today() override { return localDate(); }
  std::int32_t hundredthsSinceMidnight() override {
    return (localHundredthsSinceMidnight() + skipped_) % hundredthsPerDay;
  }
  void idle() override { skipped_ = (skipped_ + 1) % hundredthsPerDay; }

 private:
  std::int32_t skipped_ = 0;
};

class SilentSpeaker : public Speaker {
 public:
  void sound(std::uint32_t, std::int32_t) override {}
};

// The speaker as the terminal bell. A tone lasts its duration in real time
// (one unit is 2.5 ms, so the warning beep of 100 units takes a quarter of a
// second). Tones that follow each other closely share one bell, so a run of
// short tones (the existing-file alarm) rings once instead of queueing dozens
// of bells in the terminal.
class TerminalSpeaker : public Speaker {
 public:
  static constexpr std::chrono::microseconds unitLength{2500};
  static constexpr std::chrono::milliseconds quietGap{150};

  using Sleep = std::function<void(std::chrono::microseconds)>;
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  // `sleep` and `now` are the real ones unless a test gives its own.
  explicit TerminalSpeaker(std::function<void()> ringBell, Sleep sleep = {}, Now now = {});
  void sound(std::uint32_t divisor, std::int32_t durationUnits) override;

 private:
  std::function<void()> ringBell_;
  Sleep sleep_;
  Now now_;
  std::chrono::steady_clock::time_point lastToneEnd_{};
  bool sounded_ = false;
};

}  // namespace vnt
