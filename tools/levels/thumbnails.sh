#!/bin/sh
# Regenerates the level pictures of docs/levels.md: every level of the manifest drawn by the
# game itself, headless, in its structure view once the level has stood for a second.
#
#   tools/levels/thumbnails.sh [BUILD_DIR]     (default: build)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
game=$build/apps/nightfling
out=$root/docs/levels
[ -x "$game" ] || { echo "thumbnails: no $game; build the nightfling target first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The level starts once the splash screens are over (frame 180); its structure view is held for
# two seconds, so frame 250 shows the level standing in it.
frame=250
grep -o 'name = "Level[^"]*", folder = "[^"]*"' "$root/tools/levels/manifest.tbl" |
    sed 's/name = "\([^"]*\)", folder = "\([^"]*\)"/\2 \1/' |
    while read -r folder level; do
        rm -rf "$work/user" "$work/shots"
        mkdir -p "$work/user" "$work/shots"
        # Every bird kind already met, so no tutorial picture covers the level.
        cat >"$work/user/settings.tbl" <<'SETTINGS'
settings = {
    tutorials = {
        BIRD_RED = {sprite = "TUTORIAL_1"},
        BIRD_BLUE = {sprite = "TUTORIAL_2"},
        BIRD_YELLOW = {sprite = "TUTORIAL_3"},
        BIRD_GREY = {sprite = "TUTORIAL_4"},
        BIRD_GREEN = {sprite = "TUTORIAL_5"},
        BIRD_BOOMERANG = {sprite = "TUTORIAL_6"},
        BIRD_BIG_BROTHER = {sprite = "TUTORIAL_7"},
    },
}
SETTINGS
        "$game" --headless --seed 1 --level "levels/$folder/$level" --frames $((frame + 1)) \
            --screenshot-at $frame --screenshot-dir "$work/shots" --user-dir "$work/user" >/dev/null 2>&1
        mv "$work/shots/frame_$frame.png" "$out/$level.png"
        echo "$level"
    done
