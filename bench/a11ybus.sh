#!/usr/bin/env bash
# Runs a command (a window benchmark) as a session with the accessibility
# bridge on: a session bus of its own with the AT-SPI bus and its registry,
# Qt on xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Start it under Xvfb:
#   xvfb-run -a bench/a11ybus.sh build/bench/previewpathwindow_bench ...
# With A11Y_LISTENER=1 a stand-in for a screen reader listens to the text
# and caret events, as a screen reader does (bench/a11ylistener.py).
set -eu
# shellcheck source=scripts/atspi_bus.sh
source "$(dirname "$0")/../scripts/atspi_bus.sh"
rerun_in_session_bus "$0" "$@"
if ! address=$(start_atspi_bus); then
  echo "no accessibility bus: $address" >&2
  exit 1
fi
listener=
trap 'kill $listener 2>/dev/null || true' EXIT
if [ "${A11Y_LISTENER:-0}" = 1 ]; then
  /usr/bin/python3 "$(dirname "$0")/a11ylistener.py" &
  listener=$!
  sleep 1
fi
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
