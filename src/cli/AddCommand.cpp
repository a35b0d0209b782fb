// add: stores procedures of a source in a list, the way "<<" copies one, so
// that the PureBasic IDE can hand over the procedure under its cursor.

#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/EditableSource.h"
#include "cli/Workspace.h"
#include "library/NameConflicts.h"
#include "library/ProcedureCopy.h"
#include "source/CursorLine.h"
#include "source/NeededProcedures.h"
#include "source/ProcedurePlaces.h"
#include "source/ProcedureScanner.h"
#include "source/SourceLines.h"

namespace quill::cli {
namespace {

// The fields "<<" copies into the library; a description only when asked for.
ProcedureRecord LibraryCopy(const LineList& lines, const ProcedureRecord& found,
                            bool describeFromComments) {
  ProcedureRecord copy = CopyOfProcedure(found);
  if (describeFromComments) {
    copy.Description = DescriptionFromComments(lines, static_cast<std::size_t>(found.StartLine));
  }
  return copy;
}

int ChooseProcedures(const Invocation& call, const Session& session, std::size_t cursor,
                     std::vector<std::size_t>& chosen) {
  const ProcedureList& found = session.SourceProcedures;
  const std::string_view sourceFile = call.args.operands[1];
  if (cursor == 0) {
    for (std::size_t i = 0; i < found.Count(); ++i) chosen.push_back(i);
    if (chosen.empty()) {
      call.err << "Die Datei \"" << sourceFile << "\" enthält keine Prozedur.\n";
      return kExitFailure;
    }
    return kExitSuccess;
  }
  const auto holder = ProcedureHoldingLine(session.SourceLines, found, cursor);
  if (!holder) {
    call.err << "Zeile " << cursor << " der Datei \"" << sourceFile
             << "\" liegt in keiner Prozedur.\n";
    return kExitFailure;
  }
  chosen.push_back(*holder);
  return kExitSuccess;
}

// The --at line, or 0 for --all.
int ReadCursor(const Invocation& call, std::size_t& cursor) {
  const bool all = call.args.Has("--all");
  if (all == call.args.Has("--at")) {
    return UsageError(call, "Bitte genau eine von --at und --all angeben.");
  }
  if (all) return kExitSuccess;
  cursor = ParseCursorLine(call.args.Value("--at"));
  if (cursor == 0) {
    return UsageError(call, "--at verlangt eine Stelle ZEILE oder ZEILExSPALTE, ab 1.");
  }
  return kExitSuccess;
}

// With --at: the procedures of the source that the chosen one calls and the
// list lacks go in before it with --with-needed, and are named without.
void AddNeededProcedures(const Invocation& call, const Session& session,
                         std::vector<std::size_t>& chosen) {
  const ProcedureList& found = session.SourceProcedures;
  NeededProcedures needed = FindNeededProcedures(found, chosen.front(), session.LibraryProcedures);
  if (needed.IsEmpty()) return;
  if (!call.args.Has("--with-needed")) {
    call.err << "Die Prozedur \"" << found.At(chosen.front()).Name << "\" ruft auch "
             << NeededNamesText(found, needed.asFound, needed.asFound.size())
             << " auf, die in der Liste \"" << call.args.operands[0]
             << "\" fehlen; --with-needed speichert sie mit.\n";
    return;
  }
  needed.inOrder.push_back(chosen.front());
  chosen = std::move(needed.inOrder);
}

}  // namespace

int RunAddCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, 2); status != kExitSuccess) return status;
  std::size_t cursor = 0;
  if (const int status = ReadCursor(call, cursor); status != kExitSuccess) return status;
  const bool all = cursor == 0;

  const std::string_view listFile = call.args.operands[0];
  const std::string_view sourceFile = call.args.operands[1];
  Workspace workspace(call);
  if (!LockForChange(workspace, listFile, call.err)) return kExitFailure;
  Session& session = workspace.session;
  if (!ReadEditableSource(workspace, sourceFile, call.err)) return kExitFailure;
  // The procedures above a missing "EndProcedure" are whole and are taken, as
  // import takes them; the message names the one that is not.
  workspace.dialogs.SetContext(sourceFile);
  const bool complete = ScanProcedures(session.SourceLines, session.SourceProcedures,
                                       kScanIntoSource, workspace.dialogs, workspace.syntax);
  workspace.dialogs.SetContext("");
  std::vector<std::size_t> chosen;
  if (const int status = ChooseProcedures(call, session, cursor, chosen); status != kExitSuccess) {
    return status;
  }

  if (!OpenLibrary(workspace, listFile, MissingList::StartsEmpty)) return kExitFailure;
  ProcedureList& library = session.LibraryProcedures;
  if (!all) AddNeededProcedures(call, session, chosen);
  const bool describe = call.args.Has("--description-from-comments");
  for (const std::size_t index : chosen) {
    library.MoveLast();
    library.AddAfterCurrent(
        LibraryCopy(session.SourceLines, session.SourceProcedures.At(index), describe));
  }
  ResolveDuplicateNames(library);
  if (!SaveLibrary(workspace, listFile)) return kExitFailure;
  return complete || !all ? kExitSuccess : kExitFailure;
}

}  // namespace quill::cli
