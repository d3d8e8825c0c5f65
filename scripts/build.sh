#!/usr/bin/env bash
# Installs what the build needs, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Compiler cache hits do not depend on where the checkout lives.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)"
