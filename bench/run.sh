#!/usr/bin/env bash
# Builds the benchmarks in Release (build-release/) and prints one table: each goal's benchmark,
# its reference measured in the same run, their ratio, the goal and whether it is met.
#   bash bench/run.sh [--quick] [build-dir]
# --quick runs only the programs the goals need, each benchmark once instead of five times.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
if [ "${1:-}" = "--quick" ]; then
    quick=1
    shift
fi
build=${1:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

programs=(bench_startup bench_workspace bench_pictures bench_canvas bench_listener bench_print bench_server)
if [ "$quick" = 0 ]; then
    for b in "$build"/bin/bench_*; do
        name=$(basename "$b")
        # The programs the benchmarks start (first paint, the least PDF) are no benchmarks.
        case "$name" in bench_bare_window | bench_overprint_window | bench_minimal_pdf) continue ;; esac
        [[ " ${programs[*]} " == *" $name "* ]] || programs+=("$name")
    done
fi
extra=()
[ "$quick" = 1 ] && extra=(--benchmark_repetitions=1 --benchmark_min_time=0.05)

results=$(mktemp)
trap 'rm -f "$results"' EXIT
load_before=$(cut -d' ' -f1 /proc/loadavg)
for name in "${programs[@]}"; do
    b="$build/bin/$name"
    [ -x "$b" ] || continue
    # Medians (or the single run) in milliseconds, named program:benchmark.
    # JSON, since the CSV writer cannot take counters that only some benchmarks have.
    QT_QPA_PLATFORM=offscreen "$b" --benchmark_format=json "${extra[@]}" 2>/dev/null |
        awk -v prog="$name" '
            /^      "name":/ { n = $2; gsub(/[",]/, "", n); agg = ""; rt = ""; unit = ""; nc = 0 }
            /^      "[A-Za-z0-9_]+_(MiB|ms|x)":/ {
                c = $1; gsub(/[":]/, "", c); v = $2; gsub(/,/, "", v)
                cname[++nc] = c; cval[nc] = v
            }
            /"aggregate_name":/ { agg = $2; gsub(/[",]/, "", agg) }
            /"real_time":/ { rt = $2; gsub(/,/, "", rt) }
            /"time_unit":/ { unit = $2; gsub(/[",]/, "", unit) }
            /^    }/ {
                if (n != "" && rt != "" && (agg == "" || agg == "median")) {
                    sub(/_median$/, "", n); sub(/\/real_time$/, "", n); sub(/\/manual_time$/, "", n)
                    sub(/\/repeats:[0-9]+$/, "", n)
                    sub(/\/iterations:[0-9]+$/, "", n)
                    t = rt + 0
                    if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3
                    print prog ":" n, t
                    for (i = 1; i <= nc; ++i) print prog ":" n "@" cname[i], cval[i] + 0
                }
                n = ""
            }' >>"$results" || echo "$name failed" >&2
done
load_after=$(cut -d' ' -f1 /proc/loadavg)

# benchmark | reference ("-" for a goal in milliseconds) | at most | what it is
# A name ending in @counter is that counter of the benchmark (memory in MiB, milliseconds after
# _ms) instead of its time. The start-up rows take each program's median of the interleaved
# rounds; BM_ProcessFirstPaint/program:N, one program's starts after another's, are listed too.
goals=(
    "bench_startup:BM_ProcessFirstPaintInterleaved@program1_ms|bench_startup:BM_ProcessFirstPaintInterleaved@program0_ms|1.5|start-up to first paint, starter database (fresh processes, interleaved)"
    "bench_startup:BM_ProcessFirstPaintInterleaved@program2_ms|bench_startup:BM_ProcessFirstPaintInterleaved@program1_ms|1.1|start-up with 200 more templates (fresh processes, interleaved)"
    "bench_workspace:BM_OpenDocument/paper:5|bench_workspace:BM_DecodeScanPng/paper:5|1.15|open a 100-field A5 document"
    "bench_workspace:BM_OpenDocument/paper:4|bench_workspace:BM_DecodeScanPng/paper:4|1.15|open a 100-field A4 document"
    "bench_workspace:BM_OpenDocument/paper:3|bench_workspace:BM_DecodeScanPng/paper:3|1.15|open a 100-field A3 document"
    "bench_workspace:BM_ResidentMemory/paper:4/what:0@resident_MiB|bench_workspace:BM_ResidentMemory/paper:4/what:2@resident_MiB|1.25|resident memory, A4 document open (MiB)"
    "bench_workspace:BM_ResidentMemory/paper:4/what:1@resident_MiB|bench_workspace:BM_ResidentMemory/paper:4/what:2@resident_MiB|1.25|resident memory, A4, after switching documents (MiB)"
    "bench_workspace:BM_ResidentMemory/paper:5/what:0@resident_MiB|bench_workspace:BM_ResidentMemory/paper:5/what:2@resident_MiB|1.25|resident memory, A5 document open (MiB)"
    "bench_pictures:BM_OpenDocument/kind:0|bench_pictures:BM_OpenDocument/kind:1|0.5|open on a grey A4 scan stored grey, against stored RGB"
    "bench_pictures:BM_OpenDocumentMemory/kind:0/zoomed:0@added_MiB|bench_pictures:BM_OpenDocumentMemory/kind:1/zoomed:0@added_MiB|0.5|memory an open adds, grey against RGB (MiB)"
    "bench_pictures:BM_OpenDocumentMemory/kind:0/zoomed:1@added_MiB|bench_pictures:BM_OpenDocumentMemory/kind:1/zoomed:1@added_MiB|0.5|memory an open adds, zoomed in to 400 % (the full-size scan held), grey against RGB (MiB)"
    "bench_listener:BM_ListenerMessage|bench_listener:BM_EchoLoopback/1|2.5|listener message, applied (time per message)"
    "bench_print:BM_OverprintPrintHundredFields|bench_print:BM_MinimalQtPdfHundredTexts|1.2|print 100 fields to PDF"
    "bench_server:BM_ListTemplates/backend:1|bench_server:BM_ListTemplates/backend:0|1.5|list 200 templates, loopback PostgreSQL against the file"
    "bench_server:BM_OpenDocument/backend:1|bench_server:BM_OpenDocument/backend:0|1.2|open a 100-field A4 document, loopback PostgreSQL against the file"
    "bench_canvas:BM_RepaintPreview/25|-|8|preview repaint at 25 % (ms)"
    "bench_canvas:BM_RepaintPreview/100|-|8|preview repaint at 100 % (ms)"
    "bench_canvas:BM_RepaintPreview/400|-|8|preview repaint at 400 % (ms)"
)

echo "Machine: $(nproc) cores, load $load_before before and $load_after after the run; Release build."
echo
echo "| goal | benchmark | reference | value | reference value | ratio | goal | met |"
echo "|---|---|---|---|---|---|---|---|"
for g in "${goals[@]}"; do
    IFS='|' read -r bench ref limit what <<<"$g"
    awk -v bench="$bench" -v ref="$ref" -v limit="$limit" -v what="$what" '
        { t[$1] = $2 }
        END {
            b = (bench in t) ? t[bench] : ""
            short = bench; sub(/^[^:]*:/, "", short)
            if (ref == "-") {
                if (b == "") { printf "| %s | %s | - | not run | - | - | <= %s ms | - |\n", what, short, limit; exit }
                printf "| %s | %s | - | %.2f | - | - | <= %s ms | %s |\n", what, short, b, limit, (b <= limit ? "yes" : "no")
                exit
            }
            r = (ref in t) ? t[ref] : ""
            rshort = ref; sub(/^[^:]*:/, "", rshort)
            if (b == "" || r == "" || r == 0) {
                printf "| %s | %s | %s | not run | - | - | <= %s x | - |\n", what, short, rshort, limit; exit
            }
            ratio = b / r
            printf "| %s | %s | %s | %.2f | %.2f | %.2f | <= %s x | %s |\n", what, short, rshort, b, r, ratio, limit, (ratio <= limit ? "yes" : "no")
        }' "$results"
done
if [ "$quick" = 0 ]; then
    echo
    echo "| benchmark | median (ms; after @ the counter: MiB, ms or x) |"
    echo "|---|---|"
    awk '{ printf "| %s | %.3f |\n", $1, $2 }' "$results"
fi
