#!/usr/bin/env bash
# Builds the Release benchmarks and measures the engine against its peers and
# limits, all in this one run, then prints one table:
#   - the tween step against tween.js and GSAP (bench/peers, run under Node.js)
#     and against a flat-array floor;
#   - the game's start to its first frame against a bare SDL2 window with a GL
#     context, both under SDL's offscreen driver (median of FW_STARTUP_RUNS, 7),
#     from an empty data folder (a first start) and from a used one;
#   - the game's peak resident memory against the bare window's;
#   - crafting, launch and busy-sky frames drawn under the machine's GL beside a
#     fill floor of the same size and multisampling (bench/render);
#   - particle update against memory bandwidth, the busy sky's tick and the
#     heaviest launch tick, where those benchmarks are built.
# The raw figures stay in build/bench/results.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="$root/build/bench"
results="$build/results"

"$root/scripts/setup.sh" "$build" gcc-12 g++-12 Release -DFW_BUILD_TESTS=OFF
mkdir -p "$results"
rm -f "$results"/*.json

missing=()
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
[ -x /usr/bin/time ] || missing+=(time)  # GNU time: a run's peak resident memory
if [ "${#missing[@]}" -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
data="$scratch/warm"
# Wall time of a whole run of the program, in milliseconds.
time_ms() {
    local begin end
    begin=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    end=$(date +%s%N)
    echo $(((end - begin) / 1000))
}
runs=${FW_STARTUP_RUNS:-7}
game=() cold=() bare=()
# A used folder: the first run plays long enough to leave its store and the sound bank it made.
"$build/app/fireworks" --frames 240 --data-dir "$data" >/dev/null 2>&1
for run in $(seq "$runs"); do
    # Interleaved, so that a busy moment of the machine falls on all three.
    bare+=("$(time_ms "$build/bench/BareWindow")")
    game+=("$(time_ms "$build/app/fireworks" --frames 1 --data-dir "$data")")
    cold+=("$(time_ms "$build/app/fireworks" --frames 1 --data-dir "$scratch/cold-$run")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
printf '{"game_ms": %s, "cold_ms": %s, "bare_ms": %s}\n' "$(median "${game[@]}" | awk '{print $1 / 1000}')" \
    "$(median "${cold[@]}" | awk '{print $1 / 1000}')" "$(median "${bare[@]}" | awk '{print $1 / 1000}')" \
    >"$results/startup.json"
echo "warm runs (us): ${game[*]}"
echo "cold runs (us): ${cold[*]}"
echo "bare runs (us): ${bare[*]}"

echo "== peak resident memory"
# Kilobytes, from GNU time; the game through start-up, the menus and a crafted firework's launch.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
game_kb=$(peak_kb "$build/app/fireworks" --autoplay --frames 1500 --data-dir "$scratch/memory")
bare_kb=$(peak_kb "$build/bench/BareWindow")
printf '{"game_kb": %s, "bare_kb": %s}\n' "$game_kb" "$bare_kb" | tee "$results/memory.json"

echo "== frames drawn under GL"
"$build/bench/RenderBench" | tee "$results/render.json"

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
