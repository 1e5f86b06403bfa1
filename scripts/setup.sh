#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds one build tree.
#   scripts/setup.sh <build-dir> <c-compiler> <c++-compiler> <build-type> [cmake options...]
set -euo pipefail

packages=(
    cmake ninja-build pkg-config g++-12 clang-14
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev libglm-dev libstb-dev fonts-dejavu-core
    # Clips: the animated WebP coder (and its decoder, for the tests).
    libwebp-dev
    # The window and GL headers; Mesa's drivers draw without a GPU or a
    # display too (SDL's offscreen driver through EGL), which the tests use.
    libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
    # clang's sanitizer and libFuzzer runtimes, and the symbolizer that names their stack frames.
    libclang-rt-14-dev llvm-14
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1 cc=$2 cxx=$3 build_type=$4
shift 4

install_missing
cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
cmake --build "$build_dir" -j "${FW_JOBS:-$(nproc)}"
