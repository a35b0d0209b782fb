#!/usr/bin/env bash
# The search window's place under a real window manager (Openbox on Xvfb), as
# a person meets it: first opened beside the main window (on a screen with
# room for both), closed with Esc and
# opened again with Ctrl+F it stands exactly where it stood, also after the
# program was ended and started again, and never creeps. The screenshot is
# read back with OCR: both windows' captions, side by side.
#   SearchWindowPlaceTest.sh QUILLSTASH SEND-CLOSE-REQUEST SCREEN-TOOL SHOTS
# Leaves SHOTS/search-beside-main.png and SHOTS/ocr-search-beside-main.txt.
# Exit code 77 (a skip for CTest) when a tool is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
send_close_request=$2
screen_tool=$3
shots=$4

under_xvfb 2200x1000 "xdotool xprop xwininfo openbox tesseract" "$0" "$@"
needs_german_ocr

make_work "$shots"
report=$shots/ocr-search-beside-main.txt
: >"$report"

start_openbox

cp "$program" "$work/quillstash"
write_one_procedure_source

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb

start_program() {
  "$work/quillstash" "$work/main.pb" >>"$work/program.log" 2>&1 &
  pid=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
    fail "the main window did not appear"
  sleep 1
}

# The client area's corner and size: "X Y WIDTH HEIGHT".
client_place() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}

open_search() {
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+f
  search=$(timeout 10 xdotool search --sync --onlyvisible --name '^Suchen$' | head -n 1) ||
    fail "Ctrl+F opened no search window"
  sleep 1
}

close_search_with_escape() {
  xdotool windowactivate --sync "$search" 2>/dev/null || xdotool windowfocus --sync "$search"
  xdotool key --clearmodifiers Escape
  for ((tries = 0; tries < 50; tries++)); do
    xdotool search --onlyvisible --name '^Suchen$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "Esc did not close the search window"
}

start_program
open_search
read -r main_x main_y main_w _ <<<"$(client_place "$main")"
read -r x y w h <<<"$(client_place "$search")"
first="$x $y $w $h"
echo "main window at $main_x,$main_y, search window at $first" >>"$report"
((x >= main_x + main_w || x + w <= main_x)) ||
  fail "the search window ($first) does not open beside the main window"
((y >= 0 && x + w <= 2200 && y + h <= 1000)) || fail "the search window ($first) is not on the screen"

for round in 1 2 3; do
  close_search_with_escape
  open_search
  again=$(client_place "$search")
  [[ "$again" == "$first" ]] || fail "opened again ($round), the search window moved: $first -> $again"
done

# Across a restart the settings carry the place.
close_search_with_escape
close_program "$send_close_request" "$main"
grep -q '^\[SearchWindow\]' "$work/Quillstash.ini" || fail "no [SearchWindow] group was written"
start_program
open_search
again=$(client_place "$search")
[[ "$again" == "$first" ]] || fail "after a restart the search window moved: $first -> $again"

root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
shot=$shots/search-beside-main.png
"$screen_tool" grab "$root" "$shot" || fail "no screenshot"

ocr_line() {
  tesseract "$1" - -l deu --psm 7 2>/dev/null | tr '\n|' '  ' | tr -s ' ' |
    sed 's/^[-—_ ]*//; s/[-—_ ]*$//'
}
misses=()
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
# In the screen's pixels: each window's client corner plus the control's place.
"$screen_tool" crop "$shot" 1 "$work/crops" \
  main-library-label $((main_x + 10)) $((main_y + 20)) 225 16 \
  search-label $((x + 5)) $((y + 8)) 90 16 \
  search-insert $((x + 7)) $((y + h - 23)) $(((w - 15) / 2 - 4)) 16 ||
  fail "could not cut the screenshot"
read_caption main-library-label "Gespeicherte Prozeduren:"
read_caption search-label "Suchen nach:"
read_caption search-insert "In Quellcode einfügen"

close_program "$send_close_request" "$main"
cat "$report"
((${#misses[@]} == 0)) || fail "OCR did not read in full: ${misses[*]} (screenshot $shot)"
echo "PASS: the search window opens beside the main window and stays where it was put"
