#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format clang-16 libclang-rt-16-dev llvm-16
    nlohmann-json3-dev libsqlite3-dev nettle-dev zlib1g-dev libdeflate-dev libcpp-httplib-dev libcurl4-openssl-dev
    libmicrohttpd-dev libhiredis-dev redis-server
    libgtest-dev libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig1-dev fonts-dejavu-core fonts-comfortaa
    xvfb time
    git   # the lint reads the tracked files from git
    file  # cpack -G DEB: the package dependencies are read from the programs
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
fi
# sudo clears the environment, so the setting goes on the command itself: no package stops to ask.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
