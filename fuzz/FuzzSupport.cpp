/*
 * Supplies fuzz targets with a failure exit, a session on an in-memory disk, and record checks and
 * samples. A broken FUZZ_CHECK and a prompt reaching MessageLog both end in Fail, which prints to
 * stderr and aborts.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quill::fuzz {

void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

namespace {

[[noreturn]] void UnscriptedPrompt(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  Fail("no question or requester while fuzzing", __FILE__, __LINE__);
}

}  // namespace

MessageLog::MessageLog() : PromptDouble(UnscriptedPrompt) {}

FuzzSession::FuzzSession() {
  files.AddFolder(std::string(kProgramDir));
  session.ProgramDir = std::string(kProgramDir);
}

void CheckNoFileLeftBehind(const test::MemoryFileSystem& files) {
  FUZZ_CHECK(files.OpenHandleCount() == 0);
  FUZZ_CHECK(files.TemporaryFiles().empty());
}

// CRs separate lines, so a record with empty code must have a LineCount of 1.
bool HasConsistentLineCount(const ProcedureRecord& record) {
  const auto crs = std::count(record.Code().begin(), record.Code().end(), '\r');
  return record.LineCount == crs + 1;
}

std::vector<ProcedureRecord> Records(const ProcedureList& list) {
  return {list.begin(), list.end()};
}

ProcedureList ListOf(const std::vector<ProcedureRecord>& records) {
  ProcedureList list;
  for (const auto& record : records) list.AddAfterCurrent(record);
  return list;
}

std::vector<ProcedureRecord> SampleLibrary() {
  std::vector<ProcedureRecord> records(3);
  // Alpha stands twice, so the first and third records share name and code and differ only in
  // Description.
  const char* names[] = {"Alpha", "Beta", "Alpha"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].Name = names[i];
    records[i].Parameters = "(keine)";
    records[i].SetCode("Procedure " + records[i].Name + "()\rEndProcedure");
    // One CR in the code makes two lines, as HasConsistentLineCount demands.
    records[i].LineCount = 2;
    records[i].Description = "Sample " + std::to_string(i);
  }
  return records;
}

}  // namespace quill::fuzz
