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
#include "support/test_run.h"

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

// A run of its own on the in-memory file system, with the speaker that notes
// where each tone sounded.
class NamingTest : public ::testing::Test {
 protected:
  // The console is a terminal unless a test says otherwise, so transcripts
  // show the line ends a keyboard dialogue gets.
  explicit NamingTest(bool terminal = true) : run("", terminal), speaker(run.io.out), files(run.fs) {
    run.screen.useSpeaker(speaker);
  }

  RunContext& context() { return *context_; }
  Screen& screen() { return run.screen; }
  void type(const std::string& lines) { run.io.type(lines); }
  const std::string& out() const { return run.io.out; }

  // Only the warning beeps.
  std::vector<Tone> warningBeeps() const {
    std::vector<Tone> found;
    for (const Tone& t : speaker.tones) {
      if (t.divisor == warningDivisor) found.push_back(t);
    }
    return found;
  }

  TestRun run;
  ToneLog speaker;
  FakeOsFiles& files;
  // The context the naming operations are given (a test may put one of its
  // own in place).
  RunContext* context_ = &run.context;
};

inline Name nameOf(std::string_view text) { return fixedField<32>(text); }

inline std::string asText(const Name& name) { return std::string(name.data(), name.size()); }

}  // namespace vnt::testing
