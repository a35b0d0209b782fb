#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop integration
# as a desktop would read it: the menu entry and the software centre's
# description pass their validators, the icon is there at every size the
# entry can ask for, and the file types know PureBasic sources by name and
# procedure lists by their first bytes.
#   InstalledFilesTest.sh BUILD-FOLDER
# Exit code 77 (a skip for CTest) when a validator is missing.
set -euo pipefail

build=$1
for tool in desktop-file-validate appstreamcli update-mime-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

desktop=$share/applications/quillstash.desktop
[[ -f $desktop ]] || fail "no menu entry in $share/applications"
desktop-file-validate "$desktop" || fail "the menu entry is not valid"
grep -qx 'MimeType=text/x-purebasic;' "$desktop" || fail "the menu entry names no source type"
grep -qx 'Icon=quillstash' "$desktop" || fail "the menu entry names another icon"

metainfo=$share/metainfo/org.quillstash.Quillstash.metainfo.xml
[[ -f $metainfo ]] || fail "no software centre description in $share/metainfo"
appstreamcli validate --no-net "$metainfo" || fail "the software centre description is not valid"
grep -q '<launchable type="desktop-id">quillstash.desktop</launchable>' "$metainfo" ||
  fail "the description launches another entry"

[[ -f $share/icons/hicolor/scalable/apps/quillstash.svg ]] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/quillstash.png
  [[ -f $icon ]] || fail "no ${size}x${size} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [[ $(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ') == " 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ]] ||
    fail "the ${size}x${size} icon has another size"
done

mime=$share/mime
[[ -f $mime/packages/quillstash.xml ]] || fail "no file types in $mime/packages"
compiled=$(update-mime-database "$mime" 2>&1) || fail "the file types do not compile: $compiled"
grep -q '^50:text/x-purebasic:\*\.pb$' "$mime/globs2" || fail "*.pb is not a PureBasic source"
grep -q '^50:text/x-purebasic:\*\.pbi$' "$mime/globs2" || fail "*.pbi is not a PureBasic source"
grep -q '^50:application/x-quillstash-proc:\*\.proc$' "$mime/globs2" ||
  fail "*.proc is not a procedure list"
grep -aq 'application/x-quillstash-proc' "$mime/magic" && grep -aq 'ProcFileV1' "$mime/magic" ||
  fail "a procedure list is not known by its first bytes"
echo "PASS: menu entry, description, icons and file types as a desktop reads them"
