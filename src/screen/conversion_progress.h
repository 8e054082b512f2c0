// How a conversion reports its progress: once per data record converted,
// then once when the output is complete. The screen's progress display is
// one implementation; a front end that shows nothing uses SilentProgress.
// Writers only ever see this interface.
#pragma once

#include <cstdint>

#include "recordio/record_layer.h"

namespace vnt {

class ConversionProgress {
 public:
  virtual ~ConversionProgress() = default;

  // Called by the writer once per data record, once the record's output has
  // been handed to the output unit, with the file's record count (so the
  // call for the last record is call number recordCount). Never called for a
  // file without records.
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

// Passes every call on to `shown`, and tells the record layer at each one
// that the output of one more data record has been handed to `outputUnit`
// (markDataRecordEnd) in `files`: a failed run can then say how many records
// the incomplete output holds whole.
class RecordMarkingProgress final : public ConversionProgress {
 public:
  RecordMarkingProgress(ConversionProgress& shown, FileTable& files, Unit outputUnit)
      : shown_(shown), files_(files), outputUnit_(outputUnit) {
    countDataRecords(files, outputUnit);
  }
  void showProgress(std::int16_t recordCount) override {
    markDataRecordEnd(files_, outputUnit_);
    shown_.showProgress(recordCount);
  }
  void finish() override { shown_.finish(); }

 private:
  ConversionProgress& shown_;
  FileTable& files_;
  Unit outputUnit_;
};

}  // namespace vnt
