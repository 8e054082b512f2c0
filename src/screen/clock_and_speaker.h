// The clock and the speaker: the two general services the program reaches the
// outside world through besides files and the console. The screen waits and
// beeps with them (screen_state.h); the .DBF dialogue takes today's date
// from the clock. Real ones serve a run that a person watches on a terminal,
// quiet ones others (real_services.h), and tests use fakes
// (tests/support/fake_screen_services.h).
#pragma once

#include <cstdint>

namespace vnt {

constexpr std::int32_t hundredthsPerDay = 8'640'000;

struct CalendarDate {
  std::int16_t year = 0;       // four digits
  std::int16_t month = 0;      // 1 to 12
  std::int16_t day = 0;        // 1 to 31
  std::int16_t dayOfWeek = 0;  // 1 for Sunday to 7
};

// The clock: today's date, hundredths of a second since midnight, and a way
// to let time pass while waiting (the real clock sleeps briefly; a fake
// advances).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate today() = 0;
  virtual std::int32_t hundredthsSinceMidnight() = 0;
  virtual void idle() = 0;
};

// The speaker: a tone of the timer divisor for a number of duration units.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void sound(std::uint32_t divisor, std::int32_t durationUnits) = 0;
};

// The local date and time of day as eight numbers.
struct SystemDateTime {
  std::int16_t dayOfWeek = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  std::int16_t hour = 0;
  std::int16_t minute = 0;
  std::int16_t second = 0;
  std::int16_t hundredths = 0;
};
SystemDateTime readSystemDateTime(Clock& clock);

}  // namespace vnt
