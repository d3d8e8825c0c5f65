#!/usr/bin/env bash
# The start command's target, `program`, builds both programs and the shipped files of their
# program folder, and nothing of the tests or the benchmarks.
set -euo pipefail
build_dir=$1
commands=$(ninja -C "$build_dir" -t commands program)
fail() {
  echo "program target: $1" >&2
  exit 1
}
for needed in "program/Velloric" "program/Trevalle" "make_dictionary" "make_database" "make_pictures" \
  "FillProgramFolder.cmake"; do
  grep -q -- "$needed" <<<"$commands" || fail "builds nothing with $needed"
done
extra=$(grep -E -m1 -- "-o [^ ]*(tests|bench)/" <<<"$commands" || true)
[ -z "$extra" ] || fail "builds a test or a benchmark: $extra"
if grep -q -- "gtest\|benchmark" <<<"$commands"; then
  fail "links a test or benchmark library"
fi
echo "program target: both programs and the shipped files, no tests or benchmarks"
