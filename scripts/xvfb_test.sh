#!/usr/bin/env bash
# Runs a test program under a fresh Xvfb with the xcb platform, for behaviour
# that needs a real X server (popups and their pointer grab, focus, the
# pointer). Exits 77, which CTest counts as skipped, when xvfb-run is missing.
#   scripts/xvfb_test.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (package xvfb): skipped" >&2
  exit 77
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
  env QT_QPA_PLATFORM=xcb "$@"
