#!/usr/bin/env bash
# Times a run without a window on one large file (about 40 MB of lower-case
# words, many of them joined by "_") replacing the regular expression
# `([a-z]+)_([a-z]+)` by `$2_$1`, against `sd` and `perl -pi` doing the same.
# Checks first that every peer gives the identical file; a peer that is not
# installed is skipped with a line.
#
#   bench/regex_bench.sh [repetitions]
#
# PYRAX_EXE names the executable (default: build/app/pyrax). Everything lives
# in a temporary folder on tmpfs (BENCH_TMPDIR to choose another) that is
# removed at the end. Times are medians; the ratios are to `sd` (to perl when
# sd is missing).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/peers.sh
source "$root/bench/peers.sh"
exe=${PYRAX_EXE:-$root/build/app/pyrax}
reps=${1:-5}

if [ ! -x "$exe" ]; then
  echo "No executable at $exe (build first: scripts/build.sh)" >&2
  exit 1
fi

work=$(make_work_folder)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME" "$work/data"

# The same text on every run: words of 2 to 9 letters, some joined by "_",
# with digits and punctuation between, lines of about 70 characters.
perl -e '
  srand(31);
  my @w = map { join "", map { chr(97 + int(rand(26))) } 1 .. 2 + int(rand(8)) } 1 .. 5000;
  my ($size, $line) = (0, "");
  while ($size < 40_000_000) {
    my $r = rand();
    my $t = $r < 0.35 ? $w[rand @w] . "_" . $w[rand @w]
          : $r < 0.45 ? $w[rand @w] . "_" . $w[rand @w] . "_" . $w[rand @w]
          : $r < 0.55 ? int(rand(100000)) . ","
          : $w[rand @w];
    $line .= ($line eq "" ? "" : " ") . $t;
    if (length($line) > 70) { print "$line\n"; $size += length($line) + 1; $line = ""; }
  }' > "$work/original.txt"

write_replace_profile "$work/Regex.PyxProfile" '([a-z]+)_([a-z]+)' '$2_$1' True

file="$work/data/words.txt"
prepare() {
  cp "$work/original.txt" "$file"
  rm -rf "$XDG_DATA_HOME/Pyrax"
}
# Rust's regex takes "$2_" for a group named "2_": the braces say where the number ends.
run_sd() { sd '([a-z]+)_([a-z]+)' '${2}_${1}' "$1"; }
run_perl() { perl -pi -e 's/([a-z]+)_([a-z]+)/${2}_${1}/g' "$1"; }
run_pyrax() { "$exe" -profilefilename "$work/Regex.PyxProfile" -onerrorskip "$@" 2> "$work/pyrax.err"; }
run_pyrax_nobackup() { run_pyrax -nobackup "$@"; }

echo "One file of $(du -h "$work/original.txt" | cut -f1), '([a-z]+)_([a-z]+)' -> '\$2_\$1'; $(nproc) cores;" \
     "median of $reps runs; on $(df --output=fstype "$work" | tail -1)"
peers=(perl)
if have sd; then peers=(sd perl); else echo "sd is not installed: skipped"; fi

# Every peer must give the file perl gives.
prepare
run_perl "$file"
mv "$file" "$work/by-perl.txt"
for peer in "${peers[@]}" pyrax; do
  [ "$peer" = perl ] && continue
  prepare
  if ! "run_$peer" "$file"; then
    echo "$peer failed" >&2
    [ "$peer" = pyrax ] && cat "$work/pyrax.err" >&2
    exit 1
  fi
  if ! cmp -s "$file" "$work/by-perl.txt"; then
    echo "$peer and perl give different files" >&2
    exit 1
  fi
done
tail -1 "$work/pyrax.err"
echo "Check: every peer gives the file perl gives."
rm -f "$work/by-perl.txt"

base=""
for peer in "${peers[@]}"; do
  t=$(median_time "run_$peer" "$file")
  [ -z "$base" ] && base=${t%% *}
  case $peer in sd) label="sd" ;; perl) label="perl -pi" ;; esac
  print_time "$label" "$t" "$base"
done
print_time "pyrax, no backup" "$(median_time run_pyrax_nobackup "$file")" "$base"
print_time "pyrax, zip backup" "$(median_time run_pyrax "$file")" "$base"
echo "(last column: ratio to ${peers[0]})"
