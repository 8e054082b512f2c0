// Which clock and speaker the screen operations use, and the state of the
// screen at program start.
#include "screen/screen_state.h"

#include "screen/emulated_display.h"
#include "screen/progress_display.h"
#include "screen/real_services.h"
#include "screen/clock_and_speaker.h"

namespace vnt {

namespace {

// Nobody watches when output is not a terminal: the time of day is the real
// one, but every wait is over at once (idling moves this clock on).
class QuietClock : public Clock {
 public:
  CalendarDate today() override { return localDate(); }
  std::int32_t hundredthsSinceMidnight() override {
    return (localHundredthsSinceMidnight() + skipped_) % hundredthsPerDay;
  }
  void idle() override { skipped_ = (skipped_ + 1) % hundredthsPerDay; }
  void reset() { skipped_ = 0; }

 private:
  std::int32_t skipped_ = 0;
};

class SilentSpeaker : public Speaker {
 public:
  void sound(std::uint32_t, std::int32_t) override {}
};

QuietClock quietClock;
SilentSpeaker silentSpeaker;
Clock* clockInUse = &quietClock;
Speaker* speakerInUse = &silentSpeaker;

}  // namespace

Clock& currentClock() { return *clockInUse; }
Speaker& currentSpeaker() { return *speakerInUse; }

void installClock(Clock& clock) { clockInUse = &clock; }
void installSpeaker(Speaker& speaker) { speakerInUse = &speaker; }

ScreenCell screenCell(int row, int column, int page) {
  if (!EmulatedDisplay::validPage(page) || !EmulatedDisplay::validCell(row, column))
    return {' ', normalAttribute};
  return display().cell(page, row, column);
}

void resetScreen() {
  display().setObserver(nullptr);
  display().reset();
  resetProgressDisplay();
  quietClock.reset();
  clockInUse = &quietClock;
  speakerInUse = &silentSpeaker;
}

}  // namespace vnt
