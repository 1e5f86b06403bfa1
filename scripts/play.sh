#!/usr/bin/env bash
# Sets up everything, builds the game in Release and starts it. Arguments go
# to the game (try --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/release"
"$root/scripts/setup.sh" "$dir" gcc-12 g++-12 Release -DFW_BUILD_TESTS=OFF -DFW_BUILD_BENCH=OFF >&2
exec "$dir/app/fireworks" "$@"
