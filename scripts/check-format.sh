#!/usr/bin/env bash
# Fails on a C++ file of the tree that clang-format would change (.clang-format
# at the top holds the style). To format what you changed: git clang-format-14.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc' '*.c' '*.inl' |
  xargs -0 -n 100 -P "$(nproc)" clang-format-14 --dry-run -Werror
