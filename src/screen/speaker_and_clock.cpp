// The speaker and the timed waits of the screen library.
#include "recordio/interruption.h"
#include "screen/emulated_display.h"
#include "screen/screen_primitives.h"
#include "screen/clock_and_speaker.h"
#include "screen/screen_state.h"

namespace vnt {

void beep(Screen& screen, std::int16_t frequency, std::int16_t duration) {
  if (frequency <= 20) return;
  // The tone is set by a timer divisor; the constant is not the timer's input
  // frequency, so the tone comes out somewhat higher than asked.
  const std::uint32_t divisor = 1331000u / static_cast<std::uint32_t>(frequency);
  // One unit at least: the tone lasts one unit, then one more for every unit
  // beyond the first.
  const std::int32_t units = duration > 1 ? duration : 1;
  screen.display().present();
  screen.speaker().sound(divisor, units);
}

void warningBeep(Screen& screen) { beep(screen, 256, 100); }

void timeOfDay(Screen& screen, std::int32_t& time) { time = screen.clock().hundredthsSinceMidnight(); }

SystemDateTime readSystemDateTime(Clock& clock) {
  const CalendarDate date = clock.today();
  const std::int32_t time = clock.hundredthsSinceMidnight();
  SystemDateTime now;
  now.dayOfWeek = date.dayOfWeek;
  now.month = date.month;
  now.day = date.day;
  now.year = date.year;
  now.hour = static_cast<std::int16_t>(time / 360'000);
  now.minute = static_cast<std::int16_t>(time / 6'000 % 60);
  now.second = static_cast<std::int16_t>(time / 100 % 60);
  now.hundredths = static_cast<std::int16_t>(time % 100);
  return now;
}

void waitHundredths(Screen& screen, std::int32_t& duration) {
  if (duration < 0 || duration > 30000) duration = 30000;
  screen.display().present();
  std::int32_t start = 0;
  timeOfDay(screen, start);
  std::int32_t target = start + duration;
  bool crossesMidnight = false;
  if (target >= hundredthsPerDay) {
    target -= hundredthsPerDay;
    crossesMidnight = true;
  }
  for (;;) {
    std::int32_t now = 0;
    timeOfDay(screen, now);
    // Before midnight, the time of day still counts from yesterday.
    if (crossesMidnight && now >= start) now -= hundredthsPerDay;
    if (now >= target) return;
    checkInterruption();
    // A terminal resized or given back after a stop meanwhile is drawn again
    // at once.
    screen.display().present();
    screen.clock().idle();
  }
}

}  // namespace vnt
