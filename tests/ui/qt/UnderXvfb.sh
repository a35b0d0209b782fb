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

# Skips (exit code 77) when tesseract cannot read German, the program's
# language.
needs_german_ocr() {
  if ! tesseract --list-langs 2>/dev/null | grep -x deu >/dev/null; then
    echo "SKIP: tesseract has no German (scripts/install-deps installs tesseract-ocr-deu)"
    exit 77
  fi
}

# Makes the test's private folder $work (with $work/crops for OCR) and the
# folder for screenshots, if named; at exit the program ($pid) and the window
# manager ($wm) are ended and $work is removed, whichever way the script ends.
#   make_work [SHOTS]
make_work() {
  work=$(mktemp -d)
  trap 'kill "${pid:-}" "${wm:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
  mkdir -p "$work/crops" ${1:+"$1"}
}

# Ends the test as failed, with what the program wrote; a script whose
# program writes elsewhere sets $program_log first.
fail() {
  echo "FAIL: $*"
  echo "--- program output"
  cat "${program_log:-$work/program.log}" 2>/dev/null || true
  exit 1
}

# Starts Openbox as the window manager ($wm) and waits until it has taken
# the screen.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "Openbox did not start"
}

# The smallest files the program starts on: $work/main.pb with one procedure
# (Alpha) and an empty procedure list ("ProcFileV1" and a record count of 0).
write_one_procedure_source() {
  printf 'Procedure Alpha(a)\r\n  ProcedureReturn a\r\nEndProcedure\r\n' >"$work/main.pb"
  printf 'ProcFileV1\x00\x00' >"$work/Procedures.proc"
}

# Procedure-list fixtures.
# shellcheck source=../../support/ListFixture.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/ListFixture.sh"
