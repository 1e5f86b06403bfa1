#!/usr/bin/env bash
# Sets up everything, builds with g++ 12 and with clang 14 (warnings are
# errors), and runs the whole test suite under both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

jobs=$(nproc)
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
echo "All tests passed with g++ and clang."
