#!/usr/bin/env bash
# Whole-process figures for songlist on the three benchmark catalogues: wall time against cat of
# the same file, instructions (callgrind, start-up included), read and write system calls,
# peak resident size and heap allocations. Builds Release first; the catalogues are made in the
# build folder, never committed. Needs valgrind and strace.
#
#   bench/compare.sh            PAIRS=51 bench/compare.sh to take more pairs
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build-bench}
pairs=${PAIRS:-31}
for tool in valgrind strace; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool (apt-get install $tool)" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSONGLIST_BENCH=ON -DSONGLIST_TESTS=OFF >/dev/null
cmake --build "$build" --parallel >/dev/null
catalogues="$build/catalogues"
mkdir -p "$catalogues"
"$build/bench/make_bench_catalogues" "$catalogues"

songlist="$build/songlist"
counts=$(mktemp)
trap 'rm -f "$counts"' EXIT
echo "songlist against cat, median of $pairs pairs after a warm-up; output to /dev/null"
echo
echo "| catalogue | letter | songlist ms | cat ms | ratio | instructions | read+write calls | peak RSS KiB | heap allocations |"
echo "|---|---|---|---|---|---|---|---|---|"
for entry in largest:E typical:C many-empty:E; do
  name=${entry%%:*}
  letter=${entry##*:}
  file="$catalogues/$name.cat"
  read -r ms cat_ms ratio < <("$build/bench/run_pairs" "$pairs" -- "$songlist" "$file" "$letter" -- cat "$file")
  instructions=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$songlist" "$file" "$letter" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  strace -f -qq -c -e trace=read,write -o "$counts" "$songlist" "$file" "$letter" >/dev/null
  calls=$(awk '$NF == "total" {print $(NF-1)}' "$counts")
  peak=$("$build/bench/peak_rss" "$songlist" "$file" "$letter")
  allocations=$(valgrind "$songlist" "$file" "$letter" 2>&1 >/dev/null | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p')
  echo "| $name | $letter | $ms | $cat_ms | $ratio | $instructions | $calls | $peak | $allocations |"
done
echo
echo "The walk alone, in memory:"
"$build/bench/walk_benchmark" --benchmark_min_time=0.2
