#!/usr/bin/env bash
# Times a run without a window against `sed -i`, `sd` and the one-thread
# floor (bench/onethread_floor.cpp: reads every file once and writes back the
# changed ones through a temporary file and a rename) doing the same
# replacement (every "struct" by "STRUCT", letter case counting) on a copy of
# a tree of many small text files (by default the C headers under
# /usr/include), with backups on and off. Checks first that every peer gives
# identical files; a peer that is not installed is skipped with a line. Ends
# with the system calls of each (strace -f -c), over the number of files.
#
#   bench/cmdline_bench.sh [corpus folder] [repetitions]
#
# PYRAX_EXE names the executable (default: build/app/pyrax), FLOOR_EXE the
# one-thread floor (default: bench/onethread_floor of the same build). The copies and
# the data folder (and so the backups) live in a temporary folder on tmpfs
# (BENCH_TMPDIR to choose another) that is removed at the end. Times are
# medians; the ratios are to `sed -i`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/peers.sh
source "$root/bench/peers.sh"
exe=${PYRAX_EXE:-$root/build/app/pyrax}
corpus=${1:-/usr/include}
reps=${2:-5}
search=struct
replacement=STRUCT

if [ ! -x "$exe" ]; then
  echo "No executable at $exe (build first: scripts/build.sh)" >&2
  exit 1
fi

work=$(make_work_folder)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME"

# Regular files only: a symbolic link of the corpus may point outside the copy.
(cd "$corpus" && find . -type f -name '*.h' -print0) > "$work/list"
files=$(tr -cd '\0' < "$work/list" | wc -c)
(cd "$corpus" && tar --null -T "$work/list" -cf -) > "$work/corpus.tar"

write_replace_profile "$work/Replace.PyxProfile" "$search" "$replacement" False

run_sd() { find "$1" -type f -print0 | xargs -0 sd -s "$search" "$replacement"; }
floor=$(floor_exe "$exe")

peers=(sed)
if have sd; then peers+=(sd); else echo "sd is not installed: skipped"; fi

# Every peer must produce the files sed produces.
echo "Corpus: $corpus, $files files, $(du -sh "$work/corpus.tar" | cut -f1)"
echo "Replacement: '$search' -> '$replacement'; $(nproc) cores; median of $reps runs; on $(df --output=fstype "$work" | tail -1)"
copy_tree "$work/by-sed"
run_sed "$work/by-sed"
[ "${#peers[@]}" -gt 1 ] && check_like_sed sd run_sd
if [ -n "$floor" ]; then check_like_sed floor run_floor; else echo "one-thread floor: not built (bench/onethread_floor)"; fi
check_like_sed pyrax run_pyrax
tail -1 "$work/pyrax.err"
echo "Check: every peer gives the files sed gives."
rm -rf "$work/by-sed"

t_sed=$(median_time run_sed "$work/tree")
base=${t_sed%% *}
print_time "sed -i" "$t_sed" "$base"
if [ "${#peers[@]}" -gt 1 ]; then print_time "sd" "$(median_time run_sd "$work/tree")" "$base"; fi
[ -n "$floor" ] && print_time "one-thread floor" "$(median_time run_floor "$work/tree")" "$base"
print_time "pyrax, no backup" "$(median_time run_pyrax_nobackup "$work/tree")" "$base"
print_time "pyrax, zip backup" "$(median_time run_pyrax "$work/tree")" "$base"
print_time "pyrax default, zip backup" "$(median_time run_pyrax_default "$work/tree")" "$base"
echo "(ratio column: to sed -i)"
# Counted in shells of their own (count_syscalls).
export -f run_sed run_floor run_pyrax run_pyrax_nobackup run_pyrax_default
export search replacement exe work floor
echo "System calls (strace -f -c), over the $files files:"
print_calls "sed -i" "$(count_syscalls run_sed "$work/tree")" "$files"
[ -n "$floor" ] && print_calls "one-thread floor" "$(count_syscalls run_floor "$work/tree")" "$files"
print_calls "pyrax, no backup" "$(count_syscalls run_pyrax_nobackup "$work/tree")" "$files"
print_calls "pyrax, zip backup" "$(count_syscalls run_pyrax "$work/tree")" "$files"
print_calls "pyrax default, zip backup" "$(count_syscalls run_pyrax_default "$work/tree")" "$files"
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) (a busy machine stretches wall times; cpu times less so)"
