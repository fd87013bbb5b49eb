#!/usr/bin/env bash
# Times a run without a window on very many tiny files (by default 160,000
# files of 20 bytes in 200 folders, each holding "struct" once, so every file
# changes) against `sed -i` and the one-thread floor doing the same
# replacement, with backups on and off. Checks first that every peer gives
# identical files. Then counts the system calls each file costs (strace -f
# -c): per changed and per unchanged file as the difference between runs on
# 10,500 and 500 files in the same 200 folders (so what a run or a folder
# costs once drops out), with and without the futex calls among them, and for
# the whole run.
#
#   bench/tinyfiles_bench.sh [files] [repetitions]
#
# PYRAX_EXE names the executable (default: build/app/pyrax), FLOOR_EXE the
# one-thread floor (default: bench/onethread_floor of the same build). Work
# lives in a temporary folder on tmpfs (BENCH_TMPDIR to choose another) that is
# removed at the end. Times are medians; the ratios are to `sed -i`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/peers.sh
source "$root/bench/peers.sh"
exe=${PYRAX_EXE:-$root/build/app/pyrax}
files=${1:-160000}
reps=${2:-5}
folders=200
search=struct
replacement=STRUCT

if [ ! -x "$exe" ]; then
  echo "No executable at $exe (build first: scripts/build.sh)" >&2
  exit 1
fi
floor=$(floor_exe "$exe")

work=$(make_work_folder)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME"

# make_tree <folder> <files> <line>: the files spread over the folders, each
# holding the 20-byte line.
make_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  perl -e '
    my ($top, $n, $f, $line) = @ARGV;
    mkdir sprintf("%s/d%03d", $top, $_) for 0 .. $f - 1;
    for my $i (0 .. $n - 1) {
      open(my $out, ">", sprintf("%s/d%03d/f%06d.txt", $top, $i % $f, $i)) or die;
      print $out $line;
      close $out;
    }' "$1" "$2" "$folders" "$3"
}
changing="struct a; int b; x;"$'\n'
lasting="plain a; int b;  x;"$'\n'
make_tree "$work/source" "$files" "$changing"
tar -C "$work/source" -cf "$work/corpus.tar" .
rm -rf "$work/source"

write_replace_profile "$work/Replace.PyxProfile" "$search" "$replacement" False


echo "Tiny files: $files files of ${#changing} bytes in $folders folders, every one changes"
echo "Replacement: '$search' -> '$replacement'; $(nproc) cores; median of $reps runs; on $(df --output=fstype "$work" | tail -1)"
copy_tree "$work/by-sed"
run_sed "$work/by-sed"
[ -n "$floor" ] && check_like_sed floor run_floor
check_like_sed pyrax run_pyrax
tail -1 "$work/pyrax.err"
echo "Check: every peer gives the files sed gives."
rm -rf "$work/by-sed"

# Prints the line of a timing with the microseconds a file.
print_tiny() {
  local wall
  print_time "$1" "$2" "$3"
  read -r wall _ <<< "$2"
  printf '%-26s %8.1f us a file\n' "" "$(echo "$wall * 1000000 / $files" | bc -l)"
}
t_sed=$(median_time run_sed "$work/tree")
base=${t_sed%% *}
print_tiny "sed -i" "$t_sed" "$base"
if [ -n "$floor" ]; then
  print_tiny "one-thread floor" "$(median_time run_floor "$work/tree")" "$base"
else
  echo "one-thread floor: not built (bench/onethread_floor)"
fi
print_tiny "pyrax, no backup" "$(median_time run_pyrax_nobackup "$work/tree")" "$base"
print_tiny "pyrax, zip backup" "$(median_time run_pyrax "$work/tree")" "$base"
print_tiny "pyrax default, zip backup" "$(median_time run_pyrax_default "$work/tree")" "$base"
echo "(ratio column: to sed -i)"

# Counted in shells of their own (count_syscalls).
export -f run_sed run_floor run_pyrax run_pyrax_nobackup run_pyrax_default
export search replacement exe work floor
echo "System calls (strace -f -c):"
print_calls "sed -i, whole run" "$(count_syscalls run_sed "$work/tree")" "$files"
[ -n "$floor" ] && print_calls "floor, whole run" "$(count_syscalls run_floor "$work/tree")" "$files"
print_calls "pyrax no backup, whole run" "$(count_syscalls run_pyrax_nobackup "$work/tree")" "$files"
print_calls "pyrax backup, whole run" "$(count_syscalls run_pyrax "$work/tree")" "$files"
print_calls "pyrax default, whole run" "$(count_syscalls run_pyrax_default "$work/tree")" "$files"
# A file's own calls: the difference between runs on 10,500 and 500 files,
# over 10,000. Printed with the part of them that are futex calls: threads
# waking or waiting for each other (a run's loops, the archive's writer once
# a batch) belong to no file, and strace, which slows every call, makes more
# of them meet.
per_file() {
  local line=$1 counts=() futexes=() n
  shift
  for n in 500 10500; do
    prepare() { make_tree "$work/tree" "$n" "$line"; rm -rf "$XDG_DATA_HOME/Pyrax"; }
    counts+=("$(count_syscalls "$@" "$work/tree")")
    futexes+=("$(futex_of_last_count)")
  done
  [ -n "${counts[0]}" ] && echo "$(( counts[1] - counts[0] )) $(( futexes[1] - futexes[0] ))"
  return 0
}
# Prints the per-file line of per_file's "calls futex".
print_file_calls() {
  local calls futex
  read -r calls futex <<< "$2"
  if [ -z "$calls" ]; then
    printf '%-26s (strace is not installed)\n' "$1"
  else
    printf '%-26s %8s calls  %6.2f a file, %6.2f without futex\n' "$1" "$calls" \
      "$(echo "$calls / 10000" | bc -l)" "$(echo "($calls - $futex) / 10000" | bc -l)"
  fi
}
print_file_calls "pyrax, changed, no backup" "$(per_file "$changing" run_pyrax_nobackup)"
print_file_calls "pyrax, changed, backup" "$(per_file "$changing" run_pyrax)"
print_file_calls "pyrax default, changed, backup" "$(per_file "$changing" run_pyrax_default)"
print_file_calls "pyrax, unchanged" "$(per_file "$lasting" run_pyrax_nobackup)"
print_file_calls "sed -i, changed" "$(per_file "$changing" run_sed)"
echo "(a file's own calls: runs on 10,500 and 500 files, the difference over 10,000)"
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) (a busy machine stretches wall times; cpu times less so)"
