#!/bin/sh
# Runs one test program in a private D-Bus session with a fresh, unlocked keyring, so the
# secrets it stores never reach the user's own keyring: with-keyring.sh <program> [args...]
set -e
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
dbus-run-session -- sh -c '
  # A test that restarts the keyring replaces this daemon, which it finds by its control folder.
  eval "$(echo -n velloric-tests | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  exec "$@"' with-keyring "$@"
