#!/usr/bin/env bash
# The window start end to end: under a fresh Xvfb the built program, started
# without arguments, loads its windows module and shows the main window.
# Exits 77, which CTest counts as skipped, when xvfb-run or xwininfo is missing.
#   scripts/window_start_test.sh PYRAX
set -euo pipefail
exe=$1
# shellcheck source=scripts/xvfb_rerun.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_rerun.sh" "$0" "$@"

# A data folder of its own, so the program starts as on a new machine.
home=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  "$exe" 2>"$home/errors.txt" &
pid=$!

# The main window: a top-level window of class "pyrax" that is viewable.
shown() {
  local id
  for id in $(xwininfo -root -tree | awk '/\("pyrax" "Pyrax"\)/ {print $1}'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
for _ in $(seq 600); do
  if shown; then
    echo "the main window is shown"
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && code=0 || code=$?
    pid=
    echo "the program ended (exit code $code) without showing its window:" >&2
    cat "$home/errors.txt" >&2
    exit 1
  fi
  sleep 0.05
done
echo "no window within 30 seconds:" >&2
cat "$home/errors.txt" >&2
exit 1
