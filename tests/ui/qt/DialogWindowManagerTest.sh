#!/usr/bin/env bash
# The description dialog under a real window manager (Openbox on Xvfb): it is
# transient for the main window and modal, and a click on the main window
# leaves the dialog in front and the main window without input.
#   DialogWindowManagerTest.sh QUILLSTASH SEND-CLOSE-REQUEST SCREEN-TOOL SHOTS
# Leaves SHOTS/dialog-over-main.png. Exit code 77 (a skip for CTest) when
# Xvfb, xdotool, xprop or Openbox is missing.
set -euo pipefail
# shellcheck source=UnderXvfb.sh
source "$(dirname "$0")/UnderXvfb.sh"

program=$1
send_close_request=$2
screen_tool=$3
shots=$4

under_xvfb 1280x800 "xdotool xprop xwininfo openbox" "$0" "$@"

make_work "$shots"

start_openbox

cp "$program" "$work/quillstash"
write_one_procedure_source

unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
"$work/quillstash" "$work/main.pb" >"$work/program.log" 2>&1 &
pid=$!

main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillstash$' | head -n 1) ||
  fail "the main window did not appear"
sleep 1

# A double-click on the source list's first row opens the dialog for Alpha.
xdotool mousemove --window "$main" 300 60 click --repeat 2 --delay 80 1
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Beschreibung - "Alpha"$' |
  head -n 1) || fail "the description dialog did not open"
sleep 1

transient_for=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[[ $((transient_for)) -eq $((main)) ]] ||
  fail "the dialog is transient for '$transient_for', not for the main window $main"
xprop -id "$dialog" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL ||
  fail "the dialog does not say it is modal"

# On top: the last of the window manager's stacking list.
topmost() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tail -n 1 | tr -d ' '
}
[[ $(($(topmost))) -eq $((dialog)) ]] || fail "the dialog did not open in front of the main window"

# A click on the part of the main window that the dialog leaves free.
main_x=$(xwininfo -id "$main" | sed -n 's/^ *Absolute upper-left X: *//p')
dialog_x=$(xwininfo -id "$dialog" | sed -n 's/^ *Absolute upper-left X: *//p')
((dialog_x - main_x > 60)) || fail "the dialog covers the main window's left side"
xdotool mousemove --window "$main" 30 150 click 1
sleep 1
[[ $(($(topmost))) -eq $((dialog)) ]] || fail "a click on the main window brought it in front"
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
"$screen_tool" grab "$root" "$shots/dialog-over-main.png" || fail "no screenshot"

"$send_close_request" "$dialog" || fail "could not ask the dialog to close"
sleep 0.5
xdotool search --onlyvisible --name '^Beschreibung' >/dev/null && fail "the dialog stayed open"
close_program "$send_close_request" "$main"
echo "PASS: the dialog is transient for the main window, modal, and stays in front"
