#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql libqt6svg6
  qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev libqt6webenginecore6-bin
  qt6-tools-dev qt6-l10n-tools
  libpugixml-dev libgumbo-dev libcpp-httplib-dev libssl-dev zlib1g-dev
  qtkeychain-qt6-dev gnome-keyring dbus dbus-bin dbus-x11 libsecret-tools
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  wordnet-base wordnet-sense-index wamerican-small wamerican festlex-poslex
  pocketsphinx-en-us libsphinxbase-dev
  postgresql postgresql-client
  xvfb xauth x11-utils libxtst-dev libxcb1-dev fonts-dejavu-core
  file lintian desktop-file-utils appstream
  sqlite3 python3 ca-certificates
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
