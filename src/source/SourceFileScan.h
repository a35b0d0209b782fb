#pragma once

#include <functional>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "platform/Environment.h"
#include "platform/SafeWrite.h"
#include "source/Syntax.h"

namespace quill {

// How a scan of a file went: whether the file could be read (CannotOpen,
// Complete, or ReadError when a read failed part way, after which the lines
// read before it were scanned as the whole source), and whether the scan
// stopped at a nested opening line inside an open procedure. A scan that
// stopped reads no further, so its read status is Complete unless a read had
// failed before the stop.
struct SourceFileScanResult {
  ReadStatus read = ReadStatus::Complete;
  bool stopped = false;
  // The records reported.
  std::size_t procedures = 0;
  // With ScanChoices::countPureBasic: the records the PureBasic reading finds
  // in the same file, and whether it stopped.
  std::size_t pureBasicProcedures = 0;
  bool pureBasicStopped = false;

  bool operator==(const SourceFileScanResult&) const = default;
};

// What a scan of a file does beside finding the records.
struct ScanChoices {
  // The reading; the strict one is the program's own.
  Syntax syntax = Syntax::Strict;
  // Each record's Description is the comment lines directly above its
  // opening line, without their ";" and one space after it, joined by CR LF.
  bool descriptionFromComments = false;
  // When not empty, each record's Description ends in the trailer line
  // "Herkunft: <noteOrigin>, Zeile <StartLine>" (library/DescriptionTrailer.h).
  std::string_view noteOrigin;
  // Also counts what the PureBasic reading finds, for the notice about what
  // the strict reading passed over.
  bool countPureBasic = false;
};

// The choices of a plain scan by `syntax`.
inline ScanChoices ReadingBy(Syntax syntax) {
  ScanChoices choices;
  choices.syntax = syntax;
  return choices;
}

// Scans a source file as it is read, by the rules and with the message of
// LoadSource followed by ScanProcedures, without keeping its lines: each
// procedure goes to `onRecord` as soon as its last line was read, in source
// order, with StartLine, LineCount, Name and Parameters as the scan gives them,
// Code only when `withCode` (empty otherwise), and the block fields 0, since
// the lines are not in SourceLines. The record is valid only during the call.
// A relative name names a file below ProgramDir. At a nested opening line the
// "Fehler!" message is shown and reading ends; the records before it have been
// reported. Touches neither SourceLines nor the procedure lists. Holds at most
// one procedure's text at a time (a line's procedures, in the PureBasic reading).
SourceFileScanResult ScanSourceFile(const Environment& env, std::string_view fileName,
                                    bool withCode,
                                    const std::function<void(const ProcedureRecord&)>& onRecord,
                                    const ScanChoices& choices = {});

}  // namespace quill
