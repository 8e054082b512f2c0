#include "screen/screen_session.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string_view>

#include "recordio/console.h"
#include "recordio/interruption.h"
#include "recordio/terminal_text.h"
#include "screen/emulated_display.h"
#include "screen/terminal_probe.h"
#include "screen/terminal_restore.h"

namespace vnt {

namespace {
constexpr char smallTerminalNotice[] =
    "vntconv: the terminal is smaller than 80 x 24; screen displays are left out\n";

// A terminal that cannot move its cursor (TERM dumb, or no TERM at all) is
// sent no escape sequence whatever.
bool terminalTakesEscapes() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

}  // namespace

// The terminal on standard output, as its signals tell of its changes; keys
// typed meanwhile that measuring it takes are handed on.
class SignalledTerminal : public TerminalWatch {
 public:
  explicit SignalledTerminal(std::function<void(std::string_view)> typedAhead)
      : typedAhead_(std::move(typedAhead)) {}
  TerminalChanges takeChanges() override {
    return {takeTerminalResized(), takeProgramContinued(), takeTerminalGivenBack()};
  }
  TerminalGeometry measure() override {
    const TerminalMeasure now = measureTerminal(STDOUT_FILENO);
    if (!now.typedAhead.empty()) typedAhead_(now.typedAhead);
    return now.geometry;
  }

 private:
  std::function<void(std::string_view)> typedAhead_;
};

ScreenSession::ScreenSession(StandardConsoleIo& standard) : standard_(standard) {
  const bool utf8 = localeIsUtf8();
  const bool terminal = standard.outputIsTerminal() && isatty(STDOUT_FILENO) == 1;
  if (!terminal) {
    console_ = std::make_unique<ScreenConsoleIo>(standard, screen_.display(), ScreenOutputMode::plain, nullptr,
                                                 utf8, standard.errorIsTerminal());
    return;
  }
  const bool escapes = terminalTakesEscapes();
  if (escapes) armTerminalRestore(STDOUT_FILENO);
  TerminalMeasure measure;
  if (escapes) measure = measureTerminal(STDOUT_FILENO);
  const TerminalGeometry& geometry = measure.geometry;
  if (!escapes) {
    // Typed lines and their echo stay as the terminal gives them.
    mode_ = ScreenOutputMode::stream;
  } else {
    // Also on a terminal too small for the screen: the renderer waits,
    // detached, until the terminal is made large enough.
    mode_ = ScreenOutputMode::positioned;
    sink_ = std::make_unique<StandardOutputSink>(standard);
    renderer_ = std::make_unique<TerminalRenderer>(*sink_, screen_.display(), geometry, utf8);
    renderer_->onAlternateScreenChange(setTerminalOnAlternateScreen);
    renderer_->onTooSmall([this] { standard_.writeErr(smallTerminalNotice); });
    renderer_->onContinuedWhileTooSmall([this] {
      if (console_) console_->showLineAgain();
    });
    watch_ = std::make_unique<SignalledTerminal>([this](std::string_view bytes) {
      if (console_) console_->keepTypedAhead(bytes);
    });
    renderer_->watch(watch_.get());
    watchTerminalChanges();
    // A change while the program waits for a typed line or a pipe: the
    // prompt comes back, the display is drawn again, at once.
    standard_.setWaitHook(waitHook());
    const CursorPosition start = renderer_->startCursor();
    screen_.display().setCursor(0, start.row, start.column);
    screen_.display().setObserver(renderer_.get());
    if (!TerminalRenderer::canShow(geometry)) {
      renderer_->startTooSmall();
      standard.writeErr(smallTerminalNotice);
    }
  }
  clock_ = std::make_unique<RealClock>();
  speaker_ = std::make_unique<TerminalSpeaker>([this] {
    if (renderer_) renderer_->present();
    standard_.writeOut("\a");
    standard_.flush();
  });
  screen_.useClock(*clock_);
  screen_.useSpeaker(*speaker_);
  console_ = std::make_unique<ScreenConsoleIo>(standard, screen_.display(), mode_, renderer_.get(), utf8,
                                               standard.errorIsTerminal());
  console_->keepTypedAhead(measure.typedAhead);
}

std::function<void()> ScreenSession::waitHook() {
  if (!renderer_) return {};
  return [this] {
    renderer_->catchUp();
    renderer_->present();
  };
}

ScreenSession::~ScreenSession() {
  standard_.setWaitHook(nullptr);
  if (renderer_) {
    renderer_->present();
    renderer_->restoreTerminal();
  }
  standard_.flush();
  screen_.display().setObserver(nullptr);
  disarmTerminalRestore();
}

}  // namespace vnt
