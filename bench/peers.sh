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
