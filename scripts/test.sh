#!/usr/bin/env bash
# Installs what is missing, builds everything (plug-in, tests, benchmarks) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
export CCACHE_SLOPPINESS=time_macros
cmake --build build
# The editor's dialog tests need an X display; headless machines get a virtual one.
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" ctest --test-dir build --output-on-failure
else
    ctest --test-dir build --output-on-failure
fi
