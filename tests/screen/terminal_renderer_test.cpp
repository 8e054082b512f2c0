#include "screen/terminal_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "recordio/terminal_text.h"
#include "screen/screen_console.h"
#include "screen/screen_primitives.h"
#include "screen/terminal_probe.h"
#include "support/screen_snapshot.h"
#include "support/fake_console.h"
#include "support/fake_screen_services.h"

namespace vnt {
namespace {

class StringSink : public TerminalSink {
 public:
  void write(std::string_view bytes) override { out += bytes; }
  std::string take() {
    std::string s;
    s.swap(out);
    return s;
  }
  std::string out;
};

std::string cup(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

class Renderer : public ::testing::Test {
 protected:
  void start(TerminalGeometry geometry, bool utf8 = true) {
    renderer = std::make_unique<TerminalRenderer>(sink, screen.display(), geometry, utf8);
    const CursorPosition at = renderer->startCursor();
    screen.display().setCursor(0, at.row, at.column);
    screen.display().setObserver(renderer.get());
    screen.display().present();  // the first output sets the terminal's default colours
    sink.take();
  }

  testing::TestScreen test;
  Screen& screen = test.screen;
  StringSink sink;
  std::unique_ptr<TerminalRenderer> renderer;
};

// --- Attributes and glyphs -----------------------------------------------------------

struct AttributeCase {
  std::uint8_t attribute;
  const char* sequence;
};

class AttributeColours : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeColours, MapEveryForegroundAndBackground) {
  EXPECT_EQ(attributeSequence(GetParam().attribute), GetParam().sequence);
}

INSTANTIATE_TEST_SUITE_P(TerminalRenderer, AttributeColours,
                         ::testing::Values(AttributeCase{0x07, "\x1b[0m"},
                                           AttributeCase{0x00, "\x1b[0;30;40m"},
                                           AttributeCase{0x0F, "\x1b[0;97;40m"},
                                           AttributeCase{0x70, "\x1b[0;30;47m"},
                                           AttributeCase{0x87, "\x1b[0;37;40;5m"},
                                           AttributeCase{0x8F, "\x1b[0;97;40;5m"},
                                           AttributeCase{0xF0, "\x1b[0;30;47;5m"},
                                           AttributeCase{0x1E, "\x1b[0;93;44m"},
                                           AttributeCase{0x4A, "\x1b[0;92;41m"},
                                           AttributeCase{0x36, "\x1b[0;33;46m"}));

TEST(Cp437, GlyphsOfFramesControlBytesAndLetters) {
  EXPECT_EQ(cp437Glyph(0xDA), "┌");
  EXPECT_EQ(cp437Glyph(0xC4), "─");
  EXPECT_EQ(cp437Glyph(0xBC), "╝");
  EXPECT_EQ(cp437Glyph(0xD5), "╒");
  EXPECT_EQ(cp437Glyph(0x1B), "←");
  EXPECT_EQ(cp437Glyph(0x07), "•");
  EXPECT_EQ(cp437Glyph(0x00), " ");
  EXPECT_EQ(cp437Glyph(0x7F), "⌂");
  EXPECT_EQ(cp437Glyph(0x82), "é");
  EXPECT_EQ(cp437Glyph('A'), "A");
  EXPECT_EQ(cp437AsciiStandIn(0xDA), '+');
  EXPECT_EQ(cp437AsciiStandIn(0xC4), '-');
  EXPECT_EQ(cp437AsciiStandIn(0xCD), '=');
  EXPECT_EQ(cp437AsciiStandIn(0xB3), '|');
  EXPECT_EQ(cp437AsciiStandIn(0xBA), '|');
  EXPECT_EQ(cp437AsciiStandIn(0x1B), '?');
  EXPECT_EQ(cp437AsciiStandIn(0x82), 'e');
  EXPECT_EQ(cp437AsciiStandIn('z'), 'z');
}

TEST(Cp437, NoGlyphIsAControlByte) {
  for (int b = 0; b < 256; ++b) {
    for (char c : cp437Glyph(static_cast<std::uint8_t>(b)))
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << b;
    const char s = cp437AsciiStandIn(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(s >= 0x20 && s < 0x7F) << b;
  }
}

// --- Positioned output ---------------------------------------------------------------------

TEST_F(Renderer, PositionedTextIsPlacedColouredAndTheCursorFollows) {
  start({25, 80, 10, 0});
  sink.take();
  writeTextAt(screen, "AB&", 2, 3, 5, 0);
  EXPECT_EQ(sink.take(), cup(4, 6) + "\x1b[0;97;40mAB" + cup(4, 7) + "\x1b[0m");
}

TEST_F(Renderer, FramesAreBoxCharactersOrAsciiStandIns) {
  start({25, 80, 24, 0});
  drawFrame(screen, 0, 2, 0, 3, 1, 0, 2);
  const std::string utf8 = sink.take();
  EXPECT_NE(utf8.find("┌──┐"), std::string::npos);
  EXPECT_NE(utf8.find("└──┘"), std::string::npos);
  EXPECT_NE(utf8.find("│"), std::string::npos);

  renderer.reset();
  screen.display().setObserver(nullptr);
  start({25, 80, 24, 0}, /*utf8=*/false);
  drawFrame(screen, 0, 2, 0, 3, 1, 0, 1);
  const std::string ascii = sink.take();
  EXPECT_NE(ascii.find("+==+"), std::string::npos);
  EXPECT_NE(ascii.find("|"), std::string::npos);
}

TEST_F(Renderer, ALargerTerminalShowsTheScreenOnTheRowsEndingAtTheCursor) {
  start({40, 120, 39, 0});
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(24, 0));
  sink.take();
  writeTextAt(screen, "X&", 1, 0, 0, 0);
  EXPECT_TRUE(sink.take().starts_with(cup(16, 1) + "X"));
}

TEST_F(Renderer, TheCursorRowAtStartIsKeptInAScreenThatHasNotScrolledYet) {
  start({40, 120, 6, 3});
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(6, 3));
  sink.take();
  writeTextAt(screen, "X&", 1, 24, 0, 0);
  EXPECT_TRUE(sink.take().starts_with(cup(25, 1) + "X"));
}

TEST_F(Renderer, ATerminalOf24RowsShowsAllRowsButTheTopOne) {
  start({24, 80, 23, 0});
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(24, 0));
  writeTextAt(screen, "X&", 1, 5, 0, 0);
  EXPECT_TRUE(sink.take().starts_with(cup(5, 1) + "X"));
  writeTextAt(screen, "HIDDEN&", 1, 0, 0, 0);
  EXPECT_EQ(sink.take().find("HIDDEN"), std::string::npos);
  // Teletype output scrolls from the bottom row, the terminal's last.
  screen.display().setCursor(0, 24, 0);
  screen.display().teletype("\r\nA");
  screen.display().present();
  EXPECT_EQ(sink.take(), cup(24, 1) + "\n\rA");
  // The progress display's whole screen: emulated row 1 on the top row.
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  sink.take();
  clearScreen(screen);
  writeTextAt(screen, "READING&", 1, 5, 11, 0);
  EXPECT_NE(sink.take().find(cup(5, 12) + "READING"), std::string::npos);
}

TEST_F(Renderer, TeletypeScrollingMovesTheScreenDownTheTerminalUntilItsLastRow) {
  start({27, 80, 24, 0});
  sink.take();
  screen.display().teletype("A\r\n");
  screen.display().present();
  EXPECT_EQ(sink.take(), "A\n\r");
  writeTextAt(screen, "X&", 1, 0, 0, 0);  // emulated row 0 is now terminal row 2 (1-based)
  EXPECT_TRUE(sink.take().starts_with(cup(2, 1) + "X"));
  screen.display().setCursor(0, 24, 0);
  screen.display().teletype("\r\nB\r\n");
  writeTextAt(screen, "Y&", 1, 0, 0, 0);
  EXPECT_EQ(sink.take().find(cup(3, 1)) != std::string::npos, true);
  // The terminal is at its last row now: it scrolls with the screen.
  screen.display().setCursor(0, 24, 0);
  screen.display().teletype("\r\n\r\n");
  writeTextAt(screen, "Z&", 1, 0, 0, 0);
  EXPECT_NE(sink.take().find(cup(3, 1)), std::string::npos);
}

TEST_F(Renderer, ConsoleTextIsWrittenAsAStreamAndLineEndsAsLineEnds) {
  start({25, 80, 3, 0});
  sink.take();
  screen.display().teletype(" HELLO\r\n WORLD");
  screen.display().present();
  EXPECT_EQ(sink.take(), " HELLO\r\n WORLD");
}

TEST_F(Renderer, HiddenCursorShapeHidesTheCursor) {
  start({25, 80, 3, 0});
  sink.take();
  std::uint16_t shape = 0;
  hideCursor(screen, shape);
  EXPECT_EQ(sink.take(), "\x1b[?25l");
  setCursorShape(screen, shape);
  EXPECT_EQ(sink.take(), "\x1b[?25h");
}

TEST_F(Renderer, HighlightCommandLineLeavesTheTerminalAlone) {
  start({25, 80, 10, 0});
  sink.take();
  highlightCommandLine(screen);
  EXPECT_EQ(sink.take(), "");
  EXPECT_EQ(screen.cell(9, 0).attribute, 0x0F);
}

// --- Saved rectangles and the alternate screen ----------------------------------------------

TEST_F(Renderer, WholeScreenSaveUsesTheAlternateScreenAndRestoreLeavesIt) {
  std::vector<bool> changes;
  start({30, 100, 29, 0});
  renderer->onAlternateScreenChange([&](bool on) { changes.push_back(on); });
  screen.display().teletype("DIALOGUE");
  screen.display().present();
  sink.take();
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  const std::string entering = sink.take();
  EXPECT_NE(entering.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(entering.find(cup(25, 1) + "DIALOGUE"), std::string::npos);  // top left now
  clearScreen(screen);
  writeTextAt(screen, "FRAME&", 2, 13, 1, 0);
  EXPECT_NE(sink.take().find(cup(14, 2)), std::string::npos);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 1, 0);
  setCursor(screen, 24, 8, 0);
  const std::string leaving = sink.take();
  // The normal screen comes back as it was; nothing is painted over it.
  EXPECT_EQ(leaving, "\x1b[?1049l" + cup(30, 80) + cup(30, 9));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  writeTextAt(screen, "Q&", 1, 0, 0, 0);
  EXPECT_TRUE(sink.take().starts_with(cup(6, 1) + "Q"));  // the normal screen's rows again
}

TEST_F(Renderer, SavingCellsTheProgramHasNotDrawnUsesTheAlternateScreen) {
  start({25, 80, 20, 0});
  sink.take();
  std::vector<std::uint8_t> buffer(280);
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 0, 0);
  EXPECT_NE(sink.take().find("\x1b[?1049h"), std::string::npos);
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 1, 0);
  EXPECT_NE(sink.take().find("\x1b[?1049l"), std::string::npos);
}

// Also over cells the program drew: leaving the alternate screen gives back
// exactly what the terminal shows, whatever happened to it meanwhile, so
// nothing is painted back over the normal screen.
TEST_F(Renderer, SavingCellsTheProgramHasDrawnUsesTheAlternateScreenToo) {
  start({25, 80, 0, 0});
  for (int i = 0; i < 24; ++i) screen.display().teletype(std::string(80, '.'));
  screen.display().present();
  sink.take();
  std::vector<std::uint8_t> buffer(280);
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 0, 0);
  const std::string entering = sink.take();
  EXPECT_NE(entering.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(entering.find(std::string(80, '.')), std::string::npos);  // the screen as it is
  clearWindow(screen, 6, 10, 26, 53, 0, 3);
  EXPECT_NE(sink.take().find("\x1b[0;30;47m"), std::string::npos);  // the box
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 1, 0);
  const std::string leaving = sink.take();
  EXPECT_NE(leaving.find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(leaving.find('.'), std::string::npos);
}

TEST_F(Renderer, RestoreTerminalLeavesTheAlternateScreenWithDefaultColoursAndACursor) {
  start({25, 80, 5, 0});
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  std::uint16_t shape = 0;
  hideCursor(screen, shape);
  writeTextAt(screen, "X&", 3, 0, 0, 0);
  sink.take();
  renderer->restoreTerminal();
  EXPECT_EQ(sink.take(), "\x1b[?1049l\x1b[0m\x1b[?25h");
}

// --- A terminal that changes ------------------------------------------------------------------

// The changes and measurements a test sets.
class FakeWatch : public TerminalWatch {
 public:
  TerminalChanges takeChanges() override { return std::exchange(changes, {}); }
  TerminalGeometry measure() override {
    ++measures;
    return now;
  }
  TerminalChanges changes;
  TerminalGeometry now;
  int measures = 0;
};

class ChangingTerminal : public Renderer {
 protected:
  void start(TerminalGeometry geometry) {
    Renderer::start(geometry);
    renderer->watch(&watch);
    renderer->onTooSmall([this] { ++tooSmall; });
  }
  void resize(TerminalGeometry now) {
    watch.now = now;
    watch.changes.resized = true;
  }
  // After a stop that gave the terminal back.
  void continueAt(TerminalGeometry now) {
    watch.now = now;
    watch.changes.continued = true;
    watch.changes.givenBack = true;
  }
  FakeWatch watch;
  int tooSmall = 0;
};

TEST_F(ChangingTerminal, AfterAResizeTheRowsAreMappedFromTheCursorAgain) {
  start({25, 80, 24, 0});
  screen.display().teletype(" PROMPT: ");
  screen.display().present();
  sink.take();
  // Taller: the terminal pulled five earlier lines back; the cursor row moved.
  resize({30, 80, 29, 9});
  writeTextAt(screen, "X&", 1, 0, 0, 0);
  EXPECT_TRUE(sink.take().starts_with(cup(6, 1) + "X"));
  EXPECT_EQ(watch.measures, 1);
  writeTextAt(screen, "Y&", 1, 1, 0, 0);
  EXPECT_EQ(watch.measures, 1);  // measured once per change
}

TEST_F(ChangingTerminal, AResizeWhileALineIsTypedWaitsForTheLine) {
  start({25, 80, 24, 0});
  renderer->waitingForInput(true);
  resize({30, 80, 29, 0});
  renderer->catchUp();
  EXPECT_EQ(watch.measures, 0);
  renderer->waitingForInput(false);
  renderer->catchUp();
  EXPECT_EQ(watch.measures, 1);
}

TEST_F(ChangingTerminal, ASmallerTerminalIsScrolledSoThatTheScreenEndsOnItsLastRow) {
  start({40, 80, 10, 9});  // the program started near the top of a tall terminal
  screen.display().teletype("PROMPT: ");
  screen.display().present();
  sink.take();
  // 24 rows; the cursor row stayed, with emulated row 24 far below the
  // terminal: its lines go up until emulated row 10 is on terminal row 9.
  resize({24, 80, 10, 8});
  renderer->catchUp();
  EXPECT_EQ(sink.take(), cup(24, 1) + "\n");
  writeTextAt(screen, "X&", 1, 10, 0, 0);
  EXPECT_TRUE(sink.take().starts_with(cup(10, 1) + "X"));
}

TEST_F(ChangingTerminal, ContinuedAfterTheShellWroteTheLineIsGivenAgain) {
  start({25, 80, 24, 0});
  screen.display().teletype(" ANSWER: ");
  screen.display().present();
  sink.take();
  // fg: the shell's lines after the prompt, the cursor at the start of a
  // fresh line on the last row.
  continueAt({25, 80, 24, 0});
  renderer->catchUp();
  EXPECT_EQ(sink.take(), "\x1b[0m ANSWER: ");
  // The rows above are the shell's now: an error box there goes on the
  // alternate screen, and comes back off it.
  std::vector<std::uint8_t> buffer(280);
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 0, 0);
  EXPECT_NE(sink.take().find("\x1b[?1049h"), std::string::npos);
  copyRegion(screen, buffer.data(), 6, 10, 26, 53, 1, 0);
  EXPECT_NE(sink.take().find("\x1b[?1049l"), std::string::npos);
}

TEST_F(ChangingTerminal, ContinuedBelowTheLinesPlaceTheTerminalIsMovedUp) {
  // A program started on row 10: after fg the cursor is four rows lower
  // than its line's place; the terminal's lines move up until it is there.
  start({25, 80, 10, 0});
  screen.display().teletype(" ANSWER: ");
  screen.display().present();
  sink.take();
  continueAt({25, 80, 14, 0});
  renderer->catchUp();
  EXPECT_EQ(sink.take(), cup(25, 1) + "\n\n\n\n" + cup(11, 1) + "\x1b[0m ANSWER: ");
}

TEST_F(ChangingTerminal, ContinuedWhereTheCursorWasNothingIsWrittenAgain) {
  start({25, 80, 10, 0});
  screen.display().teletype(" ANSWER: ");
  screen.display().present();
  sink.take();
  continueAt({25, 80, 10, 9});
  renderer->catchUp();
  EXPECT_EQ(sink.take(), "");
}

TEST_F(ChangingTerminal, ContinuedDuringTheDisplayItIsEnteredAndDrawnAgainAndTheNormalScreenMeasured) {
  start({25, 80, 24, 0});
  screen.display().teletype(" DIALOGUE");
  screen.display().present();
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  clearScreen(screen);
  std::uint16_t shape = 0;
  hideCursor(screen, shape);
  writeTextAt(screen, "FRAME&", 2, 13, 1, 0);
  sink.take();
  // The stop left the alternate screen and showed the cursor.
  continueAt({25, 80, 12, 0});
  writeTextAt(screen, "BAR&", 3, 14, 12, 0);
  const std::string again = sink.take();
  EXPECT_TRUE(again.starts_with("\x1b[?1049h\x1b[0m\x1b[H\x1b[2J")) << again;
  EXPECT_NE(again.find(cup(14, 2) + "\x1b[0;97;40mFRAME"), std::string::npos) << again;
  EXPECT_NE(again.find("\x1b[?25l"), std::string::npos) << again;
  // Leaving it, the normal screen is measured: the shell wrote after the
  // line, which is given again.
  watch.now = {25, 80, 24, 0};
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 1, 0);
  EXPECT_EQ(watch.measures, 2);
  EXPECT_TRUE(sink.take().starts_with("\x1b[?1049l DIALOGUE"));
  setCursor(screen, 24, 9, 0);
  setCursorShape(screen, shape);
  EXPECT_EQ(sink.take(), cup(25, 10) + "\x1b[?25h");
}

TEST_F(ChangingTerminal, ContinuedAfterAStopThatCouldNotBeCaughtTheDisplayIsOnlyDrawnAgain) {
  start({25, 80, 24, 0});
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  writeTextAt(screen, "FRAME&", 2, 13, 1, 0);
  sink.take();
  watch.now = {25, 80, 24, 0};
  watch.changes.continued = true;  // SIGSTOP: the terminal was left as it was
  renderer->catchUp();
  const std::string again = sink.take();
  EXPECT_EQ(again.find("\x1b[?1049h"), std::string::npos) << again;
  EXPECT_TRUE(again.starts_with("\x1b[H\x1b[2J")) << again;
}

TEST_F(ChangingTerminal, TooSmallTheRendererDetachesOnceAndTheAlternateScreenIsLeft) {
  start({25, 80, 10, 0});
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  sink.take();
  resize({20, 60, 19, 0});
  writeTextAt(screen, "X&", 1, 5, 0, 0);
  EXPECT_EQ(sink.take(), "\x1b[?1049l");
  EXPECT_TRUE(renderer->detached());
  EXPECT_EQ(tooSmall, 1);
  writeTextAt(screen, "Y&", 1, 5, 0, 0);
  EXPECT_EQ(sink.take(), "");
}

// --- The console through the screen -------------------------------------------------------

class PositionedConsole : public Renderer {
 protected:
  void open(bool inputIsTerminal, std::string typed = {}) {
    start({25, 80, 2, 0});
    io = std::make_unique<testing::FakeConsoleIo>(std::move(typed), inputIsTerminal);
    console = std::make_unique<ScreenConsoleIo>(*io, screen.display(), ScreenOutputMode::positioned, renderer.get(),
                                                true, true);
    sink.take();
  }
  std::unique_ptr<testing::FakeConsoleIo> io;
  std::unique_ptr<ScreenConsoleIo> console;
};

TEST_F(PositionedConsole, DataBytesNeverReachTheTerminalAsControlSequences) {
  open(false);
  console->writeOut(std::string_view(" ID\x1b[2J\x9b" "31m\x07\x0c\x08 \r\n", 16));
  const std::string out = sink.take();
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(out.find('\x9b'), std::string::npos);
  EXPECT_NE(out.find(" ID←[2J¢31m"), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);  // the bell goes to the speaker
  ASSERT_EQ(test.speaker.tones.size(), 1u);
  EXPECT_EQ(testing::rowText(screen.display(), 2, 0, 3), " ID\x1b");
}

TEST_F(PositionedConsole, ATypedLineIsOnTheScreenWithoutBeingWrittenAgain) {
  open(true, "SAMPLE\n");
  console->writeOut(" NAME: ");
  sink.take();
  std::string line;
  ASSERT_TRUE(console->readLine(line, 132));
  EXPECT_EQ(line, "SAMPLE\n");
  EXPECT_EQ(testing::rowText(screen.display(), 2, 0, 12), " NAME: SAMPLE");
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(3, 0));
  EXPECT_EQ(sink.take(), "");
}

TEST_F(PositionedConsole, TypedControlBytesArePaintedOverWithTheirGlyphs) {
  open(true, "A\x01Z\n");
  std::string line;
  ASSERT_TRUE(console->readLine(line, 132));
  EXPECT_NE(sink.take().find(cup(3, 1) + "A☺Z"), std::string::npos);
}

TEST_F(PositionedConsole, LinesTypedAheadAreReadFirstAndShown) {
  open(true, "ED\n");
  console->keepTypedAhead("7\nREST");
  console->writeOut(" NUMBER: ");
  sink.take();
  std::string line;
  ASSERT_TRUE(console->readLine(line, 132));
  EXPECT_EQ(line, "7\n");
  // The terminal echoed it before the question was there: shown after it.
  EXPECT_EQ(sink.take(), "7\r\n");
  console->writeOut(" NAME: ");
  sink.take();
  ASSERT_TRUE(console->readLine(line, 132));
  EXPECT_EQ(line, "RESTED\n");
  // The start is shown, the terminal echoes the rest.
  EXPECT_EQ(io->out, "REST");
  EXPECT_EQ(sink.take(), "");
  EXPECT_EQ(testing::rowText(screen.display(), 3, 0, 12), " NAME: RESTED");
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(4, 0));
  ASSERT_FALSE(console->readLine(line, 132));
}

TEST_F(PositionedConsole, ALineReadFromAFileIsShownAsTyped) {
  open(false, "42\n");
  std::string line;
  ASSERT_TRUE(console->readLine(line, 132));
  EXPECT_EQ(sink.take(), "42\r\n");
}

TEST_F(PositionedConsole, StandardErrorGoesOutUnchangedAfterTheNormalScreenIsBack) {
  open(false);
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  sink.take();
  console->writeErr("REPORT\n");
  EXPECT_EQ(sink.take(), "\x1b[?1049l");
  EXPECT_EQ(io->err, "REPORT\n");
  // The terminal no longer shows the display: what follows is plain text.
  console->writeOut("\r\nEND\x1b");
  writeTextAt(screen, "NOT SHOWN&", 2, 5, 5, 0);
  EXPECT_EQ(io->out, "\r\nEND←");
  EXPECT_EQ(sink.take(), "");
}

TEST_F(PositionedConsole, TheErrorDevicesCharactersAreShownNotObeyed) {
  open(false);
  console->writeErr("\r\n");
  console->writeErrCharacters("ID\x1b]2;X\x07");
  EXPECT_EQ(io->err, "\r\nID←]2;X•");
  EXPECT_EQ(testing::rowText(screen.display(), 3, 0, 1), "ID");
}

TEST(ScreenConsole, StandardErrorThatIsNoTerminalGetsExactBytesAndLeavesTheDisplayUp) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  StringSink sink;
  TerminalRenderer renderer(sink, screen.display(), {25, 80, 2, 0}, true);
  screen.display().setObserver(&renderer);
  testing::FakeConsoleIo io;
  ScreenConsoleIo console(io, screen.display(), ScreenOutputMode::positioned, &renderer, true,
                          /*errorIsTerminal=*/false);
  std::vector<std::uint8_t> buffer(4000);
  copyRegion(screen, buffer.data(), 0, 24, 0, 79, 0, 0);
  sink.take();
  console.writeErr("\r\n");
  console.writeErrCharacters("ID\x1b[2J");
  EXPECT_EQ(io.err, "\r\nID\x1b[2J");
  EXPECT_EQ(sink.take(), "");
  EXPECT_TRUE(renderer.onAlternateScreen());
  screen.display().setObserver(nullptr);
}

// --- Plain and stream modes ------------------------------------------------------------------

TEST(ScreenConsole, WhenOutputIsNotATerminalOnlyTheConsoleBytesAreWritten) {
  testing::TestScreen test;
  Screen& screen = test.screen;
  testing::FakeConsoleIo io("7\n");
  ScreenConsoleIo console(io, screen.display(), ScreenOutputMode::plain, nullptr, true, false);
  const std::string bytes(" DATA \x1b[31m\r\n PROMPT: ");
  console.writeOut(bytes);
  std::string line;
  ASSERT_TRUE(console.readLine(line, 132));
  EXPECT_EQ(io.out, bytes);
  EXPECT_EQ(testing::rowText(screen.display(), 1, 0, 9), " PROMPT: 7");
  EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(2, 0));
}

TEST(ScreenConsole, TerminalSafeTextKeepsLineControlAndShowsEverythingElse) {
  EXPECT_EQ(terminalSafeText(std::string_view("A\r\n\b\x1b[1m\x07\x00\xC4", 11), true),
            "A\r\n\b←[1m ─");
  EXPECT_EQ(terminalSafeText("\x1b\xC9", false), "?+");
}

TEST(ScreenConsole, RecordCharactersAreNeverObeyed) {
  // Characters of a console record (an identifier, a typed name) that hold
  // control bytes: a pipe gets the bytes, a terminal and the emulated screen
  // get their glyphs, and the cursor does not move back or down.
  const std::string text("A\r\b\x1b[2J\n\x07Z");
  for (const ScreenOutputMode mode : {ScreenOutputMode::plain, ScreenOutputMode::stream}) {
    testing::TestScreen test;
    Screen& screen = test.screen;
    testing::FakeConsoleIo io;
    ScreenConsoleIo console(io, screen.display(), mode, nullptr, true, false);
    console.writeOutCharacters(text);
    EXPECT_EQ(io.out, mode == ScreenOutputMode::plain ? text : "A♪◘←[2J◙•Z");
    EXPECT_EQ(testing::cursorOf(screen.display()), std::make_pair(0, 10));
    EXPECT_EQ(screen.cell(0, 1).character, 0x0D);
  }
}

TEST_F(PositionedConsole, RecordCharactersArePaintedAsGlyphs) {
  open(false);
  console->writeOutCharacters("A\x1b[2J\nZ");
  const std::string painted = sink.take();
  EXPECT_NE(painted.find("A←[2J◙Z"), std::string::npos) << painted;
  EXPECT_EQ(painted.find("\x1b[2J"), std::string::npos);
}

TEST(TerminalProbe, KeysTypedBeforeTheAnswerAreKept) {
  std::string bytes = "2\nSAM\x1b[7;3RPLE";
  const auto at = takeCursorReport(bytes);
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(at->row, 6);
  EXPECT_EQ(at->column, 2);
  EXPECT_EQ(bytes, "2\nSAMPLE");
  std::string typed = "\x1b[A";  // an arrow key is no answer
  EXPECT_FALSE(takeCursorReport(typed).has_value());
  EXPECT_EQ(typed, "\x1b[A");
}

TEST(TerminalProbe, CursorReports) {
  EXPECT_EQ(parseCursorReport("\x1b[12;5R")->row, 11);
  EXPECT_EQ(parseCursorReport("\x1b[12;5R")->column, 4);
  EXPECT_EQ(parseCursorReport("typed\x1b[3;1R")->row, 2);
  EXPECT_EQ(parseCursorReport("\x1b[1;1R\x1b[9;9R")->row, 8);
  EXPECT_FALSE(parseCursorReport("\x1b[R").has_value());
  EXPECT_FALSE(parseCursorReport("\x1b[0;5R").has_value());
  EXPECT_FALSE(parseCursorReport("\x1b[12;5").has_value());
  EXPECT_FALSE(parseCursorReport("").has_value());
}

}  // namespace
}  // namespace vnt
