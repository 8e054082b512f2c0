// Ctrl-C, SIGTERM and SIGHUP while a run is going on. The signal is only
// noted (a signal handler can reach nothing but a process-wide flag, so the
// little state here is the process's, not a run's); the run ends at the next point where it can end cleanly (a data
// record or a typed line about to be read, a timed wait, a read that the
// signal interrupted), by throwing RunInterrupted. runProgram (text_io.h)
// then closes the files as after a failure and says what became of the
// output; the program ends as the signal would have ended it.
#pragma once

namespace vnt {

struct RunInterrupted {
  int signal = 0;
};

// From now on the three signals are noted instead of ending the program; a
// signal the program was started with ignored (nohup) stays ignored. A
// second one, while the first is still being dealt with, ends the program at
// once through the handler there was before.
void catchInterruptions();
// The handlers there were before catchInterruptions. A signal noted and not
// dealt with is forgotten.
void releaseInterruptions();

// Throws RunInterrupted when a signal has been noted, once.
void checkInterruption();

// Waits until `fd` has bytes to read, or its end, for reads that may wait
// for ever (the keyboard, a pipe). An interruption noted before or during
// the wait throws RunInterrupted, without the race of a check followed by a
// read. When another signal ends the wait (the terminal resized or the
// program continued after a stop), false is returned: the caller lets the
// screen catch up and waits again. Waits for nothing while interruptions
// are not caught.
bool waitForInput(int fd);
// The signal whose RunInterrupted was thrown, 0 when none was.
int interruptionThatEndedTheRun();

// Ends the program as `signal` ends a program that does not catch it.
[[noreturn]] void endBySignal(int signal);

}  // namespace vnt
