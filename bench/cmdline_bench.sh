#!/usr/bin/env bash
# Times a run without a window against `sed -i` doing the same replacement on
# a copy of a tree of many small text files (by default the C headers under
# /usr/include), with backups on and off. Checks first that both give
# identical files.
#
#   bench/cmdline_bench.sh [corpus folder] [repetitions]
#
# PYRAX_EXE names the executable (default: build/app/pyrax). The data folder
# (and so the backups) lives in a temporary folder that is removed at the end.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${PYRAX_EXE:-$root/build/app/pyrax}
corpus=${1:-/usr/include}
reps=${2:-3}
search=const
replacement=CONST_

if [ ! -x "$exe" ]; then
  echo "No executable at $exe (build first: scripts/build.sh)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pyrax-cmdline-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME"

# Regular files only: a symbolic link of the corpus may point outside the copy.
(cd "$corpus" && find . -type f -name '*.h' -print0) > "$work/list"
files=$(tr -cd '\0' < "$work/list" | wc -c)
copy_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  (cd "$corpus" && tar --null -T "$work/list" -cf -) | tar -C "$1" -xf -
}

# One replace, case-sensitive, every occurrence. Texts are stored in Base64.
b64() { printf '%s' "$1" | base64; }
cat > "$work/Replace.PyxProfile" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Profile>
  <Info><Version>3</Version></Info>
  <Actions>
    <Item>
      <OpType>otTextReplace</OpType>
      <Checked>True</Checked>
      <ActionType>tatAction</ActionType>
      <FrameL><TTextOcsData>
        <OpPartType>optReplaceText</OpPartType><Text>$(b64 "$search")</Text>
        <IgnoreCase>False</IgnoreCase><OcrType>octAll</OcrType>
      </TTextOcsData></FrameL>
      <FrameR><TTextOcsData>
        <OpPartType>optReplaceTextWithText</OpPartType><Text>$(b64 "$replacement")</Text>
      </TTextOcsData></FrameR>
    </Item>
  </Actions>
</Profile>
EOF

run_sed() { find "$1" -type f -print0 | xargs -0 sed -i "s/$search/$replacement/g"; }
run_pyrax() { "$exe" -profilefilename "$work/Replace.PyxProfile" -onerrorskip "$@" 2> "$work/pyrax.err"; }

now() { date +%s.%N; }
# Best of $reps runs of "$@" on a fresh copy each time; prints seconds.
best_time() {
  local best=""
  for _ in $(seq "$reps"); do
    copy_tree "$work/tree"
    sync
    local start end t
    start=$(now)
    "$@" "$work/tree" > /dev/null
    end=$(now)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}

# Both must produce the same files.
copy_tree "$work/by-sed"
echo "Corpus: $corpus, $files files, $(du -sh "$work/by-sed" | cut -f1)"
echo "Replacement: '$search' -> '$replacement'; $(nproc) cores; best of $reps runs"
run_sed "$work/by-sed"
copy_tree "$work/by-pyrax"
if ! run_pyrax "$work/by-pyrax"; then
  echo "pyrax failed:" >&2
  cat "$work/pyrax.err" >&2
  exit 1
fi
tail -1 "$work/pyrax.err"
if ! diff -rq "$work/by-sed" "$work/by-pyrax" > "$work/diff"; then
  echo "The results differ:" >&2
  head -20 "$work/diff" >&2
  exit 1
fi
echo "Check: pyrax and sed give identical files."
rm -rf "$work/by-sed" "$work/by-pyrax" "$XDG_DATA_HOME/Pyrax"

t_sed=$(best_time run_sed)
t_nobak=$(best_time run_pyrax -nobackup)
t_bak=$(best_time run_pyrax)
rm -rf "$XDG_DATA_HOME/Pyrax"

printf '%-28s %8s s\n' "sed -i" "$t_sed" "pyrax, no backup" "$t_nobak" "pyrax, zip backup" "$t_bak"
printf 'Ratio pyrax/sed: %.2f without backup, %.2f with backup\n' \
  "$(echo "$t_nobak / $t_sed" | bc -l)" "$(echo "$t_bak / $t_sed" | bc -l)"
