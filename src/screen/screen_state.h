// The emulated display's state and the services the screen reaches the
// outside world through (clock, speaker, terminal), so that tests can use
// fakes and nothing waits or sounds.
#pragma once

#include <cstdint>

namespace vnt {

struct ScreenCell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// A cell of the emulated display (page 0 is the one shown).
ScreenCell screenCell(int row, int column, int page = 0);

// The clock: hundredths of a second since midnight, and a way to let time
// pass while waiting (the real clock sleeps briefly; a fake advances).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int32_t hundredthsSinceMidnight() = 0;
  virtual void idle() = 0;
};

// The speaker: a tone of the timer divisor for a number of duration units.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void sound(std::uint32_t divisor, std::int32_t durationUnits) = 0;
};

void installClock(Clock& clock);    // not owned
void installSpeaker(Speaker& speaker);

// Back to program start: every page blank (attribute 07h), cursors at 0,0,
// the normal cursor shape, no progress display up, and the quiet services (a
// clock on which waits take no time, a silent speaker, no terminal).
void resetScreen();

}  // namespace vnt
