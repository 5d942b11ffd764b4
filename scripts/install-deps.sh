#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format clang-16 libclang-rt-16-dev llvm-16
    nlohmann-json3-dev libsqlite3-dev nettle-dev zlib1g-dev libdeflate-dev libcpp-httplib-dev libcurl4-openssl-dev
    libmicrohttpd-dev libhiredis-dev redis-server
    libgtest-dev libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig1-dev fonts-dejavu-core fonts-comfortaa
    libjemalloc-dev
    xvfb time
    git   # the lint reads the tracked files from git
    file  # cpack -G DEB: the package dependencies are read from the programs
    curl  # scripts/screenshots.sh puts scores on its own leaderboard server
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

# No service a package brings is started while it installs: redis-server would otherwise start a system
# Redis on port 6379, and the tests and benchmarks start their own on a free port. A policy-rc.d that
# answers 101 ("not allowed") stops invoke-rc.d and deb-systemd-invoke from starting it; one already on
# the machine (a container's) is set aside and put back afterwards, also when the install fails.
policy=/usr/sbin/policy-rc.d
saved_policy="$policy.maivor-install-deps"
restore_policy() {
    if [ -e "$saved_policy" ]; then
        "${sudo_cmd[@]}" mv -f "$saved_policy" "$policy"
    else
        "${sudo_cmd[@]}" rm -f "$policy"
    fi
}
if [ -e "$policy" ] && [ ! -e "$saved_policy" ]; then "${sudo_cmd[@]}" mv "$policy" "$saved_policy"; fi
trap restore_policy EXIT
trap 'exit 130' INT TERM HUP
printf '#!/bin/sh\n# Written by scripts/install-deps.sh for the length of its install: no service starts.\nexit 101\n' |
    "${sudo_cmd[@]}" tee "$policy" >/dev/null
"${sudo_cmd[@]}" chmod 755 "$policy"

# sudo clears the environment, so the setting goes on the command itself: no package stops to ask.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

# The package still enables its unit under systemd, which would start Redis at the next boot: a Redis
# this script installed is disabled (and stopped, should anything have started it). Without systemd (a
# container) there is nothing to enable; a Redis that was installed before is left as it is.
if [[ " ${missing[*]} " == *" redis-server "* ]] && [ -d /run/systemd/system ]; then
    "${sudo_cmd[@]}" systemctl disable --now redis-server.service ||
        echo "warning: could not disable the redis-server service; stop it with: systemctl disable --now redis-server" >&2
fi
