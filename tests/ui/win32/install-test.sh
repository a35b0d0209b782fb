#!/usr/bin/env bash
# Builds the Windows packages with CPack (the NSIS installer and the zip of the
# portable program), installs silently under Wine for everyone and for the
# current user alone, starts each installed program, and uninstalls silently:
# the program's folder goes, the person's list and settings stay in their own
# folder.
#   install-test.sh BUILD_DIR WORKDIR EXAMPLE
# The packages stay in WORKDIR/packages. Exit code 77 (skipped) when a tool is
# missing.
set -euo pipefail

build=$1
work=$2
example=$3

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in wine cpack makensis unzip xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"
fi
export WINEDEBUG=-all
: "${WINEPREFIX:=$work/wineprefix}"
export WINEPREFIX

rm -rf "$work"
mkdir -p "$work/packages" "$work/source"
(cd "$build" && cpack -G "NSIS;ZIP" -B "$work/packages" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "FAILED: cpack"; exit 1; }
installer=$(ls "$work"/packages/quillstash-*-win64.exe)
archive=$(ls "$work"/packages/quillstash-*-win64.zip)

fail() {
  echo "FAILED: $*"
  exit 1
}

# The zip holds the portable program in a folder of its own.
listing=$(unzip -Z1 "$archive")
for file in quillstash.exe quillstash-cli.exe; do
  grep -q "^quillstash-[^/]*/$file\$" <<<"$listing" || fail "the zip lacks $file"
done

unix_path() { winepath -u "$(wine cmd /c echo "$1" </dev/null 2>/dev/null | tr -d '\r')"; }

cp "$example" "$work/source/"
source_file="$work/source/$(basename "$example")"
windows_source="Z:$(echo "$source_file" | tr / '\\')"

# Starts an installed quillstash.exe on the example and waits for its window
# (the main window, or a first message about a missing list).
starts() {
  wine "$1/quillstash.exe" "$windows_source" &
  local program=$! window=""
  for _ in $(seq 1 60); do
    window=$(xdotool search --name '^(Quillstash|Fehler)$' 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] && break
    sleep 0.5
  done
  kill $program 2>/dev/null || true
  wait $program 2>/dev/null || true
  [[ -n "$window" ]]
}

# install MODE FOLDER: a silent install for everyone or for one user.
check_mode() {
  local mode=$1 folder=$2
  # A program killed in an earlier run of this test (a run cut short) leaves
  # its start-up copy in the folder, which no uninstaller takes away.
  rm -rf "$folder"
  wine "$installer" /S "/$mode" </dev/null >/dev/null 2>&1 || fail "the installer (/$mode) failed"
  for file in quillstash.exe quillstash-cli.exe Uninstall.exe; do
    [[ -f "$folder/$file" ]] || fail "/$mode did not install $folder/$file"
  done
  local menu
  menu=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillstash' \
    /v InstallLocation 2>/dev/null; wine reg query \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillstash' /v InstallLocation \
    2>/dev/null) || true
  grep -q "Quillstash" <<<"$menu" || fail "/$mode left no entry among the installed programs"
  starts "$folder" || fail "the program installed with /$mode did not start"
  # A list and settings that an older install kept beside the program.
  local user_files
  user_files="$(unix_path '%APPDATA%')/Quillstash"
  rm -rf "$user_files"
  printf 'ProcFileV1\x00\x00' >"$folder/Procedures.proc"
  printf '[Path]\r\n' >"$folder/Quillstash.ini"
  wine "$folder/Uninstall.exe" /S "/$mode" </dev/null >/dev/null 2>&1 || true
  # The uninstaller copies itself away and finishes in the background.
  for _ in $(seq 1 40); do
    [[ -e "$folder" ]] || break
    sleep 0.5
  done
  [[ ! -e "$folder" ]] || fail "the uninstaller (/$mode) left $folder: $(ls "$folder")"
  for file in Procedures.proc Quillstash.ini; do
    [[ -f "$user_files/$file" ]] || fail "the uninstaller (/$mode) did not keep $file in $user_files"
  done
  echo "installed, started and uninstalled for $mode: $folder (the person's files in $user_files)"
}

check_mode AllUsers "$(unix_path '%ProgramW6432%')/Quillstash"
check_mode CurrentUser "$(unix_path '%LOCALAPPDATA%')/Programs/Quillstash"
echo "PASSED: $(basename "$installer") and $(basename "$archive")"
