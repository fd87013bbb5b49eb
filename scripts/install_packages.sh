# Sourced (not run) by the scripts that install what they need: the project's
# set-up (scripts/setup.sh) and the window benchmark's own tools
# (bench/window_bench.sh). Bash.

# install_packages WHO PACKAGES...: as root, installs the Debian PACKAGES
# with apt-get; otherwise prints the exact line to run and exits 1. WHO
# names what needs them.
install_packages() {
  local who=$1
  shift
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing for $who: $*" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "$@" >&2
  else
    echo "$who needs packages that are missing. Run as root:" >&2
    echo "  apt-get update && apt-get install -y $*" >&2
    exit 1
  fi
}
