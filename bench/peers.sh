# Shared by the command-line benchmarks (sourced, not run): a work folder on
# tmpfs, timing by median, and the peers that are checked and timed.

# The work folder: on tmpfs where there is one, so the disk does not decide.
make_work_folder() {
  local base=${BENCH_TMPDIR:-}
  if [ -z "$base" ]; then
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; else base=${TMPDIR:-/tmp}; fi
  fi
  mktemp -d "$base/pyrax-bench-XXXXXX"
}

# The medians of $reps runs of "$@", each on a fresh copy made by `prepare`:
# prints "wall-seconds cpu-seconds" (cpu: user and system time of the command
# and its children, which shows the work done even on a busy machine).
median_time() {
  local walls=() cpus=() wall user sys TIMEFORMAT='%R %U %S'
  for _ in $(seq "$reps"); do
    prepare
    { time "$@" > /dev/null 2>&1; } 2> "$work/time"
    read -r wall user sys < "$work/time"
    walls+=("$wall")
    cpus+=("$(echo "$user + $sys" | bc -l)")
  done
  printf '%s %s' "$(median "${walls[@]}")" "$(median "${cpus[@]}")"
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ t[NR] = $1 } END {
    if (NR % 2) m = t[(NR + 1) / 2]; else m = (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f", m }'
}

# Prints "label  wall  ratio  cpu" from a "wall cpu" pair, the ratio being to
# the reference wall time `base`.
print_time() {
  local wall cpu
  read -r wall cpu <<< "$2"
  printf '%-26s %8s s wall  %5.2f   %8s s cpu\n' "$1" "$wall" "$(echo "$wall / $3" | bc -l)" "$cpu"
}

have() { command -v "$1" > /dev/null 2>&1; }

# Writes to $1 a profile of one replace action, every occurrence, letter case
# counting: $2 by $3, $2 a regular expression when $4 is True. Texts are
# stored in Base64.
write_replace_profile() {
  local b64s b64r
  b64s=$(printf '%s' "$2" | base64 -w0)
  b64r=$(printf '%s' "$3" | base64 -w0)
  cat > "$1" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Profile>
  <Info><Version>3</Version></Info>
  <Actions>
    <Item>
      <OpType>otTextReplace</OpType>
      <Checked>True</Checked>
      <ActionType>tatAction</ActionType>
      <FrameL><TTextOcsData>
        <OpPartType>optReplaceText</OpPartType><Text>$b64s</Text>
        <IgnoreCase>False</IgnoreCase><Regex>$4</Regex><OcrType>octAll</OcrType>
      </TTextOcsData></FrameL>
      <FrameR><TTextOcsData>
        <OpPartType>optReplaceTextWithText</OpPartType><Text>$b64r</Text>
      </TTextOcsData></FrameR>
    </Item>
  </Actions>
</Profile>
XML
}

# The system calls of "$@" on a fresh copy made by `prepare`, every thread
# counted (strace -f -c): prints the total. Empty when strace is missing. A
# shell function must be exported (export -f), with the variables it uses:
# it runs in a shell of its own under strace (whose few calls count too).
count_syscalls() {
  have strace || return 0
  prepare
  strace -f -c -o "$work/strace" bash -c '"$@"' count "$@" > /dev/null 2>&1 || true
  awk '$NF == "total" { print $4 }' "$work/strace"
}

# The futex calls of the last count_syscalls run (threads waking or waiting
# for each other).
futex_of_last_count() {
  awk '$NF == "futex" { n = $4 } END { print n + 0 }' "$work/strace"
}

# Prints "label  calls  calls-per-file" for a count of $2 calls over $3 files.
print_calls() {
  if [ -z "$2" ]; then
    printf '%-26s (strace is not installed)\n' "$1"
  else
    printf '%-26s %8s calls  %6.2f a file\n' "$1" "$2" "$(echo "$2 / $3" | bc -l)"
  fi
}

# The one-thread floor (bench/onethread_floor.cpp), built beside the program:
# reads every file once and writes back the changed ones through a temporary
# file and a rename. Its path, or nothing when it was not built.
floor_exe() {
  local exe
  exe=${FLOOR_EXE:-$(dirname "$(dirname "$1")")/bench/onethread_floor}
  [ -x "$exe" ] && echo "$exe"
  return 0
}

# Runs peer $1 (the function $2) on a fresh copy made by `copy_tree` and ends
# the benchmark unless it gives exactly the files sed gave in $work/by-sed.
check_like_sed() {
  copy_tree "$work/by-$1"
  if ! "$2" "$work/by-$1" > /dev/null 2>&1; then
    echo "$1 failed" >&2
    [ "$1" = pyrax ] && cat "$work/pyrax.err" >&2
    exit 1
  fi
  if ! diff -rq "$work/by-sed" "$work/by-$1" > "$work/diff"; then
    echo "$1 and sed give different files:" >&2
    head -20 "$work/diff" >&2
    exit 1
  fi
  rm -rf "$work/by-$1"
}

# The copies and the peers, over the corpus packed in $work/corpus.tar; they
# read $work, $search, $replacement, $exe (pyrax) and $floor at call time.
copy_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  tar -C "$1" -xf "$work/corpus.tar"
}
prepare() {
  copy_tree "$work/tree"
  rm -rf "$XDG_DATA_HOME/Pyrax"
}
run_sed() { find "$1" -type f -print0 | xargs -0 sed -i "s/$search/$replacement/g"; }
run_floor() { "$floor" "$1" "$search" "$replacement"; }
run_pyrax() { "$exe" -profilefilename "$work/Replace.PyxProfile" -onerrorskip "$@" 2> "$work/pyrax.err"; }
run_pyrax_nobackup() { run_pyrax -nobackup "$@"; }
# The run as a user types it: no error switch (without a display a file that
# cannot be written is skipped, as with -onerrorskip).
run_pyrax_default() { "$exe" -profilefilename "$work/Replace.PyxProfile" "$@" 2> "$work/pyrax.err"; }
