#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, AddressSanitizer) and runs every target in fuzz/ for
# SECONDS (default 60) each: in parallel, one process and core each, at the lowest priority, with
# bounded memory. Each target starts from its corpus fuzz/corpus/<target>/; the inputs that reached
# something new are merged back into it, minimised (named files there are kept as they are; the
# grown ones, named by their hash, are the fewest that reach what the named ones do not). Any crash, leak, time-out or out-of-memory fails
# the run and is printed with its reproducer's path and its stack. Ends with a line per target:
# target, seconds, executions, result.
#
# FUZZ_JOBS     targets run at once (default: min(targets, nproc - 2))
# FUZZ_RSS_MB   memory limit per target (default 2048)
# FUZZ_TARGETS  the targets to run, space-separated (default: all)
# BUILD_DIR     the fuzz tree (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
BUILD_DIR=${BUILD_DIR:-build-fuzz}
rss=${FUZZ_RSS_MB:-2048}

cores=$(nproc)
build_jobs=$(( cores < 8 ? cores : 8 ))
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFELTHAVEN_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DFELTHAVEN_TESTS=OFF -DFELTHAVEN_BENCH=OFF >/dev/null
fi

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
# The targets only: the tree's other programs (the demo, the test server) are not fuzzed.
cmake --build "$BUILD_DIR" -j"$build_jobs" --target "${targets[@]}"

jobs=${FUZZ_JOBS:-$(( cores - 2 ))}
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le ${#targets[@]} ] || jobs=${#targets[@]}

work="$BUILD_DIR/fuzz-run"
rm -rf "$work"
mkdir -p "$work"
# Leaks are reported by libFuzzer's own check after each input; the JVM is not in these processes.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1:symbolize=1:allocator_may_return_null=0}

# One target: a scratch copy of its corpus grows while it runs; what is new is merged back after.
run_one() {
  local t=$1 dir="$work/$1" bin="$BUILD_DIR/fuzz/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts" "fuzz/corpus/$t"
  cp -r "fuzz/corpus/$t/." "$dir/corpus/"
  local rc=0
  nice -n 19 "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb="$rss" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1 || rc=$?
  echo "$rc" >"$dir/rc"
  [ "$rc" -eq 0 ] || return 0
  # Named inputs (the seeds, the reproducers) stay; grown ones (named by their hash) are replaced
  # by the fewest of the old and the new that reach what they reach beyond the named ones.
  mkdir -p "$dir/keep" "$dir/pool"
  local f
  for f in "fuzz/corpus/$t"/*; do
    [ -f "$f" ] || continue
    if is_grown "$f"; then cp "$f" "$dir/pool/"; else cp "$f" "$dir/keep/"; fi
  done
  cp -r "$dir/corpus/." "$dir/pool/"
  if nice -n 19 "$bin" -merge=1 -rss_limit_mb="$rss" -timeout=25 "$dir/keep" "$dir/pool" >"$dir/merge.log" 2>&1; then
    for f in "fuzz/corpus/$t"/*; do is_grown "$f" && rm -f "$f"; done
    for f in "$dir/keep"/*; do is_grown "$f" && cp "$f" "fuzz/corpus/$t/"; done
  else
    echo "merge failed" >>"$dir/log"
  fi
  return 0
}

is_grown() { [[ "$(basename "$1")" =~ ^[0-9a-f]{40}$ ]]; }

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time, ${rss} MB each"
start=$SECONDS
running=0
for t in "${targets[@]}"; do
  if [ ! -x "$BUILD_DIR/fuzz/$t" ]; then
    echo "fuzz: no target $t" >&2
    exit 2
  fi
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
wait || true

failed=0
printf '%-22s %8s %14s  %s\n' target seconds executions result
for t in "${targets[@]}"; do
  dir="$work/$t"
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -n 1)
  result=clean
  if [ "$rc" -ne 0 ] || grep -q "^merge failed" "$dir/log"; then
    failed=1
    result=$(grep -m1 -oE "ERROR: (libFuzzer: [a-z-]+|AddressSanitizer: [a-zA-Z-]+|LeakSanitizer: [a-z ]+)|merge failed" \
      "$dir/log" || echo "exit $rc")
  fi
  printf '%-22s %8s %14s  %s\n' "$t" "${took:-?}" "${execs:-?}" "$result"
done
for t in "${targets[@]}"; do
  dir="$work/$t"
  [ "$(cat "$dir/rc" 2>/dev/null || echo 1)" -eq 0 ] && ! grep -q "^merge failed" "$dir/log" && continue
  echo
  echo "==== $t failed"
  for a in "$dir"/artifacts/*; do [ -e "$a" ] && echo "reproducer: $a (replay: $BUILD_DIR/fuzz/$t $a)"; done
  # The report from its first line on (the stack included), else the log's end.
  if grep -qE "^==[0-9]+==ERROR|^==[0-9]+== ERROR|ERROR: libFuzzer" "$dir/log"; then
    sed -n '/^==[0-9]*== *ERROR\|ERROR: libFuzzer/,$p' "$dir/log" | head -n 120
  else
    tail -n 60 "$dir/log"
  fi
done
echo "fuzz: done in $((SECONDS - start)) s"
exit "$failed"
