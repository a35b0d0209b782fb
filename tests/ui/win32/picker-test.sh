#!/usr/bin/env bash
# The IDE's picker in the real quillstash.exe under Wine in Xvfb, started as
# the IDE starts the tool (`quillstash.exe --pick --word "%WORD" --at %CURSOR
# "%TEMPFILE"`, one raw command line): Escape ends it with the file byte for
# byte; with another word the search window alone shows the word in its field
# and the hit with its code (read back with OCR), and Enter inserts the hit at
# the --at place, every old line keeping its own line end. Neither run writes
# settings, a list or a start-up copy.
#   picker-test.sh EXE WORKDIR
# The screenshot and what OCR read stay in WORKDIR. Exit code 77 (skipped)
# when the program or a tool is missing.
set -euo pipefail
# shellcheck source=WineProgram.sh
source "$(dirname "$0")/WineProgram.sh"

exe=${1:-}
work=$2

needs_program_and_tools "$exe" "wine xdotool xvfb-run tesseract import convert"

wine_under_xvfb 1600x1200 "$work" "$0" "$@"

rm -rf "$work"
mkdir -p "$work/program" "$work/my temp" "$work/ocr"
cp "$exe" "$work/program/quillstash.exe"
# Two procedures with words for names, which OCR reads reliably.
{
  list_header 2
  for name in Kasse Summe; do
    list_record "$name" "(keine)" "Procedure $name()"$'\r'"  Debug 1"$'\r'"EndProcedure" ""
  done
} >"$work/program/Procedures.proc"
cp "$work/program/Procedures.proc" "$work/list-before"
# %TEMPFILE as the Windows IDE writes it for an 8-bit source saved with LF
# (SourceManagement.pb, SaveTempFile): no byte order mark (#PB_Ascii), the
# editor's text with CR LF (#DEFAULT_NewLineType on Windows), then
# SaveProjectSettings' NewLine$ + "; " + each option, NewLine$ being the
# source's LF, so no line end after the last.
# The space in the folder name tests the quoting of the command line.
temp_file="$work/my temp/PB_EditorOutput.pb"
printf 'Debug 1\r\n\r\nDebug 2\n; IDE Options = PureBasic 6.10 LTS (Windows - x64)\n; CursorPosition = 2' \
  >"$work/before.pb"

fail() {
  echo "FAILED: $*"
  exit 1
}

# Wine in the language of the run (English unless LANG says otherwise): the
# program captions its controls in German itself. The words go to Wine as
# the IDE hands them to CreateProcess: one command line, quoted.
start_picker() {
  cp "$work/before.pb" "$temp_file"
  wine "$work/program/quillstash.exe" --pick --word "$1" --at 3x1 \
    "Z:$(tr / '\\' <<<"$temp_file")" &
  program=$!
  trap 'kill $program 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 1 120); do
    window=$(xdotool search --name '^Suchen$' 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] && break
    sleep 0.5
  done
  [[ -n "$window" ]] || fail "the search window did not open"
  sleep 1.5
  xdotool search --name '^Quillstash$' >/dev/null 2>&1 && fail "the main window showed too"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.3
}
wait_for_end() {
  for _ in $(seq 1 60); do
    kill -0 $program 2>/dev/null || break
    sleep 0.5
  done
  kill -0 $program 2>/dev/null && fail "the picker did not end after $1"
  wait $program && status=0 || status=$?
  trap - EXIT
  ((status == 0)) || fail "the picker ended with exit code $status after $1"
}
only_the_tools_files() {
  [[ $(ls "$work/program") == $'Procedures.proc\nquillstash.exe' ]] ||
    fail "$1 wrote beside the program: $(ls "$work/program" | tr '\n' ' ')"
  [[ $(ls "$work/my temp") == PB_EditorOutput.pb ]] || fail "$1 wrote beside the file"
  cmp -s "$work/program/Procedures.proc" "$work/list-before" || fail "$1 rewrote the list"
}

# Escape: nothing written. An empty word, as the IDE hands %WORD with the
# cursor at a line's end, reaches the program as a word of its own.
start_picker ""
xdotool key Escape
wait_for_end Escape
cmp -s "$temp_file" "$work/before.pb" || fail "Escape changed the file: $(od -c "$temp_file")"
only_the_tools_files Escape

# A pick: the window is read back, then Enter inserts.
start_picker summe
# On to the hits with Tab: the field keeps its word without the blinking
# text cursor, which OCR reads as a letter; Enter on the hit then inserts as
# Enter in the field does.
xdotool key Tab
sleep 1
# The client area, 640 x 420 at 96 DPI, as a person sees it.
client_offset "$window" 640 420
shot="$work/picker.png"
for _ in $(seq 1 20); do
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -crop "640x420+${border}+${top}" +repage -strip "$shot"
  [[ -f "$work/previous.png" ]] && cmp -s "$shot" "$work/previous.png" && break
  cp "$shot" "$work/previous.png"
  sleep 0.3
done
# Each part read by itself (client pixels of the window above), in one
# rendering after the other until what it should show has been read: enlarged
# with its grey stretched, and inverted for the selected row's white on blue.
renderings=("-normalize -resize 400%" "-negate -normalize -resize 400%" "-resize 300%"
  "-normalize -filter Point -resize 300% -blur 0x1")
: >"$work/ocr.txt"
misses=()
# read_part NAME X Y W H EXPECTED
read_part() {
  local rendering index=0 reading=""
  convert "$shot" -crop "$4x$5+$2+$3" +repage -colorspace Gray "$work/ocr/$1.png"
  for rendering in "${renderings[@]}"; do
    index=$((index + 1))
    # shellcheck disable=SC2086 # the rendering is a list of options
    convert "$work/ocr/$1.png" $rendering -bordercolor white -border 24 "$work/ocr/$1-$index.png"
    reading+=" $(tesseract "$work/ocr/$1-$index.png" - -l deu --psm 7 2>/dev/null | tr -s ' \n|' '   ')"
    grep -qF -- "$6" <<<"$reading" && break
  done
  printf '%s: "%s"\n' "$1" "$reading" >>"$work/ocr.txt"
  grep -qF -- "$6" <<<"$reading" || misses+=("$6 in the $1")
}
read_part field 99 6 150 18 summe
read_part row 9 48 190 16 Summe
read_part preview 9 149 300 16 "Procedure Summe()"
read_part insert 6 395 310 18 "In Quellcode einfügen"
read_part preview-next 9 162 300 16 "Debug 1"
grep -qw Kasse "$work/ocr.txt" && misses+=("(Kasse shown though it is no hit)")
if ((${#misses[@]} > 0)); then
  cat "$work/ocr.txt"
  fail "OCR did not read the picker as expected: ${misses[*]} ($work/ocr.txt)"
fi
xdotool key Return
wait_for_end Enter
# Before the cursor's line 3 (as quillstash-cli insert --at 3x1 puts it),
# the new lines with the CR LF of the line they follow, the block's LF kept,
# the IDE's cursor moved down with its line.
expected=$'Debug 1\r\n\r\n\r\nProcedure Summe()\r\n  Debug 1\r\nEndProcedure\r\n\r\nDebug 2\n; IDE Options = PureBasic 6.10 LTS (Windows - x64)\n; CursorPosition = 7'
if ! cmp -s "$temp_file" <(printf '%s' "$expected"); then
  diff <(printf '%s' "$expected" | od -c) <(od -c "$temp_file") || true
  fail "the file after the pick is not the expected one"
fi
only_the_tools_files "The pick"
cat "$work/ocr.txt"
echo "PASSED: the picker showed \"summe\" with its hit, inserted it on Enter, left the file on Escape"
