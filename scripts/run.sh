#!/usr/bin/env bash
# Builds the two programs and their program folder, build/program/ (not the tests and
# benchmarks: scripts/test.sh builds those), and starts Velloric from it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh program
# The browser's sandbox cannot run as root; there it is switched off.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/program/Velloric "$@"
