#!/usr/bin/env bash
# A run without a window that waits for an answer in the conflict window
# (a display is there, no error switch, a file it may not replace) ends
# cleanly on SIGTERM: the window closes, nothing is replaced, no temporary
# file stays, and the exit code says the run was canceled (1).
# Exits 77, which CTest counts as skipped, when xvfb-run or xwininfo is missing.
#   scripts/conflict_cancel_test.sh PYRAX
set -euo pipefail
exe=$1
# shellcheck source=scripts/xvfb_rerun.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_rerun.sh" "$0" "$@"

home=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; chmod -R u+w "$home" 2>/dev/null; rm -rf "$home"' EXIT
data=$home/files
mkdir -p "$data"
printf 'a\n' > "$data/1.txt"
printf 'a\n' > "$data/2.txt"
printf 'a\n' > "$data/3.txt"
# Marked read-only: not replaced, not even by root; the run asks what to do.
chmod a-w "$data/2.txt"
# Every "a" becomes "b" ("YQ==" and "Yg==" are the stored texts).
cat > "$home/Job.PyxProfile" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Profile><Info><Version>3</Version></Info><Actions>
<Item><OpType>otTextReplace</OpType><Checked>True</Checked><ActionType>tatAction</ActionType>
<FrameL><TTextOcsData><OpPartType>optReplaceText</OpPartType><Text>YQ==</Text><IgnoreCase>False</IgnoreCase><OcrType>octAll</OcrType></TTextOcsData></FrameL>
<FrameR><TTextOcsData><OpPartType>optReplaceTextWithText</OpPartType><Text>Yg==</Text></TTextOcsData></FrameR></Item>
</Actions></Profile>
XML

HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  "$exe" -profilefilename "$home/Job.PyxProfile" "$data" 2>"$home/errors.txt" &
pid=$!

# The conflict window: a top-level window of class "pyrax" that is viewable.
shown() {
  local id
  for id in $(xwininfo -root -tree | awk '/\("pyrax" "Pyrax"\)/ {print $1}'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
waited=0
until shown; do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && code=0 || code=$?
    pid=
    echo "the run ended (exit code $code) without asking:" >&2
    cat "$home/errors.txt" >&2
    exit 1
  fi
  waited=$((waited + 1))
  if [ "$waited" -gt 600 ]; then
    echo "no conflict window within 30 seconds" >&2
    exit 1
  fi
  sleep 0.05
done
echo "the conflict window waits"

kill -TERM "$pid"
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the run did not end within 10 seconds of SIGTERM" >&2
  exit 1
fi
wait "$pid" && code=0 || code=$?
pid=
cat "$home/errors.txt"
fail=0
if [ "$code" != 1 ]; then
  echo "exit code $code, expected 1 (canceled)" >&2
  fail=1
fi
for f in 1 2 3; do
  if [ "$(cat "$data/$f.txt")" != a ]; then
    echo "$f.txt was replaced" >&2
    fail=1
  fi
done
leftovers=$(find "$data" -name '.*' -type f)
if [ -n "$leftovers" ]; then
  echo "temporary files left: $leftovers" >&2
  fail=1
fi
[ "$fail" = 0 ] && echo "canceled cleanly"
exit "$fail"
