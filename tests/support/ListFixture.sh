# Writes procedure-list and source fixtures for the tests that run the real
# programs; sourced, not run.

# A procedure-list fixture: "ProcFileV1", a 16-bit record count, then per
# record Name and Parameters (16-bit lengths), Code (lines joined by CR) and
# Description (32-bit lengths) and the byte 255; all little-endian, lengths
# in bytes whatever the locale.
#   { list_header 2; list_record NAME PARAMETERS CODE DESCRIPTION; ...; } >FILE
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"; }
le32() {
  le16 $(($1 & 65535))
  le16 $(($1 >> 16))
}
list_header() {
  printf 'ProcFileV1'
  le16 "$1"
}
list_record() {
  local LC_ALL=C
  le16 ${#1}
  printf '%s' "$1"
  le16 ${#2}
  printf '%s' "$2"
  le32 ${#3}
  printf '%s' "$3"
  le32 ${#4}
  printf '%s\xff' "$4"
}

# The code of procedure NAME in FILE, its lines joined by CR as a list
# record holds them.
#   code_of_procedure NAME FILE
code_of_procedure() {
  awk -v name="$1" 'BEGIN { ORS = "" }
    { sub(/\r$/, "") }
    !inside && $0 ~ ("^Procedure[A-Za-z]*(\\.[a-z])? " name "\\(") { inside = 1 }
    inside { if (lines++) printf "\r"; print }
    inside && /^EndProcedure/ { exit }' "$2"
}
