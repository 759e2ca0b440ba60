#!/usr/bin/env bash
# Sets up what is missing, builds, and renders the built-in demo to demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
"${BUILD_DIR:-build}/egadrv" demo -o "${1:-demo.png}"
echo "wrote ${1:-demo.png}"
