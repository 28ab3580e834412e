#!/usr/bin/env bash
# Configures (once) and builds everything into ./build, in parallel (JOBS=N limits the build to N
# jobs on a shared machine; all cores unless told).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"
