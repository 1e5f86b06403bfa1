#!/usr/bin/env bash
# Sets up everything, builds with g++ 12 and with clang 14 (warnings are
# errors) and runs the whole test suite under both; then builds once more with
# clang 14 under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (preset "asan"), runs the suite again there, and gives each
# fuzz target a short run.
#   FW_FUZZ_SECONDS   seconds per fuzz target (default 20; 0 skips fuzzing)
#   FW_JOBS           parallel build and test jobs (default: every core)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

jobs=${FW_JOBS:-$(nproc)}
for compiler in gcc clang; do
    case $compiler in
        gcc) cc=gcc-12 cxx=g++-12 ;;
        clang) cc=clang-14 cxx=clang++-14 ;;
    esac
    dir="$root/build/test-$compiler"
    echo "== $compiler: build"
    "$root/scripts/setup.sh" "$dir" "$cc" "$cxx" Debug -DFW_WERROR=ON
    echo "== $compiler: tests"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
done

echo "== asan: build"
"$root/scripts/setup.sh" "$root/build/test-asan" clang-14 clang++-14 Debug --preset=asan
echo "== asan: tests"
ctest --preset asan -j "$jobs"

seconds=${FW_FUZZ_SECONDS:-20}
if [ "$seconds" -gt 0 ]; then
    echo "== asan: fuzzing, ${seconds} s per target"
    "$root/fuzz/run.sh" "$root/build/test-asan" "$seconds"
fi
echo "All tests passed with g++ and clang, and under the sanitizers."
