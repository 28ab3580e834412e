#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the demo host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
B=${BUILD_DIR:-build}
if [ -x "$B/tools/felthaven-demo" ]; then
  exec "$B/tools/felthaven-demo" "$@"
fi
exec "$B/bench/felthaven_bench" --benchmark_min_time=0.2 "$@"
