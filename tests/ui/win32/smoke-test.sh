#!/usr/bin/env bash
# Smoke test of the real quillstash.exe under Wine in Xvfb, driven by xdotool:
# open a fixture source, ">>" a library procedure into it, close the window,
# and check the rewritten source.
#   smoke-test.sh EXE FIXTURES WORKDIR
# Exit code 77 (skipped) when the program or a tool is missing.
set -euo pipefail
# shellcheck source=WineProgram.sh
source "$(dirname "$0")/WineProgram.sh"

exe=${1:-}
fixtures=$2
work=$3

needs_program_and_tools "$exe" "wine xdotool xvfb-run"

wine_under_xvfb 1600x1200 "$work" "$0" "$@"

rm -rf "$work"
mkdir -p "$work/program" "$work/my sources"
cp "$exe" "$work/program/quillstash.exe"
cp "$fixtures/Procedures.proc" "$work/program/"
cp "$fixtures/main.pb" "$work/my sources/"
source_file="$work/my sources/main.pb"
# The space in the folder name tests the quoting of the command line.
start_program "$work/program/quillstash.exe" "$source_file"
sleep 1

client_offset "$window" 700 300
click() {
  xdotool mousemove --window "$window" $(($1 + border)) $(($2 + top)) click 1
  sleep 0.5
}
key() {
  xdotool key "$@"
  sleep 0.5
}

# The first row of each list, just below its header: Gamma in the library,
# Alpha in the source.
click 100 64
click 350 64
click 250 44 # ">>"
key alt+F4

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

# The block ">>" inserts: an empty line, the procedure, an empty line.
expected=$(printf '%s\r\n' \
  '; Quillstash smoke test' 'EnableExplicit' '' \
  '' 'Procedure Gamma(g)' '  Debug g' 'EndProcedure' '' \
  'Procedure Alpha(a)' '  ProcedureReturn a * 2' 'EndProcedure' '' \
  'Procedure Beta()' "  Debug \"Gr$(printf '\xfc\xdf')e\"" 'EndProcedure' 'Debug Alpha(21)' \
  '; IDE Options = PureBasic 6.00 LTS')
actual=$(cat "$source_file")
if [[ "$actual" != "$expected" ]]; then
  echo "FAILED: the rewritten source differs"
  diff <(printf '%s' "$expected" | od -c) <(printf '%s' "$actual" | od -c) || true
  exit 1
fi
[[ -f "$work/program/Quillstash.ini" ]] || { echo "FAILED: no settings file"; exit 1; }
[[ -f "$work/program/main.pb.tmp" ]] || { echo "FAILED: no start-up copy"; exit 1; }
echo "PASSED: quillstash.exe rewrote the source"
