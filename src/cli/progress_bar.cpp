#include "cli/progress_bar.h"

#include <algorithm>

#include "cli/shown_text.h"

namespace vnt::cli {
namespace {

constexpr int leastBarWidth = 10;

// The text's last `width` columns after "...", cut between characters.
std::string shortenedFromStart(std::string_view text, std::size_t width) {
  if (shownWidth(text) <= width) return std::string(text);
  if (width <= 3) return "";
  std::size_t keep = width - 3;
  std::size_t start = text.size();
  while (start > 0 && keep > 0) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) --keep;
  }
  std::string shortened = "...";
  shortened += text.substr(start);
  return shortened;
}

}  // namespace

void ErrorLines::message(std::string_view text) {
  endBar();
  std::string line = "vntconv: ";
  line += text;
  line += '\n';
  err_.write(line);
}

void ErrorLines::drawBar(std::string_view text) {
  std::string line = "\r";
  line += text;
  const std::size_t width = shownWidth(text);
  // Blanks over what is left of a longer previous line.
  if (barOpen_ && barLength_ > width) line += std::string(barLength_ - width, ' ');
  err_.write(line);
  barOpen_ = true;
  barLength_ = width;
}

void ErrorLines::endBar() {
  if (!barOpen_) return;
  err_.write("\n");
  barOpen_ = false;
  barLength_ = 0;
}

ProgressBar::ProgressBar(ErrorLines& lines, std::string label, int columns)
    : lines_(lines), label_(std::move(label)), columns_(columns) {}

void ProgressBar::showProgress(std::int16_t recordCount) {
  ++done_;
  const std::int32_t total = std::max<std::int32_t>(recordCount, 1);
  const int percent = static_cast<int>(std::min<std::int64_t>(100, std::int64_t{done_} * 100 / total));
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  draw(total);
}

void ProgressBar::finish() {
  if (done_ == 0) return;
  lines_.endBar();
}

void ProgressBar::draw(std::int32_t recordCount) {
  const int percent = shownPercent_;
  const std::string counts = std::to_string(done_) + "/" + std::to_string(recordCount) + " records";
  std::string percentText = std::to_string(percent) + "%";
  percentText.insert(0, 4 - percentText.size(), ' ');
  // The line stays one column short of the width: a full line would move
  // the cursor to the next one on some terminals. The bar takes what the
  // label leaves, at least its least width; the label gives way first.
  const int room = columns_ - 1;
  const int fixed = static_cast<int>(percentText.size() + counts.size()) + 4;  // " [" and "] "
  const int labelRoom = room - fixed - leastBarWidth - 1;
  const std::string label = labelRoom > 0 ? shortenedFromStart(label_, static_cast<std::size_t>(labelRoom)) : "";
  const int barWidth =
      std::max(1, room - fixed - (label.empty() ? 0 : static_cast<int>(shownWidth(label)) + 1));

  const int filled = static_cast<int>(std::int64_t{barWidth} * done_ / std::max(recordCount, 1));
  std::string bar(static_cast<std::size_t>(std::min(filled, barWidth)), '=');
  if (filled < barWidth) {
    if (filled > 0) bar.back() = '>';
    bar.resize(static_cast<std::size_t>(barWidth), ' ');
  }
  lines_.drawBar((label.empty() ? "" : label + " ") + percentText + " [" + bar + "] " + counts);
}

}  // namespace vnt::cli
