# Shared by the tests that run the real quillstash.exe under Wine; sourced,
# not run.

# One thread per OCR run: on a busy machine tesseract's own threads wait on
# one another (a look test took three times as long, and timed out).
export OMP_THREAD_LIMIT=1

# Procedure-list fixtures.
# shellcheck source=../../support/ListFixture.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/ListFixture.sh"

skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Skips unless EXE was built and every TOOL is installed (with German for
# tesseract, the program's language, when tesseract is one of them).
#   needs_program_and_tools EXE "TOOL..."
needs_program_and_tools() {
  local tool
  [[ -n "$1" && -f "$1" ]] || skip "quillstash.exe was not built (the desktop program is missing)"
  for tool in $2; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  if [[ " $2 " == *" tesseract "* ]]; then
    tesseract --list-langs 2>/dev/null | grep -qx deu || skip "tesseract has no German (tesseract-ocr-deu)"
  fi
}

# Without a display, runs the calling script again inside a private Xvfb
# with a screen of SIZE; then Wine quiet, in WINEPREFIX (by default one in
# the test's folder WORK), with unmanaged windows: Wine draws and places them
# itself and does not wait for a window manager that Xvfb does not have.
#   wine_under_xvfb SIZE WORK "$0" "$@"
wine_under_xvfb() {
  local size=$1 work=$2
  shift 2
  [[ -n "${DISPLAY:-}" ]] || exec xvfb-run -a -s "-screen 0 ${size}x24" "$@"
  export WINEDEBUG=-all
  : "${WINEPREFIX:=$work/wineprefix}"
  export WINEPREFIX
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
}

# Wine draws the frame itself: the client area of WINDOW, CLIENT-WIDTH by
# CLIENT-HEIGHT, starts one border width in from the left and below the title
# bar. Sets $border and $top to that offset.
#   client_offset WINDOW CLIENT-WIDTH CLIENT-HEIGHT
client_offset() {
  local width height
  read -r width height < <(xdotool getwindowgeometry "$1" |
    sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  border=$(((width - $2) / 2))
  top=$((height - $3 - border))
}

# Starts quillstash.exe (EXE) on the Unix path SOURCE, through Wine's drive Z:
# (the root of the Unix file system), sets $program to its process and
# $window to its main window once that has appeared; fails the test when it
# does not within a minute.
#   start_program EXE SOURCE
start_program() {
  local windows_path
  windows_path="Z:$(echo "$2" | tr / '\\')"
  wine "$1" "$windows_path" &
  program=$!
  trap 'kill $program 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 1 120); do
    window=$(xdotool search --name '^Quillstash$' 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] && return 0
    sleep 0.5
  done
  echo "FAILED: the main window did not open"
  exit 1
}
