#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/ProcedureRecord.h"
#include "platform/Dialogs.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Rect.h"
#include "source/LineEnds.h"
#include "source/SourceLines.h"
#include "source/SourceWriter.h"
#include "source/Syntax.h"

namespace quill {

// A file's bytes as far as a later comparison needs them: whether it existed,
// its size and a hash of its content. Unknown when it could not be read whole.
struct FileFingerprint {
  enum class State { Unknown, Missing, Present };
  State state = State::Unknown;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;

  bool operator==(const FileFingerprint&) const = default;
};

// What the run last read from or wrote to a file that shutdown rewrites, so
// that shutdown can tell another program's change from its own.
struct DiskBaseline {
  // False until the file was read or written; shutdown then writes unasked.
  bool taken = false;
  // The file on disk at that moment.
  FileFingerprint file;
  // The bytes the run's own list would have written at that moment.
  FileFingerprint text;
  // Where the run's text went when the user kept another program's version
  // ("" until then), that version, and what the run last wrote there: while
  // the file is still that version, later writes go there too, unasked.
  std::string besidePath;
  FileFingerprint keptVersion;
  FileFingerprint besideWritten;
};

// Where a window of the desktop program stood when it was last closed: its
// outer frame's top-left corner on the screen and its client size. Kept in
// the settings file in a group of the window's own.
struct WindowPlace : Rect {
  bool known = false;  // read from the settings, or the window has been open
};

// Everything one run of the program holds: the process-wide values, the three lists,
// and the two seams to the outside world (prompts and files). Tests create as
// many sessions side by side as they like.
struct Session {
  explicit Session(Dialogs& prompts, FileSystem& fileLayer = RealFiles())
      : dialogs(prompts), files(fileLayer) {}

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Dialogs& dialogs;
  FileSystem& files;

  // The seams and the program's folder, for the operations below the session.
  Environment Env() const { return {files, dialogs, ProgramDir}; }

  // The program's folder, ending in the folder separator. Relative paths name
  // files below it.
  std::string ProgramDir;
  std::string SettingsPath;
  std::string ProcedureFile;
  std::string ProcedureChooseDir;
  std::string ProcedureMixDir;
  std::string PBFileDir;
  std::string ProcedureImportFile;
  std::string ListMixFiles;
  std::string SourcePath;
  std::string MergeFileText;
  std::string ImportFilesText;
  WindowPlace SearchWindowPlace;
  // ">>" and "<<" ask whether the procedures a copied one calls come along
  // (key AskForCalledProcedures of the group "Options").
  bool AskForCalledProcedures = true;
  // The reading the source and imported files are scanned by.
  Syntax SourceSyntax = Syntax::Strict;
  // "Importieren": the comment lines above each procedure as its description,
  // and a "Herkunft:" line naming the file and line it came from.
  bool ImportDescriptionFromComments = false;
  bool ImportNoteOrigin = false;
  // The notice of what the strict reading passed over, at start-up and import.
  bool TellStrictSkips = true;

  LineList SourceLines;
  // Every line's own end as read, kept through the edits, for the edit rule.
  LineEnds SourceLineEnds;
  // How the program's own writes give the source back (KeepLineEnds=1).
  SourceWriteRule SourceRule = SourceWriteRule::Standard;
  // Run by the PureBasic IDE as one of its tools (PB_TOOL_IDE set): the
  // source is the IDE's temp file, which it loads back into the editor, so
  // every write of it keeps each line's end and cuts nothing, whatever the
  // settings say, and what goes in follows the IDE's encoding and keeps its
  // cursor. Never written to the settings.
  bool RunByIde = false;
  SourceWriting SourceWrites() const {
    return {RunByIde ? SourceWriteRule::KeepLineEnds : SourceRule, &SourceLineEnds};
  }
  ProcedureList SourceProcedures;
  ProcedureList LibraryProcedures;

  // The procedure-list file that existed at start-up but could not be loaded:
  // its procedures were never seen, so nothing replaces it unasked. "" when
  // the list loaded (or did not exist yet).
  std::string UnreadLibraryFile;

  // How long a write waits for another holder of its file's lock before the
  // user is asked how to go on (WriteLock).
  int lockWaitMilliseconds = 10000;
  // How a write waits for its file's lock: the desktop program's shows that it
  // waits, and for which file. Unset: FileSystem::LockExclusive.
  std::function<LockHandle(const std::string& path, int waitMilliseconds)> waitForLock;

  // The source file and the current procedure-list file as this run last
  // read or wrote them.
  DiskBaseline SourceBaseline;
  DiskBaseline LibraryBaseline;
  // What start-up read and fingerprints only once the window shows
  // (TakeDeferredBaselines): whether the source's text fingerprint is still
  // to be taken, and the library file's bytes until theirs is.
  bool SourceTextDeferred = false;
  SharedBytes DeferredLibraryBytes;
};

}  // namespace quill
