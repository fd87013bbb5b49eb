#!/usr/bin/env bash
# The pictures: set-up, build, then the gallery under Xvfb saves a PNG of every
# scene (kit controls in their states, frames, windows) in German and English
# at 96 and 144 DPI, under the light and under a dark colour scheme, into
# build/screenshots/<lang>-<dpi>/<scene>.png and
# build/screenshots/<lang>-<dpi>-dark/<scene>.png. Each folder's
# unreadable.txt lists the texts that read below the least contrast (empty
# when every text reads).
# Arguments are passed to the gallery (for instance --only kit-label).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
build_dir=${PYRAX_BUILD_DIR:-$root/build}
gallery="$build_dir/tools/gallery/pyrax_gallery"
out="$build_dir/screenshots"
rm -rf "$out"
status=0
for scheme in light dark; do
  suffix=""
  [ "$scheme" = dark ] && suffix="-dark"
  for lang in de en; do
    for dpi in 96 144; do
      # A fresh X server per run, so no window or pointer state carries over.
      xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -dpi $dpi -nolisten tcp" \
        env QT_QPA_PLATFORM=xcb "$gallery" --lang "$lang" --dpi "$dpi" --scheme "$scheme" \
        --out "$out/$lang-$dpi$suffix" "$@" || status=1
    done
  done
done
echo "Pictures: $out" >&2
exit $status
