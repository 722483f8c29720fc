#!/usr/bin/env bash
# Installs what is missing, builds the VST3 plug-in and the Standalone app, and installs the
# VST3 bundle into ~/.vst3 where Linux hosts look for it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
export CCACHE_SLOPPINESS=time_macros
# Paths taken relative to the checkout, and the folder left out of the hash of builds with debug
# information: a new clone (as CI makes) reuses what an earlier one compiled.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=true
cmake --build build --target Quorvel2_VST3 Quorvel2_Standalone

bundle=build/Quorvel2_artefacts/Release/VST3/Quorvel2.vst3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Quorvel2.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "VST3:       $HOME/.vst3/Quorvel2.vst3"
echo "Standalone: $(pwd)/build/Quorvel2_artefacts/Release/Standalone/Quorvel2"
