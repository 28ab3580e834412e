#!/usr/bin/env bash
# Builds the whole suite and the demo (its tour with --fast) under a sanitizer and runs them; exits non-zero when a test
# fails or a sanitizer reports anything, and prints every report with the program it came from.
#
#   scripts/sanitize.sh            both trees: address (with undefined behaviour), then thread
#   scripts/sanitize.sh thread     one tree
#   RUNS=3 scripts/sanitize.sh     the suite three times per tree
#
# Trees: build-asan and build-tsan (ASAN_BUILD_DIR / TSAN_BUILD_DIR to change them). A tree is
# removed once its results are printed, so the next one has the disk (KEEP_TREES=1 keeps them for
# incremental local runs). What the
# embedded JVM needs from each sanitizer is in scripts/sanitizers/, one line per reason.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
supp=$root/scripts/sanitizers
runs=${RUNS:-1}
jobs=${JOBS:-$(nproc)}  # JOBS=N: fewer build and test jobs on a shared machine
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(address thread)

failed=()
for kind in "${kinds[@]}"; do
  case $kind in
    # The address tree's tour also dumps every scene it reaches, so a freed node still pointed
    # to by another is read there and reported.
    address) name="AddressSanitizer+UndefinedBehaviorSanitizer"; flags=address,undefined; dir=${ASAN_BUILD_DIR:-build-asan}; demo_flags=(--dump) ;;
    thread)  name="ThreadSanitizer"; flags=thread; dir=${TSAN_BUILD_DIR:-build-tsan}; demo_flags=() ;;
    *) echo "usage: $0 [address|thread]..." >&2; exit 2 ;;
  esac
  echo "== $name tree ($dir); free disk: $(df -h --output=avail . | tail -n 1 | tr -d ' ')"
  start=$SECONDS
  if [ ! -f "$dir/build.ninja" ]; then
    # -O1 and line tables only: readable stacks, and about half the compile time of -O2 -g.
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DFELTHAVEN_SANITIZE="$flags" -DFELTHAVEN_BENCH=OFF >/dev/null
  fi
  if ! cmake --build "$dir" -j"$jobs" >"$dir/build.log" 2>&1; then
    echo "!! $name: the build failed; its last lines:" >&2
    tail -n 30 "$dir/build.log" >&2
    failed+=("$name build")
    [ "${KEEP_TREES:-0}" = 1 ] || rm -rf "$dir"
    continue
  fi
  echo "   built in $((SECONDS - start)) s"

  reports=$root/$dir/sanitizer-reports
  rm -rf "$reports"
  mkdir -p "$reports"
  # Every report goes to a file named after its program, so none is lost in a passing test's output.
  common="log_path=$reports/report:log_exe_name=1"
  export ASAN_OPTIONS="$common:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=0"
  export LSAN_OPTIONS="$common:suppressions=$supp/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="$common:print_stacktrace=1:halt_on_error=0"
  # atexit_sleep_ms=0: the embedded JVM crashes if the process lingers at exit. No thread-leak
  # reports: workers, HTTP dispatchers and Java threads are never joined, by design.
  export TSAN_OPTIONS="$common:suppressions=$supp/tsan.supp:print_suppressions=0:second_deadlock_stack=1:atexit_sleep_ms=0:report_thread_leaks=0"

  tests_ok=1
  # The demo's tour runs beside the suite: it mostly waits on the app's real-time pace and the
  # server's answers, so the two together take little longer than the suite alone.
  demo_start=$SECONDS
  # Its transcript (and the address tree's scene dumps) go to demo.log; only its last lines are printed on a failure.
  "$dir/tools/felthaven-demo" --fast "${demo_flags[@]}" --cache-dir "$root/$dir/demo-cache" --port 0 >"$reports/../demo.log" 2>&1 &
  demo_pid=$!
  for ((run = 1; run <= runs; run++)); do
    start=$SECONDS
    # As in scripts/test.sh, a failed test runs once more; its sanitizer reports still count.
    (cd "$dir" && ctest --output-on-failure -j"$jobs" --repeat until-pass:2) || tests_ok=0
    echo "   suite run $run: $((SECONDS - start)) s"
  done
  demo_rc=0
  wait "$demo_pid" || demo_rc=$?
  if [ "$demo_rc" -ne 0 ]; then
    echo "$name: the demo failed; its last lines:" >&2
    tail -n 20 "$reports/../demo.log" >&2
    tests_ok=0
  fi
  echo "   demo (beside the suite): $((SECONDS - demo_start)) s"

  shopt -s nullglob
  files=("$reports"/report.*)
  shopt -u nullglob
  if [ ${#files[@]} -gt 0 ]; then
    echo
    echo "!! $name reported ${#files[@]} time(s):"
    for f in "${files[@]}"; do
      program=$(basename "$f" | sed -E 's/^report\.(.*)\.[0-9]+$/\1/')
      echo "---- from $program (full text: $f)"
      grep -E '^(SUMMARY|WARNING|ERROR|==[0-9]+==ERROR)|runtime error' "$f" | sed 's/^/   /' | head -n 20
    done
    echo
    echo "!! full reports:"
    for f in "${files[@]}"; do
      echo "======== $f"
      cat "$f"
    done
    failed+=("$name reports")
  fi
  [ $tests_ok -eq 1 ] || failed+=("$name tests")
  [ "${KEEP_TREES:-0}" = 1 ] || rm -rf "$dir"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "sanitizers: FAILED (${failed[*]})" >&2
  exit 1
fi
echo "sanitizers: clean (${kinds[*]}, $runs suite run(s) each, plus the demo)"
