#!/usr/bin/env bash
# Configures the Release build tree in ./build (shared by the build and the test commands).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_SLOPPINESS=time_macros
# Paths taken relative to the checkout, and the folder left out of the hash of builds with debug
# information: a new clone (as CI makes) reuses what an earlier one compiled.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=true
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
