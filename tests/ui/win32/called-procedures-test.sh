#!/usr/bin/env bash
# The question about called procedures in the real quillstash.exe under Wine
# in Xvfb: ">>" of a library procedure that calls the others asks "Mit
# einfügen?"; the box is read back with OCR, Enter takes its default (Ja), and
# the rewritten source holds every procedure, the called ones first.
#   called-procedures-test.sh EXE WORKDIR
# The screenshot and what OCR read stay in WORKDIR. Exit code 77 (skipped)
# when the program or a tool is missing.
set -euo pipefail
# shellcheck source=WineProgram.sh
source "$(dirname "$0")/WineProgram.sh"

exe=${1:-}
work=$2

needs_program_and_tools "$exe" "wine xdotool xvfb-run tesseract import convert identify"

wine_under_xvfb 1600x1200 "$work" "$0" "$@"

rm -rf "$work"
mkdir -p "$work/program" "$work/source"
cp "$exe" "$work/program/quillstash.exe"
printf 'Procedure Alpha(a)\r\n  ProcedureReturn a\r\nEndProcedure\r\n' >"$work/source/main.pb"
source_file="$work/source/main.pb"

# The procedure list: four procedures, each calling the next and the last the
# first, so that whichever row the click selects, its procedure needs the
# three others; words, not numbered names, which OCR confuses.
names=(Kasse Preis Rabatt Summe)
steps=${#names[@]}
{
  list_header $steps
  for ((i = 0; i < steps; i++)); do
    list_record "${names[i]}" "(keine)" \
      "Procedure ${names[i]}()"$'\r'"  ${names[(i + 1) % steps]}()"$'\r'"EndProcedure" ""
  done
} >"$work/program/Procedures.proc"

# Wine in the language of the run (English unless LANG says otherwise): the
# program captions its boxes' buttons in German itself.
start_program "$work/program/quillstash.exe" "$source_file"
sleep 1

client_offset "$window" 700 300
click() {
  xdotool mousemove --window "$window" $(($1 + border)) $(($2 + top)) click 1
  sleep 0.5
}
click 100 64 # the library's first row
click 250 44 # ">>"

box=""
for _ in $(seq 1 40); do
  box=$(xdotool search --name '^Aufgerufene Prozeduren$' 2>/dev/null | head -n 1) || true
  [[ -n "$box" ]] && break
  sleep 0.25
done
[[ -n "$box" ]] || { echo "FAILED: \">>\" asked nothing"; exit 1; }
sleep 1

# Two screenshots in a row that are the same: the box has finished painting.
shot="$work/question.png"
for _ in $(seq 1 20); do
  import -window "$box" "$shot"
  [[ -f "$work/previous.png" ]] && cmp -s "$shot" "$work/previous.png" && break
  cp "$shot" "$work/previous.png"
  sleep 0.3
done
# The text above the buttons as one block; the row of buttons, whose borders
# and the focus mark of the default one OCR stumbles over, in several
# renderings and as sparse words, until each caption has been read.
read -r shot_width shot_height < <(identify -format '%w %h\n' "$shot")
convert "$shot" -crop "${shot_width}x$((shot_height - 40))+0+0" +repage -colorspace Gray \
  -normalize -resize 300% -bordercolor white -border 24 "$work/question-text.png"
reading=$(tesseract "$work/question-text.png" - -l deu --psm 6 2>/dev/null | tr '\n|' '  ' |
  tr -s ' ')
convert "$shot" -crop "${shot_width}x30+0+$((shot_height - 36))" +repage -colorspace Gray \
  "$work/buttons.png"
buttons=""
button_words=(Ja Nein Abbrechen)
# "Ja" beside the focus mark comes out as "ja" as often as not.
all_buttons_read() {
  local word
  for word in "${button_words[@]}"; do grep -qiw -- "$word" <<<"$buttons" || return 1; done
}
for rendering in "-resize 400%" "-normalize -resize 300%" "-resize 300% -threshold 60%"; do
  # shellcheck disable=SC2086 # the rendering is a list of options
  convert "$work/buttons.png" $rendering -bordercolor white -border 24 "$work/buttons-large.png"
  for mode in 6 11; do
    all_buttons_read && break 2
    buttons+=" $(tesseract "$work/buttons-large.png" - -l deu --psm $mode 2>/dev/null | tr '\n|' '  ')"
  done
done
buttons=$(tr -s ' ' <<<"$buttons")
printf 'question: "%s"\nbuttons: "%s"\n' "$reading" "$buttons" >"$work/ocr.txt"
misses=()
for word in Die Prozedur ruft auch auf, die im Quellcode fehlen. Mit einfügen? "${names[@]}"; do
  grep -qw -- "$word" <<<"$reading" || misses+=("$word")
done
for word in "${button_words[@]}"; do
  grep -qiw -- "$word" <<<"$buttons" || misses+=("$word")
done
if ((${#misses[@]} > 0)); then
  echo "FAILED: OCR did not read the question in full: ${misses[*]} ($work/ocr.txt)"
  cat "$work/ocr.txt"
  exit 1
fi

# Enter takes the default button, Ja.
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 1 60); do
  kill -0 $program 2>/dev/null || break
  sleep 0.5
done
if kill -0 $program 2>/dev/null; then
  echo "FAILED: the program did not end after the close request"
  exit 1
fi
wait $program && status=0 || status=$?
trap - EXIT
[[ $status -eq 0 ]] || { echo "FAILED: exit code $status"; exit 1; }

# Called before caller: each procedure in the source calls the one above it
# (the first calls the last, the selected one, round the circle).
mapfile -t order < <(tr -d '\r' <"$source_file" | sed -n 's/^Procedure \([A-Za-z]*\)().*/\1/p' |
  grep -vx Alpha)
if ((${#order[@]} != steps)); then
  echo "FAILED: the source holds ${#order[@]} of the $steps procedures"
  exit 1
fi
position() { local i; for ((i = 0; i < steps; i++)); do [[ ${names[i]} == "$1" ]] && echo $i; done; }
for ((i = 1; i < steps; i++)); do
  if (($(position "${order[i]}") != ($(position "${order[i - 1]}") + steps - 1) % steps)); then
    echo "FAILED: the source holds them as ${order[*]}: ${order[i]} does not call ${order[i - 1]} above it"
    exit 1
  fi
done
cat "$work/ocr.txt"
echo "PASSED: the question was read, and Ja put in ${order[*]}, the selected one last"
