#!/usr/bin/env bash
# Plants each kind of breach of the layers into a copy of src/ and expects
# scripts/check-layers to name every one of them; then compiles the breaches
# that the include roots must stop (a syntax-only compile of a planted file
# with the flags of the target it would belong to) and expects each to fail,
# beside the same compile of an allowed include, which must succeed.
#   PlantedBreachTest.sh PROJECT_FOLDER BUILD_FOLDER
set -euo pipefail
project=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quillstash-breach.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

cp -r "$project/src" "$work/src"
plant() {  # FILE LINE...: appends the lines to the copy of src/FILE
  local file=$1
  shift
  printf '%s\n' "$@" >>"$work/src/$file"
  wc -l <"$work/src/$file"
}
relative=$(plant library/NameTable.cpp '#include "../app/Session.h"')
by_layer=$(plant source/SourceBuffer.cpp '#include "app/Session.h"')
other_platform=$(plant ui/qt/QtToolkit.cpp '#include "platform/windows/WideText.h"')
macro=$(plant source/LineEnds.cpp '#if defined(__linux__)' '#endif')
macro=$((macro - 1))

if report=$("$project/scripts/check-layers" "$work/src"); then
  fail "check-layers passed a tree with four breaches"
fi
for expected in "src/library/NameTable.cpp:$relative: includes ../app/Session.h" \
  "src/source/SourceBuffer.cpp:$by_layer: includes app/Session.h" \
  "src/ui/qt/QtToolkit.cpp:$other_platform: includes platform/windows/WideText.h" \
  "src/source/LineEnds.cpp:$macro: tests the platform"; do
  grep -qF "$expected" <<<"$report" || fail "check-layers did not report: $expected"
done

# The compile command of a file of the target, from the build's database.
command_of() {
  local file="$project/src/$1"
  awk -v file="\"file\": \"$file\"" '
    /"command":/ { command = $0 }
    index($0, file) { sub(/^ *"command": "/, "", command); sub(/",$/, "", command); print command; exit }
  ' "$build/compile_commands.json"
}
# Compiles `text` for syntax only as a file of the target that `file` belongs to.
compiles_as() {
  local file=$1 text=$2 command
  command=$(command_of "$file")
  [[ -n "$command" ]] || { fail "no compile command for src/$file"; return 2; }
  command=${command//\\\"/\"}
  printf '%s\n' "$text" >"$work/planted.cpp"
  local words
  eval "words=($command)"
  local args=() skip=0 word
  for word in "${words[@]}"; do
    if ((skip)); then skip=0; continue; fi
    case "$word" in
      -o) skip=1 ;;
      -c) ;;
      "$project/src/$file") ;;
      *) args+=("$word") ;;
    esac
  done
  (cd "$build" && "${args[@]}" -fsyntax-only "$work/planted.cpp") >/dev/null 2>&1
}

compiles_as source/SourceBuffer.cpp '#include "library/ProcedureRecord.h"' ||
  fail "an allowed include of the source layer does not compile"
compiles_as source/SourceBuffer.cpp '#include "app/Session.h"' &&
  fail "the source layer compiles an include of app"
compiles_as library/NameTable.cpp '#include "source/SourceBuffer.h"' &&
  fail "the library layer compiles an include of source"
compiles_as app/Startup.cpp '#include "ui/Toolkit.h"' &&
  fail "the app layer compiles an include of ui"
if [[ -n "$(command_of ui/qt/QtToolkit.cpp)" ]]; then
  compiles_as ui/qt/QtToolkit.cpp '#include "ui/Toolkit.h"' ||
    fail "an allowed include of the Qt backend does not compile"
  compiles_as ui/qt/QtToolkit.cpp '#include "platform/windows/WideText.h"' &&
    fail "the Qt backend compiles an include of the Windows platform's header"
  compiles_as ui/qt/QtToolkit.cpp '#include "ui/scripted/ScriptedToolkit.h"' &&
    fail "the Qt backend compiles an include of the scripted backend"
fi
compiles_as cli/Cli.cpp '#include "ui/Toolkit.h"' && fail "cli compiles an include of ui"

if ((failures)); then exit 1; fi
echo "Every planted breach was refused."
