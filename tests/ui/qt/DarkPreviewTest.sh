#!/usr/bin/env bash
# The search window's preview under a dark palette (a style sheet that darkens
# the code view, as a dark desktop theme does): the code of a hit is read
# back with OCR from its screenshot, so light code on the dark ground, found
# word marked, not black on dark.
#   DarkPreviewTest.sh QUILLSTASH SEND-CLOSE-REQUEST SCREEN-TOOL EXAMPLE.pb SHOTS
# Leaves SHOTS/dark-preview.png and SHOTS/ocr-dark-preview.txt. Exit code 77
# (a skip for CTest) when Xvfb, xdotool or tesseract is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
send_close_request=$2
screen_tool=$3
example=$4
shots=$5

under_xvfb 1600x1000 "xdotool xwininfo tesseract" "$0" "$@"
needs_german_ocr

make_work "$shots"
report=$shots/ocr-dark-preview.txt
: >"$report"

cp "$program" "$work/quillstash"
cp "$example" "$work/Example.pb"
# A list of one procedure, NeedsReorder with its code from the example.
{
  list_header 1
  list_record NeedsReorder Number.l "$(code_of_procedure NeedsReorder "$example")" ""
} >"$work/Procedures.proc"
printf 'QPlainTextEdit { background-color: #303030; }\n' >"$work/dark.qss"

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
"$work/quillstash" -stylesheet "$work/dark.qss" "$work/Example.pb" >"$work/program.log" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
  fail "the main window did not appear"
sleep 1
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+f
search=$(timeout 10 xdotool search --sync --onlyvisible --name '^Suchen$' | head -n 1) ||
  fail "Ctrl+F opened no search window"
xdotool windowfocus --sync "$search"
sleep 0.5
xdotool type --delay 40 "MinimumQuantity"
sleep 1
shot=$shots/dark-preview.png
"$screen_tool" grab "$search" "$shot" || fail "no screenshot of the search window"
# The preview in layout pixels (LayOutSearchWindow(640, 420)), inside its frame.
"$screen_tool" crop "$shot" 1 "$work/crops" preview 8 148 624 214 ||
  fail "could not cut the screenshot"
# Dark: the view's middle is darker than middle grey.
ground=$(convert "$work/crops/preview.png" -colorspace Gray -format '%[fx:mean]' info:)
echo "preview ground: $ground" >>"$report"
awk -v g="$ground" 'BEGIN { exit !(g < 0.5) }' || fail "the preview is not dark ($ground)"
# tesseract reads dark text on light: the picture negated, as a person's eye
# takes light on dark.
convert "$work/crops/preview.png" -negate -resize 300% "$work/crops/negated.png"
reading=$(tesseract "$work/crops/negated.png" - -l deu --psm 6 2>/dev/null | tr '\n' ' ' | tr -s ' ')
echo "preview: \"$reading\"" >>"$report"
misses=()
for word in NeedsReorder Number MinimumQuantity ProcedureReturn EndProcedure; do
  grep -qF -- "$word" <<<"$reading" || misses+=("$word")
done

close_program "$send_close_request" "$window"
cat "$report"
((${#misses[@]} == 0)) || fail "OCR did not read in the dark preview: ${misses[*]} (screenshot $shot)"
echo "PASS: the dark preview reads"
