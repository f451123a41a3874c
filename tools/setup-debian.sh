#!/usr/bin/env bash
# Installs the Debian 12 packages Crease needs to build, test and play; only the missing ones.
# With "play", only those that building and playing the game needs. With "media", also the
# synthesizers that regenerate the committed voice clips and music (`make voices`, `make music`);
# with "edit", only the level editor.
set -euo pipefail
packages=(
    cmake ninja-build g++ make pkg-config python3
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
    libbox2d-dev libopenal-dev libvorbis-dev nlohmann-json3-dev
    fonts-comic-neue
    librsvg2-bin
)
if [ "${1:-}" = "media" ]; then
    packages+=(fluidsynth fluid-soundfont-gm vorbis-tools)
fi
if [ "${1:-}" = "edit" ]; then
    packages=(tiled)
elif [ "${1:-}" != "play" ]; then
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev
        clang libclang-rt-14-dev clang-format clang-tidy
        xvfb xauth
        desktop-file-utils appstream man-db
    )
fi
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
