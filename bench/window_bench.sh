#!/usr/bin/env bash
# The speed table of the windows, measured the way a user meets them: each
# row starts the whole program (bench/window_bench.cpp, built as
# build/bench/window_bench) in a fresh data folder, drives its windows and
# prints one line: the time of the row (median and range over the
# repetitions, and over the steps of a row that has several: clicks, letters),
# the window thread's longest silence, the process's CPU time (user + system)
# and resident memory (peak over the row, at its end), beside it the run
# without a window (`pyrax -profilefilename PROFILE FOLDER`) or ripgrep where
# there is one, and the goal.
#
#   bench/window_bench.sh [--rows LIST] [--repeat N] [--limit SECONDS] [--list]
#
# LIST: row names or beginnings of them, separated by commas (default: every
# row; "--rows write-1638,sort" times two kinds quickly). --repeat: the runs
# of each row (default 3). --limit: a row that waits longer for its result is
# cut and reported as such (default 180). --list: prints the rows.
#
# Every row runs on Qt's xcb platform under one Xvfb (1920 x 1200); the rows
# of the 41 MB preview run with the accessibility bridge on
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, their own D-Bus session with the
# AT-SPI bus). Fixtures live in a temporary folder on tmpfs when there is one
# (BENCH_TMPDIR to choose another), removed at the end. PYRAX_BUILD_DIR names
# the build (default: build/). What the benchmark needs and the system lacks
# (Xvfb, D-Bus, the AT-SPI bus, ripgrep, perl) it installs as root with
# apt-get, otherwise it prints the line to run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/peers.sh
source "$root/bench/peers.sh"
# shellcheck source=scripts/install_packages.sh
source "$root/scripts/install_packages.sh"
build=${PYRAX_BUILD_DIR:-$root/build}
bench_exe=${WINDOW_BENCH_EXE:-$build/bench/window_bench}
exe=${PYRAX_EXE:-$build/app/pyrax}

all_rows=(write-5000 write-10000 write-1638 restore-5000 restore-10000 list-10000 list-100000 list-300000
  sort-100000 sort-300000 filter-300000 fullpreview-100000 search-include search-share findbar-41mb
  preview-41mb-click preview-41mb-key)

usage() { sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'; }

arguments=("$@")
rows_arg="" reps=3 limit=180
while [ $# -gt 0 ]; do
  case "$1" in
    --rows) rows_arg=$2; shift 2 ;;
    --repeat) reps=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --list) printf '%s\n' "${all_rows[@]}"; exit 0 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
done

# --- Set-up of the benchmark's own tools ---------------------------------------------

# Installs the Debian packages of the tools that are missing (as root), or
# names the line to run and fails.
ensure_tools() {
  local missing=() pair command package
  for pair in xvfb-run:xvfb xauth:xauth dbus-run-session:dbus dbus-send:dbus \
    /usr/libexec/at-spi-bus-launcher:at-spi2-core rg:ripgrep perl:perl bc:bc timeout:coreutils; do
    command=${pair%%:*} package=${pair#*:}
    if ! command -v "$command" > /dev/null 2>&1 && [ ! -x "$command" ]; then
      [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  install_packages "The window benchmark" "${missing[@]}"
}

# The selected rows, in the table's order: a row named in the list, or one
# that begins with a name of the list that names no row itself.
select_rows() {
  local row part
  selected=()
  IFS=, read -ra parts <<< "$rows_arg"
  for row in "${all_rows[@]}"; do
    if [ -z "$rows_arg" ]; then
      selected+=("$row")
      continue
    fi
    for part in "${parts[@]}"; do
      if [ "$row" = "$part" ] || { [[ "$row" == "$part"* ]] && [[ " ${all_rows[*]} " != *" $part "* ]]; }; then
        selected+=("$row")
        break
      fi
    done
  done
  if [ ${#selected[@]} -eq 0 ]; then
    echo "no row matches \"$rows_arg\" (--list names them)" >&2
    exit 2
  fi
}

select_rows
for needed in "$bench_exe" "$exe"; do
  if [ ! -x "$needed" ]; then
    echo "No executable at $needed (build first: scripts/build.sh)" >&2
    exit 1
  fi
done
ensure_tools

# Everything below runs under one X server.
if [ -z "${WINDOW_BENCH_UNDER_XVFB:-}" ]; then
  export WINDOW_BENCH_UNDER_XVFB=1
  exec xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -nolisten tcp" "$0" "${arguments[@]}"
fi

work=$(make_work_folder)
window_group=""
end_runs() {
  if [ -n "$window_group" ]; then kill -- "-$window_group" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap end_runs EXIT
trap "exit 130" INT TERM
mkdir -p "$work/fixtures" "$work/runs"

# --- Fixtures -----------------------------------------------------------------------

# tiny_tree <folder> <files>: the files in files/50 folders ("d0000" ...),
# named "bericht_000000.txt" ..., each holding "struct" (the replace profile
# changes every one) in one to five lines, so sizes differ.
tiny_tree() {
  mkdir -p "$1"
  perl -e '
    my ($top, $n) = @ARGV;
    my $folders = int($n / 50) || 1;
    mkdir sprintf("%s/d%04d", $top, $_) for 0 .. $folders - 1;
    for my $i (0 .. $n - 1) {
      open(my $out, ">", sprintf("%s/d%04d/bericht_%06d.txt", $top, $i % $folders, $i)) or die;
      print $out "struct a; int b; x;\n" x (1 + $i % 5);
      close $out;
    }' "$1" "$2"
}

# include_tree <folder>: 1,638 files of /usr/include (the first in path order);
# 34 of them get a line with "PyraxMarke", which the profile changes.
include_tree() {
  local list=$work/include.list
  (cd /usr/include && find . -type f -print0 | sort -z | head -z -n 1638) > "$list"
  if [ "$(tr -cd '\0' < "$list" | wc -c)" -ne 1638 ]; then
    echo "/usr/include holds fewer than 1,638 files" >&2
    exit 1
  fi
  mkdir -p "$1"
  (cd /usr/include && tar --null -T "$list" -cf -) | tar -C "$1" -xf -
  chmod -R u+w "$1"
  tr '\0' '\n' < "$list" | awk 'NR % 48 == 0' | while read -r file; do
    printf '/* PyraxMarke */\n' >> "$1/$file"
  done
}

# large_files <folder>: "b-gross.txt", 41,000,000 bytes in 100,000 lines of
# 410 bytes (CR LF), lower-case words, "fenster" about one word in twenty,
# "Zielwort" at the start of every thousandth line from line 500 on; and the
# small "a-klein.txt" (20 such lines, one with "Zielwort").
large_files() {
  mkdir -p "$1"
  perl -e '
    my ($folder) = @ARGV;
    srand(11);
    sub line {
      my ($length, $target) = @_;
      my $text = $target ? "Zielwort " : "";
      while (length($text) < $length - 2) {
        my $word = rand() < 0.05 ? "fenster" : join("", map { chr(97 + int(rand(26))) } 1 .. 3 + int(rand(7)));
        $text .= $word . " ";
      }
      return substr($text, 0, $length - 2) . "\r\n";
    }
    open(my $large, ">", "$folder/b-gross.txt") or die;
    print $large line(410, $_ % 1000 == 500) for 0 .. 99999;
    close $large;
    open(my $small, ">", "$folder/a-klein.txt") or die;
    print $small line(100, $_ == 5) for 0 .. 19;
    close $small;' "$1"
}

# fixture <name>: makes the fixture once; prints its folder.
fixture() {
  local folder=$work/fixtures/$1
  if [ ! -d "$folder" ]; then
    case "$1" in
      tiny-*) tiny_tree "$folder" "${1#tiny-}" ;;
      include-1638) include_tree "$folder" ;;
      large) large_files "$folder" ;;
    esac
  fi
  echo "$folder"
}

# A packed copy of a fixture, for the rows that change their files.
packed() {
  local tar=$work/fixtures/$1.tar
  [ -f "$tar" ] || tar -C "$(fixture "$1")" -cf "$tar" .
  echo "$tar"
}

# Frees what no later row needs: the largest trees go as soon as their rows are done.
drop_fixture() { rm -rf "$work/fixtures/$1" "$work/fixtures/$1.tar"; }

write_replace_profile "$work/struct.PyxProfile" struct STRUCT False
write_replace_profile "$work/marke.PyxProfile" PyraxMarke PyraxZeichen False
write_replace_profile "$work/ziel.PyxProfile" Zielwort Ersatzwort False

# --- Runs ---------------------------------------------------------------------------

# A fresh data folder: HOME and the XDG folders of one run.
fresh_home() {
  HOME=$(mktemp -d "$work/runs/home-XXXXXX")
  export HOME XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
}

# A fresh copy of a packed fixture; prints its folder.
fresh_copy() {
  local folder
  folder=$(mktemp -d "$work/runs/tree-XXXXXX")
  tar -C "$folder" -xf "$(packed "$1")"
  echo "$folder"
}

# window <bridge: yes|no> <kind> <arguments...>: one run of the window
# benchmark in a fresh data folder (fresh_home first); its RESULT line goes
# to $work/result, what it wrote besides to $work/window.log. With the
# bridge, the run has a D-Bus session of its own whose AT-SPI bus
# (at-spi-bus-launcher, started by the session's service activation) is up
# before the program asks for it. The run is a process group of its own, so
# that an interrupted benchmark ends it whole.
window() {
  local bridge=$1 code
  shift
  # The whole run: its waits before the measurement, the measured one, the start and end.
  local command=(timeout --kill-after=10 "$(awk -v limit="$limit" 'BEGIN { printf "%d", limit + 1020 }')")
  if [ "$bridge" = yes ]; then
    command+=(dbus-run-session -- bash -c '
      source "$0"
      start_atspi_bus > /dev/null || echo "no AT-SPI bus: the bridge stays off" >&2
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"' "$root/scripts/atspi_bus.sh")
  fi
  command+=(env QT_QPA_PLATFORM=xcb "$bench_exe" "$@" --limit "$limit")
  setsid "${command[@]}" > "$work/window.out" 2> "$work/window.log" &
  window_group=$!
  set +e
  wait "$window_group"
  code=$?
  set -e
  window_group=""
  if ! grep -m1 '^RESULT' "$work/window.out" > "$work/result"; then
    printf 'RESULT\tstatus=died\twhy=exit code %s: %s\n' "$code" \
      "$(tail -3 "$work/window.log" | tr '\t\n' '  ')" > "$work/result"
  fi
}

# window_runs <bridge: yes|no> <kind> <arguments...>: the row's runs of the
# window benchmark ($reps), each in a fresh data folder, their results taken.
window_runs() {
  for _ in $(seq "$reps"); do
    fresh_home
    window "$@"
    take_result
    rm -rf "$HOME"
    runs_done=$((runs_done + 1))
  done
}

# The value of `key` in the last RESULT line.
field() { tr '\t' '\n' < "$work/result" | awk -F= -v key="$1" '$1 == key { sub(/^[^=]*=/, ""); print; exit }'; }

# Wall seconds of "$@" (output dropped).
wall_seconds() {
  local TIMEFORMAT='%R'
  { time "$@" > /dev/null 2>&1; } 2>&1
}

count_files_with() { grep -rlF -- "$1" "$2" 2> /dev/null | wc -l; }

# --- Collecting a row -------------------------------------------------------------------

# Per row: every step of every run (ms), the silences, CPU times, peaks, ends,
# the peer's times, and what went wrong.
reset_row() { steps=() silences=() silent_ats=() cpus=() peaks=() ends=() peer_times=() problems=() notes=""; }

take_result() {
  local status why value
  status=$(field status)
  why=$(field why)
  case "$status" in
    ok) ;;
    cut) problems+=("cut at $limit s: ${why#cut while waiting for }") ;;
    *) problems+=("$status${why:+: $why}") ;;
  esac
  value=$(field steps_ms)
  if [ -n "$value" ]; then
    IFS=, read -ra parts <<< "$value"
    steps+=("${parts[@]}")
  fi
  for pair in silent_ms:silences cpu_s:cpus rss_peak_mib:peaks rss_end_mib:ends; do
    value=$(field "${pair%%:*}")
    if [ -n "$value" ] && [ "$value" != "-1.0" ] && [ "$value" != "-1.00" ] && [ "$value" != "-1" ]; then
      eval "${pair#*:}+=(\"\$value\")"
    fi
  done
  # Where each run's longest silence began (the row's step, ms into it).
  value=$(field silent_at)
  [ -n "$value" ] && silent_ats+=("$value")
  # Facts of the row (the last run's), and where the silences began.
  notes=$(tr '\t' '\n' < "$work/result" | grep -E '^(matched|unmatched|first_ms|hits|rss_before_mib|bridge|shown|filtered|listed_ms|listed_silent_ms)=' \
    | tr '\n' ' ' || true)
  if [ ${#silent_ats[@]} -gt 0 ]; then
    notes+="silent_at=$(IFS=,; echo "${silent_ats[*]}")"
  fi
}

maximum() { printf '%s\n' "$@" | sort -g | tail -1; }
minimum() { printf '%s\n' "$@" | sort -g | head -1; }

# Prints the row's line of the table. $1 the row, $2 the goal in ms (or
# empty), $3 the goal's text, $4 the peer's label.
report_row() {
  local row=$1 goal_ms=$2 goal_text=$3 peer_label=$4
  local time_text="-" silent_text="-" cpu_text="-" rss_text="-" peer_text="-" verdict="-" measure=""
  if [ ${#steps[@]} -gt 0 ]; then
    local med min max
    med=$(median "${steps[@]}")
    min=$(minimum "${steps[@]}")
    max=$(maximum "${steps[@]}")
    time_text=$(printf '%.2f s (%.2f-%.2f)' "$(echo "$med / 1000" | bc -l)" "$(echo "$min / 1000" | bc -l)" \
      "$(echo "$max / 1000" | bc -l)")
    # A row of several steps is held to its slowest step, a row of one to its median.
    if [ ${#steps[@]} -gt "$runs_done" ]; then measure=$max; else measure=$med; fi
  elif [[ "${problems[0]:-}" == cut* ]]; then
    time_text="> $limit s"
  fi
  if [ ${#silences[@]} -gt 0 ]; then
    local silent
    silent=$(maximum "${silences[@]}")
    if [ "$(echo "$silent >= 1000" | bc -l)" -eq 1 ]; then
      silent_text=$(printf '%.1f s' "$(echo "$silent / 1000" | bc -l)")
    else
      silent_text=$(printf '%.0f ms' "$silent")
    fi
  fi
  [ ${#cpus[@]} -gt 0 ] && cpu_text=$(printf '%.2f s' "$(median "${cpus[@]}")")
  [ ${#peaks[@]} -gt 0 ] && rss_text=$(printf '%.0f / %.0f MiB' "$(maximum "${peaks[@]}")" "$(median "${ends[@]}")")
  [ ${#peer_times[@]} -gt 0 ] && peer_text=$(printf '%s %.2f s' "$peer_label" "$(median "${peer_times[@]}")")
  if [ -n "$measure" ]; then
    local time_ok=yes silent_ok=yes
    if [ -n "$goal_ms" ] && [ "$(echo "$measure > $goal_ms" | bc -l)" -eq 1 ]; then time_ok=no; fi
    if [ ${#silences[@]} -gt 0 ] && [ "$(echo "$(maximum "${silences[@]}") > 100" | bc -l)" -eq 1 ]; then silent_ok=no; fi
    case "$time_ok$silent_ok" in
      yesyes) verdict="met" ;;
      noyes) verdict="missed: time" ;;
      yesno) verdict="missed: silent" ;;
      *) verdict="missed: time, silent" ;;
    esac
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    verdict="${problems[0]}"
  fi
  printf '%-19s %-26s %-9s %-8s %-15s %-19s %-30s %s\n' "$row" "$time_text" "$silent_text" "$cpu_text" \
    "$rss_text" "$peer_text" "$goal_text" "$verdict"
  [ -n "$notes" ] && printf '%-19s %s\n' "" "$notes"
  return 0
}

# --- The rows -----------------------------------------------------------------------

# run_row <row>: its runs and its line.
run_row() {
  local row=$1 n kind folder tree tar seconds
  reset_row
  runs_done=0
  case "$row" in
    write-*)
      n=${row#write-}
      local name=tiny-$n profile=$work/struct.PyxProfile changed=$n term=STRUCT
      if [ "$n" = 1638 ]; then name=include-1638 profile=$work/marke.PyxProfile changed=34 term=PyraxZeichen; fi
      for _ in $(seq "$reps"); do
        tree=$(fresh_copy "$name")
        fresh_home
        window no write --row "$row" --folder "$tree" --profile "$profile" --files "$n" --changed "$changed"
        take_result
        if [ "$(field status)" = ok ] && [ "$(count_files_with "$term" "$tree")" -ne "$changed" ]; then
          problems+=("failed: $(count_files_with "$term" "$tree") of $changed files written")
        fi
        rm -rf "$tree" "$HOME"
        tree=$(fresh_copy "$name")
        fresh_home
        seconds=$(wall_seconds "$exe" -profilefilename "$profile" -onerrorskip "$tree")
        peer_times+=("$seconds")
        rm -rf "$tree" "$HOME"
        runs_done=$((runs_done + 1))
      done
      local peer_med goal
      peer_med=$(median "${peer_times[@]}")
      if [ "$n" = 1638 ]; then
        report_row "$row" 1000 "<= 1 s" "command line"
      else
        goal=$(echo "(1.5 * $peer_med + 0.3) * 1000" | bc -l)
        report_row "$row" "$goal" "$(printf '<= 1.5 x cmd + 0.3 = %.2f s' "$(echo "$goal / 1000" | bc -l)")" \
          "command line"
      fi
      ;;
    restore-*)
      n=${row#restore-}
      for _ in $(seq "$reps"); do
        tree=$(fresh_copy "tiny-$n")
        fresh_home
        # The backup to restore: written by the run without a window.
        "$exe" -profilefilename "$work/struct.PyxProfile" -onerrorskip "$tree" > /dev/null 2>&1
        window no restore --row "$row" --folder "$tree" --profile "$work/struct.PyxProfile" --files "$n" --changed "$n"
        take_result
        if [ "$(field status)" = ok ] && [ "$(count_files_with STRUCT "$tree")" -ne 0 ]; then
          problems+=("failed: $(count_files_with STRUCT "$tree") files not restored")
        fi
        rm -rf "$tree" "$HOME"
        runs_done=$((runs_done + 1))
      done
      report_row "$row" 2000 "<= 2 s" ""
      ;;
    list-* | sort-* | filter-*)
      kind=${row%%-*} n=${row#*-}
      folder=$(fixture "tiny-$n")
      window_runs no "$kind" --row "$row" --folder "$folder" --files "$n" --term bericht_01234
      case "$kind" in
        list) report_row "$row" 3000 "<= 3 s" "" ;;
        sort) report_row "$row" 200 "<= 0.2 s a click" "" ;;
        filter) report_row "$row" 200 "<= 0.2 s a letter" "" ;;
      esac
      ;;
    fullpreview-*)
      n=${row#fullpreview-}
      folder=$(fixture "tiny-$n")
      window_runs no fullpreview --row "$row" --folder "$folder" --profile "$work/struct.PyxProfile" \
        --files "$n" --changed "$n"
      report_row "$row" "" "silent <= 0.1 s" ""
      ;;
    search-*)
      folder=/usr/${row#search-}
      # Both read from the page cache.
      rg -uu -c struct "$folder" > /dev/null 2>&1 || true
      for _ in $(seq "$reps"); do
        fresh_home
        window no search --row "$row" --folder "$folder" --term struct
        take_result
        rm -rf "$HOME"
        peer_times+=("$(wall_seconds rg -uu -c struct "$folder")")
        runs_done=$((runs_done + 1))
      done
      notes="$notes rg_matched=$(rg -uu -l struct "$folder" 2> /dev/null | wc -l)"
      report_row "$row" "$(echo "2 * $(median "${peer_times[@]}") * 1000" | bc -l)" "<= 2 x rg" "rg"
      ;;
    findbar-*)
      folder=$(fixture large)
      window_runs no findbar --row "$row" --folder "$folder" --term fenster
      report_row "$row" 100 "<= 0.1 s a letter" ""
      ;;
    preview-41mb-*)
      folder=$(fixture large)
      kind=preview${row#preview-41mb-}
      window_runs yes "$kind" --row "$row" --folder "$folder" --profile "$work/ziel.PyxProfile" --term Zielwort
      report_row "$row" 300 "<= 0.3 s (bridge on)" ""
      ;;
  esac
}

# The last selected row that needs each large fixture, so it can go after it.
last_user() {
  local row last=""
  for row in "${selected[@]}"; do
    case "$row" in
      *-"$1") last=$row ;;
    esac
  done
  echo "$last"
}

echo "Window benchmark: $(git -C "$root" log -1 --format='%h %s' 2> /dev/null | cut -c1-70)"
echo "$(nproc) cores, $(free -g | awk '/^Mem:/ { print $2 }') GB; xcb under Xvfb 1920x1200; $reps runs a row;" \
  "limit ${limit} s; fixtures on $(df --output=fstype "$work" | tail -1); load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-19s %-26s %-9s %-8s %-15s %-19s %-30s %s\n' row "time: median (min-max)" silent cpu \
  "rss peak / end" "peer" goal verdict
for row in "${selected[@]}"; do
  run_row "$row"
  for size in 100000 300000; do
    if [ "$(last_user "$size")" = "$row" ]; then drop_fixture "tiny-$size"; fi
  done
done
echo "time: a row of one step (writing, restoring, listing, the full preview, the search) over its runs and held to"
echo "its median; a row of several steps (clicks, letters) over every step and held to its slowest. silent: the"
echo "window thread's longest silence in any run. cpu: user + system of the process over the measured span"
echo "(listing: from the process start). Below a row: first_ms, when the search showed its first found file;"
echo "matched/unmatched, its files with and without the term; rg_matched, ripgrep's; rss_before_mib, the"
echo "resident memory before the first letter; hits, the word's; shown/filtered, the lists after the last letter;"
echo "silent_at, for each run, the step of the row in which its longest silence began and how far into it."
echo "Load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
