#!/bin/sh
# Runs one test program in a private D-Bus session with a fresh, unlocked keyring, so the
# secrets it stores never reach the user's own keyring: with-keyring.sh <program> [args...]
set -e
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
# A keyring daemon that D-Bus starts on demand first looks for a running one by these: the
# caller's would take the call and leave this session without a keyring.
export XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset GNOME_KEYRING_CONTROL
dbus-run-session -- sh "$(dirname "$0")/unlocked-keyring.sh" "$@"
