#!/usr/bin/env bash
# Builds everything and runs every test, with the services the tests need
# (scripts/with-services.sh). Arguments go to ctest (`bash scripts/test.sh -R Store` runs a
# subset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/with-services.sh bash -c 'cd build && ctest --output-on-failure -j"$(nproc)" "$@"' run-tests "$@"
