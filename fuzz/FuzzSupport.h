#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Session.h"
#include "library/ProcedureRecord.h"
#include "support/MemoryFileSystem.h"
#include "support/PromptDouble.h"

namespace quill::fuzz {

// Ends the run with a finding: libFuzzer saves the input that got here.
[[noreturn]] void Fail(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::quill::fuzz::Fail(#condition, __FILE__, __LINE__))

// Records every message box and answers it with OK; a question or a requester
// is a finding, since no operation under fuzzing may ask one.
class MessageLog : public test::PromptDouble {
 public:
  MessageLog();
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
