#!/bin/sh
# Runs a command (a window benchmark) as a session with the accessibility
# bridge on: a session bus of its own with the AT-SPI bus and its registry,
# Qt on xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Start it under Xvfb:
#   xvfb-run -a bench/a11ybus.sh build/bench/previewpathwindow_bench ...
# With A11Y_LISTENER=1 a stand-in for a screen reader listens to the text
# and caret events, as a screen reader does (bench/a11ylistener.py).
set -eu
if [ -z "${PYRAX_A11Y_SESSION:-}" ]; then
  PYRAX_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
listener=
trap 'kill $launcher $listener 2>/dev/null || true' EXIT
tries=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -lt 100 ] || { echo "no accessibility bus" >&2; exit 1; }
  sleep 0.1
done
if [ "${A11Y_LISTENER:-0}" = 1 ]; then
  /usr/bin/python3 "$(dirname "$0")/a11ylistener.py" &
  listener=$!
  sleep 1
fi
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
