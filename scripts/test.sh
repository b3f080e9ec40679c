#!/usr/bin/env bash
# Builds Varnoque with its tests and runs them all (offscreen, each in a sandbox of its own).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh
cd build
ctest -j"$(nproc)" --output-on-failure
