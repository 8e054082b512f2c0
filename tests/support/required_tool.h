// Tests that need something of the machine besides our own programs: tmux,
// a reader of our files (gnumeric, gfortran, python3-dbfread, dbfdump, GDAL's
// programs and Python bindings), bash, /dev/full. Where it is missing, such a test is skipped with the reason on a
// developer's machine, but fails when CI=true: a CI machine that lacks a tool
// must not pass the suite without running the tests that need it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace vnt::testing {

inline bool onCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace vnt::testing

// Ends the calling test (or its SetUp) unless `available`: a failure when
// CI=true, a skip otherwise. `what` names the tool (and its package).
#define VNT_REQUIRE_TOOL(available, what)                                                        \
  switch (0)                                                                                    \
  case 0:                                                                                       \
  default:                                                                                      \
    if (available) {                                                                            \
    } else if (::vnt::testing::onCi())                                                          \
      GTEST_FAIL() << (what) << " is missing; with CI=true every test must run (tools/setup.sh " \
                                "installs what the tests need)";                                \
    else                                                                                        \
      GTEST_SKIP() << (what) << " is missing"
