// The subcommands that add records to a list: import, merge and
// import-templates. Each appends at the end, makes the names unique once, as
// the program's refresh does after its own import or merge, and saves.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Commands.h"
#include "cli/IdenticalProcedures.h"
#include "cli/ProcedureTemplates.h"
#include "cli/Workspace.h"
#include "library/EncodedProcedureList.h"
#include "library/ListMask.h"
#include "library/NameConflicts.h"
#include "library/ProcedureListFile.h"
#include "platform/PlainText.h"
#include "platform/SafeWrite.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceFileScan.h"
#include "source/StrictSkips.h"

namespace quill::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCliSwitchHint = " Mit --syntax purebasic werden sie gelesen.";

// What import does to each record beside reading it.
struct ImportChoices {
  bool descriptionFromComments = false;
  bool noteOrigin = false;
};

// A source file to import: where it is, and how to name it in a message.
struct SourceFile {
  std::string path;
  std::string shown;
  // The file relative to the path given (the file's name when a file was
  // given), for its records' "Herkunft:" line.
  std::string origin;
};

bool IsSourceFileName(const fs::path& name) {
  std::string extension = name.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), LowerAscii);
  return extension == ".pb" || extension == ".pbi";
}

// Walks a folder depth first, the entries of each folder sorted by name, so
// that the same tree always gives the same list. Linked folders are not
// entered (a link may lead back up the tree); linked files are taken.
bool CollectSourceFiles(const fs::path& folder, const fs::path& shown, const fs::path& below,
                        std::vector<SourceFile>& found, std::ostream& err) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  if (error) {
    err << "Der Ordner \"" << shown.string() << "\" kann nicht gelesen werden.\n";
    return false;
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });

  bool complete = true;
  for (const fs::directory_entry& entry : entries) {
    const fs::path name = entry.path().filename();
    if (entry.is_directory(error) && !entry.is_symlink(error)) {
      complete =
          CollectSourceFiles(entry.path(), shown / name, below / name, found, err) && complete;
    } else if (entry.is_regular_file(error) && IsSourceFileName(name)) {
      found.push_back({entry.path().string(), (shown / name).string(), (below / name).string()});
    }
  }
  return complete;
}

// The files the PATH operands name, in order; false when a folder could not be
// taken (the others are still listed).
bool CollectImportFiles(const Workspace& workspace, const Arguments& paths, bool recursive,
                        std::vector<SourceFile>& files, std::ostream& err) {
  bool complete = true;
  for (const std::string_view given : paths) {
    const std::string path = workspace.Absolute(given);
    if (workspace.session.files.Query(path).kind != PathKind::Folder) {
      files.push_back({path, std::string(given), fs::path(given).filename().string()});
    } else if (recursive) {
      complete = CollectSourceFiles(path, fs::path(given), fs::path(), files, err) && complete;
    } else {
      err << "\"" << given << "\" ist ein Ordner; mit -r werden Ordner durchsucht.\n";
      complete = false;
    }
  }
  return complete;
}

// Hands the procedures of each file to `add`, in the order the import action
// appends them to the library. A file that cannot be opened is reported; one
// with an unclosed procedure keeps the procedures above it.
bool ImportSourceFiles(Workspace& workspace, const std::vector<SourceFile>& files,
                       const ImportChoices& import,
                       const std::function<void(const ProcedureRecord&)>& add, std::ostream& err) {
  bool complete = true;
  StrictSkips skips;
  for (const SourceFile& file : files) {
    workspace.dialogs.SetContext(file.shown);
    ScanChoices choices;
    choices.syntax = workspace.syntax;
    choices.descriptionFromComments = import.descriptionFromComments;
    if (import.noteOrigin) choices.noteOrigin = file.origin;
    choices.countPureBasic = workspace.syntax == Syntax::Strict;
    const SourceFileScanResult scan =
        ScanSourceFile(workspace.session.Env(), file.path, true, add, choices);
    workspace.dialogs.SetContext("");
    ReportUnread(scan.read, file.shown, err);
    if (scan.read != ReadStatus::Complete || scan.stopped) complete = false;
    skips.Count(scan);
  }
  if (skips.files > 0) err << StrictSkipsText(skips, kCliSwitchHint) << '\n';
  return complete;
}

// Appends the records of another list at the end, leaving out those the list
// already holds; false after the core's message when it cannot be read.
bool MergeNewRecords(Workspace& workspace, std::string_view otherFile, IdenticalProcedures& known,
                     std::size_t& skipped, std::size_t& filled) {
  Session& session = workspace.session;
  ProcedureList other;
  if (LoadProcedureList(other, session.Env(), workspace.Absolute(otherFile), 1) == 0) return false;
  ProcedureList& list = session.LibraryProcedures;
  std::vector<ProcedureRecord> added;
  for (const ProcedureRecord& record : other) {
    std::size_t stored = 0;
    switch (known.Compare(record, list.Count() + added.size(), stored)) {
      case Sameness::Same:
        ++skipped;
        break;
      case Sameness::FillsDescription:
        ++filled;
        (stored < list.Count() ? list.At(stored) : added[stored - list.Count()]).Description =
            record.Description;
        break;
      case Sameness::New:
        added.push_back(record);
        break;
    }
  }
  list.MoveLast();
  list.AddRunAfterCurrent(std::move(added));
  return true;
}

bool SaveResolved(Workspace& workspace, std::string_view listFile) {
  ResolveDuplicateNames(workspace.session.LibraryProcedures, workspace.session.SourceProcedures,
                        kLibraryMask);
  return SaveLibrary(workspace, listFile);
}

bool ReadTemplates(Workspace& workspace, std::string_view file, std::vector<TemplateEntry>& entries,
                   std::ostream& err) {
  std::string bytes;
  if (!ReadInputFile(workspace, file, bytes, err)) return false;
  if (!ParseTemplatesFile(bytes, entries)) {
    err << "Die Datei \"" << file << "\" ist keine Vorlagen-Datei der PureBasic-IDE (ihre erste "
        << "Zeile ist nicht \"" << kTemplatesHeader << "\").\n";
    return false;
  }
  return true;
}

}  // namespace

int RunImportCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, SIZE_MAX); status != kExitSuccess) {
    return status;
  }
  const std::string_view listFile = call.args.operands[0];
  const Arguments paths(call.args.operands.begin() + 1, call.args.operands.end());
  Workspace workspace(call);
  if (!LockForChange(workspace, listFile, call.err)) return kExitFailure;
  if (!OpenLibrary(workspace, listFile, MissingList::StartsEmpty)) return kExitFailure;

  std::vector<SourceFile> files;
  bool complete =
      CollectImportFiles(workspace, paths, call.args.Has("--recursive"), files, call.err);
  // The import only appends and saves, so the list is gathered as the bytes
  // of its file; the records already in it come first, as loaded.
  EncodedProcedureList list;
  const bool skipIdentical = call.args.Has("--skip-identical");
  IdenticalProcedures known;
  for (const ProcedureRecord& record : workspace.session.LibraryProcedures) {
    if (skipIdentical) known.Remember(record, list.Count());
    list.Add(record);
  }
  LeaveListsToProcessExit(workspace);
  std::size_t skipped = 0;
  // The records arrive as the file is read and go straight into the list's
  // bytes: neither the file's lines nor a record of each procedure are held.
  // A record, once in the list's bytes, keeps them: a description that would
  // fill a stored record's comes in as a copy, which loses nothing.
  const auto add = [&](const ProcedureRecord& record) {
    std::size_t stored = 0;
    if (skipIdentical && known.Compare(record, list.Count(), stored, false) == Sameness::Same) {
      ++skipped;
    } else {
      list.Add(record);
    }
  };
  const ImportChoices import{call.args.Has("--description-from-comments"),
                             call.args.Has("--note-origin")};
  complete = ImportSourceFiles(workspace, files, import, add, call.err) && complete;
  // Said before anything is written, in the words of the limit crossed.
  if (const std::string why = list.LimitViolation(); !why.empty()) {
    call.err << "Die Quellcodes können nicht in die Liste \"" << listFile
             << "\" importiert werden: " << why << " Die Liste bleibt unverändert.\n";
    return kExitFailure;
  }
  list.ResolveDuplicateNames();
  const bool saved =
      SaveEncodedProcedureList(workspace.session.Env(), workspace.Absolute(listFile), list) != 0;
  if (!saved) return kExitFailure;
  if (skipIdentical) ReportSkipped(call.err, skipped);
  return complete ? kExitSuccess : kExitFailure;
}

int RunMergeCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, SIZE_MAX); status != kExitSuccess) {
    return status;
  }
  const std::string_view listFile = call.args.operands[0];
  Workspace workspace(call);
  if (!LockForChange(workspace, listFile, call.err)) return kExitFailure;
  if (!OpenLibrary(workspace, listFile, MissingList::StartsEmpty)) return kExitFailure;

  Session& session = workspace.session;
  const bool skipIdentical = call.args.Has("--skip-identical");
  IdenticalProcedures known;
  if (skipIdentical) {
    std::size_t position = 0;
    for (const ProcedureRecord& record : session.LibraryProcedures) {
      known.Remember(record, position++);
    }
  }
  std::size_t skipped = 0;
  std::size_t filled = 0;
  bool complete = true;
  for (std::size_t i = 1; i < call.args.operands.size(); ++i) {
    const std::string_view other = call.args.operands[i];
    if (skipIdentical) {
      complete = MergeNewRecords(workspace, other, known, skipped, filled) && complete;
      continue;
    }
    // The program's merge lands after the current record; here always at the end.
    session.LibraryProcedures.MoveLast();
    complete = LoadProcedureList(session.LibraryProcedures, session.Env(),
                                 workspace.Absolute(other), 0) != 0 &&
               complete;
  }
  // A merge of several lists either takes them all or changes nothing, so that
  // it can simply be run again once the broken list is mended.
  if (!complete) {
    call.err << "Die Liste \"" << listFile << "\" bleibt unverändert.\n";
    return kExitFailure;
  }
  if (const std::string why = ProcedureListLimitViolation(session.LibraryProcedures);
      !why.empty()) {
    call.err << "Die Listen können nicht in die Liste \"" << listFile
             << "\" gemischt werden: " << why << " Die Liste bleibt unverändert.\n";
    return kExitFailure;
  }
  if (!SaveResolved(workspace, listFile)) return kExitFailure;
  if (skipIdentical) ReportSkipped(call.err, skipped, filled);
  return kExitSuccess;
}

int RunImportTemplatesCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, 2); status != kExitSuccess) return status;
  const std::string_view listFile = call.args.operands[0];
  const std::string_view templatesFile = call.args.operands[1];
  Workspace workspace(call);
  if (!LockForChange(workspace, listFile, call.err)) return kExitFailure;
  std::vector<TemplateEntry> entries;
  if (!ReadTemplates(workspace, templatesFile, entries, call.err)) return kExitFailure;
  if (!OpenLibrary(workspace, listFile, MissingList::StartsEmpty)) return kExitFailure;

  Session scratch(workspace.dialogs, workspace.session.files);
  std::vector<ProcedureRecord> records;
  // The names of the directories the entry stands in, outermost first.
  std::vector<std::string> folders;
  for (const TemplateEntry& entry : entries) {
    folders.resize(std::min(folders.size(), static_cast<std::size_t>(entry.level)));
    if (entry.isDirectory) {
      folders.push_back(entry.name);
      continue;
    }
    std::string folder;
    for (const std::string& name : folders) folder += (folder.empty() ? "" : "/") + name;
    for (ProcedureRecord& record : RecordsFromTemplate(scratch, entry, folder, workspace.syntax)) {
      records.push_back(std::move(record));
    }
  }
  if (records.empty()) {
    call.err << "Die Datei \"" << templatesFile << "\" enthält keine Vorlage.\n";
    return kExitFailure;
  }
  ProcedureList& library = workspace.session.LibraryProcedures;
  library.MoveLast();
  library.AddRunAfterCurrent(std::move(records));
  return SaveResolved(workspace, listFile) ? kExitSuccess : kExitFailure;
}

}  // namespace quill::cli
