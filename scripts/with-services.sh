#!/usr/bin/env bash
# Runs a command with the services the tests use: each script in scripts/services/ is sourced
# to start one (it adds its stop command to `stop_services`), and the command runs in a
# private D-Bus session with an unlocked keyring of its own and a scratch home. The test and
# benchmark commands (scripts/test.sh, scripts/bench.sh) run through it; the command runs in
# the checkout's top folder.
set -euo pipefail
cd "$(dirname "$0")/.."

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

sh tests/support/with-keyring.sh "$@"
