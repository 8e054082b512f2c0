#!/usr/bin/env bash
# Times the conversions of a data file at the format's limits, into every
# format of vntconv's format table (vntconv --formats): 32767 records of 100
# columns, and the same with a tenth of the records to show that the time
# grows with the records. vntconv runs as from a script: answers piped in,
# standard output not a terminal.
#   bash bench/conversion_bench.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
vntconv="$build/vntconv"
vntmake="$build/vntmake"
for program in "$vntconv" "$vntmake"; do
  if [ ! -x "$program" ]; then
    echo "conversion_bench: $program is missing; build first" >&2
    exit 1
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "conversion_bench: /usr/bin/time is missing" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A vntmake table: FILE, COLUMNS, then one line per record. Values span
# many magnitudes and signs; about one in four carries a qualifier code.
make_table() {
  local records=$1 columns=$2
  awk -v records="$records" -v columns="$columns" 'BEGIN {
    srand(1989)
    printf "FILE BENCH\nCOLUMNS"
    for (j = 1; j <= columns; j++) printf " C%d", j
    printf "\n"
    split("B L N G T H *", codes, " ")
    for (k = 1; k <= records; k++) {
      line = sprintf("S%07d R%d %d %d", k, k % 100, 300000 + k, -1000000 - k)
      for (j = 1; j <= columns; j++) {
        r = rand()
        value = (rand() < 0.1) ? 0 : (rand() < 0.5 ? -1 : 1) * (1 + 9 * rand()) * 10 ^ int(rand() * 12 - 4)
        code = (r < 0.25) ? codes[1 + int(r * 28)] : ""
        line = line sprintf(" %.6g%s", value, code)
      }
      print line
    }
  }'
}

full=32767
tenth=3277
for records in $full $tenth; do
  make_table $records 100 > "TABLE$records.TXT"
  "$vntmake" "TABLE$records.TXT" "R$records.VNT" > /dev/null
done

# The column answers for the largest selections: columns 1 to n in order.
columns_answer() {
  local n=$1 answer=$1$'\n' j
  for ((j = 1; j <= n; j++)); do answer+=$j$'\n'; done
  printf '%s' "$answer"
}
# C1 to C100 give no latitude/longitude guess: columns 1 and 2 are typed,
# then 48 variables from column 3 on.
kld_fields=48$'\n'
for ((j = 3; j <= 50; j++)); do kld_fields+=$j$'\n'; done

# The answers after the output name for each run: a format's name, or
# epa+ids. A format the script does not know is run without answers.
format_answers() {
  case $1 in
    dat) columns_answer 5 ;;
    epa) columns_answer 48; printf 'N\n' ;;
    epa+ids) columns_answer 48; printf 'Y\n' ;;
    dif) printf 'Y\nY\nY\n' ;;
    kld) printf '1\n2\n%sN\nY\nBENCH RUN\n' "$kld_fields" ;;
    # Latitude and longitude typed as columns 1 and 2, western, southern, Z 100.
    qnt) printf '3\n1\n2\n1\n2\n100\n' ;;
    dbf) printf 'Y\n' ;;  # left-justified
    *) ;;
  esac
}

# menu answer, name and extension of every format, and an .EPA run with the
# row identifiers after the .EPA one.
runs=()
while read -r key name extension _; do
  runs+=("$key $name $extension")
  [ "$name" = epa ] && runs+=("$key epa+ids $extension")
done < <("$vntconv" --formats)

echo "vntconv, 100 columns, .DIF with all three questions answered Y,"
echo ".DAT with 5 and .EPA with 48 variables (+ids: with the row identifiers),"
echo ".KLD with 48 variables, .QNT with latitude, longitude and a Z value,"
echo ".DBF left-justified (both passes)"
printf '%-9s %8s %8s %8s %8s %10s %7s\n' format records "MB out" "wall s" "CPU s" "peak KiB" status
for records in $full $tenth; do
  for run in "${runs[@]}"; do
    read -r key name extension <<< "$run"
    answers=$key$'\n'OUT$'\n'$(format_answers "$name")$'\n'
    rm -f "OUT$extension"
    status=0
    printf '%s' "$answers" |
      /usr/bin/time -f '%e %U %S %M' -o time.txt "$vntconv" "R$records" > console.txt 2> error.txt ||
      status=$?
    read -r wall user system peak < <(tail -n 1 time.txt)
    size=$(stat -c %s "OUT$extension" 2>/dev/null || echo 0)
    label=$extension
    [ "$name" = epa+ids ] && label="$extension+ids"
    awk -v f="$label" -v n="$records" -v size="$size" -v wall="$wall" \
      -v user="$user" -v sys="$system" -v peak="$peak" -v rc="$status" \
      'BEGIN { printf "%-9s %8d %8.1f %8.2f %8.2f %10d %7s\n", f, n, size / 1048576, wall, user + sys, peak, rc }'
    if [ $status -ne 0 ]; then
      echo "  vntconv failed:" >&2
      tail -n 3 error.txt >&2
    fi
  done
done
echo "Targets: each 32767-record conversion under 0.2 s and 5 MB;"
echo "a tenth of the records, a tenth of the time."
echo "(CPU s is user + system time; wall time also counts waiting for the disk and for other processes.)"

# The command line: 100 files of 3277 records x 100 columns to .CHR in one
# call, against 100 separate calls and 100 runs of the dialogue; and
# --info, which reads a file whole, against the fastest conversion above.
mkdir batch
for ((i = 1; i <= 100; i++)); do ln "R$tenth.VNT" "batch/B$(printf %03d $i).VNT"; done
time_run() {  # label, command...: one line of wall and CPU seconds
  local label=$1
  shift
  /usr/bin/time -f '%e %U %S %M' -o time.txt "$@" > /dev/null 2> error.txt || {
    echo "  $label failed:" >&2
    tail -n 3 error.txt >&2
  }
  read -r wall user system peak < <(tail -n 1 time.txt)
  awk -v f="$label" -v wall="$wall" -v user="$user" -v sys="$system" -v peak="$peak" \
    'BEGIN { printf "%-34s %8.2f %8.2f %10d\n", f, wall, user + sys, peak }'
}
echo
echo "vntconv -f chr, 100 files of $tenth records x 100 columns (hard links to one file)"
printf '%-34s %8s %8s %10s\n' run "wall s" "CPU s" "peak KiB"
time_run "one call, 100 files" "$vntconv" -f chr -q batch/B*.VNT
rm -f batch/*.CHR
time_run "100 calls, one file each" bash -c 'for f in "$1"/batch/B*.VNT; do "$2" -f chr -q "$f" || exit 1; done' \
  bench "$work" "$vntconv"
rm -f batch/*.CHR
time_run "100 dialogues, answers piped" bash -c \
  'cd "$1/batch" && for f in B*.VNT; do printf "2\n\n" | "$2" "${f%.VNT}" || exit 1; done' bench "$work" "$vntconv"
rm -f batch/*.CHR
echo
echo "vntconv --info (reads the whole file), $full records x 100 columns"
printf '%-34s %8s %8s %10s\n' run "wall s" "CPU s" "peak KiB"
time_run "--info" "$vntconv" --info "R$full"
time_run "--info --json" "$vntconv" --info --json "R$full"
echo "Target: --info in about the time of the fastest conversion above."
echo

# The GDAL driver: ogr2ogr -f CSV of the 32767 x 100 file through the plugin
# against GDAL converting the same table from a CSV file to CSV (the CSV file
# is the driver's own output, so both hold the same fields and values); and
# ogrinfo -so, which takes the count from the header without reading the
# records.
plugins="$build/gdalplugins"
if [ ! -f "$plugins/ogr_VNT.so" ] || ! command -v ogr2ogr > /dev/null 2>&1; then
  echo "conversion_bench: the GDAL plugin or ogr2ogr is missing" >&2
  exit 1
fi
export GDAL_DRIVER_PATH=$plugins
ogr2ogr -f CSV "SAME$full.csv" "R$full.VNT"
echo
echo "GDAL, 32767 records of 100 columns, to CSV (best of 3)"
printf '%-26s %8s %8s %10s\n' source "wall s" "CPU s" "peak KiB"
for source in "R$full.VNT" "SAME$full.csv"; do
  best=""
  for run in 1 2 3; do
    rm -f OUT.csv
    /usr/bin/time -f '%e %U %S %M' -o time.txt ogr2ogr -f CSV OUT.csv "$source"
    read -r wall user system peak < <(tail -n 1 time.txt)
    line=$(awk -v wall="$wall" -v user="$user" -v sys="$system" -v peak="$peak" \
      'BEGIN { printf "%8.2f %8.2f %10d", wall, user + sys, peak }')
    if [ -z "$best" ] || awk -v a="$wall" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best="$wall $line"
    fi
  done
  printf '%-26s %s\n' "$source" "${best#* }"
done
echo "Target: the data file no slower than the CSV file."
# The CSV file read with its types (Real fields, as the data file gives
# them), once: the writer then edits the same numbers in both.
/usr/bin/time -f '%e %U %S %M' -o time.txt ogr2ogr -f CSV OUT.csv "SAME$full.csv" -oo AUTODETECT_TYPE=YES 2> /dev/null
read -r wall user system peak < <(tail -n 1 time.txt)
awk -v f="SAME$full.csv, typed" -v wall="$wall" -v user="$user" -v sys="$system" -v peak="$peak" \
  'BEGIN { printf "%-26s %8.2f %8.2f %10d\n", f, wall, user + sys, peak }'
echo "Reading alone (ogr2ogr -f Memory, once): the rest of the time above is GDAL's"
echo "CSV writer, which edits each Real of the data file with 15 digits and copies"
echo "the CSV file's fields as the text they are read as."
for source in "R$full.VNT" "SAME$full.csv"; do
  /usr/bin/time -f '%e %U %S %M' -o time.txt ogr2ogr -f Memory mem "$source"
  read -r wall user system peak < <(tail -n 1 time.txt)
  awk -v f="$source" -v wall="$wall" -v user="$user" -v sys="$system" -v peak="$peak" \
    'BEGIN { printf "%-26s %8.2f %8.2f %10d\n", f, wall, user + sys, peak }'
done
echo
# The same file cut after its header record: were any record read, ogrinfo
# would report the damage (F6501) instead of the count.
# The header record of 12 + 8 x 100 = 812 bytes: the file mark, six full
# segments of 130 bytes and one of 44 + 2.
header_bytes=$((1 + 6 * 130 + 46))
head -c $header_bytes "R$full.VNT" > HEADONLY.VNT
echo "ogrinfo -so: the count from the header alone"
printf '%-26s %8s  %s\n' file "wall s" answer
for source in "R$full.VNT" HEADONLY.VNT; do
  /usr/bin/time -f '%e' -o time.txt ogrinfo -so "$source" BENCH > info.txt 2>&1 || true
  printf '%-26s %8.2f  %s\n' "$source ($(stat -c %s "$source") B)" "$(tail -n 1 time.txt)" \
    "$(grep -E 'Feature Count|ERROR' info.txt | head -n 1)"
done
