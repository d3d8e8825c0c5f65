#!/bin/sh
# In a D-Bus session of the caller's own, starts a fresh keyring daemon unlocked with the
# tests' password, then runs the command: unlocked-keyring.sh <program> [args...]
set -e
# A test that restarts the keyring replaces this daemon, which it finds by its control folder.
eval "$(echo -n velloric-tests | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
# The daemon answers before it has taken its name on the bus. A program that asked then would
# have the bus start a second daemon, which can read the keyring file half written and find no
# default keyring: wait for the first to take the name.
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q "boolean true"
}
tries=0
until owned; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ]; then
    echo "unlocked-keyring.sh: the keyring daemon never took its name on the session bus" >&2
    exit 1
  fi
  sleep 0.05
done
exec "$@"
