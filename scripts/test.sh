#!/usr/bin/env bash
# Sets up everything, builds with g++ 12 and with clang 14 (warnings are
# errors) and runs the whole test suite under both; then builds once more with
# clang 14 under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (preset "asan"), runs the suite again there, and gives each
# fuzz target a short run; last, builds the browser version, runs its tests
# under node, checks that g++, clang and WebAssembly play the same game, and
# plays it in Chromium, Firefox and WebKitGTK (under xvfb-run).
#   FW_FUZZ_SECONDS   seconds per fuzz target (default 20; 0 skips fuzzing)
#   FW_JOBS           parallel build and test jobs (default: every core)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

jobs=${FW_JOBS:-$(nproc)}
for compiler in gcc clang; do
    case $compiler in
        gcc) cc=gcc-12 cxx=g++-12 extra=() ;;
        # What only has to compile (each header alone, the benchmarks) is compiled once, by g++.
        clang) cc=clang-14 cxx=clang++-14 extra=(-DFW_HEADER_CHECK=OFF -DFW_BUILD_BENCH=OFF) ;;
    esac
    dir="$root/build/test-$compiler"
    echo "== $compiler: build"
    "$root/scripts/setup.sh" "$dir" "$cc" "$cxx" Debug -DFW_WERROR=ON "${extra[@]}"
    echo "== $compiler: tests"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
done

echo "== asan: build"
"$root/scripts/setup.sh" "$root/build/test-asan" clang-14 clang++-14 Debug --preset=asan -DFW_HEADER_CHECK=OFF
echo "== asan: tests"
ctest --preset asan -j "$jobs"

seconds=${FW_FUZZ_SECONDS:-20}
if [ "$seconds" -gt 0 ]; then
    echo "== asan: fuzzing, ${seconds} s per target"
    "$root/fuzz/run.sh" "$root/build/test-asan" "$seconds"
fi
echo "== web: build"
"$root/scripts/setup-web.sh" "$root/build/test-web" -DFW_WERROR=ON
echo "== web: tests under node"
ctest --test-dir "$root/build/test-web" -j "$jobs" --output-on-failure --timeout 300
echo "== web: the same game from every compiler"
digests=$(for run in "$root/build/test-gcc/scene_digest" "$root/build/test-clang/scene_digest" \
    "node --no-experimental-fetch $root/build/test-web/app/web/scene_digest.js"; do $run 3000 1 2>/dev/null; done)
echo "$digests"
[ "$(echo "$digests" | grep -c digest)" -eq 3 ] && [ "$(echo "$digests" | sort -u | wc -l)" -eq 1 ] ||
    { echo "the builds play different games (or one did not play)" >&2; exit 1; }
echo "== web: Chromium, Firefox and WebKitGTK"
node "$root/tests/browser/play.test.mjs" "$root/build/test-web/app/web"
echo "All tests passed with g++ and clang, under the sanitizers, and in the browser."
