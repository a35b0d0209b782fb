// The subcommands that change one record of a list: remove and describe.

#include <string>

#include "cli/Commands.h"
#include "cli/Workspace.h"
#include "platform/SafeWrite.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

// The text that follows the file's last line end is its last line; the line
// end itself is no part of a description.
std::string_view WithoutFinalLineEnd(std::string_view text) {
  if (text.ends_with("\r\n")) return text.substr(0, text.size() - 2);
  if (text.ends_with('\n') || text.ends_with('\r')) return text.substr(0, text.size() - 1);
  return text;
}

// A description holds its line breaks as CR LF, as the description dialog
// gives them, and no NUL: the list file would cut the text there on reading.
std::string AsDescription(std::string_view text) {
  return WithLineBreaks(text.substr(0, text.find('\0')), "\r\n");
}

bool ReadDescriptionFile(Workspace& workspace, std::string_view file, std::string& text,
                         std::ostream& err) {
  std::string bytes;
  if (!ReadInputFile(workspace, file, bytes, err)) return false;
  text = AsDescription(WithoutFinalLineEnd(bytes));
  return true;
}

}  // namespace

int RunRemoveCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, 2); status != kExitSuccess) return status;
  const std::string_view listFile = call.args.operands[0];
  Workspace workspace(call);
  if (!LockForChange(workspace, listFile, call.err)) return kExitFailure;
  std::size_t index = 0;
  if (const int status = OpenLibraryAtRecord(call, workspace, index); status != kExitSuccess) {
    return status;
  }
  ProcedureList& library = workspace.session.LibraryProcedures;
  library.MakeCurrent(static_cast<std::ptrdiff_t>(index));
  library.DeleteCurrent();
  return SaveLibrary(workspace, listFile) ? kExitSuccess : kExitFailure;
}

int RunDescribeCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, 2); status != kExitSuccess) return status;
  const bool fromText = call.args.Has("--text");
  const bool fromFile = call.args.Has("--file");
  if (fromText == fromFile) {
    return UsageError(call, fromText ? "Bitte nur eine von --text und --file angeben."
                                     : "--text oder --file fehlt.");
  }

  const std::string_view listFile = call.args.operands[0];
  Workspace workspace(call);
  std::string description;
  if (fromText) {
    description = AsDescription(call.args.Value("--text"));
  } else if (!ReadDescriptionFile(workspace, call.args.Value("--file"), description, call.err)) {
    return kExitFailure;
  }
  if (!LockForChange(workspace, listFile, call.err)) return kExitFailure;
  std::size_t index = 0;
  if (const int status = OpenLibraryAtRecord(call, workspace, index); status != kExitSuccess) {
    return status;
  }
  ProcedureList& library = workspace.session.LibraryProcedures;
  library.At(index).Description = std::move(description);
  return SaveLibrary(workspace, listFile) ? kExitSuccess : kExitFailure;
}

}  // namespace quill::cli
