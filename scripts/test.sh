#!/usr/bin/env bash
# Builds everything and runs every test, with the services the tests need: each script in
# scripts/services/ is sourced to start one (it adds its stop command to `stop_services`),
# and the tests run in a private D-Bus session with an unlocked keyring of their own.
# Arguments go to ctest (`bash scripts/test.sh -R Store` runs a subset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

stop_services=()
cleanup() {
  for command in "${stop_services[@]}"; do eval "$command" || true; done
}
trap cleanup EXIT
for service in scripts/services/*.sh; do
  [ -e "$service" ] || continue
  # shellcheck source=/dev/null
  source "$service"
done

test_home=$(mktemp -d)
stop_services+=("rm -rf '$test_home'")
HOME="$test_home" XDG_DATA_HOME="$test_home/.local/share" XDG_CONFIG_HOME="$test_home/.config" \
  dbus-run-session -- bash -c '
    set -e
    echo -n velloric-tests | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    cd build && ctest --output-on-failure -j"$(nproc)" "$@"
  ' run-tests "$@"
