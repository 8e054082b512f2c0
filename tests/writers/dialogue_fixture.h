// A writer's dialogue on a pipe, for tests of its console bytes: typed lines
// come from a string, and the transcript is what standard output received,
// with "<BEEP>" where the warning beep sounded (so that a test sees that the
// beep comes before its message). The screen runs on the fake clock: the
// error box of a refused number takes no time.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "screen/clock_and_speaker.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/fake_screen_services.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {

inline constexpr const char* beepMark = "<BEEP>";

class DialogueFixture {
 public:
  explicit DialogueFixture(std::string typed) : console_(std::move(typed)), marker_(console_.io) {
    installSpeaker(marker_);
  }

  const std::string& transcript() const { return console_.io.out; }
  int beeps() const { return marker_.beeps; }
  FakeOsFiles& files() { return os_.fs; }

 private:
  class BeepMarker : public Speaker {
   public:
    explicit BeepMarker(FakeConsoleIo& io) : io_(io) {}
    void sound(std::uint32_t divisor, std::int32_t) override {
      if (divisor != warningBeepDivisor) return;
      io_.out += beepMark;
      ++beeps;
    }
    int beeps = 0;

   private:
    FakeConsoleIo& io_;
  };

  ConsoleFixture console_;
  FakeOsFixture os_;
  ScreenFixture screen_;
  BeepMarker marker_;
};

// Column identifiers as the header record holds them: blank-padded or cut
// to 8 characters.
inline ColumnIds columnIdsOf(const std::vector<std::string>& ids) {
  ColumnIds columnIds{};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string id = ident(ids[i]);
    std::copy(id.begin(), id.end(), columnIds[i].begin());
  }
  return columnIds;
}

// One identifier as the header record holds it.
inline Ident identOf(const std::string& text) { return columnIdsOf({text})[0]; }

}  // namespace vnt::testing
