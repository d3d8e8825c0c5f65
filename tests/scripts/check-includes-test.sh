#!/usr/bin/env bash
# The include check on a project of two libraries: it passes while alpha links the beta whose
# header it includes, and fails, naming the include, once that link is gone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$check" "$here/includes" "$work/linked"

cmake -S "$here/includes" -B "$work/unlinked" -G Ninja -DALPHA_LINKS_BETA=OFF >/dev/null
if output=$(bash "$check" "$here/includes" "$work/unlinked"); then
  echo "the check passed although alpha does not link beta"
  exit 1
fi
echo "$output"
grep -qF 'alpha/Alpha.cpp (alpha) includes "beta/Beta.h" of beta, which it does not link' <<<"$output"
