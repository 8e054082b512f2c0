/*
 * Drives each screen primitive against the emulated display of a testing::TestScreen and checks
 * cells, attributes, cursors and cursor shape through snapshots, cell reads and a recording
 * observer. Refusal cases make one out-of-range call each and require the whole display, every
 * page and cursor included, to stay as it was. The other tests fix the colour-to-attribute results
 * seen here, where text ends and where each call leaves the cursor, the order frames are drawn in,
 * how windows scroll and save, and how teletype output wraps, scrolls and treats control bytes.
 * Many start from fillPattern so that any unintended change shows.
 */
#include "screen/screen_primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recordio/console.h"
#include "recordio/text_io.h"
#include "screen/emulated_display.h"
#include "support/screen_snapshot.h"
#include "support/fake_console.h"
#include "screen/screen_state.h"
#include "support/fake_screen_services.h"

namespace vnt {
namespace {

using testing::DisplaySnapshot;
using testing::RecordingObserver;
using testing::rowText;

// --- Refusals: an argument out of range changes nothing at all ------------------------

struct RefusedCase {
  // Becomes the test name suffix through the name generator at the end of the instantiation.
  const char* name;
  // Makes one refused call on the screen.
  std::function<void(Screen&)> call;
};

class RefusedOperation : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOperation, LeavesEveryPageCursorAndShapeAsTheyWere) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  // The pattern and the cursor at row 3, column 4 make any stray write or cursor move show in the
  // full snapshot comparison.
  screen.display().setCursor(0, 3, 4);
  const DisplaySnapshot before = DisplaySnapshot::take(screen.display());
  GetParam().call(screen);
  EXPECT_TRUE(DisplaySnapshot::take(screen.display()) == before);
}

// Sixty characters from column 21 would need column 80, one past the last; from column 20 the same
// text fits exactly.
const std::string sixty(60, 'X');
// Eighty-one characters come before the end mark, one more than a row holds.
const std::string eightyOneNoMark(81, 'X');

// Each case breaks one bound: a row of 25 or below 0, a column of 80 or below 0, page 4, colour 7
// or below 0, a count of 0, frame style 0 or 5, a frame of fewer than three rows or columns, text
// without its & mark or with nothing before it, text or a run that would pass column 79, more
// scroll lines than the window has rows, and window or frame sides out of order or off the screen.
INSTANTIATE_TEST_SUITE_P(
    ScreenPrimitives, RefusedOperation,
    ::testing::Values(
        RefusedCase{"SetCursorColumn80", [](Screen& screen) { setCursor(screen, 5, 80, 0); }},
        RefusedCase{"SetCursorRow25", [](Screen& screen) { setCursor(screen, 25, 0, 0); }},
        RefusedCase{"SetCursorRowNegative", [](Screen& screen) { setCursor(screen, -1, 0, 0); }},
        RefusedCase{"SetCursorPage4", [](Screen& screen) { setCursor(screen, 1, 1, 4); }},
        RefusedCase{"CenteredColour7", [](Screen& screen) { writeCentered(screen, "ERROR&", 7, 7, 0); }},
        RefusedCase{"CenteredColourNegative", [](Screen& screen) { writeCentered(screen, "ERROR&", -1, 7, 0); }},
        RefusedCase{"CenteredRow25", [](Screen& screen) { writeCentered(screen, "ERROR&", 1, 25, 0); }},
        RefusedCase{"CenteredPage4", [](Screen& screen) { writeCentered(screen, "ERROR&", 1, 7, 4); }},
        RefusedCase{"CenteredOnlyMark", [](Screen& screen) { writeCentered(screen, "&", 1, 7, 0); }},
        RefusedCase{"CenteredNoMarkIn81",
                    [](Screen& screen) { writeCentered(screen, eightyOneNoMark + "&", 1, 7, 0); }},
        RefusedCase{"TextAtSixtyFromColumn21", [](Screen& screen) { writeTextAt(screen, sixty + "&", 1, 3, 21, 0); }},
        RefusedCase{"TextAtColumn80", [](Screen& screen) { writeTextAt(screen, "A&", 1, 3, 80, 0); }},
        RefusedCase{"TextAtColumnNegative", [](Screen& screen) { writeTextAt(screen, "A&", 1, 3, -1, 0); }},
        RefusedCase{"TextAtColour7", [](Screen& screen) { writeTextAt(screen, "A&", 7, 3, 0, 0); }},
        RefusedCase{"TextAtNoMark", [](Screen& screen) { writeTextAt(screen, "ABC", 1, 3, 0, 0); }},
        RefusedCase{"CharsAtCount0", [](Screen& screen) { writeCharsAt(screen, "A", 1, 0, 3, 0, 0); }},
        RefusedCase{"CharsAtColumnNegative", [](Screen& screen) { writeCharsAt(screen, "A", 1, 1, 3, -1, 0); }},
        RefusedCase{"CharsAtPastColumn79", [](Screen& screen) { writeCharsAt(screen, "AB", 1, 2, 3, 79, 0); }},
        RefusedCase{"CharsAtRow25", [](Screen& screen) { writeCharsAt(screen, "A", 1, 1, 25, 0, 0); }},
        RefusedCase{"RecolourCount0", [](Screen& screen) { recolourRun(screen, 0, 2, 3, 0, 0); }},
        RefusedCase{"RecolourColumn80", [](Screen& screen) { recolourRun(screen, 1, 2, 3, 80, 0); }},
        RefusedCase{"RecolourPastColumn79", [](Screen& screen) { recolourRun(screen, 2, 2, 3, 79, 0); }},
        RefusedCase{"RecolourColour7", [](Screen& screen) { recolourRun(screen, 1, 7, 3, 0, 0); }},
        RefusedCase{"ClearColour7", [](Screen& screen) { clearWindow(screen, 6, 10, 26, 53, 0, 7); }},
        RefusedCase{"ClearMoreLinesThanHeight", [](Screen& screen) { clearWindow(screen, 6, 10, 26, 53, 6, 3); }},
        RefusedCase{"ClearNegativeLines", [](Screen& screen) { clearWindow(screen, 6, 10, 26, 53, -1, 3); }},
        RefusedCase{"ClearTopBelowBottom", [](Screen& screen) { clearWindow(screen, 10, 6, 26, 53, 0, 3); }},
        RefusedCase{"ClearBottom25", [](Screen& screen) { clearWindow(screen, 6, 25, 26, 53, 0, 3); }},
        RefusedCase{"ClearRight80", [](Screen& screen) { clearWindow(screen, 6, 10, 26, 80, 0, 3); }},
        RefusedCase{"ClearLeftPastRight", [](Screen& screen) { clearWindow(screen, 6, 10, 54, 53, 0, 3); }},
        RefusedCase{"FrameOfTwoRows", [](Screen& screen) { drawFrame(screen, 13, 14, 1, 72, 2, 0, 2); }},
        RefusedCase{"FrameOfTwoColumns", [](Screen& screen) { drawFrame(screen, 13, 16, 1, 2, 2, 0, 2); }},
        RefusedCase{"FrameTop23", [](Screen& screen) { drawFrame(screen, 23, 25, 1, 72, 2, 0, 2); }},
        RefusedCase{"FrameBottom25", [](Screen& screen) { drawFrame(screen, 13, 25, 1, 72, 2, 0, 2); }},
        RefusedCase{"FrameLeft78", [](Screen& screen) { drawFrame(screen, 13, 16, 78, 80, 2, 0, 2); }},
        RefusedCase{"FrameRight80", [](Screen& screen) { drawFrame(screen, 13, 16, 1, 80, 2, 0, 2); }},
        RefusedCase{"FrameStyle0", [](Screen& screen) { drawFrame(screen, 13, 16, 1, 72, 2, 0, 0); }},
        RefusedCase{"FrameStyle5", [](Screen& screen) { drawFrame(screen, 13, 16, 1, 72, 2, 0, 5); }},
        RefusedCase{"FrameColour7", [](Screen& screen) { drawFrame(screen, 13, 16, 1, 72, 7, 0, 2); }},
        RefusedCase{"FramePage4", [](Screen& screen) { drawFrame(screen, 13, 16, 1, 72, 2, 4, 2); }},
        RefusedCase{"PokeCount0", [](Screen& screen) { pokeText(screen, 5, 0, "12345", 0); }},
        RefusedCase{"CopyRegionOffScreen",
                    [](Screen& screen) {
                      // 4000 bytes hold a whole 25 by 80 page as character and attribute pairs, so
                      // only the row range 0 to 25 is wrong.
                      std::vector<std::uint8_t> buffer(4000, 0);
                      // Direction 1 writes the buffer to the screen, as in the restore further
                      // down; row 25 lies below the last row.
                      copyRegion(screen, buffer.data(), 0, 25, 0, 79, 1, 0);
                    }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(ScreenPrimitives, GetCursorOfAnInvalidPageLeavesTheOutputsUnchanged) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  std::int16_t row = 99;
  std::int16_t column = 77;
  // An invalid page writes neither output; a valid page returns the row and column setCursor gave
  // it, the page being the last argument of both.
  getCursor(screen, row, column, 4);
  EXPECT_EQ(row, 99);
  EXPECT_EQ(column, 77);
  setCursor(screen, 7, 9, 2);
  getCursor(screen, row, column, 2);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 9);
}

// --- Writing text -----------------------------------------------------------------

struct CenteredCase {
  // The text with its & end mark; first and last are the columns it must occupy.
  std::string text;
  int first;
  int last;
};

class WriteCentered : public ::testing::TestWithParam<CenteredCase> {};

TEST_P(WriteCentered, WritesTheTextAtItsColumnsAndLeavesTheCursorOnItsLastCharacter) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  const CenteredCase& c = GetParam();
  // Colour 6 must give 0xF0 on exactly the written columns, the blank neighbours keep 0x07, and
  // the cursor stays on the last character.
  writeCentered(screen, c.text, 6, 7, 0);
  // Only the text before the first & is written, so AB&CD& shows AB.
  const std::string expected = c.text.substr(0, c.text.find('&'));
  EXPECT_EQ(rowText(screen.display(), 7, c.first, c.last), expected);
  for (int col = c.first; col <= c.last; ++col) EXPECT_EQ(screen.cell(7, col).attribute, 0xF0);
  if (c.first > 0) {
    EXPECT_EQ(screen.cell(7, c.first - 1).attribute, 0x07);
  }
  if (c.last < 79) {
    EXPECT_EQ(screen.cell(7, c.last + 1).attribute, 0x07);
  }
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(7, c.last));
}

// The columns fit first = (80 − length) / 2 rounded down: ERROR has 5 characters, 75 / 2 gives 37,
// and it ends at 41; 80 characters start at 0 and fill the row.
INSTANTIATE_TEST_SUITE_P(ScreenPrimitives, WriteCentered,
                         ::testing::Values(CenteredCase{"ERROR&", 37, 41},
                                           CenteredCase{"REENTER VALUE&", 33, 45},
                                           CenteredCase{"INTEGER VALUE WAS EXPECTED&", 27, 52},
                                           CenteredCase{"REAL VALUE WAS EXPECTED&", 28, 50},
                                           CenteredCase{"AB&CD&", 39, 40},
                                           CenteredCase{std::string(80, 'W') + "&", 0, 79}));

TEST(ScreenPrimitives, WriteTextAtFillsToTheLastColumnAndNoFurther) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  const std::string sixty(60, 'X');
  // Arguments are text, colour, row, column and page; colour 3 gives 0x70, and 60 characters from
  // column 20 end exactly at 79.
  writeTextAt(screen, sixty + "&", 3, 2, 20, 0);
  EXPECT_EQ(rowText(screen.display(), 2, 20, 79), sixty);
  EXPECT_EQ(rowText(screen.display(), 2, 0, 19), std::string(20, ' '));
  EXPECT_EQ(screen.cell(2, 20).attribute, 0x70);
  EXPECT_EQ(screen.cell(2, 19).attribute, 0x07);
  EXPECT_EQ(rowText(screen.display(), 3), std::string(80, ' '));  // nothing wraps onto the next row
}

TEST(ScreenPrimitives, WritesGoToTheGivenPageOnly) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  // Only page 2 receives the text and its cursor moves to the last character; page 0 keeps blank
  // cells and its cursor at the origin.
  writeTextAt(screen, "PAGE2&", 2, 4, 10, 2);
  EXPECT_EQ(rowText(screen.display(), 4, 10, 14, 2), "PAGE2");
  EXPECT_EQ(rowText(screen.display(), 4, 10, 14, 0), "     ");
  EXPECT_EQ(testing::cursorOf(screen.display(), 2), std::make_pair(4, 14));
  EXPECT_EQ(testing::cursorOf(screen.display(), 0), std::make_pair(0, 0));
}

TEST(ScreenPrimitives, WriteCharsAtTakesItsCountAndNoEndMark) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  // With an explicit count of 3 the & is written as an ordinary character; the run from 77 ends on
  // the last column, and colour 5 gives 0x8F.
  writeCharsAt(screen, "A&B", 5, 3, 0, 77, 0);
  EXPECT_EQ(rowText(screen.display(), 0, 77, 79), "A&B");
  EXPECT_EQ(screen.cell(0, 78).attribute, 0x8F);
}

TEST(ScreenPrimitives, RecolourRunKeepsCharactersAndChangesAttributes) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  const DisplaySnapshot before = DisplaySnapshot::take(screen.display());
  // recolourRun takes count, colour, row, column and page: three cells from column 40 get 0x0F for
  // colour 2, characters stay, and the cursor ends on the last recoloured cell.
  recolourRun(screen, 3, 2, 9, 40, 0);
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(screen.cell(9, c).character, before.cells[0][9][c].character);
    const bool run = c >= 40 && c <= 42;
    EXPECT_EQ(screen.cell(9, c).attribute, run ? 0x0F : before.cells[0][9][c].attribute) << c;
  }
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(9, 42));
}

// --- Frames -------------------------------------------------------------------------

TEST(ScreenPrimitives, DrawFrameOfTheProgressDisplay) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  const DisplaySnapshot before = DisplaySnapshot::take(screen.display());
  // Arguments are top, bottom, left, right, colour, page and style; style 2 with colour 2 gives
  // the frame the progress display expects, in attribute 0x0F.
  drawFrame(screen, 13, 16, 1, 72, 2, 0, 2);
  auto is = [&](int r, int c, std::uint8_t ch) {
    EXPECT_EQ(screen.cell(r, c).character, ch) << r << "," << c;
    EXPECT_EQ(screen.cell(r, c).attribute, 0x0F) << r << "," << c;
  };
  is(13, 1, 0xDA);
  is(13, 72, 0xBF);
  is(16, 1, 0xC0);
  is(16, 72, 0xD9);
  for (int c = 2; c <= 71; ++c) {
    is(13, c, 0xC4);
    is(16, c, 0xC4);
  }
  for (int r = 14; r <= 15; ++r) {
    is(r, 1, 0xB3);
    is(r, 72, 0xB3);
    // The inside is not touched.
    for (int c = 2; c <= 71; ++c) {
      EXPECT_EQ(screen.cell(r, c).character, before.cells[0][r][c].character);
      EXPECT_EQ(screen.cell(r, c).attribute, before.cells[0][r][c].attribute);
    }
  }
  // The cursor ends on the bottom-right corner, the last cell drawn.
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(16, 72));
}

struct StyleCase {
  int style;
  std::array<std::uint8_t, 6> pieces;  // TL, H, TR, V, BL, BR
};

class FrameStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(FrameStyles, UseTheirSixCharacters) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  const StyleCase& s = GetParam();
  // A 3 by 3 frame at the origin uses every piece once or twice; its centre cell is not checked.
  drawFrame(screen, 0, 2, 0, 2, 1, 0, static_cast<std::int16_t>(s.style));
  EXPECT_EQ(screen.cell(0, 0).character, s.pieces[0]);
  EXPECT_EQ(screen.cell(0, 1).character, s.pieces[1]);
  EXPECT_EQ(screen.cell(0, 2).character, s.pieces[2]);
  EXPECT_EQ(screen.cell(1, 0).character, s.pieces[3]);
  EXPECT_EQ(screen.cell(1, 2).character, s.pieces[3]);
  EXPECT_EQ(screen.cell(2, 0).character, s.pieces[4]);
  EXPECT_EQ(screen.cell(2, 1).character, s.pieces[1]);
  EXPECT_EQ(screen.cell(2, 2).character, s.pieces[5]);
}

// Styles 1 to 4 each have their own six pieces; 0 and 5 are among the refusals.
INSTANTIATE_TEST_SUITE_P(ScreenPrimitives, FrameStyles,
                         ::testing::Values(StyleCase{1, {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC}},
                                           StyleCase{2, {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}},
                                           StyleCase{3, {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD}},
                                           StyleCase{4, {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE}}));

TEST(ScreenPrimitives, DrawFrameDrawsInItsFixedOrder) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  RecordingObserver observer;
  screen.display().setObserver(&observer);
  drawFrame(screen, 2, 5, 10, 13, 1, 0, 1);
  const std::vector<std::pair<int, int>> expected = {
      {2, 10}, {2, 11}, {2, 12}, {2, 13},  // top
      {3, 10}, {3, 13}, {4, 10}, {4, 13},  // sides, left then right per row
      {5, 10}, {5, 11}, {5, 12}, {5, 13}};  // bottom
  // The observer lists writes in order: top row left to right, each middle row's left then right
  // side, then the bottom row; any other order fails here.
  EXPECT_EQ(observer.cells, expected);
}

// --- Windows and rectangles -------------------------------------------------------------

TEST(ScreenPrimitives, ClearWindowWithNoLinesBlanksTheWindowInTheColour) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  const DisplaySnapshot before = DisplaySnapshot::take(screen.display());
  // A line count of 0 blanks the window from row 6 to 10 and column 26 to 53; colour 3 gives 0x70,
  // and every cell outside keeps its pattern.
  clearWindow(screen, 6, 10, 26, 53, 0, 3);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const bool inside = r >= 6 && r <= 10 && c >= 26 && c <= 53;
      const ScreenCell cell = screen.cell(r, c);
      if (inside) {
        EXPECT_EQ(cell.character, ' ');
        EXPECT_EQ(cell.attribute, 0x70);
      } else {
        EXPECT_EQ(cell.character, before.cells[0][r][c].character);
        EXPECT_EQ(cell.attribute, before.cells[0][r][c].attribute);
      }
    }
}

TEST(ScreenPrimitives, ClearWindowScrollsTheWindowUpByTheLineCount) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  const DisplaySnapshot before = DisplaySnapshot::take(screen.display());
  // Two lines scroll the window up: rows 2 to 4 take the contents of rows 4 to 6, the two freed
  // bottom rows are blanked with colour 1, attribute 0x07, and cells just outside stay.
  clearWindow(screen, 2, 6, 10, 20, 2, 1);
  for (int r = 2; r <= 4; ++r)
    EXPECT_EQ(rowText(screen.display(), r, 10, 20), [&] {
      std::string s;
      for (int c = 10; c <= 20; ++c) s += static_cast<char>(before.cells[0][r + 2][c].character);
      return s;
    }());
  EXPECT_EQ(rowText(screen.display(), 5, 10, 20), std::string(11, ' '));
  EXPECT_EQ(rowText(screen.display(), 6, 10, 20), std::string(11, ' '));
  EXPECT_EQ(screen.cell(6, 10).attribute, 0x07);
  EXPECT_EQ(screen.cell(6, 9).character, before.cells[0][6][9].character);
  EXPECT_EQ(screen.cell(7, 10).character, before.cells[0][7][10].character);
}

TEST(ScreenPrimitives, ClearWindowWithAsManyLinesAsRowsBlanksIt) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  // A count equal to the window's two rows blanks it like a count of 0, here with colour 2 giving
  // 0x0F; one line more than the height is refused.
  clearWindow(screen, 0, 1, 0, 79, 2, 2);
  EXPECT_EQ(rowText(screen.display(), 0), std::string(80, ' '));
  EXPECT_EQ(rowText(screen.display(), 1), std::string(80, ' '));
  EXPECT_EQ(screen.cell(1, 5).attribute, 0x0F);
}

TEST(ScreenPrimitives, CopyRegionSavesCharacterThenAttributeRowByRow) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  screen.display().putCell(0, 6, 26, {'a', 0x11});
  screen.display().putCell(0, 6, 27, {'b', 0x22});
  screen.display().putCell(0, 7, 26, {'c', 0x33});
  // 2 × 5 × 28 bytes fit the five rows of 28 columns exactly.
  std::vector<std::uint8_t> buffer(2 * 5 * 28, 0);
  // Rows are stored one after another, each column as character then attribute: 28 columns make a
  // row 56 bytes, so row 7, column 26 starts at byte 56.
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 0, 0);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(buffer[1], 0x11);
  EXPECT_EQ(buffer[2], 'b');
  EXPECT_EQ(buffer[3], 0x22);
  EXPECT_EQ(buffer[56], 'c');
  EXPECT_EQ(buffer[57], 0x33);
  // Saving also moves the cursor to the region's last cell.
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(10, 53));
}

TEST(ScreenPrimitives, CopyRegionSaveThenRestoreGivesTheScreenBackExactly) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  // Large enough for a whole page, so the same buffer serves the window and the full-page round
  // trip.
  std::vector<std::uint8_t> buffer(2 * 25 * 80, 0);
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 0, 0);
  const DisplaySnapshot saved = DisplaySnapshot::take(screen.display());
  clearWindow(screen, 6, 10, 26, 53, 0, 3);
  writeCentered(screen, "ERROR&", 6, 7, 0);
  // Direction 1 writes the saved bytes back over the cleared window and the ERROR text.
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 1, 0);
  DisplaySnapshot after = DisplaySnapshot::take(screen.display());
  after.cursors = saved.cursors;  // the restore leaves the cursor on its last cell
  EXPECT_TRUE(after == saved);

  // The whole page, rows 0 to 24 and columns 0 to 79, fills the 4000-byte buffer.
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  clearScreen(screen);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 1, 0);
  after = DisplaySnapshot::take(screen.display());
  after.cursors = saved.cursors;
  EXPECT_TRUE(after == saved);
}

TEST(ScreenPrimitives, ClearScreenBlanksPageZeroAndHomesTheCursor) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  screen.display().setCursor(0, 12, 40);
  // clearScreen blanks page 0 with 0x07 and homes its cursor; other pages keep the pattern.
  clearScreen(screen);
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(rowText(screen.display(), r), std::string(80, ' '));
    EXPECT_EQ(screen.cell(r, 79).attribute, 0x07);
  }
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(0, 0));
  EXPECT_NE(screen.display().cell(1, 0, 0).character, ' ');  // other pages keep theirs
}

// --- Cursor shape ----------------------------------------------------------------------

TEST(ScreenPrimitives, HideCursorReturnsTheShapeAndSetCursorShapePutsItBack) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  std::uint16_t shape = 0;
  // hideCursor reports the shape it replaces, 0x0607 on a fresh screen, and leaves 0x2000 set.
  hideCursor(screen, shape);
  EXPECT_EQ(shape, 0x0607);
  EXPECT_EQ(screen.display().cursorShape(), 0x2000);
  setCursorShape(screen, shape);
  EXPECT_EQ(screen.display().cursorShape(), 0x0607);
}

// --- Direct video memory, count and erase ------------------------------------------------

TEST(ScreenPrimitives, PokeTextKeepsAttributesAndTheCursor) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  writeTextAt(screen, "  .....READING&", 3, 5, 0, 0);
  screen.display().setCursor(0, 20, 5);
  // pokeText takes row, column, text and count and changes characters only: colour 3's 0x70 at
  // column 0 and the cursor at row 20, column 5 remain.
  pokeText(screen, 5, 0, "12345", 5);
  EXPECT_EQ(rowText(screen.display(), 5, 0, 6), "12345..");
  EXPECT_EQ(screen.cell(5, 0).attribute, 0x70);
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(20, 5));
}

TEST(ScreenPrimitives, PokeTextRunsOnIntoTheNextRowAndStopsAtTheEndOfThePage) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  // From column 78 two characters finish row 3 and the other two continue at row 4, column 0.
  pokeText(screen, 3, 78, "ABCD", 4);
  EXPECT_EQ(rowText(screen.display(), 3, 78, 79), "AB");
  EXPECT_EQ(rowText(screen.display(), 4, 0, 1), "CD");
  // On the last row the write stops after column 79, and page 1's first cell stays blank.
  pokeText(screen, 24, 78, "WXYZ", 4);
  EXPECT_EQ(rowText(screen.display(), 24, 78, 79), "WX");
  EXPECT_EQ(screen.display().cell(1, 0, 0).character, ' ');
}

struct CountCase {
  std::int16_t value;
  const char* field;
};

class ShowCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ShowCount, WritesAFiveCharacterFieldAtColumnZero) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  writeTextAt(screen, "ABCDEFG&", 1, 5, 0, 0);
  // showCount right-aligns the value in five characters at columns 0 to 4 of the row; columns 5
  // and 6 keep F and G.
  showCount(screen, 5, GetParam().value);
  EXPECT_EQ(rowText(screen.display(), 5, 0, 6), std::string(GetParam().field) + "FG");
}

// A value needing more than five characters, such as -12345 with its sign, fills the field with
// asterisks.
INSTANTIATE_TEST_SUITE_P(ScreenPrimitives, ShowCount,
                         ::testing::Values(CountCase{10, "   10"}, CountCase{150, "  150"},
                                           CountCase{0, "    0"}, CountCase{32767, "32767"},
                                           CountCase{-1234, "-1234"}, CountCase{-12345, "*****"}));

TEST(ScreenPrimitives, EraseToLineEndBlanksTheRestOfTheRowAndTheNextReadStaysThere) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  // Input A and a line end on a terminal, so the read below takes one character.
  testing::FakeConsoleIo io("A\n", /*terminal=*/true);
  Console console(io);
  static const Layout prompt(R"(" ENTER A NUMBER: ")");
  writeConsole(console, prompt);  // no "\": a read would normally start a new line
  testing::fillPattern(screen.display());
  // Row 12, column 40: columns 40 to 79 become blanks with 0x07, column 39 keeps its pattern, and
  // the cursor goes to the start of the erased part.
  eraseToLineEnd(screen, console, 12, 40);
  EXPECT_EQ(rowText(screen.display(), 12, 40, 79), std::string(40, ' '));
  EXPECT_EQ(screen.cell(12, 40).attribute, 0x07);
  EXPECT_EQ(screen.cell(12, 79).attribute, 0x07);
  EXPECT_NE(rowText(screen.display(), 12, 39, 39), " ");
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(12, 40));
  // What the console has written so far, to compare after the read.
  const std::string shown = io.out;
  std::array<char, 1> answer{};
  readConsole(console, Layout("A1"), answer);
  EXPECT_EQ(io.out, shown);  // no line end before the typed answer
  EXPECT_EQ(answer[0], 'A');
}

// --- Teletype and start-up highlight ---------------------------------------------------------

TEST(EmulatedDisplay, TeletypeActsOnCarriageReturnLineFeedAndBackspace) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  screen.display().setCursor(0, 3, 0);
  // ABC fills columns 0 to 2, backspace returns to 2 where X replaces C, carriage return goes to 0
  // where Z replaces A, and line feed moves to row 4 keeping column 1.
  screen.display().teletype("ABC\bX\rZ\n");
  EXPECT_EQ(rowText(screen.display(), 3, 0, 3), "ZBX ");
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(4, 1));
  // The length 3 keeps the NUL byte; escape, 0x01 and NUL are put on the screen as characters.
  screen.display().teletype(std::string_view("\x1b\x01\x00", 3));
  EXPECT_EQ(screen.cell(4, 1).character, 0x1B);  // shown, not obeyed
  EXPECT_EQ(screen.cell(4, 2).character, 0x01);
  EXPECT_EQ(screen.cell(4, 3).character, 0x00);
}

TEST(EmulatedDisplay, TeletypeKeepsTheCellAttribute) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  writeTextAt(screen, "    &", 3, 0, 0, 0);
  screen.display().setCursor(0, 0, 0);
  // Teletype writes over the 0x70 cells without changing their attribute.
  screen.display().teletype("AB");
  EXPECT_EQ(screen.cell(0, 0).attribute, 0x70);
}

TEST(EmulatedDisplay, TeletypeWrapsAfterColumn79AndScrollsOnTheLastRow) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  RecordingObserver observer;
  screen.display().setObserver(&observer);
  screen.display().setCursor(0, 23, 78);
  // A and B fill columns 78 and 79 and the cursor wraps to the start of row 24.
  screen.display().teletype("AB");
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(24, 0));
  // A marker on row 0 shows that row leaving the screen when it scrolls.
  screen.display().putCell(0, 0, 0, {'T', 0x07});
  screen.display().setCursor(0, 24, 79);
  // Writing the last cell of the last row scrolls once: everything moves up a row, row 24 is blank
  // and the cursor is at its start.
  screen.display().teletype("C");
  EXPECT_EQ(observer.scrolls, 1);
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(24, 0));
  EXPECT_EQ(rowText(screen.display(), 22, 78, 79), "AB");  // moved up by one
  EXPECT_EQ(rowText(screen.display(), 23, 79, 79), "C");
  EXPECT_EQ(rowText(screen.display(), 24), std::string(80, ' '));
  EXPECT_NE(rowText(screen.display(), 0, 0, 0), "T");  // the top row left the screen
  // A line feed on the last row scrolls again.
  screen.display().teletype("\r\n");
  EXPECT_EQ(observer.scrolls, 2);
}

TEST(EmulatedDisplay, TeletypeBellSoundsTheSpeaker) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  // The bell sounds one tone and writes nothing at the cursor.
  screen.display().teletype("\a");
  ASSERT_EQ(test.speaker.tones.size(), 1u);
  EXPECT_EQ(rowText(screen.display(), 0, 0, 0), " ");
}

TEST(HighlightCommandLine, RepaintsTheRowAboveTheCursorKeepingItsCharacters) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  const DisplaySnapshot before = DisplaySnapshot::take(screen.display());
  screen.display().setCursor(0, 10, 5);
  // The row above the cursor, row 9, gets 0x0F in all 80 columns with its characters kept; rows 8
  // and 10 and the cursor are unchanged.
  highlightCommandLine(screen);
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(screen.cell(9, c).character, before.cells[0][9][c].character);
    EXPECT_EQ(screen.cell(9, c).attribute, 0x0F);
    EXPECT_EQ(screen.cell(10, c).attribute, before.cells[0][10][c].attribute);
    EXPECT_EQ(screen.cell(8, c).attribute, before.cells[0][8][c].attribute);
  }
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(10, 5));
}

TEST(HighlightCommandLine, DoesNothingWithTheCursorOnRowZero) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::fillPattern(screen.display());
  screen.display().setCursor(0, 0, 7);
  const DisplaySnapshot before = DisplaySnapshot::take(screen.display());
  // Row 0 has no row above it, so nothing changes.
  highlightCommandLine(screen);
  EXPECT_TRUE(DisplaySnapshot::take(screen.display()) == before);
}

}  // namespace
}  // namespace vnt
