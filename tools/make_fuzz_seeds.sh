#!/usr/bin/env bash
# Makes the seed corpus of `make fuzz` (tests/fuzz/corpus): the example and
# every table of tests/fuzz/tables written as data files by vntmake, each
# behind first bytes 0 to n - 1 for the n formats of vntconv's format table
# (which pick the format) plus a multiple of n that varies with the table
# (which picks how the output file is met).
#   tools/make_fuzz_seeds.sh PATH/TO/vntmake PATH/TO/vntconv
set -euo pipefail
vntmake=$1
formats=$("$2" --formats | wc -l)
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
  for ((format = 0; format < formats; format++)); do
    selector=$((format + formats * (index % 3)))
    { printf "\\x$(printf %02x "$selector")"; cat "$work/$name.VNT"; } > "$corpus/seed-$name-$selector"
  done
  index=$((index + 1))
done
