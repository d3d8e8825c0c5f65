#!/usr/bin/env bash
# Builds Velloric and starts it from its program folder, build/program/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/program/Velloric "$@"
