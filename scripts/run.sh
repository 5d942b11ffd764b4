#!/usr/bin/env bash
# Installs what is missing, builds and runs Maivor. Until the game window lands this validates the
# bundled assets with the developers' tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh default maivor-cli
assets=assets
[ -n "$(find assets -name '*.json' -print -quit 2>/dev/null)" ] || assets=tests/assets
exec build/default/tools/maivor-cli validate "$assets" "$@"
