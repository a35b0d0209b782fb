#!/usr/bin/env bash
# The IDE's picker in the real program under Xvfb with a window manager:
# `quillstash --pick --word W --at L FILE` shows the search window alone,
# its field holding the word and the hit found (read back with OCR); Enter
# inserts the hit into FILE and ends; Escape ends with FILE byte for byte.
# Neither run writes settings, a list or a start-up copy.
#   PickerTest.sh QUILLSTASH SCREEN-TOOL SHOTS
# Leaves SHOTS/picker.png and SHOTS/picker-ocr.txt.
# Exit code 77 (a skip for CTest) when Xvfb, xdotool, openbox or tesseract is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
screen_tool=$2
shots=$3

under_xvfb 1024x768 "xdotool xprop xwininfo openbox tesseract" "$0" "$@"
needs_german_ocr

make_work "$shots"
mkdir -p "$work/temp"
report=$shots/picker-ocr.txt

start_openbox

cp "$program" "$work/quillstash"
# The procedure list (list_record in UnderXvfb.sh): two procedures with
# words for names, which OCR reads reliably.
{
  list_header 2
  for name in Kasse Summe; do
    list_record "$name" "(keine)" "Procedure $name()"$'\r'"  Debug 1"$'\r'"EndProcedure" ""
  done
} >"$work/Procedures.proc"
cp "$work/Procedures.proc" "$work/list-before"
# %TEMPFILE of an 8-bit source: LF body, CR LF options block.
printf 'Debug 1\n\nDebug 2\n; IDE Options = PureBasic 6.10 LTS (Linux - x64)\r\n; CursorPosition = 2\r\n' \
  >"$work/temp/PB_EditorOutput.pb"
cp "$work/temp/PB_EditorOutput.pb" "$work/before.pb"

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
start_picker() {
  "$work/quillstash" --pick --word "$1" --at 3x1 "$work/temp/PB_EditorOutput.pb" \
    >"$work/program.log" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Suchen$' | head -n 1) ||
    fail "the search window did not appear"
  sleep 1
  xdotool search --onlyvisible --name '^Quillstash$' >/dev/null 2>&1 &&
    fail "the main window showed too"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}
wait_for_end() {
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the picker did not end after $1"
  wait "$pid" || fail "the picker ended with a failure after $1"
}
only_the_tools_files() {
  [[ $(ls "$work") == $'Procedures.proc\nbefore.pb\ncrops\nlist-before\nopenbox.log\nprogram.log\nquillstash\ntemp' ]] ||
    fail "$1 wrote beside the program: $(ls "$work" | tr '\n' ' ')"
  [[ $(ls "$work/temp") == PB_EditorOutput.pb ]] || fail "$1 wrote beside the file"
  cmp -s "$work/Procedures.proc" "$work/list-before" || fail "$1 rewrote the list"
}

# Escape: nothing written.
start_picker Kasse
xdotool key Escape
wait_for_end Escape
cmp -s "$work/temp/PB_EditorOutput.pb" "$work/before.pb" || fail "Escape changed the file"
only_the_tools_files Escape

# A pick: the window is read back, then Enter inserts.
start_picker summe
# On to the hits with Tab: the field keeps its word without the focus frame
# and the blinking text cursor, which OCR reads as letters; Enter on the hit
# then inserts as Enter in the field does.
xdotool key Tab
sleep 0.5
shot=$shots/picker.png
"$screen_tool" grab "$window" "$shot" || fail "no screenshot of the picker"
# Each part read by itself, enlarged by the screen tool (client coordinates of the search
# window's layout): the field, the first result row, the preview's first line.
"$screen_tool" crop "$shot" 1 "$work/crops" field 99 6 150 18 row 5 44 300 16 \
  preview 5 148 300 18 || fail "could not cut the screenshot"
read_line() { tesseract "$work/crops/$1.png" - -l deu --psm 7 2>/dev/null | tr -s ' \n' '  '; }
field=$(read_line field)
row=$(read_line row)
preview=$(read_line preview)
buttons=$(tesseract "$shot" - -l deu --psm 11 2>/dev/null | tr '\n|' '  ' | tr -s ' ')
printf 'field: "%s"\nrow: "%s"\npreview: "%s"\nwhole: "%s"\n' "$field" "$row" "$preview" "$buttons" \
  >"$report"
misses=()
grep -qw summe <<<"$field" || misses+=("summe in the field")
grep -qw Summe <<<"$row" || misses+=("the hit Summe")
grep -qF "Procedure Summe()" <<<"$preview" || misses+=("the preview")
grep -qF "In Quellcode einfügen" <<<"$buttons" || misses+=("In Quellcode einfügen")
grep -qw Kasse <<<"$buttons $row" && misses+=("(Kasse shown though it is no hit)")
((${#misses[@]} == 0)) || fail "OCR did not read the picker as expected: ${misses[*]} (see $report)"
xdotool key Return
wait_for_end Enter
expected=$(printf 'Debug 1\n\n\nProcedure Summe()\n  Debug 1\nEndProcedure\n\nDebug 2\n; IDE Options = PureBasic 6.10 LTS (Linux - x64)\r\n; CursorPosition = 7\r\n.')
[[ "$(cat "$work/temp/PB_EditorOutput.pb"; printf .)" == "$expected" ]] ||
  fail "the file after the pick: $(od -c "$work/temp/PB_EditorOutput.pb")"
only_the_tools_files "The pick"
echo "PASS: the picker showed \"summe\" with its hit, inserted it on Enter, left the file on Escape"
