/*
 * Checks the progress display of a conversion against an emulated screen. Each showProgress call
 * passes the record total: the first record builds the display and later records move a bar and a
 * count. finish holds the finished display, then gives the dialogue screen back. The fixture fills
 * the screen with a pattern, puts the cursor at row 17, column 40 and snapshots it, so each test
 * can check that screen, cursor and cursor shape return unchanged. The clock snapshots the screen
 * on its first idle to catch the display during the hold, and its idle count measures that hold.
 */
#include "screen/progress_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "screen/screen_primitives.h"
#include "support/screen_snapshot.h"
#include "screen/screen_state.h"
#include "support/fake_screen_services.h"

namespace vnt {
namespace {

using testing::DisplaySnapshot;
using testing::RecordingObserver;
using testing::rowText;

// A clock that takes a snapshot of the screen the first time the program
// waits on it (the two-second hold of the last record).
class HoldWatchingClock : public testing::FakeClock {
 public:
  // Only the first idle takes a snapshot, so the later idles of the same hold do not overwrite it;
  // display must be set before the first idle, as the fixture constructor does.
  void idle() override {
    if (!atHold) atHold = DisplaySnapshot::take(*display);
    FakeClock::idle();
  }
  const EmulatedDisplay* display = nullptr;
  std::optional<DisplaySnapshot> atHold;
};

// The screen of the display as the layout has it, with `barEnd` the last bar
// column and `count` the field at row 5 ("" when no count is shown yet).
DisplaySnapshot expectedDisplay(int barEnd, const std::string& count) {
  // Only page 0 is filled in; samePageZero compares page 0 alone, so the other pages of this
  // snapshot do not matter.
  DisplaySnapshot s;
  for (auto& row : s.cells[0])
    for (auto& cell : row) cell = {' ', 0x07};
  auto put = [&](int r, int c, std::string_view text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i)
      s.cells[0][r][c + i] = {static_cast<std::uint8_t>(text[i]), attribute};
  };
  // Eleven spaces come before the dots, which start at column 11, so a count at columns 0 to 4
  // overwrites only spaces.
  put(5, 0, "           .....READING INPUT FILE", 0x07);
  if (!count.empty()) put(5, 0, count, 0x07);
  // Eleven spaces put the 0 at column 12, the first bar column, and each later number ends 5
  // columns further on: 10 ends at 17, 100 at 62.
  put(15, 1, "           0   10   20   30   40   50   60   70   80   90  100", 0x0F);
  // The frame from row 13 to 16 and column 1 to 72, the same cells drawFrame draws with style 2 in
  // the primitives test.
  s.cells[0][13][1] = {0xDA, 0x0F};
  s.cells[0][13][72] = {0xBF, 0x0F};
  s.cells[0][16][1] = {0xC0, 0x0F};
  s.cells[0][16][72] = {0xD9, 0x0F};
  for (int c = 2; c <= 71; ++c) s.cells[0][13][c] = s.cells[0][16][c] = {0xC4, 0x0F};
  for (int r = 14; r <= 15; ++r) s.cells[0][r][1] = s.cells[0][r][72] = {0xB3, 0x0F};
  // Eleven leading spaces from column 11 start the caption at column 22, where the last test reads
  // it.
  put(18, 11, "           PERCENT OF CONVERSION COMPLETED", 0x0F);
  // The bar fills row 14 from column 12 through barEnd with attribute 0x70; barEnd 12 is a single
  // cell and 62 the full bar of 51 cells.
  for (int c = 12; c <= barEnd; ++c) s.cells[0][14][c] = {' ', 0x70};
  return s;
}

// Stops at the first cell whose character or attribute differs and reports its place in where;
// attributes count, so a bar cell and a blank cell, both spaces, differ.
bool samePageZero(const DisplaySnapshot& a, const DisplaySnapshot& b, std::string* where) {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      if (a.cells[0][r][c].character != b.cells[0][r][c].character ||
          a.cells[0][r][c].attribute != b.cells[0][r][c].attribute) {
        *where = "row " + std::to_string(r) + " column " + std::to_string(c);
        return false;
      }
  return true;
}

class ConversionProgressDisplay : public ::testing::Test {
 protected:
  ConversionProgressDisplay() {
    clock.display = &display();
    // A dialogue screen with colours, the cursor after a prompt.
    testing::fillPattern(display());
    display().setCursor(0, 17, 40);
    // Taken after the pattern and cursor are set, this is what expectScreenGivenBack compares
    // against.
    before = DisplaySnapshot::take(display());
  }

  EmulatedDisplay& display() { return screen.display(); }

  void expectDisplay(const DisplaySnapshot& actual, int barEnd, const std::string& count) {
    std::string where;
    EXPECT_TRUE(samePageZero(actual, expectedDisplay(barEnd, count), &where)) << where;
  }

  void expectScreenGivenBack() {
    std::string where;
    const DisplaySnapshot after = DisplaySnapshot::take(display());
    EXPECT_TRUE(samePageZero(after, before, &where)) << where;
    EXPECT_EQ(testing::cursorOf(display()), std::make_pair(17, 40));
    EXPECT_EQ(display().cursorShape(), before.shape);
    EXPECT_TRUE(after == before);  // other pages untouched as well
  }

  HoldWatchingClock clock;
  testing::RecordingSpeaker speaker;
  // Members are built in declaration order: clock and speaker exist before the screen that takes
  // them, and the screen before the progress display.
  Screen screen{clock, speaker};
  ProgressDisplay progress{screen};
  DisplaySnapshot before;
};

TEST_F(ConversionProgressDisplay, FirstRecordOf150BuildsTheDisplayWithOneBarCell) {
  // The first call builds the whole layout and sets cursor shape 0x2000, with one bar cell and no
  // count yet.
  progress.showProgress(150);
  expectDisplay(DisplaySnapshot::take(display()), 12, "");
  EXPECT_EQ(display().cursorShape(), 0x2000);
}

TEST_F(ConversionProgressDisplay, BarAndCountFollowTheRecordsOf150) {
  struct Step {
    int record;
    int barEnd;
    const char* count;
  };
  // Worked steps for 150 records: record 2 ends the bar at 13, 20 at 19, 75 at 37 and 149 at 62;
  // the count shows only the last multiple of ten reached, so 15 and 19 still show 10.
  const Step steps[] = {{1, 12, ""},      {2, 13, ""},       {10, 15, "   10"}, {15, 17, "   10"},
                        {19, 18, "   10"}, {20, 19, "   20"}, {75, 37, "   70"}, {149, 62, "  140"}};
  int record = 0;
  for (const Step& step : steps) {
    // Calls accumulate across steps, so each step adds only the records between it and the one
    // before.
    while (record < step.record) {
      progress.showProgress(150);
      ++record;
    }
    SCOPED_TRACE("after record " + std::to_string(record));
    expectDisplay(DisplaySnapshot::take(display()), step.barEnd, step.count);
  }
  // No hold happens while records remain.
  EXPECT_FALSE(clock.atHold.has_value());
  progress.showProgress(150);
  // The last record's call shows the final count and leaves the hold to
  // finish, once the output is written out.
  EXPECT_FALSE(clock.atHold.has_value());
  expectDisplay(DisplaySnapshot::take(display()), 62, "  150");
  progress.finish();
  ASSERT_TRUE(clock.atHold.has_value());
  expectDisplay(*clock.atHold, 62, "  150");
  EXPECT_EQ(clock.atHold->shape, 0x2000);
  // The hold idles the clock exactly 200 times.
  EXPECT_EQ(clock.idled, 200);
  expectScreenGivenBack();
}

TEST_F(ConversionProgressDisplay, OneRecordFillsTheBarShowsOneWaitsAndGivesTheScreenBack) {
  // A total of 1 makes the first record the last: the bar goes straight to column 62 and the count
  // shows 1.
  progress.showProgress(1);
  progress.finish();
  ASSERT_TRUE(clock.atHold.has_value());
  expectDisplay(*clock.atHold, 62, "    1");
  EXPECT_EQ(clock.idled, 200);
  expectScreenGivenBack();
}

TEST_F(ConversionProgressDisplay, CountOf25ShowsTenTwentyAndThenTwentyFive) {
  std::vector<std::string> counts;
  for (int i = 1; i <= 24; ++i) {
    progress.showProgress(25);
    // counts[i] is the field after record i + 1, so index 9 is record 10 and index 19 record 20;
    // 25 appears only with the last record.
    counts.push_back(rowText(display(), 5, 0, 4));
  }
  EXPECT_EQ(counts[8], "     ");
  EXPECT_EQ(counts[9], "   10");
  EXPECT_EQ(counts[18], "   10");
  EXPECT_EQ(counts[19], "   20");
  EXPECT_EQ(counts[23], "   20");
  progress.showProgress(25);
  progress.finish();
  ASSERT_TRUE(clock.atHold.has_value());
  expectDisplay(*clock.atHold, 62, "   25");
  expectScreenGivenBack();
}

TEST_F(ConversionProgressDisplay, EveryTenPercentAddsFiveCellsUnderTheScale) {
  // 10 records: record k fills the bar to column 12 + 5k, the last cell of
  // each step right above the last digit of its number on the scale.
  for (int k = 1; k <= 9; ++k) {
    progress.showProgress(10);
    // Column 12 + 5k is filled and the next column still has the layout's blank attribute 0x07, so
    // the bar ends exactly there; k = 10 would give 62, the full bar.
    EXPECT_EQ(screen.cell(14, 12 + 5 * k).attribute, 0x70) << k;
    EXPECT_EQ(screen.cell(14, 13 + 5 * k).attribute, 0x07) << k;
    EXPECT_NE(screen.cell(15, 12 + 5 * k).character, ' ') << k;
  }
  progress.showProgress(10);
  progress.finish();
  expectScreenGivenBack();
}

TEST_F(ConversionProgressDisplay, OnlyTheBarAndTheCountChangeAfterTheFirstRecord) {
  progress.showProgress(40);
  RecordingObserver observer;
  // From here the observer records every cell written, so the loop checks that records 2 to 39
  // touch only the bar and the count.
  display().setObserver(&observer);
  for (int i = 2; i <= 39; ++i) progress.showProgress(40);
  for (const auto& [row, column] : observer.cells) {
    const bool bar = row == 14 && column >= 12 && column <= 62;
    const bool count = row == 5 && column <= 4;
    EXPECT_TRUE(bar || count) << row << "," << column;
  }
  display().setObserver(nullptr);
  progress.showProgress(40);
  progress.finish();
  expectScreenGivenBack();
}

TEST_F(ConversionProgressDisplay, TheDialogueGoesOnWhereItWasAndASecondFileWorksToo) {
  for (int i = 0; i < 3; ++i) progress.showProgress(3);
  progress.finish();
  expectScreenGivenBack();
  // After the screen is given back, the dialogue writes at the restored cursor.
  display().teletype("X");
  EXPECT_EQ(screen.cell(17, 40).character, 'X');
  display().setCursor(0, 17, 40);
  // Puts back the cell X replaced so the second run compares against the same before snapshot.
  display().putCell(0, 17, 40, before.cells[0][17][40]);
  // The first run's hold already filled atHold; clearing it lets the second hold be captured.
  clock.atHold.reset();
  for (int i = 0; i < 7; ++i) progress.showProgress(7);
  progress.finish();
  ASSERT_TRUE(clock.atHold.has_value());
  // Column 4 holds the last digit of the right-aligned count 7.
  EXPECT_EQ(clock.atHold->cells[0][5][4].character, '7');
  expectScreenGivenBack();
}

TEST_F(ConversionProgressDisplay, NoRecordsShowsNothing) {
  // A zero or negative total builds nothing, and finish then neither holds nor changes the screen.
  progress.showProgress(0);
  progress.showProgress(-3);
  progress.finish();
  expectScreenGivenBack();
  EXPECT_EQ(clock.idled, 0);
}

TEST_F(ConversionProgressDisplay, ADisplayLeftUpIsTakenDownBeforeTheNextOneIsBuilt) {
  for (int i = 0; i < 3; ++i) progress.showProgress(3);
  // A new total while the finished display of 3 records is still up first holds that display, seen
  // as 200 idles, and the display is then built afresh.
  progress.showProgress(2);
  EXPECT_EQ(clock.idled, 200);
  EXPECT_EQ(rowText(display(), 18, 22, 52), "PERCENT OF CONVERSION COMPLETED");
  progress.showProgress(2);
  progress.finish();
  expectScreenGivenBack();
}

}  // namespace
}  // namespace vnt
