#!/usr/bin/env bash
# Builds the fuzz targets if needed and runs them, then prints what they did and found.
#   fuzz/run.sh TARGET|all SECONDS [libFuzzer options...]
# TARGET is datafile, listener, package or picture (or fuzz_datafile, ...); all runs them side
# by side. FUZZ_JOBS=N runs each target in N processes (libFuzzer's -fork=N) for more executions
# in the same time. The seeds in fuzz/corpus/ are never written to: each target grows its own
# corpus in build-fuzz/fuzz-corpus/TARGET, and findings (crash-*, timeout-*, leak-*, oom-*)
# land in build-fuzz/fuzz-findings/TARGET with the log beside them. Replay a finding with
#   build-fuzz/fuzz/fuzz_TARGET FILE
# The exit status is 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(datafile listener package picture)
usage() {
    echo "usage: fuzz/run.sh ${targets[*]// /|}|all SECONDS [libFuzzer options...]" >&2
    exit 2
}
[ $# -ge 2 ] || usage
which="${1#fuzz_}"
seconds="$2"
shift 2
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
if [ "$which" = all ]; then
    chosen=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $which "* ]]; then
    chosen=("$which")
else
    usage
fi

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a \
    >/dev/null 2>&1; then
    echo "Fuzzing needs clang and its libFuzzer runtime: apt-get install clang libclang-rt-dev" >&2
    exit 2
fi

build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOVERPRINT_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j"${BUILD_JOBS:-6}" --target "${chosen[@]/#/fuzz_}"

# Leaks are findings too; halt at the first report of any sanitizer.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

run_one() {
    local target=$1 corpus="$build/fuzz-corpus/$1" findings="$build/fuzz-findings/$1"
    shift
    mkdir -p "$corpus" "$findings"
    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$findings/")
    [ "${FUZZ_JOBS:-1}" -gt 1 ] && options+=(-fork="$FUZZ_JOBS")
    "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" "fuzz/corpus/$target" \
        >"$findings/log" 2>&1 || true
}

for target in "${chosen[@]}"; do
    run_one "$target" "$@" &
done
wait

# One line per target, from libFuzzer's closing lines.
status=0
printf '%-9s %6s %12s %8s %9s %9s %7s  %s\n' target seconds executions exec/s coverage \
    features corpus 'crashes/timeouts/leaks/ooms'
for target in "${chosen[@]}"; do
    findings="$build/fuzz-findings/$target"
    log="$findings/log"
    runs=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    if [ -z "$runs" ]; then # -fork: the last status line counts every job's executions
        runs=$(grep -aoE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
    fi
    cov=$(grep -aoE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || true)
    ft=$(grep -aoE 'ft: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || true)
    corp=$(find "$build/fuzz-corpus/$target" -type f | wc -l)
    count() { find "$findings" -maxdepth 1 -name "$1-*" | wc -l; }
    crashes=$(count crash) timeouts=$(count timeout) leaks=$(count leak) ooms=$(count oom)
    rate=$((${runs:-0} / (seconds > 0 ? seconds : 1)))
    printf '%-9s %6s %12s %8s %9s %9s %7s  %s/%s/%s/%s\n' "$target" "$seconds" "${runs:-?}" "$rate" \
        "${cov:-?}" "${ft:-?}" "$corp" "$crashes" "$timeouts" "$leaks" "$ooms"
    if [ $((crashes + timeouts + leaks + ooms)) -gt 0 ] || grep -aq '^==[0-9]*==ERROR' "$log"; then
        status=1
        echo "  findings in $findings (log: $log)"
    fi
done
exit $status
