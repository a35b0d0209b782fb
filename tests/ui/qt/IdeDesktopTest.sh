#!/usr/bin/env bash
# The desktop program as the PureBasic IDE runs it ("Quillstash öffnen":
# `quillstash "%TEMPFILE"` with PB_TOOL_IDE set) in the real program under
# Xvfb, on %TEMPFILE of an 8-bit source as the Linux IDE writes it (LF body,
# CR LF options block, no line end after the last line): ">>" of a procedure
# with a character Windows-1252 lacks shows why it does not go in (read back
# with OCR) and the file comes back byte for byte; ">>" of one with "Grüße"
# puts it in as 8-bit text, every old line keeps its end, and the IDE's cursor
# moves down with its line.
#   IdeDesktopTest.sh QUILLSTASH SEND-CLOSE-REQUEST SCREEN-TOOL SHOTS
# Leaves SHOTS/ide-desktop-refusal.png and SHOTS/ide-desktop-refusal.txt.
# Exit code 77 (a skip for CTest) when Xvfb, xdotool, xwininfo or tesseract is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
send_close_request=$2
screen_tool=$3
shots=$4

under_xvfb 1024x768 "xdotool xwininfo tesseract" "$0" "$@"
needs_german_ocr

make_work "$shots"
mkdir -p "$work/temp"
report=$shots/ide-desktop-refusal.txt

cp "$program" "$work/quillstash"
# The procedure list (list_record in UnderXvfb.sh): four procedures whose
# code says TEXT, so that whichever row the click selects brings it.
names=(Kasse Preis Rabatt Summe)
write_list() {
  {
    list_header ${#names[@]}
    for name in "${names[@]}"; do
      list_record "$name" "(keine)" "Procedure $name()"$'\r'"  Debug \"$1\""$'\r'"EndProcedure" ""
    done
  } >"$work/Procedures.proc"
}
# SourceManagement.pb, SaveTempFile: no byte order mark for an 8-bit source,
# the editor's text with LF (#DEFAULT_NewLineType), then SaveProjectSettings'
# NewLine$ + "; " + each option, NewLine$ the source's CR LF.
body=$'EnableExplicit\n\nProcedure Count()\n  Debug "Gr\xfc\xdfe"\nEndProcedure\n\nCount()'
block=$'\r\n; IDE Options = PureBasic 6.10 LTS (Linux - x64)\r\n; CursorPosition = 6\r\n; Folding = -\r\n; EnableXP'
printf '%s%s' "$body" "$block" >"$work/before.pb"

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
# As the IDE starts the tool: PB_TOOL_IDE names the IDE.
start_on_the_temp_file() {
  cp "$work/before.pb" "$work/temp/PB_EditorOutput.pb"
  PB_TOOL_IDE=/usr/share/purebasic/compilers/purebasic \
    "$work/quillstash" "$work/temp/PB_EditorOutput.pb" >"$work/program.log" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
    fail "the main window did not appear"
  sleep 0.5
  # Client coordinates as in DesktopSmokeTest.sh: a library row, then ">>".
  xdotool mousemove --window "$window" 50 60 click 1
  sleep 0.5
  xdotool mousemove --window "$window" 250 44 click 1
}

# U+2192, an arrow: the 8-bit source has no place for it.
write_list $'\xe2\x86\x92'
start_on_the_temp_file
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Fehler!$' | head -n 1) ||
  fail "\">>\" showed no message"
sleep 1
shot=$shots/ide-desktop-refusal.png
"$screen_tool" grab "$box" "$shot" || fail "no screenshot of the message"
width=$(xwininfo -id "$box" | sed -n 's/^ *Width: *//p')
height=$(xwininfo -id "$box" | sed -n 's/^ *Height: *//p')
# The text beside the icon, above the OK button.
"$screen_tool" crop "$shot" 1 "$work/crops" text 40 0 $((width - 40)) $((height - 40)) ||
  fail "could not cut the screenshot"
reading=$(tesseract "$work/crops/text.png" - -l deu --psm 6 2>/dev/null | tr '\n|' '  ' | tr -s ' ')
echo "$reading" >"$report"
misses=()
for word in Die Prozedur enthält Zeichen, die es in der nicht sie wird eingefügt.; do
  grep -qF -- " $word " <<<" $reading " || misses+=("$word")
done
grep -qF "8-Bit-Kodierung" <<<"$reading" || misses+=("8-Bit-Kodierung")
grep -qF "Windows-1252" <<<"$reading" || misses+=("Windows-1252")
grep -qE "Kasse|Preis|Rabatt|Summe" <<<"$reading" || misses+=("the procedure's name")
((${#misses[@]} == 0)) || fail "OCR did not read the message in full: ${misses[*]} (see $report)"
"$send_close_request" "$box" || fail "could not close the message"
sleep 0.5
close_program "$send_close_request" "$window"
cmp -s "$work/temp/PB_EditorOutput.pb" "$work/before.pb" ||
  fail "the refused insert changed the file: $(od -c "$work/temp/PB_EditorOutput.pb")"

# "Grüße" in UTF-8 in the list goes in as the 8-bit source holds it.
write_list $'Gr\xc3\xbc\xc3\x9fe'
start_on_the_temp_file
sleep 0.5
close_program "$send_close_request" "$window"
name=$(grep -ao 'Procedure [A-Za-z]*()' "$work/temp/PB_EditorOutput.pb" | grep -v Count | head -n 1) ||
  fail "nothing went into the source"
# Five lines before line 3 ("Procedure Count()"): the cursor's line 7 (6
# counted from 0) becomes 12 (11); the fold states go.
expected=$'EnableExplicit\n\n\n'"$name"$'\n  Debug "Gr\xfc\xdfe"\nEndProcedure\n\nProcedure Count()\n  Debug "Gr\xfc\xdfe"\nEndProcedure\n\nCount()\r\n; IDE Options = PureBasic 6.10 LTS (Linux - x64)\r\n; CursorPosition = 11\r\n; EnableXP'
if ! cmp -s "$work/temp/PB_EditorOutput.pb" <(printf '%s' "$expected"); then
  diff <(printf '%s' "$expected" | od -c) <(od -c "$work/temp/PB_EditorOutput.pb") || true
  fail "the temp file after \">>\" is not the expected one"
fi
echo "PASS: the refusal was read (\"$reading\"), and \"$name\" went in as 8-bit text with the IDE's cursor kept"
