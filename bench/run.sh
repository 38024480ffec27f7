#!/usr/bin/env bash
# Runs every benchmark of a build and prints the medians as a table for README.md.
#   bash bench/run.sh [build-dir]
set -euo pipefail
build=${1:-build}
echo "| benchmark | median (wall) | median (CPU) |"
echo "|---|---|---|"
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] || continue
    QT_QPA_PLATFORM=offscreen "$b" --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/\/repeats:[0-9]+_median$/, "", $1);
                  printf "| %s | %.1f %s | %.1f %s |\n", $1, $3, $5, $4, $5 }'
done
