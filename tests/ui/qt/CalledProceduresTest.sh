#!/usr/bin/env bash
# The question about called procedures in the real program under Xvfb: ">>" of
# a library procedure that calls the others asks "Mit einfügen?"; the box is
# read back with OCR, Enter takes its default (Ja), and the source then holds
# every procedure, the called ones before their caller.
#   CalledProceduresTest.sh QUILLSTASH SEND-CLOSE-REQUEST SCREEN-TOOL SHOTS
# Leaves SHOTS/called-procedures-question.png and SHOTS/called-procedures-ocr.txt.
# Exit code 77 (a skip for CTest) when Xvfb, xdotool or tesseract is missing.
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
report=$shots/called-procedures-ocr.txt

cp "$program" "$work/quillstash"
printf 'Procedure Alpha(a)\r\n  ProcedureReturn a\r\nEndProcedure\r\n' >"$work/main.pb"

# The procedure list (list_record in UnderXvfb.sh): four procedures, each
# calling the next and the last calling the first, so that whichever row the
# click selects, its procedure needs the three others. Words, not numbered
# names, which OCR confuses (0 and O, 1 and l).
names=(Kasse Preis Rabatt Summe)
steps=${#names[@]}
{
  list_header $steps
  for ((i = 0; i < steps; i++)); do
    list_record "${names[i]}" "(keine)" \
      "Procedure ${names[i]}()"$'\r'"  ${names[(i + 1) % steps]}()"$'\r'"EndProcedure" ""
  done
} >"$work/Procedures.proc"

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
"$work/quillstash" "$work/main.pb" >"$work/program.log" 2>&1 &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
  fail "the main window did not appear"
sleep 0.5

# Client coordinates as in DesktopSmokeTest.sh: a library row, then ">>".
xdotool mousemove --window "$window" 50 60 click 1
sleep 0.5
xdotool mousemove --window "$window" 250 44 click 1
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Aufgerufene Prozeduren$' |
  head -n 1) || fail "\">>\" asked nothing"
sleep 1

shot=$shots/called-procedures-question.png
"$screen_tool" grab "$box" "$shot" || fail "no screenshot of the question"
width=$(xwininfo -id "$box" | sed -n 's/^ *Width: *//p')
height=$(xwininfo -id "$box" | sed -n 's/^ *Height: *//p')
# The text beside the icon, and the row of buttons at the bottom right, each
# read by itself: read together, the buttons' icons swallow "Ja".
"$screen_tool" crop "$shot" 1 "$work/crops" question 40 0 $((width - 40)) $((height - 34)) \
  buttons $((width / 2)) $((height - 34)) $((width / 2)) 34 || fail "could not cut the screenshot"
read_block() {
  tesseract "$work/crops/$1.png" - -l deu --psm 6 2>/dev/null | tr '\n|' '  ' | tr -s ' '
}
question=$(read_block question)
buttons=$(read_block buttons)
printf 'question: "%s"\nbuttons: "%s"\n' "$question" "$buttons" >"$report"
misses=()
for word in Die Prozedur ruft auch auf, die im Quellcode fehlen. Mit einfügen?; do
  grep -qF -- " $word " <<<" $question " || misses+=("$word")
done
for word in "${names[@]}"; do
  grep -qw -- "$word" <<<"$question" || misses+=("$word")
done
# "Ja" shows its access key: the underline meets the hook of the J, which
# tesseract then takes for an l.
grep -qwE -- '[Jl]a' <<<"$buttons" || misses+=("Ja")
for word in Nein Abbrechen; do
  grep -qw -- "$word" <<<"$buttons" || misses+=("$word")
done
((${#misses[@]} == 0)) || fail "OCR did not read the question in full: ${misses[*]} (see $report)"

# Enter takes the default button, Ja. Without a window manager the box gets
# the input focus from us.
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended after the answer"
close_program "$send_close_request" "$window"

# Called before caller: each procedure in the source calls the one above it
# (the first calls the last, the selected one, round the circle).
mapfile -t order < <(sed -n 's/^Procedure \([A-Za-z]*\)().*/\1/p' "$work/main.pb" | grep -vx Alpha)
((${#order[@]} == steps)) || fail "the source holds ${#order[@]} of the $steps procedures"
position() { local i; for ((i = 0; i < steps; i++)); do [[ ${names[i]} == "$1" ]] && echo $i; done; }
for ((i = 1; i < steps; i++)); do
  (($(position "${order[i]}") == ($(position "${order[i - 1]}") + steps - 1) % steps)) ||
    fail "the source holds them as ${order[*]}: ${order[i]} does not call ${order[i - 1]} above it"
done
cat "$report"
echo "PASS: the question was read, and Ja put in ${order[*]}, the selected one last"
