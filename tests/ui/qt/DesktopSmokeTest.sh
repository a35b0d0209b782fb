#!/usr/bin/env bash
# The real desktop program under Xvfb, driven like a user with xdotool: start
# it on a fixture source beside a fixture procedure list, select a library row,
# click ">>", ask the window to close, and check the rewritten source.
#   DesktopSmokeTest.sh QUILLSTASH SEND-CLOSE-REQUEST FIXTURES
# Exit code 77 (a skip for CTest) when Xvfb or xdotool is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
send_close_request=$2
fixtures=$3

under_xvfb 1024x768 "xdotool" "$0" "$@"

make_work

# A writable folder beside the executable is the program's folder: the copy
# keeps its procedure list, settings and start-up copy there.
cp "$program" "$work/quillstash"
cp "$fixtures/main.pb" "$work/main.pb"

# The procedure list: eight procedures that each say their name.
library_size=8
{
  list_header $library_size
  for ((i = 0; i < library_size; i++)); do
    list_record "LibProc$i" "(keine)" \
      "Procedure LibProc$i()"$'\r'"  Debug \"LibProc$i\""$'\r'"EndProcedure" ""
  done
} >"$work/Procedures.proc"

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
"$work/quillstash" "$work/main.pb" >"$work/program.log" 2>&1 &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
  fail "the main window did not appear"
sleep 0.5

# Client coordinates: the library list view spans (10, 36) to (235, 265);
# below its column titles every row holds a procedure. ">>" is at (240, 36).
xdotool mousemove --window "$window" 50 100 click 1
sleep 0.5
xdotool mousemove --window "$window" 250 44 click 1
sleep 0.5
close_program "$send_close_request" "$window"

name=$(grep -o 'LibProc[0-9]' "$work/main.pb" | head -n 1) ||
  fail "no library procedure went into the source"
expected=$(printf '%s\r\n' \
  "; Quillstash smoke test" "EnableExplicit" "" \
  "" "Procedure $name()" "  Debug \"$name\"" "EndProcedure" "" \
  "Procedure Alpha(a)" "  ProcedureReturn a * 2" "EndProcedure" "" "Debug Alpha(21)")
actual=$(cat "$work/main.pb")
if [[ "$actual" != "$expected" ]]; then
  diff <(printf '%s' "$expected" | od -c) <(printf '%s' "$actual" | od -c) || true
  fail "the rewritten source is not the expected one"
fi
[[ -s "$work/Quillstash.ini" ]] || fail "no settings file was written"
echo "PASS: $name went into the source before Alpha"

# Logging out (SIGTERM) and a closed terminal (SIGHUP) are close requests
# too: the run's ">>" is written at the end, and the program ends with 0.
# Each run takes a row of its own: ">>" of a procedure the source already
# defines asks first.
declare -A row_y=([TERM]=124 [HUP]=140)
for signal in TERM HUP; do
  before=$(grep -c '^Procedure ' "$work/main.pb")
  "$work/quillstash" "$work/main.pb" >"$work/program.log" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
    fail "the main window did not appear"
  sleep 0.5
  xdotool mousemove --window "$window" 50 "${row_y[$signal]}" click 1
  sleep 0.5
  xdotool mousemove --window "$window" 250 44 click 1
  sleep 0.5
  kill -"$signal" "$pid"
  status=0
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after SIG$signal"
  wait "$pid" || status=$?
  pid=
  [[ $status -eq 0 ]] || fail "the program ended with exit code $status after SIG$signal"
  after=$(grep -c '^Procedure ' "$work/main.pb")
  [[ $after -eq $((before + 1)) ]] || fail "SIG$signal lost the run's >> ($before, then $after)"
  echo "PASS: SIG$signal wrote the run's work"
done
