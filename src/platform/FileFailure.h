#pragma once

#include <cstdint>
#include <string>

namespace quill {

// Why a file could not be read or written, as the person can act on it.
enum class FileProblem {
  None,
  // The system gave a code that the tables below do not know; its number is
  // kept, so that the message still names it.
  SystemCode,
  // An empty file name: there is no file to read or write.
  NoName,
  Missing,
  // The file existed when the run read it and is gone now.
  Deleted,
  ReadOnly,
  ReadOnlyVolume,
  NoAccess,
  NoSpace,
  QuotaExceeded,
  IsFolder,
  NotAFile,
  InUse,
  // Beyond the one bound of the input reader.
  TooLarge,
  TooLargeForVolume,
  HoldsNul,
  NameTooLong,
  LinkLoop,
  PathNotAFolder,
  DeviceError,
  // A read that ended before the end the file reported, or went past it.
  ChangedWhileRead,
};

struct FileFailure {
  FileProblem problem = FileProblem::None;
  // The system's own code behind the problem; 0 when the program found the
  // problem itself.
  std::int64_t systemCode = 0;

  bool operator==(const FileFailure&) const = default;
};

// The reason as a German phrase that follows "Grund: " in a message
// ("schreibgeschützt", "ist ein Ordner", ...); never the system's own
// (English) text, and for a code the tables do not know, its number. "" for
// None.
std::string ReasonText(const FileFailure& failure);

// The paragraph a message ends with: "Grund: " and the reason; "" for None.
std::string ReasonParagraph(const FileFailure& failure);

// The tables from the systems' error codes to the problems: errno on POSIX,
// GetLastError() on Windows. Both are plain numbers, so each table is tested
// on every platform.
FileFailure FailureOfErrno(int code);
FileFailure FailureOfWindowsError(std::uint32_t code);

}  // namespace quill
