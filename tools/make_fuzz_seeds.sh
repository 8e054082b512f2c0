#!/usr/bin/env bash
# Makes the seed corpus of `make fuzz` (tests/fuzz/corpus): the example and
# every table of tests/fuzz/tables written as data files by vntmake, each
# behind first bytes 0 to 7 (which pick the format) plus a multiple of 8
# that varies with the table (which picks how the output file is met).
#   tools/make_fuzz_seeds.sh PATH/TO/vntmake
set -euo pipefail
vntmake=$1
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/tests/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$corpus"
rm -f "$corpus"/seed-*
index=0
for table in "$root/examples/sample.txt" "$root"/tests/fuzz/tables/*.txt; do
  name=$(basename "$table" .txt)
  "$vntmake" "$table" "$work/$name.VNT"
  for format in 0 1 2 3 4 5 6 7; do
    selector=$((format + 8 * (index % 3)))
    { printf "\\x$(printf %02x "$selector")"; cat "$work/$name.VNT"; } > "$corpus/seed-$name-$selector"
  done
  index=$((index + 1))
done
