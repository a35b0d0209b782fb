#!/usr/bin/env bash
# The hasty hand in the real quillstash.exe under Wine in Xvfb: Delete and
# Enter on a library row, twice, and on a source row Delete, "Ja" and Enter,
# remove nothing but the source row; each question is read back with OCR, and
# the files at exit still hold every procedure.
#   delete-key-test.sh EXE FIXTURES WORKDIR
# Leaves WORKDIR/question-N.png and WORKDIR/ocr.txt. Exit code 77 (skipped)
# when the program or a tool is missing.
set -euo pipefail
# shellcheck source=WineProgram.sh
source "$(dirname "$0")/WineProgram.sh"

exe=${1:-}
fixtures=$2
work=$3

needs_program_and_tools "$exe" "wine xdotool xvfb-run tesseract import convert identify"

wine_under_xvfb 1600x1200 "$work" "$0" "$@"

rm -rf "$work"
mkdir -p "$work/program" "$work/source" "$work/ocr"
cp "$exe" "$work/program/quillstash.exe"
cp "$fixtures/Procedures.proc" "$work/program/"
cp "$fixtures/main.pb" "$work/source/"
source_file="$work/source/main.pb"
report=$work/ocr.txt
: >"$report"
start_program "$work/program/quillstash.exe" "$source_file"
sleep 1

fail() {
  echo "FAILED: $*"
  cat "$report"
  exit 1
}

client_offset "$window" 700 300

# Reads the part GEOMETRY (ImageMagick's WxH+X+Y) of the box's screenshot
# with OCR, in a few renderings, until every word (an extended regular
# expression) is found.
read_part() {
  local shot=$1 name=$2 geometry=$3 psm=$4 rendering reading index=0
  shift 4
  local missing=("$@")
  for rendering in "-normalize -resize 400%" "-resize 300%" "-normalize -resize 600%"; do
    index=$((index + 1))
    # shellcheck disable=SC2086 # the rendering is a list of options
    convert "$shot" -crop "$geometry" +repage -colorspace Gray $rendering -bordercolor white \
      -border 24 "$work/ocr/$name-$index.png"
    reading=$(tesseract "$work/ocr/$name-$index.png" stdout -l deu --psm "$psm" 2>/dev/null |
      tr '\n' ' ' | tr -s ' ')
    echo "$name: \"$reading\"" >>"$report"
    local still=() word
    for word in "${missing[@]}"; do
      grep -qwE -- "$word" <<<"$reading" || still+=("$word")
    done
    missing=("${still[@]}")
    ((${#missing[@]} > 0)) || return 0
  done
  fail "OCR did not read ${missing[*]} in $name"
}

# The box's text, and (in the first box) its two buttons, centred below it,
# each read alone: OCR reads a caption framed by its button's border only
# without the frame.
read_box() {
  local shot=$1 name=$2 width height centre
  shift 2
  read -r width height < <(identify -format '%w %h\n' "$shot")
  centre=$((width / 2))
  read_part "$shot" "$name-text" "${width}x$((height - 36))+0+0" 6 "$@"
  ((shown == 1)) || return 0
  # The buttons in German, whatever language Wine speaks ("Ja" over the
  # underline of its access key often reads "ja").
  read_part "$shot" "$name-yes" "36x14+$((centre - 52))+$((height - 31))" 7 "[Jj]a"
  read_part "$shot" "$name-no" "36x14+$((centre + 20))+$((height - 31))" 7 "Nein"
}

shown=0
# Waits for the question TITLE, reads WORDS in it, and presses KEYS.
answer_question() {
  local title=$1 keys=$2 box=""
  shift 2
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    box=$(xdotool search --onlyvisible --name "^${title//\?/\\?}\$" 2>/dev/null | head -n 1) || true
    [[ -n "$box" ]] && break
    sleep 0.25
  done
  [[ -n "$box" ]] || fail "no question \"$title\""
  sleep 0.7
  shown=$((shown + 1))
  import -window "$box" "$work/question-$shown.png"
  read_box "$work/question-$shown.png" "question-$shown" "$@"
  # shellcheck disable=SC2086 # the keys are words
  xdotool key --delay 200 $keys
  deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    xdotool search --onlyvisible --name "^${title//\?/\\?}\$" >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  fail "\"$title\" stayed open after $keys"
}

press_delete_on() {
  xdotool mousemove --window "$window" $(($1 + border)) $(($2 + top)) click 1
  sleep 0.5
  xdotool key Delete
}

# The first row of each list, just below its header: Gamma in the library,
# Alpha in the source.
press_delete_on 100 64
answer_question "Wirklich löschen?" Return Gamma wirklich
press_delete_on 100 64
answer_question "Wirklich löschen?" Return Gamma wirklich
# "Ja" by the keyboard (the focus goes from the default "Nein" back to "Ja"),
# then Enter to the second question.
press_delete_on 350 64
answer_question "Wirklich löschen?" "shift+Tab space" Alpha wirklich
answer_question "In Quellcode löschen?" Return Quellcode
sleep 0.5
xdotool key alt+F4

for _ in $(seq 1 60); do
  kill -0 $program 2>/dev/null || break
  sleep 0.5
done
kill -0 $program 2>/dev/null && fail "the program did not end after the close request"
wait $program && status=0 || status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "exit code $status"

cmp -s "$work/program/Procedures.proc" "$fixtures/Procedures.proc" ||
  fail "the procedure list changed: Enter removed a procedure"
grep -q '^Procedure Alpha' "$source_file" ||
  fail "Enter on \"In Quellcode löschen?\" cut Alpha out of the source"
cat "$report"
echo "PASSED: Delete and Enter removed nothing from the list or the source text"
