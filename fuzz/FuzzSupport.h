#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"
#include "platform/Dialogs.h"
#include "app/Session.h"
#include "support/MemoryFileSystem.h"

namespace quill::fuzz {

// Ends the run with a finding: libFuzzer saves the input that got here.
[[noreturn]] void Fail(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::quill::fuzz::Fail(#condition, __FILE__, __LINE__))

struct ShownMessage {
  std::string title;
  std::string text;
};

// Records every message box and answers it with OK; a question or a requester
// is a finding, since no operation under fuzzing may ask one.
class MessageLog : public Dialogs {
 public:
  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::string OpenFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter,
                                bool multiSelect) override;
  std::string NextSelectedFile() override;

  std::vector<ShownMessage> messages;
};

// A session over an in-memory disk whose program folder is kProgramDir.
inline constexpr std::string_view kProgramDir = "/quill/";

struct FuzzSession {
  FuzzSession();
  test::MemoryFileSystem files;
  MessageLog dialogs;
  Session session{dialogs, files};
};

// Every file operation has closed its file and cleaned up after itself.
void CheckNoFileLeftBehind(const test::MemoryFileSystem& files);

// The record invariant that every reader and the scanner keep.
bool HasConsistentLineCount(const ProcedureRecord& record);

std::vector<ProcedureRecord> Records(const ProcedureList& list);
ProcedureList ListOf(const std::vector<ProcedureRecord>& records);

// A few records with distinct content, so a merge's placement shows.
std::vector<ProcedureRecord> SampleLibrary();

}  // namespace quill::fuzz
