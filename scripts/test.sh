#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)"
cd - >/dev/null
# The file readers under libFuzzer, a few seconds each.
bash scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
# The Debian package, when debhelper and the build dependencies are there.
bash scripts/package.sh
