// How a conversion reports its progress: once per data record converted,
// then once when the output is complete. The screen's progress display is
// one implementation; a front end that shows nothing uses SilentProgress.
// Writers only ever see this interface.
#pragma once

#include <cstdint>

namespace vnt {

class ConversionProgress {
 public:
  virtual ~ConversionProgress() = default;

  // Called by the writer once per data record, with the file's record count
  // (so the call for the last record is call number recordCount). Never
  // called for a file without records.
  virtual void showProgress(std::int16_t recordCount) = 0;

  // Called once the writer has returned and its output is written out and
  // closed: the final state may be held for the user to see (the screen
  // display holds its final count for two seconds, then gives the screen
  // back). Does nothing when no record was converted.
  virtual void finish() = 0;
};

// Shows nothing.
class SilentProgress final : public ConversionProgress {
 public:
  void showProgress(std::int16_t) override {}
  void finish() override {}
};

}  // namespace vnt
