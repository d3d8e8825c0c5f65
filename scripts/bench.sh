#!/usr/bin/env bash
# Builds everything and runs the benchmarks with the services the tests use
# (scripts/with-services.sh): every one in build/bench, or those named; the arguments after
# "--" go to each of them. `bash scripts/bench.sh store_catalogue_bench -- --benchmark_filter=Large`
# runs the large catalogue update alone. Ends with the names of the benchmarks that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --with-services ]; then
  bash scripts/build.sh
  exec bash scripts/with-services.sh bash scripts/bench.sh --with-services "$@"
fi
shift
names=()
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
  names+=("$1")
  shift
done
[ "${1:-}" = -- ] && shift
if [ "${#names[@]}" -eq 0 ]; then
  mapfile -t names < <(find build/bench -type f -executable -name '*_bench' -printf '%f\n' | sort)
fi
failed=()
for name in "${names[@]}"; do
  bench=$(find build/bench -type f -executable -name "$name" | head -n 1)
  echo "== $name"
  if [ -z "$bench" ] || ! "$bench" "$@"; then
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
