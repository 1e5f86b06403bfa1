#!/usr/bin/env bash
# Builds the Release benchmarks and measures the engine against its peers and
# limits, all in this one run, then prints one table:
#   - the tween step against tween.js and GSAP (bench/peers, run under Node.js)
#     and against a flat-array floor;
#   - the game's start to its first frame against a bare SDL2 window with a GL
#     context, both under SDL's offscreen driver (median of FW_STARTUP_RUNS, 7);
#   - particle update against copy bandwidth and the heaviest launch tick, where
#     those benchmarks are built.
# The raw figures stay in build/bench/results.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="$root/build/bench"
results="$build/results"

"$root/scripts/setup.sh" "$build" gcc-12 g++-12 Release -DFW_BUILD_TESTS=OFF
mkdir -p "$results"
rm -f "$results"/*.json

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi

echo "== tween: ours"
"$build/bench/TweenBench" --benchmark_filter='^(move_step|seq_step|floor)$' --benchmark_min_time=1 \
    --benchmark_out="$results/TweenBench.json" --benchmark_out_format=json
echo "== tween: tween.js and GSAP (pinned in bench/peers)"
(cd "$root/bench/peers" && npm ci --no-audit --no-fund --loglevel=error >&2 && node tween-peers.mjs) | tee "$results/peers.jsonl"
node -e 'const l=require("fs").readFileSync(process.argv[1],"utf8").trim().split("\n");console.log(JSON.stringify(l.map(JSON.parse)))' \
    "$results/peers.jsonl" >"$results/peers.json"

echo "== start to first frame"
export SDL_VIDEODRIVER=offscreen
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Wall time of a whole run of the program, in milliseconds.
time_ms() {
    local begin end
    begin=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    end=$(date +%s%N)
    echo $(((end - begin) / 1000))
}
runs=${FW_STARTUP_RUNS:-7}
game=() bare=()
"$build/app/fireworks" --frames 1 --data-dir "$data" >/dev/null 2>&1  # the first run makes the store
for _ in $(seq "$runs"); do
    # Interleaved, so that a busy moment of the machine falls on both.
    bare+=("$(time_ms "$build/bench/BareWindow")")
    game+=("$(time_ms "$build/app/fireworks" --frames 1 --data-dir "$data")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
printf '{"game_ms": %s, "bare_ms": %s}\n' "$(median "${game[@]}" | awk '{print $1 / 1000}')" \
    "$(median "${bare[@]}" | awk '{print $1 / 1000}')" >"$results/startup.json"
echo "game runs (us): ${game[*]}"
echo "bare runs (us): ${bare[*]}"

for bench in ParticleBench LaunchBench; do
    if [ -x "$build/bench/$bench" ]; then
        echo "== $bench"
        "$build/bench/$bench" --benchmark_out="$results/$bench.json" --benchmark_out_format=json
    fi
done

echo
node "$root/bench/report.mjs" "$results"

echo
echo "== web: the browser build (download, start in Chromium, tick against native)"
"$root/scripts/setup-web.sh" "$root/build/bench-web" -DFW_BUILD_TESTS=OFF >/dev/null
node "$root/bench/web-bench.mjs" "$root/build/bench-web/app/web" "$build/scene_digest"
