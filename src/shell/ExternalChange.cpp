/*
 * Decides whether the source text and the procedure list may replace their files on disk, by
 * comparing size-and-hash fingerprints. Loading or writing notes a baseline of the file and of the
 * session's text; the Decide functions later fingerprint the file again and weigh it against that
 * baseline and the bytes about to be written. The user is asked only when the file is not as noted
 * and the session holds changes that the file does not already contain. Each baseline must be
 * noted right after its load or write, or the comparison means nothing.
 */
#include "shell/ExternalChange.h"

#include <string>

#include "library/NameConflicts.h"
#include "library/ProcedureListFile.h"
#include "shell/Paths.h"
#include "shell/Prompts.h"
#include "shell/SafeWrite.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

constexpr std::string_view kChangedTitle = "Datei geändert";

// FNV-1a: the fingerprint guards against another program's edit, not against
// an adversary, and with the size beside it a chance match is negligible.
std::uint64_t HashOf(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    // The cast keeps a byte such as 0xE4 from being sign-extended where char is signed, which
    // would flip the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string LibraryBytes(const ProcedureList& library) {
  return EncodeProcedureList(library);
}

// The list view's refresh makes the loaded names unique before the user sees
// them; a library that only went through that is unchanged for the user.
std::string LibraryBytesAsShown(const ProcedureList& library) {
  // Works on a copy, so taking a fingerprint never renames anything in the session.
  ProcedureList shown = library;
  ResolveDuplicateNames(shown);
  return EncodeProcedureList(shown);
}

// `before` must be taken ahead of the load. If the file differs afterwards, nobody can tell which
// version was read, so no usable file state is noted. The text is noted as the session would write
// it, which may differ from the bytes on disk even without an edit.
void NoteLoaded(Session& session, DiskBaseline& baseline, std::string_view path,
                const FileFingerprint& before, std::string_view text) {
  const FileFingerprint after = FingerprintOfFile(session, path);
  baseline.taken = true;
  baseline.file = before == after ? after : FileFingerprint{};
  baseline.text = FingerprintOfBytes(text);
}

void NoteWritten(DiskBaseline& baseline, std::string_view bytes) {
  baseline.taken = true;
  baseline.file = FingerprintOfBytes(bytes);
  baseline.text = baseline.file;
}

// An Unknown baseline matches nothing, not even an equal Unknown: two such values say nothing
// about the file's content.
bool IsAsNoted(const FileFingerprint& noted, const FileFingerprint& now) {
  return noted.state != FileFingerprint::State::Unknown && now == noted;
}

std::string ChangedQuestion(std::string_view path, std::string_view what) {
  return "Die Datei \"" + std::string(path) +
         "\" wurde während der Arbeit mit Quillstash von einem anderen Programm geändert.\r\r"
         "Soll sie mit " +
         std::string(what) + " aus Quillstash überschrieben werden?";
}

// The order matters, as the cheap and harmless outcomes come before the question. Suppose file and
// text were noted as A and the disk now holds B: writing B overwrites, writing A leaves the file
// alone, and writing C asks.
ShutdownWrite Decide(Session& session, const DiskBaseline& baseline, std::string_view path,
                     std::string_view bytes, std::string_view what) {
  if (!baseline.taken) return ShutdownWrite::Overwrite;
  const FileFingerprint now = FingerprintOfFile(session, path);
  if (IsAsNoted(baseline.file, now)) return ShutdownWrite::Overwrite;
  const FileFingerprint text = FingerprintOfBytes(bytes);
  if (now == text) return ShutdownWrite::Overwrite;
  // Nothing was edited in this session, so the other program's version stays.
  if (text == baseline.text) return ShutdownWrite::LeaveAlone;
  const Answer answer =
      AskUser(session, kChangedTitle, ChangedQuestion(path, what), Buttons::YesNo, Icon::Question);
  return answer == Answer::Yes ? ShutdownWrite::Overwrite : ShutdownWrite::WriteBeside;
}

}  // namespace

FileFingerprint FingerprintOfBytes(std::string_view bytes) {
  return {FileFingerprint::State::Present, bytes.size(), HashOf(bytes)};
}

FileFingerprint FingerprintOfFile(Session& session, std::string_view fileName) {
  const std::string path = ResolvePath(session.ProgramDir, fileName);
  std::string bytes;
  switch (ReadWholeFile(session.files, path, bytes)) {
    case ReadStatus::Complete:
      return FingerprintOfBytes(bytes);
    case ReadStatus::CannotOpen:
      // A failed open does not tell an absent file from a locked one. Missing is a state that can
      // match a baseline, so a file absent then and now counts as unchanged.
      if (session.files.Query(path).kind == PathKind::Missing) {
        return {FileFingerprint::State::Missing, 0, 0};
      }
      return {};
    case ReadStatus::ReadError:
      return {};
  }
  return {};
}

void NoteSourceLoaded(Session& session, const FileFingerprint& before) {
  NoteLoaded(session, session.SourceBaseline, session.SourcePath, before,
             SourceFileBytes(session.SourceLines));
}

void NoteSourceWritten(Session& session) {
  NoteWritten(session.SourceBaseline, SourceFileBytes(session.SourceLines));
}

void NoteLibraryLoaded(Session& session, const FileFingerprint& before) {
  NoteLoaded(session, session.LibraryBaseline, session.ProcedureFile, before,
             LibraryBytesAsShown(session.LibraryProcedures));
}

void NoteLibraryWritten(Session& session) {
  NoteWritten(session.LibraryBaseline, LibraryBytes(session.LibraryProcedures));
}

ShutdownWrite DecideSourceWrite(Session& session) {
  return Decide(session, session.SourceBaseline, session.SourcePath,
                SourceFileBytes(session.SourceLines), "dem Quelltext");
}

ShutdownWrite DecideLibraryWrite(Session& session) {
  return Decide(session, session.LibraryBaseline, session.ProcedureFile,
                LibraryBytes(session.LibraryProcedures), "der Prozeduren-Liste");
}

}  // namespace quill
