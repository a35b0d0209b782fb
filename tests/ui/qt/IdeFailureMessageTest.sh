#!/usr/bin/env bash
# quillstash-cli run by the PureBasic IDE, which shows nothing a tool writes:
# a failed insert shows its message in the desktop program's message box
# (quillstash --message) on the real X display, read back with OCR; without a
# display the message stays on standard error. The temp file stays as it was.
#   IdeFailureMessageTest.sh QUILLSTASH QUILLSTASH-CLI SEND-CLOSE-REQUEST SCREEN-TOOL SHOTS
# Leaves SHOTS/ide-failure-message.png and SHOTS/ide-failure-message.txt (what
# OCR read). Exit code 77 (a skip for CTest) when Xvfb, xdotool, xwininfo or
# tesseract is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
cli=$2
send_close_request=$3
screen_tool=$4
shots=$5

under_xvfb 1280x800 "xdotool xwininfo tesseract" "$0" "$@"
needs_german_ocr

make_work "$shots"
mkdir -p "$work/bin"
# What a failure shows is quillstash-cli's standard error.
program_log=$work/err.txt

# The installation: the CLI finds the desktop program beside itself.
cp "$program" "$work/bin/quillstash"
cp "$cli" "$work/bin/quillstash-cli"
# An empty procedure list: "ProcFileV1" and a record count of 0.
printf 'ProcFileV1\x00\x00' >"$work/lib.proc"
printf '\xEF\xBB\xBFProcedure Main()\n  Twice\nEndProcedure' >"$work/t.pb"
cp "$work/t.pb" "$work/t.pb.before"

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
cd "$work"
# As the IDE starts the tool: PB_TOOL_IDE names the IDE.
PB_TOOL_IDE=/usr/share/purebasic/compilers/purebasic "$work/bin/quillstash-cli" insert \
  --at 2x8 lib.proc "" t.pb 2>"$work/err.txt" &
pid=$!

box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
  fail "no message box appeared"
sleep 1
"$screen_tool" grab "$box" "$shots/ide-failure-message.png" || fail "no screenshot"
width=$(xwininfo -id "$box" | sed -n 's/^ *Width: *//p')
height=$(xwininfo -id "$box" | sed -n 's/^ *Height: *//p')
"$screen_tool" crop "$shots/ide-failure-message.png" 1 "$work/crops" box 0 0 "$width" "$height" ||
  fail "could not enlarge the screenshot"
reading=$(tesseract "$work/crops/box.png" - -l deu --psm 6 2>/dev/null | tr '\n' ' ' | tr -s ' ')
echo "$reading" >"$shots/ide-failure-message.txt"
for word in Prozedur Twice nicht Liste; do
  grep -qw -- "$word" <<<"$reading" || fail "OCR did not read \"$word\" in the box: \"$reading\""
done

# The box's OK: the tool ends and reports the failure to the IDE.
"$send_close_request" "$box" || fail "could not close the message box"
status=0
for ((tries = 0; tries < 300; tries++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "quillstash-cli did not end once the box was closed"
wait "$pid" || status=$?
pid=
[[ $status -eq 1 ]] || fail "quillstash-cli ended with $status, not 1"
grep -q 'Die Prozedur "Twice" ist nicht in der Liste.' "$work/err.txt" ||
  fail "the message is not on standard error"
cmp -s "$work/t.pb" "$work/t.pb.before" || fail "the temp file changed"

# Without a display the message stays on standard error, and nothing waits.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY PB_TOOL_IDE=purebasic timeout 20 \
  "$work/bin/quillstash-cli" insert --at 2x8 lib.proc "" t.pb 2>"$work/err.txt" || status=$?
[[ $status -eq 1 ]] || fail "without a display quillstash-cli ended with $status, not 1"
grep -q 'Die Prozedur "Twice" ist nicht in der Liste.' "$work/err.txt" ||
  fail "without a display the message is not on standard error"
echo "PASS: the IDE's tool shows its failure in a message box: \"$reading\""
