#pragma once

#include <deque>
#include <string>

#include "library/ProcedureRecord.h"
#include "shell/Dialogs.h"
#include "shell/FileSystem.h"

namespace quill {

// Everything one run of the program holds: the shell values, the three lists,
// and the two seams to the outside world (prompts and files). Tests create as
// many sessions side by side as they like.
struct Session {
  explicit Session(Dialogs& prompts, FileSystem& fileLayer = RealFiles())
      : dialogs(prompts), files(fileLayer) {}

  Dialogs& dialogs;
  FileSystem& files;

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

  // The further files of the last multi-select requester, handed out one by
  // one by NextSelectedFile.
  std::deque<std::string> pendingSelectedFiles;

  LineList SourceLines;
  ProcedureList SourceProcedures;
  ProcedureList LibraryProcedures;
};

}  // namespace quill
