// The text screen of a run: the emulated display, and the clock and speaker
// its waits and beeps use. One object per run, passed to every screen
// operation (screen_primitives.h) and to whatever draws on the screen.
#pragma once

#include <cstdint>

#include "screen/clock_and_speaker.h"
#include "screen/emulated_display.h"

namespace vnt {

class Screen {
 public:
  // Every page blank (attribute 07h), cursors at 0,0, the normal cursor
  // shape; waits and beeps on the clock and speaker given.
  Screen(Clock& clock, Speaker& speaker) : clock_(&clock), speaker_(&speaker) { display_.setBell(speaker_); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  EmulatedDisplay& display() { return display_; }
  const EmulatedDisplay& display() const { return display_; }
  Clock& clock() { return *clock_; }
  Speaker& speaker() { return *speaker_; }

  // Another clock or speaker from now on (not owned; must outlive their use).
  void useClock(Clock& clock) { clock_ = &clock; }
  void useSpeaker(Speaker& speaker) {
    speaker_ = &speaker;
    display_.setBell(speaker_);
  }

  // A cell of the display (page 0 is the one shown); a blank for a cell off
  // the screen.
  ScreenCell cell(int row, int column, int page = 0) const;

 private:
  EmulatedDisplay display_;
  Clock* clock_;
  Speaker* speaker_;
};

}  // namespace vnt
