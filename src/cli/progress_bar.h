// Standard error as the command line uses it: its messages, one per line,
// and, when a person watches it on a terminal, a one-line progress bar per
// conversion in the manner of curl or pv:
//   SAMPLE.VNT -> SAMPLE.CHR   45% [=========>           ]  1475/3277 records
// The bar is drawn again on the same line as the records go by and left
// there, complete, once its output is; a message that comes meanwhile starts
// on a line of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/cli_context.h"
#include "screen/conversion_progress.h"

namespace vnt::cli {

class ErrorLines {
 public:
  explicit ErrorLines(TextStream& err) : err_(err) {}

  // "vntconv: " and the text, on a line of its own.
  void message(std::string_view text);
  // The bar line drawn again: the text over the previous one.
  void drawBar(std::string_view text);
  // What follows a bar starts on the next line.
  void endBar();

  bool isTerminal() const { return err_.isTerminal(); }
  int columns() const { return err_.columns(); }

 private:
  TextStream& err_;
  bool barOpen_ = false;
  std::size_t barLength_ = 0;
};

class ProgressBar final : public ConversionProgress {
 public:
  // `label` names the conversion ("SAMPLE.VNT -> SAMPLE.CHR"); the line is
  // fitted into `columns` (the label shortened from its start if need be).
  ProgressBar(ErrorLines& lines, std::string label, int columns);

  void showProgress(std::int16_t recordCount) override;
  void finish() override;

 private:
  void draw(std::int32_t recordCount);

  ErrorLines& lines_;
  std::string label_;
  int columns_;
  std::int32_t done_ = 0;
  int shownPercent_ = -1;
};

}  // namespace vnt::cli
