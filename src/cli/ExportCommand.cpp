#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/JsonText.h"
#include "cli/ProcedureTemplates.h"
#include "cli/StreamDialogs.h"
#include "cli/TemplateFolders.h"
#include "cli/Workspace.h"
#include "library/NameLookup.h"
#include "library/ProcedureCopy.h"
#include "library/ProcedureListFile.h"
#include "library/SideBySide.h"
#include "platform/SafeWrite.h"
#include "platform/StandardStreams.h"
#include "platform/TextEncoding.h"
#include "source/ProcedureScanner.h"
#include "source/PureBasicStatements.h"
#include "source/ScanMachine.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

// The version of the JSON export's layout (docs/cli-json.md); raised only
// when a reader of the old layout would misread the new one.
constexpr int kJsonExportVersion = 1;

// PureBasic include files are written with CR LF, as the program writes
// sources.
constexpr std::string_view kIncludeLineEnd = "\r\n";

// Where an export goes, a piece at a time: the document is written as it is
// made, so that a list of 80 MB is not held a second time as its export.
using Sink = std::function<void(std::string_view)>;

// One record's object of the "procedures" array, its members as
// JsonObjectLine lays them out, after the separator that comes before it.
void AppendRecordJson(JsonBuffer& out, const ProcedureRecord& record, bool first) {
  out.Raw(first ? "[\n    {\"name\": " : ",\n    {\"name\": ").String(record.Name);
  out.Raw(", \"parameters\": ").String(record.Parameters);
  out.Raw(", \"lineCount\": ").Number(record.LineCount);
  out.Raw(", \"code\": ").Lines(record.Code());
  out.Raw(", \"description\": ").Lines(record.Description).Raw("}");
}

// The records are escaped in rounds of some megabytes, each round's records
// in parts side by side, each part into a text of its own that goes to the
// sink in list order: escaping 80 MB of code, a line break every few dozen
// bytes, costs one core more than writing the file does.
constexpr std::uint64_t kJsonRoundBytes = std::uint64_t{16} << 20;
constexpr std::size_t kJsonRecordsPerPart = 64;

void JsonExport(const ProcedureList& library, const Sink& sink) {
  sink("{\n  \"format\": \"quillstash-procedures\",\n  \"version\": ");
  sink(std::to_string(kJsonExportVersion));
  sink(",\n  \"procedures\": ");
  if (library.IsEmpty()) sink("[]");
  std::vector<JsonBuffer> parts(kMostParts);
  for (std::size_t begin = 0; begin < library.Count();) {
    std::size_t end = begin;
    std::uint64_t bytes = 0;
    while (end < library.Count() && bytes < kJsonRoundBytes) {
      bytes += EncodedRecordSize(library.At(end++));
    }
    const std::size_t count = end - begin;
    RunInParts(count, PartsFor(count, kJsonRecordsPerPart),
               [&](std::size_t part, std::size_t from, std::size_t to) {
                 JsonBuffer& out = parts[part];
                 out.Clear();
                 for (std::size_t i = begin + from; i < begin + to; ++i) {
                   AppendRecordJson(out, library.At(i), i == 0);
                 }
               });
    for (JsonBuffer& part : parts) {
      if (!part.View().empty()) sink(part.View());
      part.Clear();
    }
    begin = end;
  }
  if (!library.IsEmpty()) sink("\n  ]");
  sink("\n}\n");
}

// Whether the record's lines, read back from the include file, close their
// procedure: otherwise the import would take every procedure after it into
// this one, or stop at the next opening line and lose them all.
bool ClosesItsProcedure(const ProcedureRecord& record) {
  ScanMachine machine(/*withCode=*/false);
  std::size_t number = 0;
  for (const std::string_view text : SplitTextLines(record.Code())) {
    machine.TakeLine(text, ++number);
  }
  return !machine.HasStopped() && !machine.EndSource();
}

// The module a record's name puts it in ("M" of "M::Name"); empty for none.
std::string_view ModuleOf(const ProcedureRecord& record) {
  const auto separator = record.Name.find("::");
  return separator == std::string::npos ? std::string_view()
                                        : std::string_view(record.Name).substr(0, separator);
}

// Whether the record's lines, read back by the reading its name calls for,
// close their procedure (see ClosesItsProcedure).
bool ClosesInItsReading(const ProcedureRecord& record) {
  if (ModuleOf(record).empty()) return ClosesItsProcedure(record);
  ScanMachine machine(/*withCode=*/false, Syntax::PureBasic);
  std::size_t number = 0;
  for (const std::string_view text : SplitTextLines(record.Code())) {
    if (machine.TakeLine(text, ++number) == ScanMachine::Step::Stopped) return false;
  }
  return !machine.EndSource();
}

// The first record, short of the last, that the include file could not give
// back whole; null when every record comes back. The last one may stay open:
// it then runs to the end of the file, which is its own end.
const ProcedureRecord* FirstRecordThatSwallowsTheRest(const ProcedureList& library) {
  for (std::size_t i = 0; i + 1 < library.Count(); ++i) {
    if (!ClosesInItsReading(library.At(i))) return &library.At(i);
  }
  return nullptr;
}

// The "Declare" line of a module record, for its module's DeclareModule
// block: the opening statement's keyword, type and name, as the PureBasic
// reading reads them from the code, with its whole parameter list.
std::string DeclarationOf(const ProcedureRecord& record) {
  LineList lines;
  for (const std::string_view text : SplitTextLines(record.Code()))
    lines.AddAfterCurrent(std::string(text));
  ProcedureList found;
  std::ostringstream unheard;
  StreamDialogs quiet(unheard);
  ScanProcedures(lines, found, kScanIntoSource, quiet, Syntax::PureBasic);
  const std::string_view first = lines.IsEmpty() ? std::string_view() : lines.At(0);
  for (std::size_t at = 0; at != std::string_view::npos;) {
    const Statement statement = NextStatement(first, at);
    at = statement.next;
    const std::string_view text = first.substr(statement.begin, statement.end - statement.begin);
    std::size_t length = 0;
    if (KeywordAt(text, length) != BlockKeyword::Procedure) continue;
    const ProcedureHeader header = ReadHeader(text, length);
    const auto nameAt = static_cast<std::size_t>(header.name.data() - text.data());
    std::string type(text.substr(length, nameAt - length));
    std::erase_if(type, [](char c) { return c == ' ' || c == '\t'; });
    const std::string parameters =
        found.IsEmpty() || found.At(0).Parameters == "(keine)" ? "" : found.At(0).Parameters;
    // "Procedure" becomes "Declare"; C, DLL and CDLL stay.
    std::string declaration = "Declare";
    declaration.append(text.substr(9, length - 9)).append(type).append(" ");
    declaration.append(header.name).append("(").append(parameters).append(")");
    return declaration;
  }
  return "Declare " + std::string(NameWithoutModule(record.Name)) + "()";
}

// Every procedure, one empty line between two, each description as comment
// lines right above its procedure. Module records ("M::Name") go inside
// "Module M ... EndModule" after the others, each module after a
// "DeclareModule M" block that declares its procedures, so that the file
// compiles where no two records define the same name.
void IncludeExport(const ProcedureList& library, const Sink& sink) {
  const auto line = [&sink](std::string_view text) {
    sink(text);
    sink(kIncludeLineEnd);
  };
  bool first = true;
  const auto procedure = [&](const ProcedureRecord& record) {
    if (!first) line("");
    first = false;
    if (!record.Description.empty()) {
      for (const std::string_view text : SplitTextLines(record.Description)) {
        line(text.empty() ? ";" : "; " + std::string(text));
      }
    }
    for (const std::string_view text : SplitTextLines(record.Code())) line(text);
  };
  std::vector<std::string_view> modules;
  for (const ProcedureRecord& record : library) {
    const std::string_view module = ModuleOf(record);
    if (module.empty()) {
      procedure(record);
    } else if (std::find(modules.begin(), modules.end(), module) == modules.end()) {
      modules.push_back(module);
    }
  }
  for (const std::string_view module : modules) {
    if (!first) line("");
    line("DeclareModule " + std::string(module));
    for (const ProcedureRecord& record : library) {
      if (ModuleOf(record) == module) line("  " + DeclarationOf(record));
    }
    line("EndDeclareModule");
    line("");
    line("Module " + std::string(module));
    first = true;
    for (const ProcedureRecord& record : library) {
      if (ModuleOf(record) == module) procedure(record);
    }
    line("EndModule");
  }
}

// A folder of the IDE's template tree: its templates (the records' indices)
// and subfolders in the order their first record came.
struct TemplateFolder {
  std::string name;
  std::vector<std::size_t> templates;
  std::vector<std::unique_ptr<TemplateFolder>> folders;
  std::vector<bool> order;  // true: the next folder, false: the next template

  TemplateFolder& Folder(std::string_view folderName) {
    for (const auto& folder : folders) {
      if (folder->name == folderName) return *folder;
    }
    folders.push_back(std::make_unique<TemplateFolder>());
    folders.back()->name = folderName;
    order.push_back(true);
    return *folders.back();
  }

  void Add(std::string_view path, std::size_t record) {
    if (path.empty()) {
      templates.push_back(record);
      order.push_back(false);
      return;
    }
    const std::size_t cut = path.find('/');
    Folder(path.substr(0, cut))
        .Add(cut == std::string_view::npos ? "" : path.substr(cut + 1), record);
  }

  // Writes the folder's entries, each record's made by `entryOf` just before
  // it is written.
  template <typename EntryOf>
  void Walk(TemplatesWriter& writer, int level, const EntryOf& entryOf) const {
    std::size_t nextFolder = 0;
    std::size_t nextTemplate = 0;
    for (const bool isFolder : order) {
      if (!isFolder) {
        TemplateEntry entry = entryOf(templates[nextTemplate++]);
        entry.level = level;
        writer.Add(entry);
        continue;
      }
      const TemplateFolder& folder = *folders[nextFolder++];
      TemplateEntry directory;
      directory.level = level;
      directory.isDirectory = true;
      directory.name = folder.name;
      writer.Add(directory);
      folder.Walk(writer, level + 1, entryOf);
    }
  }
};

// The IDE's template file, a record with a folder line in that folder; a note
// for each template whose spaces the IDE would trim away. Only the tree of
// folders is held; each template is made and written in turn.
void TemplatesExport(const ProcedureList& library, const Sink& sink, std::ostream& err) {
  TemplateFolder top;
  std::string rest;
  for (std::size_t i = 0; i < library.Count(); ++i) {
    top.Add(ToDisplayUtf8(FolderOfDescription(library.At(i).Description, rest)), i);
  }
  TemplatesWriter writer(sink, kPlatformLineEnd);
  top.Walk(writer, 0, [&](std::size_t index) {
    const ProcedureRecord& record = library.At(index);
    ProcedureRecord placed = CopyOfProcedure(record);
    FolderOfDescription(record.Description, placed.Description);
    TemplateEntry entry = TemplateFromRecord(placed);
    if (LosesSpacesOnReading(entry)) {
      err << "Hinweis: Die PureBasic-IDE liest die Leerzeichen am Anfang und Ende von Name, "
             "Code und Beschreibung der Prozedur \""
          << record.Name << "\" nicht mit.\n";
    }
    return entry;
  });
  writer.Finish();
}

// Gathers the pieces into large blocks for `sink`: a write per piece would
// cost more than making the export.
class BlockSink {
 public:
  explicit BlockSink(const Sink& sink) : sink_(sink) { block_.reserve(kBlock); }
  void operator()(std::string_view piece) {
    block_ += piece;
    if (block_.size() >= kBlock) Pass();
  }
  void Pass() {
    if (!block_.empty()) sink_(block_);
    block_.clear();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  const Sink& sink_;
  std::string block_;
};

}  // namespace

int RunExportCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 1, 1); status != kExitSuccess) return status;
  const std::string_view format = call.args.Value("--format");
  if (!call.args.Has("--format")) {
    return UsageError(call, "Das Format fehlt: --format templates, json oder pb.");
  }
  if (format != "templates" && format != "json" && format != "pb") {
    return UsageError(
        call, "Unbekanntes Format \"" + std::string(format) + "\" (templates, json oder pb).");
  }

  Workspace workspace(call);
  const std::string_view listFile = call.args.operands[0];
  // "-" is standard output, as for most tools that take an output file.
  const bool toFile = call.args.Has("--output") && call.args.Value("--output") != "-";
  const std::string_view outputFile = toFile ? call.args.Value("--output") : std::string_view();
  if (toFile && IsSameFile(workspace.Absolute(outputFile), workspace.Absolute(listFile))) {
    return UsageError(call, "Die Ausgabedatei \"" + std::string(outputFile) +
                                "\" ist die Liste selbst; sie wird nicht überschrieben.");
  }
  if (!OpenLibraryToRead(workspace, listFile)) return kExitFailure;
  const ProcedureList& library = workspace.session.LibraryProcedures;
  if (format == "pb") {
    if (const ProcedureRecord* open = FirstRecordThatSwallowsTheRest(library)) {
      call.err << "Die Prozedur \"" << open->Name
               << "\" ist nicht mit \"EndProcedure\" abgeschlossen; beim Import der "
                  "PureBasic-Datei gingen die Prozeduren dahinter verloren. Es wurde nichts "
                  "geschrieben.\n";
      return kExitFailure;
    }
  }
  const auto produce = [&](const Sink& to) {
    // The JSON export hands out large texts of its own.
    if (format == "json") {
      JsonExport(library, to);
      return;
    }
    BlockSink blocks(to);
    const Sink sink = [&blocks](std::string_view piece) { blocks(piece); };
    if (format == "pb") {
      IncludeExport(library, sink);
    } else {
      TemplatesExport(library, sink, call.err);
    }
    blocks.Pass();
  };

  if (!toFile) {
    produce([&call](std::string_view block) {
      call.out.write(block.data(), static_cast<std::streamsize>(block.size()));
    });
    call.out.flush();
    return ListStillWhole(workspace, listFile) ? kExitSuccess : kExitFailure;
  }
  const ContentPieces pieces = [&produce](const std::function<void(std::string_view)>& sink) {
    produce(sink);
  };
  // An export made from a list cut short under it must not replace the file.
  const auto stillTrue = [&workspace] { return workspace.readList.StillWhole(); };
  if (!WriteFileSafely(workspace.session.files, workspace.Absolute(outputFile), pieces,
                       stillTrue)) {
    if (!ListStillWhole(workspace, listFile)) return kExitFailure;
    ReportUnwritten(workspace.session.files, outputFile, call.err);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace quill::cli
