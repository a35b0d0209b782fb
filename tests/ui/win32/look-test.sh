#!/usr/bin/env bash
# Looks at the real quillstash.exe under Wine in Xvfb: takes a screenshot of
# the main window on the example source and reads every caption, every column
# title and every procedure name back with OCR (tesseract, German), and finds a
# procedure by a word of its code in the search window. A text not read in
# full fails the test; the screenshots stay in WORKDIR.
#   look-test.sh EXE FIXTURES EXAMPLE WORKDIR [DPI]
# Each text is read in its own control's rectangle, enlarged about four times,
# in single-line mode, with the contrast stretched for the grey captions of
# disabled buttons; reading the whole window at once misses small and grey
# text. Exit code 77 (skipped) when the program or a tool is missing.
set -euo pipefail
# shellcheck source=WineProgram.sh
source "$(dirname "$0")/WineProgram.sh"

exe=${1:-}
fixtures=$2
example=$3
work=$4
dpi=${5:-96}

needs_program_and_tools "$exe" "wine xdotool xvfb-run tesseract import convert"

wine_under_xvfb 1600x1200 "$work" "$0" "$@"

rm -rf "$work"
mkdir -p "$work/program" "$work/source" "$work/ocr"
cp "$exe" "$work/program/quillstash.exe"
cp "$fixtures/LookLibrary.proc" "$work/program/Procedures.proc"
cp "$example" "$work/source/"
source_file="$work/source/$(basename "$example")"
start_program "$work/program/quillstash.exe" "$source_file"
sleep 1.5

# Layout pixels to the screen's, rounded as Windows' MulDiv does.
px() { echo $((($1 * dpi * 2 + 96) / 192)); }
client_width=$(px 700)
client_height=$(px 300)

# Wine draws the frame itself: the client area starts one border width in
# from the left and below the title bar.
read -r width height < <(xdotool getwindowgeometry "$window" |
  sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
border=$(((width - client_width) / 2))
top=$((height - client_height - border))
if ((border < 0 || top < 0)); then
  echo "FAILED: the window is ${width}x${height}, too small for a client area of ${client_width}x${client_height}"
  exit 1
fi

# The client area alone, as a person sees it, once the window has finished
# painting: two screenshots in a row that are the same.
screenshot() {
  local previous="$work/previous.png"
  rm -f "$previous"
  for _ in $(seq 1 20); do
    import -window "$window" "$work/window.png"
    convert "$work/window.png" -crop "${client_width}x${client_height}+${border}+${top}" +repage -strip \
      "$1"
    [[ -f "$previous" ]] && cmp -s "$1" "$previous" && break
    cp "$1" "$previous"
    sleep 0.3
  done
  rm -f "$previous"
}

failures=0
# The renderings a text is read in, one after the other until it is found:
# enlarged with its grey stretched to black and white, more or less, and with
# other filters; small text that one of them blurs another keeps.
renderings=(
  "-normalize -resize 400%"
  "-resize 300%"
  "-normalize -resize 800%"
  "-normalize -filter Point -resize 300% -blur 0x1"
  "-normalize -filter Triangle -resize 800%"
)
# What a reading is compared as: runs of blanks as one, the guillemets and
# the ellipsis that OCR makes of ">>", "<<" and "...", and capital I, small l
# and small i as one letter, which this font draws at eight pixels as one
# stroke (with a dot that OCR gains or loses).
comparable() {
  sed -e 's/»/>>/g' -e 's/«/<</g' -e 's/…/.../g' -e 's/[[:space:]]\+/ /g' | tr 'Il|' 'iii'
}
# read_text SHOT NAME X Y W H EXPECTED... (layout pixels): every expected text
# must be found, whole, in a reading of that rectangle.
read_text() {
  local shot=$1 name=$2 x=$3 y=$4 w=$5 h=$6
  shift 6
  local left top right bottom
  left=$(px "$x")
  top=$(px "$y")
  right=$(px $((x + w)))
  bottom=$(px $((y + h)))
  # A caption as one line, or as one word (which reads ">>" and "<<" better);
  # a column of rows as a block of lines.
  local crop="$work/ocr/$name" modes=(7 8)
  [[ $name == rows-* ]] && modes=(6)
  convert "$shot" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -colorspace Gray \
    "$crop.png"
  local missing=("$@") rendering mode index=0
  : >"$crop.txt"
  for rendering in "${renderings[@]}"; do
    index=$((index + 1))
    # shellcheck disable=SC2086 # the rendering is a list of options
    convert "$crop.png" $rendering -bordercolor white -border 24 "$crop-$index.png"
    for mode in "${modes[@]}"; do
      ((${#missing[@]} > 0)) || break 2
      tesseract "$crop-$index.png" stdout -l deu --psm "$mode" 2>/dev/null >>"$crop.txt" || true
      local readings still=() expected
      readings=$(comparable <"$crop.txt")
      for expected in "${missing[@]}"; do
        grep -qF -- "$(comparable <<<"$expected")" <<<"$readings" || still+=("$expected")
      done
      missing=("${still[@]}")
    done
  done
  for expected in "${missing[@]}"; do
    echo "NOT READ: \"$expected\" in $name; OCR read: $(tr '\n' '|' <"$crop.txt")"
    failures=$((failures + 1))
  done
  return 0
}

screenshot "$work/main-window.png"
shot="$work/main-window.png"
# The frames' captions sit in their top edges.
read_text "$shot" frame-procedures 8 0 150 14 "Prozeduren"
read_text "$shot" frame-options 503 0 190 14 "Optionen und Extras"
read_text "$shot" label-library 10 20 225 16 "Gespeicherte Prozeduren:"
read_text "$shot" label-source 265 20 225 16 "Prozeduren im Quellcode:"
# Inside their borders: a button's edges, darker than a grey caption, would
# spoil the contrast.
read_text "$shot" label-list 506 21 183 14 "Prozeduren-Liste:"
read_text "$shot" label-merge 506 62 183 14 "Externe Liste einmischen"
read_text "$shot" label-import 506 121 183 14 "Prozeduren aus Dateien importieren"
read_text "$shot" button-library-remove 13 273 219 14 "Entfernen"
read_text "$shot" button-source-remove 268 273 219 14 "Entfernen"
read_text "$shot" button-to-source 243 39 14 10 ">>"
read_text "$shot" button-to-library 243 60 14 10 "<<"
read_text "$shot" button-list-browse 673 39 14 14 "..."
read_text "$shot" button-merge-browse 673 80 14 14 "..."
read_text "$shot" button-merge 508 100 179 12 "Mischen"
read_text "$shot" button-import-browse 673 139 14 14 "..."
read_text "$shot" button-import 508 159 179 12 "Importieren"
# The header rows, and the names below them.
read_text "$shot" header-library 12 38 221 16 "Name" "Parameter"
read_text "$shot" header-source 267 38 221 16 "Name" "Parameter"
read_text "$shot" rows-library 12 52 140 190 "Gamma" "Delta" "NeedsReorder"
read_text "$shot" rows-source 267 52 140 190 FindArticle AddArticle ParseLine LoadInventory \
  StockValue FormatArticle NeedsReorder PrintReorderList

# The last two columns lie beyond the lists' width: scrolled to the far right
# by clicks into each horizontal scroll bar's track.
for list_x in 10 265; do
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" $((border + $(px $((list_x + 190))))) \
      $((top + $(px 256))) click 1
    sleep 0.3
  done
done
sleep 0.5
screenshot "$work/main-window-scrolled.png"
shot="$work/main-window-scrolled.png"
read_text "$shot" header-library-scrolled 12 38 221 16 "Zeilenanzahl" "Beschreibung"
read_text "$shot" header-source-scrolled 267 38 221 16 "Zeile" "Zeilenanzahl"

# The search window, as a user finds a procedure by a word of its code:
# Ctrl+F in the main window, the word typed into the search field (focused on
# opening), and the procedure's name read in the result list.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+f
search=""
for _ in $(seq 1 40); do
  search=$(xdotool search --name '^Suchen$' 2>/dev/null | head -n 1) || true
  [[ -n "$search" ]] && break
  sleep 0.25
done
if [[ -z "$search" ]]; then
  echo "NOT READ: Ctrl+F opened no search window"
  failures=$((failures + 1))
else
  xdotool windowfocus --sync "$search" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 60 "MinimumQuantity"
  sleep 1.5
  # The search window's client area, found as the main window's was.
  read -r search_width search_height < <(xdotool getwindowgeometry "$search" |
    sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  main_window=$window
  window=$search client_width=$(px 640) client_height=$(px 420)
  border=$(((search_width - client_width) / 2))
  top=$((search_height - client_height - border))
  screenshot "$work/search-window.png"
  # The name column of the results, below their column titles.
  read_text "$work/search-window.png" rows-search 6 44 170 60 "NeedsReorder"

  # Where it first opened: on the side of the main window with more room,
  # whole on the screen. Escape closes it, and Ctrl+F brings it back to the
  # same place, read there again.
  position_of() {
    xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
  }
  read -r screen_width screen_height < <(xdotool getdisplaygeometry)
  read -r main_x _ < <(position_of "$main_window")
  read -r search_x search_y < <(position_of "$search")
  room_right=$((screen_width - main_x - width))
  if ((search_x < 0 || search_y < 0 || search_x + search_width > screen_width ||
    search_y + search_height > screen_height)); then
    echo "NOT PLACED: the search window at $search_x,$search_y (${search_width}x$search_height) is not whole on the ${screen_width}x$screen_height screen"
    failures=$((failures + 1))
  elif (((room_right >= main_x) != (search_x + search_width / 2 > main_x + width / 2))); then
    echo "NOT PLACED: the search window at $search_x opened on the narrower side of the main window at $main_x"
    failures=$((failures + 1))
  fi
  echo "search window first at $search_x,$search_y beside the main window at $main_x" >"$work/places.txt"
  xdotool key Escape
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name '^Suchen$' >/dev/null 2>&1 || break
    sleep 0.25
  done
  xdotool windowfocus --sync "$main_window" 2>/dev/null || true
  sleep 0.5
  xdotool key --clearmodifiers ctrl+f
  reopened=""
  for _ in $(seq 1 40); do
    reopened=$(xdotool search --onlyvisible --name '^Suchen$' 2>/dev/null | head -n 1) || true
    [[ -n "$reopened" ]] && break
    sleep 0.25
  done
  if [[ -z "$reopened" ]]; then
    echo "NOT READ: Ctrl+F did not open the search window again after Escape"
    failures=$((failures + 1))
  else
    sleep 1
    read -r again_x again_y < <(position_of "$reopened")
    echo "search window again at $again_x,$again_y" >>"$work/places.txt"
    if ((again_x != search_x || again_y != search_y)); then
      echo "NOT PLACED: the search window came back at $again_x,$again_y, not at $search_x,$search_y"
      failures=$((failures + 1))
    fi
    window=$reopened
    screenshot "$work/search-reopened.png"
    read_text "$work/search-reopened.png" search-label-again 4 6 80 16 "Suchen"
  fi
  window=$main_window
  xdotool windowfocus --sync "$window" 2>/dev/null || true
fi

xdotool key alt+F4 || true
for _ in $(seq 1 60); do
  kill -0 $program 2>/dev/null || break
  sleep 0.5
done
kill $program 2>/dev/null || true
trap - EXIT

if ((failures > 0)); then
  echo "FAILED: $failures texts not read at $dpi DPI; screenshots and readings in $work"
  exit 1
fi
echo "PASSED: every caption, column title and procedure name read at $dpi DPI ($work)"
