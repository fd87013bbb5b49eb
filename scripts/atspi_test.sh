#!/usr/bin/env bash
# Runs a program where a screen reader meets it: under a fresh Xvfb (platform
# xcb), with a session bus of its own, the AT-SPI accessibility bus started on
# it, and Qt's accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON). HOME and the
# XDG folders point into a temporary folder that goes at the end. The program
# reaches the accessibility bus as any assistive tool does: org.a11y.Bus on the
# session bus (testing/atspiclient.h). Exits 77, which CTest counts as skipped,
# saying why, when Xvfb, the session bus or the accessibility bus cannot start.
#   scripts/atspi_test.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
# shellcheck source=scripts/xvfb_rerun.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_rerun.sh" "$0" "$@"
# shellcheck source=scripts/atspi_bus.sh
source "$(dirname "${BASH_SOURCE[0]}")/atspi_bus.sh"

if [ "${PYRAX_IN_SESSION_BUS:-}" != 1 ]; then
  for tool in dbus-run-session dbus-daemon dbus-send; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is missing (packages dbus, dbus-bin): skipped" >&2
      exit 77
    fi
  done
  # Everything the buses and the program write stays in a temporary folder.
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/runtime"
  HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime rerun_in_session_bus "$0" "$@"
fi

if ! address=$(start_atspi_bus); then
  echo "the accessibility bus does not start (package at-spi2-core): $address: skipped" >&2
  exit 77
fi
echo "accessibility bus: $address" >&2

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The program, not exec'd: dbus-run-session ends the session bus when this
# script ends, and with it the accessibility bus.
"$@"
