#!/usr/bin/env bash
# Installs what is missing, builds the release preset, lays out the program
# folder and starts the server in it: its job-queue window on the display, or,
# on a machine without one, the same server unseen on Qt's offscreen
# platform. A program folder without a printer list and an input list gets a
# press and a hot folder ("Hot Folder", spooling on) at its first start. The
# run's system log lines are printed as they come; the server stops when its
# window closes, or on Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
program="$PWD/build/release/program"
mkdir -p "$program/Plugins"
export VARONYX_HOME="$program"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: the server runs without its window (Ctrl-C stops it)."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$program/VaronyxProfessionalServer" --set-up-if-new "$@"
