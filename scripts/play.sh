#!/usr/bin/env bash
# Sets up everything, builds the game in Release and starts it. Arguments go
# to the game (try --help).
#   --web [--host ADDR] [--port N]   builds the browser version instead and
#                                    serves it (default 127.0.0.1:8080)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--web" ]; then
    shift
    host=127.0.0.1 port=8080
    while [ $# -gt 0 ]; do
        case $1 in
            --host) host=$2; shift 2 ;;
            --port) port=$2; shift 2 ;;
            *) echo "play.sh --web: unknown option $1 (--host ADDR, --port N)" >&2; exit 2 ;;
        esac
    done
    dir="$root/build/web-release"
    "$root/scripts/setup-web.sh" "$dir" -DFW_BUILD_TESTS=OFF >&2
    exec node "$root/app/web/serve.mjs" "$dir/app/web" "$host" "$port"
fi
dir="$root/build/release"
"$root/scripts/setup.sh" "$dir" gcc-12 g++-12 Release -DFW_BUILD_TESTS=OFF -DFW_BUILD_BENCH=OFF >&2
exec "$dir/app/fireworks" "$@"
