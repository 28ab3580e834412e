#!/usr/bin/env bash
# Runs the main job with --fast once per seed, HANDS hands each, and fails when any run fails;
# each run's closing note (what its hands held) is printed, a failed run's last lines with it.
# The runs go side by side, DEMO_JOBS at a time (4 unless told): each is its own process with its
# own server on a free port and its own device folder, and spends most of its time waiting on
# the app's real-time pace, not on the processor.
#
#   scripts/demo-seeds.sh BUILD_DIR HANDS SEED...
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
hands=$2
shift 2
jobs=${DEMO_JOBS:-4}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "demo-seeds: DEMO_JOBS must be a whole number above 0, not '$jobs'" >&2
  exit 2
fi

# One run: its transcript in the build folder, its outcome and time in a file beside it.
run() {
  local seed=$1 start=$SECONDS rc=0
  "$dir/tools/felthaven-demo" --fast --hands "$hands" --seed "$seed" --port 0 \
    --cache-dir "$PWD/$dir/demo-cache-seed-$seed" >"$dir/demo-seed-$seed.log" 2>&1 || rc=$?
  echo "$rc $((SECONDS - start))" >"$dir/demo-seed-$seed.rc"
}

start=$SECONDS
for seed in "$@"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  rm -f "$dir/demo-seed-$seed.rc"
  run "$seed" &
done
wait

failed=()
for seed in "$@"; do
  log=$dir/demo-seed-$seed.log
  read -r rc took <"$dir/demo-seed-$seed.rc" || { rc=1; took=?; }
  if [ "$rc" = 0 ]; then
    echo "demo --seed $seed: passed in $took s: $(grep -h '^  hands: ' "$log" | sed 's/^  hands: //')"
  else
    echo "demo --seed $seed: FAILED after $took s; its last lines (full transcript: $log):" >&2
    tail -n 30 "$log" >&2
    failed+=("$seed")
  fi
done
echo "demo: $# seed(s), $jobs at a time, in $((SECONDS - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "demo: seeds ${failed[*]} failed" >&2
  exit 1
fi
