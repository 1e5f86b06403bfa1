#!/usr/bin/env bash
# Fails on an include that points up or sideways. The modules below are in
# order: a file may include headers of its own module and of modules listed
# before it, never of one listed after it (a higher layer, or a later folder of
# its own layer), nor of anything not listed (app/, tests/). The few includes
# that still break the order are listed one by one under "known", so that no
# new one can creep in; each names a cycle to untangle.
#   tools/check_includes.sh [root]   checks the tree at root (default: this repository)
#   tools/check_includes.sh --self-test   shows the check failing on a planted upward include
set -euo pipefail

modules=(
    engine/core engine/platform engine/routine engine/tween engine/assets engine/render engine/ui
    engine/camera engine/physics engine/anim engine/audio engine/fx
    framework/save framework/audio framework/notch framework/currency framework/ui
    game/data game/currency game/picking game/stages game/menus
    content/audio content
)

# "file -> included header": allowed exceptions, each a known cycle.
known=(
    # The scene owns one of each of these per world and builds them; the
    # modules themselves sit on core.
    "engine/core/Scene.cpp -> engine/assets/AssetLoader.h"
    "engine/core/Scene.cpp -> engine/platform/MemoryPreferenceStore.h"
    "engine/core/Scene.cpp -> engine/platform/Platform.h"
    "engine/core/Scene.cpp -> engine/routine/RoutineScheduler.h"
    "engine/core/Scene.cpp -> engine/tween/TweenManager.h"
    "engine/core/Scene.cpp -> engine/ui/EventSystem.h"
    "engine/core/Component.cpp -> engine/routine/RoutineScheduler.h"
    "engine/core/GameObject.cpp -> engine/routine/RoutineScheduler.h"
)

check() {
    local root=$1
    (
        cd "$root"
        find engine framework game content \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
            xargs -0 grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(engine|framework|game|content|app|tests)/' |
            awk -v order="${modules[*]}" -v allowed="$(printf '%s\n' "${known[@]}")" '
                function module_of(path,   n, parts) {
                    n = split(path, parts, "/")
                    return n > 2 ? parts[1] "/" parts[2] : parts[1]
                }
                BEGIN {
                    n = split(order, list, " ")
                    for (i = 1; i <= n; ++i) rank[list[i]] = i
                    m = split(allowed, lines, "\n")
                    for (i = 1; i <= m; ++i) known[lines[i]] = 1
                }
                {
                    file = substr($0, 1, index($0, ":") - 1)
                    included = $0
                    sub(/^[^"]*"/, "", included)
                    sub(/".*$/, "", included)
                    own = module_of(file)
                    target = module_of(included)
                    if (target == own) next
                    if ((target in rank) && rank[target] < rank[own]) next
                    if ((file " -> " included) in known) next
                    printf "include points up or sideways: %s -> %s (%s may not be seen from %s)\n", file, included, target, own
                    ++failures
                }
                END {
                    if (failures) {
                        printf "%d include(s) break the layering; see tools/check_includes.sh for the order\n", failures
                        exit 1
                    }
                    print "every include points down"
                }'
    )
}

if [ "${1:-}" = "--self-test" ]; then
    here=$(cd "$(dirname "$0")/.." && pwd)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cp -r "$here/engine" "$here/framework" "$here/game" "$here/content" "$scratch/"
    ( check "$scratch" >/dev/null ) || { echo "self-test: the clean tree should pass"; exit 1; }
    echo '#include "game/data/ItemData.h"' >> "$scratch/engine/core/Time.h"
    if output=$(check "$scratch"); then
        echo "self-test: a planted upward include was not caught"
        exit 1
    fi
    echo "$output" | grep -q 'engine/core/Time.h -> game/data/ItemData.h' || { echo "self-test: wrong report: $output"; exit 1; }
    echo '#include "engine/ui/Text.h"' >> "$scratch/engine/render/Mesh.h"
    output=$(check "$scratch") && { echo "self-test: a sideways include was not caught"; exit 1; }
    echo "$output" | grep -q 'engine/render/Mesh.h -> engine/ui/Text.h' || { echo "self-test: wrong report: $output"; exit 1; }
    echo "self-test: planted upward and sideways includes are caught"
    exit 0
fi

check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
