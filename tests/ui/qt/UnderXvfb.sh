# Shared by the tests that run the real desktop program under Xvfb; sourced,
# not run.

# One thread per OCR run: on a busy machine tesseract's own threads wait on
# one another (a look test took three times as long, and timed out).
export OMP_THREAD_LIMIT=1

# Runs the calling script again inside a private Xvfb with a screen of SIZE,
# once every tool it needs is installed; exit code 77 (a skip for CTest) when
# one is missing. Returns at once inside that Xvfb.
#   under_xvfb SIZE "TOOL..." "$0" "$@"
under_xvfb() {
  local size=$1 tools=$2 tool
  shift 2
  [[ "${SMOKE_UNDER_XVFB:-}" == 1 ]] && return 0
  for tool in xvfb-run $tools; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
      exit 77
    fi
  done
  export SMOKE_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 ${size}x24" "$@"
}

# Asks WINDOW to close with SEND-CLOSE-REQUEST, as a window manager's close
# button does, and waits for the program (process $pid) to end with exit
# code 0; calls the script's `fail` otherwise.
#   close_program SEND-CLOSE-REQUEST WINDOW
close_program() {
  "$1" "$2" || fail "could not send the close request"
  local tries status=0
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after the close request"
  wait "$pid" || status=$?
  pid=
  [[ $status -eq 0 ]] || fail "the program ended with exit code $status"
}
