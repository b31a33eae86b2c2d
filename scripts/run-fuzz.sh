#!/usr/bin/env bash
# Runs the libFuzzer targets of a KESTREL_FUZZ build for a bounded time each.
#   scripts/run-fuzz.sh BUILD_DIR SECONDS [NAME...]     (names without the "fuzz_" prefix; all when none)
# Each target starts from its seed corpus in fuzz/corpus/NAME (read only); what it finds new goes to
# a scratch folder, and a crashing input to BUILD_DIR/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?build folder}
SECONDS_EACH=${2:?seconds per target}
shift 2
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); names+=("${n#fuzz_}"); done
fi
artifacts="$BUILD/fuzz-artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for name in "${names[@]}"; do
  mkdir -p "$scratch/$name"
  echo "fuzz $name: ${SECONDS_EACH}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$scratch/$name" "fuzz/corpus/$name" \
      >"$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    echo "fuzz $name FAILED; the input is in $artifacts"
    status=1
  else
    grep -E "stat::number_of_executed_units" "$scratch/$name.log" | sed "s/^/  /" || true
  fi
done
exit $status
