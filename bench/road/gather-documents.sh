#!/usr/bin/env bash
# Gathers the documents document_bench prints, each made from a Debian
# package as its users would make it, into the folder given:
#   shared-mime-info-spec.pdf  a manual as PDF (shared-mime-info), whose pages
#                              are a little smaller than letter
#   shared-mime-info-spec.ps   the same turned into PostScript by ps2write, as
#                              the server's PDF converter turns it: the two
#                              jobs' difference is the conversion's cost
#   find-manual.ps             a manual page set by groff (findutils)
#   surface-plot.ps            a pm3d surface by gnuplot (gnuplot-nox)
#   earth-photo.ps, .pdf       a photograph (xplanet-images) through
#                              pnmtops (netpbm) and img2pdf
# A document whose package or program is missing is left out with a word on
# standard error; the benchmark prints what there is.
set -uo pipefail

out=${1:?usage: gather-documents.sh FOLDER}
mkdir -p "$out"
cd "$out" || exit 1
# The folder holds what this run makes and nothing older.
rm -f -- *.ps *.pdf *.tmp

missing() { echo "gather-documents: $1 left out: $2 is missing" >&2; }

spec=/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf
if [[ -r $spec ]]; then cp "$spec" shared-mime-info-spec.pdf; else missing shared-mime-info-spec.pdf "$spec"; fi
if [[ -r $spec ]] && command -v gs >/dev/null; then
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ps2write -sOutputFile=shared-mime-info-spec.ps.tmp "$spec" &&
    mv shared-mime-info-spec.ps.tmp shared-mime-info-spec.ps
else
  missing shared-mime-info-spec.ps "gs or $spec"
fi

page=/usr/share/man/man1/find.1.gz
if [[ -r $page ]] && command -v groff >/dev/null; then
  zcat "$page" | groff -man -Tps -P-pletter > find-manual.ps.tmp && mv find-manual.ps.tmp find-manual.ps
else
  missing find-manual.ps "groff or $page"
fi

if command -v gnuplot >/dev/null; then
  gnuplot <<'EOF' && mv surface-plot.ps.tmp surface-plot.ps
set terminal postscript landscape color solid
set output "surface-plot.ps.tmp"
set title "sin(xy/4) exp(-(x^2+y^2)/40)"
set pm3d
set isosamples 60
set samples 60
splot [-6:6] [-6:6] sin(x*y/4) * exp(-(x*x+y*y)/40) with pm3d
EOF
else
  missing surface-plot.ps gnuplot
fi

photo=/usr/share/xplanet/images/earth.jpg
if [[ -r $photo ]] && command -v jpegtopnm >/dev/null && command -v pnmtops >/dev/null; then
  jpegtopnm "$photo" 2>/dev/null | pnmtops -width 8.5 -height 11 2>/dev/null > earth-photo.ps.tmp &&
    mv earth-photo.ps.tmp earth-photo.ps
else
  missing earth-photo.ps "netpbm or $photo"
fi
if [[ -r $photo ]] && command -v img2pdf >/dev/null; then
  img2pdf --pagesize 'Letter^T' -o earth-photo.pdf.tmp "$photo" && mv earth-photo.pdf.tmp earth-photo.pdf
else
  missing earth-photo.pdf "img2pdf or $photo"
fi
exit 0
