#pragma once

#include <string>

#include "app/Session.h"
#include "ui/UiContext.h"

namespace quill {

// The handlers of the main window's file panel. Each runs on any event of its
// control; a cancelled requester changes nothing.

// "..." beside LibraryFileField: asks for another procedure-list file,
// remembers its folder, offers to save the current list first (Cancel stops
// there) and loads the chosen file in place of the library. When the load
// fails the current list and ProcedureFile stay.
void ChooseLibraryFile(UiContext& ui);
// "..." beside MergeFileField: asks for the list to merge.
void ChooseMergeFile(UiContext& ui);
// "Mischen": adds the records of MergeFileText to the library; on success the
// field is emptied, on failure it stays for another try.
void MergeLibraryFile(UiContext& ui);
// "..." beside ImportFilesField: asks for source files to import and joins
// their full paths with ";".
void ChooseImportFiles(UiContext& ui);
// "Importieren": appends the procedures of every file in ImportFilesText to
// the library. The current source text stays in memory throughout and is put
// back whatever the files hold. Only when the source itself lies in
// ProgramDir is it rewritten (as the import's holding file, without the
// editor settings); no other file is written.
void ImportSourceFiles(UiContext& ui);

// ProgramDir + the source's file name: the file in which the import keeps the
// source text.
std::string ImportHoldingFile(const Session& session);
// The holding file is the source file itself.
bool IsSourceInProgramDir(const Session& session);

}  // namespace quill
