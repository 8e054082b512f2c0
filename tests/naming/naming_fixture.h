// Shared pieces of the naming tests: a console transcript, a speaker that
// notes where in the transcript each tone sounded, and the in-memory file
// system.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "naming/file_names.h"
#include "screen/screen_state.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/dialogue_texts.h"
#include "support/fake_screen_services.h"

namespace vnt::testing {

// Timer divisors of the tones the program uses.
constexpr std::uint32_t warningDivisor = warningBeepDivisor;
constexpr std::uint32_t alarmHighDivisor = 1331000 / 500;
constexpr std::uint32_t alarmLowDivisor = 1331000 / 100;

struct Tone {
  std::uint32_t divisor;
  std::int32_t duration;
  std::size_t outputSoFar;  // bytes on standard output when it sounded
  bool operator==(const Tone&) const = default;
};

class ToneLog : public Speaker {
 public:
  explicit ToneLog(const std::string& out) : out_(out) {}
  void sound(std::uint32_t divisor, std::int32_t duration) override {
    tones.push_back({divisor, duration, out_.size()});
  }
  std::vector<Tone> tones;

 private:
  const std::string& out_;
};

// Console, screen services and file names all at their start state, with the
// speaker and the in-memory file system installed.
class NamingTest : public ::testing::Test {
 protected:
  // The console is a terminal unless a test says otherwise, so transcripts
  // show the line ends a keyboard dialogue gets.
  explicit NamingTest(bool terminal = true)
      : console("", terminal), speaker(console.io.out), files(fileSystem.fs) {
    resetScreen();
    installSpeaker(speaker);
  }
  ~NamingTest() override { resetScreen(); }

  void type(const std::string& lines) { console.io.type(lines); }
  const std::string& out() const { return console.io.out; }

  // Only the warning beeps.
  std::vector<Tone> warningBeeps() const {
    std::vector<Tone> found;
    for (const Tone& t : speaker.tones) {
      if (t.divisor == warningDivisor) found.push_back(t);
    }
    return found;
  }

  ConsoleFixture console;
  ToneLog speaker;
  FakeOsFixture fileSystem;  // after the console, which resets the record layer
  FakeOsFiles& files;
};

inline Name nameOf(std::string_view text) { return fixedField<32>(text); }

inline std::string asText(const Name& name) { return std::string(name.data(), name.size()); }

}  // namespace vnt::testing
