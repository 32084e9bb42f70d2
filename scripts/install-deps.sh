#!/usr/bin/env bash
# Installs every Debian package the server, its tests and its tools need.
# A warm machine returns at once: dpkg is asked first, apt only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  zlib1g-dev libssl-dev libsqlite3-dev liblcms2-dev libgs-dev
  qt6-base-dev libfmt-dev libtiff-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # real printers' PPD files, read by the PPD reader's tests
  hp-ppd
  # EPS files from outside (the Tk logos), read by the DSC and EPS scanners' tests
  libtk8.6
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
