#!/usr/bin/env bash
# Builds the Debian package of the two programs: build/velloric_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)" --target Velloric Trevalle shipped icons package_documents
cd build
rm -f velloric_*.deb
cpack -G DEB
ls "$PWD"/velloric_*.deb
