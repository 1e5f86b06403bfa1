#!/usr/bin/env bash
# Installs what the browser build needs (Debian's emscripten; Chromium, Firefox
# ESR and WebKitGTK's MiniBrowser and driver for the browser test, with xvfb for
# a display and PulseAudio for Firefox's sound; fonttools to cut the fonts down, node and npm, CMake, glm, stb
# and the fonts; only what is missing), the browser test's npm packages from their lock file, then
# configures and builds one web tree (Release, -O3: a frame about 20% quicker
# than -Os with inlining, for 80 KB more of gzipped download, within its aim).
#   scripts/setup-web.sh <build-dir> [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift

# The build tools and the header-only libraries and fonts the game takes from Debian, as for the desktop.
packages=(cmake ninja-build libglm-dev libstb-dev fonts-dejavu-core emscripten chromium python3-fonttools
    firefox-esr webkit2gtk-driver xvfb xauth pulseaudio)
# Node may come from elsewhere than Debian (its npm then comes with it): ask for the commands.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

browser="$root/tests/browser"
if [ ! -f "$browser/node_modules/.package-lock.json" ] ||
    ! cmp -s <(grep -v '"lockfileVersion"' "$browser/package-lock.json" | grep '"version"') \
        <(grep -v '"lockfileVersion"' "$browser/node_modules/.package-lock.json" | grep '"version"'); then
    (cd "$browser" && npm ci --no-audit --no-fund --loglevel=error)
fi

# emscripten runs its tools under node and finds their modules here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFW_BUILD_BENCH=OFF \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" "$@" >/dev/null
cmake --build "$build_dir" -j "${FW_JOBS:-$(nproc)}"
