// One run of the program as the code that asks and converts sees it: the
// console, the open-file table, the screen (display, clock, speaker) and the
// progress display. A front end makes one for each run and passes it down;
// nothing of a run lives anywhere else, so two runs one after the other in
// one process share nothing.
#pragma once

#include "recordio/console.h"
#include "recordio/record_layer.h"
#include "screen/progress_display.h"
#include "screen/screen_state.h"

namespace vnt {

struct RunContext {
  Console& console;
  FileTable& files;
  Screen& screen;
  ProgressDisplay& progress;
};

}  // namespace vnt
