#!/usr/bin/env bash
# Gives every fuzz target of a sanitizer build a bounded run, all at once.
#   fuzz/run.sh <build-dir> <seconds per target>
# Each starts from its checked-in seeds (fuzz/corpus/<Target>); what it finds
# goes to <build-dir>/fuzz-work/<Target>/corpus, emptied first so that a run's
# length stays bounded (libFuzzer replays its whole corpus before the clock
# counts). A crash leaves its input in <build-dir>/fuzz-work/<Target>/
# as crash-* (or leak-*, timeout-*, oom-*): fix the fault and keep the input in
# fuzz/regressions/<Target>/, where the regression tests replay it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
work="$build/fuzz-work"
mkdir -p "$work"

# Longest input per target: the pointer stream needs room for a whole game.
declare -A max_len=([FillingString]=256 [PreferenceFile]=16384 [PointerStream]=1024 [SavedRecord]=4096)

pids=() names=()
for target in "$build"/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target" _fuzz)
    dir="$work/$name"
    rm -rf "$dir/corpus"
    mkdir -p "$dir/corpus" "$dir/tmp"
    seeds="$root/fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds=""
    # -timeout: one input that runs this long is a hang; -rss_limit_mb: or a runaway allocation.
    # A fixed seed (FW_FUZZ_SEED) makes every run walk the same inputs, as far as its time allows:
    # CI checks the stretch that runs here have checked, and finds nothing new by chance.
    (cd "$dir" && TMPDIR="$dir/tmp" "$target" -seed="${FW_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -max_len="${max_len[$name]:-4096}" -print_final_stats=1 -artifact_prefix="$dir/" \
        "$dir/corpus" $seeds >"$dir/log.txt" 2>&1) &
    pids+=($!) names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz"; exit 1; }

failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]} log="$work/${names[$i]}/log.txt"
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
        echo "fuzz $name: ok, $runs inputs in ${seconds} s"
    else
        failed=1
        echo "fuzz $name: FAILED; its log ($log) ends:"
        tail -n 40 "$log"
        ls "$work/$name"/crash-* "$work/$name"/leak-* "$work/$name"/timeout-* "$work/$name"/oom-* 2>/dev/null || true
    fi
done
exit $failed
