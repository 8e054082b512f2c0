// The progress bar on standard error: drawn on one line as the records go
// by, only when the percentage moves, fitted into the terminal's width,
// left complete at the end; a message meanwhile starts on a line of its own.
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vnt::cli {
namespace {

class FakeTerminal final : public TextStream {
 public:
  explicit FakeTerminal(int width = 80) : width_(width) {}
  void write(std::string_view bytes) override {
    written += bytes;
    ++writes;
  }
  bool isTerminal() const override { return true; }
  int columns() const override { return width_; }
  // The bar's last drawing: what follows the last carriage return.
  std::string lastLine() const { return written.substr(written.rfind('\r') + 1); }

  std::string written;
  int writes = 0;

 private:
  int width_;
};

TEST(ProgressBar, DrawsTheLineAgainAsThePercentageMoves) {
  FakeTerminal terminal;
  ErrorLines lines(terminal);
  ProgressBar bar(lines, "SAMPLE.VNT -> SAMPLE.CHR", 80);
  bar.showProgress(4);
  // One column short of the width: the bar takes what the label leaves.
  EXPECT_EQ(terminal.written,
            "\rSAMPLE.VNT -> SAMPLE.CHR  25% [=======>                           ] 1/4 records");
  EXPECT_EQ(terminal.lastLine().size(), 79u);
  bar.showProgress(4);
  bar.showProgress(4);
  bar.showProgress(4);
  EXPECT_EQ(terminal.lastLine(),
            "SAMPLE.VNT -> SAMPLE.CHR 100% [===================================] 4/4 records");
  bar.finish();
  EXPECT_TRUE(terminal.written.ends_with("records\n"));
}

TEST(ProgressBar, DrawsAtMostOncePerPercent) {
  FakeTerminal terminal;
  ErrorLines lines(terminal);
  ProgressBar bar(lines, "BIG.VNT -> BIG.DBF", 80);
  for (int k = 0; k < 32767; ++k) bar.showProgress(32767);
  bar.finish();
  EXPECT_EQ(terminal.writes, 102);  // 0 % to 100 %, and the line's end
  EXPECT_TRUE(terminal.written.ends_with(" 32767/32767 records\n"));
}

TEST(ProgressBar, ANarrowTerminalShortensTheLabelFromItsStart) {
  FakeTerminal terminal(50);
  ErrorLines lines(terminal);
  ProgressBar bar(lines, "survey/2024/northern/SITE4.VNT -> out/SITE4.CHR", 50);
  bar.showProgress(1);
  EXPECT_EQ(terminal.lastLine(), "...-> out/SITE4.CHR 100% [==========] 1/1 records");
  EXPECT_LE(terminal.lastLine().size(), 49u);

  FakeTerminal tiny(20);
  ErrorLines tinyLines(tiny);
  ProgressBar tinyBar(tinyLines, "SITE4.VNT -> SITE4.CHR", 20);
  tinyBar.showProgress(2);
  EXPECT_EQ(tiny.lastLine(), " 50% [ ] 1/2 records");
}

TEST(ProgressBar, AMessageStartsOnALineOfItsOwn) {
  FakeTerminal terminal;
  ErrorLines lines(terminal);
  ProgressBar bar(lines, "A.VNT -> A.CHR", 80);
  bar.showProgress(3);
  lines.message("A.VNT: run-time error F6501: READ(A.VNT) - end of file encountered");
  EXPECT_TRUE(terminal.written.ends_with(" 1/3 records\nvntconv: A.VNT: run-time error F6501: READ(A.VNT) - end "
                                         "of file encountered\n"))
      << terminal.written;
  lines.message("another");
  EXPECT_TRUE(terminal.written.ends_with("encountered\nvntconv: another\n"));
}

TEST(ProgressBar, NothingForAFileWithoutRecords) {
  FakeTerminal terminal;
  ErrorLines lines(terminal);
  ProgressBar bar(lines, "EMPTY.VNT -> EMPTY.CHR", 80);
  bar.finish();
  EXPECT_EQ(terminal.written, "");
}

TEST(ProgressBar, AShorterLineBlanksWhatIsLeftOfTheLongerOne) {
  FakeTerminal terminal;
  ErrorLines lines(terminal);
  lines.drawBar("a long first line");
  lines.drawBar("short");
  EXPECT_EQ(terminal.written, "\ra long first line\rshort            ");
}

}  // namespace
}  // namespace vnt::cli
