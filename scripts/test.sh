#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (window tests headless;
# the real-window smoke test under its own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
