#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Session.h"
#include "cli/Commands.h"
#include "cli/StreamDialogs.h"
#include "platform/FileLock.h"
#include "platform/InputReader.h"
#include "source/Syntax.h"

namespace quill::cli {

// The session one subcommand works in: the core's messages go to the error
// stream, and a relative path means one from the folder the user stands in,
// not from the program's folder.
struct Workspace {
  explicit Workspace(const Invocation& call);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // A path from the command line made absolute against the working folder.
  std::string Absolute(std::string_view path) const;

  StreamDialogs dialogs;
  Session session;
  // The reading --syntax chose for the sources it reads (strict without it).
  Syntax syntax = Syntax::Strict;
  // The lock of the file this subcommand reads, changes and writes back.
  FileLock lock{session.files};
  // The bytes of the list OpenLibraryToRead opened.
  InputBytes readList;
};

// True when both paths name one existing file (through links, hard links or
// different spellings).
bool IsSameFile(const std::string& first, const std::string& second);

// How long a subcommand waits for another program's lock on its file.
inline constexpr int kLockWaitMilliseconds = 20000;

// Takes the exclusive lock for a read-modify-write of `file` (a list or a
// source named on the command line), held until the workspace ends, so that
// two runs at once never lose one another's change. False, after a German
// message on `err`, when another program held it longer than the wait.
bool LockForChange(Workspace& workspace, std::string_view file, std::ostream& err);

// For a subcommand's last act: hands the session's lines and records to the
// process exit instead of back to the heap. Freeing millions of lines one by
// one takes about a quarter of the time a large scan takes, for memory the
// operating system takes back at exit anyway. They stay reachable, so leak
// checkers do not report them. The lists are empty afterwards.
void LeaveListsToProcessExit(Workspace& workspace);

enum class MissingList { IsAnError, StartsEmpty };

// Loads the list into LibraryProcedures, replacing it, and makes its names
// unique the way the program does before it shows them, so that every
// subcommand sees the names the desktop program shows. A missing file gives an
// empty library when `missing` allows it. False after the core's message (the
// file is unreadable or malformed); the caller must then not save.
bool OpenLibrary(Workspace& workspace, std::string_view listFile, MissingList missing);

// OpenLibrary for the subcommands that only read the list (list, show, search
// and export; the list must exist): the file is mapped rather than copied where
// the system can, since it is never written back.
bool OpenLibraryToRead(Workspace& workspace, std::string_view listFile);

// Whether the list OpenLibraryToRead opened still holds what was read from it;
// false, after the core's message, when another writer cut it short under the
// subcommand, whose results must then not be shown or written.
bool ListStillWhole(Workspace& workspace, std::string_view listFile);

// Reads a whole input file named on the command line into `bytes`. False, after
// a German message on `err`, when it cannot be opened or broke off while being
// read.
bool ReadInputFile(Workspace& workspace, std::string_view file, std::string& bytes,
                   std::ostream& err);

// The German message for a file that was not read whole (nothing for Complete).
void ReportUnread(ReadStatus status, std::string_view file, std::ostream& err);

// The German message for a file that was not written, with the reason the
// system gave for the last failed file operation where it gave one.
void ReportUnwritten(FileSystem& files, std::string_view file, std::ostream& err);

// Saves LibraryProcedures safely; false after the core's message.
bool SaveLibrary(Workspace& workspace, std::string_view listFile);

// The start of the subcommands that act on one record: opens the list the
// first operand names (it must exist) and finds the record the second, a
// NAME|#NUMMER word, names (#1 is the first record). kExitSuccess with `index`
// set (0-based); otherwise the exit status after the message: kExitUsage for a
// malformed number, kExitFailure when the list cannot be read or no record, or
// more than one, fits.
int OpenLibraryAtRecord(const Invocation& call, Workspace& workspace, std::size_t& index);

// The record of `library` a NAME|#NUMMER word names, with the statuses and
// messages of OpenLibraryAtRecord.
int SelectRecord(const Invocation& call, const ProcedureList& library, std::string_view selector,
                 std::size_t& index);

// The words of a subcommand's operands must number between `least` and `most`;
// otherwise the usage error is shown and kExitUsage returned.
int RequireOperands(const Invocation& call, std::size_t least, std::size_t most);

}  // namespace quill::cli
