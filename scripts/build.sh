#!/usr/bin/env bash
# Installs what the build needs, then configures and builds into build/: the targets named as
# arguments (`bash scripts/build.sh program` builds only the programs and their program folder),
# else everything, the tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Compiler cache hits do not depend on where the checkout lives.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja
targets=()
if [ "$#" -gt 0 ]; then
  targets=(--target "$@")
fi
cmake --build build -j"$(nproc)" "${targets[@]}"
