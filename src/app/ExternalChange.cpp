#include "app/ExternalChange.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ContentHasher.h"
#include "library/NameConflicts.h"
#include "library/ProcedureListFile.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "source/SourceBuffer.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

constexpr std::string_view kChangedTitle = "Datei geändert";
constexpr std::string_view kDeletedTitle = "Datei gelöscht";
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

FileFingerprint FingerprintOfHashed(const ContentHasher& hasher, std::uint64_t size) {
  return {FileFingerprint::State::Present, size, hasher.Finish()};
}

// The fingerprints of what the writers would write, taken without building
// those bytes: a library at its limit encodes to some 80 MB.
FileFingerprint FingerprintOfLibrary(const ProcedureList& library) {
  ContentHasher hasher;
  std::uint64_t size = 0;
  EncodeProcedureList(library, [&hasher, &size](std::string_view piece) {
    hasher.Feed(piece);
    size += piece.size();
  });
  return FingerprintOfHashed(hasher, size);
}

// The bytes WriteSource writes, a line and its end at a time, gathered into
// pieces of 64 KB so that millions of short lines cost no more than one call
// each into the hash.
FileFingerprint FingerprintOfSource(const LineList& lines, const SourceWriting& writing) {
  ContentHasher hasher;
  std::uint64_t size = 0;
  std::string piece;
  piece.reserve(kReadChunk);
  ForEachWrittenPiece(lines, writing, [&](std::string_view bytes) {
    piece += bytes;
    if (piece.size() < kReadChunk) return;
    hasher.Feed(piece);
    size += piece.size();
    piece.clear();
  });
  hasher.Feed(piece);
  size += piece.size();
  return FingerprintOfHashed(hasher, size);
}

// The writer would write back exactly the bytes that were read when those
// bytes hold nothing it drops: every record's marker right after its fields,
// no field cut short at a NUL, nothing after the last record, and the count
// the records have. Each of those leaves the file longer than the encoding,
// so equal lengths and an equal header prove equal bytes, without encoding a
// library of some 80 MB once more to find out.
bool IsEncodingOf(const ProcedureList& library, std::string_view bytes) {
  return bytes.starts_with(ProcedureListHeader(library.Count())) &&
         EncodedListSize(library) == bytes.size();
}

// The list view's refresh makes the loaded names unique before the user sees
// them; a library that only went through that is unchanged for the user. The
// pass reads nothing but the names, so it runs on the names alone, and the
// library is copied only when a name changes. `read` is what the library was
// loaded from, and `readFingerprint` its fingerprint.
FileFingerprint FingerprintOfLibraryAsShown(const ProcedureList& library, std::string_view read,
                                            const FileFingerprint& readFingerprint) {
  std::vector<std::string_view> names;
  names.reserve(library.Count());
  for (const ProcedureRecord& record : library) names.push_back(record.Name);
  const NameChanges changes = DuplicateNameChanges(names);
  if (changes.IsEmpty()) {
    return IsEncodingOf(library, read) ? readFingerprint : FingerprintOfLibrary(library);
  }
  ProcedureList shown = library;
  for (std::size_t change = 0; change < changes.Count(); ++change) {
    shown.At(changes.Position(change)).Name = changes.Name(change);
  }
  return FingerprintOfLibrary(shown);
}

void NoteWritten(DiskBaseline& baseline, const FileFingerprint& written) {
  baseline.taken = true;
  baseline.file = written;
  baseline.text = written;
}

bool IsAsNoted(const FileFingerprint& noted, const FileFingerprint& now) {
  return noted.state != FileFingerprint::State::Unknown && now == noted;
}

std::string ChangedQuestion(std::string_view path, std::string_view what) {
  return "Die Datei \"" + std::string(path) +
         "\" wurde während der Arbeit mit Quillstash von einem anderen Programm geändert.\r\r"
         "Soll sie mit " +
         std::string(what) + " aus Quillstash überschrieben werden?";
}

std::string DeletedQuestion(std::string_view path, std::string_view what) {
  return "Die Datei \"" + std::string(path) +
         "\" wurde während der Arbeit mit Quillstash von einem anderen Programm gelöscht.\r\r"
         "Soll sie mit " +
         std::string(what) + " aus Quillstash neu angelegt werden?";
}

// `text` is the fingerprint of what the write would put into the file.
ShutdownWrite Decide(Session& session, DiskBaseline& baseline, std::string_view path,
                     const FileFingerprint& text, std::string_view what) {
  if (!baseline.taken) return ShutdownWrite::Overwrite;
  const FileFingerprint now = FingerprintOfFile(session, path);
  if (now == text) return ShutdownWrite::LeaveAlone;
  const bool unchanged = text == baseline.text;
  if (IsAsNoted(baseline.file, now)) {
    return unchanged ? ShutdownWrite::Refresh : ShutdownWrite::Overwrite;
  }
  // The user kept this very version already; asking again would only pile
  // up copies of the run's text.
  if (!baseline.besidePath.empty() && IsAsNoted(baseline.keptVersion, now)) {
    return ShutdownWrite::WriteBeside;
  }
  if (unchanged) return ShutdownWrite::LeaveAlone;
  // Writing a deleted file again replaces nothing: Yes may be the default.
  const bool deleted = now.state == FileFingerprint::State::Missing &&
                       baseline.file.state == FileFingerprint::State::Present;
  const Answer answer = deleted
                            ? AskUser(session.dialogs, kDeletedTitle, DeletedQuestion(path, what),
                                      Buttons::YesNo, Icon::Question)
                            : AskUser(session.dialogs, kChangedTitle, ChangedQuestion(path, what),
                                      Buttons::YesNoDefaultNo, Icon::Question);
  if (answer == Answer::Yes) return ShutdownWrite::Overwrite;
  baseline.besidePath.clear();
  baseline.keptVersion = now;
  return ShutdownWrite::WriteBeside;
}

std::string BesidePath(Session& session, const DiskBaseline& baseline) {
  if (baseline.besidePath.empty()) return {};
  return IsAsNoted(baseline.besideWritten, FingerprintOfFile(session, baseline.besidePath))
             ? baseline.besidePath
             : std::string();
}

void NoteBeside(DiskBaseline& baseline, const std::string& path, const FileFingerprint& written) {
  baseline.besidePath = path;
  baseline.besideWritten = written;
}

}  // namespace

FileFingerprint FingerprintOfBytes(std::string_view bytes) {
  return {FileFingerprint::State::Present, bytes.size(), ContentHasher::HashInParts(bytes)};
}

FileFingerprint FingerprintOfFile(Session& session, std::string_view fileName) {
  const std::string path = ResolvePath(session.ProgramDir, fileName);
  ContentHasher hasher;
  std::uint64_t size = 0;
  const ReadStatus status = ReadInput(session.files, path, InputChunks{kReadChunk, 0}, {},
                                      [&hasher, &size](std::string_view chunk) {
                                        hasher.Feed(chunk);
                                        size += chunk.size();
                                        return true;
                                      });
  if (status == ReadStatus::CannotOpen && session.files.Query(path).kind == PathKind::Missing) {
    return {FileFingerprint::State::Missing, 0, 0};
  }
  if (status != ReadStatus::Complete) return {};
  return FingerprintOfHashed(hasher, size);
}

namespace {

// What a source read saw of the bytes.
struct SourceReadWatch {
  FileFingerprint fingerprint;
  bool holdsNul = false;
};

// Sees the bytes as they go by.
struct StreamWatch {
  ContentHasher hasher;
  std::uint64_t size = 0;
  bool holdsNul = false;

  std::function<void(std::string_view)> Watcher() {
    return [this](std::string_view chunk) {
      hasher.Feed(chunk);
      size += chunk.size();
      holdsNul = holdsNul || chunk.find('\0') != std::string_view::npos;
    };
  }
  SourceReadWatch Seen() const { return {FingerprintOfHashed(hasher, size), holdsNul}; }
};

// Looks at bytes read whole, in parts side by side: a source at the format's
// limit is some 75 MB, which one thread reads for a tenth of the start.
SourceReadWatch WatchOfBytes(std::string_view bytes) {
  std::atomic<bool> holdsNul = false;
  const std::uint64_t hash = ContentHasher::HashInParts(bytes, [&holdsNul](std::string_view block) {
    if (std::memchr(block.data(), '\0', block.size()) != nullptr) holdsNul = true;
  });
  return {{FileFingerprint::State::Present, bytes.size(), hash}, holdsNul};
}

// The checks after a read and the note of the file's fingerprint.
ReadStatus NoteSourceRead(Session& session, ReadStatus status, const SourceReadWatch& watch,
                          Fingerprint when) {
  if (status != ReadStatus::Complete) return status;
  // A binary, a procedure list or a UTF-16 text opened by mistake: rewriting
  // it as lines of text would destroy it.
  if (watch.holdsNul) {
    session.files.NoteFailure({FileProblem::HoldsNul, 0});
    return ReadStatus::ReadError;
  }
  DiskBaseline& baseline = session.SourceBaseline;
  baseline.taken = true;
  baseline.file = watch.fingerprint;
  session.SourceTextDeferred = when == Fingerprint::Later;
  return status;
}

}  // namespace

ReadStatus LoadWatchedSource(Session& session, Fingerprint when) {
  StreamWatch watch;
  const ReadStatus read = LoadSourceFile(session.SourceLines, session.Env(), session.SourcePath,
                                         watch.Watcher(), &session.SourceLineEnds);
  const ReadStatus status = NoteSourceRead(session, read, watch.Seen(), when);
  if (status == ReadStatus::Complete && when == Fingerprint::Now) {
    session.SourceBaseline.text = FingerprintOfSource(session.SourceLines, session.SourceWrites());
  }
  return status;
}

ReadStatus ReadWatchedSource(Session& session, std::string& bytes) {
  const ReadStatus read = ReadSourceFile(session.Env(), session.SourcePath, {}, bytes);
  if (read != ReadStatus::Complete) return read;
  return NoteSourceRead(session, read, WatchOfBytes(bytes), Fingerprint::Later);
}

void SplitWatchedSource(Session& session, std::string bytes) {
  SplitSourceBytes(std::move(bytes), session.SourceLines, &session.SourceLineEnds);
}

void NoteSourceWritten(Session& session) {
  NoteWritten(session.SourceBaseline,
              FingerprintOfSource(session.SourceLines, session.SourceWrites()));
}

int LoadWatchedLibrary(Session& session, std::string_view fileName, Fingerprint when,
                       Dialogs* tell) {
  auto shared = std::make_shared<std::string>();
  const std::string path = ResolvePath(session.ProgramDir, fileName);
  const ReadStatus status = ReadWholeFile(session.files, path, *shared);
  const std::string_view bytes = *shared;
  const std::string reason =
      status == ReadStatus::Complete ? std::string() : ReasonParagraph(session.files.LastFailure());
  // `shared` stays held here: a list without records keeps no view of it.
  Dialogs& dialogs = tell != nullptr ? *tell : session.dialogs;
  if (LoadProcedureListBytes(session.LibraryProcedures, dialogs, fileName, status, shared, 1,
                             reason) == 0)
    return 0;
  // Its procedures are the library now: the file is read, whatever failed
  // at start-up.
  if (session.UnreadLibraryFile == fileName) session.UnreadLibraryFile.clear();
  // Another list: what the user kept of the last one says nothing about it.
  DiskBaseline& baseline = session.LibraryBaseline;
  baseline = DiskBaseline{};
  baseline.taken = true;
  session.DeferredLibraryBytes.reset();
  if (when == Fingerprint::Later) {
    session.DeferredLibraryBytes = std::move(shared);
    return 1;
  }
  baseline.file = FingerprintOfBytes(bytes);
  baseline.text = FingerprintOfLibraryAsShown(session.LibraryProcedures, bytes, baseline.file);
  return 1;
}

void TakeDeferredBaselines(Session& session) {
  if (session.SourceTextDeferred) {
    session.SourceBaseline.text = FingerprintOfSource(session.SourceLines, session.SourceWrites());
    session.SourceTextDeferred = false;
  }
  if (session.DeferredLibraryBytes) {
    const std::string_view bytes = *session.DeferredLibraryBytes;
    DiskBaseline& baseline = session.LibraryBaseline;
    baseline.file = FingerprintOfBytes(bytes);
    baseline.text = FingerprintOfLibraryAsShown(session.LibraryProcedures, bytes, baseline.file);
    session.DeferredLibraryBytes.reset();
  }
}

void NoteLibraryMissing(Session& session) {
  DiskBaseline& baseline = session.LibraryBaseline;
  baseline = DiskBaseline{};
  baseline.taken = true;
  baseline.file = FileFingerprint{FileFingerprint::State::Missing, 0, 0};
  baseline.text = FingerprintOfLibrary(session.LibraryProcedures);
}

void NoteLibraryWritten(Session& session) {
  NoteWritten(session.LibraryBaseline, FingerprintOfLibrary(session.LibraryProcedures));
}

ShutdownWrite DecideSourceWrite(Session& session) {
  return Decide(session, session.SourceBaseline, session.SourcePath,
                FingerprintOfSource(session.SourceLines, session.SourceWrites()), "dem Quelltext");
}

ShutdownWrite DecideLibraryWrite(Session& session) {
  return Decide(session, session.LibraryBaseline, session.ProcedureFile,
                FingerprintOfLibrary(session.LibraryProcedures), "der Prozeduren-Liste");
}

bool IsSourceWorkAtStake(const Session& session) {
  const DiskBaseline& baseline = session.SourceBaseline;
  return !baseline.taken ||
         FingerprintOfSource(session.SourceLines, session.SourceWrites()) != baseline.text;
}

bool IsLibraryWorkAtStake(const Session& session) {
  const DiskBaseline& baseline = session.LibraryBaseline;
  if (!baseline.taken) return !session.LibraryProcedures.IsEmpty();
  return FingerprintOfLibrary(session.LibraryProcedures) != baseline.text;
}

std::string SourceBesidePath(Session& session) {
  return BesidePath(session, session.SourceBaseline);
}

std::string LibraryBesidePath(Session& session) {
  return BesidePath(session, session.LibraryBaseline);
}

void NoteSourceWrittenBeside(Session& session, const std::string& path) {
  NoteBeside(session.SourceBaseline, path,
             FingerprintOfSource(session.SourceLines, session.SourceWrites()));
}

void NoteLibraryWrittenBeside(Session& session, const std::string& path) {
  NoteBeside(session.LibraryBaseline, path, FingerprintOfLibrary(session.LibraryProcedures));
}

}  // namespace quill
