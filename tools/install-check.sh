#!/usr/bin/env bash
# Installs the game from a build folder into a temporary DESTDIR and checks it as a desktop
# would see it: the desktop entry, the AppStream metadata, the man page, the icons, and the
# installed game clearing a stage headless with its content found from its own prefix.
set -euo pipefail
build=${1:-build}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/usr
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >/dev/null
dest="$root$prefix"
id=io.github.crease_game.Crease

desktop-file-validate "$dest/share/applications/$id.desktop"
appstreamcli validate --no-net --no-color "$dest/share/metainfo/$id.metainfo.xml" >/dev/null
MANWIDTH=80 man -l "$dest/share/man/man6/crease.6" >/dev/null
for size in 48 64 128 256 512; do
    icon="$dest/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file "$icon" | grep -q "PNG image data, $size x $size" || { echo "install-check: $icon is no ${size}px PNG" >&2; exit 1; }
done
test -f "$dest/share/icons/hicolor/scalable/apps/$id.svg"
test -x "$dest/bin/crease-save"

# The source tree is out of reach: the installed game must find its content under its prefix.
export CREASE_ASSETS=
data=$(mktemp -d -p "$root")
result=$(cd / && "$dest/bin/crease" --headless --scene Stage1-1 --data-dir "$data" \
    --input "$dest/share/crease/solutions/Stage1-1.json" --frames 900)
echo "$result" | grep -q '"cleared":true' || { echo "install-check: the installed game did not clear Stage1-1: $result" >&2; exit 1; }
mv "$dest/share/crease" "$dest/share/crease.away"
if (cd / && "$dest/bin/crease" --headless --frames 1 >/dev/null 2>&1); then
    echo "install-check: without its content the installed game still started (from the source tree?)" >&2
    exit 1
fi
echo "install-check: $prefix in a DESTDIR validates and plays"
