#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the demo host with the given options.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
B=${BUILD_DIR:-build}
if [ ! -x "$B/tools/felthaven-demo" ]; then
  echo "run.sh: $B/tools/felthaven-demo was not built" >&2
  exit 1
fi
exec "$B/tools/felthaven-demo" "$@"
