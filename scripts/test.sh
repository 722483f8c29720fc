#!/usr/bin/env bash
# Installs what is missing, builds everything (plug-in, tests, benchmarks) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
export CCACHE_SLOPPINESS=time_macros
cmake --build build
ctest --test-dir build --output-on-failure
