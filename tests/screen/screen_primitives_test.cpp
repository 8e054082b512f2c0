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
#include "support/fake_screen_services.h"

namespace vnt {
namespace {

using testing::DisplaySnapshot;
using testing::RecordingObserver;
using testing::rowText;
using testing::ScreenFixture;

// --- Refusals: an argument out of range changes nothing at all ------------------------

struct RefusedCase {
  const char* name;
  std::function<void()> call;
};

class RefusedOperation : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOperation, LeavesEveryPageCursorAndShapeAsTheyWere) {
  ScreenFixture screen;
  testing::fillPattern();
  display().setCursor(0, 3, 4);
  const DisplaySnapshot before = DisplaySnapshot::take();
  GetParam().call();
  EXPECT_TRUE(DisplaySnapshot::take() == before);
}

const std::string sixty(60, 'X');
const std::string eightyOneNoMark(81, 'X');

INSTANTIATE_TEST_SUITE_P(
    ScreenPrimitives, RefusedOperation,
    ::testing::Values(
        RefusedCase{"SetCursorColumn80", [] { setCursor(5, 80, 0); }},
        RefusedCase{"SetCursorRow25", [] { setCursor(25, 0, 0); }},
        RefusedCase{"SetCursorRowNegative", [] { setCursor(-1, 0, 0); }},
        RefusedCase{"SetCursorPage4", [] { setCursor(1, 1, 4); }},
        RefusedCase{"CenteredColour7", [] { writeCentered("ERROR&", 7, 7, 0); }},
        RefusedCase{"CenteredColourNegative", [] { writeCentered("ERROR&", -1, 7, 0); }},
        RefusedCase{"CenteredRow25", [] { writeCentered("ERROR&", 1, 25, 0); }},
        RefusedCase{"CenteredPage4", [] { writeCentered("ERROR&", 1, 7, 4); }},
        RefusedCase{"CenteredOnlyMark", [] { writeCentered("&", 1, 7, 0); }},
        RefusedCase{"CenteredNoMarkIn81", [] { writeCentered(eightyOneNoMark + "&", 1, 7, 0); }},
        RefusedCase{"TextAtSixtyFromColumn21", [] { writeTextAt(sixty + "&", 1, 3, 21, 0); }},
        RefusedCase{"TextAtColumn80", [] { writeTextAt("A&", 1, 3, 80, 0); }},
        RefusedCase{"TextAtColumnNegative", [] { writeTextAt("A&", 1, 3, -1, 0); }},
        RefusedCase{"TextAtColour7", [] { writeTextAt("A&", 7, 3, 0, 0); }},
        RefusedCase{"TextAtNoMark", [] { writeTextAt("ABC", 1, 3, 0, 0); }},
        RefusedCase{"CharsAtCount0", [] { writeCharsAt("A", 1, 0, 3, 0, 0); }},
        RefusedCase{"CharsAtColumnNegative", [] { writeCharsAt("A", 1, 1, 3, -1, 0); }},
        RefusedCase{"CharsAtPastColumn79", [] { writeCharsAt("AB", 1, 2, 3, 79, 0); }},
        RefusedCase{"CharsAtRow25", [] { writeCharsAt("A", 1, 1, 25, 0, 0); }},
        RefusedCase{"RecolourCount0", [] { recolourRun(0, 2, 3, 0, 0); }},
        RefusedCase{"RecolourColumn80", [] { recolourRun(1, 2, 3, 80, 0); }},
        RefusedCase{"RecolourPastColumn79", [] { recolourRun(2, 2, 3, 79, 0); }},
        RefusedCase{"RecolourColour7", [] { recolourRun(1, 7, 3, 0, 0); }},
        RefusedCase{"ClearColour7", [] { clearWindow(6, 10, 26, 53, 0, 7); }},
        RefusedCase{"ClearMoreLinesThanHeight", [] { clearWindow(6, 10, 26, 53, 6, 3); }},
        RefusedCase{"ClearNegativeLines", [] { clearWindow(6, 10, 26, 53, -1, 3); }},
        RefusedCase{"ClearTopBelowBottom", [] { clearWindow(10, 6, 26, 53, 0, 3); }},
        RefusedCase{"ClearBottom25", [] { clearWindow(6, 25, 26, 53, 0, 3); }},
        RefusedCase{"ClearRight80", [] { clearWindow(6, 10, 26, 80, 0, 3); }},
        RefusedCase{"ClearLeftPastRight", [] { clearWindow(6, 10, 54, 53, 0, 3); }},
        RefusedCase{"FrameOfTwoRows", [] { drawFrame(13, 14, 1, 72, 2, 0, 2); }},
        RefusedCase{"FrameOfTwoColumns", [] { drawFrame(13, 16, 1, 2, 2, 0, 2); }},
        RefusedCase{"FrameTop23", [] { drawFrame(23, 25, 1, 72, 2, 0, 2); }},
        RefusedCase{"FrameBottom25", [] { drawFrame(13, 25, 1, 72, 2, 0, 2); }},
        RefusedCase{"FrameLeft78", [] { drawFrame(13, 16, 78, 80, 2, 0, 2); }},
        RefusedCase{"FrameRight80", [] { drawFrame(13, 16, 1, 80, 2, 0, 2); }},
        RefusedCase{"FrameStyle0", [] { drawFrame(13, 16, 1, 72, 2, 0, 0); }},
        RefusedCase{"FrameStyle5", [] { drawFrame(13, 16, 1, 72, 2, 0, 5); }},
        RefusedCase{"FrameColour7", [] { drawFrame(13, 16, 1, 72, 7, 0, 2); }},
        RefusedCase{"FramePage4", [] { drawFrame(13, 16, 1, 72, 2, 4, 2); }},
        RefusedCase{"PokeCount0", [] { pokeText(5, 0, "12345", 0); }},
        RefusedCase{"CopyRegionOffScreen",
                    [] {
                      std::vector<std::uint8_t> buffer(4000, 0);
                      copyRegion(buffer.data(), 0, 25, 0, 79, 1, 0);
                    }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(ScreenPrimitives, GetCursorOfAnInvalidPageLeavesTheOutputsUnchanged) {
  ScreenFixture screen;
  std::int16_t row = 99;
  std::int16_t column = 77;
  getCursor(row, column, 4);
  EXPECT_EQ(row, 99);
  EXPECT_EQ(column, 77);
  setCursor(7, 9, 2);
  getCursor(row, column, 2);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 9);
}

// --- Writing text -----------------------------------------------------------------

struct CenteredCase {
  std::string text;
  int first;
  int last;
};

class WriteCentered : public ::testing::TestWithParam<CenteredCase> {};

TEST_P(WriteCentered, WritesTheTextAtItsColumnsAndLeavesTheCursorOnItsLastCharacter) {
  ScreenFixture screen;
  const CenteredCase& c = GetParam();
  writeCentered(c.text, 6, 7, 0);
  const std::string expected = c.text.substr(0, c.text.find('&'));
  EXPECT_EQ(rowText(7, c.first, c.last), expected);
  for (int col = c.first; col <= c.last; ++col) EXPECT_EQ(screenCell(7, col).attribute, 0xF0);
  if (c.first > 0) {
    EXPECT_EQ(screenCell(7, c.first - 1).attribute, 0x07);
  }
  if (c.last < 79) {
    EXPECT_EQ(screenCell(7, c.last + 1).attribute, 0x07);
  }
  EXPECT_EQ(testing::cursorOf(), std::make_pair(7, c.last));
}

INSTANTIATE_TEST_SUITE_P(ScreenPrimitives, WriteCentered,
                         ::testing::Values(CenteredCase{"ERROR&", 37, 41},
                                           CenteredCase{"REENTER VALUE&", 33, 45},
                                           CenteredCase{"INTEGER VALUE WAS EXPECTED&", 27, 52},
                                           CenteredCase{"REAL VALUE WAS EXPECTED&", 28, 50},
                                           CenteredCase{"AB&CD&", 39, 40},
                                           CenteredCase{std::string(80, 'W') + "&", 0, 79}));

TEST(ScreenPrimitives, WriteTextAtFillsToTheLastColumnAndNoFurther) {
  ScreenFixture screen;
  const std::string sixty(60, 'X');
  writeTextAt(sixty + "&", 3, 2, 20, 0);
  EXPECT_EQ(rowText(2, 20, 79), sixty);
  EXPECT_EQ(rowText(2, 0, 19), std::string(20, ' '));
  EXPECT_EQ(screenCell(2, 20).attribute, 0x70);
  EXPECT_EQ(screenCell(2, 19).attribute, 0x07);
  EXPECT_EQ(rowText(3), std::string(80, ' '));  // nothing wraps onto the next row
}

TEST(ScreenPrimitives, WritesGoToTheGivenPageOnly) {
  ScreenFixture screen;
  writeTextAt("PAGE2&", 2, 4, 10, 2);
  EXPECT_EQ(rowText(4, 10, 14, 2), "PAGE2");
  EXPECT_EQ(rowText(4, 10, 14, 0), "     ");
  EXPECT_EQ(testing::cursorOf(2), std::make_pair(4, 14));
  EXPECT_EQ(testing::cursorOf(0), std::make_pair(0, 0));
}

TEST(ScreenPrimitives, WriteCharsAtTakesItsCountAndNoEndMark) {
  ScreenFixture screen;
  writeCharsAt("A&B", 5, 3, 0, 77, 0);
  EXPECT_EQ(rowText(0, 77, 79), "A&B");
  EXPECT_EQ(screenCell(0, 78).attribute, 0x8F);
}

TEST(ScreenPrimitives, RecolourRunKeepsCharactersAndChangesAttributes) {
  ScreenFixture screen;
  testing::fillPattern();
  const DisplaySnapshot before = DisplaySnapshot::take();
  recolourRun(3, 2, 9, 40, 0);
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(screenCell(9, c).character, before.cells[0][9][c].character);
    const bool run = c >= 40 && c <= 42;
    EXPECT_EQ(screenCell(9, c).attribute, run ? 0x0F : before.cells[0][9][c].attribute) << c;
  }
  EXPECT_EQ(testing::cursorOf(), std::make_pair(9, 42));
}

// --- Frames -------------------------------------------------------------------------

TEST(ScreenPrimitives, DrawFrameOfTheProgressDisplay) {
  ScreenFixture screen;
  testing::fillPattern();
  const DisplaySnapshot before = DisplaySnapshot::take();
  drawFrame(13, 16, 1, 72, 2, 0, 2);
  auto is = [](int r, int c, std::uint8_t ch) {
    EXPECT_EQ(screenCell(r, c).character, ch) << r << "," << c;
    EXPECT_EQ(screenCell(r, c).attribute, 0x0F) << r << "," << c;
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
      EXPECT_EQ(screenCell(r, c).character, before.cells[0][r][c].character);
      EXPECT_EQ(screenCell(r, c).attribute, before.cells[0][r][c].attribute);
    }
  }
  EXPECT_EQ(testing::cursorOf(), std::make_pair(16, 72));
}

struct StyleCase {
  int style;
  std::array<std::uint8_t, 6> pieces;  // TL, H, TR, V, BL, BR
};

class FrameStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(FrameStyles, UseTheirSixCharacters) {
  ScreenFixture screen;
  const StyleCase& s = GetParam();
  drawFrame(0, 2, 0, 2, 1, 0, static_cast<std::int16_t>(s.style));
  EXPECT_EQ(screenCell(0, 0).character, s.pieces[0]);
  EXPECT_EQ(screenCell(0, 1).character, s.pieces[1]);
  EXPECT_EQ(screenCell(0, 2).character, s.pieces[2]);
  EXPECT_EQ(screenCell(1, 0).character, s.pieces[3]);
  EXPECT_EQ(screenCell(1, 2).character, s.pieces[3]);
  EXPECT_EQ(screenCell(2, 0).character, s.pieces[4]);
  EXPECT_EQ(screenCell(2, 1).character, s.pieces[1]);
  EXPECT_EQ(screenCell(2, 2).character, s.pieces[5]);
}

INSTANTIATE_TEST_SUITE_P(ScreenPrimitives, FrameStyles,
                         ::testing::Values(StyleCase{1, {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC}},
                                           StyleCase{2, {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}},
                                           StyleCase{3, {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD}},
                                           StyleCase{4, {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE}}));

TEST(ScreenPrimitives, DrawFrameDrawsInItsFixedOrder) {
  ScreenFixture screen;
  RecordingObserver observer;
  display().setObserver(&observer);
  drawFrame(2, 5, 10, 13, 1, 0, 1);
  const std::vector<std::pair<int, int>> expected = {
      {2, 10}, {2, 11}, {2, 12}, {2, 13},  // top
      {3, 10}, {3, 13}, {4, 10}, {4, 13},  // sides, left then right per row
      {5, 10}, {5, 11}, {5, 12}, {5, 13}};  // bottom
  EXPECT_EQ(observer.cells, expected);
}

// --- Windows and rectangles -------------------------------------------------------------

TEST(ScreenPrimitives, ClearWindowWithNoLinesBlanksTheWindowInTheColour) {
  ScreenFixture screen;
  testing::fillPattern();
  const DisplaySnapshot before = DisplaySnapshot::take();
  clearWindow(6, 10, 26, 53, 0, 3);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const bool inside = r >= 6 && r <= 10 && c >= 26 && c <= 53;
      const ScreenCell cell = screenCell(r, c);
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
  ScreenFixture screen;
  testing::fillPattern();
  const DisplaySnapshot before = DisplaySnapshot::take();
  clearWindow(2, 6, 10, 20, 2, 1);
  for (int r = 2; r <= 4; ++r)
    EXPECT_EQ(rowText(r, 10, 20), [&] {
      std::string s;
      for (int c = 10; c <= 20; ++c) s += static_cast<char>(before.cells[0][r + 2][c].character);
      return s;
    }());
  EXPECT_EQ(rowText(5, 10, 20), std::string(11, ' '));
  EXPECT_EQ(rowText(6, 10, 20), std::string(11, ' '));
  EXPECT_EQ(screenCell(6, 10).attribute, 0x07);
  EXPECT_EQ(screenCell(6, 9).character, before.cells[0][6][9].character);
  EXPECT_EQ(screenCell(7, 10).character, before.cells[0][7][10].character);
}

TEST(ScreenPrimitives, ClearWindowWithAsManyLinesAsRowsBlanksIt) {
  ScreenFixture screen;
  testing::fillPattern();
  clearWindow(0, 1, 0, 79, 2, 2);
  EXPECT_EQ(rowText(0), std::string(80, ' '));
  EXPECT_EQ(rowText(1), std::string(80, ' '));
  EXPECT_EQ(screenCell(1, 5).attribute, 0x0F);
}

TEST(ScreenPrimitives, CopyRegionSavesCharacterThenAttributeRowByRow) {
  ScreenFixture screen;
  display().putCell(0, 6, 26, {'a', 0x11});
  display().putCell(0, 6, 27, {'b', 0x22});
  display().putCell(0, 7, 26, {'c', 0x33});
  std::vector<std::uint8_t> buffer(2 * 5 * 28, 0);
  copyRegion(buffer.data(), 6, 10, 26, 53, 0, 0);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(buffer[1], 0x11);
  EXPECT_EQ(buffer[2], 'b');
  EXPECT_EQ(buffer[3], 0x22);
  EXPECT_EQ(buffer[56], 'c');
  EXPECT_EQ(buffer[57], 0x33);
  EXPECT_EQ(testing::cursorOf(), std::make_pair(10, 53));
}

TEST(ScreenPrimitives, CopyRegionSaveThenRestoreGivesTheScreenBackExactly) {
  ScreenFixture screen;
  testing::fillPattern();
  std::vector<std::uint8_t> buffer(2 * 25 * 80, 0);
  copyRegion(buffer.data(), 6, 10, 26, 53, 0, 0);
  const DisplaySnapshot saved = DisplaySnapshot::take();
  clearWindow(6, 10, 26, 53, 0, 3);
  writeCentered("ERROR&", 6, 7, 0);
  copyRegion(buffer.data(), 6, 10, 26, 53, 1, 0);
  DisplaySnapshot after = DisplaySnapshot::take();
  after.cursors = saved.cursors;  // the restore leaves the cursor on its last cell
  EXPECT_TRUE(after == saved);

  copyRegion(buffer.data(), 0, 24, 0, 79, 0, 0);
  clearScreen();
  copyRegion(buffer.data(), 0, 24, 0, 79, 1, 0);
  after = DisplaySnapshot::take();
  after.cursors = saved.cursors;
  EXPECT_TRUE(after == saved);
}

TEST(ScreenPrimitives, ClearScreenBlanksPageZeroAndHomesTheCursor) {
  ScreenFixture screen;
  testing::fillPattern();
  display().setCursor(0, 12, 40);
  clearScreen();
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(rowText(r), std::string(80, ' '));
    EXPECT_EQ(screenCell(r, 79).attribute, 0x07);
  }
  EXPECT_EQ(testing::cursorOf(), std::make_pair(0, 0));
  EXPECT_NE(display().cell(1, 0, 0).character, ' ');  // other pages keep theirs
}

// --- Cursor shape ----------------------------------------------------------------------

TEST(ScreenPrimitives, HideCursorReturnsTheShapeAndSetCursorShapePutsItBack) {
  ScreenFixture screen;
  std::uint16_t shape = 0;
  hideCursor(shape);
  EXPECT_EQ(shape, 0x0607);
  EXPECT_EQ(display().cursorShape(), 0x2000);
  setCursorShape(shape);
  EXPECT_EQ(display().cursorShape(), 0x0607);
}

// --- Direct video memory, count and erase ------------------------------------------------

TEST(ScreenPrimitives, PokeTextKeepsAttributesAndTheCursor) {
  ScreenFixture screen;
  writeTextAt("  .....READING&", 3, 5, 0, 0);
  display().setCursor(0, 20, 5);
  pokeText(5, 0, "12345", 5);
  EXPECT_EQ(rowText(5, 0, 6), "12345..");
  EXPECT_EQ(screenCell(5, 0).attribute, 0x70);
  EXPECT_EQ(testing::cursorOf(), std::make_pair(20, 5));
}

TEST(ScreenPrimitives, PokeTextRunsOnIntoTheNextRowAndStopsAtTheEndOfThePage) {
  ScreenFixture screen;
  pokeText(3, 78, "ABCD", 4);
  EXPECT_EQ(rowText(3, 78, 79), "AB");
  EXPECT_EQ(rowText(4, 0, 1), "CD");
  pokeText(24, 78, "WXYZ", 4);
  EXPECT_EQ(rowText(24, 78, 79), "WX");
  EXPECT_EQ(display().cell(1, 0, 0).character, ' ');
}

struct CountCase {
  std::int16_t value;
  const char* field;
};

class ShowCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ShowCount, WritesAFiveCharacterFieldAtColumnZero) {
  ScreenFixture screen;
  writeTextAt("ABCDEFG&", 1, 5, 0, 0);
  showCount(5, GetParam().value);
  EXPECT_EQ(rowText(5, 0, 6), std::string(GetParam().field) + "FG");
}

INSTANTIATE_TEST_SUITE_P(ScreenPrimitives, ShowCount,
                         ::testing::Values(CountCase{10, "   10"}, CountCase{150, "  150"},
                                           CountCase{0, "    0"}, CountCase{32767, "32767"},
                                           CountCase{-1234, "-1234"}, CountCase{-12345, "*****"}));

TEST(ScreenPrimitives, EraseToLineEndBlanksTheRestOfTheRowAndTheNextReadStaysThere) {
  ScreenFixture screen;
  testing::ConsoleFixture console("A\n", /*terminal=*/true);
  static const Layout prompt(R"(" ENTER A NUMBER: ")");
  writeConsole(prompt);  // no "\": a read would normally start a new line
  testing::fillPattern();
  eraseToLineEnd(12, 40);
  EXPECT_EQ(rowText(12, 40, 79), std::string(40, ' '));
  EXPECT_EQ(screenCell(12, 40).attribute, 0x07);
  EXPECT_EQ(screenCell(12, 79).attribute, 0x07);
  EXPECT_NE(rowText(12, 39, 39), " ");
  EXPECT_EQ(testing::cursorOf(), std::make_pair(12, 40));
  const std::string shown = console.io.out;
  std::array<char, 1> answer{};
  readConsole(Layout("A1"), answer);
  EXPECT_EQ(console.io.out, shown);  // no line end before the typed answer
  EXPECT_EQ(answer[0], 'A');
}

// --- Teletype and start-up highlight ---------------------------------------------------------

TEST(EmulatedDisplay, TeletypeActsOnCarriageReturnLineFeedAndBackspace) {
  ScreenFixture screen;
  display().setCursor(0, 3, 0);
  display().teletype("ABC\bX\rZ\n");
  EXPECT_EQ(rowText(3, 0, 3), "ZBX ");
  EXPECT_EQ(testing::cursorOf(), std::make_pair(4, 1));
  display().teletype(std::string_view("\x1b\x01\x00", 3));
  EXPECT_EQ(screenCell(4, 1).character, 0x1B);  // shown, not obeyed
  EXPECT_EQ(screenCell(4, 2).character, 0x01);
  EXPECT_EQ(screenCell(4, 3).character, 0x00);
}

TEST(EmulatedDisplay, TeletypeKeepsTheCellAttribute) {
  ScreenFixture screen;
  writeTextAt("    &", 3, 0, 0, 0);
  display().setCursor(0, 0, 0);
  display().teletype("AB");
  EXPECT_EQ(screenCell(0, 0).attribute, 0x70);
}

TEST(EmulatedDisplay, TeletypeWrapsAfterColumn79AndScrollsOnTheLastRow) {
  ScreenFixture screen;
  RecordingObserver observer;
  display().setObserver(&observer);
  display().setCursor(0, 23, 78);
  display().teletype("AB");
  EXPECT_EQ(testing::cursorOf(), std::make_pair(24, 0));
  display().putCell(0, 0, 0, {'T', 0x07});
  display().setCursor(0, 24, 79);
  display().teletype("C");
  EXPECT_EQ(observer.scrolls, 1);
  EXPECT_EQ(testing::cursorOf(), std::make_pair(24, 0));
  EXPECT_EQ(rowText(22, 78, 79), "AB");  // moved up by one
  EXPECT_EQ(rowText(23, 79, 79), "C");
  EXPECT_EQ(rowText(24), std::string(80, ' '));
  EXPECT_NE(rowText(0, 0, 0), "T");  // the top row left the screen
  display().teletype("\r\n");
  EXPECT_EQ(observer.scrolls, 2);
}

TEST(EmulatedDisplay, TeletypeBellSoundsTheSpeaker) {
  ScreenFixture screen;
  display().teletype("\a");
  ASSERT_EQ(screen.speaker.tones.size(), 1u);
  EXPECT_EQ(rowText(0, 0, 0), " ");
}

TEST(HighlightCommandLine, RepaintsTheRowAboveTheCursorKeepingItsCharacters) {
  ScreenFixture screen;
  testing::fillPattern();
  const DisplaySnapshot before = DisplaySnapshot::take();
  display().setCursor(0, 10, 5);
  highlightCommandLine();
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(screenCell(9, c).character, before.cells[0][9][c].character);
    EXPECT_EQ(screenCell(9, c).attribute, 0x0F);
    EXPECT_EQ(screenCell(10, c).attribute, before.cells[0][10][c].attribute);
    EXPECT_EQ(screenCell(8, c).attribute, before.cells[0][8][c].attribute);
  }
  EXPECT_EQ(testing::cursorOf(), std::make_pair(10, 5));
}

TEST(HighlightCommandLine, DoesNothingWithTheCursorOnRowZero) {
  ScreenFixture screen;
  testing::fillPattern();
  display().setCursor(0, 0, 7);
  const DisplaySnapshot before = DisplaySnapshot::take();
  highlightCommandLine();
  EXPECT_TRUE(DisplaySnapshot::take() == before);
}

}  // namespace
}  // namespace vnt
