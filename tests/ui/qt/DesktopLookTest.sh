#!/usr/bin/env bash
# Looks at the real main window under Xvfb the way a person would: takes a
# screenshot and reads every caption, every column title and the example's
# procedure names back with OCR, each in its own control's rectangle, sees
# the longest caption end inside its label's border, and finds a procedure by
# a word of its code in the search window. Also checks
# the client size in physical pixels and the window's icon.
#   DesktopLookTest.sh QUILLSTASH SEND-CLOSE-REQUEST SCREEN-TOOL EXAMPLE.pb SHOTS SCALE
# Leaves SHOTS/look-scaleSCALE.png (and -sideways.png, scrolled to the last
# columns), SHOTS/search-scaleSCALE.png and SHOTS/ocr-scaleSCALE.txt with what
# OCR read. Exit code 77 (a
# skip for CTest) when Xvfb, xdotool or tesseract is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
send_close_request=$2
screen_tool=$3
example=$4
shots=$5
scale=$6

under_xvfb 1600x1000 "xdotool xwininfo xprop tesseract" "$0" "$@"
needs_german_ocr

make_work "$shots"
report=$shots/ocr-scale$scale.txt
: >"$report"

cp "$program" "$work/quillstash"
cp "$example" "$work/Example.pb"
# A procedure list of three described procedures, NeedsReorder with its code
# from the example, for the search window to find.
library=(SaveSettings CenterWindow NeedsReorder)
{
  list_header ${#library[@]}
  for name in "${library[@]}"; do
    if [[ $name == NeedsReorder ]]; then
      list_record "$name" "Number.l" "$(code_of_procedure "$name" "$example")" "${name:0:4}"
    else
      list_record "$name" "(keine)" "Procedure $name()"$'\r'"EndProcedure" "${name:0:4}"
    fi
  done
} >"$work/Procedures.proc"
mapfile -t source_names < <(sed -n 's/^Procedure[A-Za-z]*\(\.[a-z]\)\? \([A-Za-z0-9_]*\).*/\2/p' "$example")
unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
"$work/quillstash" "$work/Example.pb" >"$work/program.log" 2>&1 &
pid=$!

misses=()

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
  fail "the main window did not appear"
sleep 1

geometry=$(xwininfo -id "$window")
width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
[[ "$width x $height" == "$((700 * scale)) x $((300 * scale))" ]] ||
  fail "the client area is $width x $height physical pixels"
# Held in a variable: grep -q would stop reading the long icon data, and xprop's
# broken pipe would fail the pipeline.
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ "$icon" == *"= "* ]] || fail "the window has no icon (_NET_WM_ICON)"

# Reads one line of text, tries the plain and the stretched crop; the lines
# of frames, borders and column dividers around a caption are not its text.
ocr_line() {
  tesseract "$1" - -l deu --psm 7 2>/dev/null | tr '\n|' '  ' | tr -s ' ' |
    sed 's/^[-—_ ]*//; s/[-—_ ]*$//; s/»/>>/g; s/«/<</g; s/…/.../g'
}
read_caption() {
  local name=$1 expected=$2 reading=""
  for variant in "$name" "$name-contrast"; do
    reading=$(ocr_line "$work/crops/$variant.png")
    if [[ "$reading" == "$expected" ]]; then
      echo "$name: \"$reading\"" >>"$report"
      return
    fi
  done
  echo "$name: \"$reading\" (expected \"$expected\")" >>"$report"
  misses+=("$name")
}
# Reads a block of lines and checks that every expected word stands in it.
read_words() {
  local name=$1 reading=""
  shift
  reading=$(tesseract "$work/crops/$name.png" - -l deu --psm 6 2>/dev/null | tr '\n' ' ' |
    tr -s ' ')
  echo "$name: \"$reading\"" >>"$report"
  for word in "$@"; do
    if ! grep -qw -- "$word" <<<"$reading"; then
      echo "  missing: $word" >>"$report"
      misses+=("$name:$word")
    fi
  done
}

# Rectangles in layout pixels. A frame's caption stands in its top edge,
# the 15 pixels above the first control in it; the list views' column
# titles fill the row below their top border.
shot=$shots/look-scale$scale.png
"$screen_tool" grab "$window" "$shot" || fail "no screenshot"
title_y=37
title_height=14
"$screen_tool" crop "$shot" "$scale" "$work/crops" \
  procedures-frame 10 5 480 15 \
  options-frame 505 5 185 15 \
  library-label 10 20 225 16 \
  source-label 265 20 225 16 \
  library-remove 12 272 221 16 \
  source-remove 267 272 221 16 \
  to-source 241 37 18 14 \
  to-library 241 58 18 14 \
  library-file-label 506 21 183 14 \
  library-file-browse 671 37 18 18 \
  merge-label 506 62 183 14 \
  merge-browse 671 78 18 18 \
  merge-button 507 99 181 14 \
  import-label 506 121 183 14 \
  import-browse 671 137 18 18 \
  import-button 507 158 181 14 \
  library-titles 11 "$title_y" 222 "$title_height" \
  source-titles 266 "$title_y" 222 "$title_height" \
  library-names 11 51 148 200 \
  source-names 266 51 148 200 || fail "could not cut the screenshot"
read_caption procedures-frame "Prozeduren"
read_caption options-frame "Optionen und Extras"
read_caption library-label "Gespeicherte Prozeduren:"
read_caption source-label "Prozeduren im Quellcode:"
read_caption library-remove "Entfernen"
read_caption source-remove "Entfernen"
read_caption to-source ">>"
read_caption to-library "<<"
read_caption library-file-label "Prozeduren-Liste:"
read_caption library-file-browse "..."
read_caption merge-label "Externe Liste einmischen"
read_caption merge-browse "..."
read_caption merge-button "Mischen"
read_caption import-label "Prozeduren aus Dateien importieren"
read_caption import-browse "..."
read_caption import-button "Importieren"
read_caption library-titles "Name Parameter"
read_caption source-titles "Name Parameter"
read_words library-names "${library[@]}"
read_words source-names "${source_names[@]}"

# The caption of the longest bordered label ends inside its border: the
# column just inside the right border (the label is 505 + 185 wide, its
# border one pixel) holds no ink of it.
ink=$(convert "$shot" -crop "${scale}x$((12 * scale))+$((688 * scale))+$((122 * scale))" +repage \
  -colorspace Gray -format '%[fx:maxima.intensity - minima.intensity]' info:)
echo "import-label right edge: ink contrast $ink" >>"$report"
awk -v ink="$ink" 'BEGIN { exit !(ink < 0.15) }' || misses+=("import-label:caption-in-border")

# The last columns: both lists scrolled sideways to their end.
for x in 120 375; do
  xdotool mousemove --window "$window" $((x * scale)) $((150 * scale)) click --repeat 60 --delay 5 7
done
sleep 0.5
sideways=$shots/look-scale$scale-sideways.png
"$screen_tool" grab "$window" "$sideways" || fail "no screenshot"
"$screen_tool" crop "$sideways" "$scale" "$work/crops" \
  library-last-titles 11 "$title_y" 222 "$title_height" \
  source-last-titles 266 "$title_y" 222 "$title_height" || fail "could not cut the screenshot"
read_caption library-last-titles "Zeilenanzahl Beschreibung"
read_caption source-last-titles "Zeile Zeilenanzahl"

# The search window, as a user finds a procedure by a word of its code:
# Ctrl+F in the main window, the word typed into the search field (focused on
# opening), and the procedure's name read in the result list.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+f
search=$(timeout 10 xdotool search --sync --onlyvisible --name '^Suchen$' | head -n 1) ||
  fail "Ctrl+F opened no search window"
xdotool windowfocus --sync "$search"
sleep 0.5
xdotool type --delay 40 "MinimumQuantity"
sleep 1
searched=$shots/search-scale$scale.png
"$screen_tool" grab "$search" "$searched" || fail "no screenshot of the search window"
# The name cell of the first result, below the column titles, in layout
# pixels; the procedure holds the word once, in its code.
"$screen_tool" crop "$searched" "$scale" "$work/crops" \
  search-result 6 44 170 16 || fail "could not cut the screenshot"
read_caption search-result "NeedsReorder"

close_program "$send_close_request" "$window"

cat "$report"
if ((${#misses[@]} > 0)); then
  echo "FAIL: OCR did not read in full: ${misses[*]} (screenshots in $shots)"
  exit 1
fi
echo "PASS: every caption, column title and procedure name read at scale $scale"
