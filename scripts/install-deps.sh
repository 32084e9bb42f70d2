#!/usr/bin/env bash
# Installs every Debian package the server, its tests and its tools need, and
# the decimal-comma locale the locale tests switch to.
# A warm machine returns at once: dpkg and the locale list are asked first,
# apt and locale-gen only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  zlib1g-dev libisal-dev libssl-dev libsqlite3-dev liblcms2-dev libgs-dev ghostscript
  qt6-base-dev fonts-dejavu-core libfmt-dev libtiff-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # ICC profiles the colour tests read beside LittleCMS
  icc-profiles-free colord-data libgs-common
  locales
  # the include-order check of the build
  python3
  # the formatting check (one version: another formats some lines otherwise)
  clang-format-14
  # real printers' PPD files, read by the PPD reader's tests
  hp-ppd
  # EPS files from outside (the Tk logos), read by the DSC and EPS scanners' tests
  libtk8.6
  # Ghostscript's manual, whose page of colour figures the ICC link benchmark renders (the batch
  # benchmark prints the manuals liblcms2-dev and zlib1g-dev bring)
  ghostscript-doc
  # the outside documents the document benchmark gathers at build time: a PDF manual, a manual
  # page set by groff, a gnuplot surface, a photograph through netpbm and img2pdf
  shared-mime-info groff-base gnuplot-nox netpbm img2pdf xplanet-images
)
# A locale with a decimal comma, for the tests of per-thread locale switches.
test_locale="de_DE.UTF-8"

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# locale -a spells the encoding "utf8".
if ! locale -a 2>/dev/null | grep -qix "${test_locale%%.*}.utf8"; then
  echo "Generating locale: $test_locale"
  line="$test_locale UTF-8"
  if grep -qE "^#? *$line\$" /etc/locale.gen 2>/dev/null; then
    $sudo sed -i -E "s/^# *($line)\$/\1/" /etc/locale.gen
  else
    echo "$line" | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen
fi
