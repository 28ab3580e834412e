#!/usr/bin/env bash
# Runs the main job with --fast once per seed, HANDS hands each, and fails when any run fails;
# each run's closing note (what its hands held) is printed, a failed run's last lines with it.
#
#   scripts/demo-seeds.sh BUILD_DIR HANDS SEED...
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
hands=$2
shift 2
failed=()
for seed in "$@"; do
  log=$dir/demo-seed-$seed.log
  start=$SECONDS
  if "$dir/tools/felthaven-demo" --fast --hands "$hands" --seed "$seed" --port 0 \
      --cache-dir "$PWD/$dir/demo-cache-seed" >"$log" 2>&1; then
    echo "demo --seed $seed: passed in $((SECONDS - start)) s: $(grep -h '^  hands: ' "$log" | sed 's/^  hands: //')"
  else
    echo "demo --seed $seed: FAILED; its last lines (full transcript: $log):" >&2
    tail -n 30 "$log" >&2
    failed+=("$seed")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "demo: seeds ${failed[*]} failed" >&2
  exit 1
fi
