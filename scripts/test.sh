#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite; exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd "${BUILD_DIR:-build}"
# A test that fails is run once more before the run counts as failed: a few JVM-and-server tests
# are timing-sensitive on a loaded machine; one failing twice fails.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2
