// vntconv as installed software: make install's rules put the programs,
// their manual pages and bash completions under the prefix (staged with
// DESTDIR); man shows both pages; the installed vntconv answers --help; the
// completion offers the formats and options; and the help, the manual page
// and the completion name the same options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "command_line_runs.h"
#include "support/program_runner.h"
#include "support/required_tool.h"

namespace vnt::testing {
namespace {

const std::filesystem::path prefix = "/usr/local";

bool hasProgram(const std::string& name) {
  const ProgramRun found = runBuiltProgram("/bin/sh", {"-c", "command -v " + name}, "", ".");
  return found.exitStatus == 0;
}

// The build's installation staged under `destination`.
ProgramRun install(const std::filesystem::path& destination) {
  return runBuiltProgram("/usr/bin/env",
                         {"DESTDIR=" + destination.string(), "cmake", "--install", builtProgramsDir(), "--prefix",
                          prefix.string()},
                         "", destination);
}

class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    VNT_REQUIRE_TOOL(hasProgram("cmake"), "cmake");
    const ProgramRun run = install(stage.path());
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  }
  std::filesystem::path installed(const std::string& path) const {
    return stage.path() / prefix.relative_path() / path;
  }
  TempDir stage;
};

TEST_F(Installation, ManShowsBothPages) {
  VNT_REQUIRE_TOOL(hasProgram("man"), "man (man-db)");
  for (const std::string page : {"vntconv", "vntmake"}) {
    SCOPED_TRACE(page);
    const std::filesystem::path file = installed("share/man/man1/" + page + ".1");
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const ProgramRun shown =
        runBuiltProgram("/usr/bin/env", {"MANWIDTH=80", "man", "-l", file.string()}, "", stage.path());
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_NE(shown.out.find(page + "(1)"), std::string::npos) << shown.out;
    for (const std::string section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "FILES"}) {
      EXPECT_NE(shown.out.find("\n" + section + "\n"), std::string::npos) << section;
    }
  }
}

TEST_F(Installation, TheInstalledProgramsRun) {
  const ProgramRun help = runBuiltProgram(installed("bin/vntconv").string(), {"--help"}, "", stage.path());
  EXPECT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_NE(help.out.find("vntconv -f FORMAT [options] INPUT..."), std::string::npos) << help.out;
  const ProgramRun make = runBuiltProgram(installed("bin/vntmake").string(), {"--help"}, "", stage.path());
  EXPECT_EQ(make.exitStatus, 0) << make.err;
}

TEST_F(Installation, CompletionsAreInstalledUnderTheCommandsNames) {
  EXPECT_TRUE(std::filesystem::is_regular_file(installed("share/bash-completion/completions/vntconv")));
  EXPECT_TRUE(std::filesystem::is_regular_file(installed("share/bash-completion/completions/vntmake")));
}

// What the completion offers for the words typed so far (the last one being
// completed), one per line, in the order given.
std::string completions(const std::string& script, const std::string& words, const std::filesystem::path& dir) {
  const ProgramRun run = runBuiltProgram(
      "/bin/bash",
      {"-c", "source '" + script + "'; COMP_WORDS=(" + words +
                 "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _${COMP_WORDS[0]}; printf '%s\\n' \"${COMPREPLY[@]}\""},
      "", dir);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return run.out;
}

TEST(Completion, OffersFormatsOptionsValuesAndDataFiles) {
  VNT_REQUIRE_TOOL(hasProgram("bash"), "bash");
  const std::string script = std::string(VNT_SOURCE_DIR) + "/completion/vntconv.bash";
  TempDir dir;
  writeFileBytes(dir / "SITE4.VNT", "");
  writeFileBytes(dir / "site5.vnt", "");
  writeFileBytes(dir / "SITE6.CHR", "");
  std::filesystem::create_directory(dir / "SITES");
  EXPECT_EQ(completions(script, "vntconv -f ''", dir.path()), "dat\nchr\ncmn\ndif\nepa\nkld\nqnt\ndbf\n");
  EXPECT_EQ(completions(script, "vntconv -f d", dir.path()), "dat\ndif\ndbf\n");
  EXPECT_EQ(completions(script, "vntconv -f kld --lat-long ''", dir.path()), "auto\n");
  EXPECT_EQ(completions(script, "vntconv --content latlong", dir.path()), "latlong-z\nlatlong-id\n");
  EXPECT_EQ(completions(script, "vntconv --with", dir.path()),
            "--with-row-ids\n--with-secondary-id\n--with-lat-long\n--with-codes\n");
  const std::string files = completions(script, "vntconv -f chr S", dir.path());
  EXPECT_NE(files.find("SITE4.VNT\n"), std::string::npos) << files;
  EXPECT_NE(files.find("SITES\n"), std::string::npos) << files;
  EXPECT_EQ(files.find("SITE6.CHR"), std::string::npos) << files;
  EXPECT_EQ(completions(script, "vntconv s", dir.path()), "site5.vnt\n");

  const std::string make = std::string(VNT_SOURCE_DIR) + "/completion/vntmake.bash";
  writeFileBytes(dir / "table.txt", "");
  EXPECT_EQ(completions(make, "vntmake t", dir.path()), "table.txt\n");
}

// The options --help lists.
std::set<std::string> optionsInHelp() {
  TempDir dir;
  const ProgramRun help = runCommandLine({"--help"}, dir.path());
  std::set<std::string> options;
  const std::regex option(R"((^|[ ,])(--?[a-zA-Z][a-zA-Z-]*))");
  for (std::sregex_iterator at(help.out.begin(), help.out.end(), option), end; at != end; ++at) {
    options.insert((*at)[2]);
  }
  return options;
}

TEST(Documentation, TheHelpTheManualPageAndTheCompletionNameTheSameOptions) {
  const std::set<std::string> inHelp = optionsInHelp();
  ASSERT_GT(inHelp.size(), 30u);
  const std::string manual = readFileBytes(std::string(VNT_SOURCE_DIR) + "/doc/vntconv.1.scd");
  const std::string completion = readFileBytes(std::string(VNT_SOURCE_DIR) + "/completion/vntconv.bash");
  for (const std::string& option : inHelp) {
    EXPECT_TRUE(manual.find("*" + option + "*") != std::string::npos ||
                manual.find("*" + option + " ") != std::string::npos)
        << option << " is not in the manual page";
    EXPECT_TRUE(std::regex_search(completion, std::regex("(^|[^a-zA-Z-])" + option + "($|[^a-zA-Z-])")))
        << option << " is not in the completion";
  }
}

}  // namespace
}  // namespace vnt::testing
