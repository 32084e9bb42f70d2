#!/usr/bin/env bash
# Installs what is missing, builds the release preset, lays out a program
# folder and starts the server in it. Until the server's window exists this
# starts the core and keeps it running until Ctrl-C; ./run.sh --once starts
# and stops it at once. Either way the run's system log lines are printed.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
program="$PWD/build/release/program"
mkdir -p "$program/Plugins"
export VARONYX_HOME="$program"
if [[ "${1:-}" == "--once" ]]; then
  exec "$program/core_runner"
fi
exec "$program/core_runner" --wait
