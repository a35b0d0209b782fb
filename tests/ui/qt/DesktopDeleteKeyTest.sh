#!/usr/bin/env bash
# The hasty hand in the real window under Xvfb: Delete and Enter on a library
# row, twice, and on a source row Delete, "Ja" and Enter, remove nothing but
# the source row; each question is read back with OCR, and the files at exit
# still hold every procedure.
#   DesktopDeleteKeyTest.sh QUILLSTASH SEND-CLOSE-REQUEST SCREEN-TOOL FIXTURES SHOTS
# Leaves SHOTS/delete-question-N.png and SHOTS/ocr-delete.txt. Exit code 77 (a
# skip for CTest) when Xvfb, xdotool or tesseract is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
send_close_request=$2
screen_tool=$3
fixtures=$4
shots=$5

under_xvfb 1024x768 "xdotool xwininfo tesseract" "$0" "$@"
needs_german_ocr

make_work "$shots"
report=$shots/ocr-delete.txt
: >"$report"

cp "$program" "$work/quillstash"
cp "$fixtures/main.pb" "$work/main.pb"
# Three procedures without descriptions.
{
  list_header 3
  for name in Gamma Delta Epsilon; do
    list_record "$name" "(keine)" "Procedure $name()"$'\r'"EndProcedure" ""
  done
} >"$work/Procedures.proc"
cp "$work/Procedures.proc" "$work/Procedures.before"
cp "$work/main.pb" "$work/main.before"

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
"$work/quillstash" "$work/main.pb" >"$work/program.log" 2>&1 &
pid=$!

fail() {
  echo "FAIL: $*"
  cat "$report"
  echo "--- program output"
  cat "$work/program.log"
  exit 1
}

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
  fail "the main window did not appear"
sleep 0.5

shown=0
# True when OCR reads WORD in any variant of the crop NAME, in line or word
# mode; the readings go into the report.
reads_word() {
  local name=$1 word=$2 variant mode reading
  for variant in "$name" "$name-contrast"; do
    for mode in 7 8; do
      reading=$(tesseract "$work/crops/$variant.png" - -l deu --psm $mode 2>/dev/null |
        tr '\n' ' ' | tr -s ' ')
      echo "  $variant (psm $mode): \"$reading\"" >>"$report"
      grep -qw -- "$word" <<<"$reading" && return 0
    done
  done
  return 1
}

# Waits for the question TITLE, reads its text's WORDS with OCR (and, in the
# first box, its two buttons), and presses KEYS in it; fails when it does not
# appear, is not read, or does not close. Qt puts "Ja" and "Nein" at the
# box's bottom right, each caption beside an icon, which OCR reads only
# without it.
answer_question() {
  local title=$1 keys=$2 box width height word
  shift 2
  box=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title//\?/\\?}\$" |
    head -n 1) || fail "no question \"$title\""
  sleep 0.5
  shown=$((shown + 1))
  local shot=$shots/delete-question-$shown.png
  "$screen_tool" grab "$box" "$shot" || fail "no screenshot of \"$title\""
  width=$(xwininfo -id "$box" | sed -n 's/^ *Width: //p')
  height=$(xwininfo -id "$box" | sed -n 's/^ *Height: //p')
  "$screen_tool" crop "$shot" 1 "$work/crops" \
    text 0 0 "$width" $((height - 40)) \
    yes $((width - 150)) $((height - 34)) 50 24 \
    no $((width - 60)) $((height - 32)) 52 20 || fail "could not cut the screenshot"
  echo "$title:" >>"$report"
  for word in "$@"; do
    reads_word text "$word" || fail "OCR did not read \"$word\" in \"$title\""
  done
  if ((shown == 1)); then
    # "Ja" shows its access key: the underline meets the hook of the J, which
    # tesseract then takes for an l.
    reads_word yes '[Jl]a' || fail "OCR did not read the button \"Ja\" of \"$title\""
    reads_word no Nein || fail "OCR did not read the button \"Nein\" of \"$title\""
  fi
  # --sync waits for the focus to arrive, without end on a loaded machine
  # where it came before the wait began.
  timeout 10 xdotool windowfocus --sync "$box" || true
  # shellcheck disable=SC2086 # the keys are words
  xdotool key --delay 150 $keys
  local deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  fail "\"$title\" stayed open after $keys"
}

press_delete_on() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.3
  timeout 10 xdotool windowfocus --sync "$window" || true
  xdotool key Delete
}

# Client coordinates: the first row of each list stands just below its
# column titles, the library's at x 10 to 235, the source's at x 265 to 490.
press_delete_on 50 60
answer_question "Wirklich löschen?" Return Wollen wirklich
press_delete_on 50 60
answer_question "Wirklich löschen?" Return Gamma wirklich
# "Ja" to the first question by the keyboard (the focus goes from the default
# "Nein" back to "Ja"), then Enter to the second.
press_delete_on 300 60
answer_question "Wirklich löschen?" "shift+Tab space" Alpha wirklich
answer_question "In Quellcode löschen?" Return Quellcode
sleep 0.5
close_program "$send_close_request" "$window"

cmp -s "$work/Procedures.proc" "$work/Procedures.before" ||
  fail "the procedure list changed: Enter removed a procedure"
grep -q '^Procedure Alpha' "$work/main.pb" ||
  fail "Enter on \"In Quellcode löschen?\" cut Alpha out of the source"
cat "$report"
echo "PASS: Delete and Enter removed nothing from the list or the source text"
