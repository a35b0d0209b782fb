#include "platform/FileFailure.h"

#include <cerrno>
#include <string_view>

namespace quill {
namespace {

struct ProblemText {
  FileProblem problem;
  std::string_view text;
};

// Each reason follows "Grund: " in a message.
constexpr ProblemText kReasons[] = {
    {FileProblem::NoName, "es ist kein Dateiname angegeben"},
    {FileProblem::Missing, "existiert nicht"},
    {FileProblem::Deleted, "wurde gelöscht"},
    {FileProblem::ReadOnly, "schreibgeschützt"},
    {FileProblem::ReadOnlyVolume, "der Datenträger ist schreibgeschützt"},
    {FileProblem::NoAccess, "keine Zugriffsrechte"},
    {FileProblem::NoSpace, "kein Platz mehr auf dem Datenträger"},
    {FileProblem::QuotaExceeded, "der ihnen zustehende Speicherplatz ist erschöpft"},
    {FileProblem::IsFolder, "ist ein Ordner"},
    {FileProblem::NotAFile, "keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)"},
    {FileProblem::InUse, "wird von einem anderen Programm benutzt"},
    {FileProblem::TooLarge, "zu groß (über 4 GiB)"},
    {FileProblem::TooLargeForVolume, "zu groß für den Datenträger"},
    {FileProblem::HoldsNul, "enthält NUL-Bytes und ist keine PureBasic-Quelldatei"},
    {FileProblem::NameTooLong, "der Name ist zu lang"},
    {FileProblem::LinkLoop, "eine Verknüpfung, die im Kreis auf sich selbst zeigt"},
    {FileProblem::PathNotAFolder, "ein Teil des Pfades ist kein Ordner"},
    {FileProblem::DeviceError, "Fehler des Datenträgers beim Lesen oder Schreiben"},
    {FileProblem::ChangedWhileRead, "wurde während des Lesens verändert"},
};

struct CodeProblem {
  std::int64_t code;
  FileProblem problem;
};

constexpr CodeProblem kErrnoProblems[] = {
    {ENOENT, FileProblem::Missing},
    {EROFS, FileProblem::ReadOnlyVolume},
    {EACCES, FileProblem::NoAccess},
    {EPERM, FileProblem::NoAccess},
    {ENOSPC, FileProblem::NoSpace},
#ifdef EDQUOT
    {EDQUOT, FileProblem::QuotaExceeded},
#endif
    {EISDIR, FileProblem::IsFolder},
    {ENXIO, FileProblem::NotAFile},
    {ENODEV, FileProblem::NotAFile},
    {EBUSY, FileProblem::InUse},
#ifdef ETXTBSY
    {ETXTBSY, FileProblem::InUse},
#endif
    {EFBIG, FileProblem::TooLargeForVolume},
    {EOVERFLOW, FileProblem::TooLarge},
    {ENAMETOOLONG, FileProblem::NameTooLong},
#ifdef ELOOP
    {ELOOP, FileProblem::LinkLoop},
#endif
    {ENOTDIR, FileProblem::PathNotAFolder},
    {EIO, FileProblem::DeviceError},
};

// The codes of winerror.h, by number so that the table is the same on every
// platform.
constexpr CodeProblem kWindowsProblems[] = {
    {2, FileProblem::Missing},              // ERROR_FILE_NOT_FOUND
    {3, FileProblem::Missing},              // ERROR_PATH_NOT_FOUND
    {5, FileProblem::NoAccess},             // ERROR_ACCESS_DENIED
    {19, FileProblem::ReadOnlyVolume},      // ERROR_WRITE_PROTECT
    {23, FileProblem::DeviceError},         // ERROR_CRC
    {29, FileProblem::DeviceError},         // ERROR_WRITE_FAULT
    {30, FileProblem::DeviceError},         // ERROR_READ_FAULT
    {32, FileProblem::InUse},               // ERROR_SHARING_VIOLATION
    {33, FileProblem::InUse},               // ERROR_LOCK_VIOLATION
    {39, FileProblem::NoSpace},             // ERROR_HANDLE_DISK_FULL
    {112, FileProblem::NoSpace},            // ERROR_DISK_FULL
    {123, FileProblem::NameTooLong},        // ERROR_INVALID_NAME: a name too long for its folder
    {206, FileProblem::NameTooLong},        // ERROR_FILENAME_EXCED_RANGE
    {267, FileProblem::PathNotAFolder},     // ERROR_DIRECTORY
    {1117, FileProblem::DeviceError},       // ERROR_IO_DEVICE
    {1295, FileProblem::QuotaExceeded},     // ERROR_DISK_QUOTA_EXCEEDED
    {1921, FileProblem::LinkLoop},          // ERROR_CANT_RESOLVE_FILENAME
    {223, FileProblem::TooLargeForVolume},  // ERROR_FILE_TOO_LARGE
};

template <std::size_t N>
FileFailure Lookup(const CodeProblem (&table)[N], std::int64_t code) {
  if (code == 0) return {};
  for (const CodeProblem& row : table) {
    if (row.code == code) return {row.problem, code};
  }
  return {FileProblem::SystemCode, code};
}

}  // namespace

std::string ReasonText(const FileFailure& failure) {
  if (failure.problem == FileProblem::None) return {};
  for (const ProblemText& row : kReasons) {
    if (row.problem == failure.problem) return std::string(row.text);
  }
  return "Fehler Nr. " + std::to_string(failure.systemCode) + " des Betriebssystems";
}

std::string ReasonParagraph(const FileFailure& failure) {
  if (failure.problem == FileProblem::None) return {};
  return "Grund: " + ReasonText(failure);
}

FileFailure FailureOfErrno(int code) {
  return Lookup(kErrnoProblems, code);
}

FileFailure FailureOfWindowsError(std::uint32_t code) {
  return Lookup(kWindowsProblems, code);
}

}  // namespace quill
