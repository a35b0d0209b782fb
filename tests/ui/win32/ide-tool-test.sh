#!/usr/bin/env bash
# quillstash-tool.exe as the PureBasic IDE runs its tools, under Wine in Xvfb:
# started by a GUI program with no console (gui-parent.exe), a failing insert
# shows quillstash-cli.exe's message in a message box, read back with OCR, no
# console window appears in the window tree, the tool ends with the command's
# exit code, and the temp file stays as it was.
#   ide-tool-test.sh TOOL-EXE CLI-EXE PARENT-EXE WORKDIR
# Leaves WORKDIR/message-box.png and WORKDIR/message-box.txt (what OCR read)
# and WORKDIR/window-tree.txt (every look at the window tree). Exit code 77 (skipped) when a tool is missing.
set -euo pipefail

tool_exe=$1
cli_exe=$2
parent_exe=$3
work=$4

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in wine xdotool xvfb-run xwininfo tesseract import convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
tesseract --list-langs 2>/dev/null | grep -qx deu || skip "tesseract has no German (tesseract-ocr-deu)"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export WINEDEBUG=-all
: "${WINEPREFIX:=$work/wineprefix}"
export WINEPREFIX
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

fail() {
  echo "FAILED: $*"
  exit 1
}
windows() { echo "Z:$(echo "$1" | tr / '\\')"; }

rm -rf "$work/run"
mkdir -p "$work/run/Quillstash Programm"
program="$work/run/Quillstash Programm"
cp "$tool_exe" "$program/quillstash-tool.exe"
cp "$cli_exe" "$program/quillstash-cli.exe"
# An empty procedure list: "ProcFileV1" and a record count of 0.
printf 'ProcFileV1\x00\x00' >"$work/run/lib.proc"
printf '\xEF\xBB\xBFProcedure Main()\n  Twice\nEndProcedure' >"$work/run/t.pb"
cp "$work/run/t.pb" "$work/run/t.pb.before"
rm -f "$work/run/code.txt"

# The command line as the IDE builds it for "Prozedur aus Bibliothek
# einfügen" with an empty %WORD.
PB_TOOL_IDE='C:\PureBasic\PureBasic.exe' wine "$parent_exe" "$(windows "$work/run/code.txt")" \
  "\"$(windows "$program/quillstash-tool.exe")\" insert --at 2x8 \"$(windows "$work/run/lib.proc")\" \"\" \"$(windows "$work/run/t.pb")\"" &
parent=$!
trap 'kill $parent 2>/dev/null || true' EXIT

# Wine shows a console program's console as a conhost.exe window for as long
# as the program runs; quillstash-cli.exe runs for a moment only, so the
# window tree is looked at all the time until the box appears.
console_window() {
  xwininfo -root -tree 2>/dev/null | tee -a "$work/window-tree.txt" |
    grep -Ei 'conhost|wineconsole|quillstash-cli' || true
}
: >"$work/window-tree.txt"
box=""
for _ in $(seq 1 1200); do
  console=$(console_window)
  [[ -z "$console" ]] || fail "a console window appeared: $console"
  # The box of this run's launcher: a test before may have left a window of
  # the same name behind on the display.
  for candidate in $(xdotool search --onlyvisible --classname '^quillstash-tool\.exe$' \
    2>/dev/null); do
    [[ $(xdotool getwindowname "$candidate" 2>/dev/null) == Quillstash ]] && box=$candidate
  done
  [[ -n "$box" ]] && break
  sleep 0.05
done
[[ -n "$box" ]] || fail "no message box appeared"
sleep 1
console=$(console_window)
[[ -z "$console" ]] || fail "a console window appeared: $console"

import -window "$box" "$work/message-box.png" || fail "no screenshot of the box"
convert "$work/message-box.png" -colorspace Gray -resize 400% -bordercolor white -border 24 \
  "$work/message-box-large.png" || fail "could not enlarge the screenshot"
reading=$(tesseract "$work/message-box-large.png" stdout -l deu --psm 6 2>/dev/null | tr '\n' ' ' |
  tr -s ' ')
echo "$reading" >"$work/message-box.txt"
for word in Prozedur Twice nicht Liste; do
  grep -qw -- "$word" <<<"$reading" || fail "OCR did not read \"$word\" in the box: \"$reading\""
done

# OK: Enter, typed with the focus on the box.
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return || fail "could not type Enter"
for _ in $(seq 1 60); do
  [[ -f "$work/run/code.txt" ]] && break
  sleep 0.5
done
[[ -f "$work/run/code.txt" ]] || fail "the tool did not end after OK"
wait "$parent" || true
[[ $(cat "$work/run/code.txt") == 1 ]] || fail "the tool ended with $(cat "$work/run/code.txt"), not 1"
cmp -s "$work/run/t.pb" "$work/run/t.pb.before" || fail "the temp file changed"
echo "PASS: the failure shows in a message box, no console window: \"$reading\""
