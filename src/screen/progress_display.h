// The conversion progress display: while a writer converts the records, a
// framed bar from 0 to 100 percent, a scale, a title and the count of
// records read over the whole screen; afterwards the screen given back
// exactly as it was.
#pragma once

#include <array>
#include <cstdint>

#include "screen/conversion_progress.h"
#include "screen/screen_primitives.h"

namespace vnt {

class Screen;

class ProgressDisplay final : public ConversionProgress {
 public:
  // No display up, the bar to start at column 12.
  explicit ProgressDisplay(Screen& screen) : screen_(screen) {}

  // One call per data record. The first call builds the display, every call
  // extends the bar, and the call for the last record shows the final count.
  // The display then stays up until finish.
  void showProgress(std::int16_t recordCount) override;

  // Once the writer has returned and its output is written out: the final
  // count is held for two seconds, then the screen, the cursor and its shape
  // are given back as they were before the display. Does nothing when no
  // display is up. (Writers call showProgress before or after writing a
  // record's output; holding only here means the finished file is complete
  // on disk while the user watches 100 percent, whichever way the writer
  // works.)
  void finish() override;

  // The fixed parts of the display: the scale, the frame and the title.
  void drawProgressFrame();

 private:
  void buildDisplay();

  Screen& screen_;
  float progressDone_ = 0.0f;  // 0.0: no display up
  std::int16_t progressCounter_ = 0;
  std::int16_t barEndColumn_ = 12;
  std::array<std::uint8_t, screenRows * screenColumns * 2> progressScreenSave_{};
  std::int16_t cursorRow_ = 0;
  std::int16_t cursorColumn_ = 0;
  std::uint16_t cursorShape_ = 0;
  bool finalCountShown_ = false;  // the last record's call is done; the hold is due
};

}  // namespace vnt
