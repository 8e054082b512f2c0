#!/usr/bin/env bash
# Installs what building and testing need when this machine lacks it.
# Debian packages only; does nothing when everything is already there.
#   tools/setup.sh        what building and testing need
#   tools/setup.sh fuzz   that, and what make fuzz needs besides
set -euo pipefail

need=()
command -v cmake   >/dev/null 2>&1 || need+=(cmake)
command -v g++     >/dev/null 2>&1 || need+=(g++)
command -v make    >/dev/null 2>&1 || need+=(make)
# The build trees are Ninja's: it starts a test program's compilation while
# the programs it runs are still being linked.
command -v ninja   >/dev/null 2>&1 || need+=(ninja-build)
[ -f /usr/include/gtest/gtest.h ]         || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# The command line is parsed with CLI11 (header-only); the manual pages are
# written in scdoc's notation, which the build turns into roff; the tests
# read the installed pages with man.
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
command -v scdoc >/dev/null 2>&1 || need+=(scdoc)
command -v man   >/dev/null 2>&1 || need+=(man-db)
# gnumeric's ssconvert reads our .DIF files back in the tests.
command -v ssconvert >/dev/null 2>&1 || need+=(gnumeric)
# gfortran builds the Fortran reader that reads our .EPA files back in the tests.
command -v gfortran >/dev/null 2>&1 || need+=(gfortran)
# tmux runs the program in a real 80 x 25 terminal for the screen tests.
command -v tmux >/dev/null 2>&1 || need+=(tmux)
# Two dBASE readers read our .DBF files back in the tests: Debian's Python
# module (through Debian's own interpreter, whatever python3 is first on PATH)
# and shapelib's dbfdump.
/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1 || need+=(python3-dbfread)
command -v dbfdump >/dev/null 2>&1 || need+=(shapelib)
# The GDAL driver is built against Debian's GDAL; its tests run GDAL's own
# programs and Python bindings (through Debian's own interpreter).
[ -f /usr/include/gdal/gdal_priv.h ] || need+=(libgdal-dev)
command -v ogr2ogr >/dev/null 2>&1 || need+=(gdal-bin)
/usr/bin/python3 -c 'from osgeo import ogr' >/dev/null 2>&1 || need+=(python3-gdal)
# make bench measures each conversion with /usr/bin/time.
[ -x /usr/bin/time ] || need+=(time)
# make fuzz (tools/setup.sh fuzz): clang and the runtime of its libFuzzer.
if [ "${1:-}" = fuzz ]; then
  command -v clang++ >/dev/null 2>&1 || need+=(clang)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null || need+=(libclang-rt-dev)
fi

if [ ${#need[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${need[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
