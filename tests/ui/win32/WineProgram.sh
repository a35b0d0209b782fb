# Shared by the tests that run the real quillstash.exe under Wine; sourced,
# not run.

# One thread per OCR run: on a busy machine tesseract's own threads wait on
# one another (a look test took three times as long, and timed out).
export OMP_THREAD_LIMIT=1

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
