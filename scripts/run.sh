#!/usr/bin/env bash
# The run command: set-up, build, then start Pyrax with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
build_dir=${PYRAX_BUILD_DIR:-$root/build}
if [ -x "$build_dir/app/pyrax" ]; then
  exec "$build_dir/app/pyrax" "$@"
fi
echo "Pyrax has no program to start yet: the libraries and their tests are built in $build_dir." >&2
