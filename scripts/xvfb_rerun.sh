# Sourced by the end-to-end scripts that need an X display (not run): exits
# 77, which CTest counts as skipped, when xvfb-run or xwininfo is missing, and
# runs the calling script again under a fresh Xvfb unless it already is.
#   source scripts/xvfb_rerun.sh "$0" "$@"
for tool in xvfb-run xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing (packages xvfb, x11-utils): skipped" >&2
    exit 77
  fi
done
if [ "${PYRAX_UNDER_XVFB:-}" != 1 ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
    env PYRAX_UNDER_XVFB=1 QT_QPA_PLATFORM=xcb "$@"
fi
