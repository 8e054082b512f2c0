// The conversion progress display every writer calls once per data record.
#pragma once

#include <cstdint>

#include "screen/conversion_progress.h"

namespace vnt {

// One call per data record. The first call builds the display, every call
// extends the bar, and the call for the last record shows the final count.
// The display then stays up until finishProgressDisplay.
void showProgress(std::int16_t recordCount);
void drawProgressFrame();

// Once the writer has returned and its output is written out: the final
// count is held for two seconds, then the screen, the cursor and its shape
// are given back as they were before the display. Does nothing when no
// display is up. (Writers call showProgress before or after writing a
// record's output; holding only here means the finished file is complete on
// disk while the user watches 100 percent, whichever way the writer works.)
void finishProgressDisplay();

// Whether the display is drawn at all. Off while the records themselves go
// to the terminal the user watches: a display over them would hide them.
void setProgressDisplayShown(bool shown);

// No display up, bar start column back to 12, the display shown (program
// start).
void resetProgressDisplay();

// The progress display as a conversion's progress report.
class ProgressDisplay final : public ConversionProgress {
 public:
  void showProgress(std::int16_t recordCount) override { vnt::showProgress(recordCount); }
  void finish() override { finishProgressDisplay(); }
};

}  // namespace vnt
