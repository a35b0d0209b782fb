/*
 * Holds the steps the subcommands share: checking the operand count, setting up a session that
 * reports to the error stream, locking, opening and saving a list, and picking one record of it. A
 * Workspace carries the session, the lock and the state of a list opened for reading from one step
 * to the next. Most steps report their own failure, so a caller only has to pass on the status or
 * stop. File names are resolved against the call's working folder, while most messages repeat them
 * as they were typed.
 */
#include "cli/Workspace.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "library/ListMask.h"
#include "library/NameConflicts.h"
#include "library/NameLookup.h"
#include "library/ProcedureListFile.h"
#include "platform/FileFailure.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/RecoveryFile.h"
#include "platform/SafeWrite.h"
#include "source/SourceLines.h"

namespace quill::cli {
namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Turns the 1-based number a user types into a 0-based index. Text that is no number is a usage
// error, a number the list lacks is a plain failure, and `index` is set only on success.
int SelectByNumber(const Invocation& call, const ProcedureList& library, std::string_view digits,
                   std::size_t& index) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // An overflowing number still has its digits read to the end, so it passes here and is reported
  // below as missing from the list. "12x", "-1" and an empty text stop here, since the digits must
  // fill the whole text.
  if (digits.empty() || end != digits.data() + digits.size() ||
      (error != std::errc{} && error != std::errc::result_out_of_range)) {
    return UsageError(call,
                      Quoted("#" + std::string(digits)) + " ist keine Nummer einer Prozedur.");
  }
  if (error != std::errc{} || number < 1 || number > library.Count()) {
    call.err << "Die Liste hat keine Prozedur Nummer " << digits << " (sie hat " << library.Count()
             << ").\n";
    return kExitFailure;
  }
  index = number - 1;
  return kExitSuccess;
}

// Accepts a name only when the lookup leaves one record. Several exact matches are listed by
// number, because the name cannot tell them apart; several inexact ones are listed by name,
// because a fuller name can.
int SelectByName(const Invocation& call, const ProcedureList& library, std::string_view name,
                 std::size_t& index) {
  const NameLookup lookup = LookUpName(library, name);
  if (lookup.indices.empty()) {
    call.err << "Die Prozedur " << Quoted(name) << " ist nicht in der Liste.\n";
    return kExitFailure;
  }
  // One pass of the name resolution can leave a name twice (Foo_2, Foo_1,
  // Foo_1 becomes Foo_2, Foo_1, Foo_2); acting on a guess could hit the wrong
  // record.
  if (!lookup.IsUnique() && lookup.match == NameMatch::Exact) {
    call.err << "Der Name " << Quoted(name) << " steht mehrfach in der Liste (Nummern";
    for (std::size_t i = 0; i < lookup.indices.size(); ++i) {
      call.err << (i == 0 ? " " : ", ") << lookup.indices[i] + 1;
    }
    call.err << "); bitte die Nummer angeben.\n";
    return kExitFailure;
  }
  if (!lookup.IsUnique()) {
    call.err << "Der Name " << Quoted(name)
             << " passt auf mehrere Prozeduren der Liste: " << MatchesText(library, lookup)
             << "; bitte den ganzen Namen oder die Nummer angeben.\n";
    return kExitFailure;
  }
  index = lookup.indices.front();
  return kExitSuccess;
}

}  // namespace

// A leading "#" selects by number, so a record whose name starts with "#" can be reached only by
// its number.
int SelectRecord(const Invocation& call, const ProcedureList& library, std::string_view selector,
                 std::size_t& index) {
  if (selector.starts_with('#')) return SelectByNumber(call, library, selector.substr(1), index);
  return SelectByName(call, library, selector, index);
}

Workspace::Workspace(const Invocation& call) : dialogs(call.err), session(dialogs) {
  session.ProgramDir = call.workingFolder;
  RecoveryPolicy& recovery = session.files.recovery;
  recovery.lockWaitMilliseconds = kLockWaitMilliseconds;
  std::ostream& err = call.err;
  // The handlers keep a reference to the call's error stream, so the stream must outlive them; the
  // destructor takes them out again.
  recovery.onWait = [&err](const std::string& file) { err << WaitingForWriterText(file) << "\n"; };
  recovery.onFinished = [&err](const std::string& file) {
    err << FinishedRewriteText(file) << "\n";
  };
  // The command line checked the word before the subcommand ran.
  if (call.args.Has("--syntax")) syntax = ParseSyntax(call.args.Value("--syntax")).value_or(syntax);
}

// This body runs before the members are destroyed, so nothing they do on their way out reaches the
// error stream through these handlers.
Workspace::~Workspace() {
  session.files.recovery.onWait = nullptr;
  session.files.recovery.onFinished = nullptr;
}

// Compares the files themselves, so two spellings of one path count as the same. When the
// comparison fails, the answer is false.
bool IsSameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  return std::filesystem::equivalent(first, second, error) && !error;
}

// On true the lock is held by workspace.lock, beyond this call. The two failures differ for the
// user: waiting longer cannot help where the file system offers no locks.
bool LockForChange(Workspace& workspace, std::string_view file, std::ostream& err) {
  if (workspace.lock.Lock(workspace.Absolute(file), kLockWaitMilliseconds)) return true;
  if (workspace.lock.IsUnavailable()) {
    err << "Die Datei \"" << file
        << "\" kann nicht gesperrt werden (das Dateisystem gibt keine Sperre), also auch nicht "
           "vor einem anderen Programm geschützt; sie wird nicht geändert.\n";
    return false;
  }
  err << "Die Datei \"" << file
      << "\" wird von einem anderen Programm bearbeitet und bleibt gesperrt; sie wird nicht "
         "geändert.\n";
  return false;
}

std::string Workspace::Absolute(std::string_view path) const {
  return ResolvePath(session.ProgramDir, path);
}

// Spares a command that is about to end the work of freeing large lists record by record. The
// session's lists are empty afterwards, and so is any reference taken to them, so this comes after
// their last use.
void LeaveListsToProcessExit(Workspace& workspace) {
  struct Lists {
    LineList lines;
    ProcedureList source;
    ProcedureList library;
  };
  // Never deleted: what it holds is the operating system's to take back.
  static auto* const kept = new std::vector<Lists>();
  Session& session = workspace.session;
  kept->push_back({std::exchange(session.SourceLines, {}),
                   std::exchange(session.SourceProcedures, {}),
                   std::exchange(session.LibraryProcedures, {})});
}

// A missing file counts as an empty list only with MissingList::StartsEmpty; otherwise loading
// reports it. Duplicate names are resolved after loading, so records are selected by the resolved
// names, which may differ from those in the file.
bool OpenLibrary(Workspace& workspace, std::string_view listFile, MissingList missing) {
  Session& session = workspace.session;
  const std::string path = workspace.Absolute(listFile);
  if (missing == MissingList::StartsEmpty && session.files.Query(path).kind == PathKind::Missing) {
    session.LibraryProcedures.Clear();
    return true;
  }
  if (LoadProcedureList(session.LibraryProcedures, session.Env(), path, 1) == 0) return false;
  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, kLibraryMask);
  return true;
}

// Unlike OpenLibrary, this fills workspace.readList, which ListStillWhole checks later. The
// records may still read from the file, so the workspace has to stay alive while they are used.
bool OpenLibraryToRead(Workspace& workspace, std::string_view listFile) {
  Session& session = workspace.session;
  if (LoadProcedureListToRead(session.LibraryProcedures, session.Env(),
                              workspace.Absolute(listFile), 1, workspace.readList) == 0) {
    return false;
  }
  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, kLibraryMask);
  return true;
}

// Call this after the last read of the list's text and before showing the result: a check made
// earlier would miss a cut that happens during the reading.
bool ListStillWhole(Workspace& workspace, std::string_view listFile) {
  if (workspace.readList.StillWhole()) return true;
  ShowError(workspace.dialogs, "Fehler!", CutWhileReadText(workspace.Absolute(listFile)));
  return false;
}

bool SaveLibrary(Workspace& workspace, std::string_view listFile) {
  return SaveProcedureList(workspace.session.LibraryProcedures, workspace.session.Env(),
                           workspace.Absolute(listFile)) != 0;
}

// Returns an exit status, not a bool; `index` may be used only when it is kExitSuccess.
int OpenLibraryAtRecord(const Invocation& call, Workspace& workspace, std::size_t& index) {
  if (!OpenLibrary(workspace, call.args.operands[0], MissingList::IsAnError)) return kExitFailure;
  return SelectRecord(call, workspace.session.LibraryProcedures, call.args.operands[1], index);
}

// Both bounds are included, so 2, 2 asks for exactly two operands.
int RequireOperands(const Invocation& call, std::size_t least, std::size_t most) {
  const std::size_t given = call.args.operands.size();
  if (given < least) return UsageError(call, "Zu wenige Argumente.");
  if (given > most) return UsageError(call, "Zu viele Argumente.");
  return kExitSuccess;
}

// Complete prints nothing, so the status can be passed in without checking it first.
void ReportUnread(ReadStatus status, std::string_view file, std::ostream& err) {
  switch (status) {
    case ReadStatus::Complete:
      return;
    case ReadStatus::CannotOpen:
      err << "Die Datei \"" << file << "\" kann nicht geöffnet werden.\n";
      return;
    case ReadStatus::NotAFile:
      err << NotAFileText(file) << '\n';
      return;
    case ReadStatus::ReadError:
      err << "Die Datei \"" << file << "\" kann nicht vollständig gelesen werden.\n";
      return;
  }
}

void ReportUnwritten(FileSystem& files, std::string_view file, std::ostream& err) {
  // One write, as StreamDialogs writes its messages.
  std::string message = "Die Datei \"" + std::string(file) + "\" kann nicht geschrieben werden.\n";
  // The reason is the one `files` holds at this moment, so report before using `files` for
  // anything else. Without a reason the first sentence stands alone.
  if (const std::string why = ReasonParagraph(files.LastFailure()); !why.empty()) {
    message += why + ".\n";
  }
  err << message;
}

// Any status but Complete gives false, a partial read too, so `bytes` counts only on true.
bool ReadInputFile(Workspace& workspace, std::string_view file, std::string& bytes,
                   std::ostream& err) {
  const ReadStatus status = ReadWholeFile(workspace.session.files, workspace.Absolute(file), bytes);
  ReportUnread(status, file, err);
  return status == ReadStatus::Complete;
}

}  // namespace quill::cli
