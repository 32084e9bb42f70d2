#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, runs the whole suite.
# ./test.sh [ctest arguments...]   e.g. ./test.sh -L foundation
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# No include may run back up the layer order (RIPApp/Src/README.md).
scripts/check-layers.py
# Every C++ file is formatted as .clang-format says.
scripts/check-format.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --test-dir build/ci --output-on-failure -j "$(nproc)" "$@"
