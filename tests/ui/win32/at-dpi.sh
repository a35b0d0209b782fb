#!/usr/bin/env bash
# Runs a command with Wine's screen at another DPI, as a Windows user with a
# finer screen has it, and puts the 96 DPI back afterwards.
#   at-dpi.sh DPI COMMAND...
# The setting holds for the whole Wine prefix: the tests that use this run
# alone (RUN_SERIAL).
set -uo pipefail
dpi=$1
shift
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
}
set_dpi "$dpi"
trap 'set_dpi 96' EXIT
"$@"
