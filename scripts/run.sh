#!/usr/bin/env bash
# Builds Velloric and starts it from its program folder, build/program/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The browser's sandbox cannot run as root; there it is switched off.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/program/Velloric "$@"
