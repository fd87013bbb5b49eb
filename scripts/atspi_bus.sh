# Sourced (not run) by the scripts that run a program where a screen reader
# meets it: the tests over the accessibility bus (scripts/atspi_test.sh) and
# the window benchmarks with the accessibility bridge (bench/a11ybus.sh,
# bench/window_bench.sh). Bash.

# rerun_in_session_bus SCRIPT [ARGUMENTS...]: runs SCRIPT again under a
# session bus of its own (dbus-run-session) and exits with its code; in that
# run it returns at once. Variables set for the call reach the rerun.
rerun_in_session_bus() {
  if [ "${PYRAX_IN_SESSION_BUS:-}" = 1 ]; then
    return 0
  fi
  local code=0
  PYRAX_IN_SESSION_BUS=1 dbus-run-session -- "$@" || code=$?
  exit "$code"
}

# start_atspi_bus: asks the session bus for the AT-SPI accessibility bus,
# which starts it (the service org.a11y.Bus of at-spi2-core); the answer
# comes once the bus is ready. Prints the bus's address; fails, printing
# why, when it does not start.
start_atspi_bus() {
  local answer
  if ! answer=$(dbus-send --session --print-reply=literal --reply-timeout=20000 --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress 2>&1); then
    echo "$answer"
    return 1
  fi
  echo "$answer" | tr -d ' '
}
