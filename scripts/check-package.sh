#!/usr/bin/env bash
# Builds the Debian package and checks it as an installed copy would be used: lintian finds no
# error, the menu entry and the AppStream data validate, and the unpacked programs start as an
# unprivileged user with a fresh home (Velloric offscreen, making that user's program folder;
# Trevalle without a display, ending on SIGTERM).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh | tail -n 1)

lintian --fail-on error --tag-display-limit 0 "$deb"
desktop-file-validate data/desktop/example.velloric.Velloric.desktop
appstreamcli validate --no-net data/desktop/example.velloric.Velloric.metainfo.xml

user=velloric-check
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
work=$(mktemp -d)
cleanup() {
  pkill -KILL -u "$user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/home"
chown "$user" "$work/home"

as_user=(runuser -u "$user" -- env -i HOME="$work/home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen)
folder="$work/home/.local/share/Velloric"

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

"${as_user[@]}" "$work/root/usr/bin/velloric" &
velloric=$!
wait_for 30 test -s "$folder/Brenholt.mdb" || { echo "Velloric made no program folder"; exit 1; }
sleep 3
kill -0 "$velloric" || { echo "Velloric did not stay open"; exit 1; }
[ "$(stat -c %a "$folder")" = 700 ] || { echo "the program folder is not its owner's alone"; exit 1; }
[ "$(stat -c %U "$folder/Brenholt.mdb")" = "$user" ] || { echo "the database is not the user's"; exit 1; }
for shipped in Velloric.ini try.xml synonyms.syn start.html images; do
  [ -e "$folder/$shipped" ] || { echo "$shipped is missing from the program folder"; exit 1; }
done
pkill -TERM -u "$user" -x velloric # the name it was started by
wait "$velloric" || true

# The signal goes to Trevalle itself, as a session's end sends it; runuser passes on its status.
"${as_user[@]}" "$work/root/usr/lib/velloric/Trevalle" &
trevalle=$!
sleep 3
kill -0 "$trevalle" || { echo "Trevalle did not keep running"; exit 1; }
pkill -TERM -u "$user" -x Trevalle
wait_for 10 sh -c "! kill -0 $trevalle 2>/dev/null" || { echo "Trevalle did not end on SIGTERM"; exit 1; }
wait "$trevalle" || { echo "Trevalle ended with a failure on SIGTERM"; exit 1; }
if [ -s "$folder/errorLog.txt" ]; then
  echo "The programs logged errors:"
  cat "$folder/errorLog.txt"
  exit 1
fi
echo "The package $(basename "$deb") installs and starts."
